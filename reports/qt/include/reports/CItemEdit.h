#pragma once
// The in-place editor of a label name in the label manager's list.
#include <QLineEdit>

class CItemEdit : public QLineEdit {
    Q_OBJECT
  public:
    explicit CItemEdit(QWidget* parent = nullptr);
    ~CItemEdit() override;
};
