// The live demonstration recorder (livesim's) acquired through its real plug-in on a
// pseudo-terminal: every value the live file and the saved file show lies on its channel's
// measuring range, and a logarithmic channel's value sits where its percent puts it on the
// range's decades.
#include <gtest/gtest.h>

#include <cmath>

#include "CRealAcquisition.h"
#include "recsim/LiveRecorder.h"
#include "settings/ViewSettings.h"

namespace {

constexpr int kRecords = 3;

struct LiveCase {
    const char* plugin;
    // The four-channel model gives a logarithmic value its own exponent and mantissa; its
    // percent is no position on the range.
    bool percentOnTheDecades;
};

void PrintTo(const LiveCase& c, std::ostream* os) {
    *os << c.plugin;
}

bool IsLogarithmic(uint8_t type) {
    return type != kSignalLinear && type != kSignalLinearP;
}

// Every record of every channel: a finite value within a range that spans something; on a
// logarithmic channel (when its percent is a position) the value 10^(lo + (hi - lo) x p / 100)
// with lo and hi the decimal exponents of the range ends.
void ExpectValuesOnTheirRanges(const CQFile& file, bool percentOnTheDecades) {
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
            if (!log || !percentOnTheDecades || !(low > 0.0f))
                continue;
            const double lo = std::log10(double{low});
            const double hi = std::log10(double{high});
            const double expected = std::pow(10.0, lo + (hi - lo) * percent / 100.0);
            EXPECT_NEAR(value / expected, 1.0, 1e-4) << "record " << r << ", " << percent << " %";
        }
    }
}

class LiveRecorderTest : public ::testing::TestWithParam<LiveCase> {};

TEST_P(LiveRecorderTest, LiveAndSavedValuesLieOnTheirChannelsRanges) {
    SimRecorderContent content = LiveRecorderContent(GetParam().plugin);
    MoveLiveRecorder(GetParam().plugin, 0, &content);
    CRecorderProfile profile;
    ASSERT_TRUE(MakeDriverProfile(GetParam().plugin, content, &profile));
    CSimLine line(profile, true);
    ASSERT_TRUE(line.IsReady());
    _tagViewDef view{};
    SetDefaultView(view);
    CRealAcquisition acquisition;
    const SetupOutcome outcome = acquisition.SetUp(line, view);
    ASSERT_EQ(outcome.result, SetupOutcome::Done) << outcome.message;
    CAcqEngine& engine = acquisition.engine;
    engine.Begin();
    for (int i = 1; i < kRecords; ++i)
        ASSERT_EQ(engine.OnTick(), CAcqEngine::Tick::Recorded);
    {
        SCOPED_TRACE("live");
        ExpectValuesOnTheirRanges(acquisition.file, GetParam().percentOnTheDecades);
    }
    engine.Stop();
    ASSERT_TRUE(engine.SaveAs(line.Folder() + "live.PLR"));
    CQFile saved;
    ASSERT_TRUE(saved.Open(line.Folder() + "live.PLR"));
    SCOPED_TRACE("saved");
    ExpectValuesOnTheirRanges(saved, GetParam().percentOnTheDecades);
}

INSTANTIATE_TEST_SUITE_P(Models, LiveRecorderTest,
                         ::testing::Values(LiveCase{"P4HN3", true}, LiveCase{"K4HN7", true},
                                           LiveCase{"K77U3", false}),
                         [](const auto& info) { return std::string(info.param.plugin); });

}  // namespace
