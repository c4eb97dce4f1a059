// The upload dialog offscreen, against a simulated recorder on a pseudo-terminal.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <filesystem>

#include "CComUpDlg.h"
#include "UploadRig.h"
#include "ZoneScope.h"
#include "charts/CHCView.h"
#include "datafile/CQFile.h"
#include "lang/Resources.h"
#include "settings/CQCom.h"
#include "settings/ComSettings.h"
#include "upload/UploadTexts.h"

namespace {

constexpr int kWaitMs = 8000;

int Requests(CRecorderSim& sim, uint8_t function) {
    int count = 0;
    for (const SimLogEntry& entry : sim.Log())
        count += entry.request.function == function ? 1 : 0;
    return count;
}

int IdentityRequests(CRecorderSim& sim) {
    return Requests(sim, 0x41);
}

std::vector<std::filesystem::path> FilesIn(const std::string& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

class UploadDialog : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(LoadLanguageLibraryFrom(TAVLO_DIST_DIR "Language/chinese.so"));
    }

    explicit UploadDialog(SimHistory history = HistoryOf("P4HN3", 2, 10, 500))
        : rig(std::move(history)) {
        _tagComParam param = rig.Param();
        CQCom().SetComm(&param);
        OpenDialog();
    }

    // A new dialog in place of the one before, which lets go of its line first.
    void OpenDialog() {
        dialog.reset();
        dialog = std::make_unique<CComUpDlg>();
        dialog->SetMessageShower(
            [this](const QString& text, QMessageBox::Icon) { messages << text; });
        dialog->SetFileNameAsker([this](const QString& proposed) {
            proposals << proposed;
            return QString::fromStdString(rig.File(proposed.toStdString()));
        });
        dialog->SetOwner(&owner, [this](const QString& path) { opened << path; });
    }

    QPushButton* Button(const char* name) { return dialog->findChild<QPushButton*>(name); }

    void ShowIdentified() {
        dialog->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->IsIdentified(); }, kWaitMs));
    }

    void CancelAfterOkAgainstASilentRecorder(int proposalsExpected);
    // Cancel ends the busy dialog within a second, saying nothing and opening nothing.
    void CancelReturnsAtOnceQuietly();

    UploadRig rig;
    QWidget owner;
    std::unique_ptr<CComUpDlg> dialog;
    QStringList messages;
    QStringList proposals;
    QStringList opened;
};

TEST_F(UploadDialog, IdentifiesOnceAfterItsTimer) {
    QElapsedTimer clock;
    clock.start();
    dialog->show();
    auto* range = dialog->findChild<QLabel*>("rangeText");
    EXPECT_EQ(range->text().toStdString(), LoadResString(61252));
    QTest::qWait(500);
    EXPECT_EQ(IdentityRequests(rig.Sim()), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->IsIdentified(); }, kWaitMs));
    EXPECT_GE(clock.elapsed(), 800);
    EXPECT_EQ(IdentityRequests(rig.Sim()), 1);
    EXPECT_EQ(range->text().toStdString(),
              RecordRangeText(SimHistoryFirst(rig.History()), kNewestRecord));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(UploadDialog, RefusesOkRefreshAndCloseWhileBusy) {
    ShowIdentified();
    dialog->findChild<QCheckBox*>("uploadAll")->setChecked(true);  // a long upload
    QTest::mouseClick(Button("ok"), Qt::LeftButton);
    ASSERT_TRUE(dialog->IsBusy());
    ASSERT_TRUE(QTest::qWaitFor([&] { return proposals.size() == 1; }, kWaitMs));
    auto* progress = dialog->findChild<QProgressBar*>("progress");
    ASSERT_TRUE(QTest::qWaitFor([&] { return progress->value() > 0; }, kWaitMs));

    const int identities = IdentityRequests(rig.Sim());
    dialog->accept();
    dialog->OnRefresh();
    dialog->close();
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_EQ(proposals.size(), 1);
    EXPECT_EQ(IdentityRequests(rig.Sim()), identities);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(Button("ok")->isEnabled());
    EXPECT_TRUE(Button("cancelUpload")->isEnabled());

    QTest::mouseClick(Button("cancelUpload"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->IsBusy(); }, kWaitMs));
    EXPECT_FALSE(FileExists(rig.File(proposals.front().toStdString())));
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(Button("ok")->isEnabled());
    EXPECT_FALSE(Button("cancelUpload")->isEnabled());
    dialog->close();
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(UploadDialog, FinishedFileIsOpenedByTheOwner) {
    ShowIdentified();
    QTest::mouseClick(Button("ok"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->IsBusy(); }, kWaitMs));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.front().startsWith("文件上传完成!"));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(proposals.front(), "008@2024-03-05 12_00_00.PLR");
    CQFile file;
    ASSERT_TRUE(file.Open(opened.front().toStdString()));
    EXPECT_EQ(file.GetRecordCount(), 361);
    EXPECT_EQ(file.GetEndTime(), kNewestRecord);
}

