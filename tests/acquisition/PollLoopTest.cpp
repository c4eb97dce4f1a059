// The poll loops on virtual time: schedule, catch-up reads, totals, the first-data signal,
// the failure rule and the stop event.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

#include "CFakeDevice.h"
#include "CVirtualTime.h"
#include "FakeDeviceState.h"
#include "acquisition/CAcqShared.h"
#include "acquisition/CPollLoop.h"

namespace {

// Drives the poll loops on the test's own thread against a fake device, with virtual time in place
// of real waiting. Each test installs its hooks first and then calls a run method, which returns
// only once the stop event is seen; a hook run after a pause normally sets that event. The
// device's read hook logs the virtual time of each value read, and totals arrive through the sink
// in a map, so schedules can be compared exactly. Values and flags are read back from the shared
// object after the run.
class PollLoopTest : public ::testing::Test {
  protected:
    void SetUp() override {
        state.channelCount = 3;
        shared.Prepare();
        shared.SetTotalSink([this](int ch, int64_t total) { totals[ch] = total; });
        state.onRead = [this] { readTimes.push_back(time.MonotonicMs()); };
    }

    // The stop event is set by the first pause that reaches the time.
    void StopAt(int64_t stopMs) {
        time.afterSleep = [this, stopMs](int64_t now) {
            if (now >= stopMs)
                shared.StopEvent().Set();
        };
    }

    // Each call builds a new loop, while the shared object, the device and the virtual time carry
    // over from one run to the next. The last argument is the value size in bytes and must agree
    // with the int16_t copy in LatestValues.
    CPollLoop Loop() { return CPollLoop(device, shared, time, time, state.channelCount, 2); }

    std::vector<int16_t> LatestValues() {
        std::vector<int16_t> values(static_cast<size_t>(state.channelCount));
        shared.ReadValues(
            [&](const uint8_t* v) { std::memcpy(values.data(), v, values.size() * 2); });
        return values;
    }

