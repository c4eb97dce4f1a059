/*
 * Runs a page painter over a range of pages for a printer, an output file or a preview.
 * PrintWithDialog takes the range from the user, while PreviewPages answers the paint requests of
 * the preview dialog; both end in PrintPages, which paints, shows progress, notices cancelling and
 * judges the result. They share the printer held by CKroApp and renew it after a failure.
 */
#include "charts/PageLoop.h"

#include <QFile>
#include <QMessageBox>
#include <QPaintEngine>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QProgressDialog>
#include <algorithm>
#include <memory>

#include "CKroApp.h"
#include "charts/ValueText.h"
#include "lang/LangText.h"

namespace {

constexpr uint32_t kCaptionNotice = 61236;  // "提示..."
constexpr uint32_t kPrintFailed = 61560;    // "打印失败：未能写出全部页面。"
constexpr uint32_t kPrintingPage = 61561;   // "正在打印第%d页，共%d页……"
constexpr uint32_t kPreviewPage = 61562;    // "正在准备预览第%d页，共%d页……"
constexpr uint32_t kCancel = 61563;         // "取消"
// A job expected to take longer than this shows its progress.
constexpr int kProgressAfterMs = 500;

// The preview records each page as a picture; nothing reaches a printer or file.
bool Previewing(QPainter& painter) {
    return painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Picture;
}

// The PDF engine ends its file with the trailer; a file without one was cut short by a failed
// write (a full disk, a size limit).
bool FileComplete(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    constexpr qint64 kTail = 64;
    // A 1000-byte file is read from byte 936; one shorter than 64 bytes is read from its start.
    file.seek(std::max<qint64>(file.size() - kTail, 0));
    return file.read(kTail).contains("%%EOF");
}

std::unique_ptr<QProgressDialog> Progress(QWidget* parent, int pages) {
    // No parent means no progress dialog and so no cancelling, which is how PrintPageRange runs.
    if (!parent)
        return nullptr;
    auto progress =
        std::make_unique<QProgressDialog>(QString(), ResString(kCancel), 0, pages, parent);
    progress->setWindowModality(Qt::ApplicationModal);
    progress->setMinimumDuration(kProgressAfterMs);
    progress->setAutoReset(false);
    progress->setAutoClose(false);
    progress->setValue(0);
    return progress;
}

QString PageText(bool preview, int done, int pages) {
    const QString pattern = ResString(preview ? kPreviewPage : kPrintingPage);
    // Counts within the chosen range, not the document: for pages 4 to 6, page 5 has done = 1 and
    // is shown as 2 of 3.
    return QString::fromStdString(FillNumbers(pattern.toStdString(), {done + 1, pages}));
}

}  // namespace

PrintOutcome PrintPages(QPrinter& printer, int first, int last, const PagePainter& paint,
                        QWidget* progressParent) {
    if (first < 1 || last < first)
        return PrintOutcome::Failed;
    QPainter painter;
    if (!painter.begin(&printer))
        return PrintOutcome::Failed;
    // Has to come after begin, since the painter has no engine before it.
    const bool preview = Previewing(painter);
    const int pages = last - first + 1;
    const std::unique_ptr<QProgressDialog> progress = Progress(progressParent, pages);
    const ChartRect area{0, 0, printer.width(), printer.height()};
    PrintOutcome outcome = PrintOutcome::Printed;
    for (int page = first; page <= last; ++page) {
        if (progress) {
            progress->setLabelText(PageText(preview, page - first, pages));
            // For a modal progress dialog setValue also processes events, so a click on Cancel
            // gets through before the check below.
            progress->setValue(page - first);
            if (progress->wasCanceled()) {
                outcome = PrintOutcome::Cancelled;
                break;
            }
        }
        // begin has already opened the first page; asking for a new one there would put out a
        // blank sheet.
        if (page > first && !printer.newPage()) {
            outcome = PrintOutcome::Failed;
            break;
        }
        // Keeps pens, transforms and clipping set by one page from carrying over to the next.
        painter.save();
        paint(painter, area, page);
        painter.restore();
    }
    // end also runs after a break, but its failure does not replace an outcome of Cancelled.
    if (!painter.end() && outcome == PrintOutcome::Printed)
        outcome = PrintOutcome::Failed;
    // A preview writes no file, so a file name set on the printer must not lead to checking or
    // deleting that file.
    const QString file = preview ? QString() : printer.outputFileName();
    if (!file.isEmpty() && outcome == PrintOutcome::Printed && !FileComplete(file))
        outcome = PrintOutcome::Failed;
    // A cancelled or failed job leaves no partial file behind.
    if (!file.isEmpty() && outcome != PrintOutcome::Printed)
        QFile::remove(file);
    return outcome;
}

bool PrintPageRange(QPrinter& printer, int first, int last, const PagePainter& paint) {
    return PrintPages(printer, first, last, paint, nullptr) == PrintOutcome::Printed;
}

void ReportPrintFailure(QWidget* parent, const QPrinter& printer) {
    QString text = ResString(kPrintFailed);
    if (!printer.outputFileName().isEmpty())
        text += "\n" + printer.outputFileName();
    QMessageBox::critical(parent, ResString(kCaptionNotice), text);
}

bool PrintWithDialog(QWidget* parent, int pageCount, const PagePainter& paint) {
    QPrinter& printer = CKroApp::Printer();
    // A count of 0 is still offered as one page.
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
        // With 3 pages, a request for 2 to 9 prints 2 and 3. A range left with its start above its
        // end is refused by PrintPages.
        to = std::min(printer.toPage(), last);
    }
    const PrintOutcome outcome = PrintPages(printer, from, to, paint, parent);
    if (outcome == PrintOutcome::Failed) {
        ReportPrintFailure(parent, printer);
        CKroApp::RenewPrinter();
    }
    // False covers a refused dialog, cancelling and failure alike; failure has already been
    // reported here.
    return outcome == PrintOutcome::Printed;
}

void PreviewPages(QWidget* parent, int pageCount, const PagePainter& paint) {
    bool failed = false;
    {
        // The inner block destroys the dialog, which holds a pointer to the printer, before the
        // printer is renewed below.
        QPrintPreviewDialog preview(&CKroApp::Printer(), parent);
        QObject::connect(
            &preview, &QPrintPreviewDialog::paintRequested, &preview, [&](QPrinter* printer) {
                const PrintOutcome outcome =
                    PrintPages(*printer, 1, std::max(pageCount, 1), paint, &preview);
                if (outcome == PrintOutcome::Failed) {
                    ReportPrintFailure(&preview, *printer);
                    failed = true;
                } else if (outcome == PrintOutcome::Cancelled) {
                    // Queued so that the dialog closes after this paint request has returned, not
                    // in the middle of it.
                    QMetaObject::invokeMethod(&preview, &QDialog::reject, Qt::QueuedConnection);
                }
            });
        preview.exec();
    }
    if (failed)
        CKroApp::RenewPrinter();
}
