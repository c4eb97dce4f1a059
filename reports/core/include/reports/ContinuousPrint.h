#pragma once
// The range and page count of a continuous curve print: 2000 record intervals a page, the
// range moved onto the record grid counted back from the file end.
#include <cstdint>

struct PrintSpan {
    int64_t start = 0;
    int64_t end = 0;
};

constexpr int kIntervalsPerPage = 2000;

// The range the dialog proposes: the last 1000 seconds of the file, or the whole file when it
// is shorter.
PrintSpan DefaultPrintSpan(int64_t fileStart, int64_t fileEnd);

// False when start is not before end, the end is after the file end or the start before the
// file start. Otherwise both ends move later onto the record grid of the file end (or stay)
// and the check succeeds.
bool SnapPrintSpan(PrintSpan& span, int64_t fileStart, int64_t fileEnd, int interval);

// The page count of a checked span, or -1 when the check fails (span then unchanged).
int PrintPageCount(PrintSpan& span, int64_t fileStart, int64_t fileEnd, int interval);
