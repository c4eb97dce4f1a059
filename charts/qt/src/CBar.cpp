/*
 * Draws a group of channels as bars with frames, scales and captions into off-screen layers, and
 * paintEvent copies the finished picture to the widget. The model supplies the places, texts and
 * values; the code here adds colours and fonts. Relayout builds the layers for the present size
 * and draws everything, while RefreshValues draws just the changing parts as long as the same
 * channels are shown. Drawing goes into m_drawing, and its Present hands the result to m_window,
 * the picture that is painted.
 */
#include "charts/CBar.h"

#include <QPainter>

#include "charts/CGdiPainter.h"
#include "platform/qt/StoredText.h"

namespace {

const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);
constexpr uint32_t kRed = 0x000000FF;  // 0x00BBGGRR
constexpr uint32_t kGreen = 0x0000FF00;
const char* const kFace = "Times New Roman";

// The cells' order is kept, so comparing two of these lists notices a changed order as well as a
// changed channel.
std::vector<int> ChannelsOf(const std::vector<BarCell>& cells) {
    std::vector<int> channels;
    for (const BarCell& c : cells)
        channels.push_back(c.channel);
    return channels;
}

}  // namespace

CBar::CBar(QWidget* parent) : QWidget(parent) {
    // Qt does not erase the background of such a widget, so paintEvent has to cover it, with the
    // picture or, before the first layout, with the face colour.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CBar::~CBar() = default;

void CBar::SetFile(const CChartSource* file) {
    if (file)
        m_model.SetFile(file);
}

void CBar::CreateBuffers() {
    const ChartRect client{0, 0, width(), height()};
    m_model.SetClient(client);
    // The inner layer was built on the old m_window, so it goes before the next line destroys that
    // one.
    m_drawing.reset();
    m_window = std::make_unique<CMemDC>(static_cast<QWidget*>(this), client);
    m_drawing = std::make_unique<CMemDC>(m_window.get(), client);
}

void CBar::DrawGroup(int full) {
    if (!m_drawing || !m_model.GetFile() || m_paused)
        return;
    const std::vector<BarCell> cells = m_model.Cells();
    {
        // The block ends the painter before Present uses the image it draws on.
        CGdiPainter p(m_drawing->Image());
        if (full)
            DrawFixed(p, cells);
        DrawValues(p, cells);
    }
    // RefreshValues compares against this list to learn whether the captions, frames and scales in
    // the layer still belong to the cells.
    m_drawnChannels = ChannelsOf(cells);
    m_drawing->Present();
}

void CBar::Relayout() {
    CreateBuffers();
    DrawGroup(1);
    m_window->Present();
}

void CBar::RefreshValues() {
    if (!m_window || m_paused)
        return;
    // With channels 1, 2, 3 drawn and 1, 2, 4 now in the model, the lists differ and everything is
    // drawn; with equal lists the values go over the picture already there.
    DrawGroup(ChannelsOf(m_model.Cells()) == m_drawnChannels ? 0 : 1);
    m_window->Present();
}

void CBar::DrawFixed(CGdiPainter& p, const std::vector<BarCell>& cells) {
    // This wipes the whole client area, which is why DrawGroup draws the values after the fixed
    // parts.
    p.FillRect(m_model.Client(), kBlack);
    for (const ChartRect& d : m_model.Dividers()) {
        p.FillRect(d, CGdiPainter::Face());
        p.Border3d(d, CGdiPainter::Highlight(), CGdiPainter::Shadow());
    }
    const QFont text = CGdiPainter::Font(kFace, m_model.TextFontHeight());
    const QFont scale = CGdiPainter::Font(kFace, m_model.ScaleFontHeight());
    for (const BarCell& c : cells) {
        p.TextAt(c.captionAt.x, c.captionAt.y,
                 StoredToQString(c.name) + "    " + UnitToQString(c.unit), kWhite, text);
        const ChartRect& f = c.frame;
        p.Border3d(f, CGdiPainter::Highlight(), CGdiPainter::Shadow());
        // The same two colours, swapped and one pixel further in, turn the raised rim into a
        // sunken one.
        p.Border3d(f.Deflated(1), CGdiPainter::Shadow(), CGdiPainter::Highlight());
        p.Line(c.leftScale, f.top, c.leftScale, f.bottom, kWhite);
        p.Line(c.rightScale, f.top, c.rightScale, f.bottom, kWhite);
        p.Line(c.rightScale, f.top, c.rightScale + c.stub, f.top, kWhite);
        p.Line(c.rightScale, f.bottom, c.rightScale + c.stub, f.bottom, kWhite);
        for (const BarTick& t : c.ticks) {
            p.Line(t.x1, t.y, t.x2, t.y, kWhite);
            p.TextAt(t.textAt.x, t.textAt.y, QString::fromStdString(t.text), kWhite, scale);
        }
    }
}

void CBar::DrawValues(CGdiPainter& p, const std::vector<BarCell>& cells) {
    const QFont digits = CGdiPainter::Font(kFace, m_model.ValueFontHeight(), 900);
    const QColor red = CGdiPainter::Colour(kRed);
    for (const BarCell& c : cells) {
        const BarValue v = m_model.Value(c);
        if (!v.readable)
            continue;
        for (const BarMark& m : v.marks) {
            const QColor colour = CGdiPainter::Colour(m.violated ? kRed : kGreen);
            p.Triangle(m.corners[0], m.corners[1], m.corners[2], colour, colour);
        }
        // The inside is blacked before the bar is filled, as a value lower than the last would
        // otherwise leave the top of the old bar standing.
        p.FillRect(v.inner, kBlack);
        p.FillRect(
            v.fill,
            v.alarm ? red : CGdiPainter::Colour(m_model.GetFile()->GetChannelColour(c.channel)));
        // The digits are drawn over the old ones, which must go first.
        p.FillRect(v.textRect, kBlack);
        p.TextIn(v.textRect, QString::fromStdString(v.text), Qt::AlignCenter,
                 v.alarm ? red : kWhite, digits);
    }
}

void CBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (m_window)
        p.drawImage(0, 0, m_window->Image());
    else
        p.fillRect(rect(), CGdiPainter::Face());
}

void CBar::resizeEvent(QResizeEvent*) {
    Relayout();
}
