// Upload throughput against the recorder simulator on a pseudo-terminal. The recorders are
// paced by the link's fixed pauses (the reply waits and the pauses after good blocks and
// requests); the serial line of a pseudo-terminal costs next to nothing. So the pauses the
// upload's requests require, summed by a sleeper that really sleeps, divided by the measured
// time of the whole upload (preparation and transfer), shows what the link and the file
// writing add. Target: at least 0.9 for the block design and for a history design.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "UploadRig.h"
#include "link/CLinkSleeper.h"
#include "upload/CUploadSession.h"

namespace {

class PauseSum {
  public:
    PauseSum() { CLinkSleeper::Replace(&Sleep, this); }
    ~PauseSum() { CLinkSleeper::Replace(nullptr, nullptr); }
    int64_t TakeMs() { return m_ms.exchange(0); }

  private:
    static void Sleep(void* context, uint32_t ms) {
        static_cast<PauseSum*>(context)->m_ms += ms;
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
    std::atomic<int64_t> m_ms{0};
};

class NoProgress : public IUploadProgress {
  public:
    void OnProgressRange(int) override {}
    void OnProgress(int) override {}
    void OnRemainingTime(const std::string&) override {}
};

void UploadThroughput(benchmark::State& state, const char* plugin, int channels, int records) {
    UploadRig rig(HistoryOf(plugin, channels, 10, 7000));
    CUploadSession session;
    if (session.Identify(rig.Param()) != IdentifyResult::Identified) {
        state.SkipWithError("recorder not identified");
        return;
    }
    PauseSum pauses;
    NoProgress progress;
    _tagViewDef view{};
    double pausedMs = 0;
    double measuredMs = 0;
    for (auto _ : state) {
        UploadRange range{};
        const int64_t last = session.LastRecordTime();
        session.PlanRange(false, last - int64_t{records - 1} * 10, last, &range);
        pauses.TakeMs();
        const auto begin = std::chrono::steady_clock::now();
        session.ReadStation();
        if (session.Prepare(rig.File("bench.PLR"), range, view, progress) !=
                PrepareResult::Prepared ||
            session.Transfer(session.Job(), progress).end != UploadEnd::Done) {
            state.SkipWithError("upload failed");
            return;
        }
        const auto elapsed = std::chrono::steady_clock::now() - begin;
        measuredMs += std::chrono::duration<double, std::milli>(elapsed).count();
        pausedMs += static_cast<double>(pauses.TakeMs());
    }
    state.counters["pause_ratio"] = pausedMs / measuredMs;
    state.counters["bytes_per_s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * records * channels * 2 * 1000.0 / measuredMs);
}

void BlockUpload(benchmark::State& state) {
    UploadThroughput(state, "K6HN7", 4, 2560);
}

void HistoryUpload(benchmark::State& state) {
    UploadThroughput(state, "K4HN7", 4, 900);
}

BENCHMARK(BlockUpload)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(HistoryUpload)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
