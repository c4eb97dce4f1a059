#pragma once
// The record step of the data list: every n-th record is listed. The field starts at 1 each
// time; a text that is not a whole number of at least 1 is refused and the dialog stays open.
#include <QDialog>

class QLineEdit;

class CDataFilterDlg : public QDialog {
    Q_OBJECT
  public:
    static constexpr uint32_t kTemplate = 180;
    static constexpr uint32_t kStepField = 1119;

    explicit CDataFilterDlg(QWidget* parent = nullptr);

    // The accepted step.
    int Step() const { return m_step; }
    QLineEdit* StepField() const { return m_field; }

    void accept() override;

  private:
    QLineEdit* m_field;
    int m_step = 1;
};
