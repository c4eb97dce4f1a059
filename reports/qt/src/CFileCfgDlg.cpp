/*
 * Edits the settings of a CQFile: display options for the whole file and a page for each channel.
 * SetFile creates m_edit, which holds the values being edited. ShowDisplay and ShowChannel copy
 * them to the controls; ReadDisplay and ReadPage build new values from the controls, or return
 * nothing when a number cannot be read. Changing channel hands the page just read to m_edit, and
 * accept() checks everything before it applies. Without a file, the channel and default buttons do
 * nothing and OK simply closes the dialog.
 */
#include "reports/CFileCfgDlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "lang/LangText.h"
#include "platform/qt/StoredText.h"
#include "reports/DialogSupport.h"
#include "reports/ReportTextIds.h"
#include "settings/CClrBtn.h"
#include "settings/CQViewDef.h"

namespace {

// The unit list of the template; the trailing blanks belong to the items and are stored.
const char* const kUnits[] = {
    "km3/h",     "t/h  ",   "L/h  ",  "kg/h  ",  "m3/h  ",  "Nm3/h  ", "kNm3/h",  "℃  ",
    "℉",         "bar ",    "mbar  ", "mmH2O  ", "mmHg ",   "Pa  ",    "kPa  ",   "MPa  ",
    "atm  ",     "kgf/cm2", "mm  ",   "cm  ",    "m ",      "km",      "kWh  ",   "MW  ",
    "W  ",       "kW  ",    "Wh  ",   "kJ",      "Hz  ",    "kHz  ",   "MHz",     "g  ",
    "kg  ",      "T",       "mV  ",   "mA  ",    "A  ",     "V ",      "kA  ",    "kV",
    "kJ/h  ",    "MJ/h  ",  "GJ/h",   "ppm  ",   "% ",      "‰",       "ppmO2  ", "ppmH2  ",
    "%O2  ",     "%LEL",    "NTU  ",  "μg/L  ",  "μg/Kg  ", "rpm  ",   "μS/cm  ", "mS/cm  ",
    "MΩcm  ",    "r/min  ", "PH",     "RH  ",    "N  ",     "mg/L  ",  "g/L  ",   "Kg/m3  ",
    "kcal/m3  ", "m/min  ", "m/s"};

// Read-only limits in the order of m_limits, with their control ids.
constexpr int kLimitIds[6] = {1026, 1028, 1027, 1029, 1022, 1023};
constexpr int kChannelGroupId = 1043;

// The id of a control also selects its text in the dialog's template; 0 selects the window title.
QString Text(int control) {
    return ResDialogText(CFileCfgDlg::kDialog, control);
}

QLabel* Caption(QWidget* parent, int id) {
    return new QLabel(Text(id), parent);
}

QLineEdit* Edit(QWidget* parent, int id, bool readOnly = false) {
    auto* edit = Named(new QLineEdit(parent), id);
    edit->setReadOnly(readOnly);
    return edit;
}

// Makes two radio buttons with consecutive control ids but gives them the group ids 0 and 1, so
// checkedId() can be stored directly as the mode. With firstId 1006, the controls are 1006 and
// 1007 in columns 1 and 2; column 0 is left for the caption.
QButtonGroup* Radios(QWidget* parent, QGridLayout* layout, int row, int firstId) {
    auto* group = new QButtonGroup(parent);
    for (int i = 0; i < 2; ++i) {
        auto* radio = Named(new QRadioButton(Text(firstId + i), parent), firstId + i);
        group->addButton(radio, i);
        layout->addWidget(radio, row, 1 + i);
    }
    return group;
}

// kChannelOff is tested first, since the test for non-zero could otherwise take it for an ordinary
// shown channel.
Qt::CheckState ShownState(int state) {
    return state == kChannelOff ? Qt::PartiallyChecked : (state != 0 ? Qt::Checked : Qt::Unchecked);
}

// The state the check box gives; a stored state it shows unchanged stays (a state of 3 is
// shown checked and kept).
int StateOf(Qt::CheckState check, int stored) {
    // A stored 3 becomes 0 if the user unchecks the box. Unchecking and checking again before the
    // page is read still gives 3, as only the final state is compared.
    if (check == ShownState(stored))
        return stored;
    return check == Qt::PartiallyChecked ? kChannelOff : (check == Qt::Checked ? 1 : 0);
}

// The flag the check box gives; a stored flag it shows unchanged stays (a 2 is shown checked
// and kept).
int FlagOf(const QCheckBox* box, int stored) {
    // A stored 2 gives 2 while checked and 0 when unchecked; a stored 0 gives 1 when checked.
    return box->isChecked() == (stored != 0) ? stored : (box->isChecked() ? 1 : 0);
}

// The round-chart time item shown for a stored index (a day for an unknown one).
int RevolutionItem(int revolution) {
    // A stored 5, for example, is shown as item 2, the "24" entry. ReadDisplay compares against
    // this same result to see whether the user chose another item.
    return revolution >= 0 && revolution <= 2 ? revolution : 2;
}

// What goes back is what came from the file unless the user changed the field: a text
// that does not convert (or a float with more digits than the field shows) keeps its value.
void TakeEdited(std::string& stored, const QString& text) {
    if (text != StoredToQString(stored))
        stored = QStringToStored(text);
}

void TakeEdited(float& stored, const QString& text, float value) {
    // The comparison needs the same formatting that ShowDisplay used to fill the field; otherwise
    // an untouched field would count as edited and lose digits.
    if (text != FloatFieldText(stored))
        stored = value;
}

}  // namespace

