#pragma once
// The zoom and scroll bar: its thumb is the chart's visible window inside the whole range.
// Dragging the thumb scrolls, dragging a grip changes the window's length; every change is
// pushed to the target chart.
#include <QWidget>

#include "charts/CBarModel.h"

class CCurveCtrl;
class QPainter;

class CBarScrl : public QWidget {
    Q_OBJECT
  public:
    explicit CBarScrl(QWidget* parent = nullptr);

    CBarModel& Model() { return m_model; }
    void SetTarget(CCurveCtrl* chart) { m_target = chart; }
    void SetPos(float position) { m_model.SetPos(position); }
    void SetWidth(float width);
    void SetFixedWidth(int fixed) { m_model.SetFixedWidth(fixed); }
    void SetStripShown(int on) { m_stripShown = on; }
    void CalcLayout(int fit);
    void UpdateLayout(int fit);
    // Paints into the paint in progress, or has the window repainted when it is null.
    void DrawBar(QPainter* dc);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void Notify();

    CBarModel m_model;
    CCurveCtrl* m_target = nullptr;
    int m_stripShown = 0;
};
