/*
 * Draws a scroll bar whose thumb stands for the position and width of the chart's time window,
 * with a grip at each end to change the width. Mouse events go to the model, and after a drag step
 * Notify hands its position and width to the chart. The chart answers in the other direction
 * through UpdateLayout, which places and repaints the bar without calling Notify, so the two do
 * not drive each other in a circle.
 */
#include "charts/CBarScrl.h"

#include <QMouseEvent>
#include <QPainter>

#include "charts/CCurveCtrl.h"
#include "charts/CGdiPainter.h"
#include "charts/CMemDC.h"

namespace {

const QColor kThumbLight(227, 253, 241);
const QColor kThumbDark(10, 151, 87);
const QColor kThumbFill(75, 243, 167);
const QColor kGripFill(231, 242, 167);

}  // namespace

CBarScrl::CBarScrl(QWidget* parent) : QWidget(parent) {
    // Moves must arrive with no button held too, for the cursor shapes over the thumb and grips.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CBarScrl::SetWidth(float width) {
    m_model.SetWidth(width);
    UpdateLayout(1);
}

void CBarScrl::CalcLayout(int fit) {
    // The widget is placed first, because the model then lays out its parts in the size just
    // given.
    if (fit == 1 && parentWidget()) {
        ChartRect r =
            CBarModel::PlaceInParent(parentWidget()->width(), x(), y(), height(), m_stripShown);
        setGeometry(r.left, r.top, r.Width(), r.Height());
        show();
    }
    m_model.CalcLayout(width(), height());
}

void CBarScrl::UpdateLayout(int fit) {
    CalcLayout(fit);
    DrawBar(nullptr);
}

void CBarScrl::DrawBar(QPainter* dc) {
    // Without a painter this just asks for a repaint; paintEvent then comes back with one.
    if (!dc) {
        update();
        return;
    }
    const ChartRect& c = m_model.Client();
    CMemDC memory(dc, c);
    {
        CGdiPainter p(memory.Image());
        p.FillRect(c, CGdiPainter::Face());
        p.Border3d(c, CGdiPainter::Shadow(), CGdiPainter::Highlight());
        auto part = [&](const ChartRect& r, const QColor& fill) {
            p.Border3d(r, kThumbLight, kThumbDark);
            p.FillRect(r.Deflated(1), fill);
        };
        part(m_model.Thumb(), kThumbFill);
        part(m_model.LeftGrip(), kGripFill);
        part(m_model.RightGrip(), kGripFill);
    }
    memory.Present();
}

void CBarScrl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    DrawBar(&p);
}

void CBarScrl::resizeEvent(QResizeEvent*) {
    m_model.CalcLayout(width(), height());
}

void CBarScrl::Notify() {
    DrawBar(nullptr);
    if (!m_target)
        return;
    // Position and width both go over before Recompute, so the chart works out its window once,
    // from a matching pair.
    m_target->SetScrollPos(m_model.GetPos());
    m_target->SetScrollWidth(m_model.GetWidth());
    m_target->Recompute();
}

void CBarScrl::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        const QPoint pt = e->position().toPoint();
        m_model.Press(pt.x(), pt.y());
    }
    QWidget::mousePressEvent(e);
}

void CBarScrl::mouseMoveEvent(QMouseEvent* e) {
    const QPoint pt = e->position().toPoint();
    // The left button alone and no modifier: with Shift or a second button held, a move changes
    // the cursor shape and drags nothing.
    if (e->buttons() == Qt::LeftButton && e->modifiers() == Qt::NoModifier) {
        m_model.Move(pt.x());
        Notify();
    } else {
        CBarModel::Hit hit = m_model.HitTest(pt.x(), pt.y());
        bool grip = hit == CBarModel::HitLeftGrip || hit == CBarModel::HitRightGrip;
        if (hit == CBarModel::HitThumb)
            setCursor(Qt::SizeAllCursor);
        else if (grip && !m_model.GetFixedWidth())
            setCursor(Qt::SizeHorCursor);
        else if (!grip)
            unsetCursor();
    }
    QWidget::mouseMoveEvent(e);
}

void CBarScrl::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton)
        m_model.Release();
    QWidget::mouseReleaseEvent(e);
}
