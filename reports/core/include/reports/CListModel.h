#pragma once
// The data list over one data file: a number column, a time column and one column per
// channel, one row a record on a step grid. It keeps the step, the top row, the follow and
// real-time flags, the column widths with their border drag, the channel scroll position and
// the selection, and builds the screen picture, the clipboard text and each printed page.
// Only the rows and columns that are shown are read from the file. Times are 64-bit seconds.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "charts/CChartSource.h"
#include "reports/ListCellFit.h"
#include "reports/ListPage.h"

class CListModel {
  public:
    static constexpr int kRowHeight = 20;
    static constexpr int kNumberWidth = 60;
    static constexpr int kTimeWidth = 160;
    static constexpr int kSentinelWidth = 20000;
    static constexpr int kMinChannelWidth = 60;
    static constexpr int kMinDragWidth = 5;
    static constexpr int kPrintPageRows = 40;      // step rows on a printed page
    static constexpr int kMaxScrollRange = 32767;  // the scroll bar's range is a 16-bit value
    static constexpr int kFitWidth = 700;       // fit mode 1: this many screen pixels span the page
    static constexpr int kFittedChannels = 12;  // channel columns a printed page fits

    // String ids of the texts the list shows.
    static constexpr uint32_t kNumberCaption = 61255;  // "序号"
    static constexpr uint32_t kTimeCaption = 61259;    // "时间"
    static constexpr uint32_t kDeviceCaption = 59143;  // "设备名称："
    static constexpr uint32_t kPrintTimeCaption = 61265;
    static constexpr uint32_t kPageCaption = 61283;  // "第%d页"

    // Binds the file (null: nothing happens). Channel count, start, end and interval are read
    // again; a history list starts at the file start, a real-time list keeps its top row, a
    // following list shows the newest rows of a list of visibleHeight pixels. The top row
    // stays within the file. Widths are derived from the file at the first binding and again
    // when the channel count changes.
    void SetFile(const CChartSource* file, int visibleHeight);
    const CChartSource* File() const { return m_file; }

    void SetStep(int step);
    int Step() const { return m_step; }
    void SetRealtime(bool on) { m_realtime = on; }
    void SetFollow(bool on) { m_follow = on; }
    bool IsFollowing() const { return m_follow; }

    int64_t StartTime() const { return m_start; }
    int64_t EndTime() const { return m_end; }
    int64_t TopTime() const { return m_top; }
    int ChannelCount() const { return m_channels; }
    // Records from start to end at the interval; 0 without a file.
    int64_t RecordCount() const;
    // Record interval x step, in seconds.
    int64_t StepSpan() const;
    // 1 for the file start's grid row, 2 for the next, ...
    int64_t RowNumber(int64_t t) const;
    // The time of data row k (1 the first below the header), within the file.
    int64_t RowTime(int k) const;

    // The rows are the top row and the records after it at the step span: the step grid.
    // Scrolling keeps to the grid, so a row number always names the same record; going to a
    // time lays the grid through the record shown.

    // Rows down (n > 0) or up (n < 0) by the step span, within the grid's rows in the file.
    void ScrollRows(int64_t n);
    // The top row becomes the record at t (the one before a time between records), within
    // the file, and is selected; the step grid runs through it.
    void GoToTime(int64_t t);

    // The vertical scroll bar: range 0..ScrollRange(), the thumb for the top row (by records),
    // and the top row for a thumb dragged to position: the nearest grid row, at most the top
    // of the last full page of a list of height pixels.
    int ScrollRange() const;
    int ThumbPosition() const;
    void TrackThumb(int position, int height);
    // The vertical bar is needed when the records do not all fit a list of that height.
    bool NeedsVerticalBar(int height) const;

    // The horizontal scroll position: the first channel shown in the leftmost channel column.
    int FirstChannel() const { return m_firstChannel; }
    void SetFirstChannel(int channel);

    // Column widths in pixels: number, time, one per channel (0 for a switched-off channel),
    // then the sentinel.
    const std::vector<int>& Widths() const { return m_widths; }
    // The right borders of the shown columns, left to right.
    std::vector<int> Borders() const;
    // The column whose right border lies within two pixels of x in the header row; -1.
    int BorderAt(int x, int y) const;
    // Dragging a border: the hovered column (from BorderAt) widens or narrows with the
    // pointer, never below kMinDragWidth.
    void HoverBorder(int x, int y) { m_border = BorderAt(x, y); }
    int HoveredBorder() const { return m_border; }
    bool BeginResize(int x);
    bool IsResizing() const { return m_resizing; }
    void ResizeTo(int x);
    void EndResize() { m_resizing = false; }

    // Selection by screen row y: a click selects the row, extend moves only the selection
    // end. The header row selects nothing.
    void ClickRow(int y, bool extend);
    void SelectAll();
    // The selection as (earlier, later); (0, 0) before any.
    void GetSelection(int64_t* a, int64_t* b) const;
    // Copy is possible for a selection within the file.
    bool CanCopy() const;
    // Every record between the selected times, whatever the step: a header line of the time
    // caption and every channel, then one line per record; tab-separated, CR LF ended.
    // Names and units are given to the converters, which return UTF-8.
    struct Texts {
        std::string timeCaption;
        std::function<std::string(std::string_view)> name;
        std::function<std::string(std::string_view)> unit;
    };
    std::string CopyText(const Texts& texts) const;

