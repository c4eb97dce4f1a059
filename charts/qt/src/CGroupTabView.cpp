/*
 * Shows one group of a chart at a time under a row of numbered tabs and keeps it current with a
 * timer. Setting a file and ending a pause run the same sequence: tabs first, then the chart's
 * place, which depends on whether the tabs show, then its layout and the timer. Each tick reads
 * the group count again, so the tab row can appear or go while a file is open.
 */
#include "charts/CGroupTabView.h"

#include <algorithm>

#include "charts/ValueText.h"
#include "lang/LangText.h"

namespace {
constexpr uint32_t kGroupTab = 61289;  // "第%d组"
constexpr int kMargin = 4;
}  // namespace

CGroupTabView::CGroupTabView(QWidget* parent, bool tabsForOneGroup)
    : QWidget(parent), m_tabs(this), m_tabsForOneGroup(tabsForOneGroup) {
    m_tabs.setVisible(false);
    connect(&m_tabs, &QTabBar::currentChanged, this, &CGroupTabView::OnTabChanged);
    connect(&m_timer, &QTimer::timeout, this, &CGroupTabView::OnTimer);
}

CGroupTabView::~CGroupTabView() = default;

void CGroupTabView::SetFile(const CChartSource* file) {
    if (!file)
        return;
    m_file = file;
    BindChart(file);
    UpdateTabs();
    PlaceChart();
    RelayoutChart();
    ArmTimer();
}

void CGroupTabView::SetPaused(bool paused) {
    SetChartPaused(paused);
    if (paused) {
        m_timer.stop();
        return;
    }
    if (!m_file)
        return;
    UpdateTabs();
    PlaceChart();
    RelayoutChart();
    ArmTimer();
}

void CGroupTabView::ArmTimer() {
    const int interval = m_file ? m_file->GetInterval() : 0;
    // A running timer with an unchanged interval is left alone, so its countdown does not start
    // over. An interval of 0 still ticks, at max(0, 1) * 1000 = 1000 ms.
    if (interval == m_interval && m_timer.isActive())
        return;
    m_interval = interval;
    m_timer.start(std::max(interval, 1) * 1000);
}

void CGroupTabView::OnTimer() {
    const bool tabsShown = m_tabs.isVisible();
    UpdateTabs();
    if (tabsShown != m_tabs.isVisible()) {
        PlaceChart();
        RelayoutChart();
    } else {
        RefreshChart();
    }
    ArmTimer();
}

void CGroupTabView::UpdateTabs() {
    const int groups = ChartGroupCount();
    // If the count falls from 4 to 2 while index 3 is shown, the index becomes 1.
    m_group = std::clamp(m_group, 0, groups - 1);
    SetChartGroup(m_group);
    m_tabs.setVisible(m_tabsForOneGroup || groups > 1);
    if (m_tabs.count() == groups)
        return;
    // Removing and adding tabs changes the bar's current index. Unblocked, OnTabChanged would
    // overwrite m_group halfway through the rebuild.
    const QSignalBlocker block(m_tabs);
    while (m_tabs.count() > 0)
        m_tabs.removeTab(0);
    for (int g = 1; g <= groups; ++g)
        m_tabs.addTab(QString::fromStdString(FillNumbers(ResString(kGroupTab).toStdString(), {g})));
    m_tabs.setCurrentIndex(m_group);
}

void CGroupTabView::OnTabChanged(int index) {
    if (index < 0 || index == m_group)
        return;
    m_group = index;
    SetChartGroup(m_group);
    RelayoutChart();
}

void CGroupTabView::PlaceChart() {
    int top = kMargin;
    if (m_tabs.isVisible()) {
        const int h = m_tabs.sizeHint().height();
        m_tabs.setGeometry(kMargin, kMargin, std::max(width() - 2 * kMargin, 1), h);
        top += h;
    }
    ChartWindow().setGeometry(kMargin, top, std::max(width() - 2 * kMargin, 1),
                              std::max(height() - top - kMargin, 1));
}

void CGroupTabView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlaceChart();
}
