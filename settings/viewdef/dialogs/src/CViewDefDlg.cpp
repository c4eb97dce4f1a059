/*
 * Builds and runs the default display dialog that both languages share. The constructor creates
 * the groups, connects the signals and shows the caller's record. Restoring defaults only refills
 * the controls. OnOK gathers the controls into a ViewChoice, has CheckYRange judge the Y range,
 * and only then lets ApplyViewChoice change the record. Cancelling therefore leaves the record as
 * it was. The dialog keeps a pointer to the record, which must outlive it.
 */
#include "settings/CViewDefDlg.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "settings/CClrBtn.h"
#include "settings/DataExchange.h"
#include "settings/ViewChoices.h"
#include "settings/ViewSettings.h"

namespace {

// Control ids run without a gap. Each mode group takes two, 11000 to 11003, the edit fields 11004
// to 11007, the two single colours 11008 and 11009, and the eight channel colours 11010 to 11017.
// The restore button follows at 11018.
constexpr int kXModeId = 11000;
constexpr int kYModeId = 11002;
constexpr int kBkColorId = 11008;
constexpr int kGridColorId = 11009;
constexpr int kFirstChannelColorId = 11010;

QString IdName(int id) {
    return QString::number(id);
}

QLineEdit* NewEdit(QWidget* parent, int id) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(IdName(id));
    return edit;
}

QString FloatText(float value) {
    return QString::fromStdString(FormatDdxFloat(value));
}

}  // namespace

CViewDefDlg::CViewDefDlg(_tagViewDef* view, const ViewDlgTexts& texts, QWidget* parent)
    : QDialog(parent), m_view(view), m_texts(texts) {
    setWindowTitle(texts.caption);
    setFont(DialogFont(texts.language));

    auto* modes = new QHBoxLayout;
    // BuildModeGroup also sets m_xMode, and below m_yMode, through its last parameter, so both
    // calls must come before the connect and ShowRecord.
    modes->addWidget(BuildModeGroup(texts.xGroup, texts.xShort, texts.xLong, kXModeId, m_xMode));
    auto* yGroup = BuildModeGroup(texts.yGroup, texts.yPercent, texts.yValue, kYModeId, m_yMode);
    auto* range = new QHBoxLayout;
    m_yLow = NewEdit(this, 11004);
    m_yHigh = NewEdit(this, 11005);
    range->addWidget(new QLabel(texts.range, this));
    range->addWidget(m_yLow);
    range->addWidget(new QLabel(QStringLiteral("-"), this));
    range->addWidget(m_yHigh);
    // The cast holds because BuildModeGroup gives its box a QVBoxLayout; changing the layout there
    // means changing this line too.
    static_cast<QVBoxLayout*>(yGroup->layout())->addLayout(range);
    modes->addWidget(yGroup);

    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(modes);
    layout->addWidget(BuildGridGroup());
    layout->addWidget(BuildChannelGroup());
    layout->addLayout(BuildButtons());

    // idClicked is emitted for the user's clicks, not for setChecked(), so ShowRecord can select a
    // mode without its range being overwritten by OnYModeChosen.
    connect(m_yMode, &QButtonGroup::idClicked, this, &CViewDefDlg::OnYModeChosen);
    ShowRecord(*m_view);
}

QGroupBox* CViewDefDlg::BuildModeGroup(const QString& title, const QString& first,
                                       const QString& second, int firstId, QButtonGroup*& group) {
    auto* box = new QGroupBox(title, this);
    auto* layout = new QVBoxLayout(box);
    group = new QButtonGroup(this);
    const QString texts[] = {first, second};
    for (int index = 0; index < 2; ++index) {
        auto* radio = new QRadioButton(texts[index], box);
        radio->setObjectName(IdName(firstId + index));
        // The button's id in the group is 0 or 1, the same number the record stores as the mode.
        // ShowModes and ReadControls depend on that.
        group->addButton(radio, index);
        layout->addWidget(radio);
    }
    return box;
}

// Takes two neighbouring grid cells, the label at column and the button at column + 1.
CClrBtn* CViewDefDlg::AddColorButton(QGridLayout* grid, int row, int column, const QString& label,
                                     int id) {
    auto* button = new CClrBtn(this);
    button->setObjectName(IdName(id));
    button->setMinimumWidth(40);
    grid->addWidget(new QLabel(label, this), row, column);
    grid->addWidget(button, row, column + 1);
    return button;
}

QGroupBox* CViewDefDlg::BuildGridGroup() {
    auto* box = new QGroupBox(m_texts.gridGroup, this);
    auto* grid = new QGridLayout(box);
    m_xGrids = NewEdit(this, 11006);
    m_yGrids = NewEdit(this, 11007);
    grid->addWidget(new QLabel(m_texts.gridCount, this), 0, 0);
    grid->addWidget(m_xGrids, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("x"), this), 0, 2);
    grid->addWidget(m_yGrids, 0, 3);
    m_bk = AddColorButton(grid, 1, 0, m_texts.background, kBkColorId);
    m_grid = AddColorButton(grid, 1, 2, m_texts.gridColor, kGridColorId);
    return box;
}

// Lays out the eight colours in two rows of four. For i = 5 the label goes to row 1, column 2 and
// the button to column 3, with id 11015 and colour number 6.
QGroupBox* CViewDefDlg::BuildChannelGroup() {
    auto* box = new QGroupBox(m_texts.channelGroup, this);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(new QLabel(m_texts.channelNote, this));
    auto* grid = new QGridLayout;
    for (int i = 0; i < static_cast<int>(m_channels.size()); ++i)
        m_channels[i] = AddColorButton(grid, i / 4, (i % 4) * 2, m_texts.colorLabel.arg(i + 1),
                                       kFirstChannelColorId + i);
    layout->addLayout(grid);
    return box;
}

