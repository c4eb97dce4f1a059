/*
 * Builds segmented data files in memory as a chain of 32-byte headers, each followed by its data
 * and leading to the next through its size field. The image builders lay settings, records and
 * labels out in zero-filled buffers, Add puts a sealed header in front of each buffer, and Sample
 * strings them together, beginning with CONFIG. HeaderOffsets walks a finished chain, and the With
 * functions return given bytes with one header altered. DemoSample computes the input for Sample.
 */
#include "mkfixture/SegmentedFixture.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <ctime>
#include <fstream>

#include "platform/LittleEndian.h"
#include "platform/TimeZone.h"

namespace mkfixture {

namespace {
constexpr size_t kHeaderSize = 32;

// Writes no terminator and does not clear the rest of the field, so the buffer must be zeroed
// beforehand. Longer text is cut by bytes, which can split a two-byte character.
void PutText(Bytes& bytes, size_t at, const std::string& text, size_t width) {
    std::memcpy(bytes.data() + at, text.data(), std::min(text.size(), width));
}

// The CRC covers bytes 0 to 29 and sits in 30 and 31, so it has to be written last: a later change
// to signature, name, size or info makes it stale.
void SealHeader(Bytes& file, size_t at) {
    WriteU16(&file[at + 30], SegmentedFixture::Crc16(file.data() + at, 30));
}

// Labels carry seconds since 1970 UTC while the history counts local seconds: the local
// clock reading of startLocal, taken back to UTC through the time-zone database (in the
// repeated hour its earlier time, as the reader takes it).
int64_t UtcOfLocalSeconds(uint32_t local) {
    int64_t t = local;
    LocalToUtc(&t);
    return t;
}
}  // namespace

// Starts from 0xFFFF and shifts right with the reflected polynomial 0xA001, the CRC that Modbus
// RTU uses; zero length gives 0xFFFF.
uint16_t SegmentedFixture::Crc16(const uint8_t* bytes, size_t length) {
    uint16_t crc = 0xFFFF;
    for (size_t i = 0; i < length; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
    }
    return crc;
}

Bytes SegmentedFixture::Header(const std::string& name, uint32_t size, const std::string& info) {
    Bytes header(kHeaderSize, 0);
    PutText(header, 0, "SSKT", 4);
    PutText(header, 4, name, 8);
    WriteU32(&header[12], size);
    PutText(header, 16, info, 14);
    SealHeader(header, 0);
    return header;
}

// The size counts the header too: 384 bytes of totals give 416. A given sizeField replaces that
// number before sealing, so the CRC still matches, and the data is appended whole either way.
SegmentedFixture& SegmentedFixture::Add(const std::string& name, const std::string& info,
                                        const Bytes& data, std::optional<uint32_t> sizeField) {
    const auto size = static_cast<uint32_t>(kHeaderSize + data.size());
    const Bytes header = Header(name, sizeField.value_or(size), info);
    m_bytes.insert(m_bytes.end(), header.begin(), header.end());
    m_bytes.insert(m_bytes.end(), data.begin(), data.end());
    return *this;
}

SegmentedFixture& SegmentedFixture::AddRaw(const Bytes& bytes) {
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    return *this;
}

bool SegmentedFixture::Write(const std::string& path) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(m_bytes.data()),
              static_cast<std::streamsize>(m_bytes.size()));
    return static_cast<bool>(out);
}

