/*
 * Shows a file's records as a scrollable table and turns mouse, wheel, key and scroll bar input
 * into calls on m_model, which holds the scroll position, the selection and the column state.
 * Refresh asks the model for a page, draws it into the off-screen m_layer and presents it, while
 * paintEvent merely copies that layer to the screen. Relayout recomputes the drawing area, the
 * bars and the layer, so it has to run before Refresh when the size or the file changes. Printing
 * takes its pages from the same model but draws them straight to the caller's painter.
 */
#include "reports/CQList.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>
#include <ctime>

#include "charts/CGdiPainter.h"
#include "charts/CMemDC.h"
#include "lang/Resources.h"
#include "platform/CodePage.h"
#include "platform/qt/StoredText.h"
#include "reports/ListPainter.h"

namespace {

constexpr int kBarSize = 16;          // the scroll bars' thickness
constexpr int kScrollLineRows = 10;   // rows a line step of the record bar moves
constexpr int kScrollPageRows = 100;  // rows a page step of the record bar moves
constexpr int kWheelRows = 5;

std::string QtToUtf8(const QString& text) {
    return text.toUtf8().toStdString();
}

}  // namespace

CQList::CQList(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer erases the background with this attribute, so paintEvent must cover the whole
    // widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CQList::~CQList() = default;

void CQList::SetFile(const CChartSource* file) {
    // A null file is ignored, and the file bound before stays on show.
    if (file == nullptr)
        return;
    m_model.SetFile(file, height());
    Relayout();
    Refresh();
}

void CQList::Relayout() {
    m_drawing = {0, 0, width(), height()};
    // The bottom strip is taken off first, because the need for a vertical bar is judged by the
    // height that remains. A widget of 600 by 400 leaves a height of 384, and a width of 584 if
    // the bar is needed.
    if (m_model.File() != nullptr) {
        m_drawing.bottom -= kBarSize;
        if (m_model.NeedsVerticalBar(m_drawing.Height()))
            m_drawing.right -= kBarSize;
    }
    PlaceScrollBars();
    m_layer = std::make_unique<CMemDC>(this, m_drawing);
}

void CQList::PlaceScrollBars() {
    if (m_model.File() == nullptr)
        return;
    // Relayout narrows the drawing area just when the vertical bar is needed, so the missing width
    // is the signal here.
    const bool vertical = m_drawing.right < width();
    if (vertical && m_vBar == nullptr) {
        // Each bar is created on first need and owned by this widget. A vertical bar that is no
        // longer needed is hidden, not deleted.
        m_vBar = new QScrollBar(Qt::Vertical, this);
        connect(m_vBar, &QScrollBar::actionTriggered, this, &CQList::OnVerticalAction);
    }
    if (m_hBar == nullptr) {
        m_hBar = new QScrollBar(Qt::Horizontal, this);
        connect(m_hBar, &QScrollBar::actionTriggered, this, &CQList::OnHorizontalAction);
    }
    if (m_vBar != nullptr) {
        m_vBar->setGeometry(width() - kBarSize, 0, kBarSize, height() - kBarSize);
        m_vBar->setVisible(vertical);
        UpdateVerticalBar();
    }
    const QSignalBlocker block(m_hBar);
    m_hBar->setGeometry(0, height() - kBarSize, width() - (vertical ? kBarSize : 0), kBarSize);
    m_hBar->setRange(0, m_model.ChannelCount() - 1);
    m_hBar->setValue(m_model.FirstChannel());
    m_hBar->show();
}

void CQList::UpdateVerticalBar() {
    // While the user drags the thumb the bar is left alone; otherwise the Refresh after each move
    // would pull the thumb from under the mouse.
    if (m_vBar == nullptr || m_vBar->isSliderDown())
        return;
    const QSignalBlocker block(m_vBar);
    m_vBar->setRange(0, m_model.ScrollRange());
    m_vBar->setValue(m_model.ThumbPosition());
}

void CQList::Refresh() {
    // A refresh can come before any resize or file has built the layer.
    if (!m_layer)
        Relayout();
    {
        // The inner block destroys the painter before Present uses the image it draws on.
        CGdiPainter painter(m_layer->Image());
        DrawListPage(painter, m_model.Screen(m_drawing.Width(), m_drawing.Height()));
    }
    m_layer->Present();
    UpdateVerticalBar();
}

const QImage& CQList::Layer() const {
    // The empty image is static so that the returned reference stays valid when there is no layer.
    static const QImage none;
    return m_layer ? m_layer->Image() : none;
}

void CQList::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The fill covers what the layer leaves free, such as the corner between the two bars.
    painter.fillRect(rect(), CGdiPainter::Face());
    if (m_layer)
        painter.drawImage(m_drawing.left, m_drawing.top, m_layer->Image());
}

void CQList::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Relayout();
    Refresh();
}

