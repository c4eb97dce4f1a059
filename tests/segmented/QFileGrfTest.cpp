// The data file object bound to a segmented history document: header, channel records,
// values, labels and the reload by WriteHeader, on real files.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "../datafile/RunReads.h"
#include "SegTestSupport.h"
#include "datafile/CGrfSegment.h"
#include "datafile/CHistoryDoc.h"
#include "datafile/CQFile.h"

namespace {

// Binds a data file object to segmented files on disk and checks what it reports. Most tests write
// a sample to m_path, and OpenBound opens it as a document and hands that to a CQFile, which owns
// it from then on. Header, channels, values and labels are then read through the CQFile, or
// straight from the document's segments where the stored bytes matter. Tests of stored changes
// close the first object before opening the file again, so the second look sees what reached the
// disk.
constexpr uint32_t kStart = 1700000000;

// Four channels that take different paths: a linear one with one decimal, two logarithmic ones
// with signal types 5 and 6, and one with state 2. The tests below rely on these exact figures.
SegmentedSample Sample() {
    SegmentedSample sample;
    sample.config.alias = "Line 4";
    sample.config.station = 21;
    sample.config.interval = 5;
    MeterChannel linear{.total = 12345.9,
                        .colour = 0x123456,
                        .rangeLow = 0,
                        .rangeHigh = 100,
                        .name = "Temperature",
                        .unit = "\xA1\xE6",
                        .decimals = 1,
                        .penWidth = 2,
                        .state = 1,
                        .alarmHighHigh = 95.5f,
                        .alarmHigh = 90,
                        .alarmLow = 10,
                        .alarmLowLow = 5};
    MeterChannel logarithmic{.rangeLow = 0, .rangeHigh = 1, .name = "Vacuum", .signalType = 5};
    MeterChannel off{.name = "Spare", .state = 2};
    MeterChannel six{.name = "Six", .signalType = 6};
    sample.meter = std::vector<MeterChannel>{linear, logarithmic, off, six};
    sample.display = DisplayBlock{};
    // Three records 5 seconds apart, with one raw value per channel. For channel 0 they are 1234
    // (123.4, above its range), the missing-value mark and 567 (56.7).
    sample.history = std::vector<std::array<int16_t, 4>>{
        {1234, 0x0AFD, 0, 0x0FF7}, {static_cast<int16_t>(0x8686), 0, 0, 0}, {567, 0, 0, 0}};
    return sample;
}

class QFileGrfTest : public ::testing::Test {
  protected:
    // A data file object bound to a freshly opened document of the stored file.
    std::unique_ptr<CQFile> OpenBound() {
        auto document = std::make_unique<CHistoryDoc>();
        // A null result tells the test that the document itself did not open; a failed bind is
        // reported separately below.
        if (!document->Open(m_path))
            return nullptr;
        auto file = std::make_unique<CQFile>();
        EXPECT_TRUE(file->LoadFromGrf(document.release()));
        return file;
    }

