#include "charts/CRange.h"

#include <algorithm>
#include <ctime>

#include "charts/CGdiPainter.h"
#include "charts/ValueText.h"
#include "lang/LangText.h"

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
const char* const kTimeFormat = "%Y-%m-%d %H:%M:%S";
constexpr int kScaleFont = 14;
constexpr int kCaptionFont = 16;
constexpr double kScreenDotTurn = 6.2831852;

QString Filled(uint32_t id, long long n) {
    return QString::fromStdString(FillNumbers(ResString(id).toStdString(), {n}));
}

QString Time(int64_t t, const char* format = kTimeFormat) {
    return QString::fromStdString(FormatLocalTime(t, format));
}

}  // namespace

CRange::CRange(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CRange::~CRange() = default;

void CRange::SetFile(const CChartSource* file) {
    if (file)
        m_model.SetFile(file);
}

void CRange::CreateBuffers() {
    m_model.SetDisc(CRoundChartModel::FitHistory(width(), height(), kMargin, kMargin));
    const ChartRect client{0, 0, width(), height()};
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
    for (const RoundSpoke& s : m_model.Spokes(96, 4))
        p.Line(s.from.x, s.from.y, s.to.x, s.to.y, grid, s.hour ? 2 : 1);
    const QFont font = CGdiPainter::Font(kFace, kScaleFont);
    for (const RoundText& t : m_model.HourNumbers(disc.radius + q, 0))
        p.TextTurned(t.at.x, t.at.y, QString::fromStdString(t.text), text, font, t.escapement);
    const float lo = file->GetRangeLow(m_channel);
    const float hi = file->GetRangeHigh(m_channel);
    for (const RoundText& t : m_model.RingLabels(lo, hi, 0.0))
        p.TextTurned(t.at.x, t.at.y, QString::fromStdString(t.text), text, font, t.escapement);
    const QFont caption = CGdiPainter::Font(kFace, kCaptionFont);
    const int x = width() - width() / 2 + disc.radius;
    const int y = height() - disc.radius / 2;
    p.TextAt(x, y, Filled(kChannelCaption, m_channel + 1), text, caption);
    p.TextAt(x, y + 20,
             QString::fromStdString(FillValues(ResString(kRangeCaption).toStdString(), {lo, hi})),
             text, caption);
    p.TextAt(x, y + 40, ResString(kTimeRange) + Time(m_start), text, caption);
    p.TextAt(x + 10, y + 60, "=>" + Time(m_end), text, caption);
}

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
    m_window->Present();
}

void CRange::Print(QPainter& painter, int left, int top, int right, int bottom) {
    const CChartSource* file = m_model.GetFile();
    if (!file)
        return;
    const int w = right - left;
    const int g = bottom - top;
    const int m = std::min(w, g);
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
    for (const RoundSpoke& s : page.Spokes(96, 4))
        p.Line(s.from.x, s.from.y, s.to.x, s.to.y, grid, 1, CGdiPainter::Copy,
               s.hour ? CGdiPainter::Solid : CGdiPainter::Dot);
    const QFont hours = CGdiPainter::Font(kFace, (12 * m) / 416, 300);
    for (const RoundText& t : page.HourNumbers(disc.radius + q, 0))
        p.TextTurned(t.at.x, t.at.y, QString::fromStdString(t.text), ink, hours, t.escapement);
    const QFont values = CGdiPainter::Font(kFace, (12 * m) / 650, 300);
    for (const RoundText& t :
         page.RingLabels(file->GetRangeLow(m_channel), file->GetRangeHigh(m_channel), 0.7))
        p.TextTurned(t.at.x, t.at.y, QString::fromStdString(t.text), ink, values, t.escapement);
    const QFont header = CGdiPainter::Font(kFace, disc.radius / 16, 300);
    const int x = right - w / 40 - left;
    const int y = g / 16;
    const int down = -900;
    p.TextTurned(x, y, ResString(kOperator), ink, header, down);
    p.TextTurned(x - w / 40, y,
                 ResString(kPrintTime) + Time(static_cast<int64_t>(std::time(nullptr))), ink,
                 header, down);
    ClampWindow();
    p.TextTurned(x - w / 20, y, ResString(kTimeRange) + Time(m_start), ink, header, down);
    p.TextTurned(x - 3 * w / 40, y + g / 15, "=>" + Time(m_end, "%Y-%m-%d   %H:%M:%S"), ink, header,
                 down);
    p.TextTurned(x - w / 10, y, Filled(kChannelLine, m_channel + 1), ink, header, down);
    p.Polyline(page.HistoryCurve(m_channel, m_start, m_end),
               CGdiPainter::Colour(file->GetChannelColour(m_channel)),
               5 * file->GetPenWidth(m_channel));
}

void CRange::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (m_window)
        p.drawImage(0, 0, m_window->Image());
    else
        p.fillRect(rect(), CGdiPainter::Face());
}

void CRange::resizeEvent(QResizeEvent*) {
    Relayout();
}
