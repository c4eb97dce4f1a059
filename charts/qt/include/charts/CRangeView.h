#pragma once
// The history round chart's view: the chart filling the view, and its print and preview on a
// landscape page. It borrows the history view's file; that view closes it before the file
// goes.
#include <QWidget>

#include "CFrameView.h"
#include "charts/CRange.h"

class CRangeView : public QWidget, public CFrameView {
    Q_OBJECT
  public:
    explicit CRangeView(QWidget* parent = nullptr);
    ~CRangeView() override;

    void SetFile(const CChartSource* file);
    void SetStartTime(int64_t t);
    void SetEndTime(int64_t t);
    void SetChannel(int ch);
    CRange& Chart() { return m_chart; }

    bool OnCommand(uint32_t id) override;
    bool OnUpdateCommand(uint32_t id, CommandState& state) override;
    // The page of the print: the chart in the printer's pixels.
    void PrintPage(QPainter& painter, const ChartRect& area);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    CRange m_chart;
};
