// Acquisition end to end: the recorder simulator of a K-family and of a P-family model on a
// pseudo-terminal, the real plug-ins from IO_Device and the real link; the records saved as a
// native file and read back.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "CSimLine.h"
#include "CTestProgress.h"
#include "acquisition/CAcqEngine.h"
#include "acquisition/CPluginLoader.h"
#include "acquisition/CSystemClock.h"
#include "acquisition/CSystemSleeper.h"
#include "datafile/CQFile.h"
#include "platform/ProgramSettings.h"
#include "recsim/DriverProfiles.h"
#include "settings/ComSettings.h"
#include "settings/ViewSettings.h"

namespace {

struct RecorderCase {
    const char* plugin;
    size_t tagWidth;
    bool statesFromRecorder;
};

void PrintTo(const RecorderCase& c, std::ostream* os) {
    *os << c.plugin;
}

bool PluginInMemory(const std::string& plugin) {
    const std::string path = GetProgramFolder() + "IO_Device/" + plugin + "/" + plugin + ".so";
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle != nullptr)
        dlclose(handle);
    return handle != nullptr;
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stored 16-bit value of a channel in a saved native file: records one after another in
// the K family, channel after channel otherwise.
int16_t StoredValue(const std::vector<uint8_t>& bytes, const CQFile& file, int ch, int record) {
    const int n = file.GetChannelCount();
    const bool k = file.m_szModel[2] == 'K';
    const size_t slot = k ? size_t(record) * n + ch : size_t(ch) * file.GetRecordCount() + record;
    const size_t offset = CQFile::kHeaderSize + size_t{CQFile::kRecordSize} * n + slot * 2;
    int16_t value = 0;
    std::memcpy(&value, bytes.data() + offset, 2);
    return value;
}

class EndToEndTest : public ::testing::TestWithParam<RecorderCase> {
  protected:
    void SetUp() override {
        SetDefaultView(view);
        content =
            StandardRecorderContent(GetParam().plugin, DriverProfileChannels(GetParam().plugin));
        if (content.channels.size() > 14)
            content.channels.resize(14);
        ASSERT_TRUE(MakeDriverProfile(GetParam().plugin, content, &profile));
    }

    SetupOutcome Setup(CAcqEngine& engine, const CSimLine& line, CTestProgress& progress) {
        if (!engine.StartSetup(line.Param(), progress))
            return SetupOutcome::Fail(0);
        return engine.FinishSetup(view);
    }