// Bytes not set here stay zero. A channel's data is spread over three areas with different
// strides: 60 bytes from 82 for name, signal and range, 44 from 338 for set points, 12 from 528
// for the enable byte.
Bytes SegmentedFixture::ConfigImage(const K77Config& config) {
    Bytes image(676, 0);
    PutText(image, 2, config.alias, 41);
    WriteU16(&image[44], config.interval);
    WriteU16(&image[46], config.channelCount);
    for (size_t ch = 0; ch < 4; ++ch) {
        const K77Channel& c = config.channels[ch];
        const size_t block = 60 * ch;
        PutText(image, 82 + block, c.name, 16);
        image[98 + block] = c.signalType;
        image[99 + block] = c.option;
        PutText(image, 100 + block, c.unit, 12);
        WriteU16(&image[112 + block], static_cast<uint16_t>(c.signalHigh));
        WriteU16(&image[114 + block], static_cast<uint16_t>(c.signalLow));
        WriteU16(&image[116 + block], static_cast<uint16_t>(c.rangeHigh));
        WriteU16(&image[118 + block], static_cast<uint16_t>(c.rangeLow));
        image[120 + block] = c.decimals;
        for (size_t k = 0; k < 4; ++k) {
            // Channel 2, point 3 lands at 338 + 88 + 24 = 450. Four points fill 32 of a channel's
            // 44 bytes.
            const size_t at = 338 + 44 * ch + 8 * k;
            image[at] = c.setPoints[k].kind;
            WriteU16(&image[at + 2], static_cast<uint16_t>(c.setPoints[k].value));
            image[at + 4] = c.setPoints[k].decimals;
        }
        image[528 + 12 * ch] = c.enable;
    }
    image[529] = config.deviceOption;  // also byte 1 of channel 0's enable entry
    image[662] = config.station;
    return image;
}

// The block has 48 slots whatever the input: missing totals stay 0.0, which is all zero bits, and
// those past the 48th are dropped.
Bytes SegmentedFixture::Totals(const std::vector<double>& totals) {
    Bytes bytes(48 * 8, 0);
    for (size_t i = 0; i < std::min<size_t>(totals.size(), 48); ++i)
        WriteU64(&bytes[8 * i], std::bit_cast<uint64_t>(totals[i]));
    return bytes;
}

// A 24-byte head and 64 slots of 80 bytes make up the 5144 bytes, however few channels are in use.
// Text is cut one byte short of its space (alias and name 15 of 16, unit 7 of 8), so a zero ends
// it.
Bytes SegmentedFixture::MeterTable(const std::string& alias,
                                   const std::vector<MeterChannel>& channels,
                                   int32_t deviceOption) {
    Bytes table(5144, 0);
    WriteU32(&table[0], static_cast<uint32_t>(channels.size()));
    PutText(table, 4, alias, 15);
    WriteU32(&table[20], static_cast<uint32_t>(deviceOption));
    for (size_t i = 0; i < std::min<size_t>(channels.size(), 64); ++i) {
        const MeterChannel& c = channels[i];
        const size_t at = 24 + 80 * i;
        WriteU64(&table[at], std::bit_cast<uint64_t>(c.total));
        WriteU32(&table[at + 12], c.colour);
        WriteFloat(&table[at + 16], c.signalLow);
        WriteFloat(&table[at + 20], c.signalHigh);
        WriteFloat(&table[at + 24], c.rangeLow);
        WriteFloat(&table[at + 28], c.rangeHigh);
        PutText(table, at + 32, c.name, 15);
        PutText(table, at + 48, c.unit, 7);
        table[at + 56] = c.option;
        table[at + 57] = c.signalType;
        table[at + 58] = c.decimals;
        table[at + 59] = c.penWidth;
        table[at + 60] = c.state;
        table[at + 61] = c.enabled;
        WriteFloat(&table[at + 64], c.alarmHighHigh);
        WriteFloat(&table[at + 68], c.alarmHigh);
        WriteFloat(&table[at + 72], c.alarmLow);
        WriteFloat(&table[at + 76], c.alarmLowLow);
    }
    return table;
}

Bytes SegmentedFixture::Display(const DisplayBlock& d) {
    Bytes bytes(44, 0);
    WriteU32(&bytes[0], static_cast<uint32_t>(d.yMode));
    WriteFloat(&bytes[4], d.yLow);
    WriteFloat(&bytes[8], d.yHigh);
    WriteU32(&bytes[12], static_cast<uint32_t>(d.yGrids));
    WriteU32(&bytes[16], static_cast<uint32_t>(d.xGrids));
    WriteU32(&bytes[20], static_cast<uint32_t>(d.ringCount));
    WriteU32(&bytes[24], static_cast<uint32_t>(d.revolution));
    WriteU32(&bytes[28], static_cast<uint32_t>(d.gridShown));
    WriteU32(&bytes[32], d.gridColour);
    WriteU32(&bytes[36], d.backColour);
    WriteU32(&bytes[40], static_cast<uint32_t>(d.scientific));
    return bytes;
}

