// The live demonstration recorder (livesim's) acquired through its real plug-in on a
// pseudo-terminal: every value the live file and the saved file show lies on its channel's
// measuring range, a logarithmic channel's value sits where its percent puts it on the
// range's decades, and the recorder's encodings of its ranges, limits and range ends read as
// the recorder means them.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>

#include "CRealAcquisition.h"
#include "platform/Numeric.h"
#include "recsim/LiveRecorder.h"
#include "settings/ViewSettings.h"

namespace {

constexpr int kRecords = 3;

struct LiveCase {
    const char* plugin;
    // A logarithmic channel's range ends as the file shows them: five decades, or on the
    // four-channel model the six its own exponent-and-mantissa numbers give.
    std::array<const char*, 2> logRange;
    // Its low-low, low, high and high-high limits; the four-channel model takes them from its
    // set-points (null where the case does not look at them).
    std::array<const char*, 4> logLimits;
};

void PrintTo(const LiveCase& c, std::ostream* os) {
    *os << c.plugin;
}

bool IsLogarithmic(uint8_t type) {
    return type != kSignalLinear && type != kSignalLinearP;
}

// Every record of every channel: a finite value within a range that spans something; on a
// logarithmic channel the value 10^(lo + (hi - lo) x p / 100) with lo and hi the decimal
// exponents of the range ends.
void ExpectValuesOnTheirRanges(const CQFile& file) {
    ASSERT_EQ(file.GetRecordCount(), kRecords);
    for (int ch = 0; ch < file.GetChannelCount(); ++ch) {
        SCOPED_TRACE("channel " + file.GetChannelName(ch));
        const float low = file.GetRangeLow(ch);
        const float high = file.GetRangeHigh(ch);
        EXPECT_LT(low, high);
        const bool log = IsLogarithmic(file.m_Chnl[ch].nType);
        for (int r = 0; r < kRecords; ++r) {
            float value = 0.0f;
            float percent = 0.0f;
            ASSERT_TRUE(file.GetValue(ch, file.GetStartTime() + r, &value, &percent));
            ASSERT_TRUE(std::isfinite(value)) << "record " << r;
            EXPECT_GE(value, low) << "record " << r;
            EXPECT_LE(value, high) << "record " << r;
            if (!log || !(low > 0.0f))
                continue;
            const double lo = std::log10(double{low});
            const double hi = std::log10(double{high});
            const double expected = std::pow(10.0, lo + (hi - lo) * percent / 100.0);
            EXPECT_NEAR(value / expected, 1.0, 1e-4) << "record " << r << ", " << percent << " %";
        }
    }
}

class LiveRecorderTest : public ::testing::TestWithParam<LiveCase> {};

// The recorder holding the content on a line of its own, set up through its plug-in and
// acquiring, its first record taken.
void StartAcquisition(const std::string& plugin, const SimRecorderContent& content,
                      std::unique_ptr<CSimLine>& line, CRealAcquisition& acquisition) {
    CRecorderProfile profile;
    ASSERT_TRUE(MakeDriverProfile(plugin, content, &profile));
    line = std::make_unique<CSimLine>(profile, true);
    ASSERT_TRUE(line->IsReady());
    _tagViewDef view{};
    SetDefaultView(view);
    const SetupOutcome outcome = acquisition.SetUp(*line, view);
    ASSERT_EQ(outcome.result, SetupOutcome::Done) << outcome.message;
    acquisition.engine.Begin();
}

TEST_P(LiveRecorderTest, LiveAndSavedValuesLieOnTheirChannelsRanges) {
    SimRecorderContent content = LiveRecorderContent(GetParam().plugin);
    MoveLiveRecorder(GetParam().plugin, 0, &content);
    std::unique_ptr<CSimLine> line;  // outlives the acquisition on it
    CRealAcquisition acquisition;
    ASSERT_NO_FATAL_FAILURE(StartAcquisition(GetParam().plugin, content, line, acquisition));
    CAcqEngine& engine = acquisition.engine;
    for (int i = 1; i < kRecords; ++i)
        ASSERT_EQ(engine.OnTick(), CAcqEngine::Tick::Recorded);
    {
        SCOPED_TRACE("live");
        ExpectValuesOnTheirRanges(acquisition.file);
    }
    engine.Stop();
    ASSERT_TRUE(engine.SaveAs(line->Folder() + "live.PLR"));
    CQFile saved;
    ASSERT_TRUE(saved.Open(line->Folder() + "live.PLR"));
    SCOPED_TRACE("saved");
    ExpectValuesOnTheirRanges(saved);
}

// Each group of three channels (one of each signal type family) at one end of its range:
// the first at full scale, the next at zero, and so on.
double EndOf(int channel) {
    return channel / 3 % 2 == 0 ? 1.0 : 0.0;
}

std::string Shown(const CQFile& file, int ch, float value) {
    char format[16] = {};
    EXPECT_TRUE(file.GetValueFormat(ch, format));
    return FormatDouble(format, value);
}

// What the recorder sends at the ends of each range, as the plug-in and the file decode it:
// the range's own ends, in both encodings (a fraction of 65535, and the four-channel model's
// numbers); a logarithmic channel's range and limits read as the recorder holds them.
TEST_P(LiveRecorderTest, RangeEndsAndLimitsReadAsTheRecorderHoldsThem) {
    const LiveCase& c = GetParam();
    SimRecorderContent content = LiveRecorderContent(c.plugin);
    for (size_t ch = 0; ch < content.channels.size(); ++ch) {
        SimChannel& channel = content.channels[ch];
        channel.value = SimRawValue(c.plugin, channel, EndOf(static_cast<int>(ch)));
    }
    std::unique_ptr<CSimLine> line;
    CRealAcquisition acquisition;
    ASSERT_NO_FATAL_FAILURE(StartAcquisition(c.plugin, content, line, acquisition));
    const CQFile& file = acquisition.file;
    ASSERT_EQ(file.GetRecordCount(), 1);
    for (int ch = 0; ch < file.GetChannelCount(); ++ch) {
        const double position = EndOf(ch);
        SCOPED_TRACE("channel " + file.GetChannelName(ch) +
                     (position == 0.0 ? " at zero" : " at full scale"));
        const float end = position == 0.0 ? file.GetRangeLow(ch) : file.GetRangeHigh(ch);
        float value = 0.0f;
        float percent = -1.0f;
        ASSERT_TRUE(file.GetValue(ch, file.GetStartTime(), &value, &percent));
        EXPECT_FLOAT_EQ(value, end);
        EXPECT_NEAR(percent, 100.0 * position, 1e-3);
        if (!IsLogarithmic(file.m_Chnl[ch].nType))
            continue;
        EXPECT_EQ(Shown(file, ch, file.GetRangeLow(ch)), c.logRange[0]);
        EXPECT_EQ(Shown(file, ch, file.GetRangeHigh(ch)), c.logRange[1]);
        const float limits[4] = {file.GetAlarmLowLow(ch), file.GetAlarmLow(ch),
                                 file.GetAlarmHigh(ch), file.GetAlarmHighHigh(ch)};
        for (size_t k = 0; k < 4; ++k) {
            if (c.logLimits[k] != nullptr) {
                EXPECT_EQ(Shown(file, ch, limits[k]), c.logLimits[k]) << "limit " << k;
            }
        }
    }
}

constexpr std::array<const char*, 4> kNoLimits{};

INSTANTIATE_TEST_SUITE_P(Models, LiveRecorderTest,
                         ::testing::Values(LiveCase{"P4HN3", {"1.0E-02", "1.0E+03"}, kNoLimits},
                                           LiveCase{"K4HN7", {"1.0E-02", "1.0E+03"}, kNoLimits},
                                           LiveCase{"K77U3",
                                                    {"1.0E-03", "1.0E+03"},
                                                    {"1.0E-02", "1.0E-01", "1.0E+02", "5.0E+02"}}),
                         [](const auto& info) { return std::string(info.param.plugin); });

}  // namespace
