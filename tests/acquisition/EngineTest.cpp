// The engine with a test driver behind a recorder that only identifies itself: set-up into the
// temporary file, recording by ticks, the stops, failed and cancelled set-ups, and saving.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "CFakeLoader.h"
#include "CSimLine.h"
#include "CTestProgress.h"
#include "TempFolder.h"
#include "acquisition/CAcqEngine.h"
#include "acquisition/CAcqSleeper.h"
#include "acquisition/CRealtimeSource.h"
#include "acquisition/CSystemClock.h"
#include "datafile/CQFile.h"
#include "settings/ViewSettings.h"

namespace {

// Real threads, short pauses: the 100 ms schedule runs at about a millisecond a pass.
class CQuickSleeper : public CAcqSleeper {
  public:
    void Sleep(uint32_t) override { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }
};

// The clock of the first record is fixed; the schedule runs on the real clock.
class CFixedWallClock : public CSystemClock {
  public:
    int64_t WallSeconds() override { return 1'700'000'000; }
};

// Tries the condition about once a millisecond for up to 5000 rounds, so a condition that stays
// false costs at least five seconds. It is evaluated once more for the result and must therefore
// have no side effects.
template <typename Condition>
bool WaitFor(Condition condition) {
    for (int i = 0; i < 5000 && !condition(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return condition();
}

class EngineTest : public ::testing::Test {
  protected:
    explicit EngineTest(const std::string& code = "RZP4HN3555")
        : line(IdentityOnlyProfile(code), false) {
        SetDefaultView(view);
    }

    // Runs a whole set-up with a progress object that lives until FinishSetup is done with it. A
    // refused start returns Fail(0) at once, as there is no set-up to finish.
    SetupOutcome Setup(int interval = 1) {
        CTestProgress progress;
        if (!engine.StartSetup(line.Param(interval), progress))
            return SetupOutcome::Fail(0);
        return engine.FinishSetup(view);
    }

    // The folder belongs to this test's line, so a file found here cannot come from another test.
    bool TempFileExists() const { return std::filesystem::exists(line.Folder() + "temp.tmp"); }

    // Checks the three things an ended acquisition gives back: the polling, the serial link and
    // the driver. EXPECT rather than ASSERT reports each of them even when an earlier one fails.
    void ExpectReleased() {
        EXPECT_FALSE(engine.IsAcquiring());
        EXPECT_FALSE(engine.IsLinkOpen());
        EXPECT_FALSE(engine.IsDriverLoaded());
    }

    // The order of these members matters. The state precedes the loader whose device refers to it,
    // and the engine comes last, so it is destroyed first, while the file, clock, sleeper and
    // loader it works with still exist. That also covers a test that leaves early through a failed
    // ASSERT with the poll thread running.
    CSimLine line;
    FakeDeviceState state;
    CFakeLoader loader{&state};
    CFixedWallClock clock;
    CQuickSleeper sleeper;
    CQFile file;
    _tagViewDef view{};
    CAcqEngine engine{file, clock, sleeper, loader};
};

TEST_F(EngineTest, SetUpFillsTheTemporaryFileFromTheDriver) {
    ASSERT_TRUE(line.IsReady());
    CTestProgress progress;
    ASSERT_TRUE(engine.StartSetup(line.Param(5), progress));
    const SetupOutcome outcome = engine.FinishSetup(view);
    ASSERT_EQ(outcome.result, SetupOutcome::Done) << outcome.message;
    EXPECT_TRUE(progress.finished);
    EXPECT_EQ(progress.Channels(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(progress.range.load(), 4);
    EXPECT_EQ(progress.pos.load(), 4);
    // The name asked for is part of the identity code: RZP4HN3555 without its first two and last
    // three characters is P4HN3.
    EXPECT_EQ(loader.lastName, "P4HN3");
    // The recorder answered the ASCII probe: the RTU probes never went out.
    ASSERT_FALSE(line.Sim().Log().empty());
    for (const SimLogEntry& entry : line.Sim().Log())
        EXPECT_TRUE(entry.request.ascii);
    EXPECT_TRUE(engine.IsLinkOpen());
    EXPECT_EQ(state.attachedLink.load() != nullptr, true);
    EXPECT_TRUE(TempFileExists());
    // The new file counts as unsaved from the set-up on, before Begin stores a record.
    EXPECT_FALSE(engine.IsSaved());

    EXPECT_STREQ(file.m_szModel, "RZP4HN3555");
    EXPECT_EQ(file.GetDeviceName(), "Fake recorder");
    EXPECT_EQ(file.GetChannelCount(), 4);
    EXPECT_EQ(file.GetInterval(), 5);
    EXPECT_EQ(file.GetDeviceAddress(), 8);
    EXPECT_EQ(file.GetCapacity(), 100u);
    EXPECT_EQ(file.m_nRevolution, 2);
    EXPECT_EQ(file.m_nRingCount, 10);
    EXPECT_EQ(file.m_bGridShown, 1);
    EXPECT_EQ(file.m_clrBk, view.clrBk);
    // The file counts channels from 0 and the progress from 1, so this is the channel reported as
    // number 3.
    const _tagChnlInfo& ch2 = file.m_Chnl[2];
    EXPECT_STREQ(ch2.szName, "Tag 2");
    EXPECT_STREQ(ch2.szUnit, "U2");
    EXPECT_EQ(ch2.clrChnl, view.clrChnl[2]);
    EXPECT_EQ(ch2.nPenWidth, 1);
    EXPECT_EQ(ch2.nState, 1);
    // Each setting lands in its own place: the fake reports channel x 10 + k with k decimals.
    const std::pair<ChannelSetting, int> places[] = {
        {kRangeLow, 0},  {kRangeHigh, 1},     {kAlarmLowLow, 2}, {kAlarmLow, 3},
        {kAlarmHigh, 4}, {kAlarmHighHigh, 5}, {kHysteresis, 6}};
    // For channel 2 the high alarm has k = 4 and so holds 2 x 10 + 4 = 24 with 4 decimals. Value
    // and decimals differ for each k, so two swapped places would show.
    for (const auto& [setting, k] : places) {
        EXPECT_EQ(ch2.bfSetting[setting].nLow, 20 + k) << setting;
        EXPECT_EQ(ch2.bfSetting[setting].nDecimals, k) << setting;
    }
}

TEST_F(EngineTest, RecordsTheLatestValuesAndTotals) {
    ASSERT_EQ(Setup().result, SetupOutcome::Done);
    engine.Begin();
    ASSERT_TRUE(engine.IsAcquiring());
    // Lets the poll thread read several times first, so the tick has more than the first reading
    // to draw on.
    ASSERT_TRUE(WaitFor([&] { return state.valueReads.load() > 3; }));
    EXPECT_EQ(engine.OnTick(), CAcqEngine::Tick::Recorded);
    engine.Stop();
    ExpectReleased();
    // Begin stores the first record and the tick the second.
    EXPECT_EQ(file.GetRecordCount(), 2);
    float value = 0.0f;
    EXPECT_TRUE(file.GetValue(1, file.GetEndTime(), &value, nullptr));
    EXPECT_EQ(file.GetChannelTotal(3), FakeDeviceState::TotalOf(3));
}

TEST_F(EngineTest, AFileOfThreeRecordsStopsRightAfterTheThird) {
    state.capacity = 3;
    ASSERT_EQ(Setup().result, SetupOutcome::Done);
    engine.Begin();
    EXPECT_EQ(engine.SampleCount(), 1u);
    EXPECT_EQ(engine.OnTick(), CAcqEngine::Tick::Recorded);
    // Begin stored record 1 and the first tick record 2. This tick still stores record 3 and
    // reports the full file in the same call, without waiting for a fourth tick.
    EXPECT_EQ(engine.OnTick(), CAcqEngine::Tick::FileFull);
    ExpectReleased();
    // A late timer tick after the stop must do nothing, so the count below stays at 3.
    EXPECT_EQ(engine.OnTick(), CAcqEngine::Tick::Idle);
    EXPECT_EQ(engine.SampleCount(), 3u);
    EXPECT_EQ(file.GetRecordCount(), 3);
}

TEST_F(EngineTest, AFileThatTheFirstRecordFillsStopsToo) {
    state.capacity = 1;
    ASSERT_EQ(Setup().result, SetupOutcome::Done);
    // The record that Begin stores already fills a capacity of 1, so everything must be released
    // by the time Begin returns, with no tick to do it.
    engine.Begin();
    ExpectReleased();
    EXPECT_EQ(engine.SampleCount(), 1u);
}

TEST_F(EngineTest, LostCommunicationStopsAtTheNextTick) {
    ASSERT_EQ(Setup().result, SetupOutcome::Done);
    engine.Begin();
    EXPECT_EQ(engine.OnTick(), CAcqEngine::Tick::Recorded);
    state.failValues = true;
    // The poll thread notices the loss, and the engine stops only when the next tick sees the
    // flag. Ticking before the flag changes could still record.
    ASSERT_TRUE(WaitFor([&] { return !engine.IsCommunicationOk(); }));
    EXPECT_EQ(engine.OnTick(), CAcqEngine::Tick::CommunicationLost);
    ExpectReleased();
    // One record comes from Begin and one from the good tick; the tick that reports the loss adds
    // none.
    EXPECT_EQ(file.GetRecordCount(), 2);
}

TEST_F(EngineTest, TheEndTimeIsStartPlusRecordsLessOneTimesTheInterval) {
    ASSERT_EQ(Setup(5).result, SetupOutcome::Done);
    engine.Begin();
    EXPECT_EQ(file.GetStartTime(), 1'700'000'000);
    EXPECT_EQ(file.GetEndTime(), file.GetStartTime());
    for (int i = 0; i < 3; ++i)
        engine.OnTick();
    // Begin and three ticks make four records, so the last lies (4 - 1) x 5 = 15 seconds after the
    // start. Stop must leave that time as it is.
    EXPECT_EQ(file.GetEndTime(), 1'700'000'000 + 3 * 5);
    engine.Stop();
    EXPECT_EQ(file.GetEndTime(), 1'700'000'000 + 3 * 5);
}

TEST_F(EngineTest, ACancelAfterTheSetUpFinishedReleasesAndTheNextStartWorks) {
    CTestProgress progress;
    ASSERT_TRUE(engine.StartSetup(line.Param(), progress));
    // Waiting for the finished worker makes the cancel come too late to interrupt it, so
    // FinishSetup has to honour the request and undo a completed set-up.
    ASSERT_TRUE(WaitFor([&] { return progress.finished.load(); }));
    engine.RequestCancel();
    EXPECT_EQ(engine.FinishSetup(view).result, SetupOutcome::Cancelled);
    ExpectReleased();
    EXPECT_FALSE(engine.IsStarted());
    EXPECT_FALSE(TempFileExists());
    EXPECT_TRUE(engine.IsSaved());

    // The earlier cancel request must not carry over into this set-up.
    ASSERT_EQ(Setup().result, SetupOutcome::Done);
    engine.Begin();
    EXPECT_TRUE(engine.IsAcquiring());
    // The cancelled set-up had loaded the driver too, hence two loads.
    EXPECT_EQ(loader.loads, 2);
}

TEST_F(EngineTest, AFailedSetUpLeavesTheUnsavedDataOfTheLastAcquisition) {
    ASSERT_EQ(Setup().result, SetupOutcome::Done);
    engine.Begin();
    engine.OnTick();
    engine.Stop();
    const int64_t end = file.GetEndTime();

    // The driver reports the channel count, so this set-up fails only after the link is open and
    // the driver loaded. The file of the last acquisition must not have been touched by then.
    state.channelCount = 0;
    EXPECT_EQ(Setup().result, SetupOutcome::Failed);
    ExpectReleased();
    EXPECT_FALSE(engine.IsSaved());
    EXPECT_TRUE(TempFileExists());
    EXPECT_EQ(file.GetRecordCount(), 2);
    EXPECT_EQ(file.GetChannelCount(), 4);
    EXPECT_EQ(file.GetEndTime(), end);
    EXPECT_EQ(file.GetChannelName(0), "Tag 0");
}

TEST_F(EngineTest, ATemporaryFileThatCannotBeMadeLeavesNothingToSave) {
    ASSERT_EQ(Setup().result, SetupOutcome::Done);
    engine.Begin();
    engine.Stop();
    // Without unsaved data at this point, the IsSaved check at the end would prove nothing.
    ASSERT_FALSE(engine.IsSaved());

    // Unlike a failure to read the recorder, this one comes when the old temporary file has
    // already been given up, so the earlier records are gone as well.
    state.capacity = 0x7FFFFFFF;  // a file beyond the mappable size
    const SetupOutcome outcome = Setup();
    EXPECT_EQ(outcome.result, SetupOutcome::Failed);
    EXPECT_EQ(outcome.message, kTextTempFileFailed);
    ExpectReleased();
    EXPECT_FALSE(engine.IsStarted());
    EXPECT_FALSE(TempFileExists());
    // The close question has nothing to offer.
    EXPECT_TRUE(engine.IsSaved());
}

TEST_F(EngineTest, AFailedSaveKeepsTheDataUnsaved) {
    ASSERT_EQ(Setup().result, SetupOutcome::Done);
    engine.Begin();
    engine.Stop();
    // The parent folders do not exist, so the file cannot be created. The data must stay unsaved
    // and complete for the second try.
    EXPECT_FALSE(engine.SaveAs(line.Folder() + "missing/folder/a.PLR"));
    EXPECT_FALSE(engine.IsSaved());
    EXPECT_TRUE(engine.SaveAs(line.Folder() + "a.PLR"));
    EXPECT_TRUE(engine.IsSaved());
    CQFile saved;
    ASSERT_TRUE(saved.Open(line.Folder() + "a.PLR"));
    EXPECT_EQ(saved.GetRecordCount(), 1);
}

// The charts write the header of the file being acquired (a channel switched on the strip, a
// unit rewritten when read) while the poll thread stores totals into the channel records.
TEST_F(EngineTest, ChartHeaderWritesWhileAcquiringKeepToTheValuesMutex) {
    CRealtimeSource source(std::make_unique<CQFile>());
    // Works on the source's file instead of the fixture's, so chart writes and poll writes meet in
    // the same header.
    CAcqEngine acquiring(source.File(), clock, sleeper, loader);
    source.SetEngine(&acquiring);
    CTestProgress progress;
    ASSERT_TRUE(acquiring.StartSetup(line.Param(), progress));
    ASSERT_EQ(acquiring.FinishSetup(view).result, SetupOutcome::Done);
    acquiring.Begin();
    ASSERT_TRUE(acquiring.IsAcquiring());
    // Compared after the loop to prove that the poll thread was reading totals while the header
    // was being written.
    const int totalsBefore = state.totalReads.load();
    for (int i = 0; i < 100; ++i) {
        // Switches the channel between 0 and 1; the last round, i = 99, leaves the 1 that is
        // checked at the end.
        source.SetChannelState(1, i % 2);
        EXPECT_TRUE(source.WriteHeader());
        EXPECT_EQ(source.GetUnitText(1), "U1");
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_GT(state.totalReads.load(), totalsBefore);
    acquiring.Stop();
    EXPECT_EQ(source.File().GetChannelTotal(3), FakeDeviceState::TotalOf(3));
    EXPECT_EQ(source.GetChannelState(1), 1);
}

struct SetupFailure {
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    int16_t channelCount;
    bool noDriver;
    bool otherPort;
    uint32_t message;
};

// GoogleTest finds this overload by the argument's type and prints the name instead of the raw
// bytes of the struct.
void PrintTo(const SetupFailure& c, std::ostream* os) {
    *os << c.name;
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second Test base
// beside that of EngineTest.
class EngineSetupFailureTest : public EngineTest,
                               public ::testing::WithParamInterface<SetupFailure> {};

TEST_P(EngineSetupFailureTest, EndsWithItsTextAndReleasesEverything) {
    const SetupFailure& c = GetParam();
    state.channelCount = c.channelCount;
    CFakeLoader none(nullptr);
    // Shares the fixture's file, clock and sleeper but has a loader without a device, so only the
    // driver lookup differs.
    CAcqEngine other(file, clock, sleeper, none);
    CAcqEngine& used = c.noDriver ? other : engine;
    _tagComParam param = line.Param();
    // The line links only COM7 in its folder, so opening this port has to fail.
    if (c.otherPort)
        std::strcpy(param.szPort, "COM9");
    CTestProgress progress;
    ASSERT_TRUE(used.StartSetup(param, progress));
    const SetupOutcome outcome = used.FinishSetup(view);
    EXPECT_EQ(outcome.result, SetupOutcome::Failed);
    EXPECT_EQ(outcome.message, c.message);
    EXPECT_FALSE(used.IsLinkOpen());
    EXPECT_FALSE(loader.IsLoaded());
    EXPECT_FALSE(used.IsStarted());
    EXPECT_FALSE(TempFileExists());
}

// A count of 256 is 0x0100: cut to its low byte it would read as 0 channels. It must be refused
// with the same text as a true zero, and so must 65 channels.
INSTANTIATE_TEST_SUITE_P(
    Causes, EngineSetupFailureTest,
    ::testing::Values(SetupFailure{"PortCannotOpen", 4, false, true, kTextOpenPortFailed},
                      SetupFailure{"NoDriver", 4, true, false, kTextNoDriver},
                      SetupFailure{"NoChannels", 0, false, false, kTextCommFailed},
                      SetupFailure{"CountWhoseLowByteIsZero", 256, false, false, kTextCommFailed},
                      SetupFailure{"RecordBeyondTheValuesBuffer", 65, false, false,
                                   kTextCommFailed}),
    [](const auto& info) { return std::string(info.param.name); });

struct IntervalCase {
    const char* name;
    // Its third character selects the file layout: the 'P' of RZP4HN3555 leaves one byte for the
    // interval, the 'K' of RZK4HN7555 two.
    const char* code;
    int interval;  // "Interval" of the serial settings
    int stored;    // the file's record interval; 0: the set-up refuses it
};

void PrintTo(const IntervalCase& c, std::ostream* os) {
    *os << c.name;
}

class EngineIntervalTest : public EngineTest, public ::testing::WithParamInterface<IntervalCase> {
  protected:
    // GetParam is static, so it can be called here although the parameter base is constructed
    // after EngineTest.
    EngineIntervalTest() : EngineTest(GetParam().code) {}
};

TEST_P(EngineIntervalTest, TheRecordIntervalIsAtLeastOneSecondAndFitsTheHeader) {
    const IntervalCase& c = GetParam();
    const SetupOutcome outcome = Setup(c.interval);
    if (c.stored == 0) {
        EXPECT_EQ(outcome.result, SetupOutcome::Failed);
        EXPECT_EQ(outcome.message, kTextIntervalTooLong);
        // The interval is refused before the driver is asked for, so no load is counted.
        EXPECT_EQ(loader.loads, 0);
        ExpectReleased();
        EXPECT_FALSE(TempFileExists());
        return;
    }
    ASSERT_EQ(outcome.result, SetupOutcome::Done) << outcome.message;
    EXPECT_EQ(file.GetInterval(), c.stored);
    // An interval of -5 is stored as 1 and gives 1000 ms; 65535 gives 65,535,000 ms, which still
    // fits an int.
    EXPECT_EQ(engine.TimerPeriodMs(), c.stored * 1000);
}

// 255 and 65535 are the largest numbers of one and two bytes, so each pair tries the last interval
// that fits and the first that does not.
INSTANTIATE_TEST_SUITE_P(
    Intervals, EngineIntervalTest,
    ::testing::Values(IntervalCase{"ZeroIsOne", "RZP4HN3555", 0, 1},
                      IntervalCase{"NegativeIsOne", "RZP4HN3555", -5, 1},
                      IntervalCase{"OneByteHolds255", "RZP4HN3555", 255, 255},
                      IntervalCase{"OneByteRefuses256", "RZP4HN3555", 256, 0},
                      IntervalCase{"KFamilyHolds65535", "RZK4HN7555", 65535, 65535},
                      IntervalCase{"KFamilyRefuses65536", "RZK4HN7555", 65536, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The record-size byte of a 'K'-family temporary file (block 3, byte 25) holds the bytes of a
// record: channels times the value size.
class EngineRecordSizeTest : public EngineTest, public ::testing::WithParamInterface<uint8_t> {
  protected:
    EngineRecordSizeTest() : EngineTest("RZK4HN7555") {}
};

TEST_P(EngineRecordSizeTest, KFamilyTemporaryFileCountsChannelsTimesValueSize) {
    state.valueSize = GetParam();
    ASSERT_EQ(Setup().result, SetupOutcome::Done);
    const std::vector<uint8_t> bytes = ReadBytes(line.Folder() + "temp.tmp");
    // The 192-byte header and four channel records of 160 bytes end at 832, which puts the byte at
    // 857.
    const size_t recordSize = 192 + 160 * 4 + 25;
    ASSERT_GT(bytes.size(), recordSize);
    // With four channels, a value size of 1 gives 4 and a value size of 2 gives 8.
    EXPECT_EQ(bytes[recordSize], 4 * GetParam());
    EXPECT_EQ(file.m_nRecordBytes, 4 * GetParam());
}

INSTANTIATE_TEST_SUITE_P(ValueSizes, EngineRecordSizeTest, ::testing::Values(1, 2),
                         [](const auto& info) { return "Bytes" + std::to_string(info.param); });

class SilentRecorderTest : public EngineTest {
  protected:
    SilentRecorderTest() : EngineTest("") {}
};

TEST_F(SilentRecorderTest, NoIdentityAnswerIsACommunicationFailure) {
    const SetupOutcome outcome = Setup();
    EXPECT_EQ(outcome.result, SetupOutcome::Failed);
    EXPECT_EQ(outcome.message, kTextCommFailed);
    // The driver's name comes from the identity, so without an answer the loader is not asked.
    EXPECT_EQ(loader.loads, 0);
    ExpectReleased();
}

}  // namespace
