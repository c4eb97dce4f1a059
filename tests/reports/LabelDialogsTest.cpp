// The add-label, label manager and go-to dialogs.
#include <gtest/gtest.h>

#include <QDateEdit>
#include <QFontMetrics>
#include <QMdiArea>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimeEdit>

#include "CMainFrame.h"
#include "CModalAnswers.h"
#include "DialogTestSupport.h"
#include "ModalWatcher.h"
#include "SegTestSupport.h"
#include "ZoneScope.h"
#include "app/CommandIds.h"
#include "charts/CQFileSource.h"
#include "charts/RegisterHistoryView.h"
#include "charts/ValueText.h"
#include "datafile/CHistoryDoc.h"
#include "platform/ProgramSettings.h"
#include "reports/CAddLabDlg.h"
#include "reports/CEditListCtrl.h"
#include "reports/CGotoDlg.h"
#include "reports/CItemEdit.h"
#include "reports/CLabelBook.h"
#include "reports/CManLabelDlg.h"
#include "reports/CQListView.h"
#include "reports/CTimePickers.h"
#include "reports/RegisterDataList.h"

namespace {

using namespace cmd;

// The label manager over file, shown and laid out.
void ShowManager(CManLabelDlg& dialog, CQFile* file) {
    dialog.SetFile(file);
    dialog.resize(420, 300);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
}

// Renames a row's label in the list as a user does: two clicks on its name cell, slower than a
// double click (the first only selects), the name typed and Return.
void RenameInPlace(CEditListCtrl* list, int row, const QString& name) {
    const QPoint cell = list->visualItemRect(list->item(row, 2)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell);
    EXPECT_EQ(list->findChild<CItemEdit*>(), nullptr) << "the first click selects";
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell);
    ASSERT_TRUE(QTest::qWaitFor([list] { return list->findChild<CItemEdit*>() != nullptr; }));
    CItemEdit* editor = list->findChild<CItemEdit*>();
    editor->setText(name);
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([list] { return list->findChild<CItemEdit*>() == nullptr; }));
}

CQFile& FileOf(CHCView& view) {
    return dynamic_cast<CQFileSource*>(view.GetFile())->File();
}

// A label's time is the date picker's date with the time picker's time of day.
TEST_F(DialogFixture, AddLabelTakesDateAndTimeOfTheirPickers) {
    auto view = OpenView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->IsCommandEnabled(kAddLabel));
    const int64_t day = 24 * 3600;
    OnNextModal<CAddLabDlg>([&](CAddLabDlg* dialog) {
        EXPECT_EQ(Control<QLineEdit>(dialog, 1147)->text(), QStringLiteral("Label"));
        dialog->SetTime(start + 35 + day);
        Control<QDateEdit>(dialog, 1145)
            ->setDate(Control<QDateEdit>(dialog, 1145)->date().addDays(-1));
        Type(dialog, 1147, QStringLiteral("温度温度温度温度"));
        Click(dialog, 1);
    });
    view->RunCommand(kAddLabel);
    CLabelBook book(FileOf(*view));
    ASSERT_EQ(book.Count(), 3);
    EXPECT_EQ(book.Get(2).time, start + 35);
    EXPECT_EQ(book.Get(2).text.size(), 14u) << "seven of the eight characters";

    // A time outside the file is refused and said so.
    CModalAnswers answers;
    answers.Box(QMessageBox::Ok);
    OnNextModal<CAddLabDlg>([&](CAddLabDlg* dialog) {
        dialog->SetTime(start - day);
        Click(dialog, 1);
    });
    view->RunCommand(kAddLabel);
    EXPECT_EQ(book.Count(), 3);
    ASSERT_EQ(answers.Texts().size(), 1);
    EXPECT_TRUE(answers.Texts()[0].startsWith(QStringLiteral("无法添加标签")));
}

// A second click on a selected name cell opens the editor; OK writes the edited names only.
TEST_F(DialogFixture, ManagerRenamesInPlaceAndListsInOrderOfAdding) {
    auto file = OpenNative(path);
    ASSERT_NE(file, nullptr);
    CManLabelDlg dialog;
    ASSERT_NO_FATAL_FAILURE(ShowManager(dialog, file.get()));
    CEditListCtrl* list = dialog.List();
    ASSERT_EQ(list->rowCount(), 2);
    EXPECT_EQ(list->item(0, 2)->text(), QStringLiteral("late")) << "order of adding";
    EXPECT_EQ(list->item(1, 0)->text(), QStringLiteral("2"));
    EXPECT_EQ(list->item(1, 1)->text(),
              QString::fromStdString(FormatLocalTime(start + 20, "%Y-%m-%d %H:%M:%S")));

    ASSERT_NO_FATAL_FAILURE(RenameInPlace(list, 1, QStringLiteral("一二三四五六七八")));
    EXPECT_EQ(list->item(1, 2)->text(), QStringLiteral("一二三四五六七八"));
    dialog.accept();
    EXPECT_EQ(list->item(1, 2)->text(), QStringLiteral("一二三四五六七")) << "listed as stored";
    char text[16] = {};
    file->GetLabel(0, text);
    EXPECT_STREQ(text, "late");
}

