#pragma once
// The rows of the sterilisation list and its export: number, time, temperature and running F
// of each record. Rows are numbered from 1 over every record; a record whose temperature
// cannot be read keeps its number with empty temperature and F, and the export leaves it out.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "charts/CSterRun.h"
#include "reports/CCancelEvent.h"

using SterRow = std::array<std::string, 4>;

SterRow MakeSterRow(long number, const CSterRun::Record& record);
// The number of records of the window: the top of the progress range.
long SterRecordCount(const CChartSource& source, int64_t start, int64_t end);

// What the export worker gets: a copy, never changed while it runs.
struct SterExportJob {
    const CChartSource* source = nullptr;
    SterParams params;
    int64_t start = 0;
    int64_t end = 0;
    std::array<std::string, 4> columns;  // the names of the four columns
};

enum class SterExportResult { Done, Cancelled, Failed };

// A sheet holds at most this many rows below its column names.
constexpr long kSterRowsPerSheet = 65535;

// Writes the readable records into tables "sheet1", "sheet2", ... of an open writer (the
// Excel writer, or a fake in tests). The cancel event is tested once per record;
// progress(k) follows the k-th record. A table or row the writer refuses fails the export.
template <typename Writer, typename Progress>
SterExportResult WriteSterRows(const SterExportJob& job, Writer& writer, CCancelEvent& cancel,
                               Progress&& progress) {
    const std::vector<std::string> names(job.columns.begin(), job.columns.end());
    const std::vector<std::string> types(names.size(), "TEXT");
    long number = 0;
    long written = 0;
    int sheet = 0;
    SterExportResult result = SterExportResult::Done;
    CSterRun::Walk(*job.source, job.params, job.start, job.end, [&](const CSterRun::Record& r) {
        if (cancel.Take()) {
            result = SterExportResult::Cancelled;
            return false;
        }
        progress(++number);
        if (!r.readable)
            return true;
        if (written % kSterRowsPerSheet == 0 &&
            !writer.CreateTable("sheet" + std::to_string(++sheet), names, types)) {
            result = SterExportResult::Failed;
            return false;
        }
        const SterRow row = MakeSterRow(number, r);
        if (!writer.InsertRow(std::vector<std::string>(row.begin(), row.end()))) {
            result = SterExportResult::Failed;
            return false;
        }
        ++written;
        return true;
    });
    if (sheet == 0 && result == SterExportResult::Done &&
        !writer.CreateTable("sheet1", names, types))
        result = SterExportResult::Failed;
    return result;
}
