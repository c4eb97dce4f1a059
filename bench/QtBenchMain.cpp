// The main of the benchmarks that draw with Qt: offscreen, in UTC, with the Simplified Chinese
// texts loaded as the program loads them.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "lang/Resources.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TZ", "UTC");
    QApplication app(argc, argv);
    LoadLanguageLibraryFrom(TAVLO_DIST_DIR "/Language/chinese.so");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
