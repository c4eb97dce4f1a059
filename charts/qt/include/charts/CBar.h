#pragma once
// The real-time bar panel: draws one group of visible channels of a data file into an
// off-screen drawing layer kept between ticks, copies it to the window layer and the window
// shows that layer. A tick draws the values again; the names, scales and dividers only when
// the panel is laid out anew or the visible channels changed.
#include <QWidget>
#include <memory>
#include <vector>

#include "charts/CBarPanelModel.h"
#include "charts/CMemDC.h"

class CGdiPainter;

class CBar : public QWidget {
    Q_OBJECT
  public:
    explicit CBar(QWidget* parent = nullptr);
    ~CBar() override;

    // Null is ignored.
    void SetFile(const CChartSource* file);
    void SetGroup(int group) { m_model.SetGroup(group); }
    const CBarPanelModel& Model() const { return m_model; }

    void CreateBuffers();
    // 1: everything, 0: the values only; then the drawing layer goes to the window layer.
    void DrawGroup(int full);
    // New buffers, everything drawn and shown.
    void Relayout();
    // A tick: the values drawn and shown (everything when the visible channels changed).
    void RefreshValues();
    // While paused (the file is being made anew) nothing reads the file.
    void SetPaused(bool paused) { m_paused = paused; }
    const QImage* WindowImage() const { return m_window ? &m_window->Image() : nullptr; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void DrawFixed(CGdiPainter& p, const std::vector<BarCell>& cells);
    void DrawValues(CGdiPainter& p, const std::vector<BarCell>& cells);

    CBarPanelModel m_model;
    std::unique_ptr<CMemDC> m_window;
    std::unique_ptr<CMemDC> m_drawing;
    std::vector<int> m_drawnChannels;
    bool m_paused = false;
};
