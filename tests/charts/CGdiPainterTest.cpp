/*
 * Draws on small images with the chart painter and reads single pixels back, then does the same
 * for the off-screen layers that copy themselves onto a target. The painter works in an inner
 * block, so it has ended before the image is read. The clip cases are page functions in a table:
 * one loop runs a page straight onto an image and again through a recorded picture, and counts the
 * dark pixels in the rectangles its row names. Wide strokes and text get a small tolerance; plain
 * lines and fills are compared exactly.
 */
#include "charts/CGdiPainter.h"

#include <gtest/gtest.h>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QPicture>
#include <functional>
#include <limits>

#include "charts/CMemDC.h"

namespace {

QImage Canvas(QColor fill = Qt::black) {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

// Drops the top byte, which Format_RGB32 keeps at 0xFF, so that a black pixel reads as 0 and can
// be told from a lit one.
QRgb At(const QImage& image, int x, int y) {
    return image.pixel(x, y) & 0x00FFFFFF;
}

TEST(GdiPainter, LinesLeaveOutTheirEndPixelAndRectanglesTheirRightAndBottom) {
    QImage image = Canvas();
    {
        CGdiPainter p(image);
        p.Line(2, 5, 12, 5, Qt::white);
        p.Line(20, 2, 20, 9, Qt::white);
        p.FillRect({30, 20, 33, 22}, Qt::red);
    }
    EXPECT_EQ(At(image, 2, 5), 0xFFFFFFu);
    EXPECT_EQ(At(image, 11, 5), 0xFFFFFFu);
    EXPECT_EQ(At(image, 12, 5), 0u);
    EXPECT_EQ(At(image, 20, 8), 0xFFFFFFu);
    EXPECT_EQ(At(image, 20, 9), 0u);
    EXPECT_EQ(At(image, 32, 21), 0xFF0000u);
    EXPECT_EQ(At(image, 33, 21), 0u);
    EXPECT_EQ(At(image, 32, 22), 0u);
}

TEST(GdiPainter, PolylineStartsWithAPixelAndLeavesOutItsLastOne) {
    QImage image = Canvas();
    {
        CGdiPainter p(image);
        // The first point is also the last here, so leaving out the last one would draw nothing;
        // the starting pixel has to win.
        p.Polyline({{2, 5}}, Qt::white, 1);
        // The corner (8, 10) ends the first segment but starts the second, so it is lit. Just the
        // end of the whole line stays dark.
        p.Polyline({{2, 10}, {8, 10}, {8, 20}}, Qt::white, 1);
    }
    EXPECT_EQ(At(image, 2, 5), 0xFFFFFFu);  // a single point is one pixel
    EXPECT_EQ(At(image, 8, 10), 0xFFFFFFu);
    EXPECT_EQ(At(image, 8, 19), 0xFFFFFFu);
    EXPECT_EQ(At(image, 8, 20), 0u);
}

// Every lit pixel of one picture has a lit pixel of the other at most one pixel away.
bool WithinAPixel(const QImage& a, const QImage& b) {
    // Looks in one direction only: stray pixels in a are found, but pixels missing from it are
    // not, so callers compare both ways.
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if (At(a, x, y) == 0)
                continue;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx)
                    near = b.valid(x + dx, y + dy) && At(b, x + dx, y + dy) != 0;
            if (!near)
                return false;
        }
    return true;
}

// A wide pen covers what the painter's own stroke of the polyline covers, round joins
// included, but for single pixels at the edges: a corner, a flat run and sharp spikes.
TEST(GdiPainter, WidePolylineCoversTheStrokeOfThePolylineWithRoundJoins) {
    const std::vector<ChartPoint> points = {{10, 10}, {60, 10}, {60, 60}, {66, 15},
                                            {72, 60}, {78, 15}, {84, 60}, {120, 40}};
    std::vector<QPoint> stroke;
    for (const ChartPoint& p : points)
        stroke.emplace_back(p.x, p.y);
    for (int width : {2, 3, 4, 6}) {
        QImage drawn(140, 80, QImage::Format_RGB32);
        drawn.fill(Qt::black);
        QImage reference = drawn;
        {
            CGdiPainter p(drawn);
            p.Polyline(points, Qt::white, width);
        }
        {
            QPainter p(&reference);
            QPen pen(Qt::white, width);
            // A square or round cap would reach past the end points by half the width, 3 pixels at
            // width 6, which is more than the one pixel allowed.
            pen.setCapStyle(Qt::FlatCap);
            pen.setJoinStyle(Qt::RoundJoin);
            p.setPen(pen);
            p.fillRect(QRect(10, 10, 1, 1), Qt::white);
            p.drawPolyline(stroke.data(), static_cast<int>(stroke.size()));
        }
        EXPECT_TRUE(WithinAPixel(drawn, reference)) << width;
        EXPECT_TRUE(WithinAPixel(reference, drawn)) << width;
        // The one-pixel tolerance would pass a line slightly too thick, so the width is also
        // counted exactly. Column 35 meets no segment but the one from x 10 to 60.
        int column = 0;  // across the flat run
        for (int y = 0; y < drawn.height(); ++y)
            column += At(drawn, 35, y) != 0 ? 1 : 0;
        EXPECT_EQ(column, width);
    }
}

