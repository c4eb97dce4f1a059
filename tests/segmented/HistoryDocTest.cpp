// The history document on real files: segments added on the first open, the channel table
// built from the configuration, values and times read through the data set.
#include <gtest/gtest.h>

#include <cstring>

#include "SegTestSupport.h"
#include "datafile/CGrfSegment.h"
#include "datafile/CHistoryDoc.h"
#include "datafile/CK77U53Cfg.h"
#include "platform/Profile.h"

namespace {

// Opens history files through CHistoryDoc and checks the segments it adds on disk, the channel and
// display tables it builds or reads, and the values its data set returns for a time. FourChannels
// and Sample supply a configuration that tests vary by dropping segments, replacing tables or
// setting raw records. Store writes the file, a document opens it, and many tests then read it
// back, because opening may extend a file while a refused one must stay the same. This start time
// is in local seconds, as files store it; under the fixture's UTC zone it is also the expected
// result.
constexpr uint32_t kStart = 1700000000;

// Limits are whole numbers in units of the last decimal: 900 becomes 90.0 and 50 becomes 5.0 in
// the built table. Channel 2 is switched off and channel 3 has its own unit, so mixed-up channels
// would show.
K77Config FourChannels() {
    K77Config config;
    config.alias = "Pasteuriser";
    config.interval = 10;
    const char* names[] = {"Inlet", "Outlet", "Hold", "Flow"};
    for (int ch = 0; ch < 4; ++ch) {
        config.channels[ch].name = names[ch];
        config.channels[ch].unit = "\xA1\xE6";  // degree Celsius in GBK
        config.channels[ch].setPoints = {K77SetPoint{1, 900, 1}, K77SetPoint{2, 50, 1}, {}, {}};
    }
    config.channels[3].unit = "m3/h";
    config.channels[2].enable = 0;
    return config;
}

// As it stands, the sample has a configuration and a history of two records but neither display
// block nor channel table, so opening it makes the document add both.
SegmentedSample Sample() {
    SegmentedSample sample;
    sample.config = FourChannels();
    return sample;
}

class HistoryDocTest : public ::testing::Test {
  protected:
    std::string Store(const SegmentedFixture& file) {
        WriteBytes(m_path, file.GetBytes());
        return m_path;
    }

    const CGrfSegment* Segment(const CHistoryDoc& doc, const char* name) {
        return doc.GetContainer()->FindSegment(name);
    }

    TimeZoneGuard m_zone{"UTC"};  // history times are local seconds
    TempFolder m_folder;
    // Needs m_folder, so it must stay declared below it. Documents opened in these tests take
    // their display defaults from "QViewDef.ini" in that folder.
    ProgramGuard m_program{m_folder};
    std::string m_path = m_folder.File("Recorder 1.RDZ");
};

TEST_F(HistoryDocTest, FirstOpenAddsMissingSegmentsAndSecondOpenChangesNothing) {
    // The lambda is called at once and yields the sample without its history, which leaves three
    // segments to be added.
    const SegmentedFixture file = SegmentedFixture::Sample([] {
        SegmentedSample s = Sample();
        s.history.reset();
        return s;
    }());
    const size_t before = file.GetBytes().size();
    {
        CHistoryDoc doc;
        ASSERT_TRUE(doc.Open(Store(file)));
        EXPECT_EQ(doc.GetFileName(), "Recorder 1.RDZ");
        ASSERT_NE(Segment(doc, "DMDISP"), nullptr);
        ASSERT_NE(Segment(doc, "METER1"), nullptr);
        ASSERT_NE(Segment(doc, "HISDAT"), nullptr);
        EXPECT_EQ(Segment(doc, "DMDISP")->GetHeaderOffset(), before);
        // Each added segment begins where the one before ends. DMDISP takes 32 + 44 = 76 bytes.
        // METER1 takes 32 + 24 + 64 * 80 = 5176, room for 64 channels although four are
        // configured. HISDAT takes 64: its segment header and an empty 32-byte history header.
        EXPECT_EQ(Segment(doc, "METER1")->GetHeaderOffset(), before + 76);
        EXPECT_EQ(Segment(doc, "HISDAT")->GetHeaderOffset(), before + 76 + 5176);
        EXPECT_EQ(doc.GetDataSet()->GetHisData()->GetRecordCount(), 0u);
    }
    // The first document has gone out of scope, so the comparison includes anything written on
    // closing.
    const Bytes afterFirst = ReadBytes(m_path);
    ASSERT_EQ(afterFirst.size(), before + 76 + 5176 + 64);
    EXPECT_EQ(U32At(afterFirst, before + 12), 76u);
    EXPECT_EQ(U32At(afterFirst, before + 76 + 12), 5176u);
    EXPECT_EQ(U32At(afterFirst, before + 76 + 5176 + 12), 64u);
    EXPECT_EQ(afterFirst.back(), 0x5A) << "the new history header ends with its mark";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&afterFirst[before + 76 + 16])),
              "METERINFO");

    CHistoryDoc again;
    ASSERT_TRUE(again.Open(m_path));
    // With all segments present a second open has nothing to add; closing first brings a late
    // write into the comparison too.
    again.GetContainer()->Close();
    EXPECT_EQ(ReadBytes(m_path), afterFirst);
}

