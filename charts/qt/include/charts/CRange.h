#pragma once
// The history round chart: one channel of a data file over a time window, every whole
// revolution drawn over one disc, with its scale, hour numbers, ring values and captions. It
// draws into an off-screen layer when laid out, and prints the same chart on a page.
#include <QFont>
#include <QPainter>
#include <QString>
#include <QWidget>
#include <memory>
#include <utility>
#include <vector>

#include "charts/CMemDC.h"
#include "charts/CRoundChartModel.h"

class CGdiPainter;

class CRange : public QWidget {
    Q_OBJECT
  public:
    // The chart's margins in its view.
    static constexpr int kMargin = 4;

    explicit CRange(QWidget* parent = nullptr);
    ~CRange() override;

    // Null is ignored.
    void SetFile(const CChartSource* file);
    void SetStartTime(int64_t t) { m_start = t; }
    void SetEndTime(int64_t t) { m_end = t; }
    void SetChannel(int ch) { m_channel = ch; }
    int64_t StartTime() const { return m_start; }
    int64_t EndTime() const { return m_end; }
    int Channel() const { return m_channel; }
    const CRoundChartModel& Model() const { return m_model; }

    // The ring values drawn: every one whose turned text keeps clear of the next, counted from
    // the outer ring (the range's high end is always drawn).
    std::vector<RoundText> ShownRingLabels() const;
    static QFont ScaleFont();
    // The captions (channel, range, time window) right of the disc and whole inside the
    // chart: each text's top-left corner, and the font, smaller when the room is narrow.
    struct Captions {
        QFont font;
        std::vector<std::pair<ChartPoint, QString>> lines;
    };
    Captions CaptionLayout() const;

    void CreateBuffers();
    void DrawScale();
    void DrawCurve();
    void Relayout();
    // The whole chart with a print header in the page rectangle (printer pixels).
    void Print(QPainter& painter, int left, int top, int right, int bottom);
    const QImage* WindowImage() const { return m_window ? &m_window->Image() : nullptr; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // The window within the file; the clamped ends are kept.
    void ClampWindow();

    CRoundChartModel m_model;
    std::unique_ptr<CMemDC> m_window;
    std::unique_ptr<CMemDC> m_drawing;
    int64_t m_start = 0;
    int64_t m_end = 0;
    int m_channel = 0;
};
