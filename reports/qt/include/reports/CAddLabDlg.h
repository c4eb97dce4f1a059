#pragma once
// The add-label dialog (192): the time and name of a new label.
#include <QDialog>
#include <cstdint>

class CTimePickers;
class QLineEdit;

class CAddLabDlg : public QDialog {
    Q_OBJECT
  public:
    static constexpr int kDialog = 192;

    explicit CAddLabDlg(QWidget* parent = nullptr);
    ~CAddLabDlg() override;

    // Both pickers show t.
    void SetTime(int64_t t);
    // The date picker's date with the time picker's time of day.
    int64_t GetTime() const;
    QString GetName() const;

  private:
    CTimePickers* m_pickers;
    QLineEdit* m_name;
};
