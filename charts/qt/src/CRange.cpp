/*
 * Draws the history of one channel on a round 24-hour chart, with ring values, hour numbers and
 * captions, on screen or on a printed page. On screen the order is CreateBuffers, DrawScale,
 * DrawCurve: the scale repaints the background and so wipes an earlier curve. DrawCurve presents
 * the drawing into m_window, and a Present of m_window must follow for the widget to repaint.
 * Print uses a model of its own and no buffers. The time window in m_start and m_end is shared by
 * both ways.
 */
#include "charts/CRange.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>
#include <ctime>

#include "charts/CGdiPainter.h"
#include "charts/PaperInk.h"
#include "charts/ValueText.h"
#include "lang/LangText.h"
#include "platform/TimeFormats.h"

namespace {

enum Text : uint32_t {
    kChannelCaption = 61247,  // "通道%d"
    kPrintTime = 61265,
    kTimeRange = 61266,
    kRangeCaption = 61312,  // "量程:%.3f ~ %.3f"
    kOperator = 61313,
    kChannelLine = 61314,
};

const char* const kFace = "Times New Roman";
constexpr int kScaleFont = 14;
constexpr int kCaptionFont = 16;
constexpr int kRingLabelClearance = 4;  // pixels between two turned ring values
constexpr int kCaptionRows = 4;
constexpr int kCaptionStep = 20;    // pixels from one caption row to the next
constexpr int kCaptionIndent = 10;  // of the window's end under its start
constexpr int kCaptionEdge = 6;     // kept free at the chart's right and bottom edges
constexpr double kScreenDotTurn = 6.2831852;

QString Filled(uint32_t id, long long n) {
    return QString::fromStdString(FillNumbers(ResString(id).toStdString(), {n}));
}

QString Time(int64_t t, const char* format = timefmt::kDateTime) {
    return QString::fromStdString(FormatLocalTime(t, format));
}

}  // namespace

