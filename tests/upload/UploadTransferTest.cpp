// Uploads from simulated recorders of all four designs over a pseudo-terminal, read back
// from the file they leave.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <thread>

#include "FileSizeLimit.h"
#include "UploadRig.h"
#include "datafile/CQFile.h"
#include "lang/Resources.h"
#include "recsim/DriverProfiles.h"
#include "settings/ComSettings.h"
#include "upload/CUploadSession.h"

namespace {

_tagViewDef ViewDefaults() {
    _tagViewDef view{};
    view.nXMode = 1;
    view.nYMode = 1;
    view.fYLow = -10.0f;
    view.fYHigh = 90.0f;
    view.nXGrids = 6;
    view.nYGrids = 5;
    view.clrGrid = 0x00808080;
    view.clrBk = 0x00102030;
    for (uint32_t i = 0; i < 8; ++i)
        view.clrChnl[i] = 0x00010101 * (i + 1);
    return view;
}

struct Packed {
    int16_t value;
    uint8_t decimals;
};

// The seven settings the file should carry, in its slot order (range low, range high,
// low-low, high-high, low, high, hysteresis).
std::array<Packed, 7> ExpectedSettings(const std::string& plugin, const SimChannel& c) {
    const auto& s = c.settings;
    std::array<Packed, 7> out{};
    const int order[7] = {0, 1, 2, 5, 3, 4, 6};
    for (int k = 0; k < 7; ++k)
        out[k] = {s[order[k]].value, s[order[k]].decimals};
    if (plugin == "K77U3") {
        out[1].decimals = s[0].decimals;  // one decimal count for both range ends
    } else if (plugin[0] == 'K' && plugin != "K6HN7" && plugin[2] != 'J' && c.signalType != 0 &&
               c.signalType != 'P') {
        // The K layout's range rule; the K layout with P settings keeps them as stored.
        out[0].decimals = c.alternateDecimals[0];
        out[1].decimals = c.alternateDecimals[1];
    }
    return out;
}

struct UploadCase {
    const char* name;
    const char* plugin;
    const char* identity;  // the recorder's own identity when null
    bool wideTotals;       // 64-bit totals; else the low 32 bits, unsigned
    int channels;
    int interval;
    uint32_t ringPointer;
    int64_t startBack;  // chosen start and end, seconds before the newest record
    int64_t endBack;
    int64_t records;  // records the aligned range holds
    int requests;     // history and block requests of the transfer
};

void PrintTo(const UploadCase& c, std::ostream* os) {
    *os << c.name;
}

class UploadTransfer : public ::testing::TestWithParam<UploadCase> {
  protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(LoadLanguageLibraryFrom(TAVLO_DIST_DIR "Language/chinese.so"));
    }
};

// Identifies, plans, prepares and transfers; returns the prepared range.
UploadRange Upload(CUploadSession& session, UploadRig& rig, int64_t startBack, int64_t endBack,
                   const std::string& path, UploadOutcome* outcome,
                   RecordingProgress* transferProgress = nullptr) {
    const int64_t last = rig.History().last;
    UploadRange range{};
    EXPECT_EQ(session.PlanRange(false, last - startBack, last - endBack, &range),
              UploadRangeCheck::Ok);
    EXPECT_TRUE(session.ReadStation());
    RecordingProgress progress;
    EXPECT_EQ(session.Prepare(path, range, ViewDefaults(), progress), PrepareResult::Prepared);
    session.ClearCancel();
    rig.Sim().ClearLog();
    RecordingProgress transfer;
    *outcome = session.Transfer(session.Job(), transferProgress ? *transferProgress : transfer);
    return range;
}

int HistoryRequests(CRecorderSim& sim) {
    int count = 0;
    for (const SimLogEntry& entry : sim.Log())
        count += entry.request.function == 0x13 ? 1 : 0;
    return count;
}

