// The live data list of the real-time view, against the recorder simulator and the real
// plug-in: one list follows the records of every acquisition until its scroll bar moves.
#include <gtest/gtest.h>

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <optional>

#include "CChildFrame.h"
#include "CMainFrame.h"
#include "CModalAnswers.h"
#include "CSimLine.h"
#include "LiveViewSetup.h"
#include "ModalWatcher.h"
#include "StatusPanes.h"
#include "TempFolder.h"
#include "acquisition/CRCView.h"
#include "acquisition/RegisterRealtimeView.h"
#include "app/CommandIds.h"
#include "charts/RegisterHistoryView.h"
#include "lang/Resources.h"
#include "mkfixture/Fixture.h"
#include "platform/ProgramSettings.h"
#include "recsim/DriverProfiles.h"
#include "reports/CCumuDlg.h"
#include "reports/CFileCfgDlg.h"
#include "reports/CQListView.h"
#include "reports/CStatDlg.h"
#include "reports/RegisterDataList.h"
#include "settings/ComSettings.h"

namespace {

using namespace cmd;

// EXPECT rather than ASSERT, as the function returns a value and ASSERT's bare return needs a void
// one. When no profile can be made the failure is recorded and the caller still gets the profile
// as it stands.
CRecorderProfile Recorder(int channels) {
    CRecorderProfile profile;
    EXPECT_TRUE(MakeDriverProfile("P4HN3", StandardRecorderContent("P4HN3", channels), &profile));
    return profile;
}

// Each entry pairs the command id kept in the action's data with its enabled state, in menu order
// and without the separators. Comparing the whole vector therefore checks at once which commands
// are there, their order and their greying.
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
        // The return value and the state are checked apart: the list has to answer for the greyed
        // commands too, and then turn them off.
        EXPECT_TRUE(list->OnUpdateCommand(id, state)) << id << " " << when;
        EXPECT_EQ(state.enabled, enabled) << id << " " << when;
    }
}

// One view and one list live through two acquisitions. The list opens on four channels, stops
// following when its bar is moved, serves its commands after the stop, and is then taken over by a
// start on 64 channels before closing with the view's window.
TEST(LiveList, OneListFollowsAFourThenASixtyFourChannelAcquisition) {
    RegisterDataListCommands();
    // Held in an optional so that the simulated recorder can be taken down and replaced halfway
    // through, while the view and the list stay open.
    std::optional<CSimLine> line(std::in_place, Recorder(4), true);
    ASSERT_TRUE(line->IsReady());
    // Param takes the seconds between records: one here, so the waits of 5000 ms below leave room
    // for several. The settings are written before the start that needs them.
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
    // The end time is noted after the list has opened, and the wait is for a later one. The
    // comparison that follows thus covers a record the list could not have had at its opening.
    const int64_t end = view->File().GetEndTime();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->File().GetEndTime() > end; }, 5000));
    EXPECT_EQ(list->List().Model().EndTime(), view->File().GetEndTime()) << "bound again";
    EXPECT_EQ(list->List().GetTopTime(), view->File().GetStartTime()) << "within the file";

    // A list of three rows takes its record bar at the third record.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->File().GetRecordCount() >= 3; }, 5000));
    list->List().resize(400, 3 * 20 + 16);
    ASSERT_NE(list->List().VerticalBar(), nullptr);
    // triggerAction takes the path of a user's step on the bar and emits actionTriggered, which
    // setValue would not. That one step ends the following, and the two scroll commands swap their
    // states in the menu.
    list->List().VerticalBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_FALSE(list->List().IsFollowing());
    EXPECT_EQ(MenuItems(list), (std::vector<std::pair<uint32_t, bool>>{
                                   {kStopScroll, false}, {kStartScroll, true}, {kCopy, false}}));

    // Answers are queued ahead of the command that asks, because a message box holds up RunCommand
    // until it is closed.
    CModalAnswers answers;
    answers.Box(QMessageBox::Yes);
    view->RunCommand(kStop);
    ExpectLiveCommands(list, "after the stop");
    ASSERT_TRUE(list->RunCommand(kCumulative));
    // This dialog is modeless: the command has returned and the dialog is still there. It is
    // looked for among the view's children, since the list leaves the totals to its owner. Its
    // four rows are one for each channel.
    auto* totals = view->findChild<CCumuDlg*>();
    ASSERT_NE(totals, nullptr) << "the real-time view's totals dialog";
    EXPECT_EQ(totals->List()->rowCount(), 4);
    bool statistics = false;
    // The handler has to be set before the command, which does not return while the modal dialog
    // is open; reject() lets it go on. The flag stays false if no dialog came up or its row count
    // was not four.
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
    // Puts the view in front of the list. Otherwise the list would already be the active window,
    // and the check below that its command brings it forward would prove nothing.
    area.setActiveSubWindow(frame);
    ASSERT_TRUE(view->RunCommand(kStart));
    ASSERT_TRUE(view->Engine().IsAcquiring());
    // The step on the scroll bar had ended the following, so it is the new start that turned it on
    // again.
    EXPECT_TRUE(list->List().IsFollowing()) << "a new acquisition is followed";
    EXPECT_EQ(list->List().Model().ChannelCount(), 64);
    // 64 channels and three more columns.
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
    // A QPointer turns null when its object is destroyed, so the end of the list can be checked
    // without touching a pointer that may dangle.
    QPointer<CQListView> alive(list);
    answers.Box(QMessageBox::No);  // not saved
    frame->close();
    // Objects given to deleteLater() are destroyed only when their DeferredDelete event is
    // delivered; this delivers the pending ones now instead of waiting for an event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull()) << "the list closes with its acquisition";
}

