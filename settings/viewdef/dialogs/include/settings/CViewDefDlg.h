#pragma once
// The default display dialog: the Chinese and the English dialog share its controls, data
// exchange and commands and differ only in their texts. Controls are named by their ids.
#include <QDialog>
#include <array>

#include "settings/DialogLook.h"
#include "settings/ViewDef.h"

class CClrBtn;
class QButtonGroup;
class QGridLayout;
class QGroupBox;
class QLineEdit;
struct ViewChoice;

struct ViewDlgTexts {
    DialogLanguage language;
    QString caption;
    QString xGroup, xShort, xLong;
    QString yGroup, yPercent, yValue, range;
    QString gridGroup, gridCount, background, gridColor;
    QString channelGroup, channelNote;
    QString colorLabel;  // %1 is the colour's number, 1 to 8
    QString restore, ok, cancel;
    QString messageCaption, percentMessage, rangeMessage;
};

class CViewDefDlg : public QDialog {
    Q_OBJECT
  public:
    // The dialog edits *view, which must outlive it; OK writes the choices into it.
    CViewDefDlg(_tagViewDef* view, const ViewDlgTexts& texts, QWidget* parent);

  private:
    QGroupBox* BuildModeGroup(const QString& title, const QString& first, const QString& second,
                              int firstId, QButtonGroup*& group);
    QGroupBox* BuildGridGroup();
    QGroupBox* BuildChannelGroup();
    QLayout* BuildButtons();
    CClrBtn* AddColorButton(QGridLayout* grid, int row, int column, const QString& label, int id);
    void ShowRecord(const _tagViewDef& view);
    void ShowModes(QButtonGroup* group, int mode);
    void OnYModeChosen();
    void OnRestoreDefaults();
    void OnOK();
    bool ReadControls(ViewChoice& choice);
    bool ReadFloat(QLineEdit* field, float& value);
    bool ReadInt(QLineEdit* field, int& value);
    void ShowError(const QString& text);

    _tagViewDef* m_view;
    ViewDlgTexts m_texts;
    QButtonGroup* m_xMode = nullptr;
    QButtonGroup* m_yMode = nullptr;
    QLineEdit* m_yLow = nullptr;
    QLineEdit* m_yHigh = nullptr;
    QLineEdit* m_xGrids = nullptr;
    QLineEdit* m_yGrids = nullptr;
    CClrBtn* m_bk = nullptr;
    CClrBtn* m_grid = nullptr;
    std::array<CClrBtn*, 8> m_channels{};
};
