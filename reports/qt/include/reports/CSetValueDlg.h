#pragma once
// The value-label dialog (185): name, value and shown flag of the two value labels drawn
// across the chart.
#include <QDialog>

#include "reports/ValueLabels.h"

class QCheckBox;
class QLineEdit;

class CSetValueDlg : public QDialog {
    Q_OBJECT
  public:
    static constexpr int kDialog = 185;

    explicit CSetValueDlg(QWidget* parent = nullptr);
    ~CSetValueDlg() override;

    void SetValues(const ValueLabel& first, const ValueLabel& second);
    // Label k (0 or 1) as accepted.
    const ValueLabel& GetValue(int k) const { return m_labels[k]; }

    // Names hold at most 10 stored bytes and values must be finite numbers; otherwise the
    // dialog stays open.
    void accept() override;

  private:
    QLineEdit* m_name[2];
    QLineEdit* m_value[2];
    QCheckBox* m_shown[2];
    ValueLabel m_labels[2];
};
