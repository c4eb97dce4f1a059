#pragma once
// The serial settings dialog with English texts; the interval is chosen from its list.
#include "settings/CComParamDlg.h"

class CEngCom : public CComParamDlg {
    Q_OBJECT
  public:
    explicit CEngCom(_tagComParam* param, QWidget* parent = nullptr);
};
