/*
 * Builds native and report files as zero-filled byte vectors and writes them to disk. Each build
 * function first works out the full size, then the Put helpers set fields at fixed offsets, so
 * sizes and offsets must be changed together; bytes not set stay 0. The third character of the
 * model picks between two native layouts, which differ in header, channel record position and
 * value order. Stored values come from SampleRaw and ReportTotal, which depend on their arguments
 * alone, so a test can call them for the numbers it should read back.
 */
#include "mkfixture/Fixture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "datafile/TimeRecord.h"
#include "platform/AtomicFile.h"
#include "platform/LittleEndian.h"
#include "platform/TimeZone.h"

namespace mkfixture {
namespace {

// In 'K' files the same 256 bytes are split: 128 before the channel records, then 64 for display
// and 64 for time after them. The values therefore start at 256 + 160 x n in both families, 1536
// for eight channels.
constexpr uint32_t kHeader = 256;
constexpr uint32_t kRecord = 160;

// Writes no terminator: the zero after the text comes from the cleared buffer, so callers pass one
// byte less than the field. The 16-byte model field is the exception and may be filled completely.
void PutText(std::vector<uint8_t>& b, size_t at, const std::string& text, size_t maxBytes) {
    std::memcpy(b.data() + at, text.data(), std::min(text.size(), maxBytes));
}
void PutTime(std::vector<uint8_t>& b, size_t at, int64_t t) {
    RecordFromTime(t, b.data() + at);
}

bool IsKFamily(const std::string& model) {
    return model.size() > 2 && model[2] == 'K';
}

// Both forms share the texts and the settings, which take four bytes each from 64 on with the
// fourth left 0. The total follows at 92, so there is room for seven settings. The extended form
// has a 64-bit total, which moves colour, state, pen width and type three bytes further on.
void PutChannel(std::vector<uint8_t>& b, size_t at, const ChannelSpec& c, bool extended) {
    PutText(b, at, c.name, 31);
    PutText(b, at + 32, c.unit, 15);
    for (int k = 0; k < kSettingCount; ++k) {
        b[at + 64 + 4 * k] = c.setting[k].nLow;
        b[at + 65 + 4 * k] = c.setting[k].nHigh;
        b[at + 66 + 4 * k] = c.setting[k].nDecimals;
    }
    if (extended) {
        WriteU64(&b[at + 92], static_cast<uint64_t>(c.total));
        WriteU32(&b[at + 100], c.colour);
        b[at + 104] = c.state;
        b[at + 105] = c.penWidth;
        b[at + 106] = c.type;
    } else {
        // Only the low 32 bits of the total fit this form; 4294967296 would be stored as 0.
        WriteU32(&b[at + 92], static_cast<uint32_t>(c.total));
        WriteU32(&b[at + 97], c.colour);
        b[at + 101] = c.state;
        b[at + 102] = c.penWidth;
        b[at + 103] = c.type;
    }
}

int64_t EndOf(const NativeSpec& spec) {
    // The time of the last record, not the end of its interval: 2880 records at 30 s end 86370 s
    // after the start. Taking at least 1 keeps zero records from wrapping the unsigned
    // subtraction.
    return StartOf(spec) + int64_t{spec.interval} * (std::max<uint32_t>(spec.records, 1) - 1);
}

void Put256Header(std::vector<uint8_t>& b, const NativeSpec& s) {
    PutText(b, 0, s.model, 16);
    PutText(b, 16, s.device, 31);
    PutTime(b, 48, StartOf(s));
    PutTime(b, 54, EndOf(s));
    b[60] = s.address;
    // One byte here, so this family holds intervals up to 255 s; the 'K' header has two bytes for
    // it.
    b[61] = static_cast<uint8_t>(s.interval);
    b[62] = static_cast<uint8_t>(s.channels);
    b[64] = static_cast<uint8_t>(s.labels.size());
    b[65] = 0;  // X mode
    b[66] = 1;  // Y mode: engineering values
    WriteFloat(&b[67], 0.0f);
    WriteFloat(&b[71], 100.0f);
    b[75] = 6;
    b[76] = 5;
    WriteU32(&b[77], 0x00808080);
    WriteU32(&b[81], 0x00000000);
    b[85] = 1;
    WriteU32(&b[86], s.records);
    WriteU32(&b[90], s.ringStart);
    WriteU32(&b[94], s.capacity);
    b[98] = s.valueSize;
    WriteU16(&b[99], kRecord);
    b[101] = 1;  // scientific display
    b[102] = 10;
    b[103] = s.revolution;
}

void PutKHeader(std::vector<uint8_t>& b, const NativeSpec& s) {
    const uint32_t n = static_cast<uint32_t>(s.channels);
    PutText(b, 0, s.model, 16);
    PutText(b, 64, s.device, 31);
    b[96] = static_cast<uint8_t>(n);
    WriteU16(&b[98], static_cast<uint16_t>(s.interval));
    b[100] = s.address;
    b[101] = 1;  // scientific display
    b[102] = static_cast<uint8_t>(s.labels.size());
    // The display and time blocks lie behind the channel records and move with their number: for
    // eight channels they start at 1408 and 1472.
    const size_t display = 128 + kRecord * n;
    b[display + 1] = 1;  // Y mode
    WriteFloat(&b[display + 2], 0.0f);
    WriteFloat(&b[display + 6], 100.0f);
    WriteU16(&b[display + 10], 6);
    WriteU16(&b[display + 12], 5);
    WriteU32(&b[display + 14], 0x00808080);
    WriteU32(&b[display + 18], 0x00000000);
    b[display + 22] = 1;
    b[display + 23] = 10;
    b[display + 24] = s.revolution;
    const size_t time = display + 64;
    PutTime(b, time, StartOf(s));
    PutTime(b, time + 6, EndOf(s));
    WriteU32(&b[time + 12], s.records);
    // Turns the ring start from records into bytes: record 100 with eight channels of two bytes is
    // stored as 1600.
    WriteU32(&b[time + 16], s.ringStart * n * s.valueSize);
    WriteU32(&b[time + 20], s.capacity);
    b[time + 24] = s.valueSize;
    b[time + 25] = static_cast<uint8_t>(n * s.valueSize);
}

void PutValues(std::vector<uint8_t>& b, const NativeSpec& s) {
    const uint64_t n = static_cast<uint64_t>(s.channels);
    const uint64_t values = kHeader + kRecord * n;
    for (uint32_t r = 0; r < s.records; ++r) {
        // Record r is the r-th oldest, and the ring wraps at the capacity: with a start of 4000
        // and a capacity of 4096, record 100 goes to slot 4. The sum is made in 64 bits so that it
        // cannot wrap before the modulo.
        const uint64_t slot = (s.ringStart + uint64_t{r}) % s.capacity;
        for (int ch = 0; ch < s.channels; ++ch) {
            // 'K' files keep the channels of one record together, the others keep each channel's
            // whole ring together. Channel 2 of eight in slot 4 has index 34 in the first and 8196
            // in the second at a capacity of 4096.
            const uint64_t index = IsKFamily(s.model) ? slot * n + uint64_t(ch)
                                                      : uint64_t{s.capacity} * uint64_t(ch) + slot;
            const uint64_t at = values + index * s.valueSize;
            const uint32_t raw = SampleRaw(s, ch, r);
            if (s.valueSize == 2)
                WriteU16(&b[at], static_cast<uint16_t>(raw));
            else
                b[at] = static_cast<uint8_t>(raw);
        }
    }
}

}  // namespace

int64_t LocalTime(int year, int month, int day, int hour, int minute, int second) {
    int64_t t = -1;
    LocalFieldsToTime(year, month, day, hour, minute, second, &t);
    return t;
}

int64_t StartOf(const NativeSpec& spec) {
    return spec.start != 0 ? spec.start : LocalTime(2026, 1, 5, 8, 0, 0);
}

int64_t StartOf(const ReportSpec& spec) {
    return spec.start != 0 ? spec.start : LocalTime(2026, 1, 5, 8, 0, 0);
}

int ReportPeriod(uint8_t type) {
    static constexpr int kPeriods[] = {3600, 28800, 43200};
    // The bound is the length of the table, so a new period needs both changed.
    return type < 3 ? kPeriods[type] : 86400;
}

_tagByteFloat Packed(int16_t number, uint8_t decimals) {
    // The unsigned copy keeps the bit pattern of a negative number for the split: -200 is 0xFF38,
    // stored as 0x38 and 0xFF, and reads as -20.0 with one decimal.
    const auto bits = static_cast<uint16_t>(number);
    return {static_cast<uint8_t>(bits & 0xFF), static_cast<uint8_t>(bits >> 8), decimals};
}

// Goes round eight kinds of signal and numbers each round: index 9 is the second kind with the
// suffix 2.
ChannelSpec DefaultChannel(int index) {
    struct Kind {
        const char* name;  // GBK
        const char* unit;  // GBK
        int16_t low, high;
        uint8_t decimals;
    };
    static constexpr Kind kKinds[8] = {
        {"\xCE\xC2\xB6\xC8", "\xA1\xE6", -200, 1500, 1},  // temperature, degrees Celsius
        {"\xD1\xB9\xC1\xA6", "MPa", 0, 1600, 3},          // pressure
        {"\xC1\xF7\xC1\xBF", "m3/h", 0, 5000, 1},         // flow
        {"\xD2\xBA\xCE\xBB", "m", 0, 1000, 2},            // level
        {"pH", "pH", 0, 1400, 2},
        {"\xB5\xE7\xC1\xF7", "mA", 400, 2000, 2},  // current
        {"\xCA\xAA\xB6\xC8", "%RH", 0, 1000, 1},   // humidity
        {"\xD7\xAA\xCB\xD9", "rpm", 0, 3000, 0},   // speed
    };
    static constexpr uint32_t kColours[8] = {0x000000FF, 0x0000A000, 0x00FF0000, 0x0000C0C0,
                                             0x00C000C0, 0x00C0C000, 0x00004080, 0x00808000};
    const Kind& kind = kKinds[index % 8];
    ChannelSpec c;
    c.name = std::string(kind.name) + std::to_string(index / 8 + 1);
    c.unit = kind.unit;
    const int span = kind.high - kind.low;
    auto at = [&](int percent) {
        // Works in int, as 5000 x 95 would not fit 16 bits. For temperature the span is 1700, so
        // 15 percent is -200 + 255 = 55, or 5.5 degrees.
        return Packed(static_cast<int16_t>(kind.low + span * percent / 100), kind.decimals);
    };
    c.setting[kRangeLow] = Packed(kind.low, kind.decimals);
    c.setting[kRangeHigh] = Packed(kind.high, kind.decimals);
    c.setting[kAlarmLowLow] = at(5);
    c.setting[kAlarmHighHigh] = at(95);
    c.setting[kAlarmLow] = at(15);
    c.setting[kAlarmHigh] = at(85);
    c.setting[kHysteresis] = Packed(static_cast<int16_t>(span / 100), kind.decimals);
    c.colour = kColours[index % 8];
    c.total = 1000000LL * (index + 1) + 4321;
    return c;
}

ChannelSpec ChannelOf(const NativeSpec& spec, int index) {
    return static_cast<size_t>(index) < spec.channel.size() ? spec.channel[index]
                                                            : DefaultChannel(index);
}

// The family is tested before the form, so a file with the 256-byte header keeps normal records
// even when Extended is asked for.
bool UsesExtendedRecords(const NativeSpec& spec) {
    if (!IsKFamily(spec.model))
        return false;
    if (spec.form != RecordForm::ByModel)
        return spec.form == RecordForm::Extended;
    static constexpr const char* kExtended[] = {"RZK89J3", "RZK49J3", "RZK89U3",
                                                "RZK49U3", "RZK89Z3", "RZK49Z3"};
    // The added zeros let the tests below read the sixth and seventh characters of a short model
    // name.
    const std::string m = spec.model + std::string(16, '\0');
    const bool listed = std::any_of(std::begin(kExtended), std::end(kExtended),
                                    [&](const char* e) { return m.compare(0, 7, e) == 0; });
    // A 'K' model has normal records only if its seventh character is '3', its sixth is not 'J'
    // and its first seven are not listed. RZK49U3 is extended because it is listed; RZK9HN3ARFK is
    // normal.
    return !(m[6] == '3' && m[5] != 'J' && !listed);
}

double SterilisationTemperature(uint32_t record, uint32_t records) {
    constexpr double kAmbient = 20.0;
    constexpr double kHold = 121.1;
    // At least 1, so that very short runs do not divide by zero. With 2880 records a quarter is
    // 720: record 360 is halfway up at 70.55, records 720 to 2160 hold, and record 2520 is back at
    // 70.55.
    const double quarter = std::max(records / 4.0, 1.0);
    if (record < quarter)
        return kAmbient + (kHold - kAmbient) * record / quarter;
    if (record <= 3 * quarter)
        return kHold;
    return kHold - (kHold - kAmbient) * (record - 3 * quarter) / quarter;
}

uint32_t SampleRaw(const NativeSpec& spec, int ch, uint32_t record) {
    const double full = spec.valueSize == 1 ? 255.0 : 65535.0;
    if (spec.sterilisation && ch == 0) {
        const double t = SterilisationTemperature(record, spec.records);
        // Scaled so that 150 degrees is the full count: 121.1 is stored as 52909 in two bytes or
        // 206 in one.
        return static_cast<uint32_t>(std::lround(t / 150.0 * full));
    }
    constexpr double kTwoPi = 6.283185307179586;
    const double slow = std::sin(kTwoPi * record / 720.0 + 0.7 * ch);
    const double fast = std::sin(kTwoPi * record / (97.0 + 13.0 * ch));
    // The amplitudes keep the level between 0.06 and 0.94, so the clamp takes effect only if they
    // are raised. Channel 0 starts at exactly 0.5, stored as 32768 in two bytes.
    const double level = 0.5 + 0.36 * slow + 0.08 * fast;
    return static_cast<uint32_t>(std::lround(std::clamp(level, 0.0, 1.0) * full));
}

int64_t ReportTotal(int ch, uint32_t record) {
    // Rises by a fixed step that differs per channel, so mixed-up channels or records show:
    // channel 0 goes from 100000 to 102553 at record 23.
    return 100000LL * (ch + 1) + 37LL * (ch + 3) * record;
}

NativeSpec SampleSpec() {
    NativeSpec spec;
    // Labels need absolute times, so the default start is resolved here; spec.start stays 0 and
    // resolves to the same time when the file is built.
    const int64_t start = StartOf(spec);
    spec.labels = {
        {start + 3600, "\xBF\xAA\xBB\xFA"},           // start-up
        {start + 8 * 3600, "\xBB\xBB\xB0\xE0"},       // shift change
        {start + 16 * 3600, "\xC7\xE5\xCF\xB4 CIP"},  // cleaning
    };
    return spec;
}

std::vector<uint8_t> BuildNativeFile(const NativeSpec& s) {
    const uint64_t n = static_cast<uint64_t>(s.channels);
    const uint64_t valuesEnd = kHeader + kRecord * n + n * s.capacity * s.valueSize;
    // Comes to 768 bytes after the end of the values, and that gap stays zero. For the sample file
    // the values end at 67072 and the labels start at 67840.
    const uint64_t labels = n * (uint64_t{s.valueSize} * s.capacity + kRecord) + 1024;
    // Without labels the file stops right after the values. A label takes 20 bytes: four for the
    // time, up to 15 of text and a closing zero.
    std::vector<uint8_t> b(s.labels.empty() ? valuesEnd : labels + 20 * s.labels.size(), 0);
    const bool kFamily = IsKFamily(s.model);
    if (kFamily)
        PutKHeader(b, s);
    else
        Put256Header(b, s);
    const bool extended = UsesExtendedRecords(s);
    for (int i = 0; i < s.channels; ++i)
        PutChannel(b, (kFamily ? 128 : kHeader) + kRecord * i, ChannelOf(s, i), extended);
    PutValues(b, s);
    for (size_t k = 0; k < s.labels.size(); ++k) {
        WriteU32(&b[labels + 20 * k], static_cast<uint32_t>(s.labels[k].time));
        PutText(b, labels + 20 * k + 4, s.labels[k].text, 15);
    }
    return b;
}

std::vector<uint8_t> BuildReportFile(const ReportSpec& s) {
    const uint64_t n = static_cast<uint64_t>(s.channels);
    // The 192 bytes are 128 of header and 64 of time block, with 64 bytes per channel between them
    // that stay zero. Two channels put the time block at 256 and the totals at 320.
    std::vector<uint8_t> b(192 + 64 * n + 8 * n * s.capacity, 0);
    PutText(b, 0, s.model, 16);
    PutText(b, 64, s.device, 31);
    b[96] = static_cast<uint8_t>(n);
    b[97] = s.type;
    b[98] = s.settleHour;
    b[99] = s.decimals;
    const size_t time = 128 + 64 * n;
    const int64_t start = StartOf(s);
    PutTime(b, time, start);
    PutTime(b, time + 6, start + int64_t{ReportPeriod(s.type)} * (s.records - 1));
    WriteU32(&b[time + 12], s.records);
    WriteU32(&b[time + 20], s.capacity);
    b[time + 24] = 8;
    b[time + 25] = static_cast<uint8_t>(8 * n);
    // Reports have no ring start: record r is row r, and records beyond the capacity are not
    // written, which keeps the loop inside the buffer.
    for (uint32_t r = 0; r < std::min(s.records, s.capacity); ++r) {
        for (int ch = 0; ch < s.channels; ++ch)
            WriteU64(&b[192 + 64 * n + 8 * (n * r + uint64_t(ch))],
                     static_cast<uint64_t>(ReportTotal(ch, r)));
    }
    return b;
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    // The view carries its length, so the zero bytes in the data do not end it early.
    return WriteFileAtomically(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool WriteNativeFile(const std::string& path, const NativeSpec& spec) {
    return WriteBytes(path, BuildNativeFile(spec));
}

bool WriteReportFile(const std::string& path, const ReportSpec& spec) {
    return WriteBytes(path, BuildReportFile(spec));
}

}  // namespace mkfixture
