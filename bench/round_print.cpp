// Drawing cost of the history round chart and of the printed trend page. The round chart
// joins every sample of its window: its redraw over a 262144-record file (three 24-hour turns
// at 1 s) against a bare QPainter polyline through the same points into an image of the same
// size (at most three times as much). The printed page samples one record per paper column
// as the screen does: a 64-channel A4 landscape page at 600 dpi into a PDF file, 262144
// records against 2048 (at most twice as much).
#include <benchmark/benchmark.h>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <cmath>
#include <fstream>
#include <memory>

#include "BenchFiles.h"
#include "charts/CCurveCtrl.h"
#include "charts/CQFileSource.h"
#include "charts/CRange.h"
#include "charts/PageLoop.h"
#include "mkfixture/Fixture.h"

namespace {

constexpr int kChannels = 64;
constexpr int kRoundWidth = 1200;
constexpr int kRoundHeight = 900;

// A 64-channel file of the given number of records at 1 s, each channel a slow wave.
std::string FileOf(uint32_t records) {
    const std::string path = BenchPath("bench_" + std::to_string(records) + ".plr");
    if (std::ifstream(path).good())
        return path;
    std::vector<uint8_t> bytes = mkfixture::BuildNativeFile(SecondsSpec(kChannels, records));
    for (int ch = 0; ch < kChannels; ++ch)
        for (uint32_t r = 0; r < records; ++r) {
            const double phase = 2.0 * M_PI * (3.0 + ch % 5) * r / records + ch;
            const auto raw = static_cast<uint16_t>(32768.0 + 30000.0 * std::sin(phase));
            const size_t at = 256 + 160 * kChannels + (static_cast<size_t>(ch) * records + r) * 2;
            bytes[at] = static_cast<uint8_t>(raw & 0xFF);
            bytes[at + 1] = static_cast<uint8_t>(raw >> 8);
        }
    mkfixture::WriteBytes(path, bytes);
    return path;
}

std::unique_ptr<CQFileSource> Source(uint32_t records) {
    return OpenAllShown(FileOf(records));
}

struct Round {
    Round() : source(Source(262144)) {
        if (!source)
            return;
        chart.resize(kRoundWidth, kRoundHeight);
        chart.SetFile(source.get());
        chart.SetStartTime(source->GetStartTime());
        chart.SetEndTime(source->GetEndTime());
        chart.SetChannel(0);
        chart.CreateBuffers();
    }
    std::unique_ptr<CQFileSource> source;
    CRange chart;
};

void BM_RoundChartRedraw(benchmark::State& state) {
    Round r;
    if (!r.source) {
        state.SkipWithError("the fixture file did not open");
        return;
    }
    for (auto _ : state) {
        r.chart.DrawScale();
        r.chart.DrawCurve();
    }
    state.counters["points"] = static_cast<double>(
        r.chart.Model().HistoryCurve(0, r.chart.StartTime(), r.chart.EndTime()).size());
}
BENCHMARK(BM_RoundChartRedraw)->Unit(benchmark::kMillisecond);

void BM_RoundBarePolyline(benchmark::State& state) {
    Round r;
    if (!r.source) {
        state.SkipWithError("the fixture file did not open");
        return;
    }
    std::vector<QPoint> points;
    for (const ChartPoint& p :
         r.chart.Model().HistoryCurve(0, r.chart.StartTime(), r.chart.EndTime()))
        points.emplace_back(p.x, p.y);
    QImage image(kRoundWidth, kRoundHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::black);
        QPainter p(&image);
        p.setPen(QPen(Qt::green, 0));
        p.drawPolyline(points.data(), static_cast<int>(points.size()));
    }
    state.counters["points"] = static_cast<double>(points.size());
}
BENCHMARK(BM_RoundBarePolyline)->Unit(benchmark::kMillisecond);

void BM_PrintTrendPage(benchmark::State& state) {
    std::unique_ptr<CQFileSource> source = Source(static_cast<uint32_t>(state.range(0)));
    if (!source) {
        state.SkipWithError("the fixture file did not open");
        return;
    }
    CCurveCtrl chart;
    chart.resize(1972, 800);
    chart.SetFile(source.get());
    chart.ApplyFileDisplay();
    chart.Refresh();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(BenchPath("page.pdf")));
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Landscape);
    for (auto _ : state)
        PrintPageRange(printer, 1, 1, [&](QPainter& painter, const ChartRect& area, int page) {
            chart.PrintPage(painter, area, page);
        });
}
BENCHMARK(BM_PrintTrendPage)->Arg(2048)->Arg(262144)->Unit(benchmark::kMillisecond);

}  // namespace
