/*
 * Lays out a table of recorded values, one row per time step and one column per channel, as lists
 * of drawing items for the screen or a printed page. SetFile supplies the times, channels and
 * widths that the rest works from, so it comes first. m_top is the time of the first row and also
 * fixes the grid: rows lie whole steps from it, and scrolling, clicking and printing reckon from
 * there. Screen and PrintPage share ChannelColumns, AddHeader and AddRows; printing also scales
 * the widths and, given a measuring ruler, fits the texts to the paper.
 */
#include "reports/CListModel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "charts/ValueText.h"
#include "platform/CodePage.h"
#include "platform/Numeric.h"
#include "platform/TimeFormats.h"
#include "reports/ListFooter.h"

namespace {

constexpr int kBorderSlack = 2;  // a border is hit within [border - 2, border + 2)

ChartRect Narrowed(ChartRect r, int inset) {
    r.left += inset;
    r.right -= inset;
    return r;
}

ListItem Line(int x1, int y1, int x2, int y2, ListColour colour, int width) {
    ListItem item;
    item.kind = ListItem::Line;
    item.rect = {x1, y1, x2, y2};
    item.colour = colour;
    item.width = width;
    return item;
}

ListItem Fill(const ChartRect& r, ListColour colour) {
    ListItem item;
    item.kind = ListItem::Fill;
    item.rect = r;
    item.colour = colour;
    return item;
}

ListItem Text(ListItem::Kind kind, const ChartRect& r, ListText text, ListColour colour,
              int fontHeight, bool systemFace) {
    ListItem item;
    item.kind = kind;
    item.rect = r;
    item.text = std::move(text);
    item.colour = colour;
    item.fontHeight = fontHeight;
    item.systemFace = systemFace;
    return item;
}

// The kind is left at ListText's default, and FitTexts finds cell values only by the kind Plain.
ListText Plain(std::string text) {
    ListText t;
    t.text = std::move(text);
    return t;
}

}  // namespace

// The model keeps only the pointer, so the file must outlive its use here. A null file changes
// nothing. A new file with the same channel count keeps the widths, including those the user has
// dragged.
void CListModel::SetFile(const CChartSource* file, int visibleHeight) {
    if (file == nullptr)
        return;
    const bool sameChannels = m_file != nullptr && file->GetChannelCount() == m_channels;
    m_file = file;
    m_channels = std::max(1, file->GetChannelCount());
    m_start = file->GetStartTime();
    m_end = std::max(file->GetEndTime(), m_start);
    m_interval = std::max(1, file->GetInterval());
    if (!sameChannels)
        ComputeWidths();
    m_firstChannel = std::min(m_firstChannel, m_channels - 1);
    // Outside realtime the list returns to the first record; in realtime the top stays where it
    // was and is only moved onto a record of the new range.
    if (!m_realtime)
        m_top = m_start;
    m_top = OnRecord(m_top);
    // Following puts the last row near the bottom: if 20 rows fit, the top goes 20 - 4 = 16 rows
    // before the last one. A list shorter than that starts at its first row.
    if (m_follow)
        m_top =
            WithinRows(StepsOn(LastRow(), -static_cast<int64_t>(visibleHeight / kRowHeight - 4)));
}

// Slot 0 is the number, slot 1 the time, channel i has slot i + 2 and the final slot is a
// sentinel, hence channels + 3 entries. A channel in state 2 is hidden and gets width 0.
void CListModel::ComputeWidths() {
    m_widths.assign(static_cast<size_t>(m_channels) + 3, 0);
    m_widths[0] = kNumberWidth;
    m_widths[1] = kTimeWidth;
    for (int i = 0; i < m_channels; ++i) {
        const size_t bytes =
            FieldText(m_file->GetChannelName(i)).size() + FieldText(m_file->GetUnitText(i)).size();
        // Nine pixels per byte of name and unit together: 8 bytes of name and 4 of unit ask for
        // 108, unless the minimum is larger.
        const int w = std::max(kMinChannelWidth, static_cast<int>(9 * bytes));
        m_widths[static_cast<size_t>(i) + 2] = m_file->GetChannelState(i) == 2 ? 0 : w;
    }
    m_widths.back() = kSentinelWidth;
}

