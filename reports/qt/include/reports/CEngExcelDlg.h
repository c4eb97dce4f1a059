#pragma once
// The English Excel export dialog, also used by the Traditional Chinese interface (language 2),
// whose channel texts it writes in traditional characters.
#include "reports/CExcelDlg.h"

class CEngExcelDlg : public CExcelDlg {
    Q_OBJECT
  public:
    explicit CEngExcelDlg(int language);
    // The cancel event of every dialog of this class.
    static CCancelEvent& ClassCancelEvent();
};
