/*
 * Draws the trend curves with axes, cursor, selection and readout, turns mouse and keys into
 * changes of the model, and prints the chart. Axes go into the frame layer, curves into the plot
 * layer and markers into the strip layer; these are copied to m_base, which paintEvent shows.
 * Refresh rebuilds and draws everything at once, while scrolling and value-axis drags just note
 * what is stale, and DrawPending draws it at the next paint or copy. Cursor line, band and readout
 * are drawn straight onto m_base, above the copied layers. Printing uses the same model without
 * the layers.
 */
#include "charts/CCurveCtrl.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <ctime>
#include <utility>

#include "charts/CBarScrl.h"
#include "charts/CGdiPainter.h"
#include "charts/CTrendPrintLayout.h"
#include "charts/PaperInk.h"
#include "charts/TextFit.h"
#include "charts/ValueText.h"
#include "lang/LangText.h"
#include "platform/TimeFormats.h"
#include "platform/qt/StoredText.h"

namespace {

const QColor kBlack(0, 0, 0);
const QColor kYellow(255, 255, 0);
const QColor kMarkerOutline(85, 0, 0);
const QColor kBandBrush(0, 80, 80);
const QColor kAlarm(255, 0, 0);
constexpr int kLabelFont = 14;
constexpr int kLabelGap = 6;  // between two time labels

QString ChartFace() {
    return ResString(61264);
}
QString Stored(const std::string& bytes) {
    return StoredToQString(bytes);
}

QString ValueText(const std::string& value, const std::string& unit) {
    return QString::fromStdString(value) + UnitToQString(unit);
}

// The pressed buttons must equal the left one, so left and right together fail, as does Shift or
// Ctrl; Alt is let through.
bool ExactlyLeft(const QMouseEvent* e) {
    return e->buttons() == Qt::LeftButton &&
           !(e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier));
}

// Looser than ExactlyLeft: either button will do, whatever else is held, so a pan or zoom under
// way goes on.
bool LeftOrRight(const QMouseEvent* e) {
    return (e->buttons() & (Qt::LeftButton | Qt::RightButton)) != 0;
}

}  // namespace

