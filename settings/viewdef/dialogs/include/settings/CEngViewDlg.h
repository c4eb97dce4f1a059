#pragma once
// The default display dialog with English texts.
#include "settings/CViewDefDlg.h"

class CEngViewDlg : public CViewDefDlg {
    Q_OBJECT
  public:
    explicit CEngViewDlg(_tagViewDef* view, QWidget* parent = nullptr);
};
