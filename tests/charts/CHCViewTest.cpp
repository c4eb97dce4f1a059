/*
 * Opens generated history files in the chart view, directly or through the main frame, and checks
 * what the window shows and what reaches the disk. The fixture writes a native file into a
 * temporary folder; tests then run commands by their menu number or send mouse events to the
 * chart, the strip and the scroll bar. Results are read from the StatusText signal, the widgets,
 * the chart's time range and the bytes of the file. Tests that use the main frame set the program
 * folder and register the view before they open a file.
 */
#include "charts/CHCView.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <fstream>
#include <iterator>

#include "CMainFrame.h"
#include "ModalWatcher.h"
#include "MouseEvents.h"
#include "charts/CQFileSource.h"
#include "charts/RegisterHistoryView.h"
#include "mkfixture/Fixture.h"
#include "mkfixture/SegmentedFixture.h"
#include "platform/ProgramSettings.h"

namespace {

// A generated native file of twelve channels in its own folder.
struct ViewFixture : testing::Test {
    ViewFixture() {
        spec.channels = 12;
        spec.records = 1000;
        spec.capacity = 1024;
        spec.interval = 5;
        for (int i = 0; i < spec.channels; ++i)
            spec.channel.push_back(mkfixture::DefaultChannel(i));
        path = dir.filePath("history.plr");
        Write();
    }
    // Replaces the file with what spec holds now, so a test that changes spec has to call this
    // again before it opens the file. The stream is a temporary and closes the file when the
    // statement ends.
    void Write() {
        std::vector<uint8_t> bytes = mkfixture::BuildNativeFile(spec);
        std::ofstream(path.toStdString(), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    // Gives null when the file cannot be opened, so tests assert the result before using it. The
    // fixed size leaves the chart and the bar room for the mouse positions used below.
    std::unique_ptr<CHCView> Open() {
        auto view = CHCView::OpenFile(path);
        if (view) {
            view->resize(900, 500);
            view->show();
        }
        return view;
    }
    // Channel states as stored in the file on disk, read from its bytes: the view holds the
    // file, so no second data file object may open it.
    std::vector<int> StoredStates() {
        std::ifstream in(path.toStdString(), std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
        std::vector<int> states;
        for (size_t i = 0; i < static_cast<size_t>(spec.channels); ++i) {
            // Channel records follow the header back to back: channel 2 starts at kHeaderSize + 2
            // * kRecordSize. A file that ends too early gives a shorter list instead of a read
            // past its end.
            const size_t at = CQFile::kHeaderSize + CQFile::kRecordSize * i;
            if (bytes.size() < at + CQFile::kRecordSize)
                break;
            _tagChnlRecord record{};
            std::memcpy(record.bytes, &bytes[at], CQFile::kRecordSize);
            _tagChnlInfo info{};
            CQFile::RecordToInfo(record, info);
            states.push_back(info.nState);
        }
        return states;
    }
    // Built from the bytes on disk and not from the view, so a match also proves that a command
    // saved its change.
    std::vector<int> Shown() {
        std::vector<int> shown;
        std::vector<int> states = StoredStates();
        for (size_t i = 0; i < states.size(); ++i)
            if (states[i] == kChannelShown)
                shown.push_back(static_cast<int>(i));
        return shown;
    }

    QTemporaryDir dir;
    mkfixture::NativeSpec spec;
    QString path;
};

TEST_F(ViewFixture, OpenedThroughTheMainFrameTitledWithItsPathAndPanesFilled) {
    SetProgramFolder(dir.path().toStdString() + "/");
    CMainFrame frame;
    ASSERT_TRUE(frame.Create());
    RegisterHistoryView(frame);
    frame.OpenFile(path);
    auto* area = frame.findChild<QMdiArea*>();
    ASSERT_NE(area, nullptr);
    ASSERT_EQ(area->subWindowList().size(), 1);
    QMdiSubWindow* child = area->subWindowList().first();
    EXPECT_EQ(child->windowTitle(), QStringLiteral("历史趋势曲线 [") + path + "]");
    ASSERT_NE(qobject_cast<CHCView*>(child->widget()), nullptr);
    QStringList panes;
    for (QLabel* l : frame.statusBar()->findChildren<QLabel*>())
        panes << l->text();
    EXPECT_TRUE(panes.contains(QStringLiteral("设备名称：Sample recorder")))
        << panes.join("|").toStdString();
    EXPECT_TRUE(panes.contains(QStringLiteral("通道数目：12")));
    EXPECT_TRUE(panes.contains(QStringLiteral("记录间隔：5S")));

    frame.OpenFile(dir.filePath("history.txt"));  // not a data file's name: nothing
    EXPECT_EQ(area->subWindowList().size(), 1);
}

// Two windows on one file would overwrite each other's labels and cut the file under each
// other's mapping: the second open shows the first window again, whose file stays whole.
TEST_F(ViewFixture, TheSameFileOpenedTwiceHasOneWindow) {
    spec.labels = {{mkfixture::StartOf(spec) + 50, "start"}};
    Write();
    SetProgramFolder(dir.path().toStdString() + "/");
    CMainFrame frame;
    ASSERT_TRUE(frame.Create());
    RegisterHistoryView(frame);
    frame.OpenFile(path);
    // The same file by a detour through the parent folder. The two paths differ as text, so
    // comparing them as given would open a second window.
    frame.OpenFile(dir.path() + "/../" + QFileInfo(dir.path()).fileName() + "/history.plr");
    auto* area = frame.findChild<QMdiArea*>();
    ASSERT_EQ(area->subWindowList().size(), 1);
    auto* view = qobject_cast<CHCView*>(area->subWindowList().first()->widget());
    ASSERT_NE(view, nullptr);
    CQFile second;
    EXPECT_FALSE(second.Open(path.toStdString())) << "the view holds the file";
    area->closeAllSubWindows();
    // Deferred deletions are carried out by an event loop, and none runs here. Sending them by
    // hand destroys the closed window and its view, which lets go of the file.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(second.Open(path.toStdString()));
    char text[16];
    EXPECT_EQ(second.GetLabel(0, text), mkfixture::StartOf(spec) + 50);
    EXPECT_STREQ(text, "start");
}

// A file that cannot be opened says so with its path, and no window opens.
TEST_F(ViewFixture, FileThatCannotBeOpenedSaysSoWithItsPath) {
    SetProgramFolder(dir.path().toStdString() + "/");
    const std::vector<uint8_t> whole = mkfixture::BuildNativeFile(spec);
    const QString truncated = dir.filePath("truncated.plr");
    std::ofstream(truncated.toStdString(), std::ios::binary)
        .write(reinterpret_cast<const char*>(whole.data()), 200);  // inside the header
    const QString text = dir.filePath("notes.plr");
    // Has a data file's extension, so its content and not its name gets it refused.
    std::ofstream(text.toStdString()) << "not a data file\n";
    CMainFrame frame;
    ASSERT_TRUE(frame.Create());
    RegisterHistoryView(frame);
    for (const QString& file : {truncated, text, dir.filePath("missing.plr")}) {
        SCOPED_TRACE(file.toStdString());
        MessageSeen seen;
        // Set up before OpenFile, because a modal message box holds that call until somebody
        // closes it.
        ExpectMessageBox(seen);
        frame.OpenFile(file);
        EXPECT_EQ(seen.text, file + QStringLiteral("：无法打开"));
    }
    EXPECT_TRUE(frame.findChild<QMdiArea*>()->subWindowList().isEmpty());
}

// A segmented file whose chain of segments stops before its end is refused untouched, and the
// message says where the chain stops.
TEST_F(ViewFixture, DamagedSegmentedFileSaysWhyAndStaysWhole) {
    using mkfixture::SegmentedFixture;
    SetProgramFolder(dir.path().toStdString() + "/");
    const mkfixture::Bytes good =
        SegmentedFixture::Sample(mkfixture::DemoSample(100, 10, 1700000000, 1, true)).GetBytes();
    const mkfixture::Bytes damaged = SegmentedFixture::WithSignatureByteOff(
        good, SegmentedFixture::FindHeader(good, "HISDAT").value());
    const QString rdz = dir.filePath("damaged.rdz");
    ASSERT_TRUE(SegmentedFixture().AddRaw(damaged).Write(rdz.toStdString()));
    CMainFrame frame;
    ASSERT_TRUE(frame.Create());
    RegisterHistoryView(frame);
    MessageSeen seen;
    ExpectMessageBox(seen);
    frame.OpenFile(rdz);
    const QStringList lines = seen.text.split('\n');
    // Stops the test here if the second line is missing, as it is read below.
    ASSERT_EQ(lines.size(), 2) << seen.text.toStdString();
    EXPECT_EQ(lines[0], rdz + QStringLiteral("：无法打开"));
    // The chain breaks at the segment whose signature was altered, so the expected offset is where
    // that header begins. The size is that of the damaged bytes as written.
    EXPECT_EQ(lines[1], QStringLiteral("数据段在第%1字节处中断，文件共%2字节")
                            .arg(SegmentedFixture::FindHeader(good, "HISDAT").value())
                            .arg(damaged.size()));
    EXPECT_TRUE(frame.findChild<QMdiArea*>()->subWindowList().isEmpty());
    std::ifstream in(rdz.toStdString(), std::ios::binary);
    // Compares every byte after the failed open, which shows that the attempt wrote nothing into
    // the file.
    EXPECT_EQ(mkfixture::Bytes(std::istreambuf_iterator<char>(in), {}), damaged);
}

TEST_F(ViewFixture, TotalTimePaneReadsHoursMinutesSeconds) {
    auto view = Open();
    ASSERT_TRUE(view);
    CChartSource* file = view->GetFile();
    view->Chart().SetWindowStart(file->GetStartTime() + 100);
    // 3725 seconds are 1 * 3600 + 2 * 60 + 5, hence 1 hour, 2 minutes and 5 seconds.
    view->Chart().SetWindowEnd(file->GetStartTime() + 100 + 3725);
    // Created after the window is set, so it counts just the signals of the call below: five, the
    // last of them for pane 5, with the pane number first and the text second.
    QSignalSpy panes(view.get(), &CHCView::StatusText);
    view->UpdateInfoPanes();
    ASSERT_EQ(panes.count(), 5);
    EXPECT_EQ(panes.at(4).at(0).toInt(), 5);
    EXPECT_EQ(panes.at(4).at(1).toString(), QStringLiteral("总时间:1小时2分5秒"));
}

TEST_F(ViewFixture, NextAndPreviousFourFollowTheirSequencesAndAreSaved) {
    auto view = Open();
    ASSERT_TRUE(view);
    // The index is where the next step starts. Forward from 0 it shows 0 to 3 and moves to 4;
    // after 8 to 11 it wraps to 0. Back from 0 it shows channel 0 alone and moves to 11; the next
    // step back shows 11 down to 8 and leaves 7. The steps build on each other, so their order
    // matters.
    struct Step {
        int command;
        std::vector<int> shown;
        int index;
    } steps[] = {{32844, {0, 1, 2, 3}, 4},
                 {32844, {4, 5, 6, 7}, 8},
                 {32844, {8, 9, 10, 11}, 0},
                 {32845, {0}, 11},
                 {32845, {8, 9, 10, 11}, 7}};
    for (const Step& s : steps) {
        EXPECT_TRUE(view->RunCommand(s.command));
        EXPECT_EQ(Shown(), s.shown);
        EXPECT_EQ(view->FourChannelIndex(), s.index);
    }
    EXPECT_TRUE(view->RunCommand(32840));  // show all
    EXPECT_EQ(Shown().size(), 12u);
    EXPECT_EQ(view->FourChannelIndex(), 0);
}

TEST_F(ViewFixture, ToggleInTheStripIsSavedAndASwitchedOffChannelHasNoRow) {
    spec.channel[4].state = kChannelOff;
    Write();
    auto view = Open();
    ASSERT_TRUE(view);
    ASSERT_TRUE(view->RunCommand(32923));  // show the strip
    EXPECT_TRUE(view->IsCommandChecked(32923));
    CSelChnl& strip = view->Strip();
    ASSERT_TRUE(strip.isVisible());
    ASSERT_NE(strip.ScrollBar(), nullptr);
    EXPECT_EQ(strip.ScrollBar()->geometry(), QRect(150 - 18, 0, 18, strip.height()));
    EXPECT_TRUE(strip.ScrollBar()->isVisible());
    EXPECT_EQ(strip.CheckBox(4), nullptr);
    ASSERT_NE(strip.CheckBox(5), nullptr);
    // A box is named after its channel's command, which is 32846 plus the channel: 32846 + 5 =
    // 32851.
    EXPECT_EQ(strip.CheckBox(5)->objectName(), QStringLiteral("32851"));
    // Boxes 3 and 5 are neighbours, one row of 30 pixels apart, because the switched-off channel 4
    // takes no room.
    EXPECT_EQ(strip.CheckBox(5)->y(), strip.CheckBox(3)->y() + 30);
    // The chart gives up 152 pixels to the strip: its width of 150 and 2 more.
    EXPECT_EQ(view->Chart().width(), view->width() - view->Chart().x() - 152);

    // Taken before the click, since the state is stored at once while the curves are redrawn
    // later, when events are processed.
    int draws = view->Chart().CurveDrawCount();
    QTest::mouseClick(strip.CheckBox(2), Qt::LeftButton, {}, QPoint(8, 15));  // on the box
    EXPECT_EQ(StoredStates()[2], kChannelHidden);
    // the curves follow at the next paint
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->Chart().CurveDrawCount() > draws; }));
    QTest::mouseClick(strip.CheckBox(2), Qt::LeftButton, {}, QPoint(8, 15));  // on the box
    EXPECT_EQ(StoredStates()[2], kChannelShown);

