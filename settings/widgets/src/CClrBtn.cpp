/*
 * Paints a button as a colour swatch and runs a modal colour dialog when the left button is
 * released over it. The stored value changes only through SetColor, which schedules the repaint.
 */
#include "settings/CClrBtn.h"

#include <QColorDialog>
#include <QMouseEvent>
#include <QPainter>

#include "settings/ColorRef.h"

CClrBtn::CClrBtn(QWidget* parent) : QPushButton(parent) {
    // Push buttons inside a QDialog are auto-default, so Enter would press this one while it has
    // the focus.
    setAutoDefault(false);
}

CClrBtn::~CClrBtn() = default;

void CClrBtn::SetColor(uint32_t colorRef) {
    m_color = colorRef;
    update();
}

void CClrBtn::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QRect area = rect();
    if (isDown() || hasFocus()) {
        painter.fillRect(area, palette().color(QPalette::Button));
        area.adjust(1, 1, -1, -1);
    }
    // Black frame on the outermost pixels of the area, the colour inside it.
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    // An outline drawn with a one-pixel pen reaches one pixel past the rectangle's width and
    // height, hence the -1.
    painter.drawRect(area.adjusted(0, 0, -1, -1));
    painter.fillRect(area.adjusted(1, 1, -1, -1), ColorRefToQColor(m_color));
}

void CClrBtn::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        ChooseColor();
    QPushButton::mouseReleaseEvent(event);
}

void CClrBtn::ChooseColor() {
    repaint();
    QColorDialog dialog(ColorRefToQColor(m_color));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted)
        return;
    SetColor(QColorToColorRef(dialog.currentColor()));
}
