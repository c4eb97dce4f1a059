#pragma once
// The serial settings dialog with Chinese texts; the interval is typed or chosen.
#include "settings/CComParamDlg.h"

class CComSetDlg : public CComParamDlg {
    Q_OBJECT
  public:
    explicit CComSetDlg(_tagComParam* param, QWidget* parent = nullptr);
};
