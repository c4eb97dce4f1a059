/*
 * Drives one acquisition from the user's commands: a start reads the settings, lets a worker set
 * up behind a modal dialog, binds the chart to the file and starts the sample timer. A tick that
 * yields a record moves the chart, refreshes the status panes and signals the record. Commands
 * from menus, toolbar and context menu end in Execute, where hooks of other libraries come first
 * and the chart's shared commands second. The bar and round charts borrow the view's one file, so
 * they pause while a start makes it anew and close before it is freed.
 */
#include "acquisition/CRCView.h"

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMdiArea>
#include <QMenu>
#include <QMessageBox>
#include <algorithm>
#include <iterator>

#include "CKroApp.h"
#include "acquisition/CProgDlg.h"
#include "app/CommandIds.h"
#include "app/FileDialogFilter.h"
#include "charts/CBarView.h"
#include "charts/CChannelGroups.h"
#include "charts/CMinBarView.h"
#include "charts/CRRangeView.h"
#include "charts/ContextMenuEntries.h"
#include "charts/HistoryPaneTexts.h"
#include "charts/PageLoop.h"
#include "lang/LangText.h"
#include "lang/Resources.h"
#include "platform/ProgramSettings.h"
#include "platform/WriterLock.h"
#include "settings/ComSettings.h"
#include "settings/ViewSettings.h"
#include "upload/UploadTexts.h"

namespace {

using namespace cmd;

enum Text : uint32_t {
    kCaptionNotice = 61236,  // "提示..."
    kCaptionQuestion = 61218,
    kStopQuestion = 61263,
    kSaveWhileAcquiring = 61226,
    kCloseQuestion = 61222,
    kSaveFilter = 61253,
    kNativeExtension = 61275,
    kSaveFailed = 61420,
    kFileInUse = 61440,
    kBarTitle = 61290,
    kRoundTitle = 61291,
};

constexpr uint32_t kLiveFrame = 155;  // the bar and round charts' frame resource

constexpr int kBarHeight = 20;
constexpr int kRealtimePopup = 2;  // "HC" comes first, then "RC"

// The windows and dialogs another library adds at start-up (the live data list, the totals
// dialog and the file information dialog): disabled until it has.
constexpr int kLaterCommands[] = {kRealtimeDataList, kRealtimeTotals, kFileInfo};

constexpr int kRealtimeCommands[] = {kStart,    kStop,       kSave,       kSelectAll,
                                     kCopy,     kShowAll,    kHideAll,    kNextFour,
                                     kPrevFour, kLabelMode,  kSelectMode, kChannelStrip,
                                     kBarChart, kRoundChart, kPrint,      kPrintPreview};

bool Contains(const int* begin, const int* end, int id) {
    return std::find(begin, end, id) != end;
}

// An id counts as later only while no hook is registered for it, so registering one enables the
// command without a change here.
bool IsLaterCommand(int id) {
    return Contains(std::begin(kLaterCommands), std::end(kLaterCommands), id) &&
           RealtimeCommandHooks::Find(static_cast<uint32_t>(id)) == nullptr;
}

// OnCommand refuses an id that is in neither table and is no channel command, so a new command
// needs an entry here as well as its handling under Execute.
bool IsRealtimeCommand(int id) {
    return Contains(std::begin(kLaterCommands), std::end(kLaterCommands), id) ||
           Contains(std::begin(kRealtimeCommands), std::end(kRealtimeCommands), id) ||
           ChannelOfCommand(id) >= 0;
}

// Escape counts as Cancel where the box has that button and as No otherwise, so dismissing a
// question never stops a running acquisition or discards data.
int Ask(QWidget* parent, QMessageBox::Icon icon, uint32_t caption, uint32_t text,
        QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, ResString(caption), ResString(text), buttons, parent);
    return box.exec();
}

// The channel command: a switched-off channel stays so, a hidden one is shown, any other
// state is hidden.
int SwitchedState(int state) {
    // State 2 stays 2, 0 becomes 1, and 1 becomes 0.
    if (state == 2)
        return 2;
    return state == 0 ? 1 : 0;
}

}  // namespace

