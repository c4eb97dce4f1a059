// The real-time totals dialog while acquiring from the recorder simulator: it follows every
// record the real-time view writes.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include "CMainFrame.h"
#include "CModalAnswers.h"
#include "CSimLine.h"
#include "acquisition/CRCView.h"
#include "app/CommandIds.h"
#include "recsim/DriverProfiles.h"
#include "reports/CCumuDlg.h"
#include "reports/CumulativeTotals.h"
#include "reports/RegisterReportViews.h"
#include "settings/ComSettings.h"

namespace {

// Starts acquiring, opens the totals dialog and waits for one record, after which the list must
// agree with the live file.
TEST(RealtimeTotals, TheDialogFollowsEveryRecord) {
    CRecorderProfile profile;
    ASSERT_TRUE(FindDriverProfile("K4HN7", &profile));
    CSimLine line(profile, true);
    ASSERT_TRUE(line.IsReady());
    // Has to be written before kStart, which connects to the simulator with these settings.
    ASSERT_TRUE(WriteComSettings(ComIniPath(), line.Param(1)));
    CMainFrame frame;
    ASSERT_TRUE(frame.Create());
    RegisterReportViews(frame);
    CRCView view;
    EXPECT_FALSE(view.IsCommandEnabled(cmd::kRealtimeTotals));
    CModalAnswers answers;
    view.show();
    ASSERT_TRUE(view.RunCommand(cmd::kStart));
    ASSERT_TRUE(view.Engine().IsAcquiring());
    ASSERT_TRUE(view.IsCommandEnabled(cmd::kRealtimeTotals));
    ASSERT_TRUE(view.RunCommand(cmd::kRealtimeTotals));
    CCumuDlg* dialog = view.findChild<CCumuDlg*>();
    ASSERT_NE(dialog, nullptr);
    QTableWidget* list = dialog->List();
    ASSERT_EQ(list->rowCount(), static_cast<int>(ListedChannels(view.File()).size()));
    // A planted text makes the rewrite visible even if the channel's total has not changed by the
    // next record.
    list->item(0, 2)->setText("stale");
    // wait() runs the event loop, so the acquisition and the dialog work on meanwhile; it gives up
    // after five seconds.
    QSignalSpy records(&view, &CRCView::RecordAdded);
    ASSERT_TRUE(records.wait(5000));
    // The expected text is computed from the file only now, because its totals change while
    // acquiring.
    EXPECT_EQ(list->item(0, 2)->text().toStdString(),
              ChannelTotalText(view.File(), ListedChannels(view.File()).front()));
    // Stops directly, without the kStop command, while the view and the simulator's line both
    // still exist.
    view.StopAcquisition();
}

}  // namespace
