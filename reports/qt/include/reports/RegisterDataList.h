#pragma once
// Adds the data list to the views that open it: the history trend view's data list command
// and the real-time view's live data list command, one list frame per owner, activated again
// by a second command. An active list shows its owner's file in the status bar.
class CMainFrame;

void RegisterDataList(CMainFrame& frame);
// The commands alone, for windows outside a main frame (tests).
void RegisterDataListCommands();
