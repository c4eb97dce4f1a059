// The range, continuous print and statistics dialogs.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTableWidget>
#include <QTimeEdit>

#include "CKroApp.h"
#include "CModalAnswers.h"
#include "DialogTestSupport.h"
#include "ModalWatcher.h"
#include "PdfProbe.h"
#include "ZoneScope.h"
#include "app/CommandIds.h"
#include "platform/CodePage.h"
#include "reports/CRangeDlg.h"
#include "reports/CSPrintDlg.h"
#include "reports/CStatDlg.h"
#include "reports/CTimePickers.h"
#include "reports/ContinuousPrint.h"

namespace {

// The first accept() has a start one second before the file, so a message box opens; its answer is
// queued beforehand because a box waits for one. The second range starts and ends on the same
// second inside the file, and GetRange has to hand both ends back unchanged.
TEST_F(DialogFixture, RangeRefusesAStartBeforeTheFile) {
    auto file = OpenNative(path);
    ASSERT_NE(file, nullptr);
    CRangeDlg dialog;
    dialog.SetFile(file.get());
    dialog.SetRange(start - 1, start + 100);
    CModalAnswers answers;
    answers.Box(QMessageBox::Ok);
    dialog.accept();
    EXPECT_EQ(answers.Texts(), QStringList{QStringLiteral("[开始时间] 超出范围！")});
    dialog.SetRange(start + 100, start + 100);
    dialog.accept();
    int64_t a = 0;
    int64_t b = 0;
    dialog.GetRange(&a, &b);
    EXPECT_EQ(a, start + 100);
    EXPECT_EQ(b, start + 100);
}

// Walks one dialog through a valid start, an end past the file and a typed page count. The steps
// build on each other: the pickers keep what an earlier step set.
TEST_F(DialogFixture, ContinuousPrintOfAShortFile) {
    auto file = OpenNative(path);
    ASSERT_NE(file, nullptr);
    CSPrintDlg dialog;
    dialog.SetFile(file.get());
    dialog.show();
    EXPECT_EQ(dialog.GetStartTime(), start) << "a file under 1000 s";
    EXPECT_EQ(Control<QLineEdit>(&dialog, 1056)->text(), QStringLiteral("1"));
    EXPECT_TRUE(Control<QLabel>(&dialog, 1057)->text().startsWith(QStringLiteral("时间范围：")));
    // start + 13 falls between two records. UpdatePages moves the picker itself forward to the
    // next record, start + 20, so the later GetStartTime no longer returns what was set.
    dialog.StartPickers()->SetTime(start + 13);
    dialog.UpdatePages();
    EXPECT_EQ(dialog.GetStartTime(), start + 20) << "moved to the next record";
    // One second past the last record is already out of range. UpdatePages opens no box for this;
    // it reports through label 1058 and a page count of -1.
    dialog.EndPickers()->SetTime(file->GetEndTime() + 1);
    dialog.UpdatePages();
    EXPECT_EQ(Control<QLabel>(&dialog, 1058)->text(), QStringLiteral("时间设置有误！"));
    EXPECT_EQ(Control<QLineEdit>(&dialog, 1056)->text(), QStringLiteral("-1"));
    EXPECT_FALSE(dialog.grab().isNull());

    CModalAnswers answers;
    // With the range still wrong, the print button shows the same text as a box and must leave the
    // dialog open, so the user can correct the times.
    answers.Box(QMessageBox::Ok);
    dialog.OnPrintButton();
    EXPECT_EQ(answers.Texts(), QStringList{QStringLiteral("时间设置有误！")});
    EXPECT_TRUE(dialog.isVisible());
    // The pickers still hold the end past the file, but the typed 3 replaces the -1 and the dialog
    // now closes as accepted. IsPreview tells the caller which of the two buttons closed it.
    Type(&dialog, 1056, "3");
    dialog.OnPreview();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetPageCount(), 3) << "a typed count is what the caller gets";
    EXPECT_EQ(dialog.IsPreview(), 1);
}

