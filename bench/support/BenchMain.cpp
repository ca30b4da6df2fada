#include "ChildMode.h"

#include <QtWidgets/QApplication>

#include <benchmark/benchmark.h>

// Benchmarks run with a Qt application object (offscreen), like the app's own code expects.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (const int child = pennrook::bench::runChildMode(argc, argv); child >= 0) return child;
    ::benchmark::Initialize(&argc, argv);
    if (::benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
