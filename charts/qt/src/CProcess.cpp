/*
 * Draws a temperature curve and an F curve over time, with a cursor line and a readout that follow
 * the left button. Two images are kept: m_chart holds the figure alone, m_window the same figure
 * with the cursor on top, and paintEvent copies m_window. Setters and resizing set m_dirty, and
 * the next paint rebuilds both images; a cursor move rebuilds only m_window. Printing uses the
 * same DrawFigure with a page geometry, so it shows no cursor.
 */
#include "charts/CProcess.h"

#include <algorithm>
#include <limits>

#include <QMouseEvent>
#include <QPaintEvent>
#include <QStringList>

#include "charts/CGdiPainter.h"
#include "lang/LangText.h"
#include "platform/Numeric.h"
#include "platform/ProgramSettings.h"
#include "platform/qt/StoredText.h"

namespace {

constexpr uint32_t kReadoutFace = 61264;  // "宋体"
constexpr uint32_t kRed = 0x000000FF;
constexpr uint32_t kGreen = 0x0000FF00;
const QColor kBlack(0, 0, 0);

ChartRect ClientRect(const QWidget& w) {
    return {0, 0, w.width(), w.height()};
}

int Alignment(ProcessText::Align align) {
    return align == ProcessText::Centre ? Qt::AlignHCenter | Qt::AlignTop
                                        : Qt::AlignRight | Qt::AlignVCenter;
}

// The face of the axis numbers: smaller when one of them is wider than its rect.
QFont NumberFont(const std::vector<ProcessText>& texts, const QFont& font) {
    QStringList numbers;
    // Starts at the largest int so that the first number sets it. The narrowest rect then decides
    // for all numbers, which keeps them one size: rects 40 and 30 wide give a room of 30.
    int room = std::numeric_limits<int>::max();
    for (const ProcessText& t : texts) {
        if (t.number) {
            numbers << QString::fromStdString(t.text);
            room = std::min(room, t.rect.Width());
        }
    }
    return numbers.isEmpty() ? font : CGdiPainter::FontToFit(font, numbers, room);
}

void DrawTexts(CGdiPainter& p, const std::vector<ProcessText>& texts, const QFont& font,
               int lineHeight) {
    const QFont numberFont = NumberFont(texts, font);
    for (const ProcessText& t : texts) {
        // A copy, because its top moves down while the bottom stays. Centred labels are aligned to
        // the top, so with a line height of 12 and a top of 100 their lines start at 100, 112 and
        // 124.
        ChartRect r = t.rect;
        // Each line of a label in its own band, one font height apart.
        for (const QString& line : QString::fromStdString(t.text).split('\n')) {
            p.TextIn(r, line, Alignment(t.align), kBlack, t.number ? numberFont : font);
            r.top += lineHeight;
        }
    }
}

// Label "Temp", value 121.5 and unit "C" give "Temp: 121.50 C".
QString ReadoutLine(const QString& label, float value, const QString& unit) {
    return label + ": " + QString::fromStdString(FormatDouble("%.2f", value)) + " " + unit;
}

}  // namespace

CProcess::CProcess(QWidget* parent) : QWidget(parent) {
    // Qt then leaves the background alone, so paintEvent has to cover the whole widget; m_window
    // has the widget's size for that.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CProcess::SetTimeRange(int64_t start, int64_t end) {
    m_model.SetTimeRange(start, end);
    Changed();
}

void CProcess::SetChannel(int channel) {
    m_model.SetChannel(channel);
    Changed();
}

void CProcess::SetParams(float td, float z, float trip) {
    m_model.SetParams(td, z, trip);
    Changed();
}

void CProcess::SetFRange(float low, float high) {
    m_model.SetFRange(low, high);
    Changed();
}

void CProcess::SetFile(const CChartSource* file) {
    m_model.SetFile(file);
    Changed();
}

// update() only queues a paint, so several setters in a row lead to one rebuild.
void CProcess::Changed() {
    m_dirty = true;
    update();
}

// Worked out from the current widget size at each call, so that the figure, the cursor and the
// mouse test agree on one layout.
ProcessGeometry CProcess::Geometry() const {
    return CProcessModel::ScreenGeometry(ClientRect(*this).Deflated(1));
}

void CProcess::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Changed();
}

void CProcess::paintEvent(QPaintEvent*) {
    // The order matters: DrawCursor starts from the image that DrawChart has just made.
    if (m_dirty) {
        DrawChart();
        DrawCursor();
    }
    QPainter p(this);
    p.drawImage(0, 0, m_window);
}