    // Declared before the device, which is constructed from a reference to it.
    FakeDeviceState state;
    CFakeDevice device{state};
    CAcqShared shared;
    CVirtualTime time;
    std::map<int, int64_t> totals;
    std::vector<int64_t> readTimes;
};

TEST_F(PollLoopTest, OneSecondScheduleReadsOnTheSecondAndCatchesUpALateRead) {
    // Due at 2000, the scheduler comes back only at 4500: 2.5 s late.
    time.afterSleep = [this](int64_t now) {
        // The jump from 1999 to 4500 passes the deadlines 2000, 3000 and 4000, which are then
        // served at 4500, 4501 and 4502, one pause of 1 ms apart. The read at 5000 is on schedule
        // again.
        if (now == 1999)
            time.Advance(2501);
        if (now >= 6500)
            shared.StopEvent().Set();
    };
    Loop().RunTimed();
    // The deadline moves by 1000 ms, not to now: two catch-up reads follow at once.
    EXPECT_EQ(readTimes, (std::vector<int64_t>{1000, 4500, 4501, 4502, 5000, 6000}));
}

TEST_F(PollLoopTest, OneSecondScheduleReadsTotalsWithEveryReadAndSignalsAfterTheFirst) {
    int64_t firstDataSeen = -1;
    time.afterSleep = [&](int64_t now) {
        // The time test comes first so that the signal is not polled again once seen, and the
        // first sighting is the one kept.
        if (firstDataSeen < 0 && shared.FirstData().TryWait())
            firstDataSeen = now;
        if (now >= 3500)
            shared.StopEvent().Set();
    };
    Loop().RunTimed();
    EXPECT_EQ(readTimes.size(), 3u);
    EXPECT_EQ(state.totalReads.load(), 3 * 3);
    EXPECT_EQ(firstDataSeen, 1001);  // the pause right after the first read
    EXPECT_EQ(totals[2], FakeDeviceState::TotalOf(2));
}

TEST_F(PollLoopTest, NormalScheduleReadsTotalsOnTheFirstAndEveryEighthPass) {
    std::vector<int> totalsAtPass;
    int pass = 0;
    int totalsBefore = 0;
    time.afterSleep = [&](int64_t) {
        ++pass;
        // A pass counts as reading totals when the device's counter has moved since the previous
        // pause.
        if (state.totalReads.load() != totalsBefore)
            totalsAtPass.push_back(pass);
        totalsBefore = state.totalReads.load();
        if (pass == 20)
            shared.StopEvent().Set();
    };
    Loop().RunNormal();
    EXPECT_EQ(totalsAtPass, (std::vector<int>{1, 9, 17}));
    EXPECT_EQ(readTimes.size(), 20u);
    // 100 ms between passes.
    EXPECT_EQ(readTimes[1] - readTimes[0], 100);
    // The values come from the 20th read: 20, 120 and 220.
    EXPECT_EQ(LatestValues(), (std::vector<int16_t>{FakeDeviceState::ValueAt(0, 20),
                                                    FakeDeviceState::ValueAt(1, 20),
                                                    FakeDeviceState::ValueAt(2, 20)}));
}

TEST_F(PollLoopTest, FirstDataIsSignalledAfterAFailedFirstRead) {
    state.failNextValues = 1;
    bool signalledAfterFirstPass = false;
    time.afterSleep = [&](int64_t) {
        if (time.sleeps == 1)
            signalledAfterFirstPass = shared.FirstData().TryWait();
        shared.StopEvent().Set();
    };
    Loop().RunNormal();
    EXPECT_TRUE(signalledAfterFirstPass);
    EXPECT_EQ(LatestValues(), (std::vector<int16_t>{0, 0, 0}));  // left as they were
}

struct FailureCase {
    const char* name;
    std::vector<bool> reads;  // true: the read succeeds
    bool communicationOk;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class PollFailureTest : public PollLoopTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(PollFailureTest, CommunicationOkFollowsTheConsecutiveFailures) {
    const std::vector<bool>& reads = GetParam().reads;
    shared.SetCommunicationOk(true);
    size_t next = 0;
    // Replaces the fixture's hook, so read times are not logged here. Each read takes its outcome
    // from the next entry of the list.
    state.onRead = [&] { state.failNextValues = reads[next++] ? 0 : 1; };
    time.afterSleep = [&](int64_t) {
        // Stops at the pause after the last entry, before another read could index past the end of
        // the list.
        if (next == reads.size())
            shared.StopEvent().Set();
    };
    Loop().RunNormal();
    EXPECT_EQ(shared.IsCommunicationOk(), GetParam().communicationOk);
}

const bool F = false;
const bool T = true;
// The third case has eight failures but never five in a row. In the fourth, the fifth failure
// clears the flag and the success after it leaves it cleared.
INSTANTIATE_TEST_SUITE_P(
    Reads, PollFailureTest,
    ::testing::Values(FailureCase{"FourFailuresKeepIt", {T, F, F, F, F}, true},
                      FailureCase{"TheFifthClearsIt", {T, F, F, F, F, F}, false},
                      FailureCase{"ASuccessResetsTheCount", {F, F, F, F, T, F, F, F, F}, true},
                      FailureCase{"ALaterSuccessDoesNotSetIt", {F, F, F, F, F, T}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PollLoopTest, AFailedTotalKeepsThePreviousTotal) {
    // A marker value under one channel: a map still of size 1 shows that the sink stored no total
    // for the other channels.
    totals[1] = 77;
    state.failTotals = true;
    StopAt(100);
    Loop().RunNormal();
    EXPECT_EQ(totals[1], 77);
    EXPECT_EQ(totals.size(), 1u);
}

TEST_F(PollLoopTest, LoopsEndWhenTheStopEventIsSet) {
    shared.StopEvent().Set();
    Loop().RunNormal();
    EXPECT_TRUE(readTimes.empty());
    // Set again because the run above used up the event; the last run below likewise starts with
    // it clear.
    shared.StopEvent().Set();
    Loop().RunTimed();
    EXPECT_TRUE(readTimes.empty());

    StopAt(250);  // set at the third pause: three passes ran
    Loop().RunNormal();
    EXPECT_EQ(readTimes.size(), 3u);
}

}  // namespace