CCurveCtrl::CCurveCtrl(QWidget* parent) : QWidget(parent) {
    // A click has to give the chart the keyboard focus, or the arrow keys that step the cursor
    // would not reach it.
    setFocusPolicy(Qt::ClickFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CCurveCtrl::~CCurveCtrl() = default;

void CCurveCtrl::SetMode(int mode) {
    m_model.SetMode(mode);
    // A full refresh is needed because the mode's caption is part of the frame layer, which
    // RedrawAll alone draws.
    Refresh();
}

void CCurveCtrl::GetTimeRange(int64_t* start, int64_t* end) const {
    if (start)
        *start = m_model.Scale().WindowStart();
    if (end)
        *end = m_model.Scale().WindowEnd();
}

void CCurveCtrl::GetCursorRange(int64_t* start, int64_t* end) const {
    if (start)
        *start = m_model.Interaction().SelectionStart();
    if (end)
        *end = m_model.Interaction().SelectionEnd();
}

void CCurveCtrl::SelectAll() {
    m_model.Interaction().SelectWindow();
    Refresh();
}

// Carries the chart's window over to the scroll bar after changes that began elsewhere. Recompute
// does not call it, since there the bar itself was the one that moved.
void CCurveCtrl::SyncScrollBar() {
    if (!m_scrollBar)
        return;
    m_scrollBar->SetPos(m_model.Scale().GetScrollPos());
    m_scrollBar->SetWidth(m_model.Scale().GetScrollWidth());
    m_scrollBar->UpdateLayout(1);
}

void CCurveCtrl::SetWindowStart(int64_t t) {
    m_model.SetWindowStart(t);
    Refresh();
    SyncScrollBar();
}

void CCurveCtrl::SetWindowEnd(int64_t t) {
    m_model.SetWindowEnd(t);
    Refresh();
    SyncScrollBar();
}

void CCurveCtrl::ZoomToSelection(int64_t start, int64_t end) {
    m_model.ZoomToSelection(start, end);
    Refresh();
    SyncScrollBar();
}

void CCurveCtrl::GoToTime(int64_t t) {
    m_model.GoToTime(t);
    Refresh();
    SyncScrollBar();
}

bool CCurveCtrl::CopySelection() {
    // Curves may still be waiting for the next paint; without this the copy would show the window
    // as it was before the last scroll step.
    DrawPending();
    auto columns = m_model.Interaction().CopyColumns();
    if (!columns || !m_plotLayer)
        return false;
    // Taken from the plot layer and not from m_base, so the selection band is not in the picture.
    // Columns 120 to 300 give an image 180 pixels wide over the plot's full height.
    QImage copy = m_plotLayer->Image().copy(columns->first, 0, columns->second - columns->first,
                                            m_model.Layout().PlotHeight());
    QGuiApplication::clipboard()->setImage(copy);
    return true;
}

void CCurveCtrl::Refresh() {
    Layout();
    RedrawAll();
}

void CCurveCtrl::Layout() {
    if (QWidget* parent = parentWidget()) {
        ChartRect r = CChartLayout::PlaceInParent(parent->width(), parent->height(), x(), y(),
                                                  m_model.Layout().GetStripShown());
        // setGeometry can deliver a resize event at once. The flag makes resizeEvent skip it,
        // because CreateLayers builds the layers below anyway.
        m_placing = true;
        setGeometry(r.left, r.top, r.Width(), r.Height());
        m_placing = false;
        show();
        raise();
    }
    CreateLayers();
}

void CCurveCtrl::CreateLayers() {
    m_model.Resize(width(), height());
    m_readoutBox = {};
    // SetWindowStart, SetWindowEnd, GoToTime and ZoomToSelection all come through here by way of
    // Refresh, so this one call announces their new window as well as one changed by the resize.
    NoteTimeWindow();
    // These three were built on m_base, so they go before it is replaced and are made again once
    // the new one stands.
    m_frameLayer.reset();
    m_stripLayer.reset();
    m_plotLayer.reset();
    const CChartLayout& layout = m_model.Layout();
    m_base = std::make_unique<CMemDC>(static_cast<QWidget*>(this), layout.Client());
    m_plotLayer = std::make_unique<CMemDC>(m_base.get(), layout.Plot());
    m_stripLayer = std::make_unique<CMemDC>(m_base.get(), layout.MarkerStrip());
    m_frameLayer = std::make_unique<CMemDC>(m_base.get(), layout.Client());
}

void CCurveCtrl::resizeEvent(QResizeEvent*) {
    if (m_placing)
        return;
    // When the layers already have the widget's size nothing is rebuilt, as for an event that
    // arrives after Layout has done the work.
    const ChartRect& client = m_model.Layout().Client();
    if (m_base && m_base->Rect() == client && client.Width() == width() &&
        client.Height() == height())
        return;
    CreateLayers();
    RedrawAll();
}

void CCurveCtrl::paintEvent(QPaintEvent* event) {
    // Layers drawn now reach the whole window, not only the region of this paint.
    if (DrawPending() && event->region() != QRegion(rect()))
        update();
    QPainter p(this);
    if (m_base)
        p.drawImage(0, 0, m_base->Image());
    else
        p.fillRect(rect(), CGdiPainter::Face());
}

// Requests add up until the next paint: ten drag steps before it cost one drawing, and a time axis
// asked for by one call and a value axis by another are both kept in the bit mask.
void CCurveCtrl::ScheduleCurves(unsigned axes) {
    m_curvesPending = true;
    m_pendingAxes |= axes;
    update();
}

bool CCurveCtrl::DrawPending() {
    // Both notes are taken and cleared before m_base is tested, so a request made without layers
    // is dropped and does not wait for them.
    const unsigned axes = std::exchange(m_pendingAxes, 0u);
    if (!std::exchange(m_curvesPending, false) || !m_base)
        return false;
    // Axes come before the curves, because DrawCurves copies the frame layer with its axes to
    // m_base; the overlay goes on top at the end.
    if (axes & kTimeAxis)
        DrawTimeAxis();
    if (axes & kValueAxis)
        DrawValueAxis();
    DrawCurves();
    DrawOverlay();
    return true;
}

void CCurveCtrl::NoteTimeWindow() {
    const std::pair<int64_t, int64_t> window{m_model.Scale().WindowStart(),
                                             m_model.Scale().WindowEnd()};
    if (window == m_noticedWindow)
        return;
    // The window is stored before the signal goes out, so a slot that leads back here with the
    // same window finds nothing new and no endless round begins.
    m_noticedWindow = window;
    emit TimeWindowChanged();
}

void CCurveCtrl::Present() {
    if (m_base)
        m_base->Present();
}

void CCurveCtrl::RedrawAll() {
    if (!m_base)
        return;
    // Everything is drawn below, so waiting requests are dropped; the next paint would just repeat
    // the work.
    m_curvesPending = false;
    m_pendingAxes = 0;
    DrawFrame();
    DrawTimeAxis();
    DrawValueAxis();
    DrawCurves();
    DrawOverlay();
    Present();
}

void CCurveCtrl::DrawOverlay() {
    if (m_model.GetMode() == 0)
        DrawCursor();
    else
        DrawSelection();
}

// The scroll bar calls this after setting position and width. The window is worked out at once, so
// listeners hear of each step, while the drawing waits for the paint. Just the time axis is marked
// stale, as scrolling in time leaves the value scale alone.
void CCurveCtrl::Recompute() {
    if (!m_base)
        return;
    ComputeTimeWindow();
    NoteTimeWindow();
    ScheduleCurves(kTimeAxis);
}

void CCurveCtrl::DrawFrame() {
    CGdiPainter p(m_frameLayer->Image());
    const CChartLayout& layout = m_model.Layout();
    const ChartRect& c = layout.Client();
    p.FillRect(c, CGdiPainter::Face());
    p.Border3d({c.left, c.top, c.right, c.bottom - CChartLayout::kBottomMargin},
               CGdiPainter::Shadow(), CGdiPainter::Highlight());
    p.Border3d({CChartLayout::kLeftMargin, CChartLayout::kTopMargin, c.right, c.bottom},
               CGdiPainter::Shadow(), CGdiPainter::Highlight());
    p.FillRect(layout.Plot(), kBlack);
    const ChartRect& v = layout.ValueStrip();
    const ChartRect& t = layout.TimeStrip();
    // The caption stands in the corner below the value strip and beside the time strip: its
    // columns come from the one, its rows from the other.
    p.TextIn({v.left, t.top, v.right, t.bottom}, ResString(m_model.ModeCaptionId()),
             Qt::AlignHCenter | Qt::AlignBottom, kBlack, CGdiPainter::Font(ChartFace(), 12));
}

// A label stays whole in the strip: the top and bottom ones move in, also those of rows just
// beyond its edges, a long value takes a smaller face, and values too long for the smallest
// one all read as exponents.
std::vector<CCurveCtrl::PlacedText> CCurveCtrl::ValueAxisLabels() const {
    std::vector<PlacedText> placed;
    const int w = m_model.Layout().ValueStrip().Width();
    const int h = m_model.Layout().ValueStrip().Height();
    const QFont axisFont = CGdiPainter::Font(QStringLiteral("Times New Roman"), kLabelFont);
    const QFontMetrics smallest(CGdiPainter::SmallestToFit(axisFont));
    // Only the labels drawn in the strip choose the face.
    auto face = [&axisFont, w](const std::vector<std::string>& drawn) {
        QStringList texts;
        for (const std::string& text : drawn)
            texts << QString::fromStdString(text);
        // Six pixels stay free for the longer ticks, which DrawValueAxis draws from w - 6 to w; a
        // strip 60 pixels wide leaves 54 for the text.
        return CGdiPainter::FontToFit(axisFont, texts, w - 6);
    };
    std::vector<std::string> drawn;
    // The model settles the labels with two measures from here: a text's width in the smallest
    // face, and the line height of the face a set of texts would get. The same face function picks
    // the font below, so what the model reckoned with matches what is drawn.
    const std::vector<ValueTick> ticks = m_model.ValueAxisTicks(
        [&smallest](const std::string& text) {
            return smallest.horizontalAdvance(QString::fromStdString(text));
        },
        [&face](const std::vector<std::string>& texts) {
            return QFontMetrics(face(texts)).height();
        });
    for (const ValueTick& t : ticks)
        if (t.drawn)
            drawn.push_back(t.text);
    // One face serves all drawn labels, so a single long value makes the others smaller too and
    // the axis stays even.
    const QFont font = face(drawn);
    const int textHeight = QFontMetrics(font).height();
    for (const ValueTick& t : ticks) {
        if (!t.drawn)
            continue;
        const int top = KeepWithin(t.y, textHeight, 0, h);
        placed.push_back({{t.textRect.left, top, t.textRect.right, top + textHeight},
                          QString::fromStdString(t.text),
                          font});
    }
    return placed;
}

// The last label (the window's end) stays whole inside the strip; a label it would then run
// into is left out.
std::vector<CCurveCtrl::PlacedText> CCurveCtrl::TimeAxisLabels() const {
    const QFont font = CGdiPainter::Font(QStringLiteral("Times New Roman"), kLabelFont);
    const QFontMetrics metrics(font);
    std::vector<TimeTick> ticks = m_model.TimeAxisTicks();
    // Ticks without a label go first, so that ticks, labels and starts share one index from here
    // on.
    std::erase_if(ticks, [](const TimeTick& t) { return !t.labelled; });
    std::vector<AxisLabel> labels;
    for (const TimeTick& t : ticks)
        labels.push_back({t.x, metrics.horizontalAdvance(QString::fromStdString(t.text))});
    const std::vector<int> starts =
        PlaceAxisLabels(labels, 0, m_model.Layout().TimeStrip().Width(), kLabelGap);
    std::vector<PlacedText> placed;
    for (size_t i = 0; i < ticks.size(); ++i)
        if (starts[i] >= 0)
            placed.push_back({{starts[i], ticks[i].textRect.top, starts[i] + labels[i].extent,
                               ticks[i].textRect.bottom},
                              QString::fromStdString(ticks[i].text),
                              font});
    return placed;
}

void CCurveCtrl::DrawValueAxis() {
    if (!m_model.GetFile())
        return;
    // The layer has its own origin, so ticks and labels are given in coordinates of the strip and
    // not of the client area.
    CMemDC axis(m_frameLayer.get(), m_model.Layout().ValueStrip());
    {
        CGdiPainter p(axis.Image());
        const int w = m_model.Layout().ValueStrip().Width();
        for (const ValueTick& t : m_model.ValueAxisTicks())
            p.Line(t.labelled ? w - 6 : w - 4, t.y, w, t.y, CGdiPainter::Shadow());
        for (const PlacedText& label : ValueAxisLabels())
            p.TextIn(label.rect, label.text, Qt::AlignCenter, kBlack, label.font);
    }
    axis.Present();
}

void CCurveCtrl::DrawTimeAxis() {
    if (!m_model.GetFile())
        return;
    CMemDC axis(m_frameLayer.get(), m_model.Layout().TimeStrip());
    {
        CGdiPainter p(axis.Image());
        for (const TimeTick& t : m_model.TimeAxisTicks())
            p.Line(t.x, 0, t.x, t.labelled ? 6 : 4, CGdiPainter::Shadow());
        for (const PlacedText& label : TimeAxisLabels())
            p.TextIn(label.rect, label.text, Qt::AlignCenter, kBlack, label.font);
    }
    axis.Present();
}

void CCurveCtrl::DrawCurves() {
    ++m_curveDraws;
    CChartSource* file = m_model.GetFile();
    {
        CGdiPainter p(m_plotLayer->Image());
        const int w = m_model.Layout().PlotWidth();
        const int h = m_model.Layout().PlotHeight();
        const ChartRect layer{0, 0, m_plotLayer->Rect().Width(), m_plotLayer->Rect().Height()};
        const ChartRect plot{0, 0, w, h};
        // The background covers the black of an empty chart wherever the plot reaches.
        if (!file || !(plot == layer))
            p.FillRect(layer, kBlack);
        if (file) {
            ChartDisplay d = file->GetDisplay();
            p.FillRect(plot, CGdiPainter::Colour(d.backColour));
            if (m_model.GridShown()) {
                const QColor grid = CGdiPainter::Colour(d.gridColour);
                for (int y : m_model.HorizontalGridRows())
                    p.Line(0, y, w, y, grid);
                for (int x : m_model.VerticalGridColumns())
                    p.Line(x, 0, x, h, grid);
            }
            // Worked out once, because all curves share the same pixel columns.
            const std::vector<int64_t> columns = m_model.ColumnTimes();
            for (int ch = 0; ch < file->GetChannelCount(); ++ch) {
                // State 1 alone draws a curve; a channel in another state keeps its place in the
                // loop but leaves no line.
                if (file->GetChannelState(ch) != 1)
                    continue;
                p.Polyline(m_model.CurvePoints(ch, columns),
                           CGdiPainter::Colour(file->GetChannelColour(ch)), file->GetPenWidth(ch));
            }
            // Labels and limit lines come after the curves, since MergePenNot mixes the pen with
            // the pixels already there and its result depends on them.
            DrawLabels(p);
            DrawLimitLines(p);
        }
    }
    // The frame layer spans the whole client area, so it is copied first; the other way round it
    // would cover the curves. The copy also wipes the old markers, so DrawOverlay has to follow.
    m_frameLayer->Present();
    m_plotLayer->Present();
}

void CCurveCtrl::DrawLabels(CGdiPainter& p) {
    const QColor complement =
        CGdiPainter::Colour(CGdiPainter::Complement(m_model.GetFile()->GetDisplay().backColour));
    const QFont font = CGdiPainter::Font(ChartFace(), kLabelFont);
    for (const TimeLabelMark& mark : m_model.TimeLabels()) {
        // The line is drawn for each mark, also for one where no channel has a value and the text
        // is left out.
        p.Line(mark.x, 0, mark.x, m_model.Layout().PlotHeight(), complement, 1,
               CGdiPainter::MergePenNot);
        for (const LabelValue& v : mark.values)
            p.TextAt(v.at.x, v.at.y, ValueText(v.value, v.unit), complement, font);
        // Smoothed glyphs drawn once per channel would thicken, so the label's text and time
        // are drawn once, when at least one channel has a value at its time.
        if (!mark.values.empty()) {
            p.TextAt(mark.x + 2, 2, Stored(mark.text), complement, font);
            // Fourteen pixels below the text, one line of kLabelFont.
            p.TextAt(mark.x + 2, 16, QString::fromStdString(mark.timeText), complement, font);
        }
    }
}

void CCurveCtrl::DrawLimitLines(CGdiPainter& p) {
    const QColor complement =
        CGdiPainter::Colour(CGdiPainter::Complement(m_model.GetFile()->GetDisplay().backColour));
    const QFont font = CGdiPainter::Font(ChartFace(), kLabelFont);
    for (const ReferenceMark& mark : m_model.ReferenceLines()) {
        p.Line(0, mark.y, m_model.Layout().PlotWidth(), mark.y, complement, 1,
               CGdiPainter::MergePenNot, CGdiPainter::Dot);
        p.TextAt(mark.textOrigin.x, mark.textOrigin.y, Stored(mark.text), complement, font);
    }
}

// Copying the prepared plot over m_base is how an old cursor line or band is removed; nothing has
// to be undone pixel by pixel.
void CCurveCtrl::CopyPlotToBase() {
    m_plotLayer->Present();
}

void CCurveCtrl::DrawMarkers(const std::vector<int>& markers) {
    {
        CGdiPainter p(m_stripLayer->Image());
        // The strip is wiped first, so the list must hold all markers wanted; an empty list just
        // removes the old ones.
        p.FillRect({0, 0, m_stripLayer->Rect().Width(), m_stripLayer->Rect().Height()},
                   CGdiPainter::Face());
        const int b = m_model.Layout().MarkerStrip().bottom - 2;
        // Each marker points down at its column: a = 100 and b = 18 give the tip (100, 18) and the
        // upper corners (95, 13) and (105, 13).
        for (int a : markers)
            p.Triangle({a, b}, {a - 5, b - 5}, {a + 5, b - 5}, kYellow, kMarkerOutline);
    }
    m_stripLayer->Present();
}

void CCurveCtrl::DrawCursor() {
    if (!m_base || !m_model.CursorDrawable())
        return;
    CopyPlotToBase();
    // Snapping comes first, so that the line and the readout, both asked for afterwards, belong to
    // the same cursor position.
    m_model.SnapCursor();
    std::optional<int> x = m_model.CursorLine();
    // The plot has been copied by now, so a cursor without a line in this window leaves the curves
    // standing alone.
    if (!x)
        return;
    const ChartRect& plot = m_model.Layout().Plot();
    {
        // The block ends this painter before DrawReadout opens another on the same image; Qt
        // allows one active painter on a device at a time.
        CGdiPainter p(m_base->Image());
        const QColor complement = CGdiPainter::Colour(
            CGdiPainter::Complement(m_model.GetFile()->GetDisplay().backColour));
        p.Line(*x, plot.top, *x, plot.bottom, complement, 1, CGdiPainter::MergePenNot);
    }
    // The line counts from the client's left edge, the marker from the strip's: a line at 180 and
    // a strip starting at 60 give a marker at 120.
    DrawMarkers({*x - m_model.Layout().MarkerStrip().left});
    DrawReadout(*x);
}

void CCurveCtrl::DrawReadout(int x) {
    CChartSource* file = m_model.GetFile();
    ReadoutLayout r = m_model.Readout(x);
    m_readoutBox = r.box;
    CGdiPainter p(m_base->Image());
    const QFont font = CGdiPainter::Font(ChartFace(), 15);
    p.FillRect(r.box, CGdiPainter::Face());
    p.SunkenEdge(r.box);
    // Two heading rows, the device name in pixels 0 to 18 of the box and the time in 18 to 36; the
    // channel rows bring their own rectangles.
    const int row = 18;
    p.TextIn({r.box.left, r.box.top, r.box.right, r.box.top + row}, Stored(r.deviceName),
             Qt::AlignCenter, kBlack, font);
    p.TextIn({r.box.left, r.box.top + row, r.box.right, r.box.top + 2 * row},
             QString::fromStdString(r.timeText), Qt::AlignCenter, kBlack, font);
    for (const ReadoutRow& line : r.rows) {
        const ChartRect& R = line.rect;
        const QColor colour = CGdiPainter::Colour(file->GetChannelColour(line.channel));
        // With R.left at 100 the colour patch covers columns 98 to 110, the number starts at 115
        // and the name with its value at 133.
        p.FillRect({R.left - 2, R.top + 3, R.left + 10, R.bottom - 3}, colour);
        p.TextIn({R.left + 15, R.top, R.right, R.bottom}, QString::fromStdString(line.number),
                 Qt::AlignLeft | Qt::AlignVCenter, colour, font);
        p.Line(R.left, R.top, R.right, R.top, CGdiPainter::Shadow());
        // An alarm reddens the name and value; the number and patch keep the channel's colour, so
        // the row can still be matched to its curve.
        p.TextIn({R.left + 33, R.top, R.right, R.bottom},
                 Stored(line.name) + QStringLiteral(": ") + ValueText(line.value + " ", line.unit),
                 Qt::AlignLeft | Qt::AlignVCenter, line.alarm ? kAlarm : kBlack, font);
    }
}

void CCurveCtrl::DrawSelection() {
    if (!m_base)
        return;
    SelectionBand s = m_model.Selection();
    // The model answers in two steps: without copyPlot the picture stays untouched, and with
    // copyPlot but no band the plot is put back and nothing is laid over it.
    if (!s.copyPlot)
        return;
    CopyPlotToBase();
    if (!s.band)
        return;
    {
        CGdiPainter p(m_base->Image());
        // Xor leaves the curves visible through the band, and over black it gives the brush colour
        // itself. It needs the fresh plot copy made above, since a second Xor on the same pixels
        // would cancel the first.
        p.Rectangle(*s.band, kBlack, kBandBrush, CGdiPainter::Xor);
    }
    DrawMarkers(s.markers);
}

// The scale is worked out at once for each drag step; just the drawing waits for the next paint.
void CCurveCtrl::RedrawValueScale() {
    ComputeValueScale();
    ScheduleCurves(kValueAxis);
}

void CCurveCtrl::mousePressEvent(QMouseEvent* e) {
    const int x = e->position().toPoint().x();
    const int y = e->position().toPoint().y();
    if (e->button() == Qt::LeftButton) {
        if (m_model.InValueStrip(x, y)) {
            m_model.BeginPan(x, y);
        } else if (m_model.InPlot(x, y) && m_model.GetMode() == 0) {
            m_model.PlaceCursor(x, y);
            DrawCursor();
            Present();
        } else if (m_model.InPlot(x, y)) {
            // The old band and its markers go; the prepared layers hold everything else.
            m_model.ClearSelectionStart();
            CopyPlotToBase();
            DrawMarkers({});
            Present();
            m_model.BeginSelection(x);
        }
    } else if (e->button() == Qt::RightButton && m_model.InValueStrip(x, y)) {
        // In the value strip a left drag pans and a right drag zooms.
        m_model.BeginZoom(x, y);
    }
    QWidget::mousePressEvent(e);
}

void CCurveCtrl::mouseMoveEvent(QMouseEvent* e) {
    const int x = e->position().toPoint().x();
    const int y = e->position().toPoint().y();
    // A pan or zoom under way is tested before the plot, and without asking where the pointer is,
    // so it goes on after the pointer has left the value strip.
    if (m_model.Panning() && LeftOrRight(e)) {
        m_model.PanTo(x, y);
        RedrawValueScale();
    } else if (m_model.Zooming() && LeftOrRight(e)) {
        if (m_model.ZoomTo(x, y))
            RedrawValueScale();
    } else if (ExactlyLeft(e) && m_model.InPlot(x, y) && m_model.GetMode() == 0) {
        m_model.PlaceCursor(x, y);
        DrawCursor();
        Present();
    } else if (ExactlyLeft(e) && m_model.InPlot(x, y)) {
        m_model.DragSelection(x);
        DrawSelection();
        Present();
    } else if (e->buttons() == Qt::NoButton) {
        if (m_model.InValueStrip(x, y))
            setCursor(Qt::SizeVerCursor);
        else
            unsetCursor();
    }
    QWidget::mouseMoveEvent(e);
}

void CCurveCtrl::mouseReleaseEvent(QMouseEvent* e) {
    const int x = e->position().toPoint().x();
    const int y = e->position().toPoint().y();
    if (e->button() == Qt::LeftButton) {
        m_model.EndPan();
        if (m_model.GetMode() == 1) {
            if (m_model.InPlot(x, y)) {
                m_model.EndSelection(x, y);
                DrawSelection();
                Present();
            }
            // This also runs after a release outside the plot, where EndSelection is not called
            // and the selection keeps the place of the last drag step.
            m_model.OrderSelection();
        }
    } else if (e->button() == Qt::RightButton) {
        // The release that ends a value-axis zoom opens no menu.
        bool zoomed = m_model.Zooming();
        m_model.EndZoom();
        if (!zoomed && m_model.InPlot(x, y))
            emit RightButtonReleased();
    }
    QWidget::mouseReleaseEvent(e);
}

void CCurveCtrl::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        const QPoint pt = e->position().toPoint();
        m_model.SwitchMode(pt.x(), pt.y());
        if (m_model.GetMode() == 0) {
            DrawCursor();
            Present();
        }
        Refresh();
    }
    // The base class would treat the double-click as one more press.
    e->accept();
}

