// Dialog times, range checks, go-to snapping, continuous print and value labels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "ReportFixtures.h"
#include "TempFolder.h"
#include "ZoneScope.h"
#include "reports/ContinuousPrint.h"
#include "reports/DialogTimes.h"
#include "reports/ReportTextIds.h"
#include "reports/ValueLabels.h"

namespace {

constexpr int64_t kStart = 1767600000;  // 2026-01-05 08:00:00 UTC
// The end is the time of the last record, not one interval past it: at 10 s a record, 990 s span
// 100 records.
constexpr int64_t kEnd = kStart + 990;
constexpr int kInterval = 10;

TEST(DialogTimes, DateOfOnePickerWithTimeOfTheOther) {
    // Fields are split and joined in the process's local zone, so it is fixed before the first
    // conversion.
    CZoneScope zone("Asia/Shanghai");
    const int64_t date = JoinLocalTime({2026, 3, 4, 23, 59, 59});
    // Each picker carries a half that must be dropped: the 23:59:59 of the date above and the
    // 1999-12-31 of this time.
    const int64_t time = JoinLocalTime({1999, 12, 31, 7, 8, 9});
    EXPECT_EQ(CombineDateTime(date, time), JoinLocalTime({2026, 3, 4, 7, 8, 9}));
    const LocalFields f = SplitLocalTime(JoinLocalTime({2026, 3, 4, 7, 8, 9}));
    EXPECT_EQ(f.day, 4);
    EXPECT_EQ(f.hour, 7);
}

// A reading of the repeated hour joins to its earlier time and a skipped one to the time the
// jump's length on, whatever was converted before.
TEST(DialogTimes, JoinOnTheClockChangeNights) {
    // Here t is the UTC second expected. Berlin's 02:30 of 27 October occurs at 00:30 UTC in
    // summer time and again an hour later; the row wants the first. On 31 March 01:30 UTC reads
    // 03:30, one hour past the skipped 02:30.
    const struct {
        const char* zone;
        LocalFields fields;
        int64_t t;
    } rows[] = {
        {zones::kBerlin, {2024, 10, 27, 2, 30, 0}, 1729989000},  // the summer-time 02:30
        {zones::kBerlin, {2024, 3, 31, 2, 30, 0}, 1711848600},   // skipped: 03:30
        {zones::kAdelaide, {2024, 4, 7, 2, 30, 0}, 1712419200},  // the summer-time 02:30
    };
    for (const auto& r : rows) {
        CZoneScope zone(r.zone);
        // A C library may settle a doubtful local time by what it converted last, so every row
        // runs after conversions in different months.
        for (const int before : zones::kMonthsBefore) {
            SCOPED_TRACE(std::string(r.zone) + " after a conversion in month " +
                         std::to_string(before));
            zones::ConvertADayIn(before);
            EXPECT_EQ(JoinLocalTime(r.fields), r.t);
            // The join above was a conversion too, so the earlier state is set up again for the
            // second check.
            zones::ConvertADayIn(before);
            // Splitting t and joining its fields must give t back. That holds for the repeated
            // hour because t is its earlier reading.
            EXPECT_EQ(CombineDateTime(r.t, r.t), r.t);
        }
    }
}

// An expected 0 means the range is accepted. The order of start and end is judged before the
// file's bounds: kEnd + 20 to kEnd + 10 lies outside the file but reports kStartAfterEnd. Equal
// times pass here, while PrintPageCount refuses them.
TEST(DialogTimes, RangeChecksInTheirOrder) {
    struct Case {
        const char* name;
        int64_t start, end;
        uint32_t expected;
    };
    const Case cases[] = {
        {"start equal to end", kStart + 10, kStart + 10, 0},
        {"whole file", kStart, kEnd, 0},
        {"start after end", kStart + 20, kStart + 10, reportid::kStartAfterEnd},
        {"start after end and outside", kEnd + 20, kEnd + 10, reportid::kStartAfterEnd},
        {"one second before the file", kStart - 1, kEnd, reportid::kStartOutOfRange},
        {"end after the file", kStart, kEnd + 1, reportid::kEndOutOfRange},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckDialogRange(c.start, c.end, kStart, kEnd), c.expected) << c.name;
}

TEST(GoTo, SnapsDownWithinTheFile) {
    struct Case {
        const char* name;
        int64_t t;
        uint32_t expected;
        int64_t target;
    };
    // Offsets round down to a record: 47 s gives 40 and 999 s gives 990. Just before the start, -9
    // s still lands on record 0, as a division truncating toward zero would have it, and -10 s is
    // the first offset refused.
    const Case cases[] = {
        {"on a record", kStart + 40, 0, kStart + 40},
        {"between records", kStart + 47, 0, kStart + 40},
        {"within one interval before the start", kStart - 9, 0, kStart},
        {"one interval before the start", kStart - 10, reportid::kTimeWrong, 0},
        {"the end", kEnd, 0, kEnd},
        {"between the end and the next record", kEnd + 9, 0, kEnd},
        {"after the end", kEnd + 10, reportid::kTimeWrong, 0},
    };
    for (const Case& c : cases) {
        // Reset for each case, because the refused rows expect to find 0 here.
        int64_t target = 0;
        EXPECT_EQ(GoToTarget(c.t, kStart, kEnd, kInterval, &target), c.expected) << c.name;
        EXPECT_EQ(target, c.target) << c.name;
    }
}

TEST(ContinuousPrint, RangeAndPages) {
    EXPECT_EQ(DefaultPrintSpan(kStart, kEnd).start, kStart) << "a file under 1000 s";
    // The default span is the last 1000 s of the file: 5000 - 1000 = 4000. The 990 s file above is
    // shorter, so its span begins at the file's start.
    EXPECT_EQ(DefaultPrintSpan(kStart, kStart + 5000).start, kStart + 4000);
    struct Case {
        const char* name;
        PrintSpan span;
        int pages;
        PrintSpan snapped;
    };
    // Both ends snap upwards, unlike the go-to target: 3 s becomes 10 s, and an end at 975 s
    // becomes 980 s, which is kEnd - 10. A count of -1 refuses the span and leaves both its ends
    // as they were.
    const Case cases[] = {
        {"the whole short file", {kStart, kEnd}, 1, {kStart, kEnd}},
        {"a start between records moves to the next", {kStart + 3, kEnd}, 1, {kStart + 10, kEnd}},
        {"an end between records moves to the next", {kStart, kEnd - 15}, 1, {kStart, kEnd - 10}},
        {"end after the file", {kStart, kEnd + 1}, -1, {kStart, kEnd + 1}},
        {"start before the file", {kStart - 1, kEnd}, -1, {kStart - 1, kEnd}},
        {"start equal to end", {kStart, kStart}, -1, {kStart, kStart}},
    };
    for (const Case& c : cases) {
        // PrintPageCount changes the span it is given, so it works on a copy of the constant case.
        PrintSpan span = c.span;
        EXPECT_EQ(PrintPageCount(span, kStart, kEnd, kInterval), c.pages) << c.name;
        EXPECT_EQ(span.start, c.snapped.start) << c.name;
        EXPECT_EQ(span.end, c.snapped.end) << c.name;
    }
    // The span is 20010 s, one interval more than 2000, and that one interval takes a second page.
    PrintSpan longer{0, 2000 * 10 + 10};
    EXPECT_EQ(PrintPageCount(longer, 0, longer.end, kInterval), 2) << "2001 intervals";
}

TEST(ValueLabels, NamesOfTenBytesFitAndWriteBack) {
    TempFolder folder;
    ASSERT_TRUE(WriteExactFile(folder.File("v.plr"), ExactSpec(1, 10, 10), {}));
    auto file = OpenNative(folder.File("v.plr"));
    ASSERT_NE(file, nullptr);
    // Twenty bytes stand for ten characters of two bytes each, since the limit of ten counts bytes
    // and not characters.
    const std::string tenChinese(20, '\xB0');
    EXPECT_TRUE(IsValueLabelValid({1, 5.0f, "0123456789"}));
    EXPECT_FALSE(IsValueLabelValid({1, 5.0f, "0123456789A"})) << "11 bytes";
    EXPECT_FALSE(IsValueLabelValid({1, 5.0f, tenChinese})) << "ten Chinese characters";
    EXPECT_FALSE(IsValueLabelValid({1, std::numeric_limits<float>::infinity(), "x"}));

    // 12.5 and -3 are exact in binary, so the value read back can be compared without a tolerance.
    SetValueLabel(*file, 0, {1, 12.5f, "0123456789"});
    SetValueLabel(*file, 1, {0, -3.0f, "low"});
    ASSERT_TRUE(file->WriteHeader());
    // The file object goes before the second open, so the labels below come from the header on
    // disk and not from memory.
    file.reset();
    file = OpenNative(folder.File("v.plr"));
    ASSERT_NE(file, nullptr);
    const ValueLabel first = GetValueLabel(*file, 0);
    EXPECT_EQ(first.shown, 1);
    EXPECT_EQ(first.value, 12.5f);
    EXPECT_EQ(first.name, "0123456789");
    EXPECT_EQ(GetValueLabel(*file, 1).name, "low");
    // A label that is not shown still keeps its name and its place.
    EXPECT_EQ(GetValueLabel(*file, 1).shown, 0);
}

}  // namespace
