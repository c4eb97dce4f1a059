#pragma once
// The real-time round chart: up to four visible channels of the acquisition's file as curves
// of the current revolution on a disc, beside a panel with the device name, the newest record
// time and each shown channel's value. Drawn into an off-screen layer when laid out and at
// every tick; a paint only shows the layer.
#include <QFont>
#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

#include "charts/CMemDC.h"
#include "charts/CRoundChartModel.h"

class CGdiPainter;

class CRRange : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kGroupSize = 4;

    explicit CRRange(QWidget* parent = nullptr);
    ~CRRange() override;

    // Null is ignored.
    void SetFile(const CChartSource* file);
    void SetPage(int page) { m_page = page; }
    int PageCount() const;
    const CRoundChartModel& Model() const { return m_model; }
    // The channels the current page shows, read now.
    std::vector<int> PageChannels() const;
    const ChartRect& ChartArea() const { return m_chartRect; }
    const ChartRect& PanelArea() const { return m_panelRect; }
    // The panel's texts in their rectangles, in the order they are drawn, and its font: the
    // largest, up to a sixtieth of the width, in which every text fits its rectangle.
    struct PanelText {
        ChartRect rect;
        QString text;
        int channel = -1;  // the channel of a value line's number and text; -1 for the header
        bool alarm = false;
    };
    std::vector<PanelText> PanelTexts() const;
    QFont PanelFont() const;
    int LineHeight() const;

    void CreateBuffers();
    void DrawPanel();
    void DrawChart();
    void Relayout();
    // A tick: panel and chart drawn again and shown.
    void Refresh();
    void SetPaused(bool paused) { m_paused = paused; }
    const QImage* WindowImage() const { return m_window ? &m_window->Image() : nullptr; }

  signals:
    // A right-button release in the chart: the view opens its context menu.
    void RightButtonReleased();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    // The panel's texts laid out for a font height.
    std::vector<PanelText> LayPanel(int fontHeight) const;
    int PanelFontHeight() const;
    bool CanDraw() const { return m_drawing && m_model.GetFile() && !m_paused; }

    CRoundChartModel m_model;
    std::unique_ptr<CMemDC> m_window;
    std::unique_ptr<CMemDC> m_drawing;
    ChartRect m_chartRect;
    ChartRect m_panelRect;
    int m_page = 0;
    bool m_paused = false;
};
