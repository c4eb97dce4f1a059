/*
 * Hosts the record list in a window and maps command ids to actions on it. The table kCommands
 * pairs each id with a handler and an enabling test; menu entries, OnCommand and RunCommand go
 * through it, so a handler started by id can rely on what its test checked. The owner set after
 * construction, history or real-time, decides which file, menu and commands apply. The print
 * commands differ just in m_printMode and m_portrait, which PreparePrinting and ListPage read.
 */
#include "reports/CQListView.h"

#include <QCursor>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <iterator>

#include "CKroApp.h"
#include "acquisition/CRCView.h"
#include "app/CommandIds.h"
#include "charts/CHCView.h"
#include "charts/ContextMenuEntries.h"
#include "platform/ProgramSettings.h"
#include "reports/CDataFilterDlg.h"
#include "reports/CFindDlg.h"
#include "reports/CGotoDlg.h"
#include "reports/CQExcel.h"
#include "reports/CSelectWayDlg.h"
#include "reports/CStatDlg.h"
#include "reports/DialogSupport.h"
#include "reports/FindSteps.h"
#include "reports/OwnerDialogs.h"

namespace {

using namespace cmd;

// The context menus of menu 158: "RL" for a live list, "HL" for a history list.
constexpr int kRealtimePopup = 3;
constexpr int kHistoryPopup = 4;

// Member pointers let the table be constexpr and free of any object; IsCommandEnabled and
// RunCommand bind them to this view.
struct ListCommand {
    uint32_t id;
    void (CQListView::*run)();
    bool (CQListView::*enabled)() const;
};

// Every command of the view: what it runs and when it is enabled. Both lists show statistics,
// totals and file information of their file (a live list those of the acquisition, also after
// a stop); find, go-to, select all and Excel export are the history list's; following the
// newest records is the live list's.
constexpr ListCommand kCommands[] = {
    {kFileInfo, &CQListView::OnFileInfo, &CQListView::HasDataFile},
    {kStartScroll, &CQListView::OnStartScroll, &CQListView::CanStartScroll},
    {kStopScroll, &CQListView::OnStopScroll, &CQListView::CanStopScroll},
    {kCopy, &CQListView::OnEditCopy, &CQListView::CanCopy},
    {kSelectAll, &CQListView::OnSelectAll, &CQListView::HasHistoryOwner},
    {kExcelExport, &CQListView::OnExcelExport, &CQListView::HasHistoryOwner},
    {kPrint, &CQListView::OnListPrint, &CQListView::Always},
    {kPrintPreview, &CQListView::OnListPrintPreview, &CQListView::Always},
    {kContinuousPrint, &CQListView::OnContinuousPrint, &CQListView::Always},
    {kCumulative, &CQListView::OnCumulativeReport, &CQListView::HasDataFile},
    {kStatistics, &CQListView::OnStatistics, &CQListView::HasDataFile},
    {kGoTo, &CQListView::OnGoto, &CQListView::HasHistoryFile},
    {kFind, &CQListView::OnFind, &CQListView::HasHistoryFile},
    {kFindNext, &CQListView::OnFindNext, &CQListView::IsSearching},
    {kDataFilter, &CQListView::OnDataFilter, &CQListView::Always},
    {kStdPrint, &CQListView::OnStdPrint, &CQListView::Always},
    {kStdPrintPreview, &CQListView::OnStdPrintPreview, &CQListView::Always},
};

// Returns a pointer into the static table, or null for an id the view does not handle.
const ListCommand* FindCommand(uint32_t id) {
    auto it = std::find_if(std::begin(kCommands), std::end(kCommands),
                           [id](const ListCommand& c) { return c.id == id; });
    return it == std::end(kCommands) ? nullptr : it;
}

}  // namespace

CQListView::CQListView(QWidget* parent) : QWidget(parent), m_list(this) {
    // The list covers the whole view and so receives the mouse events; its signal brings a right
    // click back here for the menu.
    connect(&m_list, &CQList::RightButtonReleased, this, &CQListView::OnRButtonUp);
}

CQListView::~CQListView() = default;

void CQListView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_list.setGeometry(rect());
}

void CQListView::SetFile(const CChartSource* file) {
    m_file = file;
    // The size is set before the file, because the list hands its current height to the model when
    // it binds a file.
    m_list.setGeometry(rect());
    m_list.SetFile(file);
}

void CQListView::SetHistoryOwner(CHCView* owner) {
    m_historyOwner = owner;
    // A second call with the same owner would connect again and pass each status text on twice.
    connect(owner, &CHCView::StatusText, this, &CQListView::StatusText);
}

void CQListView::SetRealtimeOwner(CRCView* owner) {
    m_realtimeOwner = owner;
    m_list.SetFollow(1);
    m_list.SetRealtime(1);
    connect(owner, &CRCView::StatusText, this, &CQListView::StatusText);
    connect(owner, &CRCView::RecordAdded, this, &CQListView::OnRecordAdded);
    // A new acquisition turns following on again even if the user had stopped the scrolling during
    // the last one.
    connect(owner, &CRCView::AcquisitionStarted, this, [this] { m_list.SetFollow(1); });
    connect(owner, &CRCView::AcquisitionStopped, this, [this] { m_list.SetFollow(0); });
}