TEST_F(UploadDialog, RangeErrorKeepsTheLinkForTheNextOk) {
    ShowIdentified();
    dialog->findChild<QCheckBox*>("uploadAll")->setChecked(false);
    // End before start.
    auto* start = dialog->findChild<QDateEdit*>();
    ASSERT_NE(start, nullptr);
    start->setDate(start->date().addDays(1));
    QTest::mouseClick(Button("ok"), Qt::LeftButton);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.front().toStdString(), LoadResString(61249));
    start->setDate(start->date().addDays(-1));
    const int identities = IdentityRequests(rig.Sim());
    QTest::mouseClick(Button("ok"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->IsBusy(); }, kWaitMs));
    EXPECT_EQ(IdentityRequests(rig.Sim()), identities);
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages.back().startsWith("文件上传完成!"));
}

TEST_F(UploadDialog, OkBeforeAnyIdentificationIdentifiesAndSaysSoFirst) {
    dialog->show();
    dialog->OnRefresh();  // not waiting for the timer
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->IsIdentified(); }, kWaitMs));
    rig.Sim().QueueFault({SimFaultKind::Silence}, 3);  // the three probes of the next try
    dialog->OnRefresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->IsIdentifying(); }, kWaitMs));
    ASSERT_FALSE(dialog->IsIdentified());
    QTest::mouseClick(Button("ok"), Qt::LeftButton);
    EXPECT_TRUE(messages.isEmpty()) << "the message follows the identification";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->IsIdentifying(); }, kWaitMs));
    EXPECT_TRUE(dialog->IsIdentified());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.front().toStdString(), LoadResString(61219));
    EXPECT_TRUE(proposals.isEmpty());
    QTest::mouseClick(Button("ok"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->IsBusy(); }, kWaitMs));
    EXPECT_EQ(proposals.size(), 1);
}

// Descriptors of this process on the line a row started with and on the one "COM5" leads to
// now, less the simulator's own: the dialog's.
int DialogDescriptors(UploadRig& rig, const std::string& before) {
    int count = DescriptorsOn(before);
    if (rig.IsPlugged())
        count += (rig.Line() == before ? 0 : DescriptorsOn(rig.Line())) - 1;
    return count;
}

// At the serial settings' defaults (9600 baud, two attempts a read) a silent recorder holds
// every identification probe and every block read to its full time-outs.
_tagComParam ProductionParam() {
    _tagComParam param = DefaultComParam();
    std::strcpy(param.szPort, "COM5");
    return param;
}

void UseProductionTimeouts() {
    _tagComParam param = ProductionParam();
    CQCom().SetComm(&param);
}

