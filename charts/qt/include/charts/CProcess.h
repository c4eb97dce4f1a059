#pragma once
// The pasteurisation process chart: the temperature curve of one channel and its running F
// over a test window, with a cursor and a read-out of time, temperature and F. The chart is
// drawn into a layer when the window, the parameters or the size change; a cursor move only
// copies that layer again and draws the cursor over it.
#include <QImage>
#include <QWidget>

#include "charts/CProcessModel.h"

class CGdiPainter;

class CProcess : public QWidget {
    Q_OBJECT
  public:
    explicit CProcess(QWidget* parent = nullptr);

    void SetTimeRange(int64_t start, int64_t end);
    void SetChannel(int channel);
    void SetParams(float td, float z, float trip);
    void SetFRange(float low, float high);
    // A null file is ignored.
    void SetFile(const CChartSource* file);
    const CProcessModel& Model() const { return m_model; }

    int64_t PixelToTime(int x, int width) const { return m_model.PixelToTime(x, width); }
    int TimeToPixel(int64_t t, int width) const { return m_model.TimeToPixel(t, width); }
    ProcessGeometry Geometry() const;
    // Draws the chart into a page rectangle, in the page's pixels.
    void Print(QPainter& painter, const ChartRect& page) const;

  signals:
    // The right button was released inside the plot.
    void RightButtonReleased();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void Changed();
    void DrawChart();
    void DrawCursor();
    void MoveCursor(const QPoint& at);
    void DrawFigure(CGdiPainter& painter, const ProcessGeometry& g) const;

    CProcessModel m_model;
    QImage m_chart;   // axes and curves
    QImage m_window;  // the chart, the cursor and the read-out: what the window shows
    bool m_dirty = true;
};
