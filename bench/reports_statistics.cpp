// Statistics of a whole 64-channel, 262144-record file against a bare loop that reads the
// same values with CQFile::GetValue in the same order. The statistics may cost at most 1.5
// times the bare loop.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchFiles.h"
#include "datafile/CQFile.h"
#include "reports/Statistics.h"

namespace {

const CQFile& Whole() {
    static const std::unique_ptr<CQFile> file = [] {
        const std::string path = BenchPath("whole.plr");
        mkfixture::WriteNativeFile(path, SecondsSpec(64, 262144));
        auto f = std::make_unique<CQFile>();
        f->Open(path);
        return f;
    }();
    return *file;
}

void BM_BareGetValueLoop(benchmark::State& state) {
    const CQFile& file = Whole();
    for (auto _ : state) {
        double sum = 0.0;
        for (int64_t t = file.GetStartTime(); t <= file.GetEndTime(); t += file.GetInterval()) {
            for (int ch = 0; ch < file.GetChannelCount(); ++ch) {
                float v = 0.0f;
                if (file.GetValue(ch, t, &v, nullptr))
                    sum += v;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
}

void BM_Statistics(benchmark::State& state) {
    const CQFile& file = Whole();
    for (auto _ : state) {
        int shown = 0;
        auto result = ComputeStatistics(file, file.GetStartTime(), file.GetEndTime(),
                                        [&shown](int percent) { shown = percent; });
        benchmark::DoNotOptimize(result);
        benchmark::DoNotOptimize(shown);
    }
}

BENCHMARK(BM_BareGetValueLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Statistics)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
