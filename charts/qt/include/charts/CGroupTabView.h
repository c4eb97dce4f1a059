#pragma once
// A live chart view over the acquisition's file: a tab for each group of visible channels
// above the chart window. Its timer, started when the file is bound, redraws the chart once a
// record interval and is armed again only when the interval changes (a paint re-arms
// nothing); the tabs follow the visible count at every tick. The view borrows the file: its
// owner closes it before the file goes, and pauses it while the file is made anew.
#include <QTabBar>
#include <QTimer>
#include <QWidget>

#include "charts/CChartSource.h"

class CGroupTabView : public QWidget {
    Q_OBJECT
  public:
    ~CGroupTabView() override;

    void SetFile(const CChartSource* file);
    QTabBar& Tabs() { return m_tabs; }
    const QTimer& Timer() const { return m_timer; }
    int CurrentGroup() const { return m_group; }
    // The timer's work: tabs, then the chart.
    void OnTimer();
    // While paused no tick and no draw reads the file; on resuming the view is laid out and
    // drawn again.
    void SetPaused(bool paused);

  protected:
    // tabsForOneGroup: tabs even while there is a single group.
    CGroupTabView(QWidget* parent, bool tabsForOneGroup);
    void resizeEvent(QResizeEvent* event) override;

    // The chart window under the tabs.
    virtual QWidget& ChartWindow() = 0;
    virtual void BindChart(const CChartSource* file) = 0;
    virtual int ChartGroupCount() const = 0;
    virtual void SetChartGroup(int group) = 0;
    virtual void SetChartPaused(bool paused) = 0;
    virtual void RelayoutChart() = 0;
    virtual void RefreshChart() = 0;

  private:
    void UpdateTabs();
    void OnTabChanged(int index);
    void PlaceChart();
    void ArmTimer();

    QTabBar m_tabs;
    QTimer m_timer;
    const CChartSource* m_file = nullptr;
    int m_group = 0;
    int m_interval = 0;
    bool m_tabsForOneGroup = true;
};
