// The live data list of the real-time view, against the recorder simulator and the real
// plug-in: one list follows the records of every acquisition until its scroll bar moves.
#include <gtest/gtest.h>

#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QMessageBox>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <optional>

#include "CChildFrame.h"
#include "CModalAnswers.h"
#include "CSimLine.h"
#include "LiveViewSetup.h"
#include "ModalWatcher.h"
#include "acquisition/CRCView.h"
#include "app/CommandIds.h"
#include "recsim/DriverProfiles.h"
#include "reports/CCumuDlg.h"
#include "reports/CFileCfgDlg.h"
#include "reports/CQListView.h"
#include "reports/CStatDlg.h"
#include "reports/RegisterDataList.h"
#include "settings/ComSettings.h"

namespace {

using namespace cmd;

CRecorderProfile Recorder(int channels) {
    CRecorderProfile profile;
    EXPECT_TRUE(MakeDriverProfile("P4HN3", StandardRecorderContent("P4HN3", channels), &profile));
    return profile;
}

std::vector<std::pair<uint32_t, bool>> MenuItems(CQListView* list) {
    std::vector<std::pair<uint32_t, bool>> items;
    for (QAction* a : list->BuildContextMenu()->actions())
        if (!a->isSeparator())
            items.emplace_back(a->data().toUInt(), a->isEnabled());
    return items;
}

// The live list's commands over the acquisition file: statistics, the totals and the file
// information while acquiring and after a stop alike; the history commands greyed.
void ExpectLiveCommands(CQListView* list, const char* when) {
    const std::pair<uint32_t, bool> commands[] = {
        {kStatistics, true}, {kCumulative, true}, {kFileInfo, true},
        {kPrint, true},      {kGoTo, false},      {kFind, false},
        {kFindNext, false},  {kSelectAll, false}, {kExcelExport, false}};
    for (const auto& [id, enabled] : commands) {
        CommandState state;
        EXPECT_TRUE(list->OnUpdateCommand(id, state)) << id << " " << when;
        EXPECT_EQ(state.enabled, enabled) << id << " " << when;
    }
}

TEST(LiveList, OneListFollowsAFourThenASixtyFourChannelAcquisition) {
    RegisterDataListCommands();
    std::optional<CSimLine> line(std::in_place, Recorder(4), true);
    ASSERT_TRUE(line->IsReady());
    ASSERT_TRUE(WriteComSettings(ComIniPath(), line->Param(1)));
    QMdiArea area;
    auto [view, frame] = ShowRealtimeView(area);
    EXPECT_FALSE(view->IsCommandEnabled(kRealtimeDataList)) << "no acquisition yet";

    ASSERT_TRUE(view->RunCommand(kStart));
    ASSERT_TRUE(view->Engine().IsAcquiring());
    ASSERT_TRUE(view->RunCommand(kRealtimeDataList));
    auto* list = qobject_cast<CQListView*>(area.activeSubWindow()->widget());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(area.activeSubWindow()->windowTitle(), QStringLiteral("实时数据列表"));
    EXPECT_EQ(list->List().Model().ChannelCount(), 4);
    EXPECT_EQ(MenuItems(list), (std::vector<std::pair<uint32_t, bool>>{
                                   {kStopScroll, true}, {kStartScroll, false}, {kCopy, false}}));
    ExpectLiveCommands(list, "while acquiring");
    const int64_t end = view->File().GetEndTime();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->File().GetEndTime() > end; }, 5000));
    EXPECT_EQ(list->List().Model().EndTime(), view->File().GetEndTime()) << "bound again";
    EXPECT_EQ(list->List().GetTopTime(), view->File().GetStartTime()) << "within the file";

    // A list of three rows takes its record bar at the third record.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->File().GetRecordCount() >= 3; }, 5000));
    list->List().resize(400, 3 * 20 + 16);
    ASSERT_NE(list->List().VerticalBar(), nullptr);
    list->List().VerticalBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_FALSE(list->List().IsFollowing());
    EXPECT_EQ(MenuItems(list), (std::vector<std::pair<uint32_t, bool>>{
                                   {kStopScroll, false}, {kStartScroll, true}, {kCopy, false}}));

    CModalAnswers answers;
    answers.Box(QMessageBox::Yes);
    view->RunCommand(kStop);
    ExpectLiveCommands(list, "after the stop");
    ASSERT_TRUE(list->RunCommand(kCumulative));
    auto* totals = view->findChild<CCumuDlg*>();
    ASSERT_NE(totals, nullptr) << "the real-time view's totals dialog";
    EXPECT_EQ(totals->List()->rowCount(), 4);
    bool statistics = false;
    OnNextModal<CStatDlg>([&statistics](CStatDlg* dialog) {
        statistics = dialog->List()->rowCount() == 4;
        dialog->reject();
    });
    ASSERT_TRUE(list->RunCommand(kStatistics));
    EXPECT_TRUE(statistics);
    bool fileInfo = false;
    OnNextModal<CFileCfgDlg>([&fileInfo](CFileCfgDlg* dialog) {
        fileInfo = true;
        dialog->reject();
    });
    ASSERT_TRUE(list->RunCommand(kFileInfo));
    EXPECT_TRUE(fileInfo);
    line.reset();
    line.emplace(Recorder(64), true);
    ASSERT_TRUE(line->IsReady());
    ASSERT_TRUE(WriteComSettings(ComIniPath(), line->Param(1)));
    answers.Box(QMessageBox::No);  // the last acquisition's records are not kept
    area.setActiveSubWindow(frame);
    ASSERT_TRUE(view->RunCommand(kStart));
    ASSERT_TRUE(view->Engine().IsAcquiring());
    EXPECT_TRUE(list->List().IsFollowing()) << "a new acquisition is followed";
    EXPECT_EQ(list->List().Model().ChannelCount(), 64);
    EXPECT_EQ(list->List().Model().Widths().size(), 67u);
    EXPECT_EQ(list->List().GetTopTime(), view->File().GetStartTime());
    ASSERT_TRUE(view->RunCommand(kRealtimeDataList));
    EXPECT_EQ(area.subWindowList().size(), 2) << "the open list comes to the front";
    EXPECT_EQ(area.activeSubWindow()->widget(), list);

    answers.Box(QMessageBox::Yes);
    view->RunCommand(kStop);
    EXPECT_FALSE(list->List().IsFollowing());
    EXPECT_TRUE(view->IsCommandEnabled(kRealtimeDataList)) << "after a successful start";
    for (QAction* a : view->BuildContextMenu()->actions()) {
        if (a->data().toUInt() == kRealtimeDataList) {
            EXPECT_FALSE(a->isEnabled()) << "the context menu greys it while not acquiring";
        }
    }
    QPointer<CQListView> alive(list);
    answers.Box(QMessageBox::No);  // not saved
    frame->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull()) << "the list closes with its acquisition";
}

}  // namespace