// A name edited in the list stays edited when another label is deleted, and OK writes it.
TEST_F(DialogFixture, ManagerKeepsARenameAcrossADelete) {
    auto file = OpenNative(path);
    ASSERT_NE(file, nullptr);
    CManLabelDlg dialog;
    ASSERT_NO_FATAL_FAILURE(ShowManager(dialog, file.get()));
    CEditListCtrl* list = dialog.List();
    ASSERT_NO_FATAL_FAILURE(RenameInPlace(list, 1, QStringLiteral("renamed")));

    list->setCurrentCell(0, 1);
    CModalAnswers answers;
    answers.Box(QMessageBox::Yes);
    Click(&dialog, 1088);
    EXPECT_TRUE(answers.AllUsed());
    EXPECT_EQ(file->GetLabelCount(), 1);
    ASSERT_EQ(list->rowCount(), 1);
    EXPECT_EQ(list->item(0, 2)->text(), QStringLiteral("renamed")) << "kept across the delete";
    Click(&dialog, 1);
    char text[16] = {};
    EXPECT_EQ(file->GetLabel(0, text), start + 20);
    EXPECT_STREQ(text, "renamed");
}

// A label renamed and then deleted takes its new name with it: neither the label before it nor
// the one after gets the name, and OK writes no name.
TEST_F(DialogFixture, ManagerDropsTheRenameOfADeletedLabel) {
    auto file = OpenNative(path);
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(CLabelBook(*file).Add(start + 100, "mid"), 0u);
    file.reset();  // closing sets the file's length after its labels
    file = OpenNative(path);
    ASSERT_NE(file, nullptr);
    CManLabelDlg dialog;
    ASSERT_NO_FATAL_FAILURE(ShowManager(dialog, file.get()));
    CEditListCtrl* list = dialog.List();
    ASSERT_EQ(list->rowCount(), 3);
    list->item(1, 2)->setText(QStringLiteral("gone"));
    list->setCurrentCell(1, 1);
    CModalAnswers answers;
    answers.Box(QMessageBox::Yes);
    Click(&dialog, 1088);
    EXPECT_TRUE(answers.AllUsed());
    ASSERT_EQ(list->rowCount(), 2);
    EXPECT_EQ(list->item(0, 2)->text(), QStringLiteral("late"));
    EXPECT_EQ(list->item(1, 2)->text(), QStringLiteral("mid"));
    Click(&dialog, 1);
    CLabelBook book(*file);
    ASSERT_EQ(book.Count(), 2);
    EXPECT_EQ(book.Get(0).text, "late");
    EXPECT_EQ(book.Get(1).text, "mid");
    EXPECT_EQ(book.Get(1).time, start + 100);
}

// A segmented file of two labels whose label segment is followed by the segments added on
// opening: the segment can no longer grow or shrink.
struct SegmentedLabelDialogs : testing::Test {
    SegmentedLabelDialogs() {
        const std::string path = folder.File("labels.rdz");
        EXPECT_TRUE(SegmentedFixture::Sample(mkfixture::DemoSample(100, 10, 1700000000, 2, false))
                        .Write(path));
        auto document = std::make_unique<CHistoryDoc>();
        EXPECT_TRUE(document->Open(path));
        file.LoadFromGrf(document.release());
    }
    TimeZoneGuard zone{"UTC"};
    TempFolder folder;
    ProgramGuard program{folder};
    CQFile file;
};

