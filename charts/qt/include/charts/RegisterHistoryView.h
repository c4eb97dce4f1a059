#pragma once
// Lets the main frame open native data files ("PLR") into history trend views whose status
// texts go to its status bar.
class CMainFrame;

void RegisterHistoryView(CMainFrame& frame);