// StepSpan is used as a divisor, so the step must not fall to 0.
void CListModel::SetStep(int step) {
    m_step = std::max(1, step);
}

int64_t CListModel::Clamp(int64_t t) const {
    return std::max(m_start, std::min(t, m_end));
}

// Rounds down to a record: with start 100, interval 10 and a later end, 137 becomes 130. Times
// outside the file are first brought to its nearer end.
int64_t CListModel::OnRecord(int64_t t) const {
    return m_start + (Clamp(t) - m_start) / m_interval * m_interval;
}

// The earliest row on the grid that passes through m_top. With start 0, a span of 10 and m_top 23
// the rows fall on 3, 13, 23 and so on, so this gives 3.
int64_t CListModel::FirstRow() const {
    return m_start + std::max<int64_t>(0, m_top - m_start) % StepSpan();
}

// Goes on from FirstRow by whole spans: with rows from 3 every 10 and the end at 50, the last row
// is 43, not 50.
int64_t CListModel::LastRow() const {
    const int64_t first = FirstRow();
    return m_end > first ? first + (m_end - first) / StepSpan() * StepSpan() : first;
}

int64_t CListModel::WithinRows(int64_t t) const {
    return std::clamp(t, FirstRow(), LastRow());
}

int64_t CListModel::RecordCount() const {
    return m_file ? (m_end - m_start) / m_interval + 1 : 0;
}

int64_t CListModel::StepSpan() const {
    return static_cast<int64_t>(m_interval) * m_step;
}

// Saturating: a step of any size over any interval neither wraps nor overflows.
int64_t CListModel::StepsOn(int64_t t, int64_t steps) const {
    // The sum is taken in double, which is exact for whole numbers up to 2^53. It is not confined
    // to the file; callers that need an existing row pass it through WithinRows.
    return SaturatingCast<int64_t>(static_cast<double>(t) +
                                   static_cast<double>(steps) * static_cast<double>(StepSpan()));
}

// The division drops the grid's offset, so the first row is 1 wherever the grid begins: with start
// 0 and span 10, times 3 and 13 give 1 and 2.
int64_t CListModel::RowNumber(int64_t t) const {
    return (t - m_start) / StepSpan() + 1;
}

// k is 1 for the row at m_top, since row 0 on the screen is the header. A k past the end gives the
// last row.
int64_t CListModel::RowTime(int k) const {
    return WithinRows(StepsOn(m_top, k - 1));
}

void CListModel::ScrollRows(int64_t n) {
    m_top = WithinRows(StepsOn(m_top, n));
}

// Moves the grid itself: m_top goes to the record at or before t, not to a row of the old grid,
// and the selection shrinks to that one record.
void CListModel::GoToTime(int64_t t) {
    m_top = OnRecord(t);
    m_selStart = m_selEnd = m_top;
}

// Past kMaxScrollRange records one thumb position stands for several records, which is why
// ThumbPosition and TrackThumb scale between the two.
int CListModel::ScrollRange() const {
    return static_cast<int>(std::min<int64_t>(RecordCount(), kMaxScrollRange));
}

int CListModel::ThumbPosition() const {
    const int64_t count = RecordCount();
    const int range = ScrollRange();
    if (count <= 0 || range <= 0)
        return 0;
    // Records before m_top as a share of all, scaled to the range: 250 of 1000 over a range of 100
    // gives 25.
    const double records = static_cast<double>((m_top - m_start) / m_interval);
    // Rounded, so that a thumb dragged to a position stands there again after the redraw.
    return std::min(range,
                    SaturatingCast<int>(std::round(records / static_cast<double>(count) * range)));
}