TEST_F(HistoryDocTest, ChannelTableIsBuiltFromTheConfiguration) {
    // Must come before Open, which converts the unit while building the table: the two GBK bytes
    // become 'C.
    SetInterfaceLanguage(1);  // English: the degree sign is stored as 'C
    CHistoryDoc doc;
    ASSERT_TRUE(doc.Open(Store(SegmentedFixture::Sample(Sample()))));
    EXPECT_EQ(doc.GetConfigType(), "K77U35");
    EXPECT_EQ(doc.GetStationAddress(), 7);
    const _tagMeterInfo& table = doc.GetDataSet()->GetMeterInfo();
    EXPECT_EQ(table.nChannels, 4);
    EXPECT_STREQ(table.szAlias, "Pasteuriser");
    EXPECT_EQ(table.nDeviceOption, 3);
    const _tagMeterChnl& inlet = table.chnl[0];
    EXPECT_STREQ(inlet.szName, "Inlet");
    EXPECT_STREQ(inlet.szUnit, "'C");
    EXPECT_STREQ(table.chnl[3].szUnit, "m3/h");
    EXPECT_DOUBLE_EQ(inlet.dTotal, 1.5);
    EXPECT_DOUBLE_EQ(table.chnl[3].dTotal, 4.5);
    // Two set points fill four limits: the one starting with 1 serves as high and high-high, the
    // one starting with 2 as low and low-low.
    EXPECT_FLOAT_EQ(inlet.fAlarmHighHigh, 90.0f);
    EXPECT_FLOAT_EQ(inlet.fAlarmHigh, 90.0f);
    EXPECT_FLOAT_EQ(inlet.fAlarmLow, 5.0f);
    EXPECT_FLOAT_EQ(inlet.fAlarmLowLow, 5.0f);
    EXPECT_FLOAT_EQ(inlet.fRangeHigh, 100.0f);
    EXPECT_FLOAT_EQ(inlet.fSignalLow, 4.0f);
    EXPECT_FLOAT_EQ(inlet.fSignalHigh, 20.0f);
    EXPECT_EQ(inlet.nDecimals, 1);
    EXPECT_EQ(inlet.nState, 1);
    EXPECT_EQ(inlet.nPenWidth, 1);
    EXPECT_EQ(inlet.bEnabled, 1);
    // A disabled channel keeps its place in the table, so channel numbers still match the columns
    // of the records.
    EXPECT_EQ(table.chnl[2].bEnabled, 0);
    EXPECT_EQ(inlet.clrChnl, 0x0000FFu) << "first default channel colour";
    EXPECT_EQ(table.chnl[1].clrChnl, 0x00FF00u);

    // The stored table holds the same bytes.
    _tagMeterInfo stored{};
    // The structure is 24 + 64 * 80 = 5144 bytes, all the data of METER1. The comparison below
    // covers unused entries and the bytes behind text terminators as well.
    ASSERT_EQ(Segment(doc, "METER1")->Read(0, sizeof stored, &stored), sizeof stored);
    EXPECT_EQ(std::memcmp(&stored, &table, sizeof stored), 0);
}

