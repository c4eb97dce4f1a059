// Cost of the data list of a 64-channel file in a 1920 x 1080 window: a page down with its
// redraw reads only the rows shown, so a 262144-record file costs what a 2048-record one does;
// a redraw against bare QPainter::drawText calls of the same cell texts into an image of the
// list's size (the redraw should cost at most twice as much).
#include <benchmark/benchmark.h>
#include <QImage>
#include <QPainter>
#include <fstream>
#include <memory>

#include "BenchFiles.h"
#include "charts/CGdiPainter.h"
#include "charts/CQFileSource.h"
#include "lang/Resources.h"
#include "mkfixture/Fixture.h"
#include "reports/CQList.h"
#include "reports/ListPainter.h"

namespace {

constexpr int kChannels = 64;
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// A 64-channel file of the given number of records at 1 s, written once per size.
std::string FileOf(uint32_t records) {
    const std::string path = BenchPath("list_" + std::to_string(records) + ".plr");
    if (!std::ifstream(path).good())
        mkfixture::WriteNativeFile(path, SecondsSpec(kChannels, records));
    return path;
}

struct List {
    explicit List(uint32_t records) {
        source = OpenAllShown(FileOf(records));
        if (!source)
            return;
        list.resize(kWidth, kHeight);
        list.SetFile(source.get());
    }
    std::unique_ptr<CQFileSource> source;
    CQList list;
};

// A page down (the rows of one screen) and the redraw, from the top to the end and round.
void BM_PageDown(benchmark::State& state) {
    List l(static_cast<uint32_t>(state.range(0)));
    if (!l.source) {
        state.SkipWithError("the fixture file did not open");
        return;
    }
    CListModel& model = l.list.Model();
    const int rows = kHeight / CListModel::kRowHeight - 1;
    for (auto _ : state) {
        if (model.TopTime() >= model.EndTime())
            model.GoToTime(model.StartTime());
        model.ScrollRows(rows);
        l.list.Refresh();
    }
    state.counters["records"] = static_cast<double>(model.RecordCount());
}
BENCHMARK(BM_PageDown)->Arg(2048)->Arg(262144)->Unit(benchmark::kMillisecond);

void BM_Redraw(benchmark::State& state) {
    List l(262144);
    if (!l.source) {
        state.SkipWithError("the fixture file did not open");
        return;
    }
    l.list.Model().GoToTime(l.list.Model().StartTime() + 131072);
    for (auto _ : state)
        l.list.Refresh();
}
BENCHMARK(BM_Redraw)->Unit(benchmark::kMillisecond);

// The part of that redraw which reads the file and makes the texts: the display list alone.
void BM_ScreenModel(benchmark::State& state) {
    List l(262144);
    if (!l.source) {
        state.SkipWithError("the fixture file did not open");
        return;
    }
    l.list.Model().GoToTime(l.list.Model().StartTime() + 131072);
    const QImage& layer = l.list.Layer();
    for (auto _ : state)
        benchmark::DoNotOptimize(l.list.Model().Screen(layer.width(), layer.height()));
}
BENCHMARK(BM_ScreenModel)->Unit(benchmark::kMillisecond);

// The very cell texts of that redraw, each drawn centred in its rectangle by a bare painter.
void BM_BareDrawText(benchmark::State& state) {
    List l(262144);
    if (!l.source) {
        state.SkipWithError("the fixture file did not open");
        return;
    }
    l.list.Model().GoToTime(l.list.Model().StartTime() + 131072);
    const QImage& layer = l.list.Layer();
    std::vector<std::pair<QRect, QString>> cells;
    for (const ListItem& item : l.list.Model().Screen(layer.width(), layer.height()))
        if (item.kind == ListItem::TextIn)
            cells.emplace_back(
                QRect(item.rect.left, item.rect.top, item.rect.Width(), item.rect.Height()),
                ListTextToQString(item.text));
    QImage image(layer.width(), layer.height(), QImage::Format_RGB32);
    const QFont font = CGdiPainter::Font(QString::fromStdString(LoadResString(61264)), 14);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter p(&image);
        p.setFont(font);
        for (const auto& [rect, text] : cells)
            p.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, text);
    }
    state.counters["cells"] = static_cast<double>(cells.size());
}
BENCHMARK(BM_BareDrawText)->Unit(benchmark::kMillisecond);

}  // namespace
