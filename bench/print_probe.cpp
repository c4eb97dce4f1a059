// A continuous print of a data file with every channel shown, 2000 records a page, into a PDF
// file or into the print preview; not a timed benchmark but the probe for a long print's peak
// memory and its progress:
//   /usr/bin/time -v build/bench/print_probe preview FILE.plr
//   build/bench/print_probe pdf FILE.plr OUT.pdf
//   build/bench/print_probe cancel FILE.plr SHOT.png   (cancels the preview's progress at a
//                                                       tenth of the pages; SHOT: the dialog)
#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProgressDialog>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <memory>

#include "BenchFiles.h"
#include "CKroApp.h"
#include "charts/CCurveCtrl.h"
#include "charts/CTrendPrintLayout.h"
#include "charts/PageLoop.h"
#include "lang/Resources.h"

namespace {

// Acts on the modal windows of the preview: cancels its progress once it has come far
// enough, closes the preview once it shows.
void WatchModals(int cancelAt, const QString& shot) {
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [cancelAt, shot] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* progress = qobject_cast<QProgressDialog*>(modal)) {
            if (cancelAt > 0 && progress->value() >= cancelAt) {
                if (!shot.isEmpty())
                    progress->grab().save(shot);
                std::printf("progress: %s at %d of %d, cancelled\n",
                            progress->labelText().toUtf8().constData(), progress->value(),
                            progress->maximum());
                progress->cancel();
            }
        } else if (auto* preview = qobject_cast<QPrintPreviewDialog*>(modal)) {
            std::printf("preview: %d pages\n",
                        preview->findChild<QPrintPreviewWidget*>()->pageCount());
            preview->reject();
        }
    });
    timer->start(10);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || (std::strcmp(argv[1], "preview") != 0 && argc < 4)) {
        std::fprintf(stderr, "usage: print_probe preview|pdf|cancel FILE.plr [OUT]\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    LoadLanguageLibraryFrom(TAVLO_DIST_DIR "/Language/chinese.so");
    const std::unique_ptr<CQFileSource> source = OpenAllShown(argv[2]);
    if (!source) {
        std::fprintf(stderr, "%s does not open\n", argv[2]);
        return 1;
    }
    CCurveCtrl chart;
    chart.resize(1972, 800);
    chart.SetFile(source.get());
    chart.ApplyFileDisplay();
    chart.Refresh();
    const int64_t span =
        static_cast<int64_t>(source->GetInterval()) * CTrendPrintLayout::kRecordsPerPage;
    const int pages =
        static_cast<int>((source->GetEndTime() - source->GetStartTime() + span - 1) / span);
    chart.SetPrintRange(source->GetStartTime(), source->GetEndTime(), pages);
    const PagePainter paint = [&](QPainter& painter, const ChartRect& area, int page) {
        chart.PrintContinuousPage(painter, area, page);
    };
    CKroApp::SetPrintOrientation(2);
    QPrinter& printer = CKroApp::Printer();
    if (std::strcmp(argv[1], "pdf") == 0) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromLocal8Bit(argv[3]));
        const bool done = PrintPageRange(printer, 1, pages, paint);
        std::printf("%d pages: %s\n", pages, done ? "printed" : "failed");
        return done ? 0 : 1;
    }
    const bool cancel = std::strcmp(argv[1], "cancel") == 0;
    WatchModals(cancel ? std::max(pages / 10, 1) : 0,
                cancel ? QString::fromLocal8Bit(argv[3]) : QString());
    PreviewPages(nullptr, pages, paint);
    return 0;
}