TEST_F(HistoryDocTest, DisplayBlockIsReadOrMadeFromTheDefaults) {
    // Two keys are set; the other values checked on the new block are built-in defaults.
    WritePrivateProfileString("ViewDef", "YMode", "1", m_folder.File("QViewDef.ini"));
    WritePrivateProfileString("ViewDef", "YHi", "250", m_folder.File("QViewDef.ini"));
    {
        CHistoryDoc doc;
        ASSERT_TRUE(doc.Open(Store(SegmentedFixture::Sample(Sample()))));
        const _tagDispParam& d = doc.GetDisplay();
        EXPECT_EQ(d.nYMode, 1);
        EXPECT_FLOAT_EQ(d.fYHigh, 250.0f);
        EXPECT_EQ(d.nXGrids, 10);
        EXPECT_EQ(d.clrGrid, 0x404000u);
        EXPECT_EQ(d.nRingCount, 0);
        EXPECT_EQ(d.nRevolution, 2);
        EXPECT_EQ(d.bScientific, 1);
    }
    SegmentedSample withDisplay = Sample();
    // The same "QViewDef.ini" is still in place, so 6 grids instead of 10 show that a stored block
    // wins over the defaults.
    withDisplay.display = DisplayBlock{};
    CHistoryDoc doc;
    ASSERT_TRUE(doc.Open(Store(SegmentedFixture::Sample(withDisplay))));
    const _tagDispParam& d = doc.GetDisplay();
    EXPECT_FLOAT_EQ(d.fYLow, -10.0f);
    EXPECT_EQ(d.nXGrids, 6);
    EXPECT_EQ(d.clrBk, 0x445566u);
    EXPECT_EQ(d.nRevolution, 1);
}

// A hand-edited "QViewDef.ini" never puts what the display dialogs refuse into a new file.
TEST_F(HistoryDocTest, UnacceptableDefaultsNeverReachTheStoredDisplay) {
    const std::string ini = m_folder.File("QViewDef.ini");
    WritePrivateProfileString("ViewDef", "YLow", "nan", ini);
    // 1e39 is above the largest float, about 3.4e38. The high end falls back to 100, just as nan
    // falls back to 0 for the low end.
    WritePrivateProfileString("ViewDef", "YHi", "1e39", ini);
    WritePrivateProfileString("ViewDef", "XGridsTime", "0", ini);
    WritePrivateProfileString("ViewDef", "YGrids", "0", ini);
    {
        CHistoryDoc doc;
        ASSERT_TRUE(doc.Open(Store(SegmentedFixture::Sample(Sample()))));
    }
    CHistoryDoc reopened;
    ASSERT_TRUE(reopened.Open(m_path));
    _tagDispParam stored{};
    // Read from the segment and not through GetDisplay, so a document that corrected the values in
    // memory alone would fail here.
    ASSERT_EQ(Segment(reopened, "DMDISP")->Read(0, sizeof stored, &stored), sizeof stored);
    EXPECT_EQ(stored.fYLow, 0.0f);
    EXPECT_EQ(stored.fYHigh, 100.0f);
    // A grid count of 0 is raised to 1, not replaced by the default of 10.
    EXPECT_EQ(stored.nXGrids, 1);
    EXPECT_EQ(stored.nYGrids, 1);
}

