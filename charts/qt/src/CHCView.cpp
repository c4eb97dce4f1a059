/*
 * Shows a recorded file as a chart with a channel strip and a zoom bar, and carries out the menu
 * commands on it. The view owns the file; strip, chart and the windows opened from here work on
 * plain pointers to it, so those windows are closed before the file is replaced. Menu commands
 * come in through OnCommand or a menu action and meet in RunCommand, which checks IsCommandEnabled
 * and then tries the registered hooks, the channel pager and the view's own handlers in that
 * order. Printing hands a page-drawing callback to the preview or the print dialog.
 */
#include "charts/CHCView.h"

#include <QCursor>
#include <QFile>
#include <QMdiArea>
#include <QMenu>

#include "CKroApp.h"
#include "app/CommandIds.h"
#include "charts/CHPView.h"
#include "charts/CQFileSource.h"
#include "charts/CRangeView.h"
#include "charts/ContextMenuEntries.h"
#include "charts/GrfOpenErrorText.h"
#include "charts/HistoryPaneTexts.h"
#include "charts/ValueText.h"
#include "datafile/CHistoryDoc.h"
#include "lang/LangText.h"
#include "platform/qt/StoredText.h"

namespace {

using namespace cmd;

constexpr int kBarHeight = 20;
constexpr uint32_t kProcessTitle = 61311;  // "灭菌实验曲线"
constexpr int kMaxPrintPages = 0xFFFF;

// The history commands of the menus. Those of the windows and dialogs another library opens
// (data list, export, labels, find, go-to, range, statistics, totals, value labels, file
// information, continuous print) stay disabled until that library adds them at start-up.
constexpr uint32_t kHistoryCommands[] = {
    kDataList,        kExcelExport,   kFileInfo,     kSetStart,
    kSetEnd,          kFullScreen,    kCopy,         kSelectAll,
    kContinuousPrint, kPrint,         kPrintPreview, kStdPrint,
    kStdPrintPreview, kShowAll,       kHideAll,      kNextFour,
    kPrevFour,        kCumulative,    kStatistics,   kAddLabel,
    kManageLabels,    kGoTo,          kRange,        kFind,
    kFindNext,        kLabelMode,     kSelectMode,   kChannelStrip,
    kValueLabel,      kPasteurisation};

// Decides which ids this view claims at all; whether a claimed one may run now is up to
// IsCommandEnabled. The channel and round-chart commands are id ranges, so they are tested by
// function instead of being listed.
bool IsHistoryCommand(int id) {
    for (uint32_t c : kHistoryCommands)
        if (c == static_cast<uint32_t>(id))
            return true;
    return ChannelOfCommand(id) >= 0 || IsRoundChartCommand(id);
}

QString MenuText(const std::string& text) {
    return QString::fromStdString(text);
}

// One dialog shared by all views. The local static is built on first use, so SetSterDialog works
// even during start-up, whatever the order in which globals are initialised. While it is empty,
// the pasteurisation command stays disabled.
CHCView::SterDialog& SterDialogHook() {
    static CHCView::SterDialog dialog;
    return dialog;
}

}  // namespace

void CHCView::SetSterDialog(SterDialog dialog) {
    SterDialogHook() = std::move(dialog);
}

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

// The windows that borrow the file go first (the last member), at once.
CHCView::~CHCView() = default;

// Returns null if the file does not open, and leaves the reason untouched; only OpenSegmentedFile
// fills it in.
std::unique_ptr<CHCView> CHCView::OpenFile(const QString& path, QString* /*reason*/) {
    auto file = std::make_unique<CQFile>();
    if (!file->Open(QFile::encodeName(path).toStdString()))
        return nullptr;
    auto view = std::make_unique<CHCView>();
    view->SetFile(std::make_unique<CQFileSource>(std::move(file)));
    return view;
}

// On failure returns null and, if the caller passed a reason, writes the document's open error
// there as text. The document must be open before the data file object takes it over.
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

// The windows in m_borrowed hold a plain pointer to the current file, so they must close before
// the assignment destroys it. A null file stops after the channel pager has been told.
void CHCView::SetFile(std::unique_ptr<CChartSource> file) {
    m_borrowed.CloseAll();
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
    // A newly set file starts with its whole recorded time in view; the bar and the panes are
    // updated after that, since the panes are worked out from the chart's time range.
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
    // The texts go to panes 1 and up: texts[0] to pane 1, texts[1] to pane 2. Pane 0 is not
    // written here.
    for (int pane = 0; pane < texts.size(); ++pane)
        emit StatusText(pane + 1, texts[pane]);
}