    SimRecorderContent content;
    CRecorderProfile profile;
    CPluginLoader loader;
    CSystemClock clock;
    CSystemSleeper sleeper;
    CQFile file;
    _tagViewDef view{};
};

TEST_P(EndToEndTest, RecordsSavesAndReadsBackWhatTheRecorderHolds) {
    CSimLine line(profile, true);
    ASSERT_TRUE(line.IsReady());
    CAcqEngine engine(file, clock, sleeper, loader);
    CTestProgress progress;
    const SetupOutcome outcome = Setup(engine, line, progress);
    ASSERT_EQ(outcome.result, SetupOutcome::Done) << outcome.message;
    EXPECT_TRUE(PluginInMemory(GetParam().plugin));
    engine.Begin();
    ASSERT_TRUE(engine.IsAcquiring());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(engine.OnTick(), CAcqEngine::Tick::Recorded);
    engine.Stop();
    EXPECT_FALSE(engine.IsLinkOpen());
    EXPECT_FALSE(PluginInMemory(GetParam().plugin));
    ASSERT_TRUE(engine.SaveAs(line.Folder() + "live.PLR"));

    CQFile saved;
    ASSERT_TRUE(saved.Open(line.Folder() + "live.PLR"));
    const int n = static_cast<int>(content.channels.size());
    ASSERT_EQ(saved.GetChannelCount(), n);
    EXPECT_EQ(saved.GetRecordCount(), 4);
    EXPECT_EQ(saved.GetDeviceName(), content.deviceName);
    EXPECT_EQ(saved.GetInterval(), 1);
    EXPECT_EQ(saved.GetEndTime() - saved.GetStartTime(), 3);
    const std::vector<uint8_t> bytes = ReadBytes(line.Folder() + "live.PLR");
    for (int ch = 0; ch < n; ++ch) {
        SCOPED_TRACE(ch);
        const SimChannel& sim = content.channels[static_cast<size_t>(ch)];
        const _tagChnlInfo& info = saved.m_Chnl[ch];
        EXPECT_EQ(saved.GetChannelName(ch), sim.tag.substr(0, GetParam().tagWidth));
        EXPECT_EQ(info.nType, sim.signalType);
        EXPECT_EQ(info.nState, GetParam().statesFromRecorder && !sim.inUse ? 2 : 1);
        // Range limits carry the layout's own decimal places; the alarm settings are as stored.
        for (int k = 0; k < 7; ++k) {
            const ChannelSetting places[] = {kRangeLow,  kRangeHigh,     kAlarmLowLow, kAlarmLow,
                                             kAlarmHigh, kAlarmHighHigh, kHysteresis};
            const _tagByteFloat& got = info.bfSetting[places[k]];
            EXPECT_EQ(static_cast<int16_t>(got.nLow | got.nHigh << 8), sim.settings[k].value) << k;
            if (k >= 2) {
                EXPECT_EQ(got.nDecimals, sim.settings[k].decimals) << k;
            }
        }
        for (int record = 0; record < 4; ++record)
            EXPECT_EQ(StoredValue(bytes, saved, ch, record), static_cast<int16_t>(sim.value));
    }
}

TEST_P(EndToEndTest, CancelAtChannelThreeClosesThePortAndFreesThePlugin) {
    CSimLine line(profile, true);
    ASSERT_TRUE(line.IsReady());
    CAcqEngine engine(file, clock, sleeper, loader);
    CTestProgress progress;
    progress.onChannel = [&](int number) {
        if (number == 3)
            engine.RequestCancel();
    };
    EXPECT_EQ(Setup(engine, line, progress).result, SetupOutcome::Cancelled);
    EXPECT_EQ(progress.Channels(), (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(engine.IsLinkOpen());
    EXPECT_FALSE(PluginInMemory(GetParam().plugin));
    EXPECT_TRUE(engine.IsSaved());

    CTestProgress again;
    EXPECT_EQ(Setup(engine, line, again).result, SetupOutcome::Done);
    EXPECT_TRUE(PluginInMemory(GetParam().plugin));
}

TEST_P(EndToEndTest, AMissingPluginIsNoDriver) {
    CSimLine line(profile, false);
    ASSERT_TRUE(line.IsReady());
    CAcqEngine engine(file, clock, sleeper, loader);
    CTestProgress progress;
    const SetupOutcome outcome = Setup(engine, line, progress);
    EXPECT_EQ(outcome.result, SetupOutcome::Failed);
    EXPECT_EQ(outcome.message, kTextNoDriver);
    EXPECT_FALSE(engine.IsLinkOpen());
}

INSTANTIATE_TEST_SUITE_P(Families, EndToEndTest,
                         ::testing::Values(RecorderCase{"K4HN7", 16, true},
                                           RecorderCase{"P4HN3", 12, false}),
                         [](const auto& info) { return std::string(info.param.plugin); });

// A recorder that, once acquisition runs, refuses every request with an exception reply or
// falls silent, at the serial settings' defaults (9600 baud: a five-byte reply would hold the
// read for 20.85 s). The user-interface thread's calls stay short, and the lost communication
// is reported after the fifth failed pass.
using Clock = std::chrono::steady_clock;

long ElapsedMs(Clock::time_point since) {
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

// Generous against a loaded machine, far below the reads a refusing recorder used to hold.
constexpr long kPromptMs = 1500;

struct RefusalCase {
    const char* name;
    SimFaultKind fault;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class RefusingRecorderTest : public ::testing::TestWithParam<RefusalCase> {
  protected:
    void SetUp() override {
        SetDefaultView(view);
        ASSERT_TRUE(MakeDriverProfile("P4HN3", StandardRecorderContent("P4HN3", 2), &profile));
        line = std::make_unique<CSimLine>(profile, true);
        ASSERT_TRUE(line->IsReady());
    }

    // Sets up at the default serial settings with the given read retry count.
    void SetUpAcquisition(int32_t retries) {
        _tagComParam param = DefaultComParam();
        std::strcpy(param.szPort, "COM7");
        param.nAddress = profile.station;
        param.nReadErrorTimes = retries;
        CTestProgress progress;
        ASSERT_TRUE(engine.StartSetup(param, progress));
        ASSERT_EQ(engine.FinishSetup(view).result, SetupOutcome::Done);
    }

    void Refuse() { line->Sim().QueueFault({GetParam().fault}, 1 << 20); }

    void BeginPromptly() {
        const Clock::time_point start = Clock::now();
        engine.Begin();
        EXPECT_LT(ElapsedMs(start), kPromptMs) << "the first value read";
        ASSERT_TRUE(engine.IsAcquiring());
    }

    CRecorderProfile profile;
    std::unique_ptr<CSimLine> line;
    CPluginLoader loader;
    CSystemClock clock;
    CSystemSleeper sleeper;
    CQFile file;
    _tagViewDef view{};
    CAcqEngine engine{file, clock, sleeper, loader};
};

// Eight attempts a page: a value read the stop waited out would take 2.8 s (refused) or 4 s
// (silent).
TEST_P(RefusingRecorderTest, StopReturnsWithinASecond) {
    SetUpAcquisition(8);
    BeginPromptly();
    Refuse();
    std::this_thread::sleep_for(std::chrono::milliseconds(400));  // the poll thread mid-read
    const Clock::time_point start = Clock::now();
    engine.Stop();
    EXPECT_LT(ElapsedMs(start), kPromptMs);
    EXPECT_FALSE(engine.IsLinkOpen());
    EXPECT_FALSE(PluginInMemory("P4HN3"));
}

// The sampling timer's one-second ticks: the fifth consecutive failed pass (two attempts at
// 150 + 200 ms each, the silent one 145 ms more, and the 100 ms pause) comes four to seven
// seconds into the acquisition.
TEST_P(RefusingRecorderTest, LostCommunicationIsReportedAfterFiveFailedPasses) {
    SetUpAcquisition(DefaultComParam().nReadErrorTimes);
    Refuse();
    const Clock::time_point begun = Clock::now();
    BeginPromptly();
    CAcqEngine::Tick tick = CAcqEngine::Tick::Recorded;
    for (int i = 0; i < 12 && tick == CAcqEngine::Tick::Recorded; ++i) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const Clock::time_point start = Clock::now();
        tick = engine.OnTick();
        EXPECT_LT(ElapsedMs(start), kPromptMs);
    }
    EXPECT_EQ(tick, CAcqEngine::Tick::CommunicationLost);
    EXPECT_LT(ElapsedMs(begun), 10000);
    EXPECT_FALSE(engine.IsAcquiring());
    EXPECT_FALSE(engine.IsLinkOpen());
}

INSTANTIATE_TEST_SUITE_P(Refusals, RefusingRecorderTest,
                         ::testing::Values(RefusalCase{"Exception", SimFaultKind::Exception},
                                           RefusalCase{"Silence", SimFaultKind::Silence}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