// A refused delete and a refused Delete All leave every row where it was: OK writes each
// rename onto its own label.
TEST_F(SegmentedLabelDialogs, RenamesStayOnTheirRowsWhenDeletesAreRefused) {
    const std::string first = CLabelBook(file).Get(0).text;
    CManLabelDlg dialog;
    ASSERT_NO_FATAL_FAILURE(ShowManager(dialog, &file));
    CEditListCtrl* list = dialog.List();
    ASSERT_EQ(list->rowCount(), 2);
    list->item(1, 2)->setText(QStringLiteral("kept"));
    list->setCurrentCell(0, 1);
    CModalAnswers answers;
    answers.Box(QMessageBox::Yes);
    answers.Box(QMessageBox::Ok);
    Click(&dialog, 1088);
    answers.Box(QMessageBox::Yes);
    answers.Box(QMessageBox::Ok);
    Click(&dialog, 1089);
    EXPECT_TRUE(answers.AllUsed());
    ASSERT_EQ(list->rowCount(), 2);
    EXPECT_EQ(list->item(0, 2)->text(), QString::fromStdString(first));
    EXPECT_EQ(list->item(1, 2)->text(), QStringLiteral("kept"));
    Click(&dialog, 1);
    CLabelBook book(file);
    EXPECT_EQ(book.Get(0).text, first);
    EXPECT_EQ(book.Get(1).text, "kept");
}

TEST_F(DialogFixture, DeleteAsksFirstThenWantsASelection) {
    auto file = OpenNative(path);
    ASSERT_NE(file, nullptr);
    CManLabelDlg dialog;
    dialog.SetFile(file.get());
    CModalAnswers answers;
    answers.Box(QMessageBox::Yes);
    answers.Box(QMessageBox::Ok);
    dialog.OnDelete();
    EXPECT_EQ(answers.Texts(),
              (QStringList{QStringLiteral("确认需要删除？"), QStringLiteral("请选择标签!")}));
    EXPECT_EQ(file->GetLabelCount(), 2);

    dialog.List()->setCurrentCell(0, 1);
    answers.Box(QMessageBox::No);
    dialog.OnDelete();
    EXPECT_EQ(file->GetLabelCount(), 2) << "No deletes nothing";
    answers.Box(QMessageBox::Yes);
    dialog.OnDelete();
    EXPECT_EQ(file->GetLabelCount(), 1);
    EXPECT_EQ(dialog.List()->item(0, 2)->text(), QStringLiteral("early"));
    answers.Box(QMessageBox::Yes);
    dialog.OnDeleteAll();
    EXPECT_EQ(file->GetLabelCount(), 0);
    EXPECT_EQ(dialog.List()->rowCount(), 0);
    EXPECT_TRUE(answers.AllUsed());
}

// Deleting from the blocked segment says why it cannot, and returns.
TEST_F(SegmentedLabelDialogs, DeleteAllOfABlockedSegmentSaysWhy) {
    CManLabelDlg dialog;
    dialog.SetFile(&file);
    ASSERT_EQ(dialog.List()->rowCount(), 2);
    CModalAnswers answers;
    answers.Box(QMessageBox::Yes);
    answers.Box(QMessageBox::Ok);
    dialog.OnDeleteAll();
    ASSERT_EQ(answers.Texts().size(), 2);
    EXPECT_TRUE(answers.Texts()[1].startsWith(QStringLiteral("无法增删标签")));
    EXPECT_EQ(dialog.List()->rowCount(), 2);
}

// Each label's time stays on one line of its column, in the go-to dialog and the manager.
TEST_F(DialogFixture, LabelTimesFitTheirColumn) {
    auto file = OpenNative(path);
    ASSERT_NE(file, nullptr);
    CGotoDlg go;
    go.SetFile(file.get());
    CManLabelDlg manager;
    manager.SetFile(file.get());
    for (QTableWidget* list : {go.List(), static_cast<QTableWidget*>(manager.List())}) {
        list->window()->show();
        ASSERT_EQ(list->rowCount(), 2);
        const QFontMetrics metrics(list->font());
        for (int row = 0; row < list->rowCount(); ++row) {
            const QString time = list->item(row, 1)->text();
            EXPECT_LE(metrics.horizontalAdvance(time) + 10, list->columnWidth(1))
                << time.toStdString();
        }
    }
}

TEST_F(DialogFixture, GoToSnapsOrRefusesAndTakesLabelTimes) {
    auto file = OpenNative(path);
    ASSERT_NE(file, nullptr);
    CGotoDlg dialog;
    dialog.SetFile(file.get());
    EXPECT_EQ(dialog.Pickers()->GetTime(), start);
    EXPECT_EQ(dialog.List()->rowCount(), 2);
    EXPECT_FALSE(dialog.List()->isEnabled());

    CModalAnswers answers;
    answers.Box(QMessageBox::Ok);
    dialog.Pickers()->SetTime(start - 10);
    dialog.accept();
    EXPECT_EQ(answers.Texts(), QStringList{QStringLiteral("时间设置有误！")});
    EXPECT_EQ(dialog.result(), 0);

    dialog.Pickers()->SetTime(start + 47);
    dialog.accept();
    EXPECT_EQ(dialog.GetTargetTime(), start + 40);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    Control<QRadioButton>(&dialog, 1093)->click();
    EXPECT_TRUE(dialog.List()->isEnabled());
    EXPECT_FALSE(dialog.Pickers()->DatePicker()->isEnabled());
    answers.Box(QMessageBox::Ok);
    dialog.accept();
    EXPECT_EQ(answers.Texts().last(), QStringLiteral("请选择标签!"));
    dialog.List()->selectRow(1);
    dialog.accept();
    EXPECT_EQ(dialog.GetTargetTime(), start + 20);
}

