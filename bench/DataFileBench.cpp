// Opening a data file and reading one value per pixel column of a 1920-pixel chart for all 64
// channels. The cost must follow what is shown, not the file: a file of 262144 records may
// cost at most twice a file of 2048 records.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchFiles.h"
#include "datafile/CQFile.h"

namespace {

constexpr int kColumns = 1920;
constexpr int kChannels = 64;

class BenchFiles {
  public:
    // The file of the given family and record count, written on first use.
    const std::string& Path(bool kFamily, uint32_t records) {
        std::string& path = m_paths[kFamily][records == 2048 ? 0 : 1];
        if (path.empty()) {
            mkfixture::NativeSpec spec = SecondsSpec(kChannels, records);
            spec.model = kFamily ? "RZK4JN7" : "RZP4HN";
            path = BenchPath(spec.model + std::to_string(records) + ".plr");
            mkfixture::WriteNativeFile(path, spec);
        }
        return path;
    }

  private:
    std::string m_paths[2][2];
};

BenchFiles& Files() {
    static BenchFiles files;
    return files;
}

void OpenAndReadColumns(benchmark::State& state) {
    const bool kFamily = state.range(0) != 0;
    const auto records = static_cast<uint32_t>(state.range(1));
    const std::string& path = Files().Path(kFamily, records);
    for (auto _ : state) {
        CQFile file;
        if (!file.Open(path)) {
            state.SkipWithError("cannot open the file");
            return;
        }
        const int64_t start = file.GetStartTime();
        const int64_t span = file.GetEndTime() - start;
        for (int column = 0; column < kColumns; ++column) {
            const int64_t t = start + span * column / (kColumns - 1);
            for (int ch = 0; ch < kChannels; ++ch) {
                float value = 0;
                float percent = 0;
                benchmark::DoNotOptimize(file.GetValue(ch, t, &value, &percent));
                benchmark::DoNotOptimize(value);
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * kColumns * kChannels);
}

}  // namespace

BENCHMARK(OpenAndReadColumns)
    ->ArgNames({"kfamily", "records"})
    ->ArgsProduct({{0, 1}, {2048, 262144}})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
