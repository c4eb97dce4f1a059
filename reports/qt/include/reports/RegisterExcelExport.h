#pragma once
// Gives the views their Excel export command at start-up (the views' libraries do not link
// the reports).
void RegisterExcelExport();
