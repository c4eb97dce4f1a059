#pragma once
// The real-time bar chart's view: a tab for each group of twelve visible channels above the
// bar panel.
#include "charts/CBar.h"
#include "charts/CGroupTabView.h"

class CBarView : public CGroupTabView {
    Q_OBJECT
  public:
    explicit CBarView(QWidget* parent = nullptr) : CBarView(parent, true) {}
    ~CBarView() override;

    CBar& Panel() { return m_bar; }

  protected:
    CBarView(QWidget* parent, bool tabsForOneGroup);

    QWidget& ChartWindow() override { return m_bar; }
    void BindChart(const CChartSource* file) override { m_bar.SetFile(file); }
    int ChartGroupCount() const override { return m_bar.Model().GroupCount(); }
    void SetChartGroup(int group) override { m_bar.SetGroup(group); }
    void SetChartPaused(bool paused) override { m_bar.SetPaused(paused); }
    void RelayoutChart() override { m_bar.Relayout(); }
    void RefreshChart() override { m_bar.RefreshValues(); }

  private:
    CBar m_bar;
};