void CCurveCtrl::keyPressEvent(QKeyEvent* e) {
    // Left steps back, Right steps on, and 0 stands for other keys, which move nothing.
    int step = e->key() == Qt::Key_Left ? -1 : e->key() == Qt::Key_Right ? 1 : 0;
    if (step != 0 && m_base && m_model.StepCursor(step)) {
        DrawCursor();
        Present();
    }
    // Called for the arrow keys too: the base class ignores the key, and Qt then offers it to the
    // parent widget.
    QWidget::keyPressEvent(e);
}

// To be called before PrintContinuousPage, which counts its pages' windows from this start.
void CCurveCtrl::SetPrintRange(int64_t start, int64_t end, int pages) {
    m_printStart = start;
    m_printEnd = end;
    m_printPages = pages;
}

void CCurveCtrl::PrintContinuousPage(QPainter& painter, const ChartRect& area, int page) {
    CChartScale& scale = m_model.Scale();
    const int64_t start = scale.WindowStart();
    const int64_t end = scale.WindowEnd();
    const auto window = CTrendPrintLayout::ContinuousWindow(m_printStart, scale.Interval(), page);
    // The page layout reads its times from the shared scale, so the scale is moved to this page's
    // window and put back after it. Going to the scale directly sends no TimeWindowChanged and
    // redraws nothing on the screen.
    scale.SetWindow(window.first, window.second);
    PrintPage(painter, area, page);
    scale.SetWindow(start, end);
}