// Time of the last record itself: 720 records every 10 s end 7190 s after the start. The 64-bit
// sum lets a caller notice an end that 32 bits cannot hold, and the zero test keeps records - 1
// from wrapping.
uint64_t SegmentedFixture::HistoryEnd(uint32_t startLocal, uint16_t interval, uint32_t records) {
    return uint64_t{startLocal} + (records == 0 ? 0 : uint64_t{records - 1} * interval);
}

// A 32-byte head, then eight bytes per record with the four channels side by side. The end time is
// cut to 32 bits, so callers have to check HistoryEnd first; for an empty history it equals the
// start.
Bytes SegmentedFixture::History(uint32_t startLocal, uint16_t interval,
                                const std::vector<std::array<int16_t, 4>>& records) {
    Bytes bytes(32 + 8 * records.size(), 0);
    const auto count = static_cast<uint32_t>(records.size());
    WriteU32(&bytes[0], startLocal);
    WriteU32(&bytes[4], static_cast<uint32_t>(HistoryEnd(startLocal, interval, count)));
    WriteU32(&bytes[12], count);
    bytes[31] = 0x5A;
    for (size_t r = 0; r < records.size(); ++r)
        for (size_t ch = 0; ch < 4; ++ch)
            WriteU16(&bytes[32 + 8 * r + 2 * ch], static_cast<uint16_t>(records[r][ch]));
    return bytes;
}

// Each entry is 20 bytes: a four-byte time, up to 15 bytes of text and a closing zero.
Bytes SegmentedFixture::Labels(const std::vector<std::pair<uint32_t, std::string>>& labels) {
    Bytes bytes(20 * labels.size(), 0);
    for (size_t i = 0; i < labels.size(); ++i) {
        WriteU32(&bytes[20 * i], labels[i].first);
        PutText(bytes, 20 * i + 4, labels[i].second, 15);
    }
    return bytes;
}

// CONFIG is written unconditionally, so the chain has at least one header for lastSizeZero to hit.
// The other segments depend on the sample, and the order of the calls is the order in the file.
SegmentedFixture SegmentedFixture::Sample(const SegmentedSample& s) {
    SegmentedFixture file;
    file.Add("CONFIG", s.configType + "CFG", ConfigImage(s.config));
    if (s.totals)
        file.Add("CHNLACC", "ACCUMULATE", Totals(*s.totals));
    if (s.meter)
        file.Add("METER1", "METERINFO", MeterTable(s.config.alias, *s.meter));
    if (s.display)
        file.Add("DMDISP", "DISPLATPARAM", Display(*s.display));
    if (s.history)
        file.Add("HISDAT", "HD1000", History(s.startLocal, s.config.interval, *s.history));
    if (!s.labels.empty())
        file.Add("Lable", "TimeLable", Labels(s.labels));
    if (s.lastSizeZero) {
        // The offset is read before the bytes are handed over.
        const size_t last = HeaderOffsets(file.m_bytes).back();
        file.m_bytes = WithSizeField(std::move(file.m_bytes), last, 0);
    }
    return file;
}

// The chain of headers from the front, each found from its predecessor's size field.
std::vector<size_t> SegmentedFixture::HeaderOffsets(const Bytes& file) {
    std::vector<size_t> offsets;
    // Stops when fewer than 32 bytes remain or the offset no longer grows; without the second test
    // a size of 0 would find the same header forever. Signature and CRC are not looked at, so
    // damaged headers are listed too.
    for (size_t at = 0; at + kHeaderSize <= file.size() && (offsets.empty() || at > offsets.back());
         at += ReadU32(&file[at + 12]))
        offsets.push_back(at);
    return offsets;
}

// The first match wins. Comparing at most eight bytes matters because a name that fills its field
// has no terminator.
std::optional<size_t> SegmentedFixture::FindHeader(const Bytes& file, const std::string& name) {
    for (size_t at : HeaderOffsets(file))
        if (std::strncmp(reinterpret_cast<const char*>(&file[at + 4]), name.c_str(), 8) == 0)
            return at;
    return std::nullopt;
}

