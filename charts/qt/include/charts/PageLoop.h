#pragma once
// The one page loop of every print and preview: the application printer, its print dialog or
// its preview, and a function of the view that paints one page. The area handed to it is the
// printable page in printer pixels from (0, 0), one logical unit a printer pixel.
#include <QPainter>
#include <QPrinter>
#include <QWidget>
#include <functional>

#include "charts/ChartRect.h"

using PagePainter = std::function<void(QPainter& painter, const ChartRect& area, int page)>;

// Paints pages first .. last on the printer; false when it cannot start or the range is empty.
bool PrintPageRange(QPrinter& printer, int first, int last, const PagePainter& paint);
// The print dialog of the application printer offering pages 1 .. pageCount; the chosen pages
// are printed when it is accepted. False when it was cancelled or printing failed.
bool PrintWithDialog(QWidget* parent, int pageCount, const PagePainter& paint);
// The modal preview of pages 1 .. pageCount on the application printer.
void PreviewPages(QWidget* parent, int pageCount, const PagePainter& paint);
