// The main frame's real-time command with the real-time view registered: it opens the single
// real-time frame, activates it again, and the acquisition commands follow the active view.
#include <gtest/gtest.h>

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "CMainFrame.h"
#include "acquisition/CRCView.h"
#include "acquisition/RegisterRealtimeView.h"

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

}  // namespace
