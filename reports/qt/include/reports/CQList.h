#pragma once
// The data list control: the list model drawn on an off-screen layer, with its own vertical
// (records) and horizontal (channel columns) scroll bars, column borders dragged in the header
// row, row selection by click, shift-click and drag, the clipboard copy and printed pages.
#include <QWidget>
#include <memory>

#include "charts/CChartSource.h"
#include "reports/CListModel.h"

class CMemDC;
class QPainter;
class QScrollBar;

class CQList : public QWidget {
    Q_OBJECT
  public:
    explicit CQList(QWidget* parent = nullptr);
    ~CQList() override;

    // Binds the file again (null: nothing happens) and lays out and draws the list.
    void SetFile(const CChartSource* file);
    // Draws the header and the rows on the layer and shows it.
    void Refresh();
    // Sizes the layer and the scroll bars to the control.
    void Relayout();

    void SetStep(int step) { m_model.SetStep(step); }
    void SetRealtime(int flag) { m_model.SetRealtime(flag != 0); }
    void SetFollow(int flag) { m_model.SetFollow(flag != 0); }
    int IsFollowing() const { return m_model.IsFollowing() ? 1 : 0; }
    // The selection as (earlier, later).
    void GetSelection(int64_t* start, int64_t* end) const { m_model.GetSelection(start, end); }
    int64_t GetTopTime() const { return m_model.TopTime(); }
    void SetPrintFitMode(int mode) { m_fitMode = mode; }
    int PrintFitMode() const { return m_fitMode; }
    void SelectAll();
    void GoToTime(int64_t t);
    // The selected records as tab-separated text on the clipboard; nothing without one.
    void CopySelection();
    int GetPageCount();
    // One page from the top row, or page n of a continuous print, on a painter open on a
    // printer page of width x height device pixels.
    void PrintPage(QPainter& painter, int width, int height, int page);
    void PrintPageNumber(QPainter& painter, int width, int height, int page);

    CListModel& Model() { return m_model; }
    const CListModel& Model() const { return m_model; }
    QScrollBar* VerticalBar() const { return m_vBar; }
    QScrollBar* HorizontalBar() const { return m_hBar; }
    // The layer as last drawn.
    const QImage& Layer() const;

  signals:
    void RightButtonReleased();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void PlaceScrollBars();
    void OnVerticalAction(int action);
    void OnHorizontalAction(int action);
    void UpdateVerticalBar();

    CListModel m_model;
    std::unique_ptr<CMemDC> m_layer;
    ChartRect m_drawing;
    QScrollBar* m_vBar = nullptr;
    QScrollBar* m_hBar = nullptr;
    int m_fitMode = 0;
};
