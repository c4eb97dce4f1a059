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

enum class PrintOutcome { Printed, Cancelled, Failed };

// Paints pages first .. last on the printer. With a parent, a job that takes a while shows its
// progress in a dialog whose Cancel stops it before the next page. Failed: the printer could
// not start, the range is empty, or not every page reached the printer or file; a file cut
// short or cancelled is removed.
PrintOutcome PrintPages(QPrinter& printer, int first, int last, const PagePainter& paint,
                        QWidget* progressParent);
// PrintPages without progress; true when every page was printed.
bool PrintPageRange(QPrinter& printer, int first, int last, const PagePainter& paint);
// The print dialog of the application printer offering pages 1 .. pageCount; the chosen pages
// are printed when it is accepted, and a failure is reported in a message box (and the
// application printer renewed). True when every page was printed.
bool PrintWithDialog(QWidget* parent, int pageCount, const PagePainter& paint);
// The modal preview of pages 1 .. pageCount on the application printer; cancelling its
// progress closes it. A print from the preview reports its failure as PrintWithDialog does.
void PreviewPages(QWidget* parent, int pageCount, const PagePainter& paint);
// The message box that says a print failed.
void ReportPrintFailure(QWidget* parent, const QPrinter& printer);