void CCurveCtrl::PrintPage(QPainter& painter, const ChartRect& area, int) {
    const QPaintDevice* device = painter.device();
    // Device pixels per millimetre: 4800 pixels over 200 mm give 24. A device that reports no
    // width in millimetres gives 0 and not a division by zero.
    const double mm = device->widthMM() > 0 ? static_cast<double>(device->width()) /
                                                  static_cast<double>(device->widthMM())
                                            : 0.0;
    const CTrendPrintLayout page(m_model, area, mm);
    CGdiPainter p(painter);
    const ChartRect& chart = page.Chart();
    // Curves beyond the value range and the labels on them end at the plot's edges.
    p.ClipTo(page.Plot());
    PrintCurves(p, page);
    PrintLabels(p, page);
    p.Unclip();
    PrintValueAxis(p, page);
    // White goes below the axis line and above the page's top after the value axis and before the
    // time axis, so it covers what of the value axis reaches out there and leaves the time axis
    // and frame on top.
    p.FillRect({chart.left, page.AxisLine(), area.right, chart.bottom + 100}, Qt::white);
    p.FillRect({chart.left, -10, area.right, 0}, Qt::white);
    PrintTimeAxis(p, page);
    PrintFrame(p, page);
    const ChartRect& legend = page.Legend();
    // The legend's area is whitened just before its own texts, so nothing of the chart shows
    // beneath them.
    p.FillRect({legend.left, legend.top, legend.right, area.bottom + 20}, Qt::white);
    PrintHeader(p, page);
}