    TimeZoneGuard m_zone{"UTC"};  // history times are local seconds
    // The folder must be declared before the guard and the path, which are both built from it.
    TempFolder m_folder;
    ProgramGuard m_program{m_folder};
    std::string m_path = m_folder.File("bound.rdz");
};

TEST_F(QFileGrfTest, HeaderAndChannelsComeFromTheDocument) {
    // The fixture's guard chose language 0. It puts back the language found before the test, so
    // nothing has to be reset here.
    SetInterfaceLanguage(1);
    WriteBytes(m_path, SegmentedFixture::Sample(Sample()).GetBytes());
    const auto file = OpenBound();
    ASSERT_NE(file, nullptr);
    EXPECT_STREQ(file->m_szModel, "K77U35");
    EXPECT_EQ(file->GetDeviceName(), "Line 4");
    EXPECT_EQ(file->GetChannelCount(), 4);
    EXPECT_EQ(file->m_nSource, 4);
    EXPECT_EQ(file->GetInterval(), 5);
    EXPECT_EQ(file->GetDeviceAddress(), 21);
    EXPECT_EQ(file->GetLabelCount(), 0);
    EXPECT_EQ(file->GetRecordCount(), 3);
    EXPECT_EQ(file->GetStartTime(), kStart);
    // Three records at 5 seconds fall on kStart, +5 and +10. The end is the time of the last
    // record, not one interval later.
    EXPECT_EQ(file->GetEndTime(), kStart + 10);

    EXPECT_EQ(file->GetChannelName(0), "Temperature");
    EXPECT_EQ(file->GetUnitText(0), "C") << "the four-channel model's English unit";
    EXPECT_STREQ(file->m_Chnl[0].szUnit, "\xA1\xE6") << "kept as stored";
    EXPECT_FLOAT_EQ(file->GetRangeLow(0), 0.0f);
    EXPECT_FLOAT_EQ(file->GetRangeHigh(0), 100.0f);
    EXPECT_FLOAT_EQ(file->GetAlarmHighHigh(0), 95.5f) << "decimal count 2, read with d0";
    EXPECT_FLOAT_EQ(file->GetAlarmHigh(0), 90.0f);
    EXPECT_FLOAT_EQ(file->GetAlarmLow(0), 10.0f);
    EXPECT_FLOAT_EQ(file->GetAlarmLowLow(0), 5.0f);
    EXPECT_EQ(file->m_Chnl[0].bfSetting[kAlarmHigh].nDecimals, 2);
    // The stored total 12345.9 is cut, not rounded.
    EXPECT_EQ(file->GetChannelTotal(0), 12345);
    EXPECT_EQ(file->m_Chnl[0].clrChnl, 0x123456u);
    EXPECT_EQ(file->m_Chnl[0].nPenWidth, 2);
    EXPECT_EQ(file->m_Chnl[0].nType, 0);
    // Signal types 5 and 6 both become type 1, logarithmic; the linear channel above is type 0.
    EXPECT_EQ(file->m_Chnl[1].nType, 1);
    EXPECT_EQ(file->m_Chnl[3].nType, 1);
    EXPECT_EQ(file->m_Chnl[2].nState, 2);

    EXPECT_EQ(file->m_nYMode, 1);
    EXPECT_FLOAT_EQ(file->m_fYLow, -10.0f);
    EXPECT_FLOAT_EQ(file->m_fYHigh, 110.0f);
    EXPECT_EQ(file->m_nXGrids, 6);
    EXPECT_EQ(file->m_nYGrids, 5);
    EXPECT_EQ(file->m_nRingCount, 10) << "0 in the block reads as 10";
    EXPECT_EQ(file->m_nRevolution, 1);
    EXPECT_EQ(file->m_clrGrid, 0x112233u);
    EXPECT_EQ(file->m_clrBk, 0x445566u);
    EXPECT_EQ(file->m_bScientific, 0);
}

// 0.53f x 100 is 52.99999 in single precision: the setting must still read 0.53.
// A history header that claims ten years over three stored records: the span ends with the
// last record held, so no view walks the records that are not there.
TEST_F(QFileGrfTest, SpanEndsWithTheLastRecordHeld) {
    Bytes bytes = SegmentedFixture::Sample(Sample()).GetBytes();
    // FindHeader gives the offset of the segment's 32-byte header, so this points at the history
    // data behind it. The header's checksum covers only the header, so the patches below leave it
    // valid.
    const size_t history = SegmentedFixture::FindHeader(bytes, "HISDAT").value() + 32;
    const uint32_t tenYears = 10u * 365 * 86400;
    WriteU32(&bytes[history + 4], kStart + tenYears);
    // The count is made to agree with the false end time: 315360000 / 5 + 1 = 63072001 records,
    // both ends included. Only the data actually held can show that the claim is wrong.
    WriteU32(&bytes[history + 12], tenYears / 5 + 1);
    WriteBytes(m_path, bytes);
    const auto file = OpenBound();
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetStartTime(), kStart);
    EXPECT_EQ(file->GetEndTime(), kStart + 10);
    EXPECT_EQ(file->GetRecordCount(), 3);
    float value = 0.0f;
    // The last record held must stay readable, so the span may not be cut one record too short.
    EXPECT_TRUE(file->GetValue(0, kStart + 10, &value, nullptr));
    EXPECT_FLOAT_EQ(value, 56.7f);
}

