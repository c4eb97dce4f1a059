// The Excel export dialogs and the export command of the history view, offscreen.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <fstream>
#include <sstream>

#include "CChildFrame.h"
#include "CModalAnswers.h"
#include "FakeSource.h"
#include "ModalWatcher.h"
#include "TempFolder.h"
#include "WorkbookText.h"
#include "ZoneScope.h"
#include "app/CommandIds.h"
#include "charts/CHCView.h"
#include "charts/ValueText.h"
#include "mkfixture/Fixture.h"
#include "platform/Numeric.h"
#include "reports/CEngExcelDlg.h"
#include "reports/CExportDlg.h"
#include "reports/CQExcel.h"
#include "reports/CQListView.h"
#include "reports/RegisterDataList.h"
#include "reports/RegisterExcelExport.h"

namespace {

constexpr int64_t kStart = 1700000000;  // 2023-11-14 22:13:20 UTC

// Finds a button by its object name, which both language twins share. findChild gives null for an
// unknown name, so a renamed button crashes the tests that click it.
QPushButton* Button(QWidget* dialog, const char* name) {
    return dialog->findChild<QPushButton*>(name);
}

// std::getline gives no empty part after a final separator: "a\nb\n" makes two parts, so the line
// counts below leave out the closing newline. An empty part between two separators is kept.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, separator);)
        parts.push_back(part);
    return parts;
}

}  // namespace

TEST(CExcelDlg, RangeAndStepChecksSayWhyInEachTwin) {
    TempProgramFolder folder;
    // 100 records 10 s apart end 990 s after the start, at 22:29:50, which is the end the range
    // label shows below.
    FakeSource file(2, 100, 10, kStart);
    const int64_t end = file.GetEndTime();
    // texts holds the messages in the order in which the loop below provokes them: start after
    // end, start too early, end too late, step too small.
    struct Twin {
        std::unique_ptr<CExcelDlg> dialog;
        QStringList texts;
    };
    Twin twins[] = {
        {std::make_unique<CExportDlg>(),
         {"请确认 开始时间 < 结束时间！", "开始时间超出范围！", "结束时间超出范围！",
          "请确认 记录间隔 ≥ 1！"}},
        {std::make_unique<CEngExcelDlg>(1),
         {"Be sure start time less than end time !", "Out of Start Time!", "Out of End Time!",
          "Be sure the interval is at least 1 !"}},
    };
    for (Twin& twin : twins) {
        CExcelDlg& dialog = *twin.dialog;
        dialog.SetFile(&file);
        CModalAnswers answers;
        for (int i = 0; i < 4; ++i)
            answers.Box(QMessageBox::Ok);
        // Start after end but inside the file, then one second before its first record, then one
        // second past its last.
        for (auto [start, last] :
             {std::pair{kStart + 20, kStart + 10}, {kStart - 1, end}, {kStart, end + 1}}) {
            dialog.SetRange(start, last);
            Button(&dialog, "export")->click();
        }
        // A valid range again, so that the step of 0 is the one thing left to refuse.
        dialog.SetRange(kStart, end);
        dialog.findChild<QLineEdit*>("step")->setText("0");
        Button(&dialog, "export")->click();
        EXPECT_EQ(answers.Texts(), twin.texts);
        EXPECT_TRUE(answers.AllUsed());
    }
    EXPECT_EQ(twins[1].dialog->findChild<QLabel*>("rangeText")->text(),
              "Time Range:2023-11-14 22:13:20\n          2023-11-14 22:29:50");
}

