#include "charts/CGdiPainter.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPalette>
#include <algorithm>

namespace {

QRect ToQRect(const ChartRect& r) {
    return QRect(r.left, r.top, r.Width(), r.Height());
}

QString FirstInstalled(const QStringList& families) {
    const QStringList installed = QFontDatabase::families();
    for (const QString& f : families)
        if (installed.contains(f, Qt::CaseInsensitive))
            return f;
    return families.last();
}

}  // namespace

CGdiPainter::CGdiPainter(QPaintDevice& device) : m_painter(m_own.emplace(&device)) {
    Prepare();
}

CGdiPainter::CGdiPainter(QPainter& painter) : m_painter(painter) {
    Prepare();
}

CGdiPainter::~CGdiPainter() {
    Unclip();
}

void CGdiPainter::Prepare() {
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_painter.setRenderHint(QPainter::TextAntialiasing, true);
    const int type = m_painter.device() ? m_painter.device()->devType() : QInternal::Image;
    m_rasterOps =
        type == QInternal::Image || type == QInternal::Pixmap || type == QInternal::Widget;
}

QColor CGdiPainter::Colour(uint32_t c) {
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

QColor CGdiPainter::Face() {
    static const QColor colour = QApplication::palette().color(QPalette::Button);
    return colour;
}

QColor CGdiPainter::Shadow() {
    static const QColor colour = QApplication::palette().color(QPalette::Dark);
    return colour;
}

QColor CGdiPainter::Highlight() {
    static const QColor colour = QApplication::palette().color(QPalette::Light);
    return colour;
}

QString CGdiPainter::ResolveFace(const QString& face) {
    if (face == QStringLiteral("Times New Roman"))
        return FirstInstalled({"Liberation Serif", "DejaVu Serif", "Times New Roman"});
    if (face == QStringLiteral("Arial"))
        return FirstInstalled({"Liberation Sans", "DejaVu Sans", "Arial"});
    if (face.isEmpty() || face == QStringLiteral("宋体") || face == QStringLiteral("宋體"))
        return FirstInstalled({"WenQuanYi Zen Hei", "Noto Sans CJK SC", "Noto Serif CJK SC",
                               "AR PL UMing CN", "宋体"});
    return face;
}

QFont CGdiPainter::Font(const QString& face, int height, int weight) {
    QFont font(ResolveFace(face));
    font.setPixelSize(height > 0 ? height : 12);
    font.setWeight(static_cast<QFont::Weight>(weight));
    return font;
}

void CGdiPainter::UseRop(Rop rop) {
    switch (m_rasterOps ? rop : Copy) {
        case MergePenNot:
            m_painter.setCompositionMode(QPainter::RasterOp_SourceOrNotDestination);
            break;
        case Xor:
            m_painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            break;
        default:
            m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            break;
    }
}

void CGdiPainter::UsePen(const QColor& colour, int width, Rop rop, PenStyle style) {
    QPen pen(colour);
    pen.setWidth(width > 1 ? width : 0);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setStyle(style == Dot ? Qt::DotLine : Qt::SolidLine);
    m_painter.setPen(pen);
    m_painter.setBrush(Qt::NoBrush);
    UseRop(rop);
}

// The clip lives in a saved state of the painter, and Unclip restores the state before it.
// Turning the clip off instead would keep its rectangle in the painter: a text higher than
// the rectangle it is placed in is clipped to that rectangle, and a recorded page (the print
// preview's) replays that clip intersected with the kept one, so the text vanishes from the
// preview while the printout has it. Every drawing call here sets its own pen, brush, font
// and raster operation, so the restored state changes nothing drawn after it.
void CGdiPainter::ClipTo(const ChartRect& r) {
    if (!m_clipped)
        m_painter.save();
    m_clipped = true;
    m_painter.setClipRect(ToQRect(r));
}

void CGdiPainter::Unclip() {
    if (!m_clipped)
        return;
    m_clipped = false;
    m_painter.restore();
}

void CGdiPainter::FillRect(const ChartRect& r, const QColor& colour) {
    UseRop(Copy);
    if (r.Width() > 0 && r.Height() > 0)
        m_painter.fillRect(ToQRect(r), colour);
}

void CGdiPainter::SetPixel(int x, int y, const QColor& colour) {
    UseRop(Copy);
    m_painter.fillRect(QRect(x, y, 1, 1), colour);
}

void CGdiPainter::Line(int x1, int y1, int x2, int y2, const QColor& colour, int width, Rop rop,
                       PenStyle style) {
    if (x1 == x2 && y1 == y2)
        return;
    UsePen(colour, width, rop, style);
    m_painter.drawLine(QPoint(x1, y1), QPoint(x2, y2));
}

void CGdiPainter::Polyline(const std::vector<ChartPoint>& points, const QColor& colour, int width) {
    if (points.empty())
        return;
    SetPixel(points[0].x, points[0].y, colour);
    if (points.size() < 2)
        return;
    std::vector<QPoint> q;
    q.reserve(points.size());
    for (const ChartPoint& p : points)
        q.emplace_back(p.x, p.y);
    UsePen(colour, width, Copy, Solid);
    // A vector device (a printer, a PDF file) keeps the wide polyline as one stroked path.
    if (width > 1 && m_rasterOps)
        WideJoinedLines(q, colour, width);
    else
        m_painter.drawPolyline(q.data(), static_cast<int>(q.size()));
}

// The stroker would outline a wide polyline as one shape, at a cost that explodes with every
// crossing of a noisy curve (minutes for 64 noisy channels). Separate segments with flat ends
// and a disc at each inner vertex cover the same area, round joins included, and each takes
// the painter's fast path for wide lines.
void CGdiPainter::WideJoinedLines(const std::vector<QPoint>& points, const QColor& colour,
                                  int width) {
    std::vector<QLine> segments;
    segments.reserve(points.size());
    for (size_t i = 1; i < points.size(); ++i)
        segments.emplace_back(points[i - 1], points[i]);
    m_painter.drawLines(segments.data(), static_cast<int>(segments.size()));
    m_painter.setPen(Qt::NoPen);
    m_painter.setBrush(colour);
    const qreal radius = width / 2.0;
    for (size_t i = 1; i + 1 < points.size(); ++i)
        m_painter.drawEllipse(QPointF(points[i]), radius, radius);
    m_painter.setBrush(Qt::NoBrush);
}

void CGdiPainter::Rectangle(const ChartRect& r, const QColor& pen, const QColor& brush, Rop rop) {
    if (r.Width() <= 0 || r.Height() <= 0)
        return;
    UseRop(rop);
    if (r.Width() > 2 && r.Height() > 2)
        m_painter.fillRect(QRect(r.left + 1, r.top + 1, r.Width() - 2, r.Height() - 2), brush);
    const ChartRect edges[] = {{r.left, r.top, r.right, r.top + 1},
                               {r.left, r.bottom - 1, r.right, r.bottom},
                               {r.left, r.top + 1, r.left + 1, r.bottom - 1},
                               {r.right - 1, r.top + 1, r.right, r.bottom - 1}};
    for (const ChartRect& e : edges)
        if (e.Width() > 0 && e.Height() > 0)
            m_painter.fillRect(ToQRect(e), pen);
}

void CGdiPainter::Frame(const ChartRect& r, const QColor& pen, int width) {
    if (r.Width() <= 0 || r.Height() <= 0)
        return;
    UseRop(Copy);
    m_painter.setBrush(Qt::NoBrush);
    m_painter.setPen(QPen(pen, width > 1 ? width : 0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    m_painter.drawRect(QRect(r.left, r.top, r.Width() - 1, r.Height() - 1));
}

void CGdiPainter::Border3d(const ChartRect& r, const QColor& topLeft, const QColor& bottomRight) {
    FillRect({r.left, r.top, r.right - 1, r.top + 1}, topLeft);
    FillRect({r.left, r.top, r.left + 1, r.bottom - 1}, topLeft);
    FillRect({r.right - 1, r.top, r.right, r.bottom}, bottomRight);
    FillRect({r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
}

void CGdiPainter::SunkenEdge(const ChartRect& r) {
    Border3d(r, Shadow(), Highlight());
    Border3d(r.Deflated(1), QColor(64, 64, 64), Face());
}

void CGdiPainter::Triangle(const ChartPoint& a, const ChartPoint& b, const ChartPoint& c,
                           const QColor& fill, const QColor& outline) {
    UsePen(outline, 1, Copy, Solid);
    m_painter.setBrush(fill);
    const QPoint points[] = {{a.x, a.y}, {b.x, b.y}, {c.x, c.y}};
    m_painter.drawPolygon(points, 3);
    m_painter.setBrush(Qt::NoBrush);
}

void CGdiPainter::TextAt(int x, int y, const QString& text, const QColor& colour,
                         const QFont& font) {
    // The text is laid out in a box reaching this far from its anchor. An anchor beyond the
    // image shows nothing, and its box might not fit the integers.
    constexpr int kBoxWidth = 4000;
    constexpr int kBoxHeight = 1000;
    const QPaintDevice* device = m_painter.device();
    if (x < -kBoxWidth || y < -kBoxHeight || x > device->width() || y > device->height())
        return;
    TextIn({x, y, x + kBoxWidth, y + kBoxHeight}, text, Qt::AlignLeft | Qt::AlignTop, colour, font);
}

void CGdiPainter::TextTurned(int x, int y, const QString& text, const QColor& colour,
                             const QFont& font, int escapement) {
    UseRop(Copy);
    m_painter.save();
    m_painter.translate(x, y);
    m_painter.rotate(-escapement / 10.0);
    m_painter.setFont(font);
    m_painter.setPen(colour);
    m_painter.drawText(QRect(0, 0, 4000, 1000), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                       text);
    m_painter.restore();
}

void CGdiPainter::Circle(int cx, int cy, int r, const QColor& colour, int width, PenStyle style) {
    if (r <= 0)
        return;
    UsePen(colour, width, Copy, style);
    m_painter.drawEllipse(QPoint(cx, cy), r, r);
}

namespace {
constexpr int kSmallestToFit = 8;  // pixels
}  // namespace

QFont CGdiPainter::FontToFit(const QFont& font, const QStringList& texts, int width) {
    QFont fitted = font;
    auto widest = [&texts](const QFont& f) {
        const QFontMetrics metrics(f);
        int w = 0;
        for (const QString& text : texts)
            w = std::max(w, metrics.horizontalAdvance(text));
        return w;
    };
    while (fitted.pixelSize() > kSmallestToFit && widest(fitted) > width)
        fitted.setPixelSize(fitted.pixelSize() - 1);
    return fitted;
}

QFont CGdiPainter::SmallestToFit(const QFont& font) {
    QFont smallest = font;
    smallest.setPixelSize(std::min(font.pixelSize(), kSmallestToFit));
    return smallest;
}

void CGdiPainter::TextIn(const ChartRect& r, const QString& text, int alignment,
                         const QColor& colour, const QFont& font) {
    UseRop(Copy);
    m_painter.setFont(font);
    m_painter.setPen(colour);
    m_painter.drawText(ToQRect(r), alignment | Qt::TextSingleLine, text);
}

void CGdiPainter::Blit(const QImage& source, int x, int y) {
    m_painter.setCompositionMode(QPainter::CompositionMode_Source);
    m_painter.drawImage(x, y, source);
}
