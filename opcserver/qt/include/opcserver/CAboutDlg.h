#pragma once
// The information dialog: the icon, "Brimlet1.0 版" and "确定".
#include <QDialog>

class CAboutDlg : public QDialog {
    Q_OBJECT
  public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};
