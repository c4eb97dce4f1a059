/*
 * Formats a run's records as rows of text and counts the records a time range spans.
 */
#include "reports/SterRows.h"

#include "charts/ValueText.h"
#include "platform/Numeric.h"
#include "platform/TimeFormats.h"

SterRow MakeSterRow(long number, const CSterRun::Record& record) {
    SterRow row{std::to_string(number), FormatLocalTime(record.time, timefmt::kDateTime), "", ""};
    // An unreadable record still gets its number and time; its two value cells stay empty.
    if (record.readable) {
        row[2] = FormatDouble("%.2f", record.value);
        row[3] = FormatDouble("%.2f", record.f);
    }
    return row;
}

long SterRecordCount(const CChartSource& source, int64_t start, int64_t end) {
    const int interval = source.GetInterval();
    if (interval < 1 || end < start)
        return 0;
    // Both ends count: 0 to 25 at interval 10 gives 25 / 10 + 1 = 3.
    return static_cast<long>((end - start) / interval + 1);
}