// With two decimals a limit is kept as hundredths, and the product can fall just below the whole
// number. It has to be rounded: cut off, 0.53 would come back as 0.52. The negative limits check
// the same on the other side of zero.
TEST_F(QFileGrfTest, SettingsWithTwoDecimalsKeepTheirLastDigit) {
    SegmentedSample sample = Sample();
    (*sample.meter)[0] = MeterChannel{.rangeLow = -0.53f,
                                      .rangeHigh = 0.53f,
                                      .name = "Small",
                                      .decimals = 2,
                                      .alarmHighHigh = 0.53f,
                                      .alarmHigh = 0.29f,
                                      .alarmLow = -0.29f,
                                      .alarmLowLow = -0.53f};
    WriteBytes(m_path, SegmentedFixture::Sample(sample).GetBytes());
    const auto file = OpenBound();
    ASSERT_NE(file, nullptr);
    EXPECT_FLOAT_EQ(file->GetRangeLow(0), -0.53f);
    EXPECT_FLOAT_EQ(file->GetRangeHigh(0), 0.53f);
    EXPECT_FLOAT_EQ(file->GetAlarmHighHigh(0), 0.53f);
    EXPECT_FLOAT_EQ(file->GetAlarmHigh(0), 0.29f);
    EXPECT_FLOAT_EQ(file->GetAlarmLow(0), -0.29f);
    EXPECT_FLOAT_EQ(file->GetAlarmLowLow(0), -0.53f);
}

TEST_F(QFileGrfTest, ValuesAreReadThroughTheDataSet) {
    WriteBytes(m_path, SegmentedFixture::Sample(Sample()).GetBytes());
    const auto file = OpenBound();
    ASSERT_NE(file, nullptr);
    struct Case {
        const char* why;
        int ch;
        int64_t t;
        float value;
    };
    // Channel 0 turns raw 1234 into 123.4 and clamps it to 100. The missing mark reads as 0, yet
    // the call succeeds. A logarithmic value keeps its mantissa in tenths in the high byte and a
    // signed exponent in the low byte: 0x0AFD is 1.0 x 10^-3 and 0x0FF7 is 1.5 x 10^-9.
    const Case cases[] = {
        {"linear 123.4 clamped to the range", 0, kStart, 100.0f},
        {"missing-value mark", 0, kStart + 5, 0.0f},
        {"linear inside the range", 0, kStart + 10, 56.7f},
        {"logarithmic type 5: mantissa 10, exponent -3", 1, kStart, 0.001f},
        {"logarithmic type 6: mantissa 15, exponent -9", 3, kStart, 1.5e-9f},
    };
    for (const Case& c : cases) {
        // No case expects -1, so an output left unwritten fails the comparison.
        float value = -1;
        ASSERT_TRUE(file->GetValue(c.ch, c.t, &value, nullptr)) << c.why;
        EXPECT_FLOAT_EQ(value, c.value) << c.why;
    }
    float percent = -1;
    // Either output may be null. The percentage is taken after clamping, so 123.4 in a range of 0
    // to 100 gives 100 and not 123.4.
    EXPECT_TRUE(file->GetValue(0, kStart, nullptr, &percent));
    EXPECT_FLOAT_EQ(percent, 100.0f);
    // One second past the last record is refused rather than answered with the nearest record, and
    // so is channel 4, one past the last.
    EXPECT_FALSE(file->GetValue(0, kStart + 11, &percent, nullptr));
    EXPECT_FALSE(file->GetValue(4, kStart, &percent, nullptr));
    // Reading a run must agree with single reads even where those fail: the run starts 5 seconds
    // before the first record, and channel 4 does not exist.
    for (int ch : {0, 1, 4})
        ExpectRunEqualsValueReads(*file, ch, kStart - 5, 20, "a run through the data set");
}