TEST_F(HistoryDocTest, RefusedFilesFailTheOpenAndStayUnchanged) {
    using Kind = GrfOpenError::Kind;
    struct Case {
        const char* why;
        SegmentedFixture file;
        Kind kind;
        const char* name;  // the configuration type named in the reason
    };
    SegmentedSample noAlias = Sample();
    // Without METER1 the channel table has to be built from the configuration, and an empty alias
    // rules that out.
    noAlias.config.alias = "";
    SegmentedSample lowerType = Sample();
    lowerType.configType = "k77u35";
    SegmentedSample shortType = Sample();
    shortType.configType = "K77U3";
    SegmentedFixture noConfig;
    noConfig.Add("HISDAT", "HD1000", SegmentedFixture::History(kStart, 10, {}));
    SegmentedFixture backwards;
    Bytes history = SegmentedFixture::History(kStart, 10, {{1, 2, 3, 4}});
    // kStart is 0x6553F100, stored low byte first, so 0xFF in byte 0 moves the start 255 seconds
    // on, past the end of a one-record history.
    history[0] = 0xFF;  // start after end
    backwards.Add("CONFIG", "K77U35", SegmentedFixture::ConfigImage(FourChannels()))
        .Add("HISDAT", "HD1000", history);
    SegmentedFixture shortHistory;
    // 20 bytes of data are fewer than the 32 of a history header.
    shortHistory.Add("CONFIG", "K77U35", SegmentedFixture::ConfigImage(FourChannels()))
        .Add("HISDAT", "HD1000", Bytes(20, 0));
    const Case cases[] = {
        {"no CONFIG segment", noConfig, Kind::NoConfiguration, ""},
        {"empty alias and no channel table", SegmentedFixture::Sample(noAlias),
         Kind::NoDeviceForTable, ""},
        {"configuration type in lower case", SegmentedFixture::Sample(lowerType),
         Kind::UnknownConfigType, "k77u35"},
        {"configuration type of five characters", SegmentedFixture::Sample(shortType),
         Kind::UnknownConfigType, "K77U3C"},
        {"history start after its end", backwards, Kind::HistoryHeaderDamaged, ""},
        {"history segment without a whole header", shortHistory, Kind::HistoryHeaderDamaged, ""},
    };
    for (const Case& c : cases) {
        CHistoryDoc doc;
        EXPECT_FALSE(doc.Open(Store(c.file))) << c.why;
        EXPECT_EQ(doc.GetError(), 0) << c.why;
        EXPECT_EQ(doc.GetOpenError().kind, c.kind) << c.why;
        EXPECT_EQ(doc.GetOpenError().name, c.name) << c.why;
        // Files in this list also lack DMDISP and METER1. Neither may have been added when the
        // open fails, so the checks must come before the first write.
        EXPECT_EQ(ReadBytes(m_path), c.file.GetBytes()) << c.why;
    }
}

