#pragma once
// The real-time round chart's view: a tab for each group of four visible channels above the
// chart, and the chart's context menu ("RR"), whose file-information item stays disabled until
// its dialog exists.
#include <QMenu>

#include "charts/CGroupTabView.h"
#include "charts/CRRange.h"

class CRRangeView : public CGroupTabView {
    Q_OBJECT
  public:
    explicit CRRangeView(QWidget* parent = nullptr);
    ~CRRangeView() override;

    CRRange& Chart() { return m_chart; }
    QMenu* ContextMenu() const { return m_contextMenu; }

  protected:
    QWidget& ChartWindow() override { return m_chart; }
    void BindChart(const CChartSource* file) override { m_chart.SetFile(file); }
    int ChartGroupCount() const override { return m_chart.PageCount(); }
    void SetChartGroup(int group) override { m_chart.SetPage(group); }
    void SetChartPaused(bool paused) override { m_chart.SetPaused(paused); }
    void RelayoutChart() override { m_chart.Relayout(); }
    void RefreshChart() override { m_chart.Refresh(); }

  private:
    void OnRButtonUp();

    CRRange m_chart;
    QMenu* m_contextMenu = nullptr;
};
