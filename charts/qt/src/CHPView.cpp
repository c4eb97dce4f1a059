/*
 * Puts one process chart in a view and carries its menu commands, list dialog and printing. The
 * setters for time, parameters and F range only store values; SetData hands them to the chart
 * together with the file, so they must be called before it. A right-button release in the chart
 * opens a popup menu whose entries end in OnCommand. The list dialog is a hook shared by all
 * views.
 */
#include "charts/CHPView.h"

#include <QCursor>
#include <QMenu>

#include "CKroApp.h"
#include "app/CommandIds.h"
#include "charts/ContextMenuEntries.h"
#include "charts/PageLoop.h"

namespace {

using namespace cmd;

constexpr int kProcessPopup = 6;  // "TC" of the context menus

// Built on first use, so it can be set before a view exists; while it is empty, the list command
// is disabled and OnList does nothing.
CHPView::ListDialog& ListDialogHook() {
    static CHPView::ListDialog dialog;
    return dialog;
}

}  // namespace

void CHPView::SetListDialog(ListDialog dialog) {
    ListDialogHook() = std::move(dialog);
}

CHPView::CHPView(QWidget* parent) : QWidget(parent), m_chart(this) {
    m_chart.setObjectName("1123");
    connect(&m_chart, &CProcess::RightButtonReleased, this, &CHPView::OnRButtonUp);
}

void CHPView::SetTimeRange(int64_t start, int64_t end) {
    m_start = start;
    m_end = end;
}

void CHPView::SetParams(float td, float z, float trip) {
    m_params.td = td;
    m_params.z = z;
    m_params.trip = trip;
}

void CHPView::SetFRange(float low, float high) {
    m_params.low = low;
    m_params.high = high;
}

// A null file leaves the former one in place. Each chart setter only marks the chart stale and
// queues a paint, so the five calls cost one redraw.
void CHPView::SetData(const CChartSource* file) {
    if (!file)
        return;
    m_file = file;
    m_chart.SetTimeRange(m_start, m_end);
    m_chart.SetChannel(m_params.channel);
    m_chart.SetParams(m_params.td, m_params.z, m_params.trip);
    m_chart.SetFRange(m_params.low, m_params.high);
    m_chart.SetFile(file);
}

// The chart fills the view but for 2 pixels at the right and the bottom.
void CHPView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_chart.setGeometry(0, 0, width() - 2, height() - 2);
}

bool CHPView::OnCommand(uint32_t id) {
    switch (id) {
        case kProcessList:
            OnList();
            return true;
        case kPrint:
        case kPrintPreview:
            OnPrint(id == kPrintPreview);
            return true;
        default:
            return false;
    }
}

bool CHPView::OnUpdateCommand(uint32_t id, CommandState& state) {
    if (id == kProcessList)
        state.enabled = ListDialogHook() != nullptr;
    else if (id == kPrint || id == kPrintPreview)
        state.enabled = m_file != nullptr;
    else
        return false;
    return true;
}

// The chart on one landscape page.
void CHPView::OnPrint(bool preview) {
    CKroApp::SetPrintOrientation(2);
    const PagePainter page = [this](QPainter& painter, const ChartRect& area, int) {
        m_chart.Print(painter, area);
    };
    if (preview)
        PreviewPages(this, 1, page);
    else
        PrintWithDialog(this, 1, page);
}

void CHPView::OnList() {
    if (ListDialogHook())
        ListDialogHook()(*this);
}

void CHPView::OnRButtonUp() {
    // popup() returns at once, so the menu has to outlive this call; the old one is deleted here,
    // at the next opening.
    delete m_contextMenu;
    m_contextMenu = new QMenu(this);
    for (const LangMenuEntry& e : ContextMenuEntries(kProcessPopup)) {
        if (e.kind == LangMenuEntry::Separator) {
            m_contextMenu->addSeparator();
            continue;
        }
        QAction* a = m_contextMenu->addAction(QString::fromStdString(e.text));
        // Copied, since the lambda runs after the loop's e is gone.
        const uint32_t id = e.id;
        connect(a, &QAction::triggered, this, [this, id] { OnCommand(id); });
    }
    m_contextMenu->popup(QCursor::pos());
}