QLayout* CViewDefDlg::BuildButtons() {
    auto* restore = new QPushButton(m_texts.restore, this);
    restore->setObjectName(IdName(11018));
    // Keeps Enter from pressing this button when it has the focus, so Enter does not replace the
    // user's entries with defaults.
    restore->setAutoDefault(false);
    auto* ok = new QPushButton(m_texts.ok, this);
    ok->setObjectName(IdName(1));
    ok->setDefault(true);
    auto* cancel = new QPushButton(m_texts.cancel, this);
    cancel->setObjectName(IdName(2));
    connect(restore, &QPushButton::clicked, this, &CViewDefDlg::OnRestoreDefaults);
    connect(ok, &QPushButton::clicked, this, &CViewDefDlg::OnOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(restore);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    return buttons;
}

// Checks the button whose id equals the mode. A mode such as 2 has no button, and the group is
// then left with nothing checked.
void CViewDefDlg::ShowModes(QButtonGroup* group, int mode) {
    QAbstractButton* button = group->button(mode);
    if (button) {
        button->setChecked(true);
        return;
    }
    // A stored mode without a button: none is checked.
    group->setExclusive(false);
    // An exclusive group refuses to uncheck its current button, so exclusivity is switched off for
    // this loop and must be switched on again afterwards.
    for (QAbstractButton* each : group->buttons())
        each->setChecked(false);
    group->setExclusive(true);
}

// Serves both the stored record and the defaults, and only writes to the controls.
void CViewDefDlg::ShowRecord(const _tagViewDef& view) {
    ShowModes(m_xMode, view.nXMode);
    ShowModes(m_yMode, view.nYMode);
    m_yLow->setText(FloatText(view.fYLow));
    m_yHigh->setText(FloatText(view.fYHigh));
    m_xGrids->setText(QString::number(view.nXGrids));
    m_yGrids->setText(QString::number(view.nYGrids));
    m_bk->SetColor(view.clrBk);
    m_grid->SetColor(view.clrGrid);
    for (size_t i = 0; i < m_channels.size(); ++i)
        m_channels[i]->SetColor(view.clrChnl[i]);
}

// Any click on a Y mode, even on the one already checked, resets the range to 0 - 100 and drops
// what was typed.
void CViewDefDlg::OnYModeChosen() {
    m_yLow->setText(FloatText(0.0f));
    m_yHigh->setText(FloatText(100.0f));
}

void CViewDefDlg::OnRestoreDefaults() {
    // Works on a copy, so the defaults reach the caller's record only through OK. Starting from
    // the record keeps its values in any field that SetDefaultView does not set.
    _tagViewDef defaults = *m_view;
    SetDefaultView(defaults);
    ShowRecord(defaults);
    update();
}

// When the text is not a number, prompts at the field and leaves value unchanged; the caller must
// then stop.
bool CViewDefDlg::ReadFloat(QLineEdit* field, float& value) {
    const std::optional<float> parsed = ParseDdxFloat(field->text().toStdString());
    if (!parsed) {
        PromptForNumber(field, m_texts.language);
        return false;
    }
    value = *parsed;
    return true;
}

bool CViewDefDlg::ReadInt(QLineEdit* field, int& value) {
    const std::optional<int> parsed = ParseDdxInt(field->text().toStdString());
    if (!parsed) {
        PromptForInteger(field, m_texts.language);
        return false;
    }
    value = *parsed;
    return true;
}

bool CViewDefDlg::ReadControls(ViewChoice& choice) {
    // The || chain stops at the first bad field, so the user gets one prompt at a time, in the
    // order Y low, Y high, X grids, Y grids.
    if (!ReadFloat(m_yLow, choice.yLow) || !ReadFloat(m_yHigh, choice.yHigh) ||
        !ReadInt(m_xGrids, choice.xGrids) || !ReadInt(m_yGrids, choice.yGrids))
        return false;
    // checkedId() is -1 when no button is checked, and that value is passed on as the mode.
    choice.xMode = m_xMode->checkedId();
    choice.yMode = m_yMode->checkedId();
    choice.clrBk = m_bk->GetColor();
    choice.clrGrid = m_grid->GetColor();
    for (size_t i = 0; i < m_channels.size(); ++i)
        choice.clrChnl[i] = m_channels[i]->GetColor();
    return true;
}

void CViewDefDlg::ShowError(const QString& text) {
    QMessageBox::critical(this, m_texts.messageCaption, text);
}

void CViewDefDlg::OnOK() {
    ViewChoice choice;
    if (!ReadControls(choice))
        return;
    // The range is judged together with the chosen Y mode. Both refusals return without accept(),
    // so the dialog stays open with the entries still in place.
    switch (CheckYRange(choice.yMode, choice.yLow, choice.yHigh)) {
        case YRangeCheck::OutsidePercent:
            ShowError(m_texts.percentMessage);
            return;
        case YRangeCheck::BadRange:
            ShowError(m_texts.rangeMessage);
            return;
        case YRangeCheck::Accepted:
            break;
    }
    // The only place where the dialog writes to the caller's record.
    ApplyViewChoice(choice, *m_view);
    accept();
}
