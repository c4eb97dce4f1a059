/*
 * Shows the round chart in a tabbed view and runs its menu commands through hooks looked up by
 * command id. A right-button release in the chart builds the menu, with each entry enabled or
 * greyed by its hook.
 */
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

bool CRRangeView::IsCommandEnabled(int id) const {
    // An id without a hook counts as disabled.
    const auto* hook = RoundChartCommandHooks::Find(static_cast<uint32_t>(id));
    return hook && hook->enabled(*this);
}

bool CRRangeView::RunCommand(int id) {
    // Asked again at run time, as the state may have changed since the menu was built. It also
    // proves that the hook exists, so the next lookup needs no null test.
    if (!IsCommandEnabled(id))
        return false;
    RoundChartCommandHooks::Find(static_cast<uint32_t>(id))->run(*this);
    return true;
}

void CRRangeView::OnRButtonUp() {
    // The menu stays alive after popup() returns and is deleted at the next opening.
    delete m_contextMenu;
    m_contextMenu = new QMenu(this);
    for (const LangMenuEntry& e : ContextMenuEntries(kRoundChartPopup)) {
        if (e.kind == LangMenuEntry::Separator) {
            m_contextMenu->addSeparator();
            continue;
        }
        QAction* a = m_contextMenu->addAction(QString::fromStdString(e.text));
        const int id = static_cast<int>(e.id);
        a->setEnabled(IsCommandEnabled(id));
        connect(a, &QAction::triggered, this, [this, id] { RunCommand(id); });
    }
    m_contextMenu->popup(QCursor::pos());
}
