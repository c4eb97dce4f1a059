// Exporting 100 000 rows x 64 channels of a data file into a workbook. Target: the export job
// writes at least 0.8 x the cells per second of libxlsxwriter writing the same cells directly,
// measured in the same run (job_ratio); the peak resident memory of the export stays under
// 64 MiB.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <xlsxwriter.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "BenchFiles.h"
#include "charts/CQFileSource.h"
#include "charts/ValueText.h"
#include "mkfixture/Fixture.h"
#include "platform/TimeFormats.h"
#include "reports/CCancelEvent.h"
#include "reports/CDhExcel.h"
#include "reports/CExcelExportJob.h"

namespace {

constexpr int kChannels = 64;
constexpr uint32_t kRows = 100000;
constexpr double kCells = double{kRows} * (kChannels + 2);

CQFileSource& Source() {
    static const std::unique_ptr<CQFileSource> source = [] {
        const std::string path = BenchPath("bench.plr");
        mkfixture::WriteNativeFile(path, SecondsSpec(kChannels, kRows));
        auto file = std::make_unique<CQFile>();
        file->Open(path);
        return std::make_unique<CQFileSource>(std::move(file));
    }();
    return *source;
}

double g_jobRate = 0.0;

double PeakRssMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Runs first, so the peak resident memory is the export's alone.
void ExportJob(benchmark::State& state) {
    CQFileSource& file = Source();
    const ExcelExportPlan plan = CExcelExportJob::MakePlan(
        file, 0, true, file.GetStartTime(), file.GetEndTime(), 1, BenchPath("job.xlsx"));
    CExcelExportJob job(plan, file);
    CCancelEvent cancel;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        CDhExcel writer;
        if (job.Run(writer, cancel, nullptr) != ExcelExportEnd::Done)
            state.SkipWithError("export failed");
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - begin;
        state.SetIterationTime(took.count());
        g_jobRate = kCells / took.count();
    }
    state.counters["cells_per_s"] = g_jobRate;
    state.counters["peak_rss_MiB"] = PeakRssMiB();
}

// libxlsxwriter writing the export's cells: the number, the time text and the values, either
// read from the file and formatted beforehand, outside the timing (the writer alone), or read
// through GetValue row by row and rounded to the format's decimals without texts (the writer
// and the file's value reads, which the export cannot avoid).
class DirectCells {
  public:
    explicit DirectCells(bool beforehand) : m_file(Source()), m_beforehand(beforehand) {
        const int64_t start = m_file.GetStartTime();
        for (int ch = 0; ch < kChannels; ++ch)
            m_scale.push_back(std::pow(10.0, m_file.GetValueFormat(ch)[2] - '0'));
        for (uint32_t r = 0; r < kRows; ++r) {
            m_times.push_back(FormatLocalTime(start + r, timefmt::kDateTime));
            for (int ch = 0; beforehand && ch < kChannels; ++ch)
                m_values.push_back(Read(r, ch));
        }
    }

    double Value(uint32_t r, int ch) const {
        return m_beforehand ? m_values[size_t{r} * kChannels + static_cast<size_t>(ch)]
                            : Read(r, ch);
    }
    const char* Time(uint32_t r) const { return m_times[r].c_str(); }

  private:
    double Read(uint32_t r, int ch) const {
        float value = 0.0f;
        m_file.GetValue(ch, m_file.GetStartTime() + r, &value, nullptr);
        const double scale = m_scale[static_cast<size_t>(ch)];
        return std::round(static_cast<double>(value) * scale) / scale;
    }

    CQFileSource& m_file;
    const bool m_beforehand;
    std::vector<double> m_scale;
    std::vector<std::string> m_times;
    std::vector<double> m_values;
};

void DirectLibxlsxwriter(benchmark::State& state) {
    const DirectCells cells(state.range(0) != 0);
    const std::string path = BenchPath("direct.xlsx");
    double rate = 0.0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        lxw_workbook* book = workbook_new_opt(path.c_str(), &options);
        lxw_worksheet* sheet = nullptr;
        for (uint32_t r = 0; r < kRows; ++r) {
            const uint32_t row = r % 65535 + 1;
            if (r % 65535 == 0) {
                sheet = workbook_add_worksheet(book, nullptr);
                for (int c = 0; c < kChannels + 2; ++c)
                    worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c), "Column", nullptr);
            }
            worksheet_write_number(sheet, row, 0, r + 1, nullptr);
            worksheet_write_string(sheet, row, 1, cells.Time(r), nullptr);
            for (int ch = 0; ch < kChannels; ++ch)
                worksheet_write_number(sheet, row, static_cast<lxw_col_t>(ch + 2),
                                       cells.Value(r, ch), nullptr);
        }
        if (workbook_close(book) != LXW_NO_ERROR)
            state.SkipWithError("workbook not written");
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - begin;
        state.SetIterationTime(took.count());
        rate = kCells / took.count();
    }
    state.counters["cells_per_s"] = rate;
    if (g_jobRate > 0.0)
        state.counters["job_ratio"] = g_jobRate / rate;
}

}  // namespace

BENCHMARK(ExportJob)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
// Argument 1: values read beforehand; 0: read through GetValue while writing.
BENCHMARK(DirectLibxlsxwriter)
    ->ArgName("beforehand")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