// From the history view: the dialog's pages printed, previewed (and printed from inside the
// preview), then the print command's single page; a cancelled print dialog and Cancel print
// nothing.
TEST_F(DialogFixture, ContinuousPrintFromTheViewPrintsThePagesOfTheRange) {
    // 4500 records are enough for three pages, so a print of one page and a print of the range can
    // be told apart by their page counts. Only record 10 of channel 0 is not zero; its raw 1000
    // reads as 5.00.
    const std::string longPath = folder.File("long.plr");
    ASSERT_TRUE(WriteExactFile(longPath, ExactSpec(2, 4500, kInterval), {{0, 10, 1000}}));
    auto view = CHCView::OpenFile(QString::fromStdString(longPath));
    ASSERT_NE(view, nullptr);
    view->resize(900, 500);
    view->show();
    ASSERT_TRUE(view->IsCommandEnabled(cmd::kContinuousPrint));
    const CChartSource& file = *view->GetFile();
    // This is the application's own printer, the one the view's commands print to, so the format
    // and file name set on it here decide where their output goes.
    QPrinter& printer = CKroApp::Printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    // Each step gets a file name of its own, so a PDF left by an earlier step cannot satisfy a
    // later check.
    const auto printTo = [&printer](const std::string& pdf) {
        printer.setOutputFileName(QString::fromStdString(pdf));
        return pdf;
    };
    // The whole file: start moved back to the file start.
    const auto wholeFile = [&](CSPrintDlg* dialog, int button) {
        dialog->StartPickers()->SetTime(file.GetStartTime());
        dialog->UpdatePages();
        Click(dialog, button);
    };
    // The expected count comes from the whole file's span, the range that wholeFile chooses in the
    // dialog. The assertion on 3 keeps the later comparisons from passing with a single page.
    PrintSpan span{file.GetStartTime(), file.GetEndTime()};
    const int pages =
        PrintPageCount(span, file.GetStartTime(), file.GetEndTime(), file.GetInterval());
    ASSERT_EQ(pages, 3);

    const std::string printed = printTo(folder.File("continuous.pdf"));
    // Both handlers must be registered before RunCommand, which returns only after the dialogs are
    // closed, and in the order in which the dialogs open. Button 1051 leads on to the print
    // dialog.
    OnNextModal<CSPrintDlg>([&](CSPrintDlg* dialog) { wholeFile(dialog, 1051); });
    OnNextModal<QPrintDialog>([](QPrintDialog* dialog) { dialog->accept(); });
    ASSERT_TRUE(view->RunCommand(cmd::kContinuousPrint));
    EXPECT_EQ(PdfInfo(printed, "Pages"), std::to_string(pages));
    EXPECT_EQ(view->Chart().PrintPageCount(), pages);

    const std::string fromPreview = printTo(folder.File("preview.pdf"));
    int previewed = 0;
    // Button 1 leads to the preview instead. Its page count is copied out inside the handler,
    // because the preview widget is only at hand while the dialog is open.
    OnNextModal<CSPrintDlg>([&](CSPrintDlg* dialog) { wholeFile(dialog, 1); });
    OnNextModal<QPrintPreviewDialog>([&](QPrintPreviewDialog* dialog) {
        auto* preview = dialog->findChild<QPrintPreviewWidget*>();
        previewed = preview->pageCount();
        // This writes the PDF through the same printer, so the file holds all the pages even
        // though the preview is then rejected.
        preview->print();  // the preview's print button
        dialog->reject();
    });
    ASSERT_TRUE(view->RunCommand(cmd::kContinuousPrint));
    EXPECT_EQ(previewed, pages);
    EXPECT_EQ(PdfInfo(fromPreview, "Pages"), std::to_string(pages));

    // Run after the continuous prints on purpose: the three pages they set on the chart must not
    // carry over into the plain print command.
    const std::string single = printTo(folder.File("single.pdf"));
    OnNextModal<QPrintDialog>([](QPrintDialog* dialog) { dialog->accept(); });
    ASSERT_TRUE(view->RunCommand(cmd::kPrint));
    EXPECT_EQ(PdfInfo(single, "Pages"), "1") << "the print command prints the window alone";

    const std::string cancelled = printTo(folder.File("cancelled.pdf"));
    int maxPage = 0;
    OnNextModal<CSPrintDlg>([](CSPrintDlg* dialog) {
        // 70000 is more than a 16-bit page number holds, so the count becomes 65535, both as the
        // print dialog's last page and in the chart. The print dialog is then rejected, as nobody
        // wants that many pages.
        Type(dialog, 1056, "70000");
        Click(dialog, 1051);
    });
    OnNextModal<QPrintDialog>([&maxPage](QPrintDialog* dialog) {
        maxPage = dialog->maxPage();
        dialog->reject();
    });
    ASSERT_TRUE(view->RunCommand(cmd::kContinuousPrint));
    EXPECT_EQ(maxPage, 65535) << "a typed count is bounded by the dialog's page numbers";
    EXPECT_EQ(view->Chart().PrintPageCount(), 65535);

    // Button 2 cancels before any print dialog opens. The printer still points at cancelled.pdf,
    // so the one check on that file covers both ways of cancelling.
    OnNextModal<CSPrintDlg>([](CSPrintDlg* dialog) { Click(dialog, 2); });
    ASSERT_TRUE(view->RunCommand(cmd::kContinuousPrint));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(cancelled)));
}