// Rebuilds the popup from scratch, so names, enabled states and check marks match the file and the
// windows open at this moment. Entry i carries the id kFirstRoundChart + i, and at most 64
// channels are listed.
void CHCView::BuildRoundChartMenu(QMenu* popup) {
    popup->clear();
    if (!m_file)
        return;
    for (int i = 0; i < std::min(m_file->GetChannelCount(), 64); ++i) {
        const int id = static_cast<int>(kFirstRoundChart) + i;
        QAction* a = popup->addAction(StoredToQString(m_file->GetChannelName(i)));
        a->setData(id);
        a->setEnabled(IsCommandEnabled(id));
        a->setCheckable(true);
        a->setChecked(IsCommandChecked(id));
        connect(a, &QAction::triggered, this, [this, id] { RunCommand(id); });
    }
}

// The command id doubles as the key in m_borrowed, which gives each channel at most one window. A
// null result makes OpenRoundChart create the window and leaves the menu entry unchecked.
CChildFrame* CHCView::RoundChartFrame(int ch) const {
    return qobject_cast<CChildFrame*>(m_borrowed.Get(kFirstRoundChart + static_cast<uint32_t>(ch)));
}

// Opens the channel's window or brings the existing one to the front. An existing window keeps the
// time range it was created with, even if the selection has changed since. Needs a file, which
// IsCommandEnabled has checked for calls through RunCommand.
void CHCView::OpenRoundChart(int ch) {
    // The view may sit several widgets below the MDI area, so the whole parent chain is searched.
    // If there is none, the frame is shown as a window of its own.
    QMdiArea* mdi = nullptr;
    for (QWidget* w = parentWidget(); w && !mdi; w = w->parentWidget())
        mdi = qobject_cast<QMdiArea*>(w);
    CChildFrame* slot = RoundChartFrame(ch);
    if (!slot) {
        int64_t start = m_file->GetStartTime();
        int64_t end = m_file->GetEndTime();
        if (HasCursorSelection())
            m_chart.GetCursorRange(&start, &end);
        auto* view = new CRangeView;
        slot = new CChildFrame(view, false, res::kHistoryFrame);
        slot->SetStatusSource(this);
        // Registering the frame is what lets SetFile close it before the file it reads goes away.
        m_borrowed.Set(kFirstRoundChart + static_cast<uint32_t>(ch), slot);
        slot->setWindowTitle(
            QString::fromStdString(FillNumbers(ResString(61247).toStdString(), {ch + 1})));
        if (mdi)
            mdi->addSubWindow(slot);
        view->SetFile(m_file.get());
        // The two ends of a selection may come in either order: cursors at 500 and 200 still give
        // the range 200 to 500.
        view->SetStartTime(std::min(start, end));
        view->SetEndTime(std::max(start, end));
        view->SetChannel(ch);
    }
    slot->showMaximized();
    if (mdi)
        mdi->setActiveSubWindow(slot);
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

// A selection counts only in select mode (mode 1), with a first cursor that is set, 0 meaning
// unset, and two ends that differ.
bool CHCView::HasCursorSelection() const {
    int64_t a = 0;
    int64_t b = 0;
    m_chart.GetCursorRange(&a, &b);
    return m_chart.GetMode() == 1 && a != 0 && a != b;
}

bool CHCView::IsCommandEnabled(int id) const {
    // A hook is asked first, so one registered for an id that also has a case below replaces that
    // case, here and in RunCommand.
    if (const auto* hook = HistoryCommandHooks::Find(static_cast<uint32_t>(id)))
        return hook->enabled(*this);
    const int mode = m_chart.GetMode();
    switch (id) {
        case kSetStart:
        case kSetEnd:
            // The window's start and end are taken from the label-mode cursor, and a cursor time
            // of 0 means there is none.
            return m_file && mode == 0 && m_chart.GetCursorTime() != 0;
        case kFullScreen:
        case kCopy:
            return HasCursorSelection();
        case kSelectAll:
            return mode == 1;
        case kPrint:
        case kPrintPreview:
            return m_file != nullptr;
        case kShowAll:
        case kHideAll:
        case kNextFour:
        case kPrevFour:
        case kLabelMode:
        case kSelectMode:
        case kChannelStrip:
            return true;
        case kPasteurisation:
            return m_file && SterDialogHook();
        default:
            // The channel and round-chart commands; the dialogs and windows of later versions
            // stay disabled.
            if (IsRoundChartCommand(id))
                return m_file &&
                       id - static_cast<int>(kFirstRoundChart) < m_file->GetChannelCount();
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
            return IsRoundChartCommand(id) &&
                   RoundChartFrame(id - static_cast<int>(kFirstRoundChart));
    }
}

// True means the command belongs to this view, not that it ran: a disabled one is still claimed,
// and RunCommand then does nothing.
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
    // Only commands that show a check mark set this field; for the others the caller's value stays
    // as it was.
    if (c == kLabelMode || c == kSelectMode || c == kChannelStrip || IsRoundChartCommand(c))
        state.checked = IsCommandChecked(c);
    return true;
}