    // Pages of kPrintPageRows step rows from the top row to the file end.
    int PageCount() const;
    // The screen picture of a drawing area of width x height.
    ListPage Screen(int width, int height) const;
    // One printed page of width x height device pixels starting at the top row; fitMode 0
    // fits the number, time and the first kFittedChannels shown channel columns from the
    // first channel column to the page width, 1 scales kFitWidth screen pixels to it, or
    // less where those columns would not fit. Only whole columns are printed. printTime is
    // the time shown in the footer. With a ruler that measures, the number and time columns
    // are widened, at the channel columns' cost and no further than the page's right edge,
    // until their texts fit whole at the page's font height, the values of each channel
    // column are fitted to their cells at one height, every other text to its own cell
    // (ListCellFit.h), and the footer keeps to the paper (ListFooter.h).
    ListPage PrintPage(int width, int height, int page, int fitMode, int64_t printTime,
                       const ListRuler& ruler = {}) const;
    // Page n of a continuous print: as PrintPage with the top row (n - 1) pages further on.
    ListPage PrintContinuousPage(int width, int height, int page, int fitMode, int64_t printTime,
                                 const ListRuler& ruler = {});
    // The printed column widths for a page width.
    std::vector<int> PrintedWidths(int width, int fitMode) const;

    // The cell text of a channel at t ("----" when unreadable); red when outside the alarm
    // limits.
    std::string CellText(int channel, int64_t t, bool* red) const;

  private:
    // What a channel's cells are shown with, read once per page.
    struct CellFormat {
        std::string format;
        float low;
        float high;
    };
    CellFormat FormatOf(int channel) const;
    std::string CellText(int channel, const CellFormat& format, int64_t t, bool* red) const;
    int64_t Clamp(int64_t t) const;
    // t within the file, moved back onto the record grid.
    int64_t OnRecord(int64_t t) const;
    // The first and the last row in the file of the step grid through the top row, and t
    // (a grid time) held between them.
    int64_t FirstRow() const;
    int64_t LastRow() const;
    int64_t WithinRows(int64_t t) const;
    // t moved on by that many step spans.
    int64_t StepsOn(int64_t t, int64_t steps) const;
    void ComputeWidths();
    bool IsShown(int channel) const;
    // Shown channel columns from the first channel on: channel and left edge, up to right.
    struct Column {
        int channel;
        int left;
        int right;
    };
    // With whole, a column that would end right of `right` ends the list.
    std::vector<Column> ChannelColumns(const std::vector<int>& widths, int right,
                                       bool whole = false) const;
    // The screen width of the columns a printed page fits: number, time and the first
    // kFittedChannels shown channel columns from the first channel column on.
    int64_t FittedWidth() const;
    ListText HeaderText(int column) const;
    // The times of the rows of a printed page, from the top row on.
    std::vector<int64_t> PageRowTimes() const;
    // The number and time columns of a printed page widened to what their captions and the
    // page's rows need at fontHeight inside their insets, as far as the page's width holds
    // them, the number column first, but leaving the time column room for its texts at six
    // points where the page holds both there; the channel columns give up what the page has no
    // room for, in proportion to their widths.
    void MakeRoomForNumberAndTime(std::vector<int>& printed, int width, int inset, int fontHeight,
                                  const ListRuler& ruler) const;
    // The captions are inset from their column borders: number and time by inset, the
    // channels by channelInset.
    void AddHeader(ListPage& page, const std::vector<int>& widths,
                   const std::vector<Column>& columns, int rowHeight, int inset, int channelInset,
                   int fontHeight) const;
    void AddRows(ListPage& page, const std::vector<int>& widths, const std::vector<Column>& columns,
                 int rowHeight, int rows, int inset, int fontHeight, bool systemFace) const;
    // The texts of a printed page fitted to their cells: the values of each channel column at
    // one height, the values' own (fontHeight in systemFace) where all of them fit; every other
    // text on its own. Texts of which nothing fits are left out.
    void FitTexts(ListPage& items, const std::vector<Column>& columns, int rowHeight, int inset,
                  int fontHeight, bool systemFace, const ListRuler& ruler) const;

    const CChartSource* m_file = nullptr;
    std::vector<int> m_widths{kNumberWidth, kTimeWidth, kSentinelWidth};
    int m_step = 1;
    int m_resizeX = 0;
    bool m_resizing = false;
    int m_border = -1;
    int m_firstChannel = 0;
    int64_t m_selStart = 0;
    int64_t m_selEnd = 0;
    bool m_realtime = false;
    bool m_follow = false;
    int64_t m_top = 0;
    int m_channels = 1;
    int m_interval = 1;
    int64_t m_start = 0;
    int64_t m_end = 0;
};