CFileCfgDlg::CFileCfgDlg(QWidget* parent) : QDialog(parent) {
    BuildControls();
}

CFileCfgDlg::~CFileCfgDlg() = default;

void CFileCfgDlg::BuildControls() {
    setWindowTitle(Text(0));
    m_gridColour = Named(new CClrBtn(this), 1015);
    m_channelColour = Named(new CClrBtn(this), 1024);
    m_backColour = Named(new CClrBtn(this), 1014);
    m_channelShown = Named(new QCheckBox(Text(1032), this), 1032);
    // The third state stands for kChannelOff.
    m_channelShown->setTristate(true);
    m_gridShown = Named(new QCheckBox(Text(1016), this), 1016);
    m_unit = Named(new QComboBox(this), 1025);
    // Editable, so that a unit missing from the list can be shown and entered. ReadPage takes the
    // text, not the item's index.
    m_unit->setEditable(true);
    for (const char* unit : kUnits)
        m_unit->addItem(QString::fromUtf8(unit));
    m_signalType = Edit(this, 1035, true);
    // Filled by ShowChannel but never read back; ReadPage keeps the stored signal type.
    m_signalType->hide();
    for (int i = 0; i < 6; ++i) {
        m_limits[i] = Edit(this, kLimitIds[i], true);
        m_limits[i]->setMinimumWidth(80);
    }
    m_tag = Edit(this, 1017);
    m_xGrids = Edit(this, 1012);
    m_yGrids = Edit(this, 1013);
    m_yHigh = Edit(this, 1011);
    m_yLow = Edit(this, 1010);
    m_alias = Edit(this, 1040);
    m_path = Edit(this, 1039, true);
    m_interval = Named(new QLabel(this), 1042);
    m_period = Named(new QLabel(this), 1041);
    m_penWidth = Named(new QComboBox(this), 1049);
    // The four widths are suggestions; another whole number can be typed, and ReadPage parses the
    // text.
    m_penWidth->setEditable(true);
    m_penWidth->addItems({"1", "2", "4", "8"});
    m_hysteresis = Edit(this, 1030, true);
    m_scientific = Named(new QCheckBox(Text(1103), this), 1103);
    m_ringCount = Edit(this, 1120);
    m_ringTime = Named(new QComboBox(this), 1124);
    // The index of the item is what gets stored, not the hours, so the order must stay: 0 is 8, 1
    // is 12 and 2 is 24.
    m_ringTime->addItems({"8", "12", "24"});

    auto* file = new QGridLayout;
    file->addWidget(Caption(this, 3001), 0, 0);
    file->addWidget(m_path, 0, 1, 1, 3);
    file->addWidget(Caption(this, 3002), 1, 0);
    file->addWidget(m_alias, 1, 1, 1, 2);
    file->addWidget(Caption(this, 3003), 1, 3);
    file->addWidget(Caption(this, 3004), 2, 0);
    file->addWidget(m_period, 2, 1, 1, 3);
    file->addWidget(Caption(this, 3005), 3, 0);
    file->addWidget(m_interval, 3, 1);

    auto* displayBox = new QGroupBox(Text(3006), this);
    auto* display = new QGridLayout(displayBox);
    display->addWidget(Caption(displayBox, 3007), 0, 0);
    m_xMode = Radios(displayBox, display, 0, 1006);
    display->addWidget(Caption(displayBox, 3008), 1, 0);
    m_yMode = Radios(displayBox, display, 1, 1008);
    display->addWidget(Caption(displayBox, 3009), 2, 0);
    display->addWidget(m_yLow, 2, 1);
    display->addWidget(m_yHigh, 2, 2);
    display->addWidget(Caption(displayBox, 3010), 3, 0);
    display->addWidget(m_xGrids, 3, 1);
    display->addWidget(m_yGrids, 3, 2);
    display->addWidget(Caption(displayBox, 3011), 4, 0);
    display->addWidget(m_gridColour, 4, 1);
    display->addWidget(m_gridShown, 4, 2);
    display->addWidget(Caption(displayBox, 3012), 5, 0);
    display->addWidget(m_backColour, 5, 1);
    display->addWidget(Caption(displayBox, 3013), 6, 0);
    display->addWidget(m_ringCount, 6, 1);
    display->addWidget(Caption(displayBox, 3014), 7, 0);
    display->addWidget(m_ringTime, 7, 1);
    display->addWidget(m_scientific, 8, 0, 1, 3);

    m_channelGroup = Named(new QGroupBox(this), kChannelGroupId);
    auto* channel = new QGridLayout(m_channelGroup);
    channel->addWidget(Caption(m_channelGroup, 3015), 0, 0);
    channel->addWidget(m_tag, 0, 1);
    channel->addWidget(Caption(m_channelGroup, 3003), 0, 2);
    channel->addWidget(Caption(m_channelGroup, 3016), 1, 0);
    channel->addWidget(m_unit, 1, 1);
    channel->addWidget(m_channelShown, 1, 2);
    channel->addWidget(Caption(m_channelGroup, 3017), 2, 0);
    channel->addWidget(m_channelColour, 2, 1);
    channel->addWidget(Caption(m_channelGroup, 3018), 3, 0);
    channel->addWidget(m_penWidth, 3, 1);
    // Must keep the order of kLimitIds and of the limits array in ShowChannel, as the three are
    // matched by index alone. They fill two caption and field pairs per row: for i = 3 the caption
    // goes to row 5, column 2, and the field to column 3.
    const int limitCaptions[6] = {3019, 3020, 3021, 3022, 3023, 3024};
    for (int i = 0; i < 6; ++i) {
        channel->addWidget(Caption(m_channelGroup, limitCaptions[i]), 4 + i / 2, (i % 2) * 2);
        channel->addWidget(m_limits[i], 4 + i / 2, (i % 2) * 2 + 1);
    }
    channel->addWidget(Caption(m_channelGroup, 3025), 7, 0);
    channel->addWidget(m_hysteresis, 7, 1);
    auto* next = Named(new QPushButton(Text(1037), m_channelGroup), 1037);
    auto* previous = Named(new QPushButton(Text(1038), m_channelGroup), 1038);
    channel->addWidget(previous, 8, 0);
    channel->addWidget(next, 8, 1);

    auto* defaults = Named(new QPushButton(Text(1031), this), 1031);
    auto* ok = Named(new QPushButton(Text(1), this), 1);
    auto* cancel = Named(new QPushButton(Text(2), this), 2);
    ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(defaults);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QGridLayout(this);
    layout->addLayout(file, 0, 0, 1, 2);
    layout->addWidget(displayBox, 1, 0);
    layout->addWidget(m_channelGroup, 1, 1);
    layout->addLayout(buttons, 2, 0, 1, 2);

    connect(next, &QPushButton::clicked, this, &CFileCfgDlg::OnNextChannel);
    connect(previous, &QPushButton::clicked, this, &CFileCfgDlg::OnPrevChannel);
    connect(m_yMode, &QButtonGroup::idClicked, this, &CFileCfgDlg::OnYMode);
    connect(defaults, &QPushButton::clicked, this, &CFileCfgDlg::OnRestoreDefaults);
    connect(ok, &QPushButton::clicked, this, &CFileCfgDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// A null file is ignored. Another file replaces m_edit, and with it the edits not yet applied.
void CFileCfgDlg::SetFile(CQFile* file) {
    if (!file)
        return;
    m_edit = std::make_unique<CFileInfoEdit>(*file);
    m_path->setText(QString::fromLocal8Bit(file->m_szFilePath.c_str()));
    m_alias->setText(StoredToQString(m_edit->alias));
    m_interval->setText(QString::fromStdString(m_edit->IntervalText()));
    m_period->setText(QString::fromStdString(m_edit->PeriodText()));
    ShowDisplay();
    ShowChannel();
}

void CFileCfgDlg::ShowDisplay() {
    const FileInfoDisplay& d = m_edit->display;
    m_gridShown->setChecked(d.gridShown != 0);
    m_backColour->SetColor(d.backColour);
    m_gridColour->SetColor(d.gridColour);
    CheckButton(m_xMode, d.xMode);
    CheckButton(m_yMode, d.yMode);
    m_yLow->setText(FloatFieldText(d.yLow));
    m_yHigh->setText(FloatFieldText(d.yHigh));
    m_xGrids->setText(QString::number(d.xGrids));
    m_yGrids->setText(QString::number(d.yGrids));
    m_ringCount->setText(QString::number(d.ringCount));
    m_ringTime->setCurrentIndex(RevolutionItem(d.revolution));
    m_scientific->setChecked(d.scientific != 0);
}

// The limits and hysteresis come straight from the file, since their fields are read-only. The
// rest comes from the page in m_edit, so edits made before changing channel appear again.
void CFileCfgDlg::ShowChannel() {
    const int ch = m_edit->Current();
    const FileInfoChannel& page = m_edit->Page();
    const CQFile& file = m_edit->File();
    m_channelShown->setCheckState(ShownState(page.state));
    m_channelColour->SetColor(page.colour);
    m_penWidth->setEditText(QString::number(page.penWidth));
    const float limits[6] = {file.GetAlarmLow(ch),  file.GetAlarmLowLow(ch),
                             file.GetAlarmHigh(ch), file.GetAlarmHighHigh(ch),
                             file.GetRangeLow(ch),  file.GetRangeHigh(ch)};
    for (int i = 0; i < 6; ++i)
        m_limits[i]->setText(FloatFieldText(limits[i]));
    m_hysteresis->setText(FloatFieldText(file.GetHysteresis(ch)));
    m_unit->setEditText(StoredToQString(page.unit));
    m_tag->setText(StoredToQString(page.tag));
    m_signalType->setText(StoredToQString(page.signalType));
    // Channels count from 0 inside and from 1 in the title, so channel 0 is shown as 1.
    m_channelGroup->setTitle(ResString(reportid::kChannelPageTitle)
                                 .replace(QStringLiteral("%d"), QString::number(ch + 1)));
}

// Starts from a copy of the current page, so values without an editable control are carried along.
// m_edit itself is not changed; the caller decides what to do with the result.
std::optional<FileInfoChannel> CFileCfgDlg::ReadPage() {
    const std::optional<int> penWidth = ReadIntField(m_penWidth->lineEdit());
    if (!penWidth)
        return std::nullopt;
    FileInfoChannel page = m_edit->Page();
    page.state = StateOf(m_channelShown->checkState(), page.state);
    page.colour = m_channelColour->GetColor();
    page.penWidth = *penWidth;
    TakeEdited(page.unit, m_unit->currentText());
    TakeEdited(page.tag, m_tag->text());
    return page;
}

// Each field is read only if the one before it succeeded, so reading stops at the first bad field.
// If yLow fails, the grids and the ring count are not read, and the single test of rings covers
// all five.
std::optional<FileInfoDisplay> CFileCfgDlg::ReadDisplay() {
    const std::optional<float> yHigh = ReadFloatField(m_yHigh);
    const std::optional<float> yLow = yHigh ? ReadFloatField(m_yLow) : std::nullopt;
    const std::optional<int> xGrids = yLow ? ReadIntField(m_xGrids) : std::nullopt;
    const std::optional<int> yGrids = xGrids ? ReadIntField(m_yGrids) : std::nullopt;
    const std::optional<int> rings = yGrids ? ReadIntField(m_ringCount) : std::nullopt;
    if (!rings)
        return std::nullopt;
    FileInfoDisplay d = m_edit->display;
    d.gridShown = FlagOf(m_gridShown, d.gridShown);
    d.backColour = m_backColour->GetColor();
    d.gridColour = m_gridColour->GetColor();
    // checkedId() is -1 when neither button is checked; the stored mode then stays.
    if (m_xMode->checkedId() >= 0)
        d.xMode = m_xMode->checkedId();
    if (m_yMode->checkedId() >= 0)
        d.yMode = m_yMode->checkedId();
    TakeEdited(d.yLow, m_yLow->text(), *yLow);
    TakeEdited(d.yHigh, m_yHigh->text(), *yHigh);
    d.xGrids = *xGrids;
    d.yGrids = *yGrids;
    d.ringCount = *rings;
    // A stored 7 is shown as item 2 and stays 7 while the index is still 2; choosing item 0 stores
    // 0.
    if (m_ringTime->currentIndex() != RevolutionItem(d.revolution))
        d.revolution = m_ringTime->currentIndex();
    d.scientific = FlagOf(m_scientific, d.scientific);
    return d;
}

void CFileCfgDlg::OnNextChannel() {
    if (!m_edit)
        return;
    // The page is handed over before the move, or its edits would be lost when ShowChannel refills
    // the controls. If the pen width cannot be read, the dialog stays on this channel with the
    // typed text in place.
    if (const std::optional<FileInfoChannel> page = ReadPage()) {
        m_edit->NextChannel(*page);
        ShowChannel();
    }
}

void CFileCfgDlg::OnPrevChannel() {
    if (!m_edit)
        return;
    if (const std::optional<FileInfoChannel> page = ReadPage()) {
        m_edit->PrevChannel(*page);
        ShowChannel();
    }
}

// Clicking either button sets the fields to 0 and 100, even if that mode was already chosen. Only
// the text changes here; m_edit->display gets the values when accept() succeeds.
void CFileCfgDlg::OnYMode() {
    m_yLow->setText(FloatFieldText(0.0f));
    m_yHigh->setText(FloatFieldText(100.0f));
}

void CFileCfgDlg::OnRestoreDefaults() {
    if (!m_edit)
        return;
    // The defaults as the default display dialog keeps them.
    _tagViewDef defaults{};
    CQViewDef().GetView(&defaults);
    // The controls are not read first, so display and channel edits still only in the fields are
    // overwritten by the two calls that follow. The alias field is left alone.
    m_edit->RestoreDefaults(defaults);
    ShowDisplay();
    ShowChannel();
}

void CFileCfgDlg::accept() {
    if (!m_edit)
        return QDialog::accept();
    // The display is read first, and the page only if that worked, so an empty page covers both
    // failures. The dialog then stays open.
    const std::optional<FileInfoDisplay> display = ReadDisplay();
    const std::optional<FileInfoChannel> page = display ? ReadPage() : std::nullopt;
    if (!page)
        return;
    // Check returns 0 when the values are acceptable, otherwise the id of the message to show.
    if (const uint32_t refused = CFileInfoEdit::Check(*display, *page)) {
        ShowReportMessage(this, refused, QMessageBox::Critical);
        return;
    }
    // Covers the channel pages that are not on screen. A result of 0 or more is the page with the
    // refused value, which is brought up before the message so the user sees what to correct.
    // Display fields keep their typed text, because only the channel part is refilled.
    if (const int refusedPage = m_edit->RefusedPage(*page); refusedPage >= 0) {
        m_edit->MoveTo(refusedPage, *page);
        ShowChannel();
        ShowReportMessage(this, reportid::kValueOutOfRange, QMessageBox::Critical);
        return;
    }
    // Display and alias go into m_edit only after every check has passed, and before Apply, which
    // is handed just the page.
    m_edit->display = *display;
    TakeEdited(m_edit->alias, m_alias->text());
    // The lambda refers to the local page, so m_guard must call it before returning and must not
    // keep it for later.
    const auto apply = [this, &page] { m_applied = m_edit->Apply(*page); };
    if (m_guard)
        m_guard(apply);
    else
        apply();
    // The dialog closes as accepted whatever result m_applied holds.
    QDialog::accept();
}
