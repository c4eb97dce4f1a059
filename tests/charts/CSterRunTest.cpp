// The F arithmetic: the term of one record, the running sum over a window, and the one F per
// time that curve, read-out and list share.
#include <gtest/gtest.h>

#include "FakeSource.h"
#include "charts/CSterRun.h"
#include "platform/Numeric.h"

namespace {

// trip is the threshold: a record at or below it adds nothing, however close it is to td.
SterParams Params(float td, float z, float trip) {
    SterParams p;
    p.td = td;
    p.z = z;
    p.trip = trip;
    return p;
}

struct TermCase {
    const char* name;
    float t;
    SterParams p;
    int interval;
    const char* added;  // "%.2f" of the term
};

// The term is 10^((t - td) / z) times interval / 60. For 111.1 with Td 121.1, Z 10 and 60 s that
// is 10^-1 * 1 = 0.10. The first row would read 0.01 without the threshold, and the second 7.94,
// since 99 is above its Td of 90.
TEST(FTerm, OneRecordAddsTenToTheDistanceInZTimesMinutes) {
    const TermCase cases[] = {
        {"at the threshold adds nothing", 100.0f, Params(121.1f, 10, 100), 60, "0.00"},
        {"below the threshold adds nothing", 99.0f, Params(90, 10, 100), 60, "0.00"},
        {"at Td with 10 s adds a sixth", 121.0f, Params(121, 10, 100), 10, "0.17"},
        {"at Td with 60 s adds one", 121.0f, Params(121, 10, 100), 60, "1.00"},
        {"at Td with 90 s adds one and a half", 121.0f, Params(121, 10, 100), 90, "1.50"},
        {"one Z above Td adds ten times", 131.0f, Params(121, 10, 100), 60, "10.00"},
        {"one Z below Td adds a tenth", 111.1f, Params(121.1f, 10, 100), 60, "0.10"},
        {"Td 121.1 Z 10 at 121.1 adds exactly one", 121.1f, Params(121.1f, 10, 100), 60, "1.00"},
    };
    for (const TermCase& c : cases)
        EXPECT_EQ(FormatDouble("%.2f", FTerm(c.t, c.p, c.interval)), c.added) << c.name;
    // Both temperatures are the same float, so the exponent is exactly zero and the term can be
    // compared without a tolerance.
    EXPECT_EQ(FTerm(121.1f, Params(121.1f, 10, 100), 60), 1.0f);
}

// Each readable record adds exactly 1 here, so a sum is simply the number of readable records so
// far. Records 3 and 4 keep their places in the list but add nothing: the sum stays at 3 through
// index 4 and ends at 8 instead of 10.
TEST(CSterRun, SumsReadableRecordsUpToAndIncludingEachTime) {
    FakeSource file(1, 10, 60);
    file.valueOf = [](int, int) { return 121.0f; };
    file.missing = {3, 4};
    const SterParams p = Params(121, 10, 100);
    const CSterRun run(file, p, file.GetStartTime(), file.GetEndTime());
    ASSERT_EQ(run.Records().size(), 10u);
    EXPECT_FLOAT_EQ(run.Records()[0].f, 1.0f);
    EXPECT_FALSE(run.Records()[3].readable);
    EXPECT_FLOAT_EQ(run.Records()[4].f, 3.0f);  // the gap adds nothing
    EXPECT_FLOAT_EQ(run.Records()[9].f, 8.0f);
    EXPECT_FLOAT_EQ(run.FAt(file.GetStartTime() - 1), 0.0f);
    EXPECT_FLOAT_EQ(run.FAt(file.GetStartTime()), 1.0f);
    // Between records the last sum holds: 59 s is still the first record, 120 s is the third.
    // Before the start it is 0, and past the end the final sum stays.
    EXPECT_FLOAT_EQ(run.FAt(file.GetStartTime() + 59), 1.0f);
    EXPECT_FLOAT_EQ(run.FAt(file.GetStartTime() + 120), 3.0f);
    EXPECT_FLOAT_EQ(run.FAt(file.GetEndTime() + 1000), 8.0f);
}

TEST(CSterRun, NoRecordWithoutAnIntervalOrWithTheEndBeforeTheStart) {
    FakeSource file(1, 10, 0);
    EXPECT_TRUE(CSterRun(file, SterParams{}, 0, 100).Records().empty());
    FakeSource normal(1, 10, 60);
    EXPECT_TRUE(CSterRun(normal, SterParams{}, 200, 100).Records().empty());
    // Both ends of the window are inclusive, so equal times still give one record.
    EXPECT_EQ(CSterRun(normal, SterParams{}, 100, 100).Records().size(), 1u);
}

TEST(CSterRun, WalkStopsWhenTheVisitorSaysSo) {
    FakeSource file(1, 10, 60);
    int seen = 0;
    // The visitor refuses on its fourth call, and that record counts as seen. The window holds
    // ten, so the walk ends through the refusal and not by running out, which the false result
    // reports.
    EXPECT_FALSE(CSterRun::Walk(file, SterParams{}, file.GetStartTime(), file.GetEndTime(),
                                [&](const CSterRun::Record&) { return ++seen < 4; }));
    EXPECT_EQ(seen, 4);
}

}  // namespace
