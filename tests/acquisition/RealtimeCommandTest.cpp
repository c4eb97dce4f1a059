// The main frame's real-time command with the real-time view registered: it opens the single
// real-time frame, activates it again, and the acquisition commands and the status panes
// follow the active view.
#include <gtest/gtest.h>

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <fstream>

#include "CMainFrame.h"
#include "StatusPanes.h"
#include "TempFolder.h"
#include "acquisition/CRCView.h"
#include "acquisition/RegisterRealtimeView.h"
#include "charts/CHCView.h"
#include "charts/RegisterHistoryView.h"
#include "lang/Resources.h"
#include "mkfixture/Fixture.h"

namespace {

enum : uint32_t { kRealtime = 32801, kStart = 32790, kStop = 32791 };

TEST(RealtimeCommandTest, TheCommandOpensOneRealtimeFrameAndActivatesItAgain) {
    CMainFrame frame;
    ASSERT_TRUE(frame.Create());
    RegisterRealtimeView(frame);
    frame.resize(1000, 700);
    frame.show();
    auto* area = frame.findChild<QMdiArea*>();
    ASSERT_NE(area, nullptr);
    frame.UpdateCommands();
    EXPECT_FALSE(frame.Command(kStart)->isEnabled());  // no real-time view yet

    frame.Command(kRealtime)->trigger();
    ASSERT_EQ(area->subWindowList().size(), 1);
    QMdiSubWindow* first = area->subWindowList().front();
    EXPECT_NE(qobject_cast<CRCView*>(first->widget()), nullptr);
    frame.UpdateCommands();
    EXPECT_TRUE(frame.Command(kStart)->isEnabled());
    EXPECT_FALSE(frame.Command(kStop)->isEnabled());

    frame.Command(kRealtime)->trigger();
    EXPECT_EQ(area->subWindowList().size(), 1);
    EXPECT_EQ(area->activeSubWindow(), first);
}

QStringList Captions() {
    QStringList captions;
    for (uint32_t id = 59143; id <= 59147; ++id)
        captions << QString::fromStdString(LoadResString(id));
    return captions;
}

// A history file was in front: the real-time view, before any acquisition, shows the bare
// captions, and the history view behind it no longer writes the panes until it is in front.
TEST(RealtimeCommandTest, TheRealtimeViewShowsItsOwnPanesAfterAHistoryView) {
    TempProgramFolder folder;
    const std::string path = folder.File("history.plr");
    const std::vector<uint8_t> bytes = mkfixture::BuildNativeFile(mkfixture::NativeSpec{});
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    CMainFrame frame;
    ASSERT_TRUE(frame.Create());
    RegisterHistoryView(frame);
    RegisterRealtimeView(frame);
    frame.resize(1000, 700);
    frame.show();
    auto* area = frame.findChild<QMdiArea*>();
    ASSERT_NE(area, nullptr);
    frame.OpenFile(QString::fromStdString(path));
    ASSERT_EQ(area->subWindowList().size(), 1);
    QMdiSubWindow* history = area->subWindowList().front();
    auto* historyView = qobject_cast<CHCView*>(history->widget());
    ASSERT_NE(historyView, nullptr);
    const QStringList historyPanes = InformationPanes(frame);
    EXPECT_EQ(historyPanes.first(), Captions().first() + "Sample recorder");

    frame.Command(kRealtime)->trigger();
    EXPECT_EQ(InformationPanes(frame), Captions());
    historyView->Chart().SetWindowEnd(historyView->GetFile()->GetStartTime() + 3600);
    historyView->UpdateInfoPanes();
    EXPECT_EQ(InformationPanes(frame), Captions());

    area->setActiveSubWindow(history);
    EXPECT_EQ(InformationPanes(frame).mid(0, 4), historyPanes.mid(0, 4));
    int64_t start = 0;
    int64_t end = 0;
    historyView->Chart().GetTimeRange(&start, &end);
    EXPECT_EQ(end - start, 3600);
    EXPECT_EQ(InformationPanes(frame).last(), Captions().last() + "1小时0分0秒");
    frame.Command(kRealtime)->trigger();
    EXPECT_EQ(InformationPanes(frame), Captions());
}

}  // namespace
