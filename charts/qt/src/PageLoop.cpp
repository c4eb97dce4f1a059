#include "charts/PageLoop.h"

#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <algorithm>

#include "CKroApp.h"

bool PrintPageRange(QPrinter& printer, int first, int last, const PagePainter& paint) {
    if (first < 1 || last < first)
        return false;
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const ChartRect area{0, 0, printer.width(), printer.height()};
    for (int page = first; page <= last; ++page) {
        if (page > first && !printer.newPage())
            return false;
        painter.save();
        paint(painter, area, page);
        painter.restore();
    }
    return painter.end();
}

bool PrintWithDialog(QWidget* parent, int pageCount, const PagePainter& paint) {
    QPrinter& printer = CKroApp::Printer();
    const int last = std::max(pageCount, 1);
    QPrintDialog dialog(&printer, parent);
    dialog.setMinMax(1, last);
    dialog.setFromTo(1, last);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    int from = 1;
    int to = last;
    if (printer.printRange() == QPrinter::PageRange) {
        from = std::max(printer.fromPage(), 1);
        to = std::min(printer.toPage(), last);
    }
    return PrintPageRange(printer, from, to, paint);
}

void PreviewPages(QWidget* parent, int pageCount, const PagePainter& paint) {
    QPrintPreviewDialog preview(&CKroApp::Printer(), parent);
    QObject::connect(
        &preview, &QPrintPreviewDialog::paintRequested, &preview,
        [&](QPrinter* printer) { PrintPageRange(*printer, 1, std::max(pageCount, 1), paint); });
    preview.exec();
}
