// Drawing cost of the trend chart: the curves of a 64-channel file over a 1920-pixel plot
// follow the pixel columns, not the records (a 262144-record file against a 2048-record one),
// a full redraw against a bare QPainter polyline of the same number of segments, and the
// curve redraw of a zoom-bar or value-axis drag over full-scale noise against a bare 1-pixel
// polyline of the same points (the redraw should cost at most three times as much).
#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <fstream>
#include <memory>

#include "BenchFiles.h"
#include "charts/CCurveCtrl.h"
#include "charts/CQFileSource.h"
#include "mkfixture/Fixture.h"

namespace {

constexpr int kChannels = 64;
constexpr int kPlotWidth = 1920;
// The chart's client is its plot, the value axis (50 pixels) and a pixel of border each side.
constexpr int kClientWidth = kPlotWidth + 52;
constexpr int kClientHeight = 800;

enum class Signal { Waves, Noise };

// Values lie channel after channel, two bytes each, after the header and channel records.
void PutRaw(std::vector<uint8_t>& bytes, uint32_t records, int ch, uint32_t r, uint16_t raw) {
    const size_t at = 256 + 160 * kChannels + (static_cast<size_t>(ch) * records + r) * 2;
    bytes[at] = static_cast<uint8_t>(raw & 0xFF);
    bytes[at + 1] = static_cast<uint8_t>(raw >> 8);
}

// Every file shows the same picture: channel ch follows a smooth wave over the whole file,
// whatever its number of records, so the drawn lines are alike and only the reading differs.
void FillWaves(std::vector<uint8_t>& bytes, uint32_t records) {
    for (int ch = 0; ch < kChannels; ++ch) {
        const double cycles = 2.0 + ch % 5;
        for (uint32_t r = 0; r < records; ++r) {
            double phase = 2.0 * M_PI * cycles * r / records + ch;
            PutRaw(bytes, records, ch, r,
                   static_cast<uint16_t>(32768.0 + 30000.0 * std::sin(phase)));
        }
    }
}

// Full-scale noise: each record jumps from the bottom sixteenth of the range to the top one or
// back, so with one record per column every column of every curve crosses the whole plot.
void FillNoise(std::vector<uint8_t>& bytes, uint32_t records) {
    uint32_t seed = 12345;
    for (int ch = 0; ch < kChannels; ++ch) {
        for (uint32_t r = 0; r < records; ++r) {
            seed = seed * 1664525u + 1013904223u;
            const auto jitter = static_cast<uint16_t>(seed >> 20);  // 0 .. 4095
            PutRaw(bytes, records, ch, r, (r + ch) % 2 ? 65535 - jitter : jitter);
        }
    }
}

// A 64-channel file of the given number of records at 1 s, written once per size and signal.
std::string FileOf(uint32_t records, Signal signal = Signal::Waves) {
    const std::string path = BenchPath((signal == Signal::Noise ? "noise_" : "bench_") +
                                       std::to_string(records) + ".plr");
    if (!std::ifstream(path).good()) {
        std::vector<uint8_t> bytes = mkfixture::BuildNativeFile(SecondsSpec(kChannels, records));
        if (signal == Signal::Noise)
            FillNoise(bytes, records);
        else
            FillWaves(bytes, records);
        mkfixture::WriteBytes(path, bytes);
    }
    return path;
}

struct Chart {
    explicit Chart(uint32_t records, Signal signal = Signal::Waves, int penWidth = 1) {
        source = OpenAllShown(FileOf(records, signal));
        if (!source)
            return;
        for (int i = 0; i < kChannels; ++i)
            source->File().m_Chnl[i].nPenWidth = static_cast<uint8_t>(penWidth);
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

// One record per plot column: every column of the full window is a new record.
constexpr uint32_t kNoiseRecords = kPlotWidth + 1;

// What the screen costs after a burst of zoom-bar or value-axis moves: the chart recomputes
// its window and repaints, drawing the time axis, the 64 noisy curves and the cursor overlay
// once. The argument is the channels' pen width.
void BM_NoiseRedraw(benchmark::State& state) {
    Chart c(kNoiseRecords, Signal::Noise, static_cast<int>(state.range(0)));
    if (!c.source) {
        state.SkipWithError("the fixture file did not open");
        return;
    }
    c.chart.show();
    QCoreApplication::processEvents();  // the window is exposed and paints
    const int draws = c.chart.CurveDrawCount();
    for (auto _ : state) {
        c.chart.Recompute();
        c.chart.repaint();
    }
    if (c.chart.CurveDrawCount() - draws < state.iterations())
        state.SkipWithError("the repaint did not draw the curves");
    state.counters["plot_width"] = c.chart.Model().Layout().PlotWidth();
}
BENCHMARK(BM_NoiseRedraw)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The same points of the 64 noisy curves as bare polylines with a 1-pixel cosmetic pen.
void BM_NoiseBarePolyline(benchmark::State& state) {
    Chart c(kNoiseRecords, Signal::Noise);
    std::vector<std::vector<QPoint>> curves;
    for (int ch = 0; ch < kChannels; ++ch) {
        std::vector<QPoint> curve;
        for (const ChartPoint& p : c.chart.Model().CurvePoints(ch))
            curve.emplace_back(51 + p.x, 11 + p.y);
        curves.push_back(std::move(curve));
    }
    QImage image(kClientWidth, kClientHeight, QImage::Format_RGB32);
    QPen pen(Qt::green, 0);
    for (auto _ : state) {
        image.fill(Qt::black);
        QPainter p(&image);
        p.setPen(pen);
        for (const std::vector<QPoint>& curve : curves)
            p.drawPolyline(curve.data(), static_cast<int>(curve.size()));
    }
}
BENCHMARK(BM_NoiseBarePolyline)->Unit(benchmark::kMillisecond);

}  // namespace
