#include "charts/CBarView.h"

#include "charts/ValueText.h"
#include "lang/LangText.h"

namespace {
constexpr uint32_t kGroupTab = 61289;  // "第%d组"
constexpr int kMargin = 4;
}  // namespace

CBarView::CBarView(QWidget* parent) : CBarView(parent, true) {}

CBarView::CBarView(QWidget* parent, bool tabsForOneGroup)
    : QWidget(parent), m_tabs(this), m_bar(this), m_tabsForOneGroup(tabsForOneGroup) {
    m_tabs.setVisible(false);
    connect(&m_tabs, &QTabBar::currentChanged, this, &CBarView::OnTabChanged);
    connect(&m_timer, &QTimer::timeout, this, &CBarView::OnTimer);
}

CBarView::~CBarView() = default;

void CBarView::SetFile(const CChartSource* file) {
    if (!file)
        return;
    m_file = file;
    m_bar.SetFile(file);
    UpdateTabs();
    PlacePanel();
    m_bar.Relayout();
    ArmTimer();
}

void CBarView::SetPaused(bool paused) {
    m_bar.SetPaused(paused);
    if (paused) {
        m_timer.stop();
        return;
    }
    if (!m_file)
        return;
    UpdateTabs();
    PlacePanel();
    m_bar.Relayout();
    ArmTimer();
}

void CBarView::ArmTimer() {
    const int interval = m_file ? m_file->GetInterval() : 0;
    if (interval == m_interval && m_timer.isActive())
        return;
    m_interval = interval;
    m_timer.start(std::max(interval, 1) * 1000);
}

void CBarView::OnTimer() {
    const bool tabsShown = m_tabs.isVisible();
    UpdateTabs();
    if (tabsShown != m_tabs.isVisible()) {
        PlacePanel();
        m_bar.Relayout();
    } else {
        m_bar.RefreshValues();
    }
    ArmTimer();
}

void CBarView::UpdateTabs() {
    const int groups = m_bar.Model().GroupCount();
    m_group = std::clamp(m_group, 0, groups - 1);
    m_bar.SetGroup(m_group);
    m_tabs.setVisible(m_tabsForOneGroup || groups > 1);
    if (m_tabs.count() == groups)
        return;
    const QSignalBlocker block(m_tabs);
    while (m_tabs.count() > 0)
        m_tabs.removeTab(0);
    for (int g = 1; g <= groups; ++g)
        m_tabs.addTab(QString::fromStdString(FillNumbers(ResString(kGroupTab).toStdString(), {g})));
    m_tabs.setCurrentIndex(m_group);
}

void CBarView::OnTabChanged(int index) {
    if (index < 0 || index == m_group)
        return;
    m_group = index;
    m_bar.SetGroup(m_group);
    m_bar.Relayout();
}

void CBarView::PlacePanel() {
    int top = kMargin;
    if (m_tabs.isVisible()) {
        const int h = m_tabs.sizeHint().height();
        m_tabs.setGeometry(kMargin, kMargin, std::max(width() - 2 * kMargin, 1), h);
        top += h;
    }
    m_bar.setGeometry(kMargin, top, std::max(width() - 2 * kMargin, 1),
                      std::max(height() - top - kMargin, 1));
}

void CBarView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlacePanel();
}