void CListModel::TrackThumb(int position, int height) {
    const int range = ScrollRange();
    // The reverse of ThumbPosition. A thumb at the very end gives one record too many, which
    // OnRecord brings back to the last.
    const double records =
        range > 0
            ? std::round(static_cast<double>(position) / range * static_cast<double>(RecordCount()))
            : 0.0;
    const int64_t t = OnRecord(SaturatingCast<int64_t>(static_cast<double>(m_start) +
                                                       records * static_cast<double>(m_interval)));
    // The nearest row of the grid in use, and no further down than the last full page.
    const int64_t first = FirstRow();
    const int64_t span = StepSpan();
    // Adding half a span rounds to the nearest row: with first 3, span 10 and t 29 this is 3 + 31
    // / 10 * 10 = 33.
    const int64_t row = t > first ? first + (t - first + span / 2) / span * span : first;
    // One row of the height is the header. If 21 rows fit, 20 hold data, and the top may go no
    // further than 19 rows before the last.
    const int64_t lastPage =
        WithinRows(StepsOn(LastRow(), -(std::max(1, height / kRowHeight - 1) - 1)));
    m_top = std::min(WithinRows(row), lastPage);
}

// The header takes one of the rows, so as many records as rows already do not fit: 20 rows show 19
// records.
bool CListModel::NeedsVerticalBar(int height) const {
    return m_file != nullptr && RecordCount() >= height / kRowHeight;
}

void CListModel::SetFirstChannel(int channel) {
    m_firstChannel = std::clamp(channel, 0, m_channels - 1);
}

bool CListModel::IsShown(int channel) const {
    return m_file != nullptr && m_file->GetChannelState(channel) != 2;
}

// Starts at m_firstChannel, right of the number and time columns. With those ending at 200, three
// channels of 100 and right at 420, whole gives 200-300 and 300-400; without it the third,
// 400-500, is added too, because it begins before the edge.
std::vector<CListModel::Column> CListModel::ChannelColumns(const std::vector<int>& widths,
                                                           int right, bool whole) const {
    std::vector<Column> columns;
    int x = widths[0] + widths[1];
    for (int ch = m_firstChannel; ch < m_channels && x < right; ++ch) {
        if (!IsShown(ch))
            continue;
        const int w = widths[static_cast<size_t>(ch) + 2];
        if (whole && x + w > right)
            break;
        columns.push_back({ch, x, x + w});
        x += w;
    }
    return columns;
}

std::vector<int> CListModel::Borders() const {
    std::vector<int> borders{m_widths[0], m_widths[0] + m_widths[1]};
    for (const Column& c : ChannelColumns(m_widths, kSentinelWidth))
        borders.push_back(c.right);
    return borders;
}

// Gives the slot in m_widths whose right border is under the pointer, or -1. Only the header row
// reacts. Where two borders are close enough for both to be hit, the left one wins.
int CListModel::BorderAt(int x, int y) const {
    if (y < 0 || y >= kRowHeight)
        return -1;
    auto hit = [x](int border) { return x >= border - kBorderSlack && x < border + kBorderSlack; };
    if (hit(m_widths[0]))
        return 0;
    if (hit(m_widths[0] + m_widths[1]))
        return 1;
    for (const Column& c : ChannelColumns(m_widths, kSentinelWidth))
        if (hit(c.right))
            return c.channel + 2;
    return -1;
}

// m_border, the slot to resize, has to be set beforehand; a negative one refuses the drag.
bool CListModel::BeginResize(int x) {
    if (m_border < 0)
        return false;
    m_resizing = true;
    m_resizeX = x;
    return true;
}

void CListModel::ResizeTo(int x) {
    if (!m_resizing || m_border < 0 || m_border >= static_cast<int>(m_widths.size()) - 1)
        return;
    int& width = m_widths[static_cast<size_t>(m_border)];
    const int w = width + (x - m_resizeX);
    // m_resizeX moves on only with an accepted width, so each call adds just the movement since
    // the last one. At the minimum it stays put, and the column widens again only once the pointer
    // is right of that point.
    if (w > kMinDragWidth - 1) {
        width = w;
        m_resizeX = x;
    } else {
        width = kMinDragWidth;
    }
}

