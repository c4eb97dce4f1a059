/*
 * Turns a laid-out list page into drawing calls and supplies the measurements for laying one out
 * on a paged device. PrinterRuler gives text widths and the printable edge, while DrawListPage
 * paints the finished items in order. Both take their wording from ListTextToQString and their
 * fonts from ListFont through a FontCache, so text is measured in the same words and faces as it
 * is drawn.
 */
#include "reports/ListPainter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <algorithm>
#include <map>
#include <memory>

#include "charts/CGdiPainter.h"
#include "charts/ValueText.h"
#include "lang/LangText.h"
#include "lang/Resources.h"
#include "platform/qt/StoredText.h"

namespace {

constexpr uint32_t kFaceName = 61264;  // "宋体"

QColor Colour(ListColour c) {
    switch (c) {
        case ListColour::Red:
            // The value has red in its low byte, as in a Windows COLORREF, so 0x0000FF is red and
            // not blue.
            return CGdiPainter::Colour(0x0000FF);
        case ListColour::Face:
            return CGdiPainter::Face();
        case ListColour::Highlight:
            return CGdiPainter::Highlight();
        case ListColour::Shadow:
            return CGdiPainter::Shadow();
        // Black leaves the switch for the final return, which also serves a value outside the
        // listed cases.
        case ListColour::Black:
            break;
    }
    return CGdiPainter::Colour(0);
}

void DottedFrame(CGdiPainter& painter, const ChartRect& r, const QColor& pen, const QColor& brush) {
    if (r.Width() <= 0 || r.Height() <= 0)
        return;
    painter.FillRect(r.Deflated(1), brush);
    // Right and bottom edges are exclusive: a rectangle from 10 to 20 has its last pixel column at
    // 19. The fill above is inset by 1 so that the brush stays clear of the dotted border.
    const int right = r.right - 1;
    const int bottom = r.bottom - 1;
    painter.Line(r.left, r.top, right, r.top, pen, 1, CGdiPainter::Copy, CGdiPainter::Dot);
    painter.Line(right, r.top, right, bottom, pen, 1, CGdiPainter::Copy, CGdiPainter::Dot);
    painter.Line(right, bottom, r.left, bottom, pen, 1, CGdiPainter::Copy, CGdiPainter::Dot);
    painter.Line(r.left, bottom, r.left, r.top, pen, 1, CGdiPainter::Copy, CGdiPainter::Dot);
}

QFont ListFont(bool systemFace, int height) {
    const QString face =
        systemFace ? QStringLiteral("system") : QString::fromStdString(LoadResString(kFaceName));
    return CGdiPainter::Font(face, height);
}

// Fonts are made once per page (or ruler), face and size.
class FontCache {
  public:
    // The reference stays valid while the cache lives, because later insertions do not move the
    // elements of a std::map.
    const QFont& Get(bool systemFace, int height) {
        const auto key = std::make_pair(systemFace, height);
        auto it = m_fonts.find(key);
        if (it == m_fonts.end())
            it = m_fonts.emplace(key, ListFont(systemFace, height)).first;
        return it->second;
    }

  private:
    std::map<std::pair<bool, int>, QFont> m_fonts;
};

}  // namespace

QString ListTextToQString(const ListText& text) {
    // A caption id of 0 means no caption, and no resource is looked up for it.
    const QString caption = text.caption != 0 ? ResString(text.caption) : QString();
    switch (text.kind) {
        case ListText::Plain:
            return QString::fromStdString(text.text);
        case ListText::Caption:
            return caption + QString::fromStdString(text.text);
        case ListText::Stored: {
            QString shown = caption + StoredToQString(text.text);
            // The unit follows in brackets without a space: caption and text "Flow" with unit "m3"
            // give "Flow(m3)".
            if (!text.unit.empty())
                shown += '(' + UnitToQString(text.unit) + ')';
            return shown;
        }
        case ListText::Page:
            return QString::fromStdString(FillNumbers(LoadResString(text.caption), {text.number}));
    }
    return {};
}

// The width function keeps a reference to the device, so the ruler and its copies must not be used
// after the device is gone.
ListRuler PrinterRuler(QPaintDevice& device) {
    ListRuler ruler;
    ruler.dpi = device.logicalDpiX();
    if (const auto* paper = dynamic_cast<const QPagedPaintDevice*>(&device)) {
        const QPageLayout layout = paper->pageLayout();
        // This is the unprintable strip at the right in device pixels: a sheet ending at 2479 with
        // a printable area ending at 2399 gives 80. A device that is not paged keeps the ruler's
        // default.
        ruler.paperRight = std::max(0, layout.fullRectPixels(ruler.dpi).right() -
                                           layout.paintRectPixels(ruler.dpi).right());
    }
    ruler.shown = [](const ListText& text) { return ListTextToQString(text).toStdString(); };
    // The cache is held by shared pointer so that copies of the function share one set of fonts.
    ruler.width = [fonts = std::make_shared<FontCache>(), &device](const std::string& text,
                                                                   int height, bool systemFace) {
        return QFontMetricsF(fonts->Get(systemFace, height), &device)
            .horizontalAdvance(QString::fromStdString(text));
    };
    return ruler;
}

void DrawListPage(CGdiPainter& painter, const ListPage& page) {
    FontCache fonts;
    constexpr int kCentred = Qt::AlignHCenter | Qt::AlignVCenter;
    // Items are painted in page order, so a background fill has to come before the text that lies
    // on it.
    for (const ListItem& item : page) {
        const ChartRect& r = item.rect;
        switch (item.kind) {
            case ListItem::Fill:
                painter.FillRect(r, Colour(item.colour));
                break;
            case ListItem::Line:
                painter.Line(r.left, r.top, r.right, r.bottom, Colour(item.colour), item.width);
                break;
            case ListItem::DottedFrame:
                DottedFrame(painter, r, Colour(item.colour), Colour(item.fill));
                break;
            case ListItem::TextIn:
                // A column with no width left shows no text.
                if (r.Width() <= 0)
                    break;
                painter.TextIn(r, ListTextToQString(item.text), kCentred, Colour(item.colour),
                               fonts.Get(item.systemFace, item.fontHeight));
                break;
            case ListItem::TextAt:
                painter.TextAt(r.left, r.top, ListTextToQString(item.text), Colour(item.colour),
                               fonts.Get(item.systemFace, item.fontHeight));
                break;
        }
    }
}