// The file grew (or a new acquisition filled it afresh): bound again, the newest rows come
// into view while following.
void CQListView::OnRecordAdded() {
    if (m_file != nullptr)
        m_list.SetFile(m_file);
}

void CQListView::OnActivateView() {
    if (m_historyOwner)
        m_historyOwner->UpdateInfoPanes();
    else if (m_realtimeOwner)
        m_realtimeOwner->UpdateInfoPanes();
}

bool CQListView::IsCommandEnabled(uint32_t id) const {
    const ListCommand* c = FindCommand(id);
    // An unknown id counts as disabled, so RunCommand can use FindCommand's result without a null
    // check of its own.
    return c != nullptr && (this->*c->enabled)();
}

bool CQListView::RunCommand(uint32_t id) {
    // The test is repeated at run time because the state may have changed since a menu entry was
    // enabled, for instance when an acquisition stopped while the menu was open.
    if (!IsCommandEnabled(id))
        return false;
    (this->*FindCommand(id)->run)();
    return true;
}

bool CQListView::OnCommand(uint32_t id) {
    if (FindCommand(id) == nullptr)
        return false;
    // The result of RunCommand is dropped on purpose of the return value: true means that the id
    // belongs to this view, even if the command was disabled and nothing ran.
    RunCommand(id);
    return true;
}

bool CQListView::OnUpdateCommand(uint32_t id, CommandState& state) {
    if (FindCommand(id) == nullptr)
        return false;
    state.enabled = IsCommandEnabled(id);
    return true;
}

CQFile* CQListView::DataFile() const {
    // The history owner wins if both are set. A real-time owner gives a file in every case, since
    // File is dereferenced by address; without any owner the result is null.
    if (m_historyOwner)
        return HistoryFile(*m_historyOwner);
    return m_realtimeOwner ? &m_realtimeOwner->File() : nullptr;
}

bool CQListView::CanStartScroll() const {
    // In a live list exactly one of CanStartScroll and CanStopScroll holds at a time, and in a
    // list without a real-time owner neither does.
    return m_realtimeOwner && !m_list.IsFollowing();
}

bool CQListView::CanStopScroll() const {
    return m_realtimeOwner && m_list.IsFollowing();
}

bool CQListView::CanCopy() const {
    return m_list.Model().CanCopy();
}

bool CQListView::HasHistoryOwner() const {
    return !m_historyOwner.isNull();
}

bool CQListView::HasDataFile() const {
    return DataFile() != nullptr;
}

bool CQListView::HasHistoryFile() const {
    return m_historyOwner && HasDataFile();
}

bool CQListView::IsSearching() const {
    // Find Next needs a search already under way, which the owner's record marks with an nActive
    // of 1.
    return HasHistoryFile() && m_historyOwner->Criteria().nActive == 1;
}

// The history owner's file information, or the acquisition's; a saved edit is listed.
void CQListView::OnFileInfo() {
    // The second branch uses the real-time owner unchecked. It relies on HasDataFile, the test in
    // the table, which fails when there is no owner at all.
    const bool saved = m_historyOwner ? EditHistoryFileInfo(*m_historyOwner, this)
                                      : EditRealtimeFileInfo(*m_realtimeOwner, this);
    if (saved)
        m_list.Refresh();
}

void CQListView::OnStartScroll() {
    m_list.SetFollow(1);
}

void CQListView::OnStopScroll() {
    m_list.SetFollow(0);
}

void CQListView::OnEditCopy() {
    m_list.CopySelection();
}

void CQListView::OnSelectAll() {
    m_list.SelectAll();
}

// The selection when it lies within the file and spans more than one record, else the whole
// file; a selection made upwards is handed on as it is.
void CQListView::OnExcelExport() {
    int64_t start = 0;
    int64_t end = 0;
    m_list.GetSelection(&start, &end);
    // For a file from 1000 to 5000, a selection from 2000 to 3000 is kept, while 500 to 3000 or
    // 2000 to 2000 becomes 1000 to 5000. An upward one from 3000 to 2000 passes all three tests
    // unchanged.
    if (start < m_file->GetStartTime() || end > m_file->GetEndTime() || start == end) {
        start = m_file->GetStartTime();
        end = m_file->GetEndTime();
    }
    CQExcel excel;
    excel.SetFile(m_file);
    excel.SetRange(start, end);
    excel.ShowQWnd(GetInterfaceLanguage());
}

// The owner's totals dialog: the history view's, or the real-time view's that follows the
// acquisition.
void CQListView::OnCumulativeReport() {
    // As in OnFileInfo, the table's test guarantees one of the two owners.
    if (m_historyOwner)
        ShowHistoryTotals(*m_historyOwner);
    else
        ShowRealtimeTotals(*m_realtimeOwner);
}

void CQListView::OnStatistics() {
    CStatDlg dialog(this);
    dialog.SetFile(DataFile());
    dialog.exec();
}