// m_selStart is the anchor: a plain click sets both ends to the row, an extending one moves only
// m_selEnd. Header clicks are ignored, and a click below the last row takes the last row.
void CListModel::ClickRow(int y, bool extend) {
    const int k = y / kRowHeight;
    if (k <= 0 || m_file == nullptr)
        return;
    const int64_t t = RowTime(k);
    if (!extend)
        m_selStart = t;
    m_selEnd = t;
}

void CListModel::SelectAll() {
    m_selStart = m_start;
    m_selEnd = m_end;
}

void CListModel::GetSelection(int64_t* a, int64_t* b) const {
    *a = std::min(m_selStart, m_selEnd);
    *b = std::max(m_selStart, m_selEnd);
}

// A start of 0 counts as no selection. The range check also rejects a selection that reaches
// outside the current file, such as one made before another file was set.
bool CListModel::CanCopy() const {
    int64_t a = 0;
    int64_t b = 0;
    GetSelection(&a, &b);
    return m_file != nullptr && a != 0 && a >= m_start && b <= m_end;
}

// Fetched once per column by CopyText and AddRows, so that their row loops need not ask the file
// again for each cell.
CListModel::CellFormat CListModel::FormatOf(int channel) const {
    return {m_file->GetValueFormat(channel), m_file->GetAlarmLow(channel),
            m_file->GetAlarmHigh(channel)};
}

std::string CListModel::CellText(int channel, int64_t t, bool* red) const {
    return CellText(channel, FormatOf(channel), t, red);
}

// Limits count only when high is above low, so equal limits switch the colouring off. With 10 and
// 50 a value of 50 stays black and 50.5 turns red. Where GetValue fails the cell shows dashes and
// is not red.
std::string CListModel::CellText(int channel, const CellFormat& format, int64_t t,
                                 bool* red) const {
    float value = 0.0f;
    float percent = 0.0f;
    *red = false;
    if (!m_file->GetValue(channel, t, &value, &percent))
        return "----";
    *red = format.high > format.low && (value < format.low || value > format.high);
    return FormatChartValue(format.format, value);
}

// Writes tab-separated lines ending in CR LF, the heading first. It goes by records and takes
// every channel, so neither the row step nor hidden columns thin out the copy.
std::string CListModel::CopyText(const Texts& texts) const {
    if (!CanCopy())
        return {};
    int64_t a = 0;
    int64_t b = 0;
    GetSelection(&a, &b);
    std::string out = texts.timeCaption + "\t";
    for (int ch = 0; ch < m_channels; ++ch) {
        out += texts.name(FieldText(m_file->GetChannelName(ch)));
        const std::string unit = FieldText(m_file->GetUnitText(ch));
        if (!unit.empty())
            out += "(" + texts.unit(unit) + ")";
        out += "\t";
    }
    out += "\r\n";
    std::vector<CellFormat> formats;
    for (int ch = 0; ch < m_channels; ++ch)
        formats.push_back(FormatOf(ch));
    bool red = false;
    for (int64_t t = a; t <= b; t += m_interval) {
        out += " " + FormatLocalTime(t, timefmt::kDateTime);
        for (int ch = 0; ch < m_channels; ++ch)
            out += "\t" + CellText(ch, formats[static_cast<size_t>(ch)], t, &red);
        out += "\r\n";
    }
    return out;
}

// Counts rows from m_top, not from the file's start, and rounds up: if a page held 40 rows, 81
// rows would give (81 + 39) / 40 = 3.
int CListModel::PageCount() const {
    if (m_file == nullptr)
        return 0;
    const int64_t rows = (m_end - m_top) / StepSpan() + 1;
    return static_cast<int>((rows + kPrintPageRows - 1) / kPrintPageRows);
}