// Every route to a command ends here, so the enabled check is repeated; the handlers below rely on
// it, for example for a file that is not null. Returns false only for a disabled command.
bool CHCView::RunCommand(int id) {
    if (!IsCommandEnabled(id))
        return false;
    if (const auto* hook = HistoryCommandHooks::Find(static_cast<uint32_t>(id))) {
        hook->run(*this);
        return true;
    }
    // Commands enabled above without a case in the switch, such as copy and the mode changes, have
    // to be taken here. Whatever falls through to the default is treated as a round-chart or a
    // channel command.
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
        case kPasteurisation:
            OnPasteurisation();
            break;
        case kPrint:
        case kPrintPreview:
            OnPrint(id == kPrintPreview);
            break;
        default:
            if (IsRoundChartCommand(id))
                OpenRoundChart(id - static_cast<int>(kFirstRoundChart));
            else
                OnChannel(id);
            break;
    }
    return true;
}

// The chart's window on one landscape page.
void CHCView::OnPrint(bool preview) {
    RunPrint(preview, 1, [this](QPainter& painter, const ChartRect& area, int) {
        m_chart.PrintPage(painter, area, 1);
    });
}

// A typed page count is bounded by the largest page number the print dialog holds.
void CHCView::PrintContinuous(int64_t start, int64_t end, int pages, bool preview) {
    // A request for 100000 pages becomes 65535. The bounded count goes to both the chart and the
    // print run, so the time range is divided over as many pages as are offered.
    pages = std::min(pages, kMaxPrintPages);
    m_chart.SetPrintRange(start, end, pages);
    RunPrint(preview, pages, [this](QPainter& painter, const ChartRect& area, int page) {
        m_chart.PrintContinuousPage(painter, area, page);
    });
}

void CHCView::RunPrint(bool preview, int pages, const PagePainter& page) {
    // Set before the branch, so that preview and printout are both landscape.
    CKroApp::SetPrintOrientation(2);
    if (preview)
        PreviewPages(this, pages, page);
    else
        PrintWithDialog(this, pages, page);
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

// The chart evaluates the visible window. An open chart takes the new parameters and window.
void CHCView::OnPasteurisation() {
    // An empty result leaves everything as it was, including a chart already open. The hook and
    // the file are used unchecked because IsCommandEnabled requires both.
    const std::optional<SterParams> p = SterDialogHook()(this, m_file->GetChannelCount());
    if (!p)
        return;
    int64_t start = 0;
    int64_t end = 0;
    m_chart.GetTimeRange(&start, &end);
    CChildFrame* frame = PasteurisationFrame();
    // An open frame's view is reused and gets the same setters as a new one; only the frame, its
    // title and its registration are skipped.
    CHPView* view = frame ? qobject_cast<CHPView*>(frame->widget()) : new CHPView;
    view->SetTimeRange(start, end);
    view->SetParams(p->td, p->z, p->trip);
    view->SetChannel(p->channel);
    view->SetFRange(p->low, p->high);
    view->SetData(m_file.get());
    view->SetOwner(this);
    if (!frame) {
        frame = new CChildFrame(view, false, res::kListFrame);
        m_borrowed.Set(kPasteurisation, frame);
        const QString path = QFile::decodeName(m_file->GetPath().c_str());
        frame->setWindowTitle(ResString(kProcessTitle) + " [" + path + "]");
        // Looks only at the direct parent, unlike OpenRoundChart: the new frame joins the MDI area
        // when this view sits immediately in a subwindow.
        QMdiSubWindow* own = qobject_cast<QMdiSubWindow*>(parentWidget());
        if (QMdiArea* area = own ? own->mdiArea() : nullptr)
            area->addSubWindow(frame);
    }
    frame->showMaximized();
    if (QMdiArea* area = frame->mdiArea())
        area->setActiveSubWindow(frame);
}

CChildFrame* CHCView::PasteurisationFrame() const {
    return qobject_cast<CChildFrame*>(m_borrowed.Get(kPasteurisation));
}

void CHCView::OnShowAll(int state) {
    // Strip and chart are redrawn only if the pager reports success; the same holds for the two
    // handlers below.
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
    // popup() returns while the menu is still open, so the menu cannot be a local variable. The
    // previous one is deleted at the next right click, and a fresh one picks up the current
    // enabled states.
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