    int top = strip.CheckBox(5)->y();
    // Scrolling down by one line moves the boxes up by one row and sets the position to 1.
    strip.OnVScroll(CStripModel::LineDown);
    EXPECT_EQ(strip.CheckBox(5)->y(), top - 30);
    strip.OnVScroll(CStripModel::PageUp);  // from 1: refused
    EXPECT_EQ(strip.ScrollPos(), 1);
}

// Its channel records are reloaded from the document's channel table at every save.
TEST_F(ViewFixture, SegmentedFileKeepsTheStatesItsChannelsAreSwitchedTo) {
    SetProgramFolder(dir.path().toStdString() + "/");
    const QString rdz = dir.filePath("line.rdz");
    ASSERT_TRUE(
        mkfixture::SegmentedFixture::Sample(mkfixture::DemoSample(100, 10, 1700000000, 0, false))
            .Write(rdz.toStdString()));
    auto view = CHCView::OpenSegmentedFile(rdz);
    ASSERT_TRUE(view);
    view->resize(900, 500);
    view->show();
    CChartSource* file = view->GetFile();
    ASSERT_EQ(file->GetChannelState(1), kChannelShown);

    EXPECT_TRUE(view->RunCommand(32846 + 1));  // the channel command
    EXPECT_EQ(file->GetChannelState(1), kChannelHidden);
    ASSERT_TRUE(view->RunCommand(32923));  // the strip
    ASSERT_NE(view->Strip().CheckBox(1), nullptr);
    EXPECT_FALSE(view->Strip().CheckBox(1)->isChecked());
    QTest::mouseClick(view->Strip().CheckBox(1), Qt::LeftButton, {}, QPoint(8, 15));
    EXPECT_EQ(file->GetChannelState(1), kChannelShown);
    EXPECT_TRUE(view->RunCommand(32844));  // next four: channels 0 to 3
    EXPECT_TRUE(view->RunCommand(32844));  // and again from 0, as there are only four
    for (int ch = 0; ch < file->GetChannelCount(); ++ch)
        EXPECT_EQ(file->GetChannelState(ch), kChannelShown) << ch;
    EXPECT_TRUE(view->RunCommand(32841));  // hide all
    for (int ch = 0; ch < file->GetChannelCount(); ++ch) {
        EXPECT_EQ(file->GetChannelState(ch), kChannelHidden) << ch;
        EXPECT_FALSE(view->Strip().CheckBox(ch)->isChecked()) << "the strip follows " << ch;
    }
    // The setting outlives this test, while the folder it names is deleted together with the
    // fixture.
    SetProgramFolder("");
}

TEST_F(ViewFixture, CommandsOfLaterDialogsAndCursorCommandsStayDisabled) {
    auto view = Open();
    ASSERT_TRUE(view);
    for (int id : {32773, 32824, 32804, 32835, 32842, 32913, 32915, 32917, 32919, 32994, 32928})
        EXPECT_FALSE(view->IsCommandEnabled(id)) << id;
    EXPECT_TRUE(view->IsCommandEnabled(32836));  // print and preview
    EXPECT_TRUE(view->IsCommandEnabled(32837));
    EXPECT_FALSE(view->IsCommandEnabled(32827));  // set start: no cursor yet
    EXPECT_FALSE(view->IsCommandEnabled(32828));
    CCurveCtrl& chart = view->Chart();
    const ChartRect& plot = chart.Model().Layout().Plot();
    // Pressing and releasing on the same spot sets the time cursor without dragging. The set-start
    // command stays disabled until there is one.
    Press(&chart, {plot.left + 200, plot.top + 50});
    Release(&chart, {plot.left + 200, plot.top + 50});
    ASSERT_TRUE(view->IsCommandEnabled(32827));
    // Read before the command runs, so the new start is compared with the time the cursor had when
    // the command was given.
    int64_t cursor = chart.GetCursorTime();
    EXPECT_TRUE(view->RunCommand(32827));
    int64_t start = 0, end = 0;
    chart.GetTimeRange(&start, &end);
    EXPECT_EQ(start, cursor);
    EXPECT_EQ(end, view->GetFile()->GetEndTime());
    EXPECT_LT(view->ScrollBar().Model().GetWidth(), 1.0f);  // the bar follows
}

TEST_F(ViewFixture, ContextMenuOnRightReleaseWithItsItemsGreyed) {
    auto view = Open();
    ASSERT_TRUE(view);
    CCurveCtrl& chart = view->Chart();
    const ChartRect& plot = chart.Model().Layout().Plot();
    QPoint at(plot.left + 100, plot.top + 100);
    Press(&chart, at, Qt::RightButton);
    EXPECT_EQ(view->ContextMenu(), nullptr);
    Release(&chart, at, Qt::RightButton);
    ASSERT_NE(view->ContextMenu(), nullptr);
    // Matches the beginning of the text, so whatever follows the name in a menu item does not
    // matter. An item that is not found fails the test instead of passing as disabled.
    auto enabled = [&](const QString& prefix) {
        for (QAction* a : view->ContextMenu()->actions())
            if (a->text().startsWith(prefix))
                return a->isEnabled();
        ADD_FAILURE() << prefix.toStdString();
        return false;
    };
    // Qt keeps separators as actions too, so they are part of this count.
    EXPECT_EQ(view->ContextMenu()->actions().size(), 19);
    EXPECT_FALSE(enabled(QStringLiteral("显示为整屏")));
    EXPECT_FALSE(enabled(QStringLiteral("复制")));
    EXPECT_FALSE(enabled(QStringLiteral("全选")));
    EXPECT_TRUE(enabled(QStringLiteral("后4条曲线")));
    view->ContextMenu()->close();

    view->RunCommand(32922);  // select mode without a selection
    // The release alone brings up the menu, now with the item states of select mode; no new press
    // is needed.
    Release(&chart, at, Qt::RightButton);
    EXPECT_FALSE(enabled(QStringLiteral("显示为整屏")));
    EXPECT_TRUE(enabled(QStringLiteral("全选")));
    EXPECT_FALSE(enabled(QStringLiteral("设置成起点")));
    view->ContextMenu()->close();
}

TEST_F(ViewFixture, DraggingTheBarGripNarrowsTheChartWindow) {
    auto view = Open();
    ASSERT_TRUE(view);
    CBarScrl& bar = view->ScrollBar();
    // A copy and not a reference, because dragging changes the bar's model. The grip is taken 5
    // pixels to the right of the thumb's edge.
    const ChartRect thumb = bar.Model().Thumb();
    QPoint grip(thumb.right + 5, 10);
    Press(&bar, grip);
    Drag(&bar, grip - QPoint(300, 0));
    Release(&bar, grip - QPoint(300, 0));
    int64_t start = 0, end = 0;
    view->Chart().GetTimeRange(&start, &end);
    EXPECT_EQ(start, view->GetFile()->GetStartTime());
    EXPECT_LT(end, view->GetFile()->GetEndTime());
    EXPECT_FLOAT_EQ(view->Chart().Model().Scale().GetScrollWidth(), bar.Model().GetWidth());
}

// A burst of grip moves: the total-time pane follows the window at every move, and the curves
// are drawn once, at the next paint.
TEST_F(ViewFixture, GripDragsUpdateTheTotalTimePaneAndDrawTheCurvesOncePerPaint) {
    auto view = Open();
    ASSERT_TRUE(view);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    CCurveCtrl& chart = view->Chart();
    // Painting at once clears any drawing still due from opening the view, so the count taken
    // below starts from a settled state.
    chart.repaint();
    QSignalSpy panes(view.get(), &CHCView::StatusText);
    const int draws = chart.CurveDrawCount();
    CBarScrl& bar = view->ScrollBar();
    const QPoint grip(bar.Model().Thumb().right + 5, 10);
    Press(&bar, grip);
    // Ten moves of 30 pixels each end at 300, the same spot where the button is released.
    for (int step = 1; step <= 10; ++step)
        Drag(&bar, grip - QPoint(30 * step, 0));
    Release(&bar, grip - QPoint(300, 0));
    // The moves change the window but draw no curves. The first repaint below draws them once for
    // all ten moves, and the second finds nothing new to draw.
    EXPECT_EQ(chart.CurveDrawCount(), draws);
    chart.repaint();
    EXPECT_EQ(chart.CurveDrawCount(), draws + 1);
    chart.repaint();
    EXPECT_EQ(chart.CurveDrawCount(), draws + 1);

    QStringList durations;
    // The signal serves the other panes as well, so just the texts for pane 5, the total time, are
    // collected.
    for (const QList<QVariant>& text : panes)
        if (text.at(0).toInt() == 5)
            durations << text.at(1).toString();
    EXPECT_GE(durations.size(), 10);
    int64_t start = 0;
    int64_t end = 0;
    chart.GetTimeRange(&start, &end);
    const int64_t d = end - start;
    ASSERT_FALSE(durations.isEmpty());
    EXPECT_EQ(durations.last(),
              QStringLiteral("总时间:%1小时%2分%3秒").arg(d / 3600).arg(d % 3600 / 60).arg(d % 60));
}

TEST_F(ViewFixture, AdapterPassesTheFilesDisplayLabelsAndStates) {
    spec = mkfixture::SampleSpec();
    Write();
    auto file = std::make_unique<CQFile>();
    ASSERT_TRUE(file->Open(path.toStdString()));
    // Copies the 11 letters without a closing zero, so the adapter has to stop at the field's
    // length instead of looking for the end of a string.
    std::memcpy(file->m_szRefLine[0], "LimitHighXY", 11);  // a caption filling its field
    file->m_bRefLine[0] = 1;
    file->m_fRefLine[0] = 42.5f;
    // The source takes over the file object, so file is null from here on.
    CQFileSource source(std::move(file));
    ChartDisplay d = source.GetDisplay();
    EXPECT_EQ(d.yMode, 1);
    EXPECT_FLOAT_EQ(d.yHigh, 100.0f);
    EXPECT_EQ(d.xGrids, 6);
    EXPECT_EQ(d.yGrids, 5);
    EXPECT_EQ(d.gridColour, 0x00808080u);
    EXPECT_TRUE(d.lines[0].on);
    EXPECT_EQ(d.lines[0].caption, "LimitHighXY");
    ASSERT_EQ(source.GetLabelCount(), 3);
    // Compared as raw bytes. No UTF-8 character can begin with 0xBF, so this shows that the
    // adapter passes label text on without converting it.
    EXPECT_EQ(source.GetLabel(0).text, "\xBF\xAA\xBB\xFA");
    EXPECT_EQ(source.GetLabel(0).time, source.GetStartTime() + 3600);
    EXPECT_EQ(source.GetValueFormat(0).front(), '%');
    EXPECT_EQ(source.GetValueFormat(99), "");
    EXPECT_EQ(source.GetChannelState(99), kChannelOff);  // beyond the count: no row, no curve
    source.SetChannelState(1, kChannelHidden);
    // Changing a state does not count as saved until the header is written; the check below reads
    // the disk.
    ASSERT_TRUE(source.WriteHeader());
    EXPECT_EQ(StoredStates()[1], kChannelHidden);
}

TEST(EmptyView, ShowsTheEmptyChartFrame) {
    CHCView view;
    view.resize(600, 400);
    view.show();
    QSignalSpy panes(&view, &CHCView::StatusText);
    // Without a file there is nothing to report, so not one pane signal is sent.
    view.UpdateInfoPanes();
    EXPECT_EQ(panes.count(), 0);
    const QImage* image = view.Chart().BaseImage();
    ASSERT_NE(image, nullptr);
    const ChartRect& plot = view.Chart().Model().Layout().Plot();
    EXPECT_EQ(image->pixel(plot.left + 10, plot.top + 10) & 0xFFFFFF, 0u);
    // Refused because there is no cursor whose time could become the start.
    EXPECT_FALSE(view.RunCommand(32827));
    EXPECT_TRUE(view.RunCommand(32844));  // no file: changes nothing
}

}  // namespace
