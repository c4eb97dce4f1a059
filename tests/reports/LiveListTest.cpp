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
#include "acquisition/CRCView.h"
#include "acquisition/RegisterRealtimeView.h"
#include "app/CommandIds.h"
#include "lang/Resources.h"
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

// The live list comes to the front with the acquisition's panes, before the next record
// arrives, and goes on following them with every record, in either language.
TEST(LiveList, ShowsTheAcquisitionInTheStatusBarFromItsOpening) {
    const struct {
        const char* language;
        int index;
        const char* device;  // the first pane
    } cases[] = {
        {"chinese", 0, "设备名称："},
        {"english", 1, "Device: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        SetInterfaceLanguage(c.index);
        ASSERT_TRUE(
            LoadLanguageLibraryFrom(TAVLO_DIST_DIR "/Language/" + std::string(c.language) + ".so"));
        CSimLine line(Recorder(4), true);
        ASSERT_TRUE(line.IsReady());
        // A record every 3 s: the list opens well before the second one.
        ASSERT_TRUE(WriteComSettings(ComIniPath(), line.Param(3)));
        CMainFrame frame;
        ASSERT_TRUE(frame.Create());
        RegisterRealtimeView(frame);
        RegisterDataList(frame);
        frame.resize(1000, 700);
        frame.show();
        frame.UpdateCommands();
        frame.Command(kRealtime)->trigger();
        auto* area = frame.findChild<QMdiArea*>();
        ASSERT_EQ(area->subWindowList().size(), 1);
        QMdiSubWindow* live = area->subWindowList().front();
        auto* view = qobject_cast<CRCView*>(live->widget());
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->RunCommand(kStart));
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->File().GetRecordCount() > 0; }, 5000));
        const QStringList shown = InformationPanes(frame);
        ASSERT_EQ(shown.size(), 5);
        EXPECT_TRUE(shown.first().startsWith(QString::fromUtf8(c.device)));
        EXPECT_NE(shown.first(), QString::fromUtf8(c.device)) << "the device named";
        const int records = view->File().GetRecordCount();

        ASSERT_TRUE(view->RunCommand(kRealtimeDataList));
        ASSERT_EQ(area->subWindowList().size(), 2);
        ASSERT_NE(area->currentSubWindow(), live);
        ASSERT_EQ(view->File().GetRecordCount(), records) << "no record meanwhile";
        EXPECT_EQ(InformationPanes(frame).join(" | ").toStdString(),
                  shown.join(" | ").toStdString())
            << "the list, opened";
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->File().GetRecordCount() > records; }, 8000));
        const QStringList followed = InformationPanes(frame);
        EXPECT_EQ(followed.mid(0, 2), shown.mid(0, 2));
        EXPECT_NE(followed[2], shown[2]) << "the span reaches the new record";
        area->setActiveSubWindow(live);
        EXPECT_EQ(InformationPanes(frame).join(" | ").toStdString(),
                  followed.join(" | ").toStdString())
            << "the real-time view again";

        CModalAnswers answers;
        answers.Box(QMessageBox::Yes);
        view->RunCommand(kStop);
        answers.Box(QMessageBox::No);  // not saved
        live->close();
    }
    SetInterfaceLanguage(0);
    LoadLanguageLibraryFrom(TAVLO_DIST_DIR "/Language/chinese.so");
}

}  // namespace
