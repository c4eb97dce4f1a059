#pragma once
// What a print preview shows, against the printout of the same page: a page of the open
// preview rendered as its widget renders it (the page's recorded picture replayed onto an
// image), and the ink of the printed page's words and of chosen areas on both. For tests that
// link the modal watcher.
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "CKroApp.h"
#include "ModalWatcher.h"
#include "PdfProbe.h"
#include "charts/CCurveModel.h"
#include "charts/CTrendPrintLayout.h"
#include "charts/ChartRect.h"

// Page `page` (1-based) of the open preview, the whole sheet at `dpi`. The preview lays its
// pages out in printer pixels, each sheet with its top-left corner at its item's position.
inline QImage PreviewPage(QPrintPreviewDialog& dialog, int page, int dpi) {
    auto* widget = dialog.findChild<QPrintPreviewWidget*>();
    auto* view = widget ? widget->findChild<QGraphicsView*>() : nullptr;
    if (!view || !view->scene())
        return {};
    QList<QGraphicsItem*> sheets = view->scene()->items();
    std::sort(sheets.begin(), sheets.end(), [](const QGraphicsItem* a, const QGraphicsItem* b) {
        return a->pos().y() != b->pos().y() ? a->pos().y() < b->pos().y()
                                            : a->pos().x() < b->pos().x();
    });
    if (page < 1 || page > sheets.size())
        return {};
    const QPrinter& printer = *dialog.printer();
    const QSizeF paper = printer.pageLayout().fullRectPixels(printer.resolution()).size();
    const double k = static_cast<double>(dpi) / printer.resolution();
    QImage image(qRound(paper.width() * k), qRound(paper.height() * k), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    view->scene()->render(&painter, QRectF(image.rect()), QRectF(sheets[page - 1]->pos(), paper),
                          Qt::IgnoreAspectRatio);
    return image;
}

// A rectangle of the printable area (printer pixels from its top-left corner) on the sheet
// at `dpi`.
inline QRect OnSheet(const QPrinter& printer, const ChartRect& r, int dpi) {
    const QPointF origin = printer.pageLayout().paintRectPixels(printer.resolution()).topLeft();
    const double k = static_cast<double>(dpi) / printer.resolution();
    const QPointF from = (origin + QPointF(r.left, r.top)) * k;
    const QPointF to = (origin + QPointF(r.right, r.bottom)) * k;
    return QRectF(from, to).toAlignedRect();
}

// The dark pixels within the rectangle.
inline int Ink(const QImage& image, const QRect& r) {
    const QRect in = r & image.rect();
    int n = 0;
    for (int y = in.top(); y <= in.bottom(); ++y)
        for (int x = in.left(); x <= in.right(); ++x)
            n += qGray(image.pixel(x, y)) < 160 ? 1 : 0;
    return n;
}

// Whether the preview has at least half the printed page's ink in the rectangle: a text that
// is there differs only in how the two draw its glyphs.
inline bool InkedAsPrinted(const QImage& preview, const QImage& printed, const QRect& r) {
    return 2 * Ink(preview, r) >= Ink(printed, r);
}

// The words of the printed page (page `page` of the PDF, as pdftotext reads them) that the
// preview's page does not show where the printout has them; with their place in points.
inline QStringList WordsMissingFromPreview(const QImage& preview, const std::string& pdf, int page,
                                           int dpi, int* compared = nullptr) {
    const QImage printed = PdfPage(pdf, page, dpi);
    const double k = dpi / 72.0;
    QStringList missing;
    const std::vector<PdfWord> words = PdfWords(pdf, page);
    for (const PdfWord& w : words) {
        const QRectF box(w.box.topLeft() * k, w.box.bottomRight() * k);
        if (!InkedAsPrinted(preview, printed, box.toAlignedRect().adjusted(-1, -1, 1, 1)))
            missing << QStringLiteral("%1 at %2,%3")
                           .arg(w.text)
                           .arg(qRound(w.box.left()))
                           .arg(qRound(w.box.top()));
    }
    if (compared)
        *compared = static_cast<int>(words.size());
    return missing;
}

// A view's preview and print commands on the application printer set to print into `pdf`:
// the preview's pages 1 .. pages at `dpi`, then the print (its dialog accepted). The printer
// is left without a file.
inline std::vector<QImage> PreviewThenPrint(const std::function<void(bool preview)>& command,
                                            int pages, const QString& pdf, int dpi) {
    QPrinter& printer = CKroApp::Printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    std::vector<QImage> shown;
    OnNextModal<QPrintPreviewDialog>([&shown, pages, dpi](QPrintPreviewDialog* d) {
        for (int page = 1; page <= pages; ++page)
            shown.push_back(PreviewPage(*d, page, dpi));
        d->reject();
    });
    command(true);
    OnNextModal<QPrintDialog>([](QPrintDialog* d) { d->accept(); });
    command(false);
    printer.setOutputFileName(QString());
    return shown;
}

// Page `page` of the preview against the same page of the printed PDF, both printed on the
// application printer: every printed word (at least `leastWords` of them) shows in the
// preview where it is printed, and on a trend page of the chart `trend` the value-label
// column and the foot below the frame carry the printout's ink.
inline void ExpectPreviewShowsThePrintedPage(const QImage& preview, const std::string& pdf,
                                             int page, int dpi, int leastWords,
                                             const CCurveModel* trend = nullptr) {
    SCOPED_TRACE("page " + std::to_string(page));
    ASSERT_FALSE(preview.isNull());
    int compared = 0;
    const QStringList missing = WordsMissingFromPreview(preview, pdf, page, dpi, &compared);
    EXPECT_GE(compared, leastWords);
    EXPECT_TRUE(missing.isEmpty()) << "not in the preview: " << missing.join("; ").toStdString();
    if (!trend)
        return;
    const QPrinter& printer = CKroApp::Printer();
    const CTrendPrintLayout layout(*trend, {0, 0, printer.width(), printer.height()},
                                   static_cast<double>(printer.width()) / printer.widthMM());
    const ChartRect& chart = layout.Chart();
    const int pen = CTrendPrintLayout::kFramePen;
    const struct {
        const char* name;
        ChartRect area;
    } areas[] = {
        {"value-label column",  // inside the frame, left of the ticks
         {chart.left + pen, chart.top + pen, chart.left + pen + layout.ValueLabelRoom(),
          layout.AxisLine() - pen}},
        {"foot below the frame", layout.Legend()},
    };
    const QImage printed = PdfPage(pdf, page, dpi);
    for (const auto& a : areas) {
        const QRect r = OnSheet(printer, a.area, dpi);
        EXPECT_GT(Ink(printed, r), 0) << a.name;
        EXPECT_TRUE(InkedAsPrinted(preview, printed, r))
            << a.name << ": " << Ink(preview, r) << " dark pixels shown, " << Ink(printed, r)
            << " printed";
    }
}
