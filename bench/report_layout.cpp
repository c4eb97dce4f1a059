// Cost of a one-year hourly cumulative report of 64 channels (about 560 000 cells): from the
// statistics button to the table shown, against computing the layout alone in the same run
// (the button should cost at most twice as much).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPushButton>
#include <QTableView>
#include <memory>

#include "BenchFiles.h"
#include "datafile/CQFile.h"
#include "mkfixture/Fixture.h"
#include "reports/CCumuShowView.h"
#include "reports/CReportLayout.h"

namespace {

constexpr int kChannels = 64;
constexpr uint32_t kHours = 366 * 24;

// The report file, written once.
const std::string& ReportFile() {
    static const std::string path = [] {
        const std::string p = BenchPath("year.arf");
        mkfixture::ReportSpec spec;
        spec.channels = kChannels;
        spec.type = 0;
        spec.capacity = kHours;
        spec.records = kHours;
        mkfixture::WriteReportFile(p, spec);
        return p;
    }();
    return path;
}

void BM_LayoutAlone(benchmark::State& state) {
    CQFile file;
    if (!file.Open(ReportFile())) {
        state.SkipWithError("the fixture file did not open");
        return;
    }
    int64_t cells = 0;
    for (auto _ : state) {
        CReportLayout layout = CReportLayout::ForFile(file);
        layout.Build(file.GetChannelCount(), file.GetStartTime(), file.GetEndTime(),
                     CReportLayout::TotalsOf(file));
        cells = static_cast<int64_t>(layout.RowCount()) * (layout.ColumnCount() - 1);
        benchmark::DoNotOptimize(layout);
    }
    state.counters["cells"] = static_cast<double>(cells);
}
BENCHMARK(BM_LayoutAlone)->Unit(benchmark::kMillisecond);

// The button over the whole file, then the table painted.
void BM_StatisticsToTableShown(benchmark::State& state) {
    std::unique_ptr<CCumuShowView> view =
        CCumuShowView::OpenFile(QString::fromStdString(ReportFile()));
    if (!view) {
        state.SkipWithError("the fixture file did not open");
        return;
    }
    view->resize(1600, 900);
    view->show();
    QApplication::processEvents();
    for (auto _ : state) {
        view->StatisticsButton()->click();
        view->Table()->viewport()->repaint();
    }
    state.counters["rows"] = static_cast<double>(view->Table()->model()->rowCount());
}
BENCHMARK(BM_StatisticsToTableShown)->Unit(benchmark::kMillisecond);

}  // namespace