void CCurveCtrl::PrintCurves(CGdiPainter& p, const CTrendPrintLayout& page) {
    CChartSource* file = m_model.GetFile();
    if (!file)
        return;
    const ChartDisplay d = file->GetDisplay();
    const ChartRect& chart = page.Chart();
    const int x0 = page.PlotLeft();
    if (m_model.GridShown()) {
        const QColor grid = CGdiPainter::Colour(d.gridColour);
        for (int y : page.GridRows())
            p.Line(x0, y, chart.right, y, grid);
        for (int x : page.GridColumns())
            p.Line(x, chart.top, x, chart.top + page.PlotHeight(), grid);
    }
    const QFont font = CGdiPainter::Font(ChartFace(), page.AxisFontHeight(), 300);
    for (const ReferenceMark& mark : page.ReferenceLines()) {
        // The page is not filled with the display's back colour, so lines and texts are black here
        // and not the complement used on the screen.
        p.Line(x0, mark.y, chart.right, mark.y, kBlack, 6, CGdiPainter::MergePenNot,
               CGdiPainter::Dot);
        p.TextAt(mark.textOrigin.x, mark.textOrigin.y, Stored(mark.text), kBlack, font);
    }
    // Pens are five times as wide as on the screen, because printer pixels are finer: a pen width
    // of 2 prints 10 pixels wide.
    for (int ch : page.ShownChannels())
        p.Polyline(page.CurveLine(ch), CGdiPainter::Colour(PaperInk(file->GetChannelColour(ch))),
                   5 * file->GetPenWidth(ch));
}

