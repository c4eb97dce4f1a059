// The real-time view offscreen against the recorder simulator and the real plug-in: the
// sampling timer, the stop and save questions, the single frame and the context menu.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QToolBar>
#include <filesystem>
#include <fstream>
#include <map>

#include "CMainFrame.h"
#include "CModalAnswers.h"
#include "CSimLine.h"
#include "PreviewProbe.h"
#include "TempFolder.h"
#include "acquisition/CRCView.h"
#include "acquisition/CRealtimeOpener.h"
#include "lang/Resources.h"
#include "platform/WriterLock.h"
#include "recsim/DriverProfiles.h"
#include "settings/ComSettings.h"

namespace {

enum : int {
    kStart = 32790,
    kStop = 32791,
    kSave = 57603,
    kShowAll = 32840,
    kDataList = 32800,
    kPrint = 32836,
    kPrintPreview = 32837
};

CRecorderProfile Recorder() {
    CRecorderProfile profile;
    FindDriverProfile("P4HN3", &profile);
    return profile;
}

QString Text(uint32_t id) {
    return QString::fromStdString(LoadResString(id));
}

class RealtimeViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(line.IsReady());
        ASSERT_TRUE(WriteComSettings(ComIniPath(), line.Param(3)));
        view.resize(900, 600);
        QObject::connect(&view, &CRCView::StatusText,
                         [this](int pane, const QString& text) { panes[pane] = text; });
        view.show();
    }

    void Start() {
        ASSERT_TRUE(view.RunCommand(kStart));
        ASSERT_TRUE(view.Engine().IsAcquiring());
    }

    CSimLine line{Recorder(), true};
    CRCView view;
    CModalAnswers answers;
    std::map<int, QString> panes;
};

TEST_F(RealtimeViewTest, StartRunsTheSamplingTimerAtTheRecordIntervalUntilTheStop) {
    Start();
    EXPECT_TRUE(view.SampleTimer().isActive());
    EXPECT_EQ(view.SampleTimer().interval(), 3 * 1000);
    EXPECT_TRUE(view.Chart().IsFollowTimerActive());
    EXPECT_EQ(panes[2], Text(59144) + "14");
    EXPECT_EQ(panes[4], Text(59146) + "3S");
    EXPECT_FALSE(view.IsCommandEnabled(kStart));
    EXPECT_TRUE(view.IsCommandEnabled(kSave));

    answers.Box(QMessageBox::No);
    view.RunCommand(kStop);
    EXPECT_TRUE(view.Engine().IsAcquiring());
    answers.Box(QMessageBox::Yes);
    view.RunCommand(kStop);
    EXPECT_EQ(answers.Texts(), QStringList({Text(61263), Text(61263)}));
    EXPECT_FALSE(view.Engine().IsAcquiring());
    EXPECT_FALSE(view.SampleTimer().isActive());
    EXPECT_FALSE(view.Chart().IsFollowTimerActive());
    EXPECT_TRUE(view.IsCommandEnabled(kStart));
    // the records stay after the stop, and so do the panes that show them
    panes.clear();
    view.UpdateInfoPanes();
    EXPECT_EQ(panes[2], Text(59144) + "14");
}

TEST_F(RealtimeViewTest, StartingOverUnsavedDataAsksFirstAndCancelKeepsIt) {
    Start();
    answers.Box(QMessageBox::Yes);
    view.RunCommand(kStop);
    const int64_t end = view.File().GetEndTime();
    answers.Box(QMessageBox::Cancel);
    view.RunCommand(kStart);
    EXPECT_EQ(answers.Texts(), QStringList({Text(61263), Text(61222)}));
    EXPECT_FALSE(view.Engine().IsAcquiring());
    EXPECT_FALSE(view.Engine().IsSaved());
    EXPECT_EQ(view.File().GetEndTime(), end);
}

TEST_F(RealtimeViewTest, ARecorderThatFallsSilentStopsAcquisitionWithTheMessage) {
    Start();
    const int records = view.File().GetRecordCount();
    line.Sim().QueueFault({SimFaultKind::Silence}, 100000);
    answers.Box(QMessageBox::Ok);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view.Engine().IsAcquiring(); }, 20000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers.AllUsed(); }, 2000));
    EXPECT_EQ(answers.Texts(), QStringList({Text(61284)}));
    EXPECT_FALSE(view.SampleTimer().isActive());
    EXPECT_FALSE(view.Chart().IsFollowTimerActive());
    EXPECT_FALSE(view.Engine().IsLinkOpen());
    EXPECT_FALSE(view.Engine().IsDriverLoaded());
    // The records of the failing reads repeat the last values; they stay for saving.
    EXPECT_GE(view.File().GetRecordCount(), records);
    EXPECT_FALSE(view.Engine().IsSaved());
    EXPECT_TRUE(view.IsCommandEnabled(kStart));
}

