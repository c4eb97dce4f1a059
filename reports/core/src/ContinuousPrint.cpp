/*
 * Picks the span of a continuous print, aligns it to the recording interval and counts its pages,
 * a partly filled last page included.
 */
#include "reports/ContinuousPrint.h"

#include <algorithm>

PrintSpan DefaultPrintSpan(int64_t fileStart, int64_t fileEnd) {
    return {std::max(fileEnd - 1000, fileStart), fileEnd};
}

bool SnapPrintSpan(PrintSpan& span, int64_t fileStart, int64_t fileEnd, int interval) {
    if (interval <= 0 || span.start >= span.end || span.end > fileEnd || span.start < fileStart)
        return false;
    // Whole intervals are counted back from the file's end, so both ends move later or stay: with
    // fileEnd 100 and interval 30, a start of 15 gives 85 / 30 = 2 and becomes 40.
    span.end = fileEnd - (fileEnd - span.end) / interval * interval;
    span.start = fileEnd - (fileEnd - span.start) / interval * interval;
    return true;
}

int PrintPageCount(PrintSpan& span, int64_t fileStart, int64_t fileEnd, int interval) {
    if (!SnapPrintSpan(span, fileStart, fileEnd, interval))
        return -1;
    const int64_t pages =
        ((span.end - span.start) / interval + kIntervalsPerPage - 1) / kIntervalsPerPage;
    return static_cast<int>(std::min<int64_t>(pages, 0x7FFFFFFF));
}
