/*
 * Draws a round chart of the latest values on the left and a panel with the channels' names and
 * values in the right fifth, one page of channels at a time. Relayout makes the buffers for the
 * current size, and Refresh fills them. Panel and chart are both drawn into m_drawing; DrawChart
 * presents that into m_window, so the panel has to be drawn first. Presenting m_window queues the
 * paint in which paintEvent copies it to the screen.
 */
#include "charts/CRRange.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "charts/CChannelGroups.h"
#include "charts/CGdiPainter.h"
#include "charts/ValueText.h"
#include "platform/Numeric.h"
#include "platform/qt/StoredText.h"

namespace {

const QColor kBlack(0, 0, 0);
constexpr uint32_t kRed = 0x000000FF;  // 0x00BBGGRR
const char* const kFace = "Times New Roman";
constexpr int kPercentFont = 14;
constexpr double kDotTurn = 6.28318536;
constexpr int kSmallestPanelFont = 8;  // pixels

}  // namespace

CRRange::CRRange(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CRRange::~CRRange() = default;

// Null keeps the former file. Nothing is drawn here; a new file shows after the next Refresh or
// Relayout.
void CRRange::SetFile(const CChartSource* file) {
    if (file)
        m_model.SetFile(file);
}

int CRRange::PageCount() const {
    return CChannelGroups(m_model.GetFile(), kGroupSize).Count();
}

std::vector<int> CRRange::PageChannels() const {
    return CChannelGroups(m_model.GetFile(), kGroupSize).Channels(m_page);
}

// A sixtieth of the width, as the chart's hour numbers; smaller when a name, value and unit
// would not fit the panel's line.
int CRRange::PanelFontHeight() const {
    // A width of 1200 starts at 20 pixels and tries 19, 18 and so on down to 9.
    const int largest = static_cast<int16_t>(width() / 60);
    for (int fh = largest; fh > kSmallestPanelFont; --fh) {
        const QFontMetrics metrics(CGdiPainter::Font(kFace, fh));
        // Laid out again for each height, because the indent grows with the line height and so the
        // room for the text changes too.
        const std::vector<PanelText> texts = LayPanel(fh);
        if (std::all_of(texts.begin(), texts.end(), [&metrics](const PanelText& t) {
                return metrics.horizontalAdvance(t.text) <= t.rect.Width();
            }))
            return fh;
    }
    // Reached when no height fitted, which gives 8 without measuring it, or when the start was
    // already 8 or less: a width of 300 gives 5.
    return std::min(largest, kSmallestPanelFont);
}

QFont CRRange::PanelFont() const {
    return CGdiPainter::Font(kFace, PanelFontHeight());
}

int CRRange::LineHeight() const {
    // The factor 1.2 also stands in LayPanel and DrawPanel; change all three together or the rows
    // no longer match.
    return SaturatingCast<int>(1.2 * PanelFontHeight());
}

std::vector<CRRange::PanelText> CRRange::PanelTexts() const {
    return LayPanel(PanelFontHeight());
}

// The order is a contract with DrawPanel: device name, end time, then for each channel a number
// cell followed by a text cell. Without a file the list is empty.
std::vector<CRRange::PanelText> CRRange::LayPanel(int fontHeight) const {
    std::vector<PanelText> texts;
    const CChartSource* file = m_model.GetFile();
    if (!file)
        return texts;
    const int l = SaturatingCast<int>(1.2 * fontHeight);
    const ChartRect& p = m_panelRect;
    texts.push_back({{p.left, p.top, p.right, p.top + l}, StoredToQString(file->GetDeviceName())});
    texts.push_back({{p.left, p.top + l, p.right, p.top + 2 * l},
                     QString::fromStdString(FormatAxisTime(file->GetEndTime(), true))});
    int y = p.top + 2 * l;
    for (const RoundPanelLine& line : m_model.PanelLines(PageChannels())) {
        // With the panel's left edge at 800 and l = 24, the number stands at 834 to 858 and the
        // text begins at 858. DrawPanel puts the colour box in front, at 808 to 826.
        texts.push_back({{p.left + 10 + l, y, p.left + 10 + 2 * l, y + l},
                         QString::fromStdString(line.number).trimmed(),
                         line.channel,
                         line.alarm});
        texts.push_back({{p.left + 10 + 2 * l, y, p.right - 10, y + l},
                         StoredToQString(line.name) + ": " + QString::fromStdString(line.value) +
                             " " + UnitToQString(line.unit),
                         line.channel,
                         line.alarm});
        y += l;
    }
    return texts;
}

void CRRange::CreateBuffers() {
    const int w = width();
    const int h = height();
    // Both rects use w - w / 5, so they meet without a gap and the chart takes the remainder: 1003
    // pixels split into 803 and 200.
    m_chartRect = {0, 0, w - w / 5, h};
    m_panelRect = {w - w / 5, 0, w, h};
    m_model.SetDisc(CRoundChartModel::FitRealtime(w, h, 0, 0));
    const ChartRect client{0, 0, w, h};
    // m_drawing points at m_window, so it goes before its target is replaced and is made again
    // after it.
    m_drawing.reset();
    m_window = std::make_unique<CMemDC>(static_cast<QWidget*>(this), client);
    m_drawing = std::make_unique<CMemDC>(m_window.get(), client);
}

void CRRange::DrawPanel() {
    if (!CanDraw())
        return;
    const CChartSource* file = m_model.GetFile();
    // Searched once and passed to LayPanel; PanelTexts would repeat the whole search.
    const int fh = PanelFontHeight();
    const int l = SaturatingCast<int>(1.2 * fh);
    const ChartRect& p = m_panelRect;
    const QFont font = CGdiPainter::Font(kFace, fh);
    CGdiPainter g(m_drawing->Image());
    g.FillRect(p, CGdiPainter::Face());
    g.SunkenEdge(p);
    // The two header rows skip the flip at the loop's end, so the first channel cell still counts
    // as a number.
    bool number = true;  // a value line's number, then its text
    for (const PanelText& t : LayPanel(fh)) {
        if (t.channel < 0) {
            g.TextIn(t.rect, t.text, Qt::AlignCenter, kBlack, font);
            continue;
        }
        const QColor colour = CGdiPainter::Colour(file->GetChannelColour(t.channel));
        const int y = t.rect.top;
        if (number) {
            g.FillRect({p.left + 8, y + 3, p.left + l + 2, y + l - 3}, colour);
            g.TextIn(t.rect, t.text, Qt::AlignLeft | Qt::AlignVCenter, colour, font);
            g.Line(p.left + 10, y, p.right - 10, y, CGdiPainter::Shadow());
        } else {
            // An alarm reddens the text alone; the number and the box keep the channel's colour.
            g.TextIn(t.rect, t.text, Qt::AlignLeft | Qt::AlignVCenter,
                     t.alarm ? CGdiPainter::Colour(kRed) : kBlack, font);
        }
        number = !number;
    }
}

void CRRange::DrawChart() {
    if (!CanDraw())
        return;
    const CChartSource* file = m_model.GetFile();
    const ChartDisplay d = file->GetDisplay();
    const QColor grid = CGdiPainter::Colour(d.gridColour);
    const QColor text = CGdiPainter::Colour(CGdiPainter::Complement(d.backColour));
    const RoundDisc& disc = m_model.Disc();
    const int fh = static_cast<int16_t>(width() / 60);
    {
        // The block destroys g before Present reads the image it paints on.
        CGdiPainter g(m_drawing->Image());
        g.FillRect(m_chartRect, CGdiPainter::Colour(d.backColour));
        for (const ChartPoint& dot : m_model.Dots(disc.radius, kDotTurn))
            g.SetPixel(dot.x, dot.y, grid);
        for (int r : m_model.RingRadii(1))
            for (const ChartPoint& dot : m_model.Dots(r, kDotTurn))
                g.SetPixel(dot.x, dot.y, grid);
        const int hours = m_model.HoursPerTurn();
        // Two spokes to the hour: 12 hours a turn ask for 24, and those marked as hours get the
        // wider pen.
        for (const RoundSpoke& s : m_model.Spokes(2 * hours, 2))
            g.Line(s.from.x, s.from.y, s.to.x, s.to.y, grid, s.hour ? 2 : 1);
        const QFont hourFont = CGdiPainter::Font(kFace, fh);
        // The numbers stand 1.2 font heights outside the rim: a radius of 300 with a 20 pixel font
        // puts them at 324.
        for (const RoundText& t :
             m_model.HourNumbers(disc.radius + 1.2 * fh, m_model.HourBase(file->GetEndTime())))
            g.TextTurned(t.at.x, t.at.y, QString::fromStdString(t.text), text, hourFont,
                         t.escapement);
        const QFont percentFont = CGdiPainter::Font(kFace, kPercentFont);
        for (const RoundText& t : m_model.PercentLabels())
            g.TextTurned(t.at.x, t.at.y, QString::fromStdString(t.text), text, percentFont,
                         t.escapement);
        // Drawn last, so the curves lie over grid and labels; channels of other pages are left
        // out.
        for (int ch : PageChannels())
            g.Polyline(m_model.RealtimeCurve(ch), CGdiPainter::Colour(file->GetChannelColour(ch)),
                       1);
    }
    m_drawing->Present();
}

void CRRange::Relayout() {
    CreateBuffers();
    Refresh();
}

void CRRange::Refresh() {
    // Also covers a call before the first layout, when there are no buffers to draw into.
    if (!CanDraw())
        return;
    DrawPanel();
    DrawChart();
    m_window->Present();
}

void CRRange::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Before the first layout there is no image, and as the widget is opaque to Qt the background
    // must be filled here.
    if (m_window)
        p.drawImage(0, 0, m_window->Image());
    else
        p.fillRect(rect(), CGdiPainter::Face());
}

void CRRange::resizeEvent(QResizeEvent*) {
    Relayout();
}

void CRRange::mouseReleaseEvent(QMouseEvent* event) {
    // The panel raises no signal, just the chart part.
    if (event->button() == Qt::RightButton &&
        m_chartRect.Contains(event->position().toPoint().x(), event->position().toPoint().y()))
        emit RightButtonReleased();
    QWidget::mouseReleaseEvent(event);
}
