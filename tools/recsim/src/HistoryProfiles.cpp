/*
 * Extends a driver profile with a history that can be read back over the recorder's own requests.
 * No records are stored: HistoryValue computes each one from plugin, channel and time, so the
 * replies and the newest live value agree. MakeHistoryProfile checks the settings, has
 * MakeDriverProfile build the base and then adds one of three designs, each with its own clock
 * fields and a callback that answers requests. Record times lie on a grid of whole intervals
 * counted back from the newest record.
 */
#include "recsim/HistoryProfiles.h"

#include <algorithm>
#include <ctime>
#include <iterator>

#include "datafile/K77ConfigImage.h"
#include "platform/LittleEndian.h"
#include "platform/TimeZone.h"

#include "recsim/DriverProfiles.h"

namespace {

// Record intervals in seconds. The position in this list is the code written to memory, so 30 is
// stored as 5, and inserting or reordering entries changes the codes.
constexpr int kIntervals[] = {1, 2, 5, 10, 15, 30, 60, 120, 240};
constexpr size_t kBlockBytes = 256;
constexpr size_t kValueSize = 2;
constexpr int64_t kKFirstMargin = 300;
// Eight hours in seconds. It is added to the times the by-index design reports and taken off the
// times it is asked for, so both directions must use it.
constexpr int64_t kRecordTimeOffset = 28800;
constexpr size_t kIndexRecordBytes = 8;

// Where the value-ring recorders keep their interval code, the newest record's time and
// ring pointer, and their 32-bit totals.
constexpr uint16_t kIntervalFamily0 = 0x1015;
constexpr uint16_t kIntervalFamily1 = 0x1025;
// The six time bytes from here are followed directly by the 32-bit ring pointer at 0x94.
constexpr uint16_t kRingTimeAddress = 0x8E;
constexpr size_t kRingTotalsRegister = 64;
// Each total takes two registers, so the 16 registers from 64 to 79 hold eight.
constexpr int kK6TotalsRoom = 8;
// K family.
constexpr uint16_t kKIntervalAddress = 0xC001;
constexpr uint16_t kKStationAddress = 0xC013;
// Four-channel model: the record interval and the station in the configuration image, whose
// blocks lie in the holding registers, two bytes a register.
size_t HoldingByteOfImage(size_t imageOffset) {
    for (const K77Image::Block& block : K77Image::kBlocks)
        if (imageOffset >= block.imageOffset && imageOffset < block.imageOffset + block.bytes)
            return 2 * size_t{block.firstRegister} + (imageOffset - block.imageOffset);
    // Zero is also the byte of register 0, so it does not tell a caller that the offset lies in no
    // block; pass only offsets that a block covers.
    return 0;
}

enum class Design : uint8_t { Rings, ByTime, ByIndex };

// Decides by name alone and does not check that the plugin exists: an unknown one counts as ByTime
// or Rings and is turned down later by MakeDriverProfile.
Design DesignOf(const std::string& plugin) {
    if (plugin == "K77U3")
        return Design::ByIndex;
    if (plugin[0] == 'P' || plugin == "K6HN7")
        return Design::Rings;
    return Design::ByTime;
}

int IntervalCode(int interval) {
    const auto* found = std::find(std::begin(kIntervals), std::end(kIntervals), interval);
    return found == std::end(kIntervals) ? -1 : static_cast<int>(found - std::begin(kIntervals));
}

void PutTimeRecord(uint8_t* out, int64_t t) {
    const time_t seconds = static_cast<time_t>(t);
    tm local{};
    localtime_r(&seconds, &local);
    // 2048 is a multiple of 256, so adding 48 makes the year 2000 come out as 0 and 2024 as 24.
    // TimeOfRecord adds the 2000 back.
    out[0] = static_cast<uint8_t>((local.tm_year + 1900 + 48) % 256);
    out[1] = static_cast<uint8_t>(local.tm_mon + 1);
    out[2] = static_cast<uint8_t>(local.tm_mday);
    out[3] = static_cast<uint8_t>(local.tm_hour);
    out[4] = static_cast<uint8_t>(local.tm_min);
    out[5] = static_cast<uint8_t>(local.tm_sec);
}

// The recorder clock's reading; in the repeated hour its earlier time.
int64_t TimeOfRecord(const uint8_t* record) {
    // Stays the result if LocalFieldsToTime leaves it unset.
    int64_t t = 0;
    LocalFieldsToTime(record[0] + 2000, record[1], record[2], record[3], record[4], record[5], &t);
    return t;
}

void PutValue(std::vector<uint8_t>& out, const SimHistory& history, int channel, int64_t t) {
    const uint16_t value = HistoryValue(history.plugin, channel, t);
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

// The first record time at or after t.
int64_t NextRecordTime(const SimHistory& history, int64_t t) {
    // With the newest record at 1000 and an interval of 60, t = 905 is 95 behind, the remainder is
    // 35, and the result is 940. After the newest record the remainder turns negative and one
    // interval is added: 1010 gives 1060, which ends the callers' loops at once. The interval must
    // be above zero.
    const int64_t behind = (history.last - t) % history.interval;
    return t + (behind < 0 ? behind + history.interval : behind);
}

// Function 0x13 with a 32-bit block address: 256 bytes of one channel's value ring.
std::vector<uint8_t> RingBlock(const SimHistory& history, const SimRequest& request) {
    if (request.ascii || request.function != 0x13 || request.data.size() != 4)
        return {};
    const auto& d = request.data;
    const uint32_t address = static_cast<uint32_t>(d[0] << 24 | d[1] << 16 | d[2] << 8 | d[3]);
    // The channels' rings lie one after another, each kSimRingSize values long, so the address
    // gives the channel by division and the place in its ring by remainder.
    const uint32_t channel = address / (kValueSize * kSimRingSize);
    if (channel >= static_cast<uint32_t>(history.channels))
        return {};
    std::vector<uint8_t> body{0};  // a full block goes with the count 0
    uint32_t index = address / kValueSize % kSimRingSize;
    // The index wraps at the end of the ring, so a block that starts near the end continues with
    // the same channel's first values instead of the next channel's.
    for (size_t i = 0; i < kBlockBytes / kValueSize; ++i, index = (index + 1) % kSimRingSize) {
        // The slot at the ring pointer is the newest record, with age 0; the slot before it is one
        // interval older, and the slot after it is the oldest. Adding the ring size first keeps
        // the unsigned subtraction from going below zero.
        const uint32_t age = (history.ringPointer + kSimRingSize - index) % kSimRingSize;
        PutValue(body, history, static_cast<int>(channel),
                 history.last - int64_t{age} * history.interval);
    }
    return body;
}

// Calendar-time form: the 8 request bytes, then up to `count` records from the time on.
std::vector<uint8_t> HistoryByTime(const SimHistory& history, const SimRequest& request) {
    if (request.data.size() != 8)
        return {};
    // The request is echoed even when no record follows, so a reply of eight bytes means that none
    // was found.
    std::vector<uint8_t> body(request.data);
    const int count = request.data[6];
    // Asking for more channels than the recorder has shortens the records instead of padding them,
    // unlike HistoryByIndex.
    const int channels = std::min<int>(request.data[7], history.channels);
    int64_t t = NextRecordTime(history, TimeOfRecord(request.data.data()));
    for (int r = 0; r < count && t <= history.last; ++r, t += history.interval) {
        for (int c = 0; c < channels; ++c)
            PutValue(body, history, c, t);
    }
    return body;
}

// Record-time form: a zero byte, the byte count, then up to `count` 8-byte records.
std::vector<uint8_t> HistoryByIndex(const SimHistory& history, const SimRequest& request) {
    if (request.data.size() != 6)
        return {};
    const auto& d = request.data;
    // The time comes low byte first in bytes 1 to 4; byte 0 is not looked at.
    const uint32_t stamp = static_cast<uint32_t>(d[1] | d[2] << 8 | d[3] << 16 | d[4] << 24);
    const int count = d[5];
    std::vector<uint8_t> records;
    int64_t t = NextRecordTime(history, int64_t{stamp} - kRecordTimeOffset);
    for (int r = 0; r < count && t <= history.last; ++r, t += history.interval) {
        // A record has four values whatever the channel count; absent channels are filled with
        // zeros to keep it at eight bytes.
        for (int c = 0; c < 4; ++c) {
            if (c < history.channels)
                PutValue(records, history, c, t);
            else
                records.insert(records.end(), kValueSize, 0);
        }
    }
    // 31 records are announced as 248 bytes. From 32 records on the count byte stays at 255,
    // although all of them follow.
    std::vector<uint8_t> body{0, static_cast<uint8_t>(std::min<size_t>(records.size(), 255))};
    body.insert(body.end(), records.begin(), records.end());
    return body;
}

void AddRings(const SimHistory& history, CRecorderProfile& profile) {
    const bool family0 = history.plugin == "P4HN3";
    profile.memory[family0 ? kIntervalFamily0 : kIntervalFamily1] =
        static_cast<uint8_t>(IntervalCode(history.interval));
    PutTimeRecord(&profile.memory[kRingTimeAddress], history.last);
    WriteU32(&profile.memory[kRingTimeAddress + 6], history.ringPointer);
    // 32-bit totals at register 64, as the P family keeps them.
    const SimRecorderContent content = StandardRecorderContent(history.plugin, history.channels);
    // For example, -12345 is 0xFFFFCFC7: register 66 gets CFC7 and register 67 gets FFFF.
    for (int c = 0; c < history.channels; ++c) {
        const auto total = static_cast<uint32_t>(content.channels[c].total);
        uint8_t* at = &profile.holding[2 * (kRingTotalsRegister + 2 * c)];
        const uint16_t words[2] = {static_cast<uint16_t>(total),
                                   static_cast<uint16_t>(total >> 16)};
        for (int w = 0; w < 2; ++w) {
            at[2 * w] = static_cast<uint8_t>(words[w] >> 8);
            at[2 * w + 1] = static_cast<uint8_t>(words[w] & 0xFF);
        }
    }
    // The callback holds its own copy of the history, since the profile can outlive the argument.
    profile.custom = [history](const CRecorderProfile&, const SimRequest& request) {
        return RingBlock(history, request);
    };
}

void AddHistoryByTime(const SimHistory& history, CRecorderProfile& profile) {
    profile.memory[kKIntervalAddress] = static_cast<uint8_t>(IntervalCode(history.interval));
    profile.memory[kKStationAddress] = history.station;
    // Only the first 6 remains; the six bytes after it are overwritten by the time of the newest
    // record.
    profile.timeInfo.assign(7, 6);
    PutTimeRecord(&profile.timeInfo[1], history.last);
    profile.history = [history](const CRecorderProfile&, const SimRequest& request) {
        return HistoryByTime(history, request);
    };
}

void AddHistoryByIndex(const SimHistory& history, CRecorderProfile& profile) {
    // The interval is stored in seconds, not as a code, which is why MakeHistoryProfile does not
    // require a listed interval for this design.
    WriteU16(&profile.holding[HoldingByteOfImage(K77Image::kInterval)],
             static_cast<uint16_t>(history.interval));
    profile.holding[HoldingByteOfImage(K77Image::kStation)] = history.station;
    // Ten bytes: a two-byte head, then the times of the first and the newest record, four bytes
    // each, both shifted by kRecordTimeOffset.
    profile.timeInfo.assign(10, 0);
    profile.timeInfo[0] = 8;
    WriteU32(&profile.timeInfo[2],
             static_cast<uint32_t>(SimHistoryFirst(history) + kRecordTimeOffset));
    WriteU32(&profile.timeInfo[6], static_cast<uint32_t>(history.last + kRecordTimeOffset));
    profile.history = [history](const CRecorderProfile&, const SimRequest& request) {
        return HistoryByIndex(history, request);
    };
}

}  // namespace

uint16_t HistoryValue(const std::string& plugin, int channel, int64_t t) {
    // A slow climb per channel over its measuring range with a ripple on it: no two channels
    // agree.
    const auto step = static_cast<uint64_t>(t);
    const uint64_t mixed = step * 2654435761u + static_cast<uint64_t>(channel) * 40503u;
    // The climb rises by 97 every 7 seconds and wraps at 65536, about once in 79 minutes. Channels
    // start 4099 apart, and the ripple adds 0 to 210. The arithmetic is unsigned, so overflow
    // wraps predictably.
    const uint64_t climb = (step / 7 * 97 + channel * 4099u + (mixed >> 13) % 211) & 0xFFFF;
    const SimRecorderContent content = StandardRecorderContent(plugin, channel + 1);
    // For plugins other than K77U3 the scaling cancels out and the climb itself is the value;
    // K77U3 maps it onto the channel's range.
    return SimRawValue(plugin, content.channels[static_cast<size_t>(channel)],
                       static_cast<double>(climb) / 65535.0);
}

int64_t SimHistoryFirst(const SimHistory& history) {
    // A full ring of n records spans n - 1 intervals.
    const int64_t span = int64_t{kSimRingSize - 1} * history.interval;
    switch (DesignOf(history.plugin)) {
        case Design::Rings:
            return history.last - span;
        case Design::ByTime:
            return history.last - span + kKFirstMargin;
        case Design::ByIndex:
            // Below, the division rounds the day down to whole intervals, so the first record
            // stays on the grid: an interval of 7 reaches back 86394 seconds.
            break;
    }
    // The four-channel recorder keeps a day of records.
    return history.last - 86400 / history.interval * history.interval;
}

// Returns false, with the caller's profile untouched, for an empty plugin name, an interval or
// channel count not above zero, an interval without a code where one is needed, or anything
// MakeDriverProfile refuses, such as too many channels.
bool MakeHistoryProfile(const SimHistory& history, CRecorderProfile* profile) {
    if (history.plugin.empty() || history.interval <= 0 || history.channels <= 0)
        return false;
    const Design design = DesignOf(history.plugin);
    if (design != Design::ByIndex && IntervalCode(history.interval) < 0)
        return false;
    // The ring recorders' 32-bit totals from register 64 must stay clear of K6's values at 80.
    if (history.plugin == "K6HN7" && history.channels > kK6TotalsRoom)
        return false;
    SimRecorderContent content = StandardRecorderContent(history.plugin, history.channels);
    // The live value is that of the newest record, so reading the current values and the end of
    // the history gives the same number.
    for (int c = 0; c < history.channels; ++c)
        content.channels[c].value = HistoryValue(history.plugin, c, history.last);
    CRecorderProfile made;
    if (!MakeDriverProfile(history.plugin, content, &made))
        return false;
    made.station = history.station;
    made.name = history.plugin + "-history";
    made.description = "recorder of the " + history.plugin + " driver holding a history";
    // The design is added after the base is built, because it overwrites parts of it, such as the
    // time information.
    switch (design) {
        case Design::Rings:
            AddRings(history, made);
            break;
        case Design::ByTime:
            AddHistoryByTime(history, made);
            break;
        case Design::ByIndex:
            AddHistoryByIndex(history, made);
            break;
    }
    *profile = std::move(made);
    return true;
}
