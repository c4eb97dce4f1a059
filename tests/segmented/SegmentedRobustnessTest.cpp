// Damaged segmented files: every cut and every single-byte flip of small files is opened,
// read and labelled without a crash or a read outside the file (run under AddressSanitizer).
#include <gtest/gtest.h>

#include "SegTestSupport.h"
#include "datafile/CGrfSegment.h"
#include "datafile/CHistoryDoc.h"
#include "datafile/CQFile.h"

namespace {

SegmentedSample SmallSample() {
    SegmentedSample sample;
    sample.config.channels[0].name = "T";
    sample.config.channels[0].setPoints = {K77SetPoint{1, 900, 1}, K77SetPoint{2, 50, 1}, {}, {}};
    sample.history = std::vector<std::array<int16_t, 4>>{
        {1, 2, 3, 4}, {5, 6, 7, 8}, {static_cast<int16_t>(0x8080), 0, 0, 0}};
    sample.labels = {{1700000000, "start"}, {1700000010, "end"}};
    return sample;
}

// What a chart asks of the data file object bound to the document, for every channel.
void ReadThroughDataFile(CQFile& file) {
    char format[16];
    for (int ch = -1; ch <= file.GetChannelCount(); ++ch) {
        float value = 0, percent = 0;
        file.GetValue(ch, file.GetStartTime(), &value, &percent);
        file.GetValue(ch, file.GetEndTime(), &value, &percent);
        file.GetValueFormat(ch, format);
        file.GetUnitText(ch);
        file.GetChannelName(ch);
        file.GetRangeLow(ch);
        file.GetRangeHigh(ch);
        file.GetAlarmHigh(ch);
        file.GetAlarmLowLow(ch);
    }
    file.AddLabel(file.GetStartTime(), "label");
    file.WriteHeader();
}

// Opens the file and, when accepted, reads every value of the span, adds and deletes a
// label: everything a viewer of the file would do. True when the file was accepted.
bool Exercise(const std::string& path) {
    auto* document = new CHistoryDoc;
    CQFile file;
    file.LoadFromGrf(document);  // owned by the file object from here on
    if (!document->Open(path))
        return false;
    file.LoadFromGrf(document);
    ReadThroughDataFile(file);
    CHistoryDoc& doc = *document;
    const CMeterDataSet& data = *doc.GetDataSet();
    const CHisDataSegment& history = *data.GetHisData();
    const int64_t step = history.GetInterval() == 0 ? 1 : history.GetInterval();
    int reads = 0;
    for (int64_t t = history.GetStartTime(); t <= history.GetEndTime() && reads < 64;
         t += step, ++reads) {
        for (int ch = -1; ch <= data.GetMeterInfo().nChannels; ++ch) {
            float value = 0, percent = 0;
            data.ReadValue(ch, t, &value, &percent);
        }
    }
    CGrfFile& container = *doc.GetContainer();
    CGrfSegment* label = container.FindSegment("Lable");
    if (label == nullptr)
        label = container.AddSegment("Lable", 32, CGrfSegment::MakeInfo("TimeLable").data());
    if (label == nullptr)
        return true;
    const uint8_t record[20] = {1, 2, 3, 4, 'x'};
    label->AppendRecord(record);
    label->WriteRecordText(0, record + 4);
    label->DeleteRecord(0);
    return true;
}

class SegmentedRobustnessTest : public ::testing::TestWithParam<bool> {
  protected:
    Bytes Original() const {
        SegmentedSample sample = SmallSample();
        if (GetParam())
            sample.meter = std::vector<MeterChannel>(4, MeterChannel{.name = "M"});
        return SegmentedFixture::Sample(sample).GetBytes();
    }

    TempFolder m_folder;
    ProgramGuard m_program{m_folder};
    std::string m_path = m_folder.File("damaged.rdz");
};

TEST_P(SegmentedRobustnessTest, EveryCutOpensOrIsRefused) {
    const Bytes original = Original();
    for (size_t length = 0; length < original.size(); ++length) {
        WriteBytes(m_path, Bytes(original.begin(), original.begin() + length));
        Exercise(m_path);
    }
    WriteBytes(m_path, original);
    EXPECT_TRUE(Exercise(m_path)) << "the whole file is accepted";
}

TEST_P(SegmentedRobustnessTest, EverySingleByteFlipOpensOrIsRefused) {
    const Bytes original = Original();
    for (size_t at = 0; at < original.size(); ++at) {
        for (const uint8_t mask : {uint8_t{0xFF}, uint8_t{0x01}}) {
            Bytes damaged = original;
            damaged[at] ^= mask;
            WriteBytes(m_path, damaged);
            Exercise(m_path);
        }
    }
}

// Header flips with the CRC made valid again: sizes, names and info texts that pass the
// check but say nonsense.
TEST_P(SegmentedRobustnessTest, EveryResealedHeaderFlipOpensOrIsRefused) {
    const Bytes original = Original();
    for (size_t header = 0; header + 32 <= original.size();) {
        const uint32_t size = U32At(original, header + 12);
        for (size_t at = 4; at < 30; ++at) {
            for (const uint8_t mask : {uint8_t{0xFF}, uint8_t{0x80}, uint8_t{0x01}}) {
                Bytes damaged = original;
                damaged[header + at] ^= mask;
                const uint16_t crc = SegmentedFixture::Crc16(damaged.data() + header, 30);
                damaged[header + 30] = static_cast<uint8_t>(crc);
                damaged[header + 31] = static_cast<uint8_t>(crc >> 8);
                WriteBytes(m_path, damaged);
                Exercise(m_path);
            }
        }
        header += size;
    }
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutChannelTable, SegmentedRobustnessTest, ::testing::Bool());

}  // namespace