// Columns are numbered like the slots of m_widths. The unit is kept apart from the name, and
// turning either kind into final text is left to whoever shows or measures the item.
ListText CListModel::HeaderText(int column) const {
    ListText t;
    if (column < 2) {
        t.kind = ListText::Caption;
        t.caption = column == 0 ? kNumberCaption : kTimeCaption;
        return t;
    }
    t.kind = ListText::Stored;
    t.text = FieldText(m_file->GetChannelName(column - 2));
    t.unit = FieldText(m_file->GetUnitText(column - 2));
    return t;
}

void CListModel::AddHeader(ListPage& page, const std::vector<int>& widths,
                           const std::vector<Column>& columns, int rowHeight, int inset,
                           int channelInset, int fontHeight) const {
    const int w0 = widths[0];
    const int w1 = widths[1];
    page.push_back(Text(ListItem::TextIn, Narrowed({0, 0, w0, rowHeight}, inset), HeaderText(0),
                        ListColour::Black, fontHeight, false));
    page.push_back(Text(ListItem::TextIn, Narrowed({w0, 0, w0 + w1, rowHeight}, inset),
                        HeaderText(1), ListColour::Black, fontHeight, false));
    for (const Column& c : columns)
        page.push_back(Text(ListItem::TextIn,
                            Narrowed({c.left, 0, c.right, rowHeight}, channelInset),
                            HeaderText(c.channel + 2), ListColour::Black, fontHeight, false));
}

// Row 0 is the header, so data row k starts at k * rowHeight. The loop ends at the given number of
// rows or at the file's end, whichever comes first.
void CListModel::AddRows(ListPage& page, const std::vector<int>& widths,
                         const std::vector<Column>& columns, int rowHeight, int rows, int inset,
                         int fontHeight, bool systemFace) const {
    std::vector<CellFormat> formats;
    for (const Column& c : columns)
        formats.push_back(FormatOf(c.channel));
    const int w0 = widths[0];
    const int w1 = widths[1];
    int64_t t = m_top;
    for (int k = 1; k <= rows && t <= m_end; ++k, t = StepsOn(t, 1)) {
        const int y = k * rowHeight;
        const int y2 = y + rowHeight;
        page.push_back(Text(ListItem::TextIn, Narrowed({0, y, w0, y2}, inset),
                            Plain(std::to_string(RowNumber(t))), ListColour::Black, fontHeight,
                            systemFace));
        page.push_back(Text(ListItem::TextIn, Narrowed({w0, y, w0 + w1, y2}, inset),
                            Plain(FormatLocalTime(t, timefmt::kDateTime)), ListColour::Black,
                            fontHeight, systemFace));
        for (size_t i = 0; i < columns.size(); ++i) {
            const Column& c = columns[i];
            bool red = false;
            std::string text = CellText(c.channel, formats[i], t, &red);
            page.push_back(Text(ListItem::TextIn, Narrowed({c.left, y, c.right, y2}, inset),
                                Plain(std::move(text)), red ? ListColour::Red : ListColour::Black,
                                fontHeight, systemFace));
        }
    }
}