// A file that starts or ends in the repeated hour of a clock-change night: the pickers show its
// range and, untouched, give it back, so the export goes on to ask for the workbook's name
// (answered Cancel) whatever the program converted before.
TEST(CExcelDlg, WholeFileOnTheClockChangeNights) {
    TempProgramFolder folder;
    // With 360 records 10 s apart a file lasts 3590 s, so the second row, starting 3590 s before
    // 1729989000, ends exactly there. The last row crosses Adelaide's skipped hour in October.
    const struct {
        const char* zone;
        int64_t start;
    } rows[] = {
        {zones::kBerlin, 1729992600},         // 2024-10-27 02:30, the winter-time one
        {zones::kBerlin, 1729989000 - 3590},  // ends on the summer-time 02:30
        {zones::kBerlin, 1711846800 - 1800},  // 01:30 to 03:30 across the skipped hour
        {zones::kAdelaide, 1712422800},       // 2024-04-07 02:30, the standard-time one
        {zones::kAdelaide, 1728145800 - 1800},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.zone) + " " + std::to_string(r.start));
        // Set before the dialog turns the file's times into local ones, and declared first so that
        // it is destroyed after the file and the dialog.
        CZoneScope zone(r.zone);
        FakeSource file(2, 360, 10, r.start);
        CEngExcelDlg dialog(1);
        dialog.SetFile(&file);
        CModalAnswers answers;
        answers.File("");
        zones::LocalTime(2024, 7, 15, 12);  // mktime's next first guess is summer time
        Button(&dialog, "export")->click();
        // The file question comes after the range checks, so reaching it shows that the untouched
        // range passed; a refusal would have left its message in Texts.
        EXPECT_TRUE(answers.AllUsed());
        EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join("|").toStdString();
    }
}

TEST(CQExcel, LanguageChoosesTheTwin) {
    FakeSource file(2, 100, 10, kStart);
    struct Case {
        int language;
        const char* caption;
    };
    for (const Case c : {Case{0, "Excel 数据导出"}, {1, "Excel Export"}, {2, "Excel Export"}}) {
        QString caption;
        QString twin;
        // ShowQWnd blocks in the modal dialog, so the handler is set up beforehand. It copies what
        // the checks need and rejects the dialog, which lets ShowQWnd return.
        OnNextModal<CExcelDlg>([&](CExcelDlg* dialog) {
            caption = dialog->windowTitle();
            twin = dialog->metaObject()->className();
            dialog->reject();
        });
        CQExcel excel;
        excel.SetFile(&file);
        excel.ShowQWnd(c.language);
        EXPECT_EQ(caption, QString::fromUtf8(c.caption)) << c.language;
        EXPECT_EQ(twin, c.language == 0 ? "CExportDlg" : "CEngExcelDlg");
    }
    // Language 3 matches no twin, so no modal window may appear.
    ModalSpy spy;
    CQExcel().ShowQWnd(3);
    EXPECT_TRUE(spy.Seen().isEmpty());
}

TEST(CExcelDlg, ExportGreyedWhileRunningAndCancelLeavesTheOldWorkbook) {
    TempProgramFolder folder;
    const std::string path = folder.File("export.xlsx");
    // 400000 records of eight channels keep the worker busy long enough for the checks made while
    // it runs.
    FakeSource file(8, 400000, 1, kStart);
    CEngExcelDlg dialog(1);
    dialog.SetFile(&file);
    dialog.show();
    WriteText(path, "older workbook");
    CModalAnswers answers;
    answers.File(QString::fromStdString(path));
    answers.Box(QMessageBox::Yes);  // replace it
    Button(&dialog, "export")->click();
    EXPECT_EQ(answers.Proposed(),
              QStringList{QString::fromStdString(folder.File("Data/Untitled1.xlsx"))});
    ASSERT_TRUE(answers.AllUsed());
    ASSERT_TRUE(dialog.IsExporting());
    EXPECT_FALSE(Button(&dialog, "export")->isEnabled());
    QTest::keyClick(&dialog, Qt::Key_Escape);
    dialog.close();
    EXPECT_TRUE(dialog.isVisible()) << "no closing while the worker runs";
    // Progress above 0 shows that the export has got going, so the cancel that follows interrupts
    // a run under way.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return dialog.findChild<QProgressBar*>("progress")->value() > 0; }));
    Button(&dialog, "cancel")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.IsExporting(); }, 20000));
    EXPECT_TRUE(Button(&dialog, "export")->isEnabled());
    EXPECT_EQ(dialog.findChild<QProgressBar*>("progress")->value(), 0);
    EXPECT_EQ(ReadText(path), "older workbook");
    EXPECT_EQ(answers.Texts().size(), 1)
        << "the question to replace the file; a cancel says nothing";
}

