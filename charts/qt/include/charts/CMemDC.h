#pragma once
// An off-screen layer standing for one rectangle of its target: drawn into first, then copied
// to the target in one piece. The target is another layer, an image, a paint in progress, or a
// window, which is asked to repaint the rectangle from the layer that it keeps.
#include <QImage>
#include <QPainter>
#include <QWidget>

#include "charts/ChartRect.h"

class CMemDC {
  public:
    CMemDC(CMemDC* target, const ChartRect& rect);
    CMemDC(QImage* target, const ChartRect& rect);
    CMemDC(QPainter* target, const ChartRect& rect);
    CMemDC(QWidget* target, const ChartRect& rect);
    CMemDC(const CMemDC&) = delete;
    CMemDC& operator=(const CMemDC&) = delete;

    QImage& Image() { return m_image; }
    const QImage& Image() const { return m_image; }
    const ChartRect& Rect() const { return m_rect; }
    // Copies the whole layer to the rectangle in the target; a window is asked to repaint it.
    bool Present();

  private:
    void Create();

    QImage m_image;
    CMemDC* m_layer = nullptr;
    QImage* m_imageTarget = nullptr;
    QPainter* m_paint = nullptr;
    QWidget* m_window = nullptr;
    ChartRect m_rect;
};
