// The shared page loop driven as a user drives it: the print dialog accepted, a print into a
// PDF file on a disk that fills up, and a long preview whose progress is cancelled.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

#include "CKroApp.h"
#include "CModalAnswers.h"
#include "FakeSource.h"
#include "FileSizeLimit.h"
#include "ModalWatcher.h"
#include "PdfProbe.h"
#include "TempFolder.h"
#include "charts/CCurveCtrl.h"
#include "charts/PageLoop.h"
#include "lang/LangText.h"

namespace {

constexpr uint32_t kPrintFailed = 61560;

TEST(PageLoop, APrintCutShortByAFullDiskSaysSoAndLeavesNoBrokenFile) {
    struct Case {
        const char* name;
        uint64_t limit;  // bytes a file may grow to
        bool printed;
    };
    // Three trend pages of twelve channels take some hundred kilobytes.
    const Case cases[] = {
        {"the disk fills on the first page", 20000, false},
        {"room again for every page", 1ull << 30, true},
    };
    FakeSource file(12, 2000, 10);
    // For twelve channels ch * 7 runs 0, 7 .. 77, so no two read the same value at one record.
    // From record to record the value moves on by 13: 0, 13, 26 for the first channel.
    file.valueOf = [](int ch, int r) { return static_cast<float>((ch * 7 + r * 13) % 100); };
    CCurveCtrl chart;
    chart.resize(800, 500);
    chart.SetFile(&file);
    chart.ApplyFileDisplay();
    chart.Refresh();
    chart.SetPrintRange(file.GetStartTime(), file.GetEndTime(), 3);
    const PagePainter paint = [&](QPainter& painter, const ChartRect& area, int page) {
        chart.PrintContinuousPage(painter, area, page);
    };
    TempFolder folder;
    // The application printer outlives this test, so its format and file name are kept here and
    // put back after the last case.
    const QPrinter::OutputFormat format = CKroApp::Printer().outputFormat();
    const QString output = CKroApp::Printer().outputFileName();
    for (const Case& c : cases) {
        const QString pdf = QString::fromStdString(folder.File(std::string(c.name) + ".pdf"));
        QPrinter& printer = CKroApp::Printer();  // a new one after a failure
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        CModalAnswers answers;
        // Only the failing case expects a message box and queues an answer to it; AllUsed below
        // then checks that the box came.
        if (!c.printed)
            answers.Box(QMessageBox::Ok);
        // The handler is set before the print starts, because the dialog blocks this thread until
        // something closes it.
        OnNextModal<QPrintDialog>([](QPrintDialog* d) { d->accept(); });
        bool printed = false;
        {
            // The limit object lives for this block alone, so the checks below run after it is
            // destroyed.
            FileSizeLimit full(c.limit);
            printed = PrintWithDialog(&chart, 3, paint);
        }
        EXPECT_EQ(printed, c.printed) << c.name;
        EXPECT_TRUE(answers.AllUsed()) << c.name;
        if (c.printed) {
            EXPECT_TRUE(answers.Texts().isEmpty()) << c.name;
            EXPECT_EQ(PdfInfo(pdf.toStdString(), "Pages"), "3") << c.name;
        } else {
            // Stops the test on a wrong count, since the next lines index the first text.
            ASSERT_EQ(answers.Texts().size(), 1) << c.name;
            EXPECT_TRUE(answers.Texts()[0].startsWith(ResString(kPrintFailed))) << c.name;
            EXPECT_TRUE(answers.Texts()[0].contains(pdf)) << c.name;
            EXPECT_FALSE(QFile::exists(pdf)) << c.name << ": a cut file is no print";
        }
    }
    CKroApp::Printer().setOutputFormat(format);
    CKroApp::Printer().setOutputFileName(output);
}

// Pages that take a while each, counted as they are painted.
PagePainter SlowPages(int& painted) {
    // The painter holds a reference to the caller's counter, which must outlive it. At 10 ms a
    // page, 400 pages take at least four seconds, long enough for a cancel to land midway.
    return [&painted](QPainter& painter, const ChartRect& area, int page) {
        QThread::msleep(10);
        painter.drawText(area.left + 100, area.top + 100, QString::number(page));
        ++painted;
    };
}

// A print into a PDF file cancelled from its progress is no print: no file stays behind.
TEST(PageLoop, APrintToPdfCancelledFromItsProgressLeavesNoFile) {
    constexpr int kPages = 400;
    int painted = 0;
    const PagePainter paint = SlowPages(painted);
    OnNextModal<QProgressDialog>([](QProgressDialog* progress) { progress->cancel(); });
    TempFolder folder;
    const QString pdf = QString::fromStdString(folder.File("cancelled.pdf"));
    // A printer of its own leaves the application printer's settings alone.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    QWidget owner;
    EXPECT_EQ(PrintPages(printer, 1, kPages, paint, &owner), PrintOutcome::Cancelled);
    EXPECT_GT(painted, 0);
    EXPECT_LT(painted, kPages);
    EXPECT_FALSE(QFile::exists(pdf)) << "a cancelled print keeps no partial file";
}

TEST(PageLoop, ALongPreviewShowsItsProgressAndItsCancelStopsAndClosesIt) {
    constexpr int kPages = 400;
    int painted = 0;
    const PagePainter paint = SlowPages(painted);
    QString label;
    int cancelledAt = 0;
    OnNextModal<QProgressDialog>([&](QProgressDialog* progress) {
        label = progress->labelText();
        cancelledAt = progress->value();
        progress->cancel();
    });
    bool closedByItself = true;
    QTimer fallback;
    fallback.setSingleShot(true);
    // Runs inside the preview's own event loop after five seconds, should the cancel fail to close
    // it; without it a preview left open would hang the test. The cast gives null if another kind
    // of dialog, or none, is on top.
    QObject::connect(&fallback, &QTimer::timeout, [&] {
        if (auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget())) {
            closedByItself = false;
            preview->reject();
        }
    });
    fallback.start(5000);
    QWidget owner;
    PreviewPages(&owner, kPages, paint);
    EXPECT_TRUE(closedByItself);
    EXPECT_GT(cancelledAt, 0);
    EXPECT_LT(painted, kPages / 2) << "the cancel stops the loop";
    // The page being painted at the cancel may still be counted: with the progress at 120, 121
    // painted pages pass and 122 do not.
    EXPECT_LE(painted, cancelledAt + 1);
    EXPECT_TRUE(label.contains(QString::number(kPages))) << label.toStdString();
}

}  // namespace