TEST_F(QFileGrfTest, LocalHistoryTimesAreShownInUtc) {
    // Replaces the fixture's UTC for this test. Shanghai is 8 hours ahead, so a stored local time
    // of kStart is kStart - 28800 in UTC, and lookups must use the shifted time as well.
    TimeZoneGuard zone("Asia/Shanghai");
    WriteBytes(m_path, SegmentedFixture::Sample(Sample()).GetBytes());
    const auto file = OpenBound();
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetStartTime(), kStart - 8 * 3600);
    float value = 0;
    EXPECT_TRUE(file->GetValue(0, kStart - 8 * 3600 + 10, &value, nullptr));
    EXPECT_FLOAT_EQ(value, 56.7f);
}

TEST_F(QFileGrfTest, WriteHeaderReloadsFromTheDocumentAndLeavesTheFileAlone) {
    WriteBytes(m_path, SegmentedFixture::Sample(Sample()).GetBytes());
    const auto file = OpenBound();
    ASSERT_NE(file, nullptr);
    // Taken after opening, so anything that opening itself writes is not blamed on WriteHeader.
    const Bytes before = ReadBytes(m_path);
    file->m_Chnl[0].nState = 0;  // hidden in memory only
    file->m_fYHigh = 5.0f;
    // With a document bound, WriteHeader reads instead of writing: both changes made in memory are
    // dropped and the file keeps its bytes.
    EXPECT_TRUE(file->WriteHeader());
    EXPECT_EQ(file->m_Chnl[0].nState, 1);
    EXPECT_FLOAT_EQ(file->m_fYHigh, 110.0f);
    EXPECT_EQ(ReadBytes(m_path), before);

    // An edit of the document's table is stored in place and shows after the reload.
    CHistoryDoc& document = *file->m_pHistoryDoc;
    // This is a reference to the document's own table, so the edit below changes what the next
    // reload sees.
    _tagMeterInfo& table = document.GetDataSet()->GetMeterInfo();
    std::strcpy(table.chnl[0].szName, "Renamed");
    CGrfSegment* meter = document.GetContainer()->FindSegment("METER1");
    // Stores the whole table over the segment from offset 0. Without it the new name would be lost
    // on reopening.
    ASSERT_EQ(meter->Write(0, sizeof table, &table), sizeof table);
    EXPECT_TRUE(file->WriteHeader());
    EXPECT_EQ(file->GetChannelName(0), "Renamed");
    file->Close();
    // Closing lets go of the document, so the references and the segment pointer taken from it
    // above must not be used after this.
    EXPECT_EQ(file->m_pHistoryDoc, nullptr);

    const auto reopened = OpenBound();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetChannelName(0), "Renamed");
}

TEST_F(QFileGrfTest, TwoLabelsOfOneSessionAreBothThereBeforeAndAfterReopening) {
    WriteBytes(m_path, SegmentedFixture::Sample(Sample()).GetBytes());
    // Measured before any label exists, as the base for the growth checked below.
    const size_t size = ReadBytes(m_path).size();
    // A label record is 20 bytes: a 4-byte time, then 16 bytes of text with its closing zero. The
    // same check runs in the session and after reopening. An ASSERT in here leaves only the
    // lambda, not the test.
    auto check = [&](const CQFile& file, const char* when) {
        const CGrfSegment* labels = file.m_pHistoryDoc->GetContainer()->FindSegment("Lable");
        ASSERT_NE(labels, nullptr) << when;
        ASSERT_EQ(labels->GetRecordCount(), 2u) << when;
        uint8_t record[20];
        ASSERT_EQ(labels->Read(0, 20, record), 20u);
        EXPECT_EQ(U32At(Bytes(record, record + 20), 0), kStart) << when;
        EXPECT_STREQ(reinterpret_cast<const char*>(record + 4), "first") << when;
        ASSERT_EQ(labels->Read(20, 20, record), 20u);
        EXPECT_EQ(U32At(Bytes(record, record + 20), 0), kStart + 10) << when;
        EXPECT_STREQ(reinterpret_cast<const char*>(record + 4), "a second label!") << when;
    };
    {
        const auto file = OpenBound();
        ASSERT_NE(file, nullptr);
        // A time before the first record is refused and must leave no trace, or the record count
        // and file size below would be off.
        EXPECT_FALSE(file->AddLabel(kStart - 1, "outside"));
        EXPECT_TRUE(file->AddLabel(kStart, "first"));
        EXPECT_TRUE(file->AddLabel(kStart + 10, "a second label! cut at 15 bytes"));
        check(*file, "in the session");
    }
    // The first label creates the segment: 32 bytes of header plus two records of 20 bytes make
    // 72. The file object is gone by now, so the size is the final one.
    EXPECT_EQ(ReadBytes(m_path).size(), size + 32 + 40);
    const auto reopened = OpenBound();
    ASSERT_NE(reopened, nullptr);
    check(*reopened, "after reopening");
}