// Items are listed from back to front: fills, selection frame, grid lines, then texts, so drawing
// them in order keeps the texts on top. Without a file only the background is given.
ListPage CListModel::Screen(int width, int height) const {
    ListPage page;
    const int rh = kRowHeight;
    page.push_back(Fill({0, 0, width, height}, ListColour::Highlight));
    page.push_back(Fill({0, 0, width - 1, rh}, ListColour::Face));
    page.push_back(Fill({0, 0, m_widths[0], height}, ListColour::Face));
    if (m_file == nullptr)
        return page;
    const int rows = height / rh;
    if (m_selStart >= m_start) {
        // Rows far off the screen are kept just outside it, so the pixels stay in range.
        auto screenRow = [&](int64_t t) {
            return static_cast<int>(
                std::clamp<int64_t>(RowNumber(t) - RowNumber(m_top) + 1, -1, rows + 1));
        };
        const int a = std::min(screenRow(m_selStart), screenRow(m_selEnd));
        const int m = std::max(screenRow(m_selStart), screenRow(m_selEnd));
        ListItem frame;
        frame.kind = ListItem::DottedFrame;
        frame.rect = {0, a * rh, width, (m + 1) * rh + 1};
        // A selection that starts above the visible rows would run across the header, so its frame
        // begins at the header's lower edge instead.
        if (frame.rect.bottom > rh && frame.rect.top < rh)
            frame.rect.top = rh;
        page.push_back(frame);
    }
    for (int y = 0; y < height; y += rh)
        page.push_back(Line(0, y, width, y, ListColour::Shadow, 1));
    page.push_back(Line(0, 0, 0, height, ListColour::Shadow, 1));
    for (int x : Borders()) {
        // Borders come from left to right, so the first one off the screen ends the loop.
        if (x >= width)
            break;
        page.push_back(Line(x, 0, x, height, ListColour::Shadow, 1));
    }
    const int fontHeight = static_cast<int>(rh * 0.7);
    const int inset = static_cast<int>(rh * 0.2);
    const std::vector<Column> columns = ChannelColumns(m_widths, width);
    AddHeader(page, m_widths, columns, rh, inset, 2, fontHeight);
    AddRows(page, m_widths, columns, rh, rows - 1, inset, fontHeight, false);
    return page;
}

// Hidden channels are passed over without counting, so the sum covers up to kFittedChannels
// columns that are really shown.
int64_t CListModel::FittedWidth() const {
    int64_t sum = int64_t{m_widths[0]} + m_widths[1];
    int shown = 0;
    for (int ch = m_firstChannel; ch < m_channels && shown < kFittedChannels; ++ch) {
        if (!IsShown(ch))
            continue;
        sum += m_widths[static_cast<size_t>(ch) + 2];
        ++shown;
    }
    return sum;
}

// Each width is scaled by width / span: with 800 screen pixels to fit on a page 4000 wide, a
// column of 100 becomes 500. Hidden channels get 0, and the sentinel is not scaled.
std::vector<int> CListModel::PrintedWidths(int width, int fitMode) const {
    std::vector<int> printed(m_widths.size(), 0);
    const size_t columns = static_cast<size_t>(m_channels) + 2;
    auto shownWidth = [this](size_t i) {
        return i >= 2 && !IsShown(static_cast<int>(i) - 2) ? 0 : m_widths[i];
    };
    // Fit mode 1 scales the screen's pixels, but never so far that the fitted columns leave
    // the page.
    const int64_t fitted = FittedWidth();
    const double span =
        static_cast<double>(fitMode == 1 ? std::max<int64_t>(kFitWidth, fitted) : fitted);
    for (size_t i = 0; i < columns; ++i)
        printed[i] =
            span > 0 ? SaturatingCast<int>(static_cast<double>(shownWidth(i)) * width / span) : 0;
    printed.back() = kSentinelWidth;
    return printed;
}

// Has to step exactly as AddRows does, because the number and time columns are measured on these
// rows and must suit the ones printed.
std::vector<int64_t> CListModel::PageRowTimes() const {
    std::vector<int64_t> times;
    int64_t t = m_top;
    for (int k = 1; k <= kPrintPageRows && t <= m_end; ++k, t = StepsOn(t, 1))
        times.push_back(t);
    return times;
}