// The list's columns 2, 3 and 4 hold peak, valley and mean. The first attempt keeps the dialog's
// default range and is refused; the second sets both pickers to times inside the file.
TEST_F(DialogFixture, StatisticsOfAShortFileAndTheCopiedText) {
    auto file = OpenNative(path);
    ASSERT_NE(file, nullptr);
    CStatDlg dialog;
    dialog.SetFile(file.get());
    CModalAnswers answers;
    answers.Box(QMessageBox::Ok);
    dialog.OnStatistics();
    EXPECT_EQ(answers.Texts(), QStringList{QStringLiteral("[开始时间] 超出范围！")})
        << "the default last hour starts before a shorter file";
    dialog.StartPickers()->SetTime(start);
    dialog.EndPickers()->SetTime(start + 90);
    dialog.OnStatistics();
    EXPECT_EQ(dialog.List()->item(0, 2)->text(), QStringLiteral("5.05"));
    EXPECT_EQ(dialog.List()->item(0, 3)->text(), QStringLiteral("0.00"));
    EXPECT_EQ(dialog.List()->item(0, 4)->text(), QStringLiteral("1.50"));
    dialog.OnCopyAll();
    // The copy has a title line and one line per channel, with a tab after every cell, the last
    // one included, and CRLF line ends. Channel names are stored in GBK and need converting before
    // the comparison.
    const QString expected =
        QStringLiteral("序号\t通道\t峰值\t谷值\t均值\t\r\n") + "1\t" +
        QString::fromStdString(GbkToUtf8(file->GetChannelName(0))) + "\t5.05\t0.00\t1.50\t\r\n2\t" +
        QString::fromStdString(GbkToUtf8(file->GetChannelName(1))) + "\t5.00\t0.00\t0.50\t\r\n";
    EXPECT_EQ(QApplication::clipboard()->text(), expected);
}

// The range is chosen as wall-clock fields; on a day of 23 or 25 hours, and in a half-hour
// zone, it still takes exactly the records between its two local times. Records are one
// minute apart from 01:00 local time, channel 0 reads r in record r; each range starts
// between two records.
TEST(StatisticsDialog, ARangeAcrossAClockChange) {
    // Berlin in March: 01:55:30 lies after record 55, so record 56 is the first. 03:05 is 65 real
    // minutes after 01:00 because an hour is skipped, and the record on the end itself counts: 56
    // to 65, mean 60.50. In October the repeated hour makes it 185 minutes, mean (56 + 185) / 2 =
    // 120.50.
    struct Case {
        const char* zone;
        int month, day;
        int endHour;  // the end is at endHour:05 local time
        const char* peak;
        const char* valley;
        const char* mean;
    } cases[] = {
        {zones::kBerlin, 3, 31, 3, "65.00", "56.00", "60.50"},     // 02:00 skipped
        {zones::kBerlin, 10, 27, 3, "185.00", "56.00", "120.50"},  // 02:00 .. 03:00 twice
        {zones::kAdelaide, 4, 7, 3, "185.00", "56.00", "120.50"},  // 02:00 .. 03:00 twice
        {zones::kAdelaide, 10, 6, 4, "125.00", "56.00", "90.50"},  // 02:00 skipped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.month));
        // The zone has to be in force before LocalTime computes the file's start and before the
        // dialog turns its fields into times.
        const CZoneScope zone(c.zone);
        TempFolder folder;
        mkfixture::NativeSpec spec = ExactSpec(1, 200, 60);
        spec.start = zones::LocalTime(2024, c.month, c.day, 1, 0, 0);
        std::vector<RawValue> raws;
        // Raw 200 reads as 1.00, so record r reads r. The largest raw value, 200 * 199 = 39800,
        // fits 16 bits, and the 200 minutes reach past the latest end, record 185.
        for (uint32_t r = 0; r < 200; ++r)
            raws.push_back({0, r, static_cast<uint16_t>(200 * r)});
        ASSERT_TRUE(WriteExactFile(folder.File("dst.plr"), spec, raws));
        auto file = OpenNative(folder.File("dst.plr"));
        ASSERT_NE(file, nullptr);
        CStatDlg dialog;
        dialog.SetFile(file.get());
        const QDate day(2024, c.month, c.day);
        dialog.StartPickers()->DatePicker()->setDate(day);
        dialog.StartPickers()->TimePicker()->setTime(QTime(1, 55, 30));
        dialog.EndPickers()->DatePicker()->setDate(day);
        dialog.EndPickers()->TimePicker()->setTime(QTime(c.endHour, 5, 0));
        CModalAnswers answers;
        // No box is expected. The answer is there so that a refused range closes its message and
        // fails the check below with the text, instead of waiting for a user.
        answers.Box(QMessageBox::Ok);
        dialog.OnStatistics();
        EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join('|').toStdString();
        EXPECT_EQ(dialog.List()->item(0, 2)->text(), QString(c.peak));
        EXPECT_EQ(dialog.List()->item(0, 3)->text(), QString(c.valley));
        EXPECT_EQ(dialog.List()->item(0, 4)->text(), QString(c.mean));
    }
}

}  // namespace