uint16_t Little16(const std::vector<uint8_t>& bytes, size_t at) {
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

// Where a value lies on its channel's range, in percent: on a logarithmic channel, on the
// range's decades. A linear percent carries the displayed decimals, so it may differ from the
// exact place by half a step of them.
double PlaceOnRange(const CQFile& file, int ch, float value) {
    const double low = file.GetRangeLow(ch);
    const double high = file.GetRangeHigh(ch);
    const uint8_t type = file.m_Chnl[ch].nType;
    if (type == kSignalLinear || type == kSignalLinearP)
        return (value - low) * 100.0 / (high - low);
    return (std::log10(double{value}) - std::log10(low)) * 100.0 /
           (std::log10(high) - std::log10(low));
}

TEST_P(UploadTransfer, FileHoldsTheRecordersHistory) {
    const UploadCase& c = GetParam();
    UploadRig rig(HistoryOf(c.plugin, c.channels, c.interval, c.ringPointer));
    if (c.identity != nullptr)
        rig.Sim().EditProfile([&c](CRecorderProfile& profile) { profile.identity = c.identity; });
    CUploadSession session;
    ASSERT_EQ(session.Identify(rig.Param()), IdentifyResult::Identified);
    EXPECT_EQ(session.LastRecordTime(), kNewestRecord);
    EXPECT_EQ(session.FirstRecordTime(), SimHistoryFirst(rig.History()));
    const std::string path = rig.File("up.PLR");
    UploadOutcome outcome;
    RecordingProgress progress;
    const UploadRange range =
        Upload(session, rig, c.startBack, c.endBack, path, &outcome, &progress);
    ASSERT_EQ(outcome.end, UploadEnd::Done);
    EXPECT_TRUE(session.IsLinkOpen());
    EXPECT_EQ(HistoryRequests(rig.Sim()), c.requests);
    ASSERT_FALSE(progress.ranges.empty());
    EXPECT_EQ(progress.positions.back(), progress.ranges.back());
    // The history designs clear the estimate at the end; the block design keeps its last.
    ASSERT_FALSE(progress.texts.empty());
    EXPECT_EQ(progress.texts.back().empty(),
              c.plugin[0] == 'K' && std::string(c.plugin) != "K6HN7");

    CQFile file;
    ASSERT_TRUE(file.Open(path));
    EXPECT_EQ(file.GetStartTime(), range.start);
    EXPECT_EQ(file.GetEndTime(), range.end);
    EXPECT_EQ(file.GetRecordCount(), c.records);
    EXPECT_EQ(file.GetInterval(), c.interval);
    EXPECT_EQ(file.GetChannelCount(), c.channels);
    EXPECT_EQ(file.GetDeviceAddress(), rig.History().station);
    const SimRecorderContent content = StandardRecorderContent(c.plugin, c.channels);
    const bool block = std::string(c.plugin) == "K77U3";
    EXPECT_EQ(file.GetDeviceName(), block ? "BOILER-HOUSE-000" : "BOILER-HOUSE-0003");
    for (int ch = 0; ch < c.channels; ++ch) {
        const SimChannel& sim = content.channels[ch];
        const _tagChnlInfo& info = file.m_Chnl[ch];
        const bool pLayout = c.plugin[0] == 'P' || std::string(c.plugin) == "K6HN7";
        const size_t tagWidth = pLayout ? 12 : 16;
        EXPECT_EQ(file.GetChannelName(ch), sim.tag.substr(0, tagWidth)) << ch;
        const auto expected = ExpectedSettings(c.plugin, sim);
        for (int k = 0; k < 7; ++k) {
            const auto value =
                static_cast<int16_t>(info.bfSetting[k].nLow | info.bfSetting[k].nHigh << 8);
            EXPECT_EQ(value, expected[k].value) << "channel " << ch << " setting " << k;
            EXPECT_EQ(info.bfSetting[k].nDecimals, expected[k].decimals)
                << "channel " << ch << " setting " << k;
        }
        EXPECT_EQ(info.nTotal, c.wideTotals ? sim.total : int64_t{static_cast<uint32_t>(sim.total)})
            << ch;
        EXPECT_EQ(info.clrChnl, ViewDefaults().clrChnl[ch % 8]);
    }

    // Every value, at the place the file's own layout gives it.
    const std::vector<uint8_t> bytes = ReadFileBytes(path);
    const size_t values = 256 + 160 * static_cast<size_t>(c.channels);
    const bool recordMajor = file.m_szModel[2] == 'K';
    for (int64_t r = 0; r < c.records; ++r) {
        for (int ch = 0; ch < c.channels; ++ch) {
            const size_t slot = recordMajor ? r * c.channels + ch : ch * c.records + r;
            ASSERT_EQ(Little16(bytes, values + 2 * slot),
                      HistoryValue(c.plugin, ch, range.start + r * c.interval))
                << "record " << r << " channel " << ch;
        }
    }
    // What the file shows of them: finite values on each channel's measuring range, each
    // percent the value's place on it (on a logarithmic range, on its decades).
    for (int ch = 0; ch < c.channels; ++ch) {
        const float low = file.GetRangeLow(ch);
        const float high = file.GetRangeHigh(ch);
        for (int64_t r = 0; r < c.records; ++r) {
            float value = 0.0f;
            float percent = -1.0f;
            ASSERT_TRUE(file.GetValue(ch, range.start + r * c.interval, &value, &percent));
            ASSERT_TRUE(std::isfinite(value) && low <= value && value <= high)
                << "record " << r << " channel " << ch << ": " << value << " outside " << low
                << " .. " << high;
            ASSERT_NEAR(percent, PlaceOnRange(file, ch, value), 0.1)
                << "record " << r << " channel " << ch << ": " << value << " on " << low << " .. "
                << high;
        }
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(FourDesigns, UploadTransfer, ::testing::Values(
    // ASCII P family, family list 0: unaligned ends move onto the record grid.
    UploadCase{"BlocksOfTheAsciiFamily", "P4HN3", nullptr, false, 3, 10, 1000, 2997, 3, 299, 3 * 3},
    // K6 across the ring's end: the first block is 116 records of the tail and 12 of the
    // head, the second 72 more.
    UploadCase{"BlocksAcrossTheRingEnd", "K6HN7", nullptr, false, 2, 5, 83, 199 * 5, 0, 200, 2 * 2 + 2},
    // The first block ends exactly at the ring's end: one read, not two.
    UploadCase{"BlockEndingAtTheRingEnd", "K6HN7", nullptr, false, 2, 5, 71, 199 * 5, 0, 200, 2 * 2},
    // Family list 1, the ring's end inside the second block: 128 records, then 71 of the
    // tail and 57 of the head, then the last 44.
    UploadCase{"BlocksWrapInALaterBlock", "P6HN7", nullptr, false, 2, 5, 100, 299 * 5, 0, 300, 2 * 4},
    // K family by calendar time: 5 channels make 24 records a request, the last 4.
    UploadCase{"HistoryByTime", "K4HN7", nullptr, true, 5, 2, 0, 99 * 2, 0, 100, 5},
    // Seventh character '3': 32-bit totals from register 36.
    UploadCase{"HistoryByTimeWith32BitTotals", "K4HN3", nullptr, false, 3, 10, 0, 59 * 10, 0, 60, 2},
    // An extended model: 64-bit totals from register 48 although its seventh character is '3'.
    UploadCase{"ExtendedModelTotalsAtRegister48", "K4HD7", "RZK49U3555", true, 3, 10, 0, 59 * 10, 0, 60, 2},
    // Descriptors at 0xC046 with the settings where the P layout keeps them: 40 records a
    // request for 3 channels.
    UploadCase{"HistoryByTimeWithPSettings", "K4JN7", nullptr, true, 3, 10, 0, 59 * 10, 0, 60, 2},
    // Four-channel model by record time: 65 records are 30, 30 and 5.
    UploadCase{"HistoryByIndexNotAMultipleOf30", "K77U3", nullptr, false, 3, 30, 0, 64 * 30, 0, 65, 3}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(UploadTransferEnds, StartEqualToEndWritesOneRecordPerChannel) {
    UploadRig rig(HistoryOf("P6HN7", 2, 60, 5));
    CUploadSession session;
    ASSERT_EQ(session.Identify(rig.Param()), IdentifyResult::Identified);
    UploadOutcome outcome;
    const std::string path = rig.File("one.PLR");
    Upload(session, rig, 600, 600, path, &outcome);
    ASSERT_EQ(outcome.end, UploadEnd::Done);
    CQFile file;
    ASSERT_TRUE(file.Open(path));
    EXPECT_EQ(file.GetRecordCount(), 1);
    EXPECT_EQ(file.m_nCapacity, 1u);
    EXPECT_EQ(file.m_nRequested, 0u);
}

// Replies that lack their last records, in both history forms, are asked again.
TEST(UploadTransferEnds, ShortHistoryRepliesAreRetriedNeverWritten) {
    for (const char* plugin : {"K4HN7", "K77U3"}) {
        UploadRig rig(HistoryOf(plugin, 2, 30));
        CUploadSession session;
        ASSERT_EQ(session.Identify(rig.Param()), IdentifyResult::Identified) << plugin;
        UploadRange range{};
        ASSERT_EQ(session.PlanRange(false, kNewestRecord - 40 * 30, kNewestRecord, &range),
                  UploadRangeCheck::Ok);
        ASSERT_TRUE(session.ReadStation());
        RecordingProgress progress;
        const std::string path = rig.File("up.PLR");
        ASSERT_EQ(session.Prepare(path, range, ViewDefaults(), progress), PrepareResult::Prepared);
        rig.Sim().QueueFault({SimFaultKind::ShortReply, 4}, 3);
        session.ClearCancel();
        ASSERT_EQ(session.Transfer(session.Job(), progress).end, UploadEnd::Done) << plugin;
        const std::vector<uint8_t> bytes = ReadFileBytes(path);
        const size_t values = 256 + 160 * 2;
        for (int r = 0; r < 41; ++r) {
            for (int ch = 0; ch < 2; ++ch)
                ASSERT_EQ(Little16(bytes, values + 2 * (2 * r + ch)),
                          HistoryValue(plugin, ch, range.start + r * 30))
                    << plugin << " record " << r;
        }
    }
}

// An identity whose text is empty (its first byte is zero) is no answer: the next probe is
// asked, and with none left the recorder stays unidentified and the port is let go.
TEST(UploadIdentification, EmptyIdentityTextAsksTheNextProbe) {
    const struct {
        const char* plugin;
        std::string identity;
    } rows[] = {{"P4HN3", std::string("\0RZP8R", 6)}, {"K4HN7", std::string("\0ZK4HN7555", 10)}};
    for (const auto& row : rows) {
        UploadRig rig(HistoryOf(row.plugin, 2, 10));
        rig.Sim().EditProfile(
            [&row](CRecorderProfile& profile) { profile.identity = row.identity; });
        CUploadSession session;
        EXPECT_EQ(session.Identify(rig.Param()), IdentifyResult::NoAnswer) << row.plugin;
        EXPECT_FALSE(session.IsIdentified()) << row.plugin;
        int probes = 0;
        for (const SimLogEntry& entry : rig.Sim().Log())
            probes += entry.request.function == 0x41 ? 1 : 0;
        EXPECT_EQ(probes, 3) << row.plugin;
        EXPECT_FALSE(session.IsLinkOpen()) << row.plugin;
    }
}

// Identifies the rig's recorder and plans the records of its last 100 seconds.
void IdentifyAndPlanLastRecords(UploadRig& rig, CUploadSession& session, UploadRange* range) {
    ASSERT_EQ(session.Identify(rig.Param()), IdentifyResult::Identified);
    ASSERT_EQ(session.PlanRange(false, kNewestRecord - 100, kNewestRecord, range),
              UploadRangeCheck::Ok);
}

TEST(UploadPreparation, FileThatCannotBeCreatedKeepsTheLink) {
    UploadRig rig(HistoryOf("K4HN3", 2, 10));
    CUploadSession session;
    UploadRange range{};
    ASSERT_NO_FATAL_FAILURE(IdentifyAndPlanLastRecords(rig, session, &range));
    ASSERT_TRUE(session.ReadStation());
    RecordingProgress progress;
    EXPECT_EQ(session.Prepare(rig.File("missing/up.PLR"), range, ViewDefaults(), progress),
              PrepareResult::CreateFailed);
    EXPECT_TRUE(session.IsLinkOpen());
    EXPECT_TRUE(session.IsIdentified());
}

// A K-family model whose totals width the upload does not know.
TEST(UploadPreparation, ConfigurationFailureDeletesTheFileAndAsksForIdentification) {
    UploadRig rig(HistoryOf("K4HN3", 2, 10));
    CUploadSession session;
    UploadRange range{};
    ASSERT_NO_FATAL_FAILURE(IdentifyAndPlanLastRecords(rig, session, &range));
    rig.Sim().EditProfile([](CRecorderProfile& profile) { profile.identity = "RZK4HN5555"; });
    RecordingProgress progress;
    const std::string path = rig.File("up.PLR");
    EXPECT_EQ(session.Prepare(path, range, ViewDefaults(), progress), PrepareResult::ConfigFailed);
    EXPECT_FALSE(FileExists(path));
    EXPECT_FALSE(session.IsLinkOpen());
    EXPECT_FALSE(session.IsIdentified());
    rig.Sim().EditProfile([](CRecorderProfile& profile) { profile.identity = "RZK4HN3555"; });
    ASSERT_EQ(session.Identify(rig.Param()), IdentifyResult::Identified);
    EXPECT_EQ(session.Prepare(path, range, ViewDefaults(), progress), PrepareResult::Prepared);
}

// A recorder answering like the K family under a model text of another family would get a
// file laid out channel by channel for records that come record by record: refused.
TEST(UploadPreparation, HistoryByTimeNeedsAKModelText) {
    UploadRig rig(HistoryOf("D7HY3", 2, 10));
    CUploadSession session;
    UploadRange range{};
    ASSERT_NO_FATAL_FAILURE(IdentifyAndPlanLastRecords(rig, session, &range));
    RecordingProgress progress;
    const std::string path = rig.File("up.PLR");
    EXPECT_EQ(session.Prepare(path, range, ViewDefaults(), progress), PrepareResult::ConfigFailed);
    EXPECT_FALSE(FileExists(path));
}

// Cancelling, four failed reads and a full disk end the same way: no new file, an older file
// of the name byte for byte as it was, the link still open, and the next upload needs no new
// identification. The parameter: an older file of the name exists.
class UploadTransferFailure : public ::testing::TestWithParam<bool> {
  protected:
    UploadTransferFailure() : rig(HistoryOf("K6HN7", 2, 10, 400)) {}

    void SetUp() override {
        if (GetParam()) {
            WriteText(path, "an older upload of this name");
            older = ReadFileBytes(path);
        }
        ASSERT_EQ(session.Identify(rig.Param()), IdentifyResult::Identified);
        UploadRange range{};
        ASSERT_EQ(session.PlanRange(false, kNewestRecord - 3000, kNewestRecord, &range),
                  UploadRangeCheck::Ok);
        RecordingProgress prepare;
        ASSERT_EQ(session.Prepare(path, range, ViewDefaults(), prepare), PrepareResult::Prepared);
        session.ClearCancel();
    }

    void ExpectNextUploadWorks() {
        session.ClearCancel();  // as the dialog does once its worker ended
        // A read a cancel cut short may still be answered; the next request discards the late
        // answer once it is in, as when a user starts again.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        if (GetParam())
            EXPECT_EQ(ReadFileBytes(path), older);
        else
            EXPECT_FALSE(FileExists(path));
        for (const auto& entry : std::filesystem::directory_iterator(rig.Folder()))
            EXPECT_NE(entry.path().filename().string()[0], '.') << "left behind: " << entry.path();
        EXPECT_TRUE(session.IsLinkOpen());
        UploadOutcome again;
        Upload(session, rig, 100, 0, rig.File("again.PLR"), &again);
        EXPECT_EQ(again.end, UploadEnd::Done);
    }

    UploadRig rig;
    CUploadSession session;
    const std::string path = rig.File("partial.PLR");
    std::vector<uint8_t> older;
};

TEST_P(UploadTransferFailure, CancelInTheMiddleWritesNoFile) {
    RecordingProgress progress;
    progress.cancelAt = 3;  // the second channel of the second block
    progress.onCancel = [this] { session.RequestCancel(); };
    rig.Sim().ClearLog();
    const UploadOutcome outcome = session.Transfer(session.Job(), progress);
    EXPECT_EQ(outcome.end, UploadEnd::Cancelled);
    EXPECT_EQ(progress.positions.back(), 0);
    // The cancel cut the block's read short: its request went out once at most.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_LE(HistoryRequests(rig.Sim()), 4);
    ExpectNextUploadWorks();
}

TEST_P(UploadTransferFailure, CancelFromAnotherThreadStopsTheWorker) {
    RecordingProgress progress;
    std::thread worker([&] {
        const UploadOutcome outcome = session.Transfer(session.Job(), progress);
        EXPECT_EQ(outcome.end, UploadEnd::Cancelled);
    });
    session.RequestCancel();
    worker.join();
    ExpectNextUploadWorks();
}

TEST_P(UploadTransferFailure, FourFailedAttemptsWriteNoFile) {
    rig.Sim().QueueFault({SimFaultKind::Silence}, 4);
    rig.Sim().ClearLog();
    RecordingProgress progress;
    const UploadOutcome outcome = session.Transfer(session.Job(), progress);
    EXPECT_EQ(outcome.end, UploadEnd::CommFailed);
    const auto log = rig.Sim().Log();
    ASSERT_EQ(log.size(), 4u);
    for (const SimLogEntry& entry : log)
        EXPECT_EQ(entry.request.data, log.front().request.data);
    ExpectNextUploadWorks();
}

// A disk that fills up: the file may not grow beyond its header.
TEST_P(UploadTransferFailure, WriteFailureWritesNoFile) {
    RecordingProgress progress;
    UploadOutcome outcome;
    {
        FileSizeLimit full(256 + 160 * 2 + 100);
        outcome = session.Transfer(session.Job(), progress);
    }
    EXPECT_EQ(outcome.end, UploadEnd::WriteFailed);
    ExpectNextUploadWorks();
}

TEST_P(UploadTransferFailure, ShortBlockIsRetriedNeverWritten) {
    rig.Sim().QueueFault({SimFaultKind::ShortReply, 2}, 3);
    RecordingProgress progress;
    ASSERT_EQ(session.Transfer(session.Job(), progress).end, UploadEnd::Done);
    CQFile file;
    ASSERT_TRUE(file.Open(path));
    const std::vector<uint8_t> bytes = ReadFileBytes(path);
    const size_t values = 256 + 160 * 2;
    for (int64_t r = 0; r < file.GetRecordCount(); ++r)
        ASSERT_EQ(Little16(bytes, values + 2 * r),
                  HistoryValue(rig.History().plugin, 0, file.GetStartTime() + r * 10));
}

INSTANTIATE_TEST_SUITE_P(OlderFile, UploadTransferFailure, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Kept" : "None"; });

int IdentityRequests(CRecorderSim& sim) {
    int probes = 0;
    for (const SimLogEntry& entry : sim.Log())
        probes += entry.request.function == 0x41 ? 1 : 0;
    return probes;
}

// A recorder restarted behind the port name of a line the session holds (its pseudo-terminal
// gone, a new one in its place): the next identification opens the port afresh and finds the
// recorder, whichever probe it answers, with the history it found before.
TEST(UploadIdentification, ALineWhoseDeviceIsGoneIsOpenedAfreshAndAskedAgain) {
    for (const char* plugin : {"P4HN3", "K6HN7", "K4HN7", "K77U3"}) {
        SCOPED_TRACE(plugin);
        UploadRig rig(HistoryOf(plugin, 2, 10));
        CUploadSession session;
        ASSERT_EQ(session.Identify(rig.Param()), IdentifyResult::Identified);
        const int64_t first = session.FirstRecordTime();
        const int64_t last = session.LastRecordTime();
        rig.Unplug();
        rig.Plug();
        rig.Sim().ClearLog();
        EXPECT_EQ(session.Identify(rig.Param()), IdentifyResult::Identified);
        EXPECT_EQ(session.FirstRecordTime(), first);
        EXPECT_EQ(session.LastRecordTime(), last);
        EXPECT_TRUE(session.IsLinkOpen());
        EXPECT_EQ(DescriptorsOn(rig.Line()), 2) << "the simulator's and the session's";
    }
}

// A cancel from another thread while the probes wait on the gone line ends the identification
// there: the recorder behind the port name now is not asked, and the port is let go.
TEST(UploadIdentification, CancelOnAGoneLineAsksNothingMore) {
    using Clock = std::chrono::steady_clock;
    UploadRig rig(HistoryOf("P4HN3", 2, 10));
    CUploadSession session;
    ASSERT_EQ(session.Identify(rig.Param()), IdentifyResult::Identified);
    rig.Unplug();
    rig.Plug();
    rig.Sim().ClearLog();
    std::thread identify(
        [&] { EXPECT_EQ(session.Identify(rig.Param()), IdentifyResult::NoAnswer); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const Clock::time_point cancelled = Clock::now();
    session.RequestCancel();
    identify.join();
    EXPECT_LT(Clock::now() - cancelled, std::chrono::seconds(1));
    EXPECT_EQ(IdentityRequests(rig.Sim()), 0);
    EXPECT_FALSE(session.IsLinkOpen());
    EXPECT_EQ(DescriptorsOn(rig.Line()), 1) << "the simulator's alone";
}

// At the serial settings' defaults a recorder that stops answering holds an identification for
// seconds and a read for the second step's 21 s; a cancel from another thread ends either at
// once, also one asked while the identification is still opening the port, and once taken
// back the link works again without a new identification.
TEST(UploadCancel, InterruptsIdentificationAndTransferOnAnotherThread) {
    using Clock = std::chrono::steady_clock;
    UploadRig rig(HistoryOf("K6HN7", 2, 10, 400));
    _tagComParam param = DefaultComParam();
    std::strcpy(param.szPort, "COM5");
    CUploadSession session;
    const auto cancelLater = [&session](Clock::time_point* cancelled) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        *cancelled = Clock::now();
        session.RequestCancel();
    };

    rig.Sim().SetStandingFault({SimFaultKind::Silence}, -1);
    Clock::time_point cancelled = Clock::now();
    session.RequestCancel();  // before the port is opened
    EXPECT_NE(session.Identify(param), IdentifyResult::Identified);
    EXPECT_LT(Clock::now() - cancelled, std::chrono::seconds(1));
    session.ClearCancel();

    std::thread identify([&] { EXPECT_NE(session.Identify(param), IdentifyResult::Identified); });
    cancelLater(&cancelled);
    identify.join();
    EXPECT_LT(Clock::now() - cancelled, std::chrono::seconds(1));
    session.ClearCancel();

    rig.Sim().SetStandingFault({}, -1);
    ASSERT_EQ(session.Identify(param), IdentifyResult::Identified);
    UploadRange range{};
    ASSERT_EQ(session.PlanRange(true, 0, 0, &range), UploadRangeCheck::Ok);
    const std::string path = rig.File("cut.PLR");
    RecordingProgress prepare;
    ASSERT_EQ(session.Prepare(path, range, ViewDefaults(), prepare), PrepareResult::Prepared);
    rig.Sim().SetStandingFault({SimFaultKind::ShortReply, 1000}, -1);  // five bytes, then nothing
    RecordingProgress progress;
    UploadOutcome outcome;
    std::thread transfer([&] { outcome = session.Transfer(session.Job(), progress); });
    cancelLater(&cancelled);
    transfer.join();
    EXPECT_LT(Clock::now() - cancelled, std::chrono::seconds(1));
    EXPECT_EQ(outcome.end, UploadEnd::Cancelled);
    EXPECT_FALSE(FileExists(path));
}

// The target is shown in a view (or written by another instance): the upload is refused before
// anything is read from the recorder, and the shown file keeps every byte.
TEST(UploadPreparation, AFileThatIsOpenElsewhereIsRefused) {
    UploadRig rig(HistoryOf("K4HN3", 2, 10));
    CUploadSession session;
    UploadRange range{};
    ASSERT_NO_FATAL_FAILURE(IdentifyAndPlanLastRecords(rig, session, &range));
    const std::string path = rig.File("shown.PLR");
    UploadOutcome outcome;
    Upload(session, rig, 100, 0, path, &outcome);
    ASSERT_EQ(outcome.end, UploadEnd::Done);
    const std::vector<uint8_t> bytes = ReadFileBytes(path);
    CQFile shown;
    ASSERT_TRUE(shown.Open(path));

    rig.Sim().ClearLog();
    RecordingProgress progress;
    EXPECT_EQ(session.Prepare(path, range, ViewDefaults(), progress), PrepareResult::FileInUse);
    EXPECT_TRUE(rig.Sim().Log().empty());
    EXPECT_TRUE(session.IsLinkOpen());
    EXPECT_TRUE(session.IsIdentified());
    EXPECT_EQ(ReadFileBytes(path), bytes);
    EXPECT_TRUE(shown.GetValue(1, shown.GetEndTime(), nullptr, nullptr));
    shown.Close();
    EXPECT_EQ(session.Prepare(path, range, ViewDefaults(), progress), PrepareResult::Prepared);
}

}  // namespace
