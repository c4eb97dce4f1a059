// The sterilisation list dialog offscreen: the rows it shows and its export's messages.
#include <gtest/gtest.h>

#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "CModalAnswers.h"
#include "FakeSource.h"
#include "ModalWatcher.h"
#include "MouseEvents.h"
#include "TempFolder.h"
#include "WorkbookText.h"
#include "charts/CHPView.h"
#include "lang/LangText.h"
#include "reports/CListDataDlg.h"
#include "reports/CSterListModel.h"
#include "reports/RegisterSterilisation.h"

namespace {

constexpr int64_t kStart = 1700000000;

struct ListDataFixture : testing::Test {
    // Six readings of 121 a minute apart, the third unreadable. With the parameters set here each
    // readable record adds 1.00 to the last value of a row.
    ListDataFixture() : file(1, 6, 60, kStart) {
        file.valueOf = [](int, int) { return 121.0f; };
        file.missing = {2};
        dialog.SetFile(&file);
        dialog.SetChannel(0);
        dialog.SetParams(121, 10, 100);
        dialog.SetRange(kStart, file.GetEndTime());
        dialog.show();
    }
    void Click(const char* id) { dialog.findChild<QPushButton*>(id)->click(); }
    // QTRY keeps processing events while it polls, for at most 10 s.
    void WaitForTheEnd() { QTRY_VERIFY_WITH_TIMEOUT(!dialog.Running(), 10000); }

    FakeSource file;
    TempFolder folder;
    CListDataDlg dialog;
    CModalAnswers answers;
};

TEST_F(ListDataFixture, EachShowAppendsTheRunNumberedFromOne) {
    Click("1148");
    Click("1148");
    const std::vector<SterRow>& rows = dialog.Model().Rows();
    // Two clicks on a six-record range give 12 rows; the second run's numbers and totals start
    // afresh, so row 6 equals row 0.
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(rows[1], (SterRow{"2", "2023-11-14 22:14:20", "121.00", "2.00"}));
    // The unreadable record keeps its number and time with two blank values, and the total does
    // not grow: the last row of six has 5.00.
    EXPECT_EQ(rows[2], (SterRow{"3", "2023-11-14 22:15:20", "", ""}));
    EXPECT_EQ(rows[5][3], "5.00");
    EXPECT_EQ(rows[6], rows[0]);
    EXPECT_EQ(dialog.findChild<QProgressBar*>("1002")->value(), 0);
}

TEST_F(ListDataFixture, ExportEndsWithTheDoneMessageAndTheWorkbookHoldsTheReadableRows) {
    answers.File(QString::fromStdString(folder.File("ster.xlsx")));
    answers.Box(QMessageBox::Ok);
    Click("1147");
    EXPECT_TRUE(dialog.Running());
    dialog.reject();  // refused while the export runs
    EXPECT_TRUE(dialog.isVisible());
    WaitForTheEnd();
    // The message may come after Running turns false, so it is waited for separately.
    QTRY_VERIFY(answers.AllUsed());
    EXPECT_EQ(answers.Texts(), QStringList{ResString(61303)});
    const std::string text = WorkbookText(folder.File("ster.xlsx"));
    // A sheet name, the headings and five readable rows; the row shown blank in the dialog is not
    // exported.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1 + 1 + 5);
    EXPECT_NE(text.find("s:4\ts:2023-11-14 22:16:20\ts:121.00\ts:3.00\n"), std::string::npos)
        << "the unreadable third record leaves a gap in the numbers";
    dialog.reject();
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(ListDataFixture, AWorkbookThatCannotBeWrittenShowsTheFailure) {
    // The folder "missing" does not exist, so the workbook cannot be created; the box then shows
    // text 61302 instead of the 61303 of a finished export.
    answers.File(QString::fromStdString(folder.File("missing/ster.xlsx")));
    answers.Box(QMessageBox::Ok);
    Click("1147");
    WaitForTheEnd();
    QTRY_VERIFY(answers.AllUsed());
    EXPECT_EQ(answers.Texts(), QStringList{ResString(61302)});
}

}  // namespace

namespace {

// The process chart's context menu ("TC") lists the chart's run in the list dialog.
TEST(ProcessChartList, TheContextMenuOpensTheListOfTheChartsRun) {
    RegisterSterilisation();
    FakeSource file(1, 10, 60, kStart);
    file.valueOf = [](int, int) { return 121.0f; };
    CHPView view;
    view.resize(800, 500);
    // The window runs from record 2 to record 5 of a file with one record a minute; the list has
    // to take it from the chart.
    view.SetTimeRange(kStart + 120, kStart + 300);
    view.SetParams(121, 10, 100);
    view.SetChannel(0);
    view.SetFRange(0, 10);
    view.SetData(&file);
    view.show();
    const ProcessGeometry g = view.Chart().Geometry();
    // The point lies 50 pixels right of and above (x0, y0); the menu comes on release of the right
    // button.
    Release(&view.Chart(), {g.x0 + 50, g.y0 - 50}, Qt::RightButton);
    ASSERT_NE(view.ContextMenu(), nullptr);
    ASSERT_EQ(view.ContextMenu()->actions().size(), 1);
    EXPECT_EQ(view.ContextMenu()->actions()[0]->text(), "查看列表(&L)");
    view.ContextMenu()->close();

    std::vector<SterRow> rows;
    // Set up before the trigger, which blocks in the modal dialog. The rows are copied out so that
    // the checks do not depend on the dialog still existing.
    OnNextModal<CListDataDlg>([&](CListDataDlg* d) {
        d->findChild<QPushButton*>("1148")->click();
        rows = d->Model().Rows();
        d->reject();
    });
    view.ContextMenu()->actions()[0]->trigger();
    ASSERT_EQ(rows.size(), 4u);  // records 2 to 5 of the window
    // Numbers and totals start at the window's first record, not the file's, hence 1 and 1.00
    // here.
    EXPECT_EQ(rows[0], (SterRow{"1", "2023-11-14 22:15:20", "121.00", "1.00"}));
    EXPECT_EQ(rows[3][3], "4.00");
}

}  // namespace
