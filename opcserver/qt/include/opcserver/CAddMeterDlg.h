#pragma once
// "添加仪表": name, station address (1 to 255), channel count (0 to 64), totals and a
// description. OK checks the numbers and prompts for a value out of range.
#include <QDialog>

class QCheckBox;
class QLineEdit;

class CAddMeterDlg : public QDialog {
    Q_OBJECT
  public:
    explicit CAddMeterDlg(QWidget* parent = nullptr);

    bool m_bIsAcc = false;
    int m_nAddr = 1;
    int m_nChnl = 1;
    QString m_strName;
    QString m_strDes;

  public slots:
    void accept() override;

  private:
    // The field's integer within low..high, or a prompt and false.
    bool ReadRange(QLineEdit* field, int low, int high, int* value);

    QLineEdit* m_name;
    QLineEdit* m_address;
    QLineEdit* m_channels;
    QCheckBox* m_totals;
    QLineEdit* m_description;
};