// Segments the document adds go behind the scanned chain: a chain that stops early would
// have them written over the history that follows.
TEST_F(HistoryDocTest, ChainThatStopsEarlyIsRefusedAndNeverWrittenOver) {
    const Bytes good = SegmentedFixture::Sample(Sample()).GetBytes();
    const size_t hisdat = SegmentedFixture::FindHeader(good, "HISDAT").value();
    SegmentedSample noHistory = Sample();
    noHistory.history.reset();
    Bytes stale = SegmentedFixture::Sample(noHistory).GetBytes();
    const size_t chainEnd = stale.size();
    // Behind the last good segment come 100 zeros and then a complete HISDAT. A search for headers
    // would find it, but a walk along the sizes does not get there.
    stale.insert(stale.end(), 100, 0);
    const Bytes leftover = SegmentedFixture::History(kStart, 10, {{1, 2, 3, 4}, {5, 6, 7, 8}});
    const Bytes header = SegmentedFixture::Header("HISDAT", 32 + leftover.size(), "HD1000");
    stale.insert(stale.end(), header.begin(), header.end());
    stale.insert(stale.end(), leftover.begin(), leftover.end());
    struct Case {
        const char* why;
        Bytes file;
        size_t end;
    };
    const Case cases[] = {
        {"one S of the HISDAT signature flipped",
         SegmentedFixture::WithSignatureByteOff(good, hisdat), hisdat},
        {"a stale history header after zeros", stale, chainEnd},
    };
    for (const Case& c : cases) {
        WriteBytes(m_path, c.file);
        // The file is written once for both attempts, so the second shows that a refused open did
        // not turn it into one that is accepted.
        for (int attempt = 0; attempt < 2; ++attempt) {
            CHistoryDoc doc;
            EXPECT_FALSE(doc.Open(m_path)) << c.why;
            EXPECT_EQ(doc.GetError(), 0) << c.why;
            const GrfOpenError& error = doc.GetOpenError();
            EXPECT_EQ(error.kind, GrfOpenError::Kind::ChainEnds) << c.why;
            EXPECT_EQ(error.position, c.end) << c.why;
            EXPECT_EQ(error.size, c.file.size()) << c.why;
            EXPECT_EQ(ReadBytes(m_path), c.file) << c.why;
        }
    }
}

TEST_F(HistoryDocTest, ShortChannelTableWrittenBackNeverTouchesTheHeadersBehindIt) {
    SegmentedFixture file;
    Bytes table = SegmentedFixture::MeterTable("Short", std::vector<MeterChannel>(4));
    table.resize(24 + 80 * 2);  // two whole entries
    file.Add("CONFIG", "K77U35", SegmentedFixture::ConfigImage(FourChannels()))
        .Add("METER1", "METERINFO", table)
        .Add("DMDISP", "DISPLATPARAM", SegmentedFixture::Display(DisplayBlock{}))
        .Add("HISDAT", "HD1000", SegmentedFixture::History(kStart, 10, {{1, 2, 3, 4}}));
    {
        CHistoryDoc doc;
        ASSERT_TRUE(doc.Open(Store(file)));
        CGrfSegment* meter = doc.GetContainer()->FindSegment("METER1");
        // A reference into the data set: the pen width changes in memory alone until the table is
        // written below.
        _tagMeterInfo& info = doc.GetDataSet()->GetMeterInfo();
        info.chnl[1].nPenWidth = 3;
        // The table in memory is 5144 bytes, while the segment holds 24 + 2 * 80 = 184. The
        // surplus would run over DMDISP and HISDAT, so the segment refuses the write as a whole.
        EXPECT_EQ(meter->Write(0, sizeof info, &info), 0u) << "the whole table does not fit";
        // 180 + 8 = 188 passes the end at 184 by 4 bytes; not even the part that fits is written.
        EXPECT_EQ(meter->Write(table.size() - 4, 8, &info), 0u)
            << "nor does a write across its end";
        EXPECT_EQ(ReadBytes(m_path), file.GetBytes());
        EXPECT_EQ(meter->Write(0, table.size(), &info), table.size()) << "what it holds is written";
    }
    const Bytes after = ReadBytes(m_path);
    ASSERT_EQ(after.size(), file.GetBytes().size());
    // 708 bytes of CONFIG, 32 of segment header, 24 of table head and 80 of channel 0 lead to
    // channel 1's entry, where the pen width is byte 59.
    EXPECT_EQ(after[708 + 32 + 24 + 80 + 59], 3) << "channel 1's pen width";
    CHistoryDoc again;
    ASSERT_TRUE(again.Open(m_path));
    EXPECT_EQ(again.GetDataSet()->GetMeterInfo().chnl[1].nPenWidth, 3);
    EXPECT_EQ(again.GetDataSet()->GetHisData()->GetRecordCount(), 1u) << "the history is intact";
    again.GetContainer()->Close();
    EXPECT_EQ(ReadBytes(m_path), after) << "nothing was added";
}

