/*
 * An off-screen image that stands for a rectangle of one target: another buffer, an image, a
 * painter or a widget. Drawing goes into the image, and Present then passes it on.
 */
#include "charts/CMemDC.h"

#include <QPainter>
#include <algorithm>

#include "charts/CGdiPainter.h"

CMemDC::CMemDC(CMemDC* target, const ChartRect& rect) : m_layer(target), m_rect(rect) {
    Create();
}

CMemDC::CMemDC(QImage* target, const ChartRect& rect) : m_imageTarget(target), m_rect(rect) {
    Create();
}

CMemDC::CMemDC(QPainter* target, const ChartRect& rect) : m_paint(target), m_rect(rect) {
    Create();
}

CMemDC::CMemDC(QWidget* target, const ChartRect& rect) : m_window(target), m_rect(rect) {
    Create();
}

void CMemDC::Create() {
    // At least 1 x 1, as Qt cannot paint on a null image; Present still refuses an empty
    // rectangle.
    m_image =
        QImage(std::max(m_rect.Width(), 1), std::max(m_rect.Height(), 1), QImage::Format_RGB32);
    m_image.fill(CGdiPainter::Face());
}

bool CMemDC::Present() {
    if (m_rect.Width() <= 0 || m_rect.Height() <= 0)
        return false;
    QImage* target = m_layer ? &m_layer->Image() : m_imageTarget;
    if (target) {
        CGdiPainter(*target).Blit(m_image, m_rect.left, m_rect.top);
        return true;
    }
    if (m_paint) {
        m_paint->setCompositionMode(QPainter::CompositionMode_Source);
        m_paint->drawImage(m_rect.left, m_rect.top, m_image);
        return true;
    }
    if (!m_window)
        return false;
    // A widget gets no pixels here, only a queued paint; its own paintEvent must copy the image.
    m_window->update(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height());
    return true;
}
