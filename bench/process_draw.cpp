// The process chart over a sterilisation run: a cursor move over a 262144-record window should
// cost at most twice one over 2048 records (the F of every record is kept, so a move reads no
// record), and the first draw of 262144 records at most twice a bare loop that reads each
// record's value once.
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QMouseEvent>
#include <map>
#include <memory>

#include "BenchFiles.h"
#include "charts/CProcess.h"
#include "charts/CQFileSource.h"
#include "mkfixture/Fixture.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 800;

// A sterilisation run of the given length at 10 s, written once.
CQFileSource& Run(uint32_t records) {
    static std::map<uint32_t, std::unique_ptr<CQFileSource>> files;
    auto& file = files[records];
    if (!file) {
        mkfixture::NativeSpec spec = SecondsSpec(4, records);
        spec.interval = 10;
        spec.sterilisation = true;
        spec.channel.push_back(mkfixture::DefaultChannel(0));
        spec.channel[0].setting[kRangeLow] = mkfixture::Packed(0, 1);
        spec.channel[0].setting[kRangeHigh] = mkfixture::Packed(1500, 1);
        const std::string path = BenchPath("run" + std::to_string(records) + ".plr");
        mkfixture::WriteNativeFile(path, spec);
        auto q = std::make_unique<CQFile>();
        q->Open(path);
        file = std::make_unique<CQFileSource>(std::move(q));
    }
    return *file;
}

void Show(CProcess& chart, CQFileSource& file) {
    chart.resize(kWidth, kHeight);
    chart.SetTimeRange(file.GetStartTime(), file.GetEndTime());
    chart.SetChannel(0);
    chart.SetParams(121.1f, 10, 100);
    chart.SetFRange(0, 300);
    chart.SetFile(&file);
}

void Press(CProcess& chart, int x, int y) {
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(x, y), QPointF(x, y), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&chart, &e);
}

void BM_CursorMove(benchmark::State& state) {
    CQFileSource& file = Run(static_cast<uint32_t>(state.range(0)));
    CProcess chart;
    Show(chart, file);
    chart.grab();  // the first paint draws the chart
    const ProcessGeometry g = chart.Geometry();
    int x = 0;
    for (auto _ : state) {
        Press(chart, g.x0 + x, g.y0 - 10);
        x = (x + 37) % g.wp;
    }
}
BENCHMARK(BM_CursorMove)->Arg(2048)->Arg(262144)->Unit(benchmark::kMicrosecond);

void BM_FirstDraw(benchmark::State& state) {
    CQFileSource& file = Run(static_cast<uint32_t>(state.range(0)));
    for (auto _ : state) {
        CProcess chart;
        Show(chart, file);
        benchmark::DoNotOptimize(chart.grab());
    }
}
BENCHMARK(BM_FirstDraw)->Arg(262144)->Unit(benchmark::kMillisecond);

void BM_BareGetValue(benchmark::State& state) {
    CQFileSource& file = Run(static_cast<uint32_t>(state.range(0)));
    const int interval = file.GetInterval();
    for (auto _ : state) {
        float sum = 0.0f;
        for (int64_t t = file.GetStartTime(); t <= file.GetEndTime(); t += interval) {
            float value = 0.0f;
            float percent = 0.0f;
            if (file.GetValue(0, t, &value, &percent))
                sum += value;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_BareGetValue)->Arg(262144)->Unit(benchmark::kMillisecond);

}  // namespace
