#pragma once
// Writes segmented "RDZ" data files the way recorders and their tools do: a chain of
// segments, each a 32-byte "SSKT" header with its CRC-16 followed by its data. Builds the
// usual segments byte by byte (CONFIG with the four-channel recorder's 676-byte image,
// CHNLACC, METER1, DMDISP, HISDAT, "Lable") and a few damaged files.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace mkfixture {

using Bytes = std::vector<uint8_t>;

struct K77SetPoint {
    uint8_t kind = 0;  // 1 high alarm, 2 low alarm, other values no alarm
    int16_t value = 0;
    uint8_t decimals = 0;
};

struct K77Channel {
    std::string name{};
    std::string unit{};
    uint8_t signalType = 0;
    uint8_t option = 0;
    int16_t signalHigh = 20000;  // 20.000 mA with the three decimals of types 0 to 6
    int16_t signalLow = 4000;
    int16_t rangeHigh = 1000;
    int16_t rangeLow = 0;
    uint8_t decimals = 1;
    std::array<K77SetPoint, 4> setPoints{};
    uint8_t enable = 1;
};

struct K77Config {
    std::string alias = "K77 Recorder";
    uint16_t interval = 10;
    uint16_t channelCount = 4;
    std::array<K77Channel, 4> channels{};
    uint8_t deviceOption = 3;
    uint8_t station = 7;
};

struct MeterChannel {
    double total = 0.0;
    uint32_t colour = 0x0000FF;
    float signalLow = 4.0f, signalHigh = 20.0f;
    float rangeLow = 0.0f, rangeHigh = 100.0f;
    std::string name{};
    std::string unit{};
    uint8_t option = 0;
    uint8_t signalType = 0;
    uint8_t decimals = 1;
    uint8_t penWidth = 1;
    uint8_t state = 1;
    uint8_t enabled = 1;
    float alarmHighHigh = 90.0f, alarmHigh = 80.0f, alarmLow = 20.0f, alarmLowLow = 10.0f;
};

struct DisplayBlock {
    int32_t yMode = 1;
    float yLow = -10.0f, yHigh = 110.0f;
    int32_t yGrids = 5, xGrids = 6;
    int32_t ringCount = 0, revolution = 1;
    int32_t gridShown = 1;
    uint32_t gridColour = 0x112233, backColour = 0x445566;
    int32_t scientific = 0;
};

// What a whole sample file holds; segments are written in the order CONFIG, CHNLACC,
// METER1, DMDISP, HISDAT, "Lable".
struct SegmentedSample {
    K77Config config;
    std::string configType = "K77U35";
    std::optional<std::vector<double>> totals = std::vector<double>{1.5, 2.5, 3.5, 4.5};
    std::optional<std::vector<MeterChannel>> meter;  // with the config's alias
    std::optional<DisplayBlock> display;
    uint32_t startLocal = 1700000000;  // seconds counted in local time
    std::optional<std::vector<std::array<int16_t, 4>>> history =
        std::vector<std::array<int16_t, 4>>{{100, 200, 300, 400}, {110, 210, 310, 410}};
    std::vector<std::pair<uint32_t, std::string>> labels;
    bool lastSizeZero = false;  // the last segment's size field says 0
};

// A demonstration file: four channels (three temperatures and a flow) with n records of a
// slowly changing signal every interval seconds from startLocal, and labels spread over the
// span. The channel table is left to the program unless withTable is set.
SegmentedSample DemoSample(uint32_t records, uint16_t interval, uint32_t startLocal, int labels,
                           bool withTable);

class SegmentedFixture {
  public:
    // A segment with its data; sizeField replaces the header's size when given.
    SegmentedFixture& Add(const std::string& name, const std::string& info, const Bytes& data,
                          std::optional<uint32_t> sizeField = std::nullopt);
    // Bytes that are not a segment (trailing junk).
    SegmentedFixture& AddRaw(const Bytes& bytes);
    const Bytes& GetBytes() const { return m_bytes; }
    bool Write(const std::string& path) const;

    static uint16_t Crc16(const uint8_t* bytes, size_t length);
    static Bytes Header(const std::string& name, uint32_t size, const std::string& info);
    static Bytes ConfigImage(const K77Config& config);
    static Bytes Totals(const std::vector<double>& totals);  // 48 doubles, 384 bytes
    static Bytes MeterTable(const std::string& alias, const std::vector<MeterChannel>& channels,
                            int32_t deviceOption = 0);
    static Bytes Display(const DisplayBlock& display);
    // The local seconds of the last of n records, in 64 bits: the stored field holds 32, so
    // a history must end by 2^32 - 1.
    static uint64_t HistoryEnd(uint32_t startLocal, uint16_t interval, uint32_t records);
    // Header (start, end = start + (n - 1) x interval, n) and n records of four channels.
    static Bytes History(uint32_t startLocal, uint16_t interval,
                         const std::vector<std::array<int16_t, 4>>& records);
    static Bytes Labels(const std::vector<std::pair<uint32_t, std::string>>& labels);

    static SegmentedFixture Sample(const SegmentedSample& sample);

    // Where the header named name lies, following the chain from byte 0.
    static std::optional<size_t> FindHeader(const Bytes& file, const std::string& name);

    // Damaged files made from a good one.
    static Bytes WithCrcByteOff(Bytes file, size_t headerOffset);        // byte 30 plus one
    static Bytes WithSignatureByteOff(Bytes file, size_t headerOffset);  // "SSKT" now "RSKT"
    static Bytes WithSizeField(Bytes file, size_t headerOffset, uint32_t size);  // CRC kept valid

  private:
    static std::vector<size_t> HeaderOffsets(const Bytes& file);

    Bytes m_bytes;
};

}  // namespace mkfixture