TEST(GdiPainter, MergeNotAndXorCombineWithWhatIsThere) {
    QImage image = Canvas(QColor(32, 32, 32));
    const uint32_t back = 0x00202020;
    {
        CGdiPainter p(image);
        QColor complement = CGdiPainter::Colour(CGdiPainter::Complement(back));
        // Inverting 0x20 gives 0xDF in each channel, and the pen must add no bit to that. The line
        // at x 5 stays clear of the rectangle, so the two results do not mix.
        p.Line(5, 0, 5, 30, complement, 1, CGdiPainter::MergePenNot);
        // By channel: red 0x20 ^ 0x00 stays 0x20, while green and blue 0x20 ^ 0x50 (decimal 80)
        // become 0x70.
        p.Rectangle({10, 10, 20, 20}, Qt::black, QColor(0, 80, 80), CGdiPainter::Xor);
    }
    EXPECT_EQ(At(image, 5, 10), 0xDFDFDFu);   // pen | ~background
    EXPECT_EQ(At(image, 15, 15), 0x207070u);  // background ^ brush
    EXPECT_EQ(At(image, 10, 15), 0x202020u);  // the black border leaves it under XOR
    EXPECT_EQ(At(image, 19, 15), 0x202020u);
    // XOR over all 32 bits would turn the top byte into 0xFF ^ 0xFF = 0. At masks that byte, so
    // the raw pixel is read here.
    EXPECT_EQ(image.pixel(15, 15) >> 24, 0xFFu);  // still opaque
}

TEST(GdiPainter, TextIsAnchoredAtItsTopLeft) {
    QImage image = Canvas();
    {
        CGdiPainter p(image);
        p.TextAt(10, 8, QStringLiteral("H"), Qt::white, CGdiPainter::Font("Arial", 14));
    }
    // Starts beyond the 40 by 30 image, so both upper limits below fail if nothing is drawn.
    int top = 100;
    int left = 100;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (At(image, x, y) != 0) {
                top = std::min(top, y);
                left = std::min(left, x);
            }
    EXPECT_GE(top, 8);
    EXPECT_LT(top, 8 + 6);
    EXPECT_GE(left, 10);
    EXPECT_LT(left, 10 + 4);
}

TEST(GdiPainter, TextAnchoredFarBeyondTheImageDrawsNothing) {
    const QFont font = CGdiPainter::Font("Arial", 10);
    QImage image = Canvas();
    {
        CGdiPainter p(image);
        // Adding a text size of more than 5 to this anchor would overflow int, so the far edge of
        // the text cannot be worked out in plain int.
        p.TextAt(5, std::numeric_limits<int>::max() - 5, QStringLiteral("HH"), Qt::white, font);
        p.TextAt(std::numeric_limits<int>::max() - 5, 5, QStringLiteral("HH"), Qt::white, font);
        p.TextAt(5, std::numeric_limits<int>::min() + 5, QStringLiteral("HH"), Qt::white, font);
    }
    EXPECT_EQ(image, Canvas());
    {
        CGdiPainter p(image);
        p.TextAt(-2, -3, QStringLiteral("HH"), Qt::white, font);  // partly in view
    }
    EXPECT_NE(image, Canvas());
}