// A window parked in the last acquisition would keep the next one's records out of view.
TEST_F(RealtimeViewTest, ANewAcquisitionFollowsItsNewestRecordWhereverTheLastWasParked) {
    Start();
    answers.Box(QMessageBox::Yes);
    view.RunCommand(kStop);
    view.Chart().SetScrollPos(0.25f);
    view.Chart().SetScrollWidth(0.25f);
    ASSERT_FALSE(view.Chart().IsFollowing());

    answers.Box(QMessageBox::No);  // the records of the last acquisition are not wanted
    Start();
    EXPECT_TRUE(view.Chart().IsFollowing());
    EXPECT_EQ(view.Chart().Model().Scale().WindowEnd(), view.File().GetEndTime());
}

// The real-time trend's preview shows what its printout shows: the value labels, the foot
// with the device name and the times, and the legend's channel names.
TEST_F(RealtimeViewTest, ThePreviewShowsEveryTextOfThePrintedPage) {
    constexpr int kDpi = 150;
    Start();
    answers.Box(QMessageBox::Yes);
    view.RunCommand(kStop);
    ASSERT_FALSE(view.Engine().IsAcquiring());
    const std::string pdf = line.Folder() + "realtime.pdf";
    const std::vector<QImage> shown = PreviewThenPrint(
        [this](bool preview) { view.RunCommand(preview ? kPrintPreview : kPrint); }, 1,
        QString::fromStdString(pdf), kDpi);
    ASSERT_EQ(shown.size(), 1u);
    ExpectPreviewShowsThePrintedPage(shown[0], pdf, 1, kDpi, 10, &view.Chart().Model());
}

// The recorder's 14 channels take the settings library's default colours, the seventh white
// for the dark screen. On the preview and on paper every legend square has ink the paper has
// not, the seventh a dark stand-in.
TEST_F(RealtimeViewTest, ThePreviewAndThePrintoutShowEveryChannelsLegendSquare) {
    constexpr int kDpi = 150;
    Start();
    answers.Box(QMessageBox::Yes);
    view.RunCommand(kStop);
    const CChartSource* file = view.Chart().Model().GetFile();
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(file->GetChannelColour(6), 0x00FFFFFFu);
    const std::string pdf = line.Folder() + "realtime.pdf";
    const std::vector<QImage> shown = PreviewThenPrint(
        [this](bool preview) { view.RunCommand(preview ? kPrintPreview : kPrint); }, 1,
        QString::fromStdString(pdf), kDpi);
    ASSERT_EQ(shown.size(), 1u);
    const QImage printed = PdfPage(pdf, 1, kDpi);
    ASSERT_FALSE(printed.isNull());
    const QPrinter& printer = CKroApp::Printer();
    const CTrendPrintLayout layout(view.Chart().Model(), {0, 0, printer.width(), printer.height()},
                                   static_cast<double>(printer.width()) / printer.widthMM());
    const std::vector<PrintLegendCell> legend = layout.LegendCells();
    ASSERT_EQ(legend.size(), 14u);
    const auto fromPaper = [](const QImage& page, QPoint p) {
        const QColor c = page.pixelColor(p);
        return 3 * 255 - c.red() - c.green() - c.blue();
    };
    for (const PrintLegendCell& c : legend) {
        const QPoint centre = OnSheet(printer, c.swatch, kDpi).center();
        EXPECT_GT(fromPaper(shown[0], centre), 150) << "preview, channel " << c.channel + 1;
        EXPECT_GT(fromPaper(printed, centre), 150) << "printout, channel " << c.channel + 1;
    }
}

struct CloseCase {
    const char* name;
    QMessageBox::StandardButton answer;
    const char* savedName;  // the save dialog's answer; empty: Cancel; null: no dialog
    bool mayClose;
    bool acquiring;
    bool saved;
};

void PrintTo(const CloseCase& c, std::ostream* os) {
    *os << c.name;
}