void CListModel::MakeRoomForNumberAndTime(std::vector<int>& printed, int width, int inset,
                                          int fontHeight, const ListRuler& ruler) const {
    // What the captions and the page's rows of the two columns need at a height inside their
    // insets, and a pixel more: a centred text may land half a pixel to either side.
    const std::vector<int64_t> times = PageRowTimes();
    auto needs = [&](int height) {
        std::array<int, 2> need{ruler.Needed(ruler.shown(HeaderText(0)), height, false),
                                ruler.Needed(ruler.shown(HeaderText(1)), height, false)};
        for (int64_t t : times) {
            need[0] = std::max(need[0], ruler.Needed(std::to_string(RowNumber(t)), height, true));
            need[1] = std::max(need[1],
                               ruler.Needed(FormatLocalTime(t, timefmt::kDateTime), height, true));
        }
        // With an inset of 20, a text 300 wide needs 300 + 40 + 1 = 341.
        for (int& n : need)
            n += 2 * inset + 1;
        return need;
    };
    const std::array<int, 2> need = needs(fontHeight);
    if (need[0] <= printed[0] && need[1] <= printed[1])
        return;
    // The channel columns on the page give up what the page's free width does not hold.
    int64_t channels = 0;
    // Summed before the two columns widen: afterwards the channels would start further right, and
    // some might no longer count as whole.
    for (const Column& c : ChannelColumns(printed, width, true))
        channels += c.right - c.left;
    for (size_t i = 0; i < 2; ++i)
        printed[i] = std::max(printed[i], need[i]);
    // No column runs past the page's right edge. The number column widens first, but where the
    // page holds both at six points it leaves the time column the room for its texts there.
    if (int64_t{printed[0]} + printed[1] > width) {
        const std::array<int, 2> least = needs(std::min(fontHeight, ruler.Smallest()));
        // With width 100, needs of 50 and 90 and least needs of 20 and 60, the number column drops
        // to 40 and the time column gets the remaining 60.
        if (int64_t{least[0]} + least[1] <= width)
            printed[0] = std::min(printed[0], width - least[1]);
        printed[0] = std::min(printed[0], width);
        printed[1] = width - printed[0];
    }
    // On a page 1000 wide, if number and time grow from 300 to 400 beside channels of 650, the
    // free 50 is used up first and 50 more is taken. The channels then keep 600 / 650 of their
    // widths.
    const int64_t taken = int64_t{printed[0]} + printed[1] + channels - width;
    if (taken <= 0 || channels <= 0)
        return;
    const double kept = static_cast<double>(std::max<int64_t>(0, channels - taken)) / channels;
    for (size_t i = 2; i + 1 < printed.size(); ++i)
        printed[i] = SaturatingCast<int>(printed[i] * kept);
}

// Needs the same columns, rowHeight and inset the items were laid out with, since a value is
// matched to its column by the edges of its cell. Values are gathered in a first pass, because a
// column's common height must be known before any of them is fitted.
void CListModel::FitTexts(ListPage& items, const std::vector<Column>& columns, int rowHeight,
                          int inset, int fontHeight, bool systemFace,
                          const ListRuler& ruler) const {
    // The values of a channel column: the plain texts below the header row in its cells.
    auto columnOf = [&](const ListItem& item) {
        if (item.kind != ListItem::TextIn || item.text.kind != ListText::Plain ||
            item.rect.top < rowHeight)
            return columns.end();
        return std::find_if(columns.begin(), columns.end(), [&](const Column& c) {
            const ChartRect cell = Narrowed({c.left, 0, c.right, 0}, inset);
            return item.rect.left == cell.left && item.rect.right == cell.right;
        });
    };
    std::vector<std::vector<std::string>> values(columns.size());
    for (const ListItem& item : items)
        if (const auto c = columnOf(item); c != columns.end())
            values[static_cast<size_t>(c - columns.begin())].push_back(ruler.shown(item.text));
    // One height per column.
    std::vector<int> heights;
    for (size_t i = 0; i < columns.size(); ++i) {
        const Column& c = columns[i];
        const int room = Narrowed({c.left, 0, c.right, 0}, inset).Width();
        heights.push_back(ValuesHeight(ruler, values[i], room, fontHeight, systemFace));
    }
    ListPage fitted;
    for (ListItem& item : items) {
        const auto c = columnOf(item);
        // Number, time and header texts belong to no entry of columnOf and are fitted one by one.
        // A text whose fitting returns false is left off the page.
        const bool drawn =
            item.kind != ListItem::TextIn ||
            (c != columns.end()
                 ? FitValue(ruler, item, inset, heights[static_cast<size_t>(c - columns.begin())])
                 : FitItem(ruler, item, inset));
        if (drawn)
            fitted.push_back(std::move(item));
    }
    items = std::move(fitted);
}