TEST(GdiPainter, ChartFacesResolveToInstalledFontsWithTheirGlyphs) {
    QFont song = CGdiPainter::Font(QStringLiteral("宋体"), 15);
    EXPECT_TRUE(QFontMetrics(song).inFontUcs4(U'宋'));
    EXPECT_TRUE(QFontInfo(song).exactMatch() || QFontInfo(song).family().contains("Zen Hei") ||
                QFontInfo(song).family().contains("CJK"));
    EXPECT_EQ(QFontInfo(CGdiPainter::Font(QStringLiteral("Times New Roman"), 14)).family(),
              QStringLiteral("Liberation Serif"));
    EXPECT_EQ(QFontInfo(CGdiPainter::Font(QStringLiteral("Arial"), 14)).family(),
              QStringLiteral("Liberation Sans"));
}

TEST(MemDC, PresentCopiesTheLayerToItsRectangle) {
    QImage target(400, 200, QImage::Format_RGB32);
    target.fill(Qt::black);
    {
        CMemDC layer(&target, {100, 50, 300, 150});
        // The layer has its own coordinates: its pixel (0, 0) belongs at (100, 50) of the target.
        // The unnamed painter ends with this statement, before Present runs.
        CGdiPainter(layer.Image()).SetPixel(0, 0, Qt::red);
        EXPECT_EQ(At(target, 100, 50), 0u);  // nothing before Present
        EXPECT_TRUE(layer.Present());
    }
    EXPECT_EQ(At(target, 100, 50), 0xFF0000u);
    EXPECT_EQ(QColor(target.pixel(299, 149)), CGdiPainter::Face());  // fresh layer: face
    EXPECT_EQ(At(target, 300, 150), 0u);
}

TEST(MemDC, DeletedWithoutPresentLeavesTheTargetAndLayersNest) {
    QImage target(100, 100, QImage::Format_RGB32);
    target.fill(Qt::black);
    { CMemDC unused(&target, {0, 0, 50, 50}); }
    EXPECT_EQ(At(target, 10, 10), 0u);
    // Offsets add up: outer starts at 10 and inner at 20 within it, so inner covers 30 to 39 of
    // the target in both directions.
    CMemDC outer(&target, {10, 10, 90, 90});
    CMemDC inner(&outer, {20, 20, 30, 30});
    CGdiPainter(inner.Image()).FillRect({0, 0, 10, 10}, Qt::blue);
    // Inner goes first, since outer can only pass on what has reached its own image by then.
    inner.Present();
    EXPECT_EQ(At(target, 35, 35), 0u);  // only the outermost reaches the target
    outer.Present();
    EXPECT_EQ(At(target, 30, 30), 0x0000FFu);
    EXPECT_EQ(At(target, 40, 40), CGdiPainter::Face().rgb() & 0x00FFFFFFu);
}