CRCView::CRCView(QWidget* parent)
    : QWidget(parent),
      m_source(std::make_unique<CQFile>()),
      m_engine(m_source.File(), m_clock, m_sleeper, m_loader),
      m_strip(this),
      m_chart(this),
      m_scrollBar(this),
      m_channels(this, m_strip, m_chart, m_scrollBar) {
    // The engine needs the file and the source needs the engine, so this link can be made only
    // after both are constructed.
    m_source.SetEngine(&m_engine);
    m_channels.SetSource(&m_source);
    m_scrollBar.setGeometry(2, 2, 100, kBarHeight);
    // The chart starts at y = 2 + 20 + 2 = 24, two pixels below the scroll bar.
    m_chart.setGeometry(2, 2 + kBarHeight + 2, 100, 100);
    m_strip.setGeometry(0, 0, CStripModel::kWidth, 100);
    connect(&m_chart, &CCurveCtrl::RightButtonReleased, this, &CRCView::OnRButtonUp);
    connect(&m_sampleTimer, &QTimer::timeout, this, &CRCView::OnSampleTimer);
}

// The windows that borrow the file close first, at once (the last member: a deferred delete
// would let them paint from a freed file); then the engine stops and releases what it holds,
// and the data file deletes "temp.tmp".
CRCView::~CRCView() = default;

// A null from the borrowed windows passes through the cast as null, so callers test one pointer
// for a closed frame and for one never opened.
CChildFrame* CRCView::BarFrame() const {
    return qobject_cast<CChildFrame*>(m_borrowed.Get(kBarChart));
}

CChildFrame* CRCView::RoundFrame() const {
    return qobject_cast<CChildFrame*>(m_borrowed.Get(kRoundChart));
}

void CRCView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_scrollBar.UpdateLayout(1);
    m_chart.Refresh();
    m_strip.Refresh(1);
}

void CRCView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    UpdateInfoPanes();
}

// Starting over unsaved data: Yes saves first (and a save not done keeps it), No discards.
bool CRCView::AskSaveFirst() {
    if (m_engine.IsSaved())
        return true;
    const int answer = Ask(this, QMessageBox::Information, kCaptionQuestion, kCloseQuestion,
                           QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Cancel)
        return false;
    return answer == QMessageBox::No || SaveRealtimeFile();
}

void CRCView::StartAcquisition() {
    // The tests run from left to right, so the save question is not asked when the link is open or
    // a set-up is still running.
    if (m_engine.IsLinkOpen() || m_engine.IsSettingUp() || !AskSaveFirst())
        return;
    // The serial parameters and display defaults as the settings libraries keep them.
    _tagComParam param{};
    ReadComSettings(ComIniPath(), param);
    CProgDlg progress;
    // Cancel only asks the engine to give up; FinishSetup below runs in that case too and yields
    // the outcome.
    progress.SetCancelHandler([this] { m_engine.RequestCancel(); });
    // Every way out from here on must lift the pause again: the refused start just below does, and
    // so does the common path once FinishSetup has returned.
    PauseLiveWindows(true);
    if (!m_engine.StartSetup(param, progress)) {
        PauseLiveWindows(false);
        return;
    }
    // The worker may report before the dialog is shown; such reports wait in the event queue until
    // a loop like this one delivers them.
    progress.exec();
    _tagViewDef view{};
    ReadViewSettings(ViewIniPath(), view);
    const SetupOutcome outcome = m_engine.FinishSetup(view);
    PauseLiveWindows(false);
    if (outcome.result == SetupOutcome::Failed)
        QMessageBox::critical(this, ResString(kCaptionNotice), ResString(outcome.message));
    // An outcome that is neither Done nor Failed ends the start without a message, and the chart
    // is not bound again.
    if (outcome.result != SetupOutcome::Done)
        return;
    BindChart();
    // Sent after the chart is bound and before Begin, so listeners can adapt to the new channels
    // before AfterRecord sends the first RecordAdded.
    emit AcquisitionStarted();
    m_engine.Begin();
    AfterRecord();
    // When the engine is not acquiring even after Begin, the user is told that the file is full,
    // and neither the sample timer nor the follow timer is started.
    if (!m_engine.IsAcquiring()) {
        QMessageBox::information(this, ResString(kCaptionNotice), ResString(kTextFileFull));
        return;
    }
    m_sampleTimer.start(m_engine.TimerPeriodMs());
    UpdateInfoPanes();
    m_chart.StartFollowTimer();
}

