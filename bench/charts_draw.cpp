// Drawing cost of the trend chart: the curves of a 64-channel file over a 1920-pixel plot
// follow the pixel columns, not the records (a 262144-record file against a 2048-record one),
// and a full redraw against a bare QPainter polyline of the same number of segments.
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <cmath>
#include <fstream>
#include <memory>

#include "charts/CCurveCtrl.h"
#include "charts/CQFileSource.h"
#include "mkfixture/Fixture.h"

namespace {

constexpr int kChannels = 64;
constexpr int kPlotWidth = 1920;
// The chart's client is its plot, the value axis (50 pixels) and a pixel of border each side.
constexpr int kClientWidth = kPlotWidth + 52;
constexpr int kClientHeight = 800;

QTemporaryDir& Folder() {
    static QTemporaryDir dir;
    return dir;
}

// Every file shows the same picture: channel ch follows a smooth wave over the whole file,
// whatever its number of records, so the drawn lines are alike and only the reading differs.
// Values lie channel after channel, two bytes each, after the header and channel records.
void FillWaves(std::vector<uint8_t>& bytes, uint32_t records) {
    const size_t values = 256 + 160 * kChannels;
    for (int ch = 0; ch < kChannels; ++ch) {
        const double cycles = 2.0 + ch % 5;
        for (uint32_t r = 0; r < records; ++r) {
            double phase = 2.0 * M_PI * cycles * r / records + ch;
            auto raw = static_cast<uint16_t>(32768.0 + 30000.0 * std::sin(phase));
            size_t at = values + (static_cast<size_t>(ch) * records + r) * 2;
            bytes[at] = static_cast<uint8_t>(raw & 0xFF);
            bytes[at + 1] = static_cast<uint8_t>(raw >> 8);
        }
    }
}

// A 64-channel file of the given number of records at 1 s, written once per size.
std::string FileOf(uint32_t records) {
    std::string path = Folder().filePath(QString("bench_%1.plr").arg(records)).toStdString();
    if (!std::ifstream(path).good()) {
        mkfixture::NativeSpec spec;
        spec.channels = kChannels;
        spec.capacity = records;
        spec.records = records;
        spec.interval = 1;
        std::vector<uint8_t> bytes = mkfixture::BuildNativeFile(spec);
        FillWaves(bytes, records);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    return path;
}

struct Chart {
    explicit Chart(uint32_t records) {
        auto file = std::make_unique<CQFile>();
        if (!file->Open(FileOf(records)))
            return;
        for (int i = 0; i < kChannels; ++i)
            file->m_Chnl[i].nState = kChannelShown;
        source = std::make_unique<CQFileSource>(std::move(file));
        chart.resize(kClientWidth, kClientHeight);
        chart.SetFile(source.get());
        chart.ApplyFileDisplay();
        chart.Refresh();
    }
    std::unique_ptr<CQFileSource> source;
    CCurveCtrl chart;
};

void BM_DrawCurves(benchmark::State& state) {
    Chart c(static_cast<uint32_t>(state.range(0)));
    if (!c.source) {
        state.SkipWithError("the fixture file did not open");
        return;
    }
    for (auto _ : state)
        c.chart.DrawCurves();
    state.counters["plot_width"] = c.chart.Model().Layout().PlotWidth();
}
BENCHMARK(BM_DrawCurves)->Arg(2048)->Arg(262144)->Unit(benchmark::kMillisecond);

void BM_SampleColumns(benchmark::State& state) {
    Chart c(static_cast<uint32_t>(state.range(0)));
    if (!c.source) {
        state.SkipWithError("the fixture file did not open");
        return;
    }
    for (auto _ : state)
        for (int ch = 0; ch < kChannels; ++ch)
            benchmark::DoNotOptimize(c.chart.Model().CurvePoints(ch));
}
BENCHMARK(BM_SampleColumns)->Arg(2048)->Arg(262144)->Unit(benchmark::kMillisecond);

void BM_RedrawAll(benchmark::State& state) {
    Chart c(static_cast<uint32_t>(state.range(0)));
    if (!c.source) {
        state.SkipWithError("the fixture file did not open");
        return;
    }
    for (auto _ : state)
        c.chart.RedrawAll();
}
BENCHMARK(BM_RedrawAll)->Arg(262144)->Unit(benchmark::kMillisecond);

// The very segments of the full redraw (64 curves, one vertex per column), drawn with a bare
// polyline into an image of the chart's size.
void BM_BarePolyline(benchmark::State& state) {
    Chart c(262144);
    std::vector<std::vector<QPoint>> curves;
    long segments = 0;
    for (int ch = 0; ch < kChannels; ++ch) {
        std::vector<QPoint> curve;
        for (const ChartPoint& p : c.chart.Model().CurvePoints(ch))
            curve.emplace_back(51 + p.x, 11 + p.y);
        segments += static_cast<long>(curve.size()) - 1;
        curves.push_back(std::move(curve));
    }
    QImage image(kClientWidth, kClientHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::black);
        QPainter p(&image);
        for (const std::vector<QPoint>& curve : curves)
            p.drawPolyline(curve.data(), static_cast<int>(curve.size()));
    }
    state.counters["segments"] = static_cast<double>(segments);
}
BENCHMARK(BM_BarePolyline)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
