#include "ChildMode.h"

#include "platform/HeapTuning.h"
#include "ui/KeptScrollBars.h"

#include <QtWidgets/QApplication>

#include <benchmark/benchmark.h>

// Benchmarks run with a Qt application object (offscreen), like the app's own code expects.
int main(int argc, char** argv)
{
    // The heap as the application sets it up; PENNROOK_BENCH_SYSTEM_HEAP=1 measures the C library's
    // defaults instead (the cold starts run as children inherit the choice).
    if (qEnvironmentVariableIsEmpty("PENNROOK_BENCH_SYSTEM_HEAP")) pennrook::platform::keepFreedHeapMemory();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The pages are drawn with the application's style.
    QApplication::setStyle(new pennrook::ui::KeptScrollBarStyle);
    if (const int child = pennrook::bench::runChildMode(argc, argv); child >= 0) return child;
    ::benchmark::Initialize(&argc, argv);
    if (::benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