// Once an export is done and its message answered, the cancel button closes the dialog as
// Escape does; only while an export runs does it stop the export instead.
TEST(CExcelDlg, CancelClosesTheDialogAfterAFinishedExport) {
    TempProgramFolder folder;
    FakeSource file(2, 100, 10, kStart);
    struct Twin {
        std::unique_ptr<CExcelDlg> dialog;
        const char* done;
    };
    Twin twins[] = {{std::make_unique<CExportDlg>(), "输出完成！"},
                    {std::make_unique<CEngExcelDlg>(1), "OK!"}};
    for (Twin& twin : twins) {
        CExcelDlg& dialog = *twin.dialog;
        SCOPED_TRACE(dialog.metaObject()->className());
        dialog.SetFile(&file);
        dialog.show();
        CModalAnswers answers;
        // Each twin writes to its own name, taken from its class; a shared name would bring up the
        // question to replace the first twin's workbook, and no answer is queued for that.
        answers.File(QString::fromStdString(
            folder.File(std::string(dialog.metaObject()->className()) + ".xlsx")));
        answers.Box(QMessageBox::Ok);
        Button(&dialog, "export")->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.IsExporting() && answers.AllUsed(); }));
        EXPECT_EQ(answers.Texts(), QStringList{QString::fromUtf8(twin.done)});
        Button(&dialog, "cancel")->click();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
}