void CRCView::BindChart() {
    m_chart.SetFile(&m_source);
    m_chart.ApplyFileDisplay();
    m_chart.LinkScrollBar(&m_scrollBar);
    m_chart.FollowNewest();
    // The strip takes the file once, as the source object stays the same for the life of the view;
    // RebuildControls below then brings its controls up to date at every start.
    if (!m_strip.HasFile())
        m_strip.SetFile(&m_source);
    m_strip.SetCurve(&m_chart);
    m_strip.RebuildControls();
    m_chart.Refresh();
}

// In both ending cases StopAcquisition comes before the message box, because the box runs its own
// event loop, in which a running sample timer would go on firing.
void CRCView::OnSampleTimer() {
    switch (m_engine.OnTick()) {
        case CAcqEngine::Tick::Recorded:
            AfterRecord();
            break;
        case CAcqEngine::Tick::FileFull:
            StopAcquisition();
            // Brings the chart and the panes to the file's end one last time, since no further
            // tick will do it.
            AfterRecord();
            QMessageBox::information(this, ResString(kCaptionNotice), ResString(kTextFileFull));
            break;
        case CAcqEngine::Tick::CommunicationLost:
            StopAcquisition();
            QMessageBox::critical(this, ResString(kCaptionNotice), ResString(kTextCommLostStopped));
            break;
        case CAcqEngine::Tick::Idle:
            break;
    }
}

// The chart follows the new record; the panes show the file's new end.
void CRCView::AfterRecord() {
    const CQFile& file = m_source.File();
    // The model gets the new end time before OnNewRecord, which redraws the chart and moves the
    // thumb from the model.
    m_chart.Model().SetFullRange(file.GetStartTime(), file.GetEndTime());
    m_chart.OnNewRecord();
    UpdateInfoPanes();
    emit RecordAdded();
}

// QuerySaveOnClose also calls this when the acquisition has already ended, so the method must bear
// being repeated, and listeners may get AcquisitionStopped more than once for one acquisition.
void CRCView::StopAcquisition() {
    m_chart.StopFollowTimer();
    m_sampleTimer.stop();
    m_engine.Stop();
    emit AcquisitionStopped();
}