// Without a file, or with a geometry too small to draw in, just the white area is left. The curves
// come last and so lie over axes and grid.
void CProcess::DrawFigure(CGdiPainter& p, const ProcessGeometry& g) const {
    p.FillRect(g.area, QColor(Qt::white));
    if (!m_model.File() || !g.Drawable())
        return;
    const ProcessAxes axes = m_model.Axes(g);
    for (const ProcessAxes::Arrow& a : axes.arrows) {
        p.Line(a.line.from.x, a.line.from.y, a.line.to.x, a.line.to.y, kBlack);
        p.Triangle(a.tip[0], a.tip[1], a.tip[2], kBlack, kBlack);
    }
    for (const ProcessLine& l : axes.ticks)
        p.Line(l.from.x, l.from.y, l.to.x, l.to.y, kBlack);
    for (const ProcessLine& l : axes.grid)
        p.Line(l.from.x, l.from.y, l.to.x, l.to.y, kBlack, 1, CGdiPainter::Copy, CGdiPainter::Dot);
    DrawTexts(p, axes.texts, CGdiPainter::Font("Times New Roman", g.fontHeight), g.fontHeight);
    p.FillRect(axes.redKey, CGdiPainter::Colour(kRed));
    p.FillRect(axes.greenKey, CGdiPainter::Colour(kGreen));
    // The channel's width times the geometry's scale: width 2 at scale 5 gives a pen of 10.
    const int pen = m_model.File()->GetPenWidth(m_model.Channel()) * g.penScale;
    p.Polyline(m_model.TemperatureCurve(g), CGdiPainter::Colour(kRed), pen);
    p.Polyline(m_model.FCurve(g), CGdiPainter::Colour(kGreen), pen);
}

void CProcess::DrawChart() {
    m_dirty = false;
    // Never smaller than 1 x 1, since a null image cannot be painted on.
    m_chart = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    m_chart.fill(CGdiPainter::Face());
    CGdiPainter p(m_chart);
    DrawFigure(p, Geometry());
}

void CProcess::DrawCursor() {
    // Starting from the clean figure wipes the former cursor without drawing the curves again.
    // QImage shares its pixels until one copy is painted on, so m_chart stays as it was.
    m_window = m_chart;
    const ProcessGeometry g = Geometry();
    const std::optional<int> x = m_model.CursorColumn(g);
    if (!x)
        return;
    CGdiPainter p(m_window);
    // In the GDI mix mode of this name a black pen inverts what lies beneath, so the line shows on
    // light and dark pixels alike.
    p.Line(*x, g.y0, *x, g.y0 - g.hp, kBlack, 1, CGdiPainter::MergePenNot);
    const ProcessReadout r = m_model.Readout(*x, g);
    p.FillRect(r.box, CGdiPainter::Face());
    p.SunkenEdge(r.box);
    const QFont font = CGdiPainter::Font(ResString(kReadoutFace), 12);
    // The box is read as rows 18 pixels high: time at 0 to 18, temperature at 18 to 36, F at 36 to
    // 54.
    p.TextIn({r.box.left, r.box.top, r.box.right, r.box.top + 18}, QString::fromStdString(r.time),
             Qt::AlignCenter, kBlack, font);
    // Where the model has no value for this column, the box shows the time alone.
    if (!r.value)
        return;
    const int left = r.box.left + 10;
    const int right = r.box.right - 10;
    const QString unit = StoredToQString(m_model.File()->GetUnitText(m_model.Channel()));
    const QString label = GetInterfaceLanguage() == 0 ? QStringLiteral("温度") : "Temp";
    const int line = Qt::AlignLeft | Qt::AlignVCenter;
    p.TextIn({left, r.box.top + 18, right, r.box.top + 36}, ReadoutLine(label, *r.value, unit),
             line, kBlack, font);
    p.TextIn({left, r.box.top + 36, right, r.box.top + 54}, ReadoutLine("F   ", r.f, ""), line,
             kBlack, font);
}

void CProcess::MoveCursor(const QPoint& at) {
    if (!m_model.File() || !m_model.PressAt(at.x(), at.y(), Geometry()))
        return;
    // A stale chart needs no cursor work here: the queued paint rebuilds figure and cursor
    // together.
    if (!m_dirty)
        DrawCursor();
    update();
}

void CProcess::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        MoveCursor(event->position().toPoint());
    QWidget::mousePressEvent(event);
}

void CProcess::mouseMoveEvent(QMouseEvent* event) {
    // buttons() gives the buttons held during a move, where button() would give none. The equality
    // also stops the drag while a second button is down.
    if (event->buttons() == Qt::LeftButton)
        MoveCursor(event->position().toPoint());
    QWidget::mouseMoveEvent(event);
}

void CProcess::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // Releases over the axis margins raise no signal, so a menu opens from the plot only.
    if (event->button() == Qt::RightButton && Geometry().Plot().Contains(at.x(), at.y()))
        emit RightButtonReleased();
    QWidget::mouseReleaseEvent(event);
}

void CProcess::Print(QPainter& painter, const ChartRect& page) const {
    CGdiPainter p(painter);
    DrawFigure(p, CProcessModel::PrintGeometry(page));
}
