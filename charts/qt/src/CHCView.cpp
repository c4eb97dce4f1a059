#include "charts/CHCView.h"

#include <QCursor>
#include <QFile>
#include <QMenu>

#include "app/CommandIds.h"
#include "charts/CQFileSource.h"
#include "charts/ContextMenuEntries.h"
#include "charts/GrfOpenErrorText.h"
#include "charts/HistoryPaneTexts.h"
#include "datafile/CHistoryDoc.h"
#include "platform/qt/StoredText.h"

namespace {

using namespace cmd;

constexpr int kBarHeight = 20;

// The history commands of the menus; those of the dialogs and windows that come with later
// versions (data list, labels, find, go-to, range, statistics, totals, value labels,
// pasteurisation, file information, printing, round charts) are disabled.
constexpr uint32_t kHistoryCommands[] = {
    kDataList,        kExcelExport,   kFileInfo,     kSetStart,
    kSetEnd,          kFullScreen,    kCopy,         kSelectAll,
    kContinuousPrint, kPrint,         kPrintPreview, kStdPrint,
    kStdPrintPreview, kShowAll,       kHideAll,      kNextFour,
    kPrevFour,        kCumulative,    kStatistics,   kAddLabel,
    kManageLabels,    kGoTo,          kRange,        kFind,
    kFindNext,        kLabelMode,     kSelectMode,   kChannelStrip,
    kValueLabel,      kPasteurisation};

bool IsHistoryCommand(int id) {
    for (uint32_t c : kHistoryCommands)
        if (c == static_cast<uint32_t>(id))
            return true;
    return ChannelOfCommand(id) >= 0 || IsRoundChartCommand(id);
}

CHCView::ExcelExporter& ExcelExporterSlot() {
    static CHCView::ExcelExporter exporter;
    return exporter;
}

QString MenuText(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

CHCView::CHCView(QWidget* parent)
    : QWidget(parent),
      m_strip(this),
      m_chart(this),
      m_scrollBar(this),
      m_channels(this, m_strip, m_chart, m_scrollBar) {
    m_scrollBar.setGeometry(2, 2, 100, kBarHeight);
    m_chart.setGeometry(2, 2 + kBarHeight + 2, 100, 100);
    m_strip.setGeometry(0, 0, CStripModel::kWidth, 100);
    connect(&m_chart, &CCurveCtrl::RightButtonReleased, this, &CHCView::OnRButtonUp);
    // The total-time pane follows the window wherever it changes, zoom-bar drags included.
    connect(&m_chart, &CCurveCtrl::TimeWindowChanged, this, &CHCView::UpdateInfoPanes);
}

CHCView::~CHCView() = default;

std::unique_ptr<CHCView> CHCView::OpenFile(const QString& path, QString* /*reason*/) {
    auto file = std::make_unique<CQFile>();
    if (!file->Open(QFile::encodeName(path).toStdString()))
        return nullptr;
    auto view = std::make_unique<CHCView>();
    view->SetFile(std::make_unique<CQFileSource>(std::move(file)));
    return view;
}

std::unique_ptr<CHCView> CHCView::OpenSegmentedFile(const QString& path, QString* reason) {
    auto document = std::make_unique<CHistoryDoc>();
    if (!document->Open(QFile::encodeName(path).toStdString())) {
        if (reason)
            *reason = GrfOpenErrorText(document->GetOpenError());
        return nullptr;
    }
    auto file = std::make_unique<CQFile>();
    file->LoadFromGrf(document.release());  // the data file object owns the document
    auto view = std::make_unique<CHCView>();
    view->SetFile(std::make_unique<CQFileSource>(std::move(file)));
    return view;
}

void CHCView::SetFile(std::unique_ptr<CChartSource> file) {
    m_file = std::move(file);
    CChartSource* f = m_file.get();
    m_channels.SetSource(f);
    if (!f)
        return;
    m_scrollBar.SetTarget(&m_chart);
    m_scrollBar.SetFixedWidth(0);
    m_chart.SetFile(f);
    m_chart.ApplyFileDisplay();
    m_chart.SetScrollBar(&m_scrollBar);
    m_strip.SetFile(f);
    m_strip.SetCurve(&m_chart);
    m_chart.SetTimeRange(f->GetStartTime(), f->GetEndTime());
    m_chart.Refresh();
    m_scrollBar.UpdateLayout(1);
    UpdateInfoPanes();
}

void CHCView::UpdateInfoPanes() {
    if (!m_file)
        return;
    int64_t start = 0;
    int64_t end = 0;
    m_chart.GetTimeRange(&start, &end);
    const QStringList texts = HistoryPaneTexts(*m_file, start, end);
    for (int pane = 0; pane < texts.size(); ++pane)
        emit StatusText(pane + 1, texts[pane]);
}

void CHCView::BuildRoundChartMenu(QMenu* popup) const {
    popup->clear();
    if (!m_file)
        return;
    for (int i = 0; i < std::min(m_file->GetChannelCount(), 64); ++i) {
        QAction* a = popup->addAction(StoredToQString(m_file->GetChannelName(i)));
        a->setData(kFirstRoundChart + i);
        a->setEnabled(IsCommandEnabled(kFirstRoundChart + i));
    }
}

void CHCView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_scrollBar.UpdateLayout(1);
    m_chart.Refresh();
    m_strip.Refresh(1);
}

void CHCView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    UpdateInfoPanes();
}