void CCurveCtrl::PrintValueAxis(CGdiPainter& p, const CTrendPrintLayout& page) {
    if (!m_model.GetFile())
        return;
    // Labels too wide for the axis read as exponents; if those still are, they take a smaller
    // face within the places of the axis face.
    const QFont axisFont = CGdiPainter::Font(ChartFace(), page.AxisFontHeight(), 300);
    const QFontMetrics metrics(axisFont);
    const std::vector<PrintValueTick> ticks =
        page.ValueTicks(metrics.height(), [&metrics](const std::string& text) {
            return metrics.horizontalAdvance(QString::fromStdString(text));
        });
    // Ticks without a label are left out of the list, so a text that is not printed cannot make
    // the face smaller.
    QStringList texts;
    for (const PrintValueTick& t : ticks)
        if (t.labelled)
            texts << QString::fromStdString(t.text);
    const QFont font = CGdiPainter::FontToFit(axisFont, texts, page.ValueLabelRoom());
    for (const PrintValueTick& t : ticks) {
        p.Line(t.x1, t.y, t.x2, t.y, kBlack, 5);
        if (t.labelled)
            p.TextIn(t.textRect, QString::fromStdString(t.text), Qt::AlignCenter, kBlack, font);
    }
}

void CCurveCtrl::PrintLabels(CGdiPainter& p, const CTrendPrintLayout& page) {
    if (!m_model.GetFile())
        return;
    const QFont font = CGdiPainter::Font(ChartFace(), page.AxisFontHeight(), 300);
    const int top = page.Chart().top;
    for (const TimeLabelMark& mark : page.TimeLabels()) {
        p.Line(mark.x, top, mark.x, page.AxisLine(), kBlack, 5, CGdiPainter::MergePenNot);
        for (const LabelValue& v : mark.values)
            p.TextAt(v.at.x, v.at.y, ValueText(v.value, v.unit), kBlack, font);
        // Text and time are printed once for each mark, whether or not a channel has a value
        // there, with 88 printer pixels from one row to the next.
        p.TextAt(mark.x + 2, top + 2, Stored(mark.text), kBlack, font);
        p.TextAt(mark.x + 2, top + 90, QString::fromStdString(mark.timeText), kBlack, font);
    }
}