// Any move of the record bar stops following the newest records.
void CQList::OnVerticalAction(int action) {
    switch (action) {
        case QAbstractSlider::SliderSingleStepSub:
            m_model.ScrollRows(-kScrollLineRows);
            break;
        case QAbstractSlider::SliderSingleStepAdd:
            m_model.ScrollRows(kScrollLineRows);
            break;
        case QAbstractSlider::SliderPageStepSub:
            m_model.ScrollRows(-kScrollPageRows);
            break;
        case QAbstractSlider::SliderPageStepAdd:
            m_model.ScrollRows(kScrollPageRows);
            break;
        case QAbstractSlider::SliderMove:
            m_model.TrackThumb(m_vBar->sliderPosition(), m_drawing.Height());
            break;
        default:
            break;
    }
    m_model.SetFollow(false);
    // Qt has already moved the slider by its own step when this runs, so the model's position
    // replaces it. During a drag the thumb stays where the mouse holds it.
    if (action != QAbstractSlider::SliderMove)
        m_vBar->setSliderPosition(m_model.ThumbPosition());
    Refresh();
}

void CQList::OnHorizontalAction(int action) {
    int first = m_model.FirstChannel();
    // Line and page steps both move by one channel. The bar is then set from the model, not from
    // first, so it shows the channel the model really took.
    switch (action) {
        case QAbstractSlider::SliderSingleStepSub:
        case QAbstractSlider::SliderPageStepSub:
            --first;
            break;
        case QAbstractSlider::SliderSingleStepAdd:
        case QAbstractSlider::SliderPageStepAdd:
            ++first;
            break;
        case QAbstractSlider::SliderMove:
            first = m_hBar->sliderPosition();
            break;
        default:
            break;
    }
    m_model.SetFirstChannel(first);
    m_hBar->setSliderPosition(m_model.FirstChannel());
    Refresh();
}

void CQList::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    const QPoint p = event->position().toPoint();
    // Shift sets the same flag that a drag sets in mouseMoveEvent, so dragged rows are treated
    // like Shift-clicked ones.
    m_model.ClickRow(p.y(), event->modifiers().testFlag(Qt::ShiftModifier));
    Refresh();
    m_model.BeginResize(p.x());
}

void CQList::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    // A column resize in progress takes precedence over selecting rows, and the hover cursor is
    // updated only when neither is going on.
    if (m_model.IsResizing()) {
        m_model.ResizeTo(p.x());
        Relayout();
        Refresh();
    } else if (event->buttons() == Qt::LeftButton && event->modifiers() == Qt::NoModifier &&
               p.y() / CListModel::kRowHeight > 0) {
        // Reached with just the left button held, no modifier, and y at least one row height, so a
        // drag inside the topmost row's height leaves the selection alone.
        m_model.ClickRow(p.y(), true);
        Refresh();
    } else {
        m_model.HoverBorder(p.x(), p.y());
        if (m_model.HoveredBorder() >= 0)
            setCursor(Qt::SplitHCursor);
        else
            unsetCursor();
    }
}

void CQList::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        m_model.EndResize();
    else if (event->button() == Qt::RightButton)
        emit RightButtonReleased();
}

void CQList::wheelEvent(QWheelEvent* event) {
    // Only the direction of the turn counts: a delta of 120 and one of 240 both move five rows up.
    m_model.ScrollRows(event->angleDelta().y() <= 0 ? kWheelRows : -kWheelRows);
    Refresh();
}

void CQList::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Down || event->key() == Qt::Key_Up) {
        m_model.ScrollRows(event->key() == Qt::Key_Down ? 1 : -1);
        Refresh();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CQList::SelectAll() {
    m_model.SelectAll();
    Refresh();
}

void CQList::GoToTime(int64_t t) {
    m_model.GoToTime(t);
    Refresh();
}

void CQList::CopySelection() {
    if (!m_model.CanCopy())
        return;
    CListModel::Texts texts;
    texts.timeCaption = LoadResString(CListModel::kTimeCaption);
    // The clipboard text is built as UTF-8, which fromStdString expects, so GBK names and the
    // units are converted on the way.
    texts.name = [](std::string_view name) { return GbkToUtf8(name); };
    texts.unit = [](std::string_view unit) { return QtToUtf8(UnitToQString(unit)); };
    QGuiApplication::clipboard()->setText(QString::fromStdString(m_model.CopyText(texts)));
}

int CQList::GetPageCount() {
    return m_model.PageCount();
}

void CQList::PrintPage(QPainter& painter, int width, int height, int page) {
    CGdiPainter gdi(painter);
    // The ruler measures with the painter's own device, so the painter must already be active on
    // one when this is called.
    DrawListPage(gdi, m_model.PrintPage(width, height, page, m_fitMode, time(nullptr),
                                        PrinterRuler(*painter.device())));
}

void CQList::PrintPageNumber(QPainter& painter, int width, int height, int page) {
    CGdiPainter gdi(painter);
    DrawListPage(gdi, m_model.PrintContinuousPage(width, height, page, m_fitMode, time(nullptr),
                                                  PrinterRuler(*painter.device())));
}