// Each row starts from a dialog that identified the recorder and uploaded from it, with the
// progress bar full and the last estimate shown; a 刷新 starts with both as the dialog opened
// with them. An identification through a line the dialog held, whose device is gone and whose
// port name leads to a recorder again (the simulator stopped and started anew, an adapter
// plugged in again), opens the port afresh and identifies at the first 刷新. A failure lets
// go of the line when nothing answers on it, so that the next 刷新 opens the port afresh and
// no descriptor stays on a removed device; a recorder that answers keeps the line. A silent
// recorder fails in the time it took before, and an unknown one keeps its message. Every row
// ends with a 刷新 that identifies, and the dialog then uploads as it did before the row.
TEST_F(UploadDialog, RefreshAfterAFailedIdentificationFindsTheRecorderAgain) {
    std::string model;  // the recorder's own identity while another one stands in
    constexpr qint64 kAnyTime = -1;
    const struct {
        const char* name;
        _tagComParam param;                    // the settings the dialog opens the line with
        std::function<void(UploadRig&)> fail;  // before the first 刷新
        std::function<void(UploadRig&)> mend;  // before a second 刷新; none: the first identifies
        uint32_t message;                      // the box the failure shows (0: none)
        bool lineKept;                         // the dialog still holds the line after it
        qint64 withinMs;                       // the first 刷新 ends within this time
    } rows[] = {
        {"simulator stopped and started again on the same port path", rig.Param(),
         [](UploadRig& r) {
             r.Unplug();
             r.Plug();
         },
         nullptr, 0, true, kAnyTime},
        {"simulator stopped and started again, the new one silent", rig.Param(),
         [](UploadRig& r) {
             r.Unplug();
             r.Plug();
             r.Sim().QueueFault({SimFaultKind::Silence}, 3);
         },
         [](UploadRig&) {}, 0, false, kAnyTime},
        {"adapter pulled out, then plugged in again", rig.Param(), [](UploadRig& r) { r.Unplug(); },
         [](UploadRig& r) { r.Plug(); }, 0, false, kAnyTime},
        {"recorder silent on a line in place", rig.Param(),
         [](UploadRig& r) { r.Sim().QueueFault({SimFaultKind::Silence}, 3); }, [](UploadRig&) {}, 0,
         false, kAnyTime},
        // 200 + 1000 + 1000 ms of probe pauses and three reads of 145 ms: 2.6 s, and no second
        // round of probes.
        {"recorder silent on a line in place, production time-outs", ProductionParam(),
         [](UploadRig& r) { r.Sim().QueueFault({SimFaultKind::Silence}, 3); }, [](UploadRig&) {}, 0,
         false, 3200},
        {"a read after the identity fails", rig.Param(),
         [](UploadRig& r) {
             r.Sim().QueueFault({});  // the identity
             r.Sim().QueueFault({SimFaultKind::Silence});
         },
         [](UploadRig&) {}, 0, false, kAnyTime},
        {"an unknown recorder answers", rig.Param(),
         [&model](UploadRig& r) {
             r.Sim().EditProfile([&model](CRecorderProfile& p) {
                 model = p.identity;
                 p.identity = "RZP7XX9";
             });
         },
         [&model](UploadRig& r) {
             r.Sim().EditProfile([&model](CRecorderProfile& p) { p.identity = model; });
         },
         61248, true, kAnyTime},
    };
    // A row that fails ends there; the next one starts afresh.
    const auto run = [&](const auto& row) {
        _tagComParam param = row.param;
        CQCom().SetComm(&param);
        OpenDialog();
        opened.clear();
        auto* range = dialog->findChild<QLabel*>("rangeText");
        auto* progress = dialog->findChild<QProgressBar*>("progress");
        auto* remaining = dialog->findChild<QLabel*>("remaining");
        const int openingProgress = progress->value();
        const QString openingRemaining = remaining->text();
        ASSERT_NO_FATAL_FAILURE(ShowIdentified());
        const QString identified = range->text();
        QTest::mouseClick(Button("ok"), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->IsBusy(); }, kWaitMs));
        ASSERT_EQ(opened.size(), 1) << "uploaded before the row";
        ASSERT_EQ(progress->value(), progress->maximum());
        ASSERT_EQ(remaining->text().toStdString(), RemainingTimeText(1));
        messages.clear();

        const std::string line = rig.Line();
        row.fail(rig);
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(Button("refresh"), Qt::LeftButton);
        EXPECT_EQ(progress->value(), openingProgress);
        EXPECT_EQ(remaining->text().toStdString(), openingRemaining.toStdString());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->IsIdentifying(); }, kWaitMs));
        if (row.withinMs != kAnyTime) {
            EXPECT_LT(clock.elapsed(), row.withinMs);
        }
        const std::string shown = row.message ? LoadResString(row.message) : std::string();
        const auto expectIdentified = [&] {
            EXPECT_TRUE(dialog->IsIdentified());
            EXPECT_EQ(range->text().toStdString(), identified.toStdString());
            EXPECT_EQ(messages.join('|').toStdString(), shown);
            EXPECT_EQ(DescriptorsOn(rig.Line()), 2) << "the simulator's and the dialog's";
            EXPECT_EQ(DialogDescriptors(rig, line), 1) << "none left on a device that is gone";
        };
        if (row.mend) {
            EXPECT_FALSE(dialog->IsIdentified());
            EXPECT_EQ(range->text().toStdString(), LoadResString(61219));
            EXPECT_EQ(messages.join('|').toStdString(), shown);
            EXPECT_EQ(DialogDescriptors(rig, line), row.lineKept ? 1 : 0);
            row.mend(rig);
            QTest::mouseClick(Button("refresh"), Qt::LeftButton);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->IsIdentifying(); }, kWaitMs));
        }
        expectIdentified();

        QTest::mouseClick(Button("ok"), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->IsBusy(); }, kWaitMs));
        ASSERT_EQ(opened.size(), 2);
        CQFile file;
        ASSERT_TRUE(file.Open(opened.back().toStdString()));
        EXPECT_EQ(file.GetRecordCount(), 361);
        EXPECT_EQ(file.GetEndTime(), kNewestRecord);
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        run(row);
    }
}