// The status bar while a data list and its owner take turns in front: the history list of a
// trend view and the live list of the real-time view, opened by their commands and brought
// back by them, show their owner's panes from the opening on (the live list before the next
// record), in either language, and the live list goes on following them with every record.
TEST(ListPanes, EveryListShowsItsOwnersPanesFromItsOpening) {
    const struct {
        const char* name;
        const char* language;
        // Has to agree with the language beside it: the index sets the interface language, the
        // name picks the library that is loaded.
        int index;
        bool live;
        QStringList panes;  // the owner's: every pane of a file, the device and channels live
    } rows[] = {
        {"history list",
         "chinese",
         0,
         false,
         {"设备名称：Sample recorder", "通道数目：8",
          "记录时段：2026-01-05 08:00:00 => 2026-01-05 08:49:30", "记录间隔：30S",
          "总时间:0小时49分30秒"}},
        {"history list",
         "english",
         1,
         false,
         {"Device: Sample recorder", "Channels: 8",
          "Period: 2026-01-05 08:00:00 => 2026-01-05 08:49:30", "Interval: 30S",
          "Total time: 0 h 49 min 30 s"}},
        {"live list", "chinese", 0, true, {"设备名称：BOILER-HOUSE-0003", "通道数目：4"}},
        {"live list", "english", 1, true, {"Device: BOILER-HOUSE-0003", "Channels: 4"}},
    };
    // Joined into one string, so that a single comparison covers every pane and a failure prints
    // them all.
    const auto panes = [](CMainFrame& frame) {
        return InformationPanes(frame).join(" | ").toStdString();
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.name) + ", " + row.language);
        SetInterfaceLanguage(row.index);
        ASSERT_TRUE(LoadLanguageLibraryFrom(TAVLO_DIST_DIR "/Language/" +
                                            std::string(row.language) + ".so"));
        // Locals are destroyed in reverse order: first the frame with its views, then the
        // simulator, last the folder with the files. Keep the declarations in this order.
        TempProgramFolder folder;
        std::optional<CSimLine> line;
        CMainFrame frame;
        ASSERT_TRUE(frame.Create());
        RegisterHistoryView(frame);
        RegisterRealtimeView(frame);
        RegisterDataList(frame);
        frame.resize(1000, 700);
        frame.show();
        auto* area = frame.findChild<QMdiArea*>();
        CRCView* live = nullptr;
        if (row.live) {
            line.emplace(Recorder(4), true);
            ASSERT_TRUE(line->IsReady());
            // A record every 3 s: the list opens well before the second one.
            ASSERT_TRUE(WriteComSettings(ComIniPath(), line->Param(3)));
            // A disabled QAction ignores trigger(), so the commands are updated before each one is
            // triggered.
            frame.UpdateCommands();
            frame.Command(kRealtime)->trigger();
            ASSERT_EQ(area->subWindowList().size(), 1);
            live = qobject_cast<CRCView*>(area->subWindowList().front()->widget());
            ASSERT_TRUE(live->RunCommand(kStart));
            ASSERT_TRUE(QTest::qWaitFor([&] { return live->File().GetRecordCount() > 0; }, 5000));
        } else {
            mkfixture::NativeSpec spec;
            // 100 records 30 s apart span 99 intervals, or 2970 s: the 49 min 30 s of the expected
            // panes, from 08:00:00 to 08:49:30.
            spec.records = 100;
            ASSERT_TRUE(mkfixture::WriteNativeFile(folder.File("history.plr"), spec));
            frame.OpenFile(QString::fromStdString(folder.File("history.plr")));
            ASSERT_EQ(area->subWindowList().size(), 1);
        }
        QMdiSubWindow* owner = area->subWindowList().front();
        const std::string shown = panes(frame);
        // Only as many panes as the row names are compared. A live row names two, as its times
        // depend on when the test runs; the full text in shown is the reference for the steps
        // below.
        EXPECT_EQ(InformationPanes(frame).mid(0, row.panes.size()), row.panes) << shown;
        // The count is kept to prove that no record came in while the list opened. A new record
        // could change the panes, or fill in ones that the opening itself had left out.
        const int records = live ? live->File().GetRecordCount() : 0;
        const uint32_t command = live ? kRealtimeDataList : kDataList;

        frame.UpdateCommands();
        frame.Command(command)->trigger();
        ASSERT_EQ(area->subWindowList().size(), 2);
        // currentSubWindow() also answers while the application is not the active one, when
        // activeSubWindow() may give null.
        QMdiSubWindow* list = area->currentSubWindow();
        ASSERT_NE(list, owner);
        if (live) {
            ASSERT_EQ(live->File().GetRecordCount(), records) << "no record meanwhile";
        }
        EXPECT_EQ(panes(frame), shown) << "the list, opened";
        area->setActiveSubWindow(owner);
        EXPECT_EQ(panes(frame), shown) << "the owner again";
        frame.UpdateCommands();
        // The same command a second time has to bring back the list already open, not add another.
        frame.Command(command)->trigger();
        ASSERT_EQ(area->currentSubWindow(), list);
        EXPECT_EQ(panes(frame), shown) << "the list, by its command again";
        if (!live)
            continue;

        // With a record every 3 s, 8 s are enough for the next one. The list is still in front, so
        // the panes read afterwards are those shown for it: device and channels as before, the
        // rest moved on.
        ASSERT_TRUE(QTest::qWaitFor([&] { return live->File().GetRecordCount() > records; }, 8000));
        const QStringList followed = InformationPanes(frame);
        EXPECT_EQ(followed.mid(0, 2), row.panes);
        EXPECT_NE(followed.join(" | ").toStdString(), shown) << "the span reaches the record";
        CModalAnswers answers;
        answers.Box(QMessageBox::Yes);
        live->RunCommand(kStop);
        answers.Box(QMessageBox::No);  // not saved
        owner->close();
    }
    // The language is not tied to a round's frame and would carry over into later tests, so
    // Chinese is put back, the language of the window title expected in the test above.
    SetInterfaceLanguage(0);
    LoadLanguageLibraryFrom(TAVLO_DIST_DIR "/Language/chinese.so");
}

}  // namespace