bool CHCView::HasCursorSelection() const {
    int64_t a = 0;
    int64_t b = 0;
    m_chart.GetCursorRange(&a, &b);
    return m_chart.GetMode() == 1 && a != 0 && a != b;
}

void CHCView::SetExcelExporter(ExcelExporter exporter) {
    ExcelExporterSlot() = std::move(exporter);
}

bool CHCView::IsCommandEnabled(int id) const {
    if (const auto* hook = HistoryCommandHooks::Find(static_cast<uint32_t>(id)))
        return hook->enabled(*this);
    const int mode = m_chart.GetMode();
    switch (id) {
        case kSetStart:
        case kSetEnd:
            return m_file && mode == 0 && m_chart.GetCursorTime() != 0;
        case kFullScreen:
        case kCopy:
            return HasCursorSelection();
        case kSelectAll:
            return mode == 1;
        case kExcelExport:
            return m_file && ExcelExporterSlot();
        case kShowAll:
        case kHideAll:
        case kNextFour:
        case kPrevFour:
        case kLabelMode:
        case kSelectMode:
        case kChannelStrip:
            return true;
        default:
            // The channel commands; the dialogs and windows of later versions stay disabled.
            return ChannelOfCommand(id) >= 0;
    }
}

bool CHCView::IsCommandChecked(int id) const {
    switch (id) {
        case kLabelMode:
            return m_chart.GetMode() == 0;
        case kSelectMode:
            return m_chart.GetMode() == 1;
        case kChannelStrip:
            return m_channels.StripShown() == 1;
        default:
            return false;
    }
}

bool CHCView::OnCommand(uint32_t id) {
    if (!IsHistoryCommand(static_cast<int>(id)))
        return false;
    RunCommand(static_cast<int>(id));
    return true;
}

bool CHCView::OnUpdateCommand(uint32_t id, CommandState& state) {
    const int c = static_cast<int>(id);
    if (!IsHistoryCommand(c))
        return false;
    state.enabled = IsCommandEnabled(c);
    if (c == kLabelMode || c == kSelectMode || c == kChannelStrip)
        state.checked = IsCommandChecked(c);
    return true;
}

bool CHCView::RunCommand(int id) {
    if (!IsCommandEnabled(id))
        return false;
    if (const auto* hook = HistoryCommandHooks::Find(static_cast<uint32_t>(id))) {
        hook->run(*this);
        return true;
    }
    if (m_channels.RunChartCommand(id))
        return true;
    switch (id) {
        case kShowAll:
            OnShowAll(1);
            break;
        case kHideAll:
            OnShowAll(0);
            break;
        case kNextFour:
        case kPrevFour:
            OnFourCurves(id == kNextFour);
            break;
        case kSetStart:
        case kSetEnd:
        case kFullScreen:
            OnWindowCommand(id);
            break;
        case kExcelExport:
            OnExcelExport();
            break;
        default:
            OnChannel(id);
            break;
    }
    return true;
}

void CHCView::OnWindowCommand(int id) {
    if (id == kSetStart)
        m_chart.SetWindowStart(m_chart.GetCursorTime());
    else if (id == kSetEnd)
        m_chart.SetWindowEnd(m_chart.GetCursorTime());
    else
        m_chart.ZoomToSelection(0, 0);
    UpdateInfoPanes();
}

// The whole file, or in select mode the range between the two select cursors when both are set
// and differ.
void CHCView::OnExcelExport() {
    int64_t first = 0;
    int64_t second = 0;
    m_chart.GetCursorRange(&first, &second);
    if (m_chart.GetMode() != 1 || first == 0 || second == 0 || first == second) {
        first = m_file->GetStartTime();
        second = m_file->GetEndTime();
    }
    ExcelExporterSlot()(*m_file, first, second);
}

void CHCView::OnShowAll(int state) {
    if (m_channels.ShowAll(state))
        ShowNewStates();
}

void CHCView::OnFourCurves(bool next) {
    if (m_channels.FourCurves(next))
        ShowNewStates();
}

void CHCView::OnChannel(int id) {
    if (m_channels.SwitchChannel(ChannelOfCommand(id), CChannelPager::Switched))
        ShowNewStates();
}

// The strip's check marks follow the saved states, then the chart draws them.
void CHCView::ShowNewStates() {
    m_strip.Layout();
    m_chart.Refresh();
}

void CHCView::OnRButtonUp() {
    delete m_contextMenu;
    m_contextMenu = new QMenu(this);
    // The first popup of the menu ("HC") is this view's.
    for (const LangMenuEntry& e : ContextMenuEntries(1)) {
        if (e.kind == LangMenuEntry::Separator) {
            m_contextMenu->addSeparator();
            continue;
        }
        QAction* a = m_contextMenu->addAction(MenuText(e.text));
        const int id = static_cast<int>(e.id);
        a->setEnabled(IsCommandEnabled(id));
        connect(a, &QAction::triggered, this, [this, id] { RunCommand(id); });
    }
    m_contextMenu->popup(QCursor::pos());
}
