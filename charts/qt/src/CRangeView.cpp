/*
 * Hosts one range chart inside a widget and forwards the file, time span and channel to it,
 * keeping no copies here. The chart fills the widget less a margin on each side. The print and
 * preview commands hand the same chart to the page functions as a single page.
 */
#include "charts/CRangeView.h"

#include "CKroApp.h"
#include "app/CommandIds.h"
#include "charts/PageLoop.h"

CRangeView::CRangeView(QWidget* parent) : QWidget(parent), m_chart(this) {}

CRangeView::~CRangeView() = default;

void CRangeView::SetFile(const CChartSource* file) {
    m_chart.SetFile(file);
}

void CRangeView::SetStartTime(int64_t t) {
    m_chart.SetStartTime(t);
}

void CRangeView::SetEndTime(int64_t t) {
    m_chart.SetEndTime(t);
}

void CRangeView::SetChannel(int ch) {
    m_chart.SetChannel(ch);
    m_chart.Relayout();
}

void CRangeView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A widget no larger than two margins would give a size of zero or less, so width and height
    // are each held at 1 or more.
    m_chart.setGeometry(CRange::kMargin, CRange::kMargin,
                        std::max(width() - 2 * CRange::kMargin, 1),
                        std::max(height() - 2 * CRange::kMargin, 1));
}

void CRangeView::PrintPage(QPainter& painter, const ChartRect& area) {
    m_chart.Print(painter, area.left, area.top, area.right, area.bottom);
}

bool CRangeView::OnCommand(uint32_t id) {
    if (id != cmd::kPrint && id != cmd::kPrintPreview)
        return false;
    CKroApp::SetPrintOrientation(2);
    const PagePainter page = [this](QPainter& painter, const ChartRect& area, int) {
        PrintPage(painter, area);
    };
    if (id == cmd::kPrintPreview)
        PreviewPages(this, 1, page);
    else
        PrintWithDialog(this, 1, page);
    return true;
}

bool CRangeView::OnUpdateCommand(uint32_t id, CommandState& state) {
    if (id != cmd::kPrint && id != cmd::kPrintPreview)
        return false;
    // With no file both commands are still claimed, but disabled.
    state.enabled = m_chart.Model().GetFile() != nullptr;
    return true;
}
