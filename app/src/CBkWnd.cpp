#include "CBkWnd.h"

#include <QPainter>

CBkWnd::CBkWnd(const QString& title, QWidget* parent) : QMdiArea(parent), m_title(title) {}

void CBkWnd::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const QRect area = viewport()->rect();
    painter.fillRect(area, palette().color(QPalette::Dark));
    painter.setFont(QFont("Arial", 50));
    // The shadow first, then the text 2 pixels up and left of it.
    painter.setPen(QColor(0xCC, 0xCC, 0xCC));
    painter.drawText(area.adjusted(12, 12, 0, 0), Qt::AlignLeft | Qt::AlignTop, m_title);
    painter.setPen(QColor(0x00, 0x40, 0x80));
    painter.drawText(area.adjusted(10, 10, 0, 0), Qt::AlignLeft | Qt::AlignTop, m_title);
}

void CBkWnd::resizeEvent(QResizeEvent* event) {
    QMdiArea::resizeEvent(event);
    viewport()->update();  // the title is drawn anew for the whole area
}
