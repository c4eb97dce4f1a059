#pragma once
// Gives the history trend view and the data list view their Excel export command at start-up
// (the views' library does not link the reports). The history view exports the range between
// its two select cursors in select mode, the whole file otherwise; the list exports its
// selection when it lies within the file and spans more than one record, the whole file
// otherwise.
void RegisterExcelExport();
