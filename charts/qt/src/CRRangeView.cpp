#include "charts/CRRangeView.h"

#include <QCursor>

#include "charts/ContextMenuEntries.h"

namespace {
constexpr int kRoundChartPopup = 5;  // "RR", after "HC", "RC", "RL" and "HL"
}

CRRangeView::CRRangeView(QWidget* parent) : CGroupTabView(parent, true), m_chart(this) {
    connect(&m_chart, &CRRange::RightButtonReleased, this, &CRRangeView::OnRButtonUp);
}

CRRangeView::~CRRangeView() = default;

void CRRangeView::OnRButtonUp() {
    delete m_contextMenu;
    m_contextMenu = new QMenu(this);
    for (const LangMenuEntry& e : ContextMenuEntries(kRoundChartPopup)) {
        if (e.kind == LangMenuEntry::Separator) {
            m_contextMenu->addSeparator();
            continue;
        }
        // The file-information dialog comes with a later version.
        m_contextMenu->addAction(QString::fromStdString(e.text))->setEnabled(false);
    }
    m_contextMenu->popup(QCursor::pos());
}
