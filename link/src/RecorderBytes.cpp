/*
 * Reverses byte order in place and range-checks six-byte date and time records.
 */
#include "link/RecorderBytes.h"

#include <utility>

void ReverseBytes(uint8_t* bytes, int count) {
    for (int low = 0, high = count - 1; low < high; ++low, --high) {
        std::swap(bytes[low], bytes[high]);
    }
}

// Each field is checked alone: day 31 passes in any month.
int IsValidDateTime(const uint8_t* record) {
    const bool valid = record[0] <= 99 && record[1] >= 1 && record[1] <= 12 && record[2] >= 1 &&
                       record[2] <= 31 && record[3] <= 23 && record[4] <= 59 && record[5] <= 59;
    return valid ? 1 : 0;
}