TEST_F(UploadDialog, ClosingTheProgramDuringAnUploadStopsAndJoinsTheWorker) {
    ShowIdentified();
    dialog->findChild<QCheckBox*>("uploadAll")->setChecked(true);
    QTest::mouseClick(Button("ok"), Qt::LeftButton);
    ASSERT_TRUE(dialog->IsBusy());
    auto* progress = dialog->findChild<QProgressBar*>("progress");
    ASSERT_TRUE(QTest::qWaitFor([&] { return progress->value() > 0; }, kWaitMs));
    dialog.reset();
    EXPECT_FALSE(FileExists(rig.File(proposals.front().toStdString())));
}

// Milliseconds the event loop takes to run a zero timer (-1: never ran).
qint64 EventLoopDelay() {
    QElapsedTimer clock;
    clock.start();
    qint64 delay = -1;
    QTimer::singleShot(0, [&] { delay = clock.elapsed(); });
    static_cast<void>(QTest::qWaitFor([&] { return delay >= 0; }, kWaitMs));
    return delay;
}

// The identification runs beside the event loop; closing the dialog, by its frame or by the
// Escape key, interrupts it and returns at once.
TEST_F(UploadDialog, SilentRecorderNeitherFreezesNorHoldsUpClosing) {
    UseProductionTimeouts();
    rig.Sim().SetStandingFault({SimFaultKind::Silence}, -1);
    const std::function<void()> closers[] = {
        [this] { dialog->close(); },
        [this] { QTest::keyClick(dialog.get(), Qt::Key_Escape); },
    };
    for (const auto& close : closers) {
        dialog->show();
        dialog->OnRefresh();
        ASSERT_TRUE(dialog->IsIdentifying());
        EXPECT_FALSE(Button("ok")->isEnabled());
        QTest::qWait(200);  // well inside the first probe's wait
        EXPECT_LT(EventLoopDelay(), 300);
        dialog->OnRefresh();
        dialog->accept();
        ASSERT_TRUE(dialog->IsIdentifying()) << "still waiting for the recorder";
        QElapsedTimer clock;
        clock.start();
        close();
        EXPECT_LT(clock.elapsed(), 1000);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_FALSE(dialog->IsIdentifying());
        EXPECT_FALSE(dialog->IsIdentified());
        EXPECT_TRUE(Button("ok")->isEnabled());
    }
    QTest::qWait(100);  // the interrupted identifications report nothing
    EXPECT_TRUE(messages.isEmpty());
}