// Only the user's command asks first; a full file, a lost link, a save and a close call
// StopAcquisition directly.
void CRCView::OnStopCommand() {
    if (Ask(this, QMessageBox::Information, kCaptionNotice, kStopQuestion,
            QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
        StopAcquisition();
}

bool CRCView::SaveRealtimeFile() {
    // Recording has to end before the file is saved. Declining leaves the acquisition running and
    // returns false, which makes AskSaveFirst give up the new start as well.
    if (m_engine.IsAcquiring()) {
        if (Ask(this, QMessageBox::Information, kCaptionQuestion, kSaveWhileAcquiring,
                QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return false;
        StopAcquisition();
    }
    return SaveWithDialog();
}

// Returns true only when the engine has written the file; a dismissed dialog and a failed write
// both give false, and callers then keep the data and the window.
bool CRCView::SaveWithDialog() {
    const std::string extension = LoadResString(kNativeExtension);
    const QString filter = QString::fromStdString(
        FileDialogFilter(LoadResString(kSaveFilter), {extension, extension}));
    // decodeName and encodeName convert between Qt's Unicode names and the byte strings in the
    // local file encoding that the settings and the engine work with.
    const QString folder = QFile::decodeName(QByteArray::fromStdString(ReadLastDirFolder()));
    // The name an upload of the same records would get: station and last record time.
    const QString name = QFile::decodeName(QByteArray::fromStdString(
        DefaultUploadFileName(File().GetDeviceAddress(), File().GetEndTime())));
    QFileDialog dialog(nullptr, QString(), QDir(folder).filePath(name), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Completes a name typed without an extension.
    dialog.setDefaultSuffix(QString::fromStdString(extension));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    const std::string path = QFile::encodeName(dialog.selectedFiles().front()).toStdString();
    // The folder is stored before the write, so it is remembered even when the save then fails.
    WriteLastDir(path);
    if (m_engine.SaveAs(path))
        return true;
    // A file that another window or instance writes is not replaced: the message names it.
    const QString text = WriterLock::IsHeld(path)
                             ? ResString(kFileInUse) + '\n' + dialog.selectedFiles().front()
                             : ResString(kSaveFailed);
    QMessageBox::critical(this, ResString(kCaptionNotice), text);
    return false;
}

bool CRCView::QuerySaveOnClose() {
    if (m_engine.IsSaved() || m_closeConfirmed)
        return true;
    const int answer = Ask(this, QMessageBox::Information, kCaptionQuestion, kCloseQuestion,
                           QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Cancel)
        return false;
    // Recording stops as soon as Cancel is ruled out. If the user answers Yes and then dismisses
    // the file dialog, the window stays open but the acquisition remains stopped.
    StopAcquisition();
    if (answer == QMessageBox::Yes)
        return SaveWithDialog();
    // Remembers the No, because nothing was saved and a further query would otherwise put the same
    // question again.
    m_closeConfirmed = true;
    return true;
}

// The panes show this view's own records, kept after a stop or a failed new start; without
// records they show their captions alone, never what another view left there.
void CRCView::UpdateInfoPanes() {
    const CQFile& file = m_source.File();
    const QStringList texts =
        file.GetRecordCount() > 0
            ? HistoryPaneTexts(m_source, file.GetStartTime(), file.GetEndTime())
            : PaneCaptions();
    // Panes are numbered one above the list index, so texts[0] goes to pane 1 and pane 0 is left
    // alone.
    for (int pane = 0; pane < texts.size(); ++pane)
        emit StatusText(pane + 1, texts[pane]);
}

bool CRCView::IsCommandEnabled(int id) const {
    // A registered hook decides alone, even for an id that has a case of its own below.
    if (const auto* hook = RealtimeCommandHooks::Find(static_cast<uint32_t>(id)))
        return hook->enabled(*this);
    const bool acquiring = m_engine.IsAcquiring();
    int64_t a = 0;
    int64_t b = 0;
    m_chart.GetCursorRange(&a, &b);
    switch (id) {
        case kStart:
            return !acquiring;
        case kStop:
            return acquiring;
        case kSave:
            return !m_engine.IsSaved();
        case kSelectAll:
            return m_chart.GetMode() == 1;
        case kCopy:
            // Copying needs mode 1 and a real range: with a = b, or with a = 0, it stays disabled.
            return m_chart.GetMode() == 1 && a != b && a != 0;
        case kBarChart:
        case kRoundChart:
        case kPrint:
        case kPrintPreview:
            // These need a file bound to the chart, not a running acquisition, so they stay
            // available after a stop.
            return m_chart.Model().GetFile() != nullptr;
        default:
            // Ids with a hook have returned above, so this disables the ids of kLaterCommands and
            // enables the rest.
            return !IsLaterCommand(id);
    }
}

// True means that the id belongs to this view, not that it ran: a disabled command is swallowed
// here without effect.
bool CRCView::OnCommand(uint32_t id) {
    if (!IsRealtimeCommand(static_cast<int>(id)))
        return false;
    RunCommand(static_cast<int>(id));
    return true;
}

bool CRCView::OnUpdateCommand(uint32_t id, CommandState& state) {
    const int c = static_cast<int>(id);
    if (!IsRealtimeCommand(c))
        return false;
    state.enabled = IsCommandEnabled(c);
    // Mode 1 is selecting and mode 0 is labelling, so the marks of the two commands exclude each
    // other.
    if (c == kLabelMode || c == kSelectMode)
        state.checked = m_chart.GetMode() == (c == kSelectMode ? 1 : 0);
    else if (c == kChannelStrip)
        state.checked = m_channels.StripShown() == 1;
    else if (ChannelOfCommand(c) >= 0)
        state.checked =
            m_engine.IsAcquiring() && m_source.GetChannelState(ChannelOfCommand(c)) != 0;
    return true;
}

bool CRCView::RunCommand(int id) {
    if (!IsCommandEnabled(id))
        return false;
    Execute(id);
    return true;
}

// Does not test whether the command is enabled; callers decide that beforehand.
void CRCView::Execute(int id) {
    if (const auto* hook = RealtimeCommandHooks::Find(static_cast<uint32_t>(id))) {
        hook->run(*this);
        return;
    }
    // Ids that the shared chart commands handle end here, so a case added below for one of them
    // would not be reached.
    if (m_channels.RunChartCommand(id))
        return;
    switch (id) {
        case kStart:
            StartAcquisition();
            break;
        case kStop:
            OnStopCommand();
            break;
        case kSave:
            SaveRealtimeFile();
            break;
        case kShowAll:
        case kHideAll:
            OnShowAll(id == kShowAll ? 1 : 0);
            break;
        case kNextFour:
        case kPrevFour:
            OnFourCurves(id == kNextFour);
            break;
        case kBarChart:
            OpenBarChart();
            break;
        case kRoundChart:
            OpenRoundChart();
            break;
        case kPrint:
        case kPrintPreview:
            OnPrint(id == kPrintPreview);
            break;
        default:
            // Any id without a case is taken for a channel command, so a new command of the view
            // needs its own case above.
            OnChannel(id);
            break;
    }
}

void CRCView::OnPrint(bool preview) {
    CKroApp::SetPrintOrientation(2);
    // The chart is printed as a single page, so the painter ignores the page number it is given.
    const PagePainter page = [this](QPainter& painter, const ChartRect& area, int) {
        m_chart.PrintPage(painter, area, 1);
    };
    if (preview)
        PreviewPages(this, 1, page);
    else
        PrintWithDialog(this, 1, page);
}

// A second command activates the open frame; twelve or fewer visible channels need no tabs.
void CRCView::OpenBarChart() {
    if (CChildFrame* open = BarFrame()) {
        ShowLiveFrame(open, kBarTitle);
        return;
    }
    const bool oneGroup = CChannelGroups(&m_source, CBarPanelModel::kGroupSize).Count() == 1;
    CBarView* view = oneGroup ? new CMinBarView : new CBarView;
    auto* frame = new CChildFrame(view, false, kLiveFrame);
    // The frame is registered before it is shown: BarFrame can then find it for a second command
    // or a pause, and it is closed before the file that its view borrows goes.
    m_borrowed.Set(kBarChart, frame);
    ShowLiveFrame(frame, kBarTitle);
    view->SetFile(&m_source);
}

void CRCView::OpenRoundChart() {
    if (CChildFrame* open = RoundFrame()) {
        ShowLiveFrame(open, kRoundTitle);
        return;
    }
    auto* view = new CRRangeView;
    view->SetOwner(this);
    auto* frame = new CChildFrame(view, false, kLiveFrame);
    m_borrowed.Set(kRoundChart, frame);
    ShowLiveFrame(frame, kRoundTitle);
    view->SetFile(&m_source);
}

void CRCView::ShowLiveFrame(CChildFrame* frame, uint32_t title) {
    QMdiArea* mdi = nullptr;
    // Climbs the parents to the nearest MDI area. Outside one, mdi stays null and the frame opens
    // as a window of its own.
    for (QWidget* w = parentWidget(); w && !mdi; w = w->parentWidget())
        mdi = qobject_cast<QMdiArea*>(w);
    // A frame that is only being activated again already has its area and must not be added a
    // second time.
    if (mdi && !frame->mdiArea())
        mdi->addSubWindow(frame);
    frame->setWindowTitle(ResString(title));
    frame->SetStatusSource(this);  // the status bar goes on showing the acquisition
    frame->showMaximized();
    if (mdi)
        mdi->setActiveSubWindow(frame);
    // The toolbar button pressed in this frame keeps the focus, and a frame holding the focus
    // is made active again: the new frame takes the focus so that it stays in front.
    frame->widget()->setFocus();
}

void CRCView::PauseLiveWindows(bool paused) {
    // A closed frame gives null and is skipped, as is a frame whose widget is not a CGroupTabView.
    for (CChildFrame* frame : {BarFrame(), RoundFrame()})
        if (auto* view = frame ? qobject_cast<CGroupTabView*>(frame->widget()) : nullptr)
            view->SetPaused(paused);
}

void CRCView::OnShowAll(int state) {
    if (m_channels.ShowAll(state))
        m_chart.Refresh();
}

void CRCView::OnFourCurves(bool next) {
    if (m_channels.FourCurves(next))
        m_chart.Refresh();
}

void CRCView::OnChannel(int id) {
    // The acquisition is tested first, so outside one the channel's state is left as it is.
    // SwitchedState works out the new state from the old one.
    if (m_engine.IsAcquiring() && m_channels.SwitchChannel(ChannelOfCommand(id), SwitchedState))
        m_chart.Refresh();
}

// The context menu greys by its own rules, apart from the commands' enabling.
bool CRCView::IsContextEnabled(int id) const {
    if (IsLaterCommand(id))
        return false;
    const bool acquiring = m_engine.IsAcquiring();
    int64_t a = 0;
    int64_t b = 0;
    m_chart.GetCursorRange(&a, &b);
    switch (id) {
        case kStart:
            return !acquiring;
        case kStop:
        case kShowAll:
        case kHideAll:
        case kNextFour:
        case kPrevFour:
            // The commands themselves allow showing, hiding and paging curves at any time; the
            // context menu offers them only during an acquisition.
            return acquiring;
        case kSave:
            // Save is offered here once the engine is started, whereas the command's own rule asks
            // for unsaved data.
            return m_engine.IsStarted();
        case kCopy:
            return m_chart.GetMode() == 1 && a != b && a != 0;
        case kSelectAll:
            return m_chart.GetMode() == 1;
        case kRealtimeDataList:
        case kFileInfo:
        case kRealtimeTotals:
            // Ids without a hook were turned away at the top, so IsCommandEnabled passes on the
            // answer of the registered hook.
            return acquiring && IsCommandEnabled(id);
        default:
            return true;
    }
}

QMenu* CRCView::BuildContextMenu() {
    // The menu is made anew for each opening, so its texts, greying and check marks fit the
    // moment. The old one goes here and not after use, because popup returns while the menu is
    // still open.
    delete m_contextMenu;
    m_contextMenu = new QMenu(this);
    for (const LangMenuEntry& e : ContextMenuEntries(kRealtimePopup)) {
        if (e.kind == LangMenuEntry::Separator) {
            m_contextMenu->addSeparator();
            continue;
        }
        QAction* action = m_contextMenu->addAction(QString::fromStdString(e.text));
        const int id = static_cast<int>(e.id);
        action->setData(id);
        action->setEnabled(IsContextEnabled(id));
        if (id == kLabelMode || id == kSelectMode) {
            action->setCheckable(true);
            action->setChecked(m_chart.GetMode() == (id == kSelectMode ? 1 : 0));
        }
        // Calls Execute and not RunCommand, so the greying set above is what holds an entry back
        // here, not IsCommandEnabled.
        connect(action, &QAction::triggered, this, [this, id] { Execute(id); });
    }
    return m_contextMenu;
}

void CRCView::OnRButtonUp() {
    BuildContextMenu()->popup(QCursor::pos());
}
