// The find dialog from the history view, and Find Next.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QRadioButton>
#include <QTest>

#include "DialogTestSupport.h"
#include "ModalWatcher.h"
#include "app/CommandIds.h"
#include "reports/CFindDlg.h"
#include "reports/CGotoDlg.h"
#include "reports/CQListView.h"
#include "reports/CTimePickers.h"
#include "reports/RegisterDataList.h"

namespace {

using namespace cmd;

TEST_F(DialogFixture, FindNextPressesContinueAndAMissSaysSo) {
    auto view = OpenView();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->IsCommandEnabled(kFindNext)) << "before any search from the dialog";
    std::vector<int64_t> found;
    MessageSeen notFound;
    MessageSeen prompt;
    // Registered before the command runs, because the dialog is modal: RunCommand(kFind) returns
    // after the dialog closes, and this handler drives it meanwhile.
    OnNextModal<CFindDlg>([&](CFindDlg* dialog) {
        EXPECT_EQ(Control<QComboBox>(dialog, 1102)->itemText(0), QStringLiteral("所有通道"));
        Type(dialog, 1094, "5");
        Control<QComboBox>(dialog, 1102)->setCurrentIndex(1);
        for (int press = 0; press < 3; ++press) {
            Click(dialog, 1096);
            // The record shared with the view holds the time of the last match, or 0 after a miss.
            found.push_back(view->Criteria().tCurrent);
        }
        // The box is modal too, so its handler has to be in place before the click that raises it.
        // This fourth press goes beyond the three matches.
        ExpectMessageBox(notFound);
        Click(dialog, 1096);
        // Not a number: the dialog prompts and searches nothing.
        Type(dialog, 1094, "5x");
        ExpectMessageBox(prompt);
        Click(dialog, 1096);
        // Still the 0 left by the miss: the refused text did not start a search.
        EXPECT_EQ(view->Criteria().tCurrent, 0);
        EXPECT_TRUE(dialog->isVisible());
        // Upwards from the end, after the option click: afresh.
        Type(dialog, 1094, "5");
        Control<QRadioButton>(dialog, 1098)->click();
        Control<QRadioButton>(dialog, 1101)->click();
        Click(dialog, 1096);
        found.push_back(view->Criteria().tCurrent);
        // Closes the dialog; without it RunCommand would not return and the test would hang.
        dialog->reject();
    });
    view->RunCommand(kFind);
    // Three matches going down, then the last one again as the first hit upwards from the end.
    EXPECT_EQ(found, (std::vector<int64_t>{start + 30, start + 60, start + 90, start + 90}));
    EXPECT_EQ(notFound.text, QStringLiteral("数据未找到！"));
    EXPECT_EQ(notFound.icon, QMessageBox::Warning);
    EXPECT_FALSE(prompt.text.isEmpty());

    // F3 goes on from the dialog's match, never finding it again.
    ASSERT_TRUE(view->IsCommandEnabled(kFindNext));
    // Find Next keeps the direction last chosen in the dialog, so it moves up from start + 90 to
    // start + 60 and then start + 30.
    view->RunCommand(kFindNext);
    EXPECT_EQ(view->Criteria().tCurrent, start + 60);
    EXPECT_EQ(view->Chart().GetCursorTime(), start + 60);
    view->RunCommand(kFindNext);
    EXPECT_EQ(view->Criteria().tCurrent, start + 30);
}

TEST_F(DialogFixture, AMatchInTheFirstRecordIsFound) {
    auto view = OpenView();
    ASSERT_NE(view, nullptr);
    OnNextModal<CFindDlg>([&](CFindDlg* dialog) {
        Type(dialog, 1094, "5");
        Type(dialog, 1095, "0");
        Control<QComboBox>(dialog, 1102)->setCurrentIndex(2);
        Click(dialog, 1096);
        dialog->reject();
    });
    view->RunCommand(kFind);
    // A match in the first record has the file's start as its time, which stays distinct from the
    // 0 that means nothing found.
    EXPECT_EQ(view->Criteria().tCurrent, start);
}