TEST_F(HistoryDocTest, ValueCutInHalfAtTheEndOfTheHistoryIsNotRead) {
    // Two records stored, a third announced, and one byte of it: channel 0 of the third
    // record would take its high byte from the "Lable" header that follows.
    Bytes history =
        SegmentedFixture::History(kStart, 10, {{100, 200, 300, 400}, {110, 210, 310, 410}});
    // The end time starts at byte 4 and the record count at byte 12. The end moves from kStart +
    // 10 to kStart + 20; its low byte goes from 0x0A to 0x14, so there is no carry.
    history[4] = static_cast<uint8_t>(history[4] + 10);  // the end time covers a third record
    history[12] = 3;
    // Header and two records of 8 bytes fill 48 bytes. Channel 0 of the third record needs bytes
    // 48 and 49, and only 48 is added.
    history.push_back(0x7B);
    SegmentedFixture file;
    file.Add("CONFIG", "K77U35", SegmentedFixture::ConfigImage(FourChannels()))
        .Add("METER1", "METERINFO",
             SegmentedFixture::MeterTable(
                 "Cut",
                 std::vector<MeterChannel>(4, MeterChannel{.rangeHigh = 1000, .decimals = 0})))
        .Add("DMDISP", "DISPLATPARAM", SegmentedFixture::Display(DisplayBlock{}))
        .Add("HISDAT", "HD1000", history)
        .Add("Lable", "TimeLable", SegmentedFixture::Labels({{kStart, "mark"}}));
    CHistoryDoc doc;
    ASSERT_TRUE(doc.Open(Store(file)));
    const CMeterDataSet& data = *doc.GetDataSet();
    float value = 0.0f;
    ASSERT_TRUE(data.ReadValue(0, kStart + 10, &value, nullptr));
    EXPECT_FLOAT_EQ(value, 110.0f);
    // The preset shows that a failed read leaves the caller's value alone.
    value = -1.0f;
    EXPECT_FALSE(data.ReadValue(0, kStart + 20, &value, nullptr));
    EXPECT_FLOAT_EQ(value, -1.0f);
    // Channel 3 of that record would start at byte 54, wholly outside the segment.
    EXPECT_FALSE(data.ReadValue(3, kStart + 20, &value, nullptr));
}

