/*
 * Checks GetPercents against one GetValue call per sample, so that both ways of reading agree on
 * which samples are readable and on their percents.
 */
#pragma once
// A run of percents read at once must equal the same samples read one by one.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "datafile/CQFile.h"

inline void ExpectRunEqualsValueReads(const CQFile& file, int ch, int64_t t, size_t count,
                                      const std::string& why) {
    std::vector<float> percents(count, -1.0f);
    // Flags are compared with 0 or 1, so a slot left at 2 fails.
    std::vector<uint8_t> readable(count, 2);
    file.GetPercents(ch, t, count, percents.data(), readable.data());
    for (size_t i = 0; i < count; ++i) {
        float percent = 0.0f;
        const int64_t at = t + static_cast<int64_t>(i) * file.GetInterval();
        const bool read = file.GetValue(ch, at, nullptr, &percent);
        ASSERT_EQ(readable[i], read ? 1 : 0) << why << ", channel " << ch << ", sample " << i;
        // An unreadable sample must have its percent set to 0, not left at -1.
        EXPECT_EQ(percents[i], read ? percent : 0.0f)
            << why << ", channel " << ch << ", sample " << i;
    }
}