class CloseQuestionTest : public RealtimeViewTest,
                          public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseQuestionTest, AnswersDecideBetweenSavingStoppingAndStaying) {
    const CloseCase& c = GetParam();
    Start();
    answers.Box(c.answer);
    if (c.savedName)
        answers.File(*c.savedName ? QString::fromStdString(line.Folder() + c.savedName)
                                  : QString());
    EXPECT_EQ(view.QuerySaveOnClose(), c.mayClose);
    EXPECT_TRUE(answers.AllUsed());
    EXPECT_EQ(answers.Texts().value(0), Text(61222));
    EXPECT_EQ(view.Engine().IsAcquiring(), c.acquiring);
    EXPECT_EQ(view.Engine().IsSaved(), c.saved);
    if (c.savedName) {
        // In the folder of the last file (none yet: "Data"), named after the station and the
        // last record's time as an upload of the same records would be.
        const QString name = QStringLiteral("%1@%2.PLR")
                                 .arg(view.File().GetDeviceAddress(), 3, 10, QLatin1Char('0'))
                                 .arg(QDateTime::fromSecsSinceEpoch(view.File().GetEndTime())
                                          .toString(QStringLiteral("yyyy-MM-dd HH_mm_ss")));
        EXPECT_EQ(answers.Proposed(),
                  QStringList(QString::fromStdString(line.Folder() + "Data/") + name));
    }
    if (c.saved) {
        EXPECT_TRUE(std::filesystem::exists(line.Folder() + c.savedName));
    }
    // Once the question is settled, a close does not ask again.
    if (c.mayClose) {
        EXPECT_TRUE(view.QuerySaveOnClose());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, CloseQuestionTest,
    ::testing::Values(
        CloseCase{"YesSavesAndCloses", QMessageBox::Yes, "live.PLR", true, false, true},
        CloseCase{"YesWithTheSaveCancelledStays", QMessageBox::Yes, "", false, false, false},
        CloseCase{"NoStopsAndCloses", QMessageBox::No, nullptr, true, false, false},
        CloseCase{"CancelStaysAndKeepsAcquiring", QMessageBox::Cancel, nullptr, false, true,
                  false}),
    [](const auto& info) { return std::string(info.param.name); });

// Another window or instance holds the chosen file: the save is refused with a message naming
// it, the file keeps its bytes and the records stay unsaved.
TEST_F(RealtimeViewTest, SaveOntoAFileThatIsOpenElsewhereNamesItAndStays) {
    Start();
    const std::string held = line.Folder() + "held.PLR";
    WriteText(held, "another window's file");
    WriterLock other;
    ASSERT_TRUE(other.Acquire(held));
    answers.Box(QMessageBox::Yes);  // save before closing
    answers.File(QString::fromStdString(held));
    answers.Box(QMessageBox::Yes);  // replace the existing file
    answers.Box(QMessageBox::Ok);
    EXPECT_FALSE(view.QuerySaveOnClose());
    EXPECT_TRUE(answers.AllUsed());
    EXPECT_EQ(answers.Texts().value(2), Text(61440) + "\n" + QString::fromStdString(held));
    EXPECT_FALSE(view.Engine().IsSaved());
    EXPECT_EQ(ReadText(held), "another window's file");
}

TEST_F(RealtimeViewTest, AFreshViewGreysWhatNeedsAnAcquisition) {
    EXPECT_TRUE(view.QuerySaveOnClose());
    EXPECT_FALSE(view.IsCommandEnabled(kSave));
    EXPECT_FALSE(view.IsCommandEnabled(kStop));
    EXPECT_FALSE(view.IsCommandEnabled(kDataList));
    std::map<int, bool> enabled;
    for (QAction* action : view.BuildContextMenu()->actions())
        if (!action->isSeparator())
            enabled[action->data().toInt()] = action->isEnabled();
    EXPECT_TRUE(enabled.at(kStart));
    EXPECT_FALSE(enabled.at(kStop));
    EXPECT_FALSE(enabled.at(kSave));
    EXPECT_FALSE(enabled.at(kShowAll));
    EXPECT_FALSE(enabled.at(kDataList));
    // Without a file the channel commands cannot store the states.
    answers.Box(QMessageBox::Ok);
    view.RunCommand(kShowAll);
    EXPECT_EQ(answers.Texts(), QStringList({Text(61260)}));
}

TEST(RealtimeFrameTest, OnlyOneRealtimeFrameExists) {
    QMdiArea area;
    area.resize(800, 600);
    area.show();
    CRealtimeOpener opener(&area, nullptr);
    CChildFrame* first = opener.Open();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(opener.Open(), first);
    EXPECT_EQ(area.subWindowList().size(), 1);
    EXPECT_EQ(area.activeSubWindow(), first);

    first->close();  // nothing unsaved: no question
    ASSERT_TRUE(QTest::qWaitFor([&] { return opener.Frame() == nullptr; }, 2000));
    EXPECT_NE(opener.Open(), nullptr);
    EXPECT_EQ(area.subWindowList().size(), 1);
}

}  // namespace

