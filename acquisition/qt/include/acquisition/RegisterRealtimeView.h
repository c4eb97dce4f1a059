#pragma once
// Lets the main frame open the real-time frame with its command, the view's status texts
// going to the main status bar.
class CMainFrame;

void RegisterRealtimeView(CMainFrame& frame);
