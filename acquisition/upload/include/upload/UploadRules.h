#pragma once
// The upload's small decisions, as plain functions: line throughput, record intervals, the
// checks and grid alignment of a chosen time range, and the record counts of the transfers.
#include <cstdint>

// Bytes per second a line of the baud rate carries in practice (for the estimates only).
int UploadByteRate(int32_t baudrate);

// Seconds of a recorder's record-interval code; a code above 8 counts as 0 (1 second).
int UploadIntervalSeconds(uint8_t code);

enum class UploadRangeCheck {
    Ok,
    StartAfterEnd,  // also a range with no record time inside it
    StartTooEarly,  // before the oldest record
    EndTooLate,     // after the newest record
};

struct UploadRange {
    int64_t start;
    int64_t end;
};

// The checks in the order the user is told about them. first and last are the oldest and
// newest record time; a start equal to the end passes.
UploadRangeCheck CheckUploadRange(int64_t start, int64_t end, int64_t first, int64_t last);

// The range narrowed to the recorder's record times, which lie on the grid of `last` and
// `interval`: the start moves up to the next record time, the end down to the previous one.
UploadRange AlignUploadRange(int64_t start, int64_t end, int64_t last, int interval);

// Checks, then aligns; a range that holds no record time after aligning is StartAfterEnd.
UploadRangeCheck CheckAndAlignUploadRange(int64_t start, int64_t end, int64_t first, int64_t last,
                                          int interval, UploadRange* aligned);

// Records of a range whose ends are record times.
int64_t UploadRecordCount(int64_t start, int64_t end, int interval);

// Whole seconds left for the remaining bytes at the byte rate; never below 1.
uint32_t UploadRemainingSeconds(int64_t remainingBytes, int byteRate);
