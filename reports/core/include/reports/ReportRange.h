#pragma once
// The time range the user chooses for a cumulative report, checked against the report file.
#include <cstdint>

enum class ReportRangeError {
    None,
    StartAfterEnd,    // "请确认 [开始时间] < [结束时间] ！"
    StartBeforeFile,  // "[开始时间] 超出范围！"
    EndAfterFile,     // "[结束时间] 超出范围！"
};

// The checks in order; the first that fails is the answer.
ReportRangeError CheckReportRange(int64_t start, int64_t end, int64_t fileStart, int64_t fileEnd);