CRange::CRange(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CRange::~CRange() = default;

// A null file is ignored and the former one stays; drawing is left to a later Relayout.
void CRange::SetFile(const CChartSource* file) {
    if (file)
        m_model.SetFile(file);
}

void CRange::CreateBuffers() {
    // The disc comes first, because rings, spokes, labels and captions are all measured from it.
    m_model.SetDisc(CRoundChartModel::FitHistory(width(), height(), kMargin, kMargin));
    const ChartRect client{0, 0, width(), height()};
    // Dropped before m_window is replaced, since it holds a pointer to that buffer as its target.
    m_drawing.reset();
    m_window = std::make_unique<CMemDC>(static_cast<QWidget*>(this), client);
    m_drawing = std::make_unique<CMemDC>(m_window.get(), client);
}

void CRange::DrawScale() {
    const CChartSource* file = m_model.GetFile();
    if (!m_drawing || !file)
        return;
    const ChartDisplay d = file->GetDisplay();
    const QColor grid = CGdiPainter::Colour(d.gridColour);
    const QColor text = CGdiPainter::Colour(CGdiPainter::Complement(d.backColour));
    const RoundDisc& disc = m_model.Disc();
    const double q = m_model.RingWidth();
    CGdiPainter p(m_drawing->Image());
    p.FillRect({0, 0, width(), height()}, CGdiPainter::Colour(d.backColour));
    for (const ChartPoint& dot : m_model.Dots(disc.radius, kScreenDotTurn))
        p.SetPixel(dot.x, dot.y, grid);
    for (int r : m_model.RingRadii(1))
        p.Circle(disc.cx, disc.cy, r, grid);
    // 96 spokes, four to the hour, make a turn of 24 hours with one spoke each quarter; full hours
    // get the wider pen.
    for (const RoundSpoke& s : m_model.Spokes(96, 4))
        p.Line(s.from.x, s.from.y, s.to.x, s.to.y, grid, s.hour ? 2 : 1);
    const QFont font = ScaleFont();
    // With base 0 the numbers keep their places, while the chart in CRRange takes its base from
    // the file's end time.
    for (const RoundText& t : m_model.HourNumbers(disc.radius + q, 0))
        p.TextTurned(t.at.x, t.at.y, QString::fromStdString(t.text), text, font, t.escapement);
    for (const RoundText& t : ShownRingLabels())
        p.TextTurned(t.at.x, t.at.y, QString::fromStdString(t.text), text, font, t.escapement);
    const Captions captions = CaptionLayout();
    for (const auto& [at, line] : captions.lines)
        p.TextAt(at.x, at.y, line, text, captions.font);
}

QFont CRange::ScaleFont() {
    return CGdiPainter::Font(kFace, kScaleFont);
}

// The labels stand on the right-hand horizontal, turned by 45 degrees: two neighbours a ring
// apart are q sin 45 apart across their lines.
std::vector<RoundText> CRange::ShownRingLabels() const {
    const CChartSource* file = m_model.GetFile();
    if (!file)
        return {};
    std::vector<RoundText> labels =
        m_model.RingLabels(file->GetRangeLow(m_channel), file->GetRangeHigh(m_channel), 0.0);
    const double apart = m_model.RingWidth() * std::sin(CRoundChartModel::kTurn / 8);
    const int lineHeight = QFontMetrics(ScaleFont()).height() + kRingLabelClearance;
    // Shows one label in so many. Rings 20 pixels apart leave 14.1 across the lines; a line of 16
    // plus the clearance of 4 needs 20, and 20 / 14.1 rounds up to 2. A disc without ring width
    // gives 1 instead of a division by zero.
    const int every = apart > 0.0 ? static_cast<int>(std::ceil(lineHeight / apart)) : 1;
    std::vector<RoundText> shown;
    const int last = static_cast<int>(labels.size()) - 1;
    // Counted back from the last label, so that one is always kept: 11 labels at every third give
    // 10, 7, 4 and 1. An empty list makes last -1 and the loop does not run.
    for (int i = 0; i <= last; ++i)
        if ((last - i) % std::max(every, 1) == 0)
            shown.push_back(labels[static_cast<size_t>(i)]);
    return shown;
}

// The captions stand below and right of the disc, at X = w - w / 2 + R, Y = h - R / 2 when they
// fit there; otherwise they move up and left as far as the disc with its hour numbers allows,
// and a room still too narrow takes a smaller face.
CRange::Captions CRange::CaptionLayout() const {
    Captions c;
    const CChartSource* file = m_model.GetFile();
    if (!file)
        return c;
    const float lo = file->GetRangeLow(m_channel);
    const float hi = file->GetRangeHigh(m_channel);
    const QString texts[] = {
        Filled(kChannelCaption, m_channel + 1),
        QString::fromStdString(FillValues(ResString(kRangeCaption).toStdString(), {lo, hi})),
        ResString(kTimeRange) + Time(m_start), "=>" + Time(m_end)};
    const int indents[] = {0, 0, 0, kCaptionIndent};
    const RoundDisc& disc = m_model.Disc();
    const int w = width();
    const int h = height();
    // The second term keeps all four rows in the window. At h = 600 a radius of 250 gives min(475,
    // 514) = 475, while a radius of 100 gives min(550, 514) = 514.
    int y = std::min(h - disc.radius / 2, h - kCaptionRows * kCaptionStep - kCaptionEdge);
    // The disc's reach, hour numbers included, beside the captions' first row.
    const double reach = disc.radius + m_model.RingWidth() + 2 * kScaleFont;
    // How far the first row lies below the centre; a row above it counts as 0, where the disc is
    // widest.
    const double dy = std::max(0, y - disc.cy);
    // Half the chord at that row: a reach of 250 and dy of 150 leave 200 to the right of the
    // centre. A row wholly below the disc would make the root negative, so it is held at 0.
    const int discRight =
        disc.cx + static_cast<int>(std::ceil(std::sqrt(std::max(0.0, reach * reach - dy * dy))));
    const int right = w - kCaptionEdge;
    // Measured from the leftmost start allowed. With w = 800, radius 250 and discRight 600 that is
    // 794 - 600 - 10 = 184; taking off the indent lets the indented last row fit as well.
    const int room = right - std::min(discRight, w - w / 2 + disc.radius) - kCaptionIndent;
    c.font = CGdiPainter::FontToFit(CGdiPainter::Font(kFace, kCaptionFont),
                                    QStringList(std::begin(texts), std::end(texts)), room);
    const QFontMetrics metrics(c.font);
    int widest = 0;
    for (int i = 0; i < kCaptionRows; ++i)
        widest = std::max(widest, indents[i] + metrics.horizontalAdvance(texts[i]));
    // The usual place unless the widest row would cross the right edge: in the same window a width
    // of 184 moves x from 650 to 610. The outer max keeps x from going left of the window.
    const int x = std::max(std::min(w - w / 2 + disc.radius, right - widest), 0);
    for (int i = 0; i < kCaptionRows; ++i)
        c.lines.push_back({{x + indents[i], y + i * kCaptionStep}, texts[i]});
    return c;
}

// Changes the stored window itself, so later drawing and printing see the narrowed times; it is
// never widened again here. The file must not be null, which DrawCurve and Print test before they
// call.
void CRange::ClampWindow() {
    const CChartSource* file = m_model.GetFile();
    m_start = std::max(m_start, file->GetStartTime());
    m_end = std::min(m_end, file->GetEndTime());
}

void CRange::DrawCurve() {
    const CChartSource* file = m_model.GetFile();
    if (!m_drawing || !file)
        return;
    ClampWindow();
    {
        // The block destroys p before Present reads the image.
        CGdiPainter p(m_drawing->Image());
        p.Polyline(m_model.HistoryCurve(m_channel, m_start, m_end),
                   CGdiPainter::Colour(file->GetChannelColour(m_channel)), 1);
    }
    m_drawing->Present();
}

void CRange::Relayout() {
    CreateBuffers();
    DrawScale();
    DrawCurve();
    // Needed even though DrawCurve has presented: that reached m_window only, and without a file
    // not even that. This queues the widget's paint.
    m_window->Present();
}

void CRange::Print(QPainter& painter, int left, int top, int right, int bottom) {
    const CChartSource* file = m_model.GetFile();
    if (!file)
        return;
    const int w = right - left;
    const int g = bottom - top;
    const int m = std::min(w, g);
    // A separate model, so that fitting the disc to the page leaves the screen's disc alone.
    CRoundChartModel page;
    page.SetFile(file);
    page.SetDisc(CRoundChartModel::FitPage(w, g));
    const RoundDisc& disc = page.Disc();
    const double q = page.RingWidth();
    const ChartDisplay d = file->GetDisplay();
    const QColor grid = CGdiPainter::Colour(d.gridColour);
    const QColor ink(0, 0, 0);
    CGdiPainter p(painter);
    p.Circle(disc.cx, disc.cy, disc.radius, grid);
    for (int r : page.RingRadii(0))
        p.Circle(disc.cx, disc.cy, r, grid, 1, CGdiPainter::Dot);
    // On paper the hours are told apart by solid against dotted lines, not by pen width.
    for (const RoundSpoke& s : page.Spokes(96, 4))
        p.Line(s.from.x, s.from.y, s.to.x, s.to.y, grid, 1, CGdiPainter::Copy,
               s.hour ? CGdiPainter::Solid : CGdiPainter::Dot);
    // Type sizes follow the shorter side of the page: with m = 2080 the hours get 60 and the ring
    // values 38.
    const QFont hours = CGdiPainter::Font(kFace, (12 * m) / 416, 300);
    for (const RoundText& t : page.HourNumbers(disc.radius + q, 0))
        p.TextTurned(t.at.x, t.at.y, QString::fromStdString(t.text), ink, hours, t.escapement);
    const QFont values = CGdiPainter::Font(kFace, (12 * m) / 650, 300);
    for (const RoundText& t :
         page.RingLabels(file->GetRangeLow(m_channel), file->GetRangeHigh(m_channel), 0.7))
        p.TextTurned(t.at.x, t.at.y, QString::fromStdString(t.text), ink, values, t.escapement);
    const QFont header = CGdiPainter::Font(kFace, disc.radius / 16, 300);
    // The header lines run down the page, so each further line lies w / 40 more to the left: w =
    // 2000 gives 1950, 1900, 1850, 1800 and 1750.
    const int x = right - w / 40 - left;
    const int y = g / 16;
    const int down = -900;
    p.TextTurned(x, y, ResString(kOperator), ink, header, down);
    p.TextTurned(x - w / 40, y,
                 ResString(kPrintTime) + Time(static_cast<int64_t>(std::time(nullptr))), ink,
                 header, down);
    // Before the two lines that print the window, so that the times on paper are those of the
    // curve below.
    ClampWindow();
    p.TextTurned(x - w / 20, y, ResString(kTimeRange) + Time(m_start), ink, header, down);
    p.TextTurned(x - 3 * w / 40, y + g / 15, "=>" + Time(m_end, "%Y-%m-%d   %H:%M:%S"), ink, header,
                 down);
    p.TextTurned(x - w / 10, y, Filled(kChannelLine, m_channel + 1), ink, header, down);
    // The curve goes on last, over grid and text, with five times the channel's pen width: 2
    // becomes 10.
    p.Polyline(page.HistoryCurve(m_channel, m_start, m_end),
               CGdiPainter::Colour(PaperInk(file->GetChannelColour(m_channel))),
               5 * file->GetPenWidth(m_channel));
}

void CRange::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Until the first layout there is no image, and the opaque attribute means that Qt has not
    // cleared the background.
    if (m_window)
        p.drawImage(0, 0, m_window->Image());
    else
        p.fillRect(rect(), CGdiPainter::Face());
}

void CRange::resizeEvent(QResizeEvent*) {
    Relayout();
}
