// Statistics of a whole 64-channel, 262144-record file against a bare loop that reads the
// same values with CQFile::GetValue in the same order. The statistics may cost at most 1.5
// times the bare loop.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "datafile/CQFile.h"
#include "mkfixture/Fixture.h"
#include "reports/Statistics.h"

namespace {

class BenchFile {
  public:
    BenchFile() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tavlo-bench-XXXXXX");
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        m_folder = std::string(mkdtemp(name.data())) + "/";
        mkfixture::NativeSpec spec;
        spec.channels = 64;
        spec.capacity = 262144;
        spec.records = 262144;
        spec.interval = 1;
        mkfixture::WriteNativeFile(m_folder + "whole.plr", spec);
        m_file.Open(m_folder + "whole.plr");
    }
    ~BenchFile() {
        m_file.Close();
        std::filesystem::remove_all(m_folder);
    }
    const CQFile& File() const { return m_file; }

  private:
    std::string m_folder;
    CQFile m_file;
};

const CQFile& Whole() {
    static BenchFile file;
    return file.File();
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
