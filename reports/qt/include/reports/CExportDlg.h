#pragma once
// The Chinese Excel export dialog.
#include "reports/CExcelDlg.h"

class CExportDlg : public CExcelDlg {
    Q_OBJECT
  public:
    CExportDlg();
    // The cancel event of every dialog of this class.
    static CCancelEvent& ClassCancelEvent();
};
