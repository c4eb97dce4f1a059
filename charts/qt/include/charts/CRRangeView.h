#pragma once
// The real-time round chart's view: a tab for each group of four visible channels above the
// chart, and the chart's context menu ("RR"), whose file-information item another library adds
// at start-up (disabled until then).
#include <QMenu>
#include <QPointer>

#include "charts/CCommandHooks.h"
#include "charts/CGroupTabView.h"
#include "charts/CRRange.h"

class CRRangeView : public CGroupTabView {
    Q_OBJECT
  public:
    explicit CRRangeView(QWidget* parent = nullptr);
    ~CRRangeView() override;

    // The real-time view that opened this chart and acquires into its file.
    void SetOwner(QWidget* owner) { m_owner = owner; }
    QWidget* Owner() const { return m_owner.data(); }

    // Runs the command when it is enabled; false otherwise.
    bool RunCommand(int id);
    bool IsCommandEnabled(int id) const;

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
    QPointer<QWidget> m_owner;
    QMenu* m_contextMenu = nullptr;
};

// Commands of the dialogs that other libraries add to the real-time round chart.
using RoundChartCommandHooks = CCommandHooks<CRRangeView>;