TEST_F(HistoryDocTest, ValuesAreLimitedToTheRangeAndMarksReadZero) {
    SegmentedSample sample = Sample();
    MeterChannel linear{.rangeLow = 0, .rangeHigh = 100, .name = "Lin", .decimals = 1};
    MeterChannel reversed{.rangeLow = 50, .rangeHigh = -50, .name = "Rev", .decimals = 0};
    MeterChannel logarithmic{.name = "Vac", .signalType = 5};
    MeterChannel flat{.rangeLow = 3, .rangeHigh = 3, .name = "Flat", .decimals = 0};
    sample.meter = std::vector<MeterChannel>{linear, reversed, logarithmic, flat};
    // Rows are records 10 seconds apart, columns are the channels in the order above. 0x8686 and
    // 0x8080 exceed the int16_t maximum, and a braced list rejects that narrowing without a cast.
    sample.history = std::vector<std::array<int16_t, 4>>{{1234, -80, 0x0AFD, 3},
                                                         {static_cast<int16_t>(0x8686), 20, -1, 7},
                                                         {static_cast<int16_t>(0x8080), 60, 0, 1},
                                                         {-5, -20, 0x7FFF, 3}};
    CHistoryDoc doc;
    ASSERT_TRUE(doc.Open(Store(SegmentedFixture::Sample(sample))));
    const CMeterDataSet& data = *doc.GetDataSet();
    const int64_t t0 = kStart;  // TZ is UTC in the tests

    struct Case {
        const char* why;
        int ch;
        int64_t t;
        float value;
        float percent;
    };
    // A time picks the record at or before it: t0 + 29 gives 29 / 10 = record 2. With one decimal,
    // raw 1234 is 123.4, limited to 100. A reversed range counts its percent from the lower
    // number: (20 + 50) / 100 = 70 percent. Equal ends have a span of 0, so the percent is set to
    // 0 without a division, and the raw 7 is limited to 3.
    const Case cases[] = {
        {"123.4 clamped to the range high", 0, t0, 100.0f, 100.0f},
        {"0x8686 is a missing value", 0, t0 + 10, 0.0f, 0.0f},
        {"0x8080 is a missing value", 0, t0 + 29, 0.0f, 0.0f},
        {"-0.5 clamped to the range low", 0, t0 + 30, 0.0f, 0.0f},
        {"reversed range: -80 clamped to its lower end", 1, t0, -50.0f, 0.0f},
        {"reversed range: 20 inside", 1, t0 + 10, 20.0f, 70.0f},
        {"equal range ends give percent 0", 3, t0 + 10, 3.0f, 0.0f},
    };
    for (const Case& c : cases) {
        float value = -1, percent = -1;
        // A missing value still counts as read: the call returns true and gives 0 for both
        // results.
        ASSERT_TRUE(data.ReadValue(c.ch, c.t, &value, &percent)) << c.why;
        EXPECT_FLOAT_EQ(value, c.value) << c.why;
        EXPECT_FLOAT_EQ(percent, c.percent) << c.why;
    }
    float value = 0, percent = -7;
    ASSERT_TRUE(data.ReadValue(2, t0, &value, &percent));
    // 0x0AFD is 2813; neither decimals nor a range are applied. The percent keeps the caller's -7,
    // so it means nothing for such a channel.
    EXPECT_FLOAT_EQ(value, 2813.0f) << "logarithmic: the raw number";
    EXPECT_FLOAT_EQ(percent, -7.0f) << "logarithmic: no percent";

    EXPECT_FALSE(data.ReadValue(0, t0 - 1, &value, &percent)) << "before the start";
    // The last record is at t0 + 30 and the history ends there, not one interval later.
    EXPECT_FALSE(data.ReadValue(0, t0 + 31, &value, &percent)) << "after the end";
    EXPECT_FALSE(data.ReadValue(4, t0, &value, &percent)) << "beyond the channel count";
}

TEST_F(HistoryDocTest, ChannelsTheRecordsDoNotHoldAreNotRead) {
    SegmentedSample sample = Sample();
    // The table lists six channels but a record holds four. The record's width decides: channel 4
    // is refused instead of being taken from the start of the next record.
    sample.meter = std::vector<MeterChannel>(6, MeterChannel{.name = "C"});
    CHistoryDoc doc;
    ASSERT_TRUE(doc.Open(Store(SegmentedFixture::Sample(sample))));
    float value = 0;
    EXPECT_TRUE(doc.GetDataSet()->ReadValue(3, kStart, &value, nullptr));
    EXPECT_FALSE(doc.GetDataSet()->ReadValue(4, kStart, &value, nullptr));
}

