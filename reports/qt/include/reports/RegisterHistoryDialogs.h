#pragma once
// Hooks the history dialogs into the views at start-up: labels, go-to, range, find, value
// labels, file information and statistics of the history trend view, and file information of
// the real-time view while it acquires.
void RegisterHistoryDialogs();
