#pragma once
// The real-time bar panel: one group of up to twelve visible channels, each a cell with its
// name and unit, a vertical bar in a frame, a scale of eleven ticks, the four alarm limits as
// small triangles and the newest value as large digits. The panel draws what this computes.
#include <string>
#include <vector>

#include "charts/CChartSource.h"
#include "charts/ChartRect.h"

struct BarTick {
    int y = 0;
    int x1 = 0;  // the tick from x1 to x2 (exclusive)
    int x2 = 0;
    ChartPoint textAt;
    std::string text;
};

struct BarCell {
    int channel = 0;
    int row = 0;
    int column = 0;
    ChartRect cell;   // the cell's share of the panel
    ChartRect frame;  // the bar's frame
    ChartPoint captionAt;
    std::string name;    // stored bytes
    std::string unit;    // stored bytes
    int leftScale = 0;   // x of the scale line left of the bar
    int rightScale = 0;  // x of the scale line right of the bar, with its two stubs
    int stub = 0;        // length of the stubs
    std::vector<BarTick> ticks;
};

struct BarMark {
    ChartPoint corners[3];
    bool violated = false;
};

// What a tick draws for one cell; nothing when the newest value cannot be read.
struct BarValue {
    bool readable = false;
    std::vector<BarMark> marks;
    ChartRect inner;  // filled black first
    ChartRect fill;   // may be empty
    bool alarm = false;
    ChartRect textRect;
    std::string text;
};

class CBarPanelModel {
  public:
    static constexpr int kGroupSize = 12;

    void SetFile(const CChartSource* file) { m_file = file; }
    const CChartSource* GetFile() const { return m_file; }
    void SetClient(const ChartRect& client) { m_client = client; }
    const ChartRect& Client() const { return m_client; }
    void SetGroup(int group) { m_group = group; }
    // The group count and the drawn group as the visible channels are now.
    int GroupCount() const;
    int Group() const;

    // Rows and columns for n cells: 1 to 4 in one row, then two rows of 3, 4, 5 or 6.
    static void Grid(int cells, int* rows, int* columns);
    int CellWidth() const;
    int TextFontHeight() const { return CellWidth() / 12; }
    int ScaleFontHeight() const;
    int ValueFontHeight() const;

    // The cells of the drawn group with their fixed parts, and the dividers between them.
    std::vector<BarCell> Cells() const;
    std::vector<ChartRect> Dividers() const;
    // The newest record's value in a cell.
    BarValue Value(const BarCell& cell) const;

  private:
    const CChartSource* m_file = nullptr;
    ChartRect m_client;
    int m_group = 0;
};
