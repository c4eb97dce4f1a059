// The progress dialog offscreen: reports from the set-up worker's thread reach the widgets,
// the worker's end closes the dialog even before it is shown, and Cancel is passed on.
#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <thread>

#include "acquisition/CProgDlg.h"

namespace {

TEST(ProgressDialogTest, ReportsFromAnotherThreadReachTheDialogAndItsEndClosesIt) {
    CProgDlg dialog;
    std::thread worker([&] {
        dialog.SetRange(8);
        dialog.SetChannel(3);
        dialog.SetPos(2);
    });
    worker.join();
    QTest::qWait(20);
    EXPECT_EQ(dialog.Text()->text(), QString::fromUtf8("读取组态信息：通道 3"));
    EXPECT_EQ(dialog.Bar()->maximum(), 8);
    EXPECT_EQ(dialog.Bar()->value(), 2);

    // The worker may end before the dialog runs: the dialog ends at once.
    std::thread([&] { dialog.Finished(); }).join();
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_FALSE(dialog.IsCancelled());
}

TEST(ProgressDialogTest, CancelSetsTheFlagAndTellsTheHandler) {
    CProgDlg dialog;
    bool told = false;
    dialog.SetCancelHandler([&] { told = true; });
    QTimer::singleShot(20, dialog.CancelButton(), &QPushButton::click);
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_TRUE(dialog.IsCancelled());
    EXPECT_TRUE(told);
}

}  // namespace