void CQListView::OnGoto() {
    CGotoDlg dialog(this);
    dialog.SetFile(DataFile());
    if (dialog.exec() == QDialog::Accepted)
        m_list.GoToTime(dialog.GetTargetTime());
}

// The search record is the history owner's, so a search goes on from either window; each
// press of the dialog's Find Next searches from the list's top row.
void CQListView::OnFind() {
    CQFile* file = DataFile();
    // The dialog works on the owner's record through a pointer, so what a search leaves there is
    // still present for OnFindNext after the dialog has closed.
    FindCriteria& criteria = m_historyOwner->Criteria();
    CFindDlg dialog(this);
    dialog.SetCriteria(file, &criteria);
    dialog.SetNotifyWindow([this, file, &criteria] {
        ShowFound(this, m_list, FindFromDialog(*file, criteria, m_list.GetTopTime()));
    });
    dialog.exec();
}

void CQListView::OnFindNext() {
    // The search starts at the list's top row, so scrolling between two presses changes where it
    // goes on.
    ShowFound(this, m_list,
              FindAgain(*DataFile(), m_historyOwner->Criteria(), m_list.GetTopTime()));
}

void CQListView::OnDataFilter() {
    // The table enables this command in every view, so the check for a history list is made here.
    if (!m_historyOwner)
        return;
    CDataFilterDlg dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_list.SetStep(dialog.Step());
    m_list.Refresh();
}

void CQListView::OnListPrint() {
    // The mode is set to the single page, while the orientation stays as the last preview choice
    // left it.
    m_printMode = 0;
    OnStdPrint();
}

void CQListView::OnListPrintPreview() {
    CSelectWayDlg dialog(this);
    dialog.exec();
    // The choice is read however the dialog was closed; its boxes start on portrait, so leaving
    // them untouched gives portrait.
    m_portrait = dialog.Portrait();
    m_printMode = 0;
    OnStdPrintPreview();
}

void CQListView::OnContinuousPrint() {
    // The mode stays set: a later kStdPrint prints continuous pages as well, until OnListPrint or
    // OnListPrintPreview puts it back to 0.
    m_printMode = 1;
    OnStdPrintPreview();
}

int CQListView::PreparePrinting(QPrinter& printer) {
    CKroApp::SetPrintOrientation(m_portrait == 1 ? 1 : 2);
    m_list.SetPrintFitMode(m_portrait);
    // A page range left from an earlier print is cleared, because PrintTo takes a first page above
    // 0 as a range to keep to.
    printer.setFromTo(0, 0);
    return m_printMode == 1 ? m_list.GetPageCount() : 1;
}

PagePainter CQListView::ListPage() {
    // The mode is read when a page is drawn, not when the painter function is made, and the view
    // must outlive that function. Outside the continuous mode page 1 is drawn whatever number is
    // asked for.
    return [this](QPainter& painter, const ChartRect& area, int page) {
        if (m_printMode == 1)
            m_list.PrintPageNumber(painter, area.Width(), area.Height(), page);
        else
            m_list.PrintPage(painter, area.Width(), area.Height(), 1);
    };
}

bool CQListView::PrintTo(QPrinter& printer) {
    const int pages = m_printMode == 1 ? m_list.GetPageCount() : 1;
    int first = 1;
    int last = pages;
    // A first page of 0 means that no range was chosen. With 5 pages, a range from 3 to 9 is cut
    // to 3 to 5.
    if (printer.fromPage() > 0) {
        first = std::max(1, printer.fromPage());
        last = std::min(pages, printer.toPage());
    }
    return PrintPageRange(printer, first, last, ListPage());
}

void CQListView::OnStdPrint() {
    const int pages = PreparePrinting(CKroApp::Printer());
    PrintWithDialog(this, pages, ListPage());
}

void CQListView::OnStdPrintPreview() {
    const int pages = PreparePrinting(CKroApp::Printer());
    PreviewPages(this, pages, ListPage());
}

QMenu* CQListView::BuildContextMenu() {
    // The menu is rebuilt for each click so that its entries show the current enabled state;
    // deleting a null pointer the first time does nothing.
    delete m_contextMenu;
    m_contextMenu = new QMenu(this);
    const int popup = m_realtimeOwner ? kRealtimePopup : kHistoryPopup;
    for (const LangMenuEntry& e : ContextMenuEntries(popup)) {
        if (e.kind == LangMenuEntry::Separator) {
            m_contextMenu->addSeparator();
            continue;
        }
        QAction* action = m_contextMenu->addAction(QString::fromStdString(e.text));
        const uint32_t id = e.id;
        action->setData(static_cast<int>(id));
        action->setEnabled(IsCommandEnabled(id));
        // The id is captured by value since the loop's entry is gone by the time the action is
        // triggered.
        connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
    }
    return m_contextMenu;
}

void CQListView::OnRButtonUp() {
    // popup returns at once, so the menu has to live on as a member and not as a local.
    BuildContextMenu()->popup(QCursor::pos());
}