TEST_F(QFileGrfTest, DocumentThatWasNotOpenedBindsNothingAndIsStillOwned) {
    CQFile file;
    EXPECT_FALSE(file.LoadFromGrf(new CHistoryDoc));  // freed by the object (leak check)
    float value = 0;
    // After a failed bind there is no data to read and nowhere to put a label, so these calls must
    // report failure rather than reach for the document.
    EXPECT_FALSE(file.GetValue(0, 0, &value, nullptr));
    EXPECT_FALSE(file.AddLabel(0, "x"));
    EXPECT_FALSE(file.WriteHeader());
}

TEST_F(QFileGrfTest, DemonstrationFileOpensWithItsChannelsAndLabels) {
    SegmentedFixture::Sample(mkfixture::DemoSample(100, 10, kStart, 2, false)).Write(m_path);
    const auto file = OpenBound();
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetChannelCount(), 4);
    EXPECT_EQ(file->GetRecordCount(), 100);
    // 100 records at 10 seconds make 99 steps, so the last lies 990 seconds after the first.
    EXPECT_EQ(file->GetEndTime(), kStart + 990);
    for (int ch = 0; ch < 4; ++ch) {
        float value = -1;
        EXPECT_TRUE(file->GetValue(ch, kStart + 500, &value, nullptr)) << ch;
        // The values themselves are not pinned, only that they lie within the channel's own range.
        EXPECT_GE(value, file->GetRangeLow(ch)) << ch;
        EXPECT_LE(value, file->GetRangeHigh(ch)) << ch;
    }
    const CGrfSegment* labels = file->m_pHistoryDoc->GetContainer()->FindSegment("Lable");
    ASSERT_NE(labels, nullptr);
    EXPECT_EQ(labels->GetRecordCount(), 2u);
}

// The demonstration file's labels are UTC seconds inside the history's span, whatever the
// zone the file is written in.
TEST_F(QFileGrfTest, DemonstrationLabelsLieInsideTheSpanInEveryZone) {
    for (const char* zone : {"UTC", "Asia/Shanghai", "America/New_York"}) {
        // Set before the sample is made and kept until it is read, because history times are local
        // seconds while labels are UTC; both sides must use the same zone.
        TimeZoneGuard pinned(zone);
        SegmentedFixture::Sample(mkfixture::DemoSample(100, 10, kStart, 2, false)).Write(m_path);
        const auto file = OpenBound();
        ASSERT_NE(file, nullptr) << zone;
        const CGrfSegment* labels = file->m_pHistoryDoc->GetContainer()->FindSegment("Lable");
        ASSERT_NE(labels, nullptr) << zone;
        ASSERT_EQ(labels->GetRecordCount(), 2u) << zone;
        uint8_t record[20];
        ASSERT_EQ(labels->Read(0, 20, record), 20u) << zone;
        // Compared with the start as read, since that moves with the zone while kStart does not.
        // The first label lies 330 seconds in, a third of the 990-second span.
        EXPECT_EQ(U32At(Bytes(record, record + 20), 0), file->GetStartTime() + 330) << zone;
    }
}

}  // namespace
