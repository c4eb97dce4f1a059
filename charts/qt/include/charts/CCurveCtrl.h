#pragma once
// The trend chart: the channels of a data file as curves over a time window, with value and
// time axes, time labels, reference lines, a cursor read-out and a two-cursor selection. The
// picture is composed from off-screen layers; a cursor move copies the prepared plot layer and
// draws the overlay, only a layout, a new window or new data draw the curves again. A drag on
// the value axis or the zoom bar changes the scale at once and marks the layers it touches;
// the next paint draws them once, however many moves came before it.
#include <QFont>
#include <QString>
#include <QWidget>
#include <memory>
#include <utility>
#include <vector>

#include "charts/CCurveModel.h"
#include "charts/CMemDC.h"

class CBarScrl;
class CGdiPainter;
class CTrendPrintLayout;
class QPainter;

class CCurveCtrl : public QWidget {
    Q_OBJECT
  public:
    explicit CCurveCtrl(QWidget* parent = nullptr);
    ~CCurveCtrl() override;

    CCurveModel& Model() { return m_model; }
    const CCurveModel& Model() const { return m_model; }

    // Binding and display settings.
    void SetFile(CChartSource* file) { m_model.SetFile(file); }
    void ApplyFileDisplay() { m_model.ApplyFileDisplay(); }
    void SetScrollBar(CBarScrl* bar) { m_scrollBar = bar; }
    void SetStripShown(int on) { m_model.SetStripShown(on); }
    void SetTimeRange(int64_t start, int64_t end) { m_model.Scale().SetWindow(start, end); }
    void GetTimeRange(int64_t* start, int64_t* end) const;

    // Cursors, mode and window.
    int GetMode() const { return m_model.GetMode(); }
    void SetMode(int mode);
    int64_t GetCursorTime() const { return m_model.GetCursorTime(); }
    void GetCursorRange(int64_t* start, int64_t* end) const;
    void SelectAll();
    void SetWindowStart(int64_t t);
    void SetWindowEnd(int64_t t);
    void ZoomToSelection(int64_t start, int64_t end);
    void GoToTime(int64_t t);
    // Puts the selected columns of the plot layer on the clipboard; false when nothing is.
    bool CopySelection();

    // The axis labels as they are drawn: each text whole in its rectangle, in its strip's
    // coordinates.
    struct PlacedText {
        ChartRect rect;
        QString text;
        QFont font;
    };
    std::vector<PlacedText> TimeAxisLabels() const;
    std::vector<PlacedText> ValueAxisLabels() const;

    virtual void Refresh();
    virtual void SetScrollPos(float position) { m_model.Scale().SetScrollPos(position); }
    virtual void SetScrollWidth(float width) { m_model.Scale().SetScrollWidth(width); }
    virtual void DrawReadout(int x);
    virtual void ComputeTimeWindow() { m_model.ComputeTimeWindow(); }
    virtual void Present();
    virtual void DrawTimeAxis();
    virtual void DrawValueAxis();
    virtual void ComputeValueScale() { m_model.ComputeValueScale(); }
    virtual void RedrawAll();
    virtual void Layout();
    virtual void DrawSelection();
    virtual void DrawCursor();
    virtual void DrawCurves();
    virtual void DrawFrame();

    // The zoom bar or the channel strip changed the window or the channels: the window is
    // computed now, the time axis and the curves are drawn at the next paint.
    void Recompute();

    // Printing. The page is drawn in printer pixels into the area; the screen is not touched.
    void SetPrintRange(int64_t start, int64_t end, int pages);
    int PrintPageCount() const { return m_printPages; }
    void PrintPage(QPainter& painter, const ChartRect& area, int page);
    // Page `page` (from 1) of a continuous print: the window moves to the page's span for the
    // page and back afterwards.
    void PrintContinuousPage(QPainter& painter, const ChartRect& area, int page);

    // How often the curves were drawn (a cursor move must not draw them).
    int CurveDrawCount() const { return m_curveDraws; }
    const QImage* BaseImage() const { return m_base ? &m_base->Image() : nullptr; }
    // Where the cursor read-out was last drawn; empty after each layout.
    const ChartRect& ReadoutBox() const { return m_readoutBox; }

  signals:
    // A right-button release in the plot: the view opens its context menu.
    void RightButtonReleased();
    // The visible time window has other start or end times than before.
    void TimeWindowChanged();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    enum Axis : unsigned { kTimeAxis = 1, kValueAxis = 2 };

    // The curves, the overlay and the given axes are drawn at the next paint.
    void ScheduleCurves(unsigned axes);
    // Draws what waits for the paint into the base buffer; false when nothing waited.
    bool DrawPending();
    void NoteTimeWindow();
    void CreateLayers();
    void DrawOverlay();
    void CopyPlotToBase();
    void DrawMarkers(const std::vector<int>& markers);
    void DrawLabels(CGdiPainter& p);
    void DrawLimitLines(CGdiPainter& p);
    void SyncScrollBar();
    void PrintCurves(CGdiPainter& p, const CTrendPrintLayout& page);
    void PrintValueAxis(CGdiPainter& p, const CTrendPrintLayout& page);
    void PrintLabels(CGdiPainter& p, const CTrendPrintLayout& page);
    void PrintTimeAxis(CGdiPainter& p, const CTrendPrintLayout& page);
    void PrintFrame(CGdiPainter& p, const CTrendPrintLayout& page);
    void PrintHeader(CGdiPainter& p, const CTrendPrintLayout& page);
    void RedrawValueScale();

    CCurveModel m_model;
    CBarScrl* m_scrollBar = nullptr;
    std::unique_ptr<CMemDC> m_base;
    std::unique_ptr<CMemDC> m_plotLayer;
    std::unique_ptr<CMemDC> m_stripLayer;
    std::unique_ptr<CMemDC> m_frameLayer;
    ChartRect m_readoutBox;
    int m_curveDraws = 0;
    bool m_curvesPending = false;
    unsigned m_pendingAxes = 0;
    std::pair<int64_t, int64_t> m_noticedWindow{0, 0};
    bool m_placing = false;  // Layout is moving the window; its caller draws
    int64_t m_printStart = 0;
    int64_t m_printEnd = 0;
    int m_printPages = 1;
};
