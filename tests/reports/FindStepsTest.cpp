// The find steps of the history views over a generated file with exact values.
#include "reports/FindSteps.h"

#include <gtest/gtest.h>

#include "ReportFixtures.h"
#include "TempFolder.h"
#include "datafile/TimeRecord.h"

namespace {

constexpr int kInterval = 10;

struct FindFile : testing::Test {
    FindFile() {
        spec = ExactSpec(2, 20, kInterval);
        // Channel 0: 5.00 at 3, 4.95 at 6, 5.05 at 9, 4.94 at 12; channel 1: 5.00 at 0 and 15,
        // 7.00 in the last record, 19.
        EXPECT_TRUE(WriteExactFile(folder.File("find.plr"), spec,
                                   {{0, 3, 1000},
                                    {0, 6, 990},
                                    {0, 9, 1010},
                                    {0, 12, 988},
                                    {1, 0, 1000},
                                    {1, 15, 1000},
                                    {1, 19, 1400}}));
        file = OpenNative(folder.File("find.plr"));
        EXPECT_NE(file, nullptr);
        start = file->GetStartTime();
    }
    // The records of every press of the dialog's Find Next until the first miss, from the
    // window's position (start mode 2). A found time off the record grid ends the presses.
    std::vector<int> Presses(FindFields fields, int64_t position = 0) {
        std::vector<int> found;
        bool restart = true;
        for (int press = 0; press < 30; ++press) {
            EXPECT_TRUE(ApplyFindFields(fields, restart, criteria));
            restart = false;
            const int64_t t = FindFromDialog(*file, criteria, position);
            if (t == 0)
                return found;
            EXPECT_EQ((t - start) % kInterval, 0) << "found off the record grid: " << t - start;
            if ((t - start) % kInterval != 0)
                return found;
            found.push_back(static_cast<int>((t - start) / kInterval));
        }
        ADD_FAILURE() << "the search never missed";
        return found;
    }

