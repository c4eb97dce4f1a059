/*
 * Tests a requested range against a file's span and returns the first failure, a reversed range
 * before either bound; equal times pass.
 */
#include "reports/ReportRange.h"

ReportRangeError CheckReportRange(int64_t start, int64_t end, int64_t fileStart, int64_t fileEnd) {
    if (start > end)
        return ReportRangeError::StartAfterEnd;
    if (start < fileStart)
        return ReportRangeError::StartBeforeFile;
    if (end > fileEnd)
        return ReportRangeError::EndAfterFile;
    return ReportRangeError::None;
}
