/*
 * Computes each channel's statistics over a time range of a data file, then turns them into
 * display texts and into tab-separated text for copying. The texts keep the channel order of the
 * statistics, because a row's index selects the channel whose value format is used.
 */
#include "reports/Statistics.h"

#include "charts/ValueText.h"
#include "platform/Numeric.h"

std::vector<ChannelStatistics> ComputeStatistics(const CQFile& file, int64_t start, int64_t end,
                                                 const std::function<void(int)>& progress) {
    // A time between two records reads the record before it: the first record of the range
    // is the first at or after its start.
    const int interval = file.GetInterval();
    // With a file start of 1000, an interval of 10 and a start of 1013, the division rounds up to
    // 2 and first is 1020. An interval of 0 or less skips the division and uses start as it is.
    const int64_t first =
        interval > 0 ? file.GetStartTime() +
                           CeilDiv(start - file.GetStartTime(), interval) * int64_t{interval}
                     : start;
    return AccumulateStatistics(
        file.GetChannelCount(), first, end, interval,
        [&file](int ch, int64_t t, float* v) { return file.GetValue(ch, t, v, nullptr); },
        progress);
}

StatisticsRow FormatStatistics(std::string_view format, const ChannelStatistics& s) {
    // Without a counted value there is no peak, valley or mean to show, so dashes stand in.
    if (s.count == 0)
        return {"----", "----", "----"};
    return {FormatChartValue(format, s.peak), FormatChartValue(format, s.valley),
            FormatChartValue(format, s.Mean())};
}

std::vector<StatisticsRow> StatisticsTexts(const CQFile& file,
                                           const std::vector<ChannelStatistics>& statistics) {
    std::vector<StatisticsRow> rows;
    for (size_t ch = 0; ch < statistics.size(); ++ch) {
        char format[16] = {};
        file.GetValueFormat(static_cast<int>(ch), format);
        rows.push_back(FormatStatistics(format, statistics[ch]));
    }
    return rows;
}

std::string StatisticsCopyText(const std::array<std::string, 5>& titles,
                               const std::vector<std::string>& names,
                               const std::vector<StatisticsRow>& rows) {
    std::string text;
    for (const std::string& title : titles)
        text += title + '\t';
    text += "\r\n";
    // The shorter list ends the copy, so neither index can run past its vector.
    for (size_t i = 0; i < rows.size() && i < names.size(); ++i) {
        // Every cell ends with a tab, the last one too, which keeps the rows aligned with the
        // title line.
        text += std::to_string(i + 1) + '\t' + names[i] + '\t' + rows[i].peak + '\t' +
                rows[i].valley + '\t' + rows[i].mean + "\t\r\n";
    }
    return text;
}