// Ctrl+G, the key the menu shows beside 转到, opens the dialog in the trend view and in its
// data list; the list scrolls to the chosen time.
TEST_F(DialogFixture, CtrlGOpensGoToInTheTrendViewAndItsList) {
    RegisterDataListCommands();
    SetProgramFolder(folder.Path());
    CMainFrame frame;
    ASSERT_TRUE(frame.Create());
    RegisterHistoryView(frame);
    RegisterDataList(frame);
    frame.resize(1000, 700);
    frame.show();
    frame.OpenFile(QString::fromStdString(path));
    auto* area = frame.findChild<QMdiArea*>();
    ASSERT_EQ(area->subWindowList().size(), 1);
    auto* view = qobject_cast<CHCView*>(area->activeSubWindow()->widget());
    ASSERT_NE(view, nullptr);
    const auto pressCtrlG = [&frame](QWidget* target) {
        frame.UpdateCommands();
        frame.activateWindow();  // a closed dialog leaves the offscreen desktop no active window
        EXPECT_TRUE(QTest::qWaitForWindowActive(&frame));
        target->setFocus();
        bool opened = false;
        OnNextModal<CGotoDlg>([&opened](CGotoDlg* dialog) {
            opened = true;
            dialog->Pickers()->SetTime(dialog->Pickers()->GetTime() + 505);
            dialog->accept();
        });
        QTest::keyClick(target, Qt::Key_G, Qt::ControlModifier);
        return opened || QTest::qWaitFor([&opened] { return opened; }, 1000);
    };
    EXPECT_TRUE(pressCtrlG(&view->Chart())) << "the trend view";
    EXPECT_EQ(view->Chart().GetCursorTime(), start + 500);

    ASSERT_TRUE(view->RunCommand(kDataList));
    auto* list = qobject_cast<CQListView*>(area->activeSubWindow()->widget());
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(pressCtrlG(&list->List())) << "the data list";
    EXPECT_EQ(list->List().GetTopTime(), start + 500);
    area->setActiveSubWindow(area->subWindowList().first());
}

// A go-to time is chosen as wall-clock fields and lands on the record of that local time
// on days of 23 and 25 hours and in a half-hour zone. Records are one minute apart from
// 01:00 local time.
TEST(GoToDialog, WallClockTimesAcrossAClockChange) {
    struct Case {
        const char* zone;
        int month, day;
        int record;  // the record of 03:05 local time
    } cases[] = {
        {zones::kBerlin, 3, 31, 65},    // 02:00 skipped
        {zones::kBerlin, 10, 27, 185},  // 02:00 .. 03:00 twice
        {zones::kAdelaide, 4, 7, 185},  // 02:00 .. 03:00 twice
        {zones::kAdelaide, 10, 6, 65},  // 02:00 skipped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.month));
        const CZoneScope zone(c.zone);
        TempFolder folder;
        mkfixture::NativeSpec spec = ExactSpec(1, 200, 60);
        spec.start = zones::LocalTime(2024, c.month, c.day, 1, 0, 0);
        ASSERT_TRUE(WriteExactFile(folder.File("dst.plr"), spec, {}));
        auto file = OpenNative(folder.File("dst.plr"));
        ASSERT_NE(file, nullptr);
        CGotoDlg dialog;
        dialog.SetFile(file.get());
        dialog.Pickers()->DatePicker()->setDate(QDate(2024, c.month, c.day));
        dialog.Pickers()->TimePicker()->setTime(QTime(3, 5, 30));
        CModalAnswers answers;
        answers.Box(QMessageBox::Ok);
        dialog.accept();
        EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join('|').toStdString();
        EXPECT_EQ(dialog.GetTargetTime(), spec.start + c.record * 60);
        EXPECT_EQ(dialog.GetTargetTime(), zones::LocalTime(2024, c.month, c.day, 3, 5, 0));
    }
}

}  // namespace