namespace {

enum : int { kRoundChart = 32992, kBarChart = 32993 };

TEST_F(RealtimeViewTest, LiveChartsOpenOnceSurviveAStopAndStartAndCloseWithTheView) {
    EXPECT_FALSE(view.IsCommandEnabled(kBarChart));  // no file yet
    Start();
    // Through the frame's command routing, as the toolbar and menus reach them.
    for (int id : {kBarChart, kRoundChart}) {
        CommandState state;
        ASSERT_TRUE(view.OnUpdateCommand(static_cast<uint32_t>(id), state)) << id;
        EXPECT_TRUE(state.enabled) << id;
        ASSERT_TRUE(view.OnCommand(static_cast<uint32_t>(id))) << id;
    }
    QPointer<CChildFrame> bar = view.BarFrame();
    QPointer<CChildFrame> round = view.RoundFrame();
    ASSERT_TRUE(bar);
    ASSERT_TRUE(round);
    EXPECT_EQ(round->windowTitle(), Text(61291));
    ASSERT_TRUE(view.RunCommand(kRoundChart));  // activates the open frame
    EXPECT_EQ(view.RoundFrame(), round.data());

    answers.Box(QMessageBox::Yes);
    ASSERT_TRUE(view.RunCommand(kStop));
    answers.Box(QMessageBox::No);  // start over without saving
    Start();
    QTest::qWait(3500);  // the live windows tick (every 3 s) over the new file
    ASSERT_TRUE(bar);
    ASSERT_NE(bar->widget(), nullptr);

    round->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(view.RoundFrame(), nullptr);
    ASSERT_TRUE(view.RunCommand(kRoundChart));  // a new one
    EXPECT_NE(view.RoundFrame(), nullptr);
}

}  // namespace

namespace {

TEST(RealtimeFrameToolbar, HoldsTheFrameCommandsBarAndRoundChartsIncluded) {
    TempProgramFolder folder;
    CMainFrame main;
    ASSERT_TRUE(main.Create());
    auto* area = main.findChild<QMdiArea*>();
    ASSERT_NE(area, nullptr);
    CRealtimeOpener opener(area, nullptr);
    CChildFrame* frame = opener.Open();
    ASSERT_NE(frame, nullptr);
    auto* bar = frame->findChild<QToolBar*>();
    ASSERT_NE(bar, nullptr);
    QList<QAction*> buttons;
    for (QAction* a : bar->actions())
        if (!a->isSeparator())
            buttons << a;
    const uint32_t ids[] = {32790, 32791, 32804, 32800, 32993, 32992, 57603};
    ASSERT_EQ(buttons.size(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(buttons[i], main.Command(ids[i])) << ids[i];
    EXPECT_EQ(main.Command(32993)->statusTip(), Text(32993).split('\n').first());
    EXPECT_LT(bar->geometry().bottom(), frame->widget()->geometry().top());
    frame->close();
}

}  // namespace

namespace {

// Closing the real-time frame leaves the history frame behind it as it was: maximised, its
// file named in the main window's title.
TEST(RealtimeFrameClose, LeavesTheHistoryFrameMaximisedAndNamedInTheTitle) {
    TempProgramFolder folder;
    CMainFrame main;
    ASSERT_TRUE(main.Create());
    const std::string path = folder.File("line.plr");
    std::ofstream(path) << "data";
    main.SetFileLoader(FileKind::Native,
                       [](const QString& p, QString*) { return std::make_unique<QLabel>(p); });
    main.resize(1000, 700);
    main.show();
    main.OpenFile(QString::fromStdString(path));
    auto* area = main.findChild<QMdiArea*>();
    ASSERT_EQ(area->subWindowList().size(), 1);
    QMdiSubWindow* history = area->subWindowList().front();
    const QString title = main.windowTitle();
    ASSERT_TRUE(title.contains(QString::fromStdString(path))) << title.toStdString();

    CRealtimeOpener opener(area, nullptr);
    ASSERT_NE(opener.Open(), nullptr);
    // Live windows over the acquisition's file, as its bar and round chart commands open them.
    auto* view = qobject_cast<CRCView*>(opener.Frame()->widget());
    for (uint32_t command : {32993u, 32992u}) {
        auto* live = new CChildFrame(new QLabel("live"));
        area->addSubWindow(live);
        live->showMaximized();
        view->Borrowed().Set(command, live);
    }
    area->setActiveSubWindow(opener.Frame());
    opener.Frame()->close();  // nothing unsaved: no question
    ASSERT_TRUE(QTest::qWaitFor([&] { return opener.Frame() == nullptr; }, 2000));
    QApplication::processEvents();

    EXPECT_EQ(area->subWindowList().size(), 1);
    EXPECT_EQ(area->activeSubWindow(), history);
    EXPECT_TRUE(history->isMaximized());
    EXPECT_EQ(main.windowTitle().toStdString(), title.toStdString());
}

}  // namespace
