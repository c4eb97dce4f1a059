/*
 * Holds the arithmetic of an upload: line speed and remaining time, the recording interval, and
 * the requested time range. A range is checked against the recorded span, then narrowed to times
 * that fall on the recording grid, and the record count builds on such a range. Nothing here keeps
 * state.
 */
#include "upload/UploadRules.h"

#include <algorithm>
#include <iterator>

namespace {

struct RateEntry {
    int32_t baudrate;
    int bytesPerSecond;
};

// Measured throughput of the recorders' lines, below the nominal baud rate / 10.
constexpr RateEntry kRates[] = {{1200, 50},   {2400, 139},   {4800, 270},  {9600, 530},
                                {19200, 930}, {38400, 1250}, {57600, 1370}};
constexpr int kDefaultRate = 530;

constexpr int kIntervals[] = {1, 2, 5, 10, 15, 30, 60, 120, 240};

// The non-negative remainder of a by b (b > 0).
int64_t FloorMod(int64_t a, int64_t b) {
    const int64_t r = a % b;
    return r < 0 ? r + b : r;
}

}  // namespace

int UploadByteRate(int32_t baudrate) {
    for (const RateEntry& entry : kRates) {
        if (entry.baudrate == baudrate)
            return entry.bytesPerSecond;
    }
    // A baud rate not in the table is treated like 9600.
    return kDefaultRate;
}

int UploadIntervalSeconds(uint8_t code) {
    // Code 3 gives 10 seconds; codes past the table, 9 and up, give 1 second.
    return code < std::size(kIntervals) ? kIntervals[code] : kIntervals[0];
}

UploadRangeCheck CheckUploadRange(int64_t start, int64_t end, int64_t first, int64_t last) {
    if (start > end)
        return UploadRangeCheck::StartAfterEnd;
    if (start < first)
        return UploadRangeCheck::StartTooEarly;
    if (end > last)
        return UploadRangeCheck::EndTooLate;
    return UploadRangeCheck::Ok;
}

UploadRange AlignUploadRange(int64_t start, int64_t end, int64_t last, int interval) {
    const int64_t step = std::max(interval, 1);
    // Both ends move inwards onto the grid counted back from last. With last 100 and step 10, 73
    // to 98 becomes 80 to 90; end - last is -2 there, and FloorMod turns it into 8 where % alone
    // would push the end outwards.
    return {start + FloorMod(last - start, step), end - FloorMod(end - last, step)};
}

UploadRangeCheck CheckAndAlignUploadRange(int64_t start, int64_t end, int64_t first, int64_t last,
                                          int interval, UploadRange* aligned) {
    const UploadRangeCheck check = CheckUploadRange(start, end, first, last);
    if (check != UploadRangeCheck::Ok)
        return check;
    const UploadRange range = AlignUploadRange(start, end, last, interval);
    // The ends cross when no grid time lies between them: 73 to 78 in the same grid becomes 80 to
    // 70. *aligned is written only on Ok.
    if (range.start > range.end)
        return UploadRangeCheck::StartAfterEnd;
    *aligned = range;
    return UploadRangeCheck::Ok;
}

int64_t UploadRecordCount(int64_t start, int64_t end, int interval) {
    // Both ends count: 80 to 90 by 10 is two records.
    return (end - start) / std::max(interval, 1) + 1;
}

uint32_t UploadRemainingSeconds(int64_t remainingBytes, int byteRate) {
    if (remainingBytes <= 0 || byteRate <= 0)
        return 1;
    return static_cast<uint32_t>(std::max<int64_t>(remainingBytes / byteRate, 1));
}