// Closing the dialog while it identifies through a line whose device is gone ends the
// identification there: the recorder now behind the port name is not asked, and the dialog
// holds no line.
TEST_F(UploadDialog, ClosingWhileIdentifyingThroughAGoneLineAsksNothingMore) {
    ShowIdentified();
    rig.Unplug();
    rig.Plug();
    rig.Sim().ClearLog();
    dialog->OnRefresh();
    QTest::qWait(300);  // inside the probes' pauses on the gone line
    ASSERT_TRUE(dialog->IsIdentifying());
    QElapsedTimer clock;
    clock.start();
    dialog->close();
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_FALSE(dialog->isVisible());
    QTest::qWait(100);
    EXPECT_EQ(IdentityRequests(rig.Sim()), 0);
    EXPECT_EQ(DescriptorsOn(rig.Line()), 1) << "the simulator's alone";
    EXPECT_TRUE(messages.isEmpty());
}

// A recorder that falls silent in the middle of an upload, or answers the first five bytes of
// a block and then nothing (a read the second step holds for 21 s): Cancel ends the upload
// within a second, without a message and without a file.
TEST_F(UploadDialog, CancelAgainstARecorderThatStopsAnsweringReturnsAtOnce) {
    UseProductionTimeouts();
    const SimFault faults[] = {{SimFaultKind::Silence}, {SimFaultKind::ShortReply, 1000}};
    for (const SimFault& fault : faults) {
        SCOPED_TRACE(static_cast<int>(fault.kind));
        rig.Sim().SetStandingFault({}, -1);
        ShowIdentified();
        dialog->findChild<QCheckBox*>("uploadAll")->setChecked(true);
        QTest::mouseClick(Button("ok"), Qt::LeftButton);
        ASSERT_TRUE(dialog->IsBusy());
        // The transfer, not the preparation, reads blocks.
        ASSERT_TRUE(QTest::qWaitFor([&] { return Requests(rig.Sim(), 0x13) > 0; }, kWaitMs));
        rig.Sim().SetStandingFault(fault, -1);
        QTest::qWait(300);  // the worker now waits on the recorder
        ASSERT_TRUE(dialog->IsBusy());
        ASSERT_NO_FATAL_FAILURE(CancelReturnsAtOnceQuietly());
        EXPECT_FALSE(FileExists(rig.File(proposals.back().toStdString())));
        for (const auto& entry : std::filesystem::directory_iterator(rig.Folder()))
            EXPECT_NE(entry.path().extension(), ".PLR") << "left behind: " << entry.path();
    }
}

// A recorder that falls silent right after its identification holds the station read (K
// family) or the configuration reads of the preparation (P family) to their full time-outs:
// both run beside the event loop, the dialog refuses closing meanwhile, and Cancel ends them
// within a second, without a message and without a file.
class UploadDialogK : public UploadDialog {
  protected:
    UploadDialogK() : UploadDialog(HistoryOf("K4HN3", 2, 10)) {}
};

void UploadDialog::CancelReturnsAtOnceQuietly() {
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(Button("cancelUpload"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->IsBusy(); }, kWaitMs));
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(opened.isEmpty());
}

void UploadDialog::CancelAfterOkAgainstASilentRecorder(int proposalsExpected) {
    UseProductionTimeouts();
    ASSERT_NO_FATAL_FAILURE(ShowIdentified());
    const std::vector<std::filesystem::path> before = FilesIn(rig.Folder());
    rig.Sim().SetStandingFault({SimFaultKind::Silence}, -1);
    QTest::mouseClick(Button("ok"), Qt::LeftButton);
    ASSERT_TRUE(dialog->IsBusy());
    QTest::qWait(200);  // well inside the first read's wait
    EXPECT_LT(EventLoopDelay(), 300);
    ASSERT_TRUE(dialog->IsBusy()) << "still waiting for the recorder";
    EXPECT_EQ(proposals.size(), proposalsExpected);
    dialog->close();
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_NO_FATAL_FAILURE(CancelReturnsAtOnceQuietly());
    EXPECT_EQ(FilesIn(rig.Folder()), before);
}