void CCurveCtrl::PrintTimeAxis(CGdiPainter& p, const CTrendPrintLayout& page) {
    if (!m_model.GetFile())
        return;
    const QFont font = CGdiPainter::Font(ChartFace(), page.AxisFontHeight(), 300);
    const int y = page.AxisLine();
    for (const PrintTimeTick& t : page.TimeTicks()) {
        p.Line(t.x, y, t.x, t.bottom, kBlack, 5);
        if (t.labelled)
            p.TextIn(t.textRect, QString::fromStdString(t.text), Qt::AlignCenter, kBlack, font);
    }
}

void CCurveCtrl::PrintFrame(CGdiPainter& p, const CTrendPrintLayout& page) {
    const ChartRect& chart = page.Chart();
    p.Frame(chart, kBlack, CTrendPrintLayout::kFramePen);
    p.Line(page.PlotLeft(), page.AxisLine(), chart.right, page.AxisLine(), kBlack,
           CTrendPrintLayout::kFramePen);
    // The upright line runs on past the axis line to the chart's bottom, so it also parts the
    // corner under the value axis from the time axis.
    p.Line(page.PlotLeft(), chart.top, page.PlotLeft(), chart.bottom, kBlack,
           CTrendPrintLayout::kFramePen);
    p.TextIn(page.CaptionRect(), ResString(m_model.ModeCaptionId()), Qt::AlignCenter, kBlack,
             CGdiPainter::Font(QString(), page.CaptionFontHeight(), 300));
}