    TempFolder folder;
    mkfixture::NativeSpec spec;
    std::unique_ptr<CQFile> file;
    FindCriteria criteria;
    int64_t start = 0;
};

TEST_F(FindFile, EachPressFindsTheNextMatchUntilAMiss) {
    struct Case {
        const char* name;
        const char* tolerance;
        int channel;
        int direction;
        int startMode;
        std::vector<int> records;
    };
    const Case cases[] = {
        {"tolerance 0 matches exactly 5.0", "0", 1, 0, 0, {3}},
        {"0.05 takes 4.95 and 5.05, not 4.94", "0.05", 1, 0, 0, {3, 6, 9}},
        {"all channels, the first record included", "0.05", 0, 0, 0, {0, 3, 6, 9, 15}},
        {"backwards from the end", "0.05", 1, 1, 1, {9, 6, 3}},
        {"backwards from the end, second channel", "0", 2, 1, 1, {15, 0}},
        {"forwards from the end runs past it", "0.05", 0, 0, 1, {}},
        {"backwards from the start runs past it", "0.05", 1, 1, 0, {}},
        {"a direction other than 0 and 1 searches forwards", "0.05", 1, -1, 0, {3, 6, 9}},
        {"so does the dialog's direction with no choice", "0.05", 1, 2, 0, {3, 6, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Presses({"5", c.tolerance, c.direction, c.startMode, c.channel}), c.records);
        EXPECT_EQ(criteria.tCurrent, 0) << "a miss leaves the next press fresh";
        EXPECT_EQ(criteria.nActive, 1);
    }
}

// A position between two records (a go-to typed with seconds) starts at the earlier one, the
// record the window shows there; every match lies on the record grid, and a search forwards
// from between the last two records reaches the last one.
TEST_F(FindFile, APositionBetweenRecordsSearchesFromTheRecordShownThere) {
    struct Case {
        const char* name;
        const char* value;
        int channel;
        int direction;
        int64_t position;  // seconds after the file start
        std::vector<int> records;
    };
    const Case cases[] = {
        {"forwards from between records 5 and 6", "5", 1, 0, 55, {6, 9}},
        {"forwards from a second after a match: the match itself", "5", 1, 0, 61, {6, 9}},
        {"backwards from between records 9 and 10", "5", 1, 1, 95, {9, 6, 3}},
        {"forwards from between the last two records", "7", 2, 0, 185, {19}},
        {"on a record, as before", "5", 1, 0, 60, {6, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Presses({c.value, "0.05", c.direction, 2, c.channel}, start + c.position),
                  c.records);
    }
}

TEST_F(FindFile, ARestartOrAMissStartsAfresh) {
    const FindFields fields{"5", "0.05", 0, 0, 1};
    ASSERT_TRUE(ApplyFindFields(fields, true, criteria));
    EXPECT_EQ(FindFromDialog(*file, criteria, 0), start + 3 * kInterval);
    ASSERT_TRUE(ApplyFindFields(fields, false, criteria));
    EXPECT_EQ(FindFromDialog(*file, criteria, 0), start + 6 * kInterval) << "continues";
    ASSERT_TRUE(ApplyFindFields(fields, true, criteria));
    EXPECT_EQ(FindFromDialog(*file, criteria, 0), start + 3 * kInterval) << "option clicked";

    // From the window's position (start mode 2); 0 means the file start.
    ASSERT_TRUE(ApplyFindFields({"5", "0.05", 0, 2, 1}, true, criteria));
    EXPECT_EQ(FindFromDialog(*file, criteria, start + 6 * kInterval), start + 6 * kInterval)
        << "the position itself is examined";
    ASSERT_TRUE(ApplyFindFields({"5", "0.05", 0, 2, 2}, true, criteria));
    EXPECT_EQ(FindFromDialog(*file, criteria, 0), start) << "a match in the first record";
}

// Find Next (F3) and the dialog's button take turns on one record: each goes on from the
// last match, never finds it again and never skips one; after a miss the next starts afresh.
TEST_F(FindFile, FindAgainAndTheDialogGoOnFromTheMatch) {
    const FindFields fields{"5", "0.05", 0, 0, 1};
    ASSERT_TRUE(ApplyFindFields(fields, true, criteria));
    ASSERT_EQ(FindFromDialog(*file, criteria, 0), start + 3 * kInterval);
    EXPECT_EQ(criteria.tCurrent, start + 3 * kInterval) << "the record holds the match";
    EXPECT_EQ(FindAgain(*file, criteria, 0), start + 6 * kInterval);
    ASSERT_TRUE(ApplyFindFields(fields, false, criteria));
    EXPECT_EQ(FindFromDialog(*file, criteria, 0), start + 9 * kInterval);
    EXPECT_EQ(FindAgain(*file, criteria, 0), 0);
    EXPECT_EQ(criteria.tCurrent, 0);
    EXPECT_EQ(FindAgain(*file, criteria, 0), start + 3 * kInterval) << "afresh after a miss";

    // Backwards from the end, every match once.
    ASSERT_TRUE(ApplyFindFields({"5", "0.05", 1, 1, 1}, true, criteria));
    ASSERT_EQ(FindFromDialog(*file, criteria, 0), start + 9 * kInterval);
    EXPECT_EQ(FindAgain(*file, criteria, 0), start + 6 * kInterval);
    EXPECT_EQ(FindAgain(*file, criteria, 0), start + 3 * kInterval);
    EXPECT_EQ(FindAgain(*file, criteria, 0), 0);
}

// A file whose end lies between records, half a minute after the last of ten at 60 s: Find
// Again from the end starts at the record shown there, the last one, in either direction; an
// end on the grid gives the same records.
TEST(FindFromTheEnd, AnEndBetweenRecordsStartsAtTheLastRecord) {
    struct Case {
        const char* name;
        int64_t endPast;  // seconds after the last record's time
        int direction;
        std::vector<int64_t> found;  // seconds after the start, press by press until a miss
    };
    const Case cases[] = {
        {"backwards from an end on the grid", 0, 1, {540, 240}},
        {"backwards from an end half a minute past the last record", 30, 1, {540, 240}},
        {"forwards from an end half a minute past the last record", 30, 0, {540}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const mkfixture::NativeSpec spec = ExactSpec(1, 10, 60);
        const std::string path = folder.File("end.plr");
        ASSERT_TRUE(WriteExactFile(path, spec, {{0, 4, 1000}, {0, 9, 1000}}));
        std::vector<uint8_t> bytes = FileBytes(path);
        RecordFromTime(mkfixture::StartOf(spec) + 9 * 60 + c.endPast, &bytes[54]);
        ASSERT_TRUE(mkfixture::WriteBytes(path, bytes));
        const std::unique_ptr<CQFile> file = OpenNative(path);
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(file->GetEndTime(), file->GetStartTime() + 540 + c.endPast);
        FindCriteria criteria;
        ASSERT_TRUE(ApplyFindFields({"5", "0", c.direction, 1, 1}, true, criteria));
        std::vector<int64_t> found;
        for (int64_t t = FindAgain(*file, criteria, 0); t != 0 && found.size() < 10;
             t = FindAgain(*file, criteria, 0))
            found.push_back(t - file->GetStartTime());
        EXPECT_EQ(found, c.found);
    }
}

TEST_F(FindFile, AnInvalidNumberSearchesNothing) {
    criteria.tCurrent = start + 40;
    for (const char* bad : {"", "abc", "5x", "nan", "inf", "1e40"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ApplyFindFields({bad, "0.05", 1, 1, 1}, true, criteria));
        EXPECT_FALSE(ApplyFindFields({"5", bad, 1, 1, 1}, true, criteria));
        EXPECT_EQ(criteria.tCurrent, start + 40);
        EXPECT_EQ(criteria.nDirection, 0);
        EXPECT_EQ(criteria.fTolerance, 0.05f);
    }
}

}  // namespace
