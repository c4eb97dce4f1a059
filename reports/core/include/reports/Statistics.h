#pragma once
// Peak, valley and mean of every channel of a data file over a time range, and the texts the
// statistics dialog shows and copies.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "datafile/CQFile.h"

struct ChannelStatistics {
    int count = 0;  // records read; peak and valley start at the first of them
    double peak = 0.0;
    double valley = 0.0;
    double sum = 0.0;
    double Mean() const { return count > 0 ? sum / count : 0.0; }
};

struct StatisticsRow {
    std::string peak;  // "----" when no record could be read
    std::string valley;
    std::string mean;
};

// Takes v into the channel's statistics.
inline void AddToStatistics(ChannelStatistics& s, double v) {
    if (s.count == 0 || v > s.peak)
        s.peak = v;
    if (s.count == 0 || v < s.valley)
        s.valley = v;
    s.sum += v;
    ++s.count;
}

// Every record time from start while not after end, every channel: read(ch, t, &value) gives
// the value or false for an unreadable record, which is skipped. progress, when given,
// receives the percentage done each time it changes, and 100 at the end.
template <typename Read>
std::vector<ChannelStatistics> AccumulateStatistics(int channels, int64_t start, int64_t end,
                                                    int64_t interval, Read read,
                                                    const std::function<void(int)>& progress) {
    std::vector<ChannelStatistics> result(static_cast<size_t>(channels > 0 ? channels : 0));
    const int64_t span = end - start;
    int shown = -1;
    for (int64_t t = start; interval > 0 && t <= end; t += interval) {
        if (progress && span > 0 && (t - start) * 100 / span != shown)
            progress(shown = static_cast<int>((t - start) * 100 / span));
        for (int ch = 0; ch < channels; ++ch) {
            float v = 0.0f;
            if (read(ch, t, &v))
                AddToStatistics(result[static_cast<size_t>(ch)], v);
        }
    }
    if (progress)
        progress(100);
    return result;
}

// The statistics of the data file's channels over the records from the first at or after
// start to the last at or before end.
std::vector<ChannelStatistics> ComputeStatistics(const CQFile& file, int64_t start, int64_t end,
                                                 const std::function<void(int)>& progress = {});

// The three texts of a channel in its value format ("----" when nothing was read).
StatisticsRow FormatStatistics(std::string_view format, const ChannelStatistics& statistics);
// The same for every channel of the file, each in its own format.
std::vector<StatisticsRow> StatisticsTexts(const CQFile& file,
                                           const std::vector<ChannelStatistics>& statistics);

// The clipboard text: the five column titles, then per channel its number from 1, its name
// and its three texts; every field followed by a tab, every line by CR LF.
std::string StatisticsCopyText(const std::array<std::string, 5>& titles,
                               const std::vector<std::string>& names,
                               const std::vector<StatisticsRow>& rows);