TEST_F(HistoryDocTest, HistoryTimesAreLocalSecondsTurnedIntoUtc) {
    struct Case {
        const char* zone;
        uint32_t local;
        int64_t utc;
    };
    // 1711848600 reads 01:30 on the Berlin clock, still one hour ahead of UTC, which gives
    // 1711845000. Taken as a UTC instant it would lie after the change at 01:00 UTC, pick two
    // hours and be wrong by 3600 seconds.
    const Case cases[] = {
        {"Asia/Shanghai", kStart, kStart - 8 * 3600},
        {"Europe/Berlin", 1720000000, 1720000000 - 2 * 3600},  // July: summer time
        {"Europe/Berlin", 1705000000, 1705000000 - 3600},      // January
        // Within hours of a change the offset in force at the local reading counts, not
        // the one at the instant the reading would name in UTC.
        {"Europe/Berlin", 1711848600, 1711845000},     // 2024-03-31 01:30 winter time
        {"Europe/Berlin", 1729992600, 1729985400},     // 2024-10-27 01:30 summer time
        {"America/New_York", 1710041400, 1710055800},  // 2024-03-10 03:30 summer time
        {"UTC", kStart, kStart},
    };
    for (const Case& c : cases) {
        // Replaces the fixture's UTC for the whole pass, covering the open as well as the reads.
        TimeZoneGuard zone(c.zone);
        SegmentedSample sample = Sample();
        sample.startLocal = c.local;
        CHistoryDoc doc;
        ASSERT_TRUE(doc.Open(Store(SegmentedFixture::Sample(sample)))) << c.zone;
        const CHisDataSegment& history = *doc.GetDataSet()->GetHisData();
        EXPECT_EQ(history.GetStartTime(), c.utc) << c.zone;
        EXPECT_EQ(history.GetEndTime(), c.utc + 10) << c.zone;
        EXPECT_EQ(history.GetRecordCount(), 2u) << c.zone;
        EXPECT_EQ(history.GetInterval(), 10);
        float value = 0;
        // Lookups take UTC, so the second record is found 10 seconds after the converted start.
        EXPECT_TRUE(doc.GetDataSet()->ReadValue(0, c.utc + 10, &value, nullptr)) << c.zone;
        EXPECT_FLOAT_EQ(value, 11.0f) << c.zone;
    }
}

TEST_F(HistoryDocTest, FileOfWholePagesGainsItsHistorySegment) {
    SegmentedSample sample = Sample();
    sample.history.reset();
    sample.meter = std::vector<MeterChannel>(4, MeterChannel{.name = "C"});
    sample.display = DisplayBlock{};
    SegmentedFixture file = SegmentedFixture::Sample(sample);
    // The 32 is the header of the padding segment. The subtraction below is unsigned, so the
    // sample must stay under 8192 bytes.
    const size_t used = file.GetBytes().size() + 32;
    // Fills the file to exactly two pages of 4096 bytes. No slack is left behind the last segment,
    // so adding HISDAT has to lengthen the file.
    file.Add("GRFTYPE", "", Bytes(8192 - used, 0));
    ASSERT_EQ(file.GetBytes().size(), 8192u);
    {
        CHistoryDoc doc;
        ASSERT_TRUE(doc.Open(Store(file)));
    }
    const Bytes after = ReadBytes(m_path);
    // HISDAT was the one segment missing: 32 bytes of segment header and 32 of history header.
    ASSERT_EQ(after.size(), 8192u + 64);
    EXPECT_EQ(U32At(after, 8192 + 12), 64u);
    EXPECT_EQ(Bytes(after.begin(), after.begin() + 8192), file.GetBytes());
}

TEST_F(HistoryDocTest, ShortStoredTablesHoldOnlyTheirWholeEntries) {
    SegmentedFixture file;
    Bytes table = SegmentedFixture::MeterTable("Short", std::vector<MeterChannel>(64));
    table.resize(24 + 80 * 2 + 40);  // two whole entries and half of a third
    file.Add("CONFIG", "K77U35", SegmentedFixture::ConfigImage(FourChannels()))
        .Add("METER1", "METERINFO", table)
        .Add("HISDAT", "HD1000", SegmentedFixture::History(kStart, 10, {{1, 2, 3, 4}}));
    CHistoryDoc doc;
    ASSERT_TRUE(doc.Open(Store(file)));
    // (224 - 24) / 80 is 2.5, so two entries count. The number follows what the segment holds,
    // neither the 64 entries the table was made with nor the four configured channels.
    EXPECT_EQ(doc.GetDataSet()->GetMeterInfo().nChannels, 2);
}

}  // namespace