// The page number only goes into the footer; which rows appear depends on m_top alone, so the
// caller has to place it first.
ListPage CListModel::PrintPage(int width, int height, int page, int fitMode, int64_t printTime,
                               const ListRuler& ruler) const {
    ListPage items;
    if (m_file == nullptr)
        return items;
    // The table's 41 rows, header included, take 92 percent of the height and leave the rest for
    // the footer. A height of 6000 gives 5520 / 41, cut to 134, so the table ends at 5494 and the
    // footer starts at 5628.
    const int L = static_cast<int>(height * 0.92 / 41);
    const int fontHeight = static_cast<int>(L * 0.6);
    const int inset = static_cast<int>(L * 0.2);
    std::vector<int> printed = PrintedWidths(width, fitMode);
    // Has to come before the columns are laid out, since it changes the widths they are built
    // from.
    if (ruler.Measures())
        MakeRoomForNumberAndTime(printed, width, inset, fontHeight, ruler);
    const int bottom = 41 * L;
    for (int k = 0; k <= 41; ++k)
        items.push_back(Line(0, k * L, width, k * L, ListColour::Black, 5));
    items.push_back(Line(0, 0, 0, bottom, ListColour::Black, 5));
    // Only whole columns are printed: a column the page would cut is left off, not shown empty.
    const std::vector<Column> columns = ChannelColumns(printed, width, true);
    std::vector<int> borders{printed[0], printed[0] + printed[1]};
    for (const Column& c : columns)
        borders.push_back(c.right);
    for (int x : borders)
        if (x <= width)
            items.push_back(Line(x, 0, x, bottom, ListColour::Black, 5));
    // On paper the channel captions keep the same margin as every other text, so that
    // neighbouring captions stay apart.
    AddHeader(items, printed, columns, L, inset, inset, fontHeight);
    AddRows(items, printed, columns, L, kPrintPageRows, inset, fontHeight, true);
    // Runs before the footer is added, so that only the table's texts go through it; FooterItems
    // gets the ruler itself.
    if (ruler.Measures())
        FitTexts(items, columns, L, inset, fontHeight, true, ruler);
    items.push_back(Line(width - 2, 0, width - 2, bottom, ListColour::Black, 5));
    ListFooter footer;
    footer.width = width;
    footer.top = 42 * L;
    footer.margin = L;
    footer.fontHeight = fontHeight;
    footer.device.kind = ListText::Stored;
    footer.device.caption = kDeviceCaption;
    footer.device.text = FieldText(m_file->GetDeviceName());
    footer.printTime.kind = ListText::Caption;
    footer.printTime.caption = kPrintTimeCaption;
    footer.printTime.text = FormatLocalTime(printTime, timefmt::kDateTime);
    footer.page.kind = ListText::Page;
    footer.page.caption = kPageCaption;
    footer.page.number = page;
    const ListPage footerItems = FooterItems(footer, ruler);
    items.insert(items.end(), footerItems.begin(), footerItems.end());
    return items;
}

// Borrows m_top for one page and puts it back, so the list does not scroll. Page 1 starts at the
// current top and page 3 two full pages of rows further on. Whole steps keep the grid, so row
// numbers run on from page to page.
ListPage CListModel::PrintContinuousPage(int width, int height, int page, int fitMode,
                                         int64_t printTime, const ListRuler& ruler) {
    const int64_t top = m_top;
    m_top = StepsOn(m_top, static_cast<int64_t>(page - 1) * kPrintPageRows);
    ListPage items = PrintPage(width, height, page, fitMode, printTime, ruler);
    m_top = top;
    return items;
}