TEST_F(UploadDialog, CancelDuringThePreparationAgainstASilentRecorder) {
    CancelAfterOkAgainstASilentRecorder(1);
}

TEST_F(UploadDialogK, CancelDuringTheStationReadAgainstASilentRecorder) {
    CancelAfterOkAgainstASilentRecorder(0);
}

// The target is a file a real history view shows: the upload is refused with a message naming
// the file and the view goes on drawing from it; once the view is closed, a cancelled upload
// onto it leaves it as it was, byte for byte.
TEST_F(UploadDialog, UploadOntoAFileShownInAHistoryView) {
    ShowIdentified();
    QTest::mouseClick(Button("ok"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->IsBusy(); }, kWaitMs));
    ASSERT_EQ(opened.size(), 1);
    const QString path = opened.front();
    const std::vector<uint8_t> bytes = ReadFileBytes(path.toStdString());
    std::unique_ptr<CHCView> view = CHCView::OpenFile(path);
    ASSERT_NE(view, nullptr);
    view->resize(900, 500);
    view->show();
    messages.clear();

    QTest::mouseClick(Button("ok"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->IsBusy(); }, kWaitMs));
    EXPECT_TRUE(Button("ok")->isEnabled());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.front(), QString::fromStdString(LoadResString(61440)) + "\n" + path);
    EXPECT_FALSE(view->grab().isNull());
    EXPECT_EQ(ReadFileBytes(path.toStdString()), bytes);

    view.reset();
    dialog->findChild<QCheckBox*>("uploadAll")->setChecked(true);  // a long upload
    QTest::mouseClick(Button("ok"), Qt::LeftButton);
    ASSERT_TRUE(dialog->IsBusy());
    ASSERT_TRUE(QTest::qWaitFor([&] { return proposals.size() == 3; }, kWaitMs));
    ASSERT_EQ(proposals.back(), proposals.front()) << "the same name again";
    QTest::mouseClick(Button("cancelUpload"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->IsBusy(); }, kWaitMs));
    EXPECT_EQ(ReadFileBytes(path.toStdString()), bytes);
    EXPECT_EQ(messages.size(), 1);
}

// The zone is in force before the simulated recorder writes its clock and until the dialog
// is gone.
struct InZone {
    explicit InZone(const char* zone) : scope(zone) {}
    CZoneScope scope;
};

SimHistory NewestAt(int64_t last) {
    SimHistory history = HistoryOf("P4HN3", 2, 10, 500);
    history.last = last;
    return history;
}

// The newest record in the repeated hour of the clock-change night: the pickers offer the hour
// up to it, and an upload of that hour, untouched, ends on it exactly, whatever the program
// converted before.
class UploadDialogRepeatedHour : private InZone, public UploadDialog {
  protected:
    UploadDialogRepeatedHour() : InZone(zones::kBerlin), UploadDialog(NewestAt(1729989000)) {}
};

TEST_F(UploadDialogRepeatedHour, UploadOfThePickedHourEndsOnTheNewestRecord) {
    ShowIdentified();
    dialog->findChild<QCheckBox*>("uploadAll")->setChecked(false);
    zones::LocalTime(2024, 1, 15, 12);  // mktime's next first guess is winter time
    QTest::mouseClick(Button("ok"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->IsBusy(); }, kWaitMs));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.front().startsWith("文件上传完成!")) << messages.front().toStdString();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(proposals.front(), "008@2024-10-27 02_30_00.PLR");
    CQFile file;
    ASSERT_TRUE(file.Open(opened.front().toStdString()));
    EXPECT_EQ(file.GetEndTime(), 1729989000);
    EXPECT_EQ(file.GetStartTime(), 1729989000 - 3600);
    EXPECT_EQ(file.GetRecordCount(), 361);
}

}  // namespace
