#pragma once
// Gives the history trend view its Excel export command at start-up (the views' library does
// not link the reports): the range between its two select cursors in select mode, the whole
// file otherwise.
void RegisterExcelExport();