// The clip around the printed curves. A page is drawn straight onto an image and recorded
// as a picture that is replayed onto an image through a painter holding its own clip, as the
// print preview shows its pages; both must show the same. The texts stand in rectangles of
// their font's pixel size, lower than their line, as the printed value labels and the foot do.
namespace clip {

constexpr ChartRect kPlot{60, 10, 140, 50};
const ChartRect kBeside{2, 60, 58, 80};    // left of and below the plot
const ChartRect kInPlot{70, 20, 130, 40};  // inside it
constexpr ChartRect kSheet{0, 0, 200, 100};

QFont TextFont() {
    return CGdiPainter::Font(QStringLiteral("Arial"), kBeside.Height());
}

void Text(CGdiPainter& p, const ChartRect& r) {
    p.TextIn(r, QStringLiteral("88.88"), Qt::AlignCenter, Qt::black, TextFont());
}

// Ink (dark pixels) within the rectangle.
int Ink(const QImage& image, const ChartRect& r) {
    // Grey values from 128 up are not counted, so the pale rims of smoothed glyphs drop out. The
    // right and bottom edges lie outside, as in the painter's rectangles.
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            n += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    return n;
}

using Page = std::function<void(QPainter&)>;

QImage Direct(const Page& page) {
    QImage image(kSheet.right, kSheet.bottom, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    page(painter);
    return image;
}

QImage Replayed(const Page& page) {
    QPicture picture;
    {
        QPainter recorder(&picture);
        page(recorder);
    }
    QImage image(kSheet.right, kSheet.bottom, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // This clip spans the whole sheet and cuts nothing off, but the clip calls in the recording
    // now meet a painter that already has one.
    painter.setClipRect(0, 0, kSheet.right, kSheet.bottom);
    painter.drawPicture(0, 0, picture);
    return image;
}

struct Row {
    const char* name;
    Page page;
    std::vector<ChartRect> inked;  // each has ink
    std::vector<ChartRect> blank;  // each has none
};

const Row kRows[] = {
    {"TextsBesideAndInsideThePlotAfterUnclip",
     [](QPainter& painter) {
         CGdiPainter p(painter);
         p.ClipTo(kPlot);
         // Covers the whole sheet while the clip is on, so a clip that leaks shows up as ink
         // outside the plot.
         p.FillRect(kSheet, Qt::black);
         p.Unclip();
         // Clears the plot, or the black fill itself would count as ink in kInPlot.
         p.FillRect(kPlot, Qt::white);
         Text(p, kBeside);
         Text(p, kInPlot);
     },
     {kBeside, kInPlot},
     {}},
    {"ASecondClipReplacesTheFirstAndOneUnclipEndsBoth",
     [](QPainter& painter) {
         CGdiPainter p(painter);
         p.ClipTo(kBeside);
         p.ClipTo(kPlot);
         p.FillRect(kSheet, Qt::black);
         p.Unclip();
         p.FillRect(kPlot, Qt::white);
         Text(p, kBeside);
         p.Unclip();  // a second Unclip leaves the caller's state alone
         // Drawn with the caller's painter and outside both rectangles, so a clip left behind
         // would swallow this bar.
         painter.fillRect(0, 90, 200, 10, Qt::black);
     },
     {kBeside, {0, 90, 200, 100}},
     {}},
    {"ThePainterEndsWhileClipped",
     [](QPainter& painter) {
         {
             CGdiPainter p(painter);
             // No Unclip follows. The destructor has to end the clip, or the text and the bar,
             // both outside the plot, would be lost.
             p.ClipTo(kPlot);
         }
         CGdiPainter p(painter);
         Text(p, kBeside);
         painter.fillRect(0, 90, 200, 10, Qt::black);
     },
     {kBeside, {0, 90, 200, 100}},
     {}},
    {"TheCallersOwnClipComesBack",
     [](QPainter& painter) {
         painter.setClipRect(0, 0, 200, 85);
         CGdiPainter p(painter);
         p.ClipTo(kPlot);
         p.Unclip();
         Text(p, kBeside);
         // The bar spans y 80 to 99, but the caller's clip ends at 85. Ink from 85 on would mean
         // that Unclip removed that clip instead of bringing it back.
         painter.fillRect(0, 80, 200, 20, Qt::black);
     },
     {kBeside, {0, 80, 200, 85}},
     {{0, 85, 200, 100}}},
    {"AnUnclipWithoutAClipKeepsTheCallersSavedState",
     [](QPainter& painter) {
         painter.save();
         painter.setClipRect(0, 0, 200, 85);
         {
             CGdiPainter p(painter);
             // A restore without a matching ClipTo would pop the state the caller saved, drop its
             // clip at 85 and let the bar run on to 99.
             p.Unclip();
         }
         painter.fillRect(0, 80, 200, 20, Qt::black);
         painter.restore();
     },
     {{0, 80, 200, 85}},
     {{0, 85, 200, 100}}},
};

TEST(GdiPainterClip, ARecordedPageShowsWhatTheDirectPageShows) {
    ASSERT_GT(QFontMetrics(TextFont()).height(), kBeside.Height());
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        const QImage direct = Direct(row.page);
        const QImage replayed = Replayed(row.page);
        for (const ChartRect& r : row.inked) {
            const int ink = Ink(direct, r);
            EXPECT_GT(ink, 0) << r.left << "," << r.top;
            // Replayed text may be rasterised a little differently, so a tenth is allowed, rounded
            // down: 57 pixels allow 5, fewer than 10 must match exactly.
            EXPECT_NEAR(Ink(replayed, r), ink, ink / 10) << r.left << "," << r.top;
        }
        for (const ChartRect& r : row.blank) {
            EXPECT_EQ(Ink(direct, r), 0) << r.left << "," << r.top;
            EXPECT_EQ(Ink(replayed, r), 0) << r.left << "," << r.top;
        }
        // The curves' fill stays inside the plot.
        EXPECT_EQ(Ink(direct, {0, 0, kPlot.left, kPlot.top}), 0);
        EXPECT_EQ(Ink(replayed, {0, 0, kPlot.left, kPlot.top}), 0);
    }
}

}  // namespace clip

}  // namespace