// The data list of the view searches with the view's record: from its top row, which is
// examined itself, and on from the match in either window.
TEST_F(DialogFixture, TheDataListSearchesWithTheViewsRecord) {
    RegisterDataListCommands();
    auto view = OpenView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->RunCommand(kDataList));
    QWidget* frame = view->Borrowed().Get(kDataList);
    ASSERT_NE(frame, nullptr);
    auto* list = frame->findChild<CQListView*>();
    ASSERT_NE(list, nullptr);
    // The list has its own command state, and Find Next is off there too until a search has been
    // made.
    EXPECT_FALSE(list->IsCommandEnabled(kFindNext));
    OnNextModal<CFindDlg>([&](CFindDlg* dialog) {
        Type(dialog, 1094, "5");
        Type(dialog, 1095, "0");
        Control<QRadioButton>(dialog, 1099)->click();  // from the list's top row
        Control<QComboBox>(dialog, 1102)->setCurrentIndex(2);
        Click(dialog, 1096);
        dialog->reject();
    });
    list->RunCommand(kFind);
    // The search began in the list, yet the match stands in the view's record. That enables Find
    // Next in both windows.
    EXPECT_EQ(view->Criteria().tCurrent, start) << "a match in the list's first record";
    EXPECT_EQ(list->List().GetTopTime(), start);
    ASSERT_TRUE(list->IsCommandEnabled(kFindNext));
    ASSERT_TRUE(view->IsCommandEnabled(kFindNext));
    view->RunCommand(kFindNext);
    EXPECT_EQ(view->Criteria().tCurrent, start + 150) << "on from the list's match in the chart";
    EXPECT_EQ(view->Chart().GetCursorTime(), start + 150);
    MessageSeen notFound;
    ExpectMessageBox(notFound);
    // Continues from start + 150, which the chart's search found, and no match is left beyond it.
    // The miss resets the record to 0.
    list->RunCommand(kFindNext);
    EXPECT_EQ(notFound.text, QStringLiteral("数据未找到！"));
    EXPECT_EQ(view->Criteria().tCurrent, 0);
    list->RunCommand(kFindNext);
    // The chart's search did not scroll the list, so its top row is still the first record and the
    // fresh search matches there at once.
    EXPECT_EQ(view->Criteria().tCurrent, start) << "afresh from the list's top row after a miss";

    OnNextModal<CGotoDlg>([&](CGotoDlg* dialog) {
        dialog->Pickers()->SetTime(start + 505);
        dialog->accept();
    });
    list->RunCommand(kGoTo);
    // A time between records shows the earlier one: 505 seconds falls to the record at 500.
    EXPECT_EQ(list->List().GetTopTime(), start + 500);
}

// With a record step of 3 the list shows and selects each match, also off the step grid,
// and scrolls on from it by the step.
TEST_F(DialogFixture, AListWithAStepShowsAndSelectsEachMatch) {
    // Replaces the fixture's file before the view opens it. With a step of 3 the rows fall on
    // records 0, 3, 6, 9 and 12, so neither match, 4 or 11, lies on that grid.
    ASSERT_TRUE(WriteExactFile(path, spec, {{0, 4, 1000}, {0, 11, 1000}}));
    RegisterDataListCommands();
    auto view = OpenView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->RunCommand(kDataList));
    auto* list = view->Borrowed().Get(kDataList)->findChild<CQListView*>();
    ASSERT_NE(list, nullptr);
    CQList& control = list->List();
    control.SetStep(3);
    control.Refresh();
    // The match must be the top row and also the whole selection, with both ends on the same time.
    // Record 4 is expected at start + 40.
    const auto shows = [&](int record) {
        const int64_t t = start + record * kInterval;
        EXPECT_EQ(control.GetTopTime(), t);
        int64_t a = 0;
        int64_t b = 0;
        control.GetSelection(&a, &b);
        EXPECT_EQ(a, t);
        EXPECT_EQ(b, t);
        bool red = false;
        EXPECT_EQ(control.Model().CellText(0, control.Model().RowTime(1), &red), "5.00");
    };
    OnNextModal<CFindDlg>([&](CFindDlg* dialog) {
        Type(dialog, 1094, "5");
        Type(dialog, 1095, "0");
        Control<QComboBox>(dialog, 1102)->setCurrentIndex(1);
        Click(dialog, 1096);
        dialog->reject();
    });
    list->RunCommand(kFind);
    {
        SCOPED_TRACE("from the dialog");
        shows(4);
    }
    // From 4 to 11 is seven records, no multiple of the step, so the search has to examine single
    // records rather than the rows shown.
    list->RunCommand(kFindNext);
    {
        SCOPED_TRACE("F3");
        shows(11);
    }
    QTest::keyClick(&control, Qt::Key_Up);
    // The step is counted from the match: 110 less three records of 10 seconds is 80, not a return
    // to the old grid at 90.
    EXPECT_EQ(control.GetTopTime(), start + 80) << "a step up from the match";
}

}  // namespace
