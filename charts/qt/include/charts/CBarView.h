#pragma once
// The real-time bar chart's view: a tab for each group of twelve visible channels above the
// bar panel. Its timer, started when the file is bound, redraws the panel's values once a
// record interval; the tabs follow the visible count at every tick. The view borrows the
// acquisition's file: its owner closes it before the file goes.
#include <QTabBar>
#include <QTimer>
#include <QWidget>

#include "charts/CBar.h"

class CBarView : public QWidget {
    Q_OBJECT
  public:
    explicit CBarView(QWidget* parent = nullptr);
    ~CBarView() override;

    void SetFile(const CChartSource* file);
    CBar& Panel() { return m_bar; }
    QTabBar& Tabs() { return m_tabs; }
    const QTimer& Timer() const { return m_timer; }
    int CurrentGroup() const { return m_group; }
    // The timer's work: tabs, then the values.
    void OnTimer();
    // The owner makes its file anew: no tick and no draw reads it meanwhile; on resuming the
    // view is laid out and drawn again.
    void SetPaused(bool paused);

  protected:
    // A view without tabs while there is a single group.
    CBarView(QWidget* parent, bool tabsForOneGroup);
    void resizeEvent(QResizeEvent* event) override;

  private:
    void UpdateTabs();
    void OnTabChanged(int index);
    void PlacePanel();
    void ArmTimer();

    QTabBar m_tabs;
    CBar m_bar;
    QTimer m_timer;
    const CChartSource* m_file = nullptr;
    int m_group = 0;
    int m_interval = 0;
    bool m_tabsForOneGroup = true;
};
