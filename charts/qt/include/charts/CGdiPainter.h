#pragma once
// The one place that knows how the charts' drawing calls differ between the window system
// they were written for and QPainter: lines leave out their end pixel, rectangles exclude their
// right and bottom edges, texts are anchored at their top-left corner or placed in a rectangle,
// and the merge-not and XOR raster operations combine with what is already there. Colours are
// 0x00BBGGRR values. It draws on any paint device; a device that keeps no pixels (a printer,
// a PDF file) cannot combine with what is there, so raster operations draw plain with the pen:
// a black merge-not line on white paper comes out black, as it would on paper.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "charts/CCurveModel.h"
#include "charts/ChartRect.h"

class CGdiPainter {
  public:
    enum Rop { Copy, MergePenNot, Xor };
    enum PenStyle { Solid, Dot };

    explicit CGdiPainter(QPaintDevice& device);
    // Draws through a painter already active on its device (a printer between its pages).
    explicit CGdiPainter(QPainter& painter);
    ~CGdiPainter();
    CGdiPainter(const CGdiPainter&) = delete;
    CGdiPainter& operator=(const CGdiPainter&) = delete;

    QPaintDevice& Device() const { return *m_painter.device(); }

    static QColor Colour(uint32_t colorref);
    static uint32_t Complement(uint32_t colorref) { return 0x00FFFFFFu - (colorref & 0x00FFFFFFu); }
    // The system colours, read once from the application's palette.
    static QColor Face();
    static QColor Shadow();
    static QColor Highlight();
    // A font of the given cell height in pixels; the faces "宋体", "Times New Roman" and
    // "Arial" resolve to installed fonts that carry their glyphs.
    static QFont Font(const QString& face, int height, int weight = 400);
    static QString ResolveFace(const QString& face);
    // The font, made smaller when needed so that every one of the texts is at most `width`
    // pixels wide (not below a legible size).
    static QFont FontToFit(const QFont& font, const QStringList& texts, int width);
    // The font at the least size FontToFit makes it.
    static QFont SmallestToFit(const QFont& font);

    // Until Unclip, nothing is drawn outside the rectangle. Unclip gives the painter back the
    // clip it had before, on every device, a preview's recorded page included; a second ClipTo
    // replaces the rectangle, and the painter's end unclips.
    void ClipTo(const ChartRect& r);
    void Unclip();

    void FillRect(const ChartRect& r, const QColor& colour);
    void SetPixel(int x, int y, const QColor& colour);
    void Line(int x1, int y1, int x2, int y2, const QColor& colour, int width = 1, Rop rop = Copy,
              PenStyle style = Solid);
    // Moves to the first point (set as a pixel) and draws to each further point.
    void Polyline(const std::vector<ChartPoint>& points, const QColor& colour, int width);
    // Outline with the pen, inside filled with the brush, both through the raster operation.
    void Rectangle(const ChartRect& r, const QColor& pen, const QColor& brush, Rop rop = Copy);
    // Outline only, with a pen of the given width centred on the rectangle's edges.
    void Frame(const ChartRect& r, const QColor& pen, int width);
    // Top-left in the first colour, bottom-right in the second.
    void Border3d(const ChartRect& r, const QColor& topLeft, const QColor& bottomRight);
    void SunkenEdge(const ChartRect& r);
    void Triangle(const ChartPoint& a, const ChartPoint& b, const ChartPoint& c, const QColor& fill,
                  const QColor& outline);
    void TextAt(int x, int y, const QString& text, const QColor& colour, const QFont& font);
    // The text's top-left corner at (x, y), turned counter-clockwise by the escapement
    // (tenths of a degree) about that corner.
    void TextTurned(int x, int y, const QString& text, const QColor& colour, const QFont& font,
                    int escapement);
    // A circle of radius r about (cx, cy) in the pen, inside left as it is.
    void Circle(int cx, int cy, int r, const QColor& colour, int width = 1, PenStyle style = Solid);
    void TextIn(const ChartRect& r, const QString& text, int alignment, const QColor& colour,
                const QFont& font);
    void Blit(const QImage& source, int x, int y);

  private:
    void UsePen(const QColor& colour, int width, Rop rop, PenStyle style);
    void WideJoinedLines(const std::vector<QPoint>& points, const QColor& colour, int width);
    void UseRop(Rop rop);
    void Prepare();

    std::optional<QPainter> m_own;
    QPainter& m_painter;
    bool m_rasterOps = true;
    bool m_clipped = false;
};
