#pragma once
// The default display dialog with Chinese texts.
#include "settings/CViewDefDlg.h"

class CViewSetDlg : public CViewDefDlg {
    Q_OBJECT
  public:
    explicit CViewSetDlg(_tagViewDef* view, QWidget* parent = nullptr);
};