void CCurveCtrl::PrintHeader(CGdiPainter& p, const CTrendPrintLayout& page) {
    CChartSource* file = m_model.GetFile();
    const QFont font = CGdiPainter::Font(ChartFace(), page.AxisFontHeight(), 300);
    const int align = Qt::AlignLeft | Qt::AlignVCenter;
    const CChartScale& scale = m_model.Scale();
    const auto timeText = [&](int64_t t) {
        return QString::fromStdString(FormatLocalTime(t, timefmt::kDateTime));
    };
    // Start and end come from the scale, so on a continuous print they are the page's own window
    // and not the whole printed range. Without a file the device caption stands alone.
    const QString cells[] = {ResString(59143) + (file ? Stored(file->GetDeviceName()) : QString()),
                             ResString(61233) + ":" + timeText(scale.WindowStart()),
                             ResString(61234) + ":" + timeText(scale.WindowEnd()),
                             ResString(61265) + timeText(static_cast<int64_t>(std::time(nullptr)))};
    for (int i = 0; i < 4; ++i)
        p.TextIn(page.HeaderCell(i), cells[i], align, kBlack, font);
    if (!file)
        return;
    for (const PrintLegendCell& c : page.LegendCells()) {
        // The patch takes the same PaperInk colour as the printed curve, so the two match on
        // paper.
        p.FillRect(c.swatch, CGdiPainter::Colour(PaperInk(file->GetChannelColour(c.channel))));
        p.TextIn(c.text,
                 Stored(file->GetChannelName(c.channel)) + "[" +
                     UnitToQString(file->GetUnitText(c.channel)) + "]",
                 align, kBlack, font);
    }
}