Bytes SegmentedFixture::WithCrcByteOff(Bytes file, size_t headerOffset) {
    ++file[headerOffset + 30];
    return file;
}

// The header is not sealed again, so its CRC no longer matches either.
Bytes SegmentedFixture::WithSignatureByteOff(Bytes file, size_t headerOffset) {
    file[headerOffset] ^= 0x01;  // "SSKT" becomes "RSKT"
    return file;
}

// Sealing again keeps the CRC valid, so a reader that checks it first still gets as far as the
// size.
Bytes SegmentedFixture::WithSizeField(Bytes file, size_t headerOffset, uint32_t size) {
    WriteU32(&file[headerOffset + 12], size);
    SealHeader(file, headerOffset);
    return file;
}

SegmentedSample DemoSample(uint32_t records, uint16_t interval, uint32_t startLocal, int labels,
                           bool withTable) {
    SegmentedSample sample;
    sample.startLocal = startLocal;
    K77Config& config = sample.config;
    config.alias = "K77 Pasteuriser";
    config.interval = interval;
    const char* const names[] = {"\xBD\xF8\xC1\xCF", "\xB3\xF6\xC1\xCF", "\xB1\xA3\xCE\xC2",
                                 "\xC1\xF7\xC1\xBF"};  // inlet, outlet, holding, flow
    for (size_t ch = 0; ch < 4; ++ch) {
        K77Channel& c = config.channels[ch];
        c.name = names[ch];
        c.unit = ch < 3 ? "\xA1\xE6" : "m3/h";  // degree Celsius in GBK
        c.rangeLow = 0;
        c.rangeHigh = ch < 3 ? 1500 : 500;
        // Two points are set, at nine tenths and one tenth of the range: 1350 and 150 for the
        // first three channels, 450 and 50 for the flow.
        c.setPoints = {K77SetPoint{1, static_cast<int16_t>(c.rangeHigh * 9 / 10), 1},
                       K77SetPoint{2, static_cast<int16_t>(c.rangeHigh / 10), 1},
                       {},
                       {}};
    }
    std::vector<std::array<int16_t, 4>> history(records);
    for (uint32_t r = 0; r < records; ++r) {
        // A wave lasts 360 records on the first two channels, 120 on the third and 720 on the
        // fourth. The values keep within 400 to 900, 250 to 550, 690 to 750 and 50 to 450, inside
        // the ranges set above.
        const double phase = 2.0 * 3.14159265358979 * r / 360.0;
        history[r] = {static_cast<int16_t>(650 + 250 * std::sin(phase)),
                      static_cast<int16_t>(400 + 150 * std::sin(phase - 0.5)),
                      static_cast<int16_t>(720 + 30 * std::cos(3 * phase)),
                      static_cast<int16_t>(250 + 200 * std::sin(phase / 2))};
    }
    sample.history = history;
    sample.labels.clear();
    const int64_t startUtc = UtcOfLocalSeconds(startLocal);
    for (int k = 0; k < labels && records > 1; ++k) {
        // Cuts the span into labels + 1 parts, so the last record gets no label: 720 records and 2
        // labels give records 239 and 479. With few records, several labels can share one.
        const uint32_t at = (records - 1) * static_cast<uint32_t>(k + 1) / (labels + 1);
        sample.labels.push_back({static_cast<uint32_t>(startUtc + int64_t{at} * interval),
                                 "Label " + std::to_string(k + 1)});
    }
    if (withTable) {
        std::vector<MeterChannel> table(4);
        for (size_t ch = 0; ch < 4; ++ch) {
            table[ch].name = config.channels[ch].name;
            table[ch].unit = config.channels[ch].unit;
            // The table holds the limit in whole units, so 1500 becomes 150.
            table[ch].rangeHigh = config.channels[ch].rangeHigh / 10.0f;
        }
        sample.meter = table;
    }
    return sample;
}

}  // namespace mkfixture
