#pragma once
// The serial settings dialog: the Chinese and the English dialog share it and differ only in
// their texts and in how the record interval is entered. Controls are named by their ids.
#include <QDialog>
#include <QStringList>

#include "settings/ComParam.h"
#include "settings/DialogLook.h"

class QComboBox;
class QGridLayout;
class QLineEdit;

struct ComDlgTexts {
    DialogLanguage language;
    QString caption;
    QString messageCaption;  // the caption of the dialog's own message boxes
    QString address, port, baudrate, interval, intervalUnit, parity;
    QStringList parityItems;
    QString ok, cancel;
    bool intervalTyped;  // the interval is typed (or chosen) in a field, not only chosen
};

class CComParamDlg : public QDialog {
    Q_OBJECT
  public:
    // The dialog edits *param, which must outlive it; OK writes the choices into it.
    CComParamDlg(_tagComParam* param, const ComDlgTexts& texts, QWidget* parent);

  private:
    void BuildControls(const ComDlgTexts& texts);
    QComboBox* AddCombo(QGridLayout* grid, int row, const QString& label, const char* id,
                        bool editable);
    void ShowRecord();
    void OnOK();
    bool ReadInteger(QWidget* field, const QString& text, int& value);

    _tagComParam* m_param;
    DialogLanguage m_language;
    QString m_messageCaption;
    bool m_intervalTyped;
    QLineEdit* m_address = nullptr;
    QComboBox* m_port = nullptr;
    QComboBox* m_baudrate = nullptr;
    QComboBox* m_interval = nullptr;
    QComboBox* m_parity = nullptr;
};