// A generated file of eight channels, one of them off, in a history view in an MDI area,
// with the export and the data list registered.
struct ViewExport : testing::Test {
    // The entries of spec.channel go by index, so channel 0 gets a plain default first to let
    // entry 1 describe the channel that is off.
    ViewExport() {
        spec.records = 120;
        spec.capacity = 256;
        spec.channel.push_back(mkfixture::DefaultChannel(0));
        spec.channel.push_back(mkfixture::DefaultChannel(1));
        spec.channel[1].state = kChannelOff;
        const std::vector<uint8_t> bytes = mkfixture::BuildNativeFile(spec);
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // data.plr before OpenFile reads it.
        std::ofstream(folder.File("data.plr"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        RegisterDataListCommands();
        RegisterExcelExport();
        std::unique_ptr<CHCView> opened =
            CHCView::OpenFile(QString::fromStdString(folder.File("data.plr")));
        EXPECT_TRUE(opened);
        // The view goes into the frame and the MDI area; the member keeps a plain pointer for the
        // tests and does not own it.
        view = opened.release();
        area.addSubWindow(new CChildFrame(view));
        area.resize(1000, 700);
        area.show();
    }
    // Closes the windows while all members still exist; after this body area is destroyed before
    // folder, which holds data.plr.
    ~ViewExport() override { area.closeAllSubWindows(); }

    // Runs the command of the view through the Chinese dialog into out.xlsx.
    template <class View>
    void Export(View* from) {
        // RunCommand blocks in the modal dialog, so the answers and the handler have to be ready
        // first. The dialog stays open after the export, hence the reject, without which
        // RunCommand would not return.
        CModalAnswers answers;
        answers.File(QString::fromStdString(path));
        answers.Box(QMessageBox::Ok);
        OnNextModal<CExportDlg>([&](CExportDlg* dialog) {
            Button(dialog, "export")->click();
            EXPECT_TRUE(
                QTest::qWaitFor([&] { return !dialog->IsExporting() && answers.AllUsed(); }));
            dialog->reject();
        });
        ASSERT_TRUE(from->RunCommand(cmd::kExcelExport));
        EXPECT_EQ(answers.Texts(), QStringList{"输出完成！"});
    }

    // The workbook holds the rows from start on, each with its number, time and the values
    // of every channel but the one that is off, as GetValue and the value format give them.
    void ExpectRows(int64_t start, int rows) {
        const CChartSource& file = *view->GetFile();
        const std::vector<std::string> lines = Split(WorkbookText(path), '\n');
        ASSERT_EQ(lines.size(), 2u + static_cast<size_t>(rows));
        EXPECT_EQ(lines[0], "== sheet1");
        const std::vector<std::string> header = Split(lines[1], '\t');
        ASSERT_EQ(header.size(), 2u + 7u) << "one channel is off";
        EXPECT_EQ(header[0], "s:编号");
        // r is the number shown in the row, from 1. Its line is r + 1, because the sheet's name
        // and the header come first, and its time lies r - 1 intervals after start.
        for (int r = 1; r <= rows; ++r) {
            const int64_t t = start + (r - 1) * spec.interval;
            const std::vector<std::string> cells = Split(lines[static_cast<size_t>(r) + 1], '\t');
            ASSERT_EQ(cells.size(), header.size());
            EXPECT_EQ(cells[0], "n:" + std::to_string(r));
            EXPECT_EQ(cells[1], "s:" + FormatLocalTime(t, "%Y-%m-%d %H:%M:%S"));
            for (size_t i = 2, ch = 0; i < cells.size(); ++i, ++ch) {
                // Cells have no gap for the channel that is off, so cells 2, 3 and 4 belong to
                // channels 0, 2 and 3: when ch reaches 1, this adds one more.
                ch += ch == 1;  // the channel that is off
                float value = 0.0f;
                ASSERT_TRUE(file.GetValue(static_cast<int>(ch), t, &value, nullptr));
                const std::string text =
                    FormatChartValue(file.GetValueFormat(static_cast<int>(ch)), value);
                // substr(2) drops the n: mark. Numbers are compared rather than texts, because a
                // shown "21.50" would read back as 21.5.
                EXPECT_DOUBLE_EQ(ParseDouble(cells[i].substr(2)), ParseDouble(text))
                    << "row " << r << " channel " << ch;
            }
        }
    }

    // Declared before path, whose initialiser calls folder.File.
    TempProgramFolder folder;
    mkfixture::NativeSpec spec;
    const std::string path = folder.File("out.xlsx");
    QMdiArea area;
    CHCView* view = nullptr;
};

TEST_F(ViewExport, HistoryViewExportsTheWholeFile) {
    ASSERT_TRUE(view->IsCommandEnabled(cmd::kExcelExport));
    Export(view);
    ExpectRows(view->GetFile()->GetStartTime(), 120);
}

TEST_F(ViewExport, DataListExportsItsSelection) {
    ASSERT_TRUE(view->RunCommand(cmd::kDataList));
    auto* list = qobject_cast<CQListView*>(area.activeSubWindow()->widget());
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->IsCommandEnabled(cmd::kExcelExport));
    constexpr int kRow = CListModel::kRowHeight;
    // The clicks land in the middle of two rows four row heights apart. Shift extends the
    // selection to five rows, whose first and last times lie four intervals apart.
    QTest::mouseClick(&list->List(), Qt::LeftButton, Qt::NoModifier, {300, 3 * kRow + kRow / 2});
    QTest::mouseClick(&list->List(), Qt::LeftButton, Qt::ShiftModifier, {300, 7 * kRow + kRow / 2});
    int64_t first = 0;
    int64_t last = 0;
    list->List().GetSelection(&first, &last);
    ASSERT_EQ(last - first, 4 * spec.interval);
    Export(list);
    // The numbering starts again at 1 for the first selected record, as ExpectRows requires.
    ExpectRows(first, 5);
}
