#pragma once
// What the user has put on a trend chart: the mode, the label cursor, the two cursors of a
// selection and a drag on the value axis. Client positions become times through the chart's
// layout and scale map, which it borrows.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "charts/CChartLayout.h"
#include "charts/CChartScale.h"

struct SelectionBand {
    bool copyPlot = false;          // the overlay starts from a fresh copy of the plot layer
    std::optional<ChartRect> band;  // client coordinates, GDI rectangle extents
    std::vector<int> markers;       // marker x in the marker strip
};

class CChartInteraction {
  public:
    CChartInteraction(const CChartLayout& layout, const CChartScale& scale);

    // Mode 0: one label cursor; mode 1: a selection between two cursors.
    int GetMode() const { return m_mode; }
    void SetMode(int mode) { m_mode = mode; }
    // Label mode becomes select mode with an empty selection; select mode becomes label mode
    // with the cursor at the client x.
    void SwitchMode(int x);

    // The label cursor.
    int64_t CursorTime() const { return m_cursorTime; }
    int CursorX() const { return m_cursorX; }
    // At the client x, held within the plot's columns.
    void PlaceCursor(int x);
    void SetCursorTime(int64_t t) { m_cursorTime = t; }
    // One column left (dx < 0) or right, on to the first column that shows another record;
    // false outside label mode.
    bool StepCursor(int dx);
    // The cursor x moves to the column where its record is drawn.
    void SnapCursor();
    // The client x of the cursor's column, or nothing when its time is outside the window.
    std::optional<int> CursorLine() const;

    // The selection.
    int64_t SelectionStart() const { return m_selectionStart; }
    int64_t SelectionEnd() const { return m_selectionEnd; }
    void SelectWindow();
    void ClearSelection();
    void ClearSelectionStart() { m_selectionStart = 0; }
    void BeginSelection(int x);
    void DragSelection(int x);
    void EndSelection(int x, int y);
    // After a drag the start is the earlier time.
    void OrderSelection();
    // The band over the selected columns and its markers.
    SelectionBand Band() const;
    // The plot columns that the clipboard copy takes, or nothing.
    std::optional<std::pair<int, int>> CopyColumns() const;

    // A drag on the value axis: the left button pans, the right button zooms.
    void BeginPan(int y);
    void BeginZoom(int y);
    void EndPan() { m_panDrag = false; }
    void EndZoom() { m_zoomDrag = false; }
    bool Panning() const { return m_panDrag; }
    bool Zooming() const { return m_zoomDrag; }
    // The drag point moves to the client y; returns how far it moved down.
    int DragTo(int y);

  private:
    int64_t ClientToTime(int x) const;
    int Column(int64_t t) const { return m_scale.TimeToPixel(t, m_layout.PlotWidth()); }

    const CChartLayout& m_layout;
    const CChartScale& m_scale;
    int m_mode = 0;
    int64_t m_cursorTime = 0;
    int m_cursorX = 0;
    int64_t m_selectionStart = 0;
    int64_t m_selectionEnd = 0;
    bool m_panDrag = false;
    bool m_zoomDrag = false;
    int m_dragY = 0;
};
