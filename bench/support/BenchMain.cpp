#include "ChildMode.h"
#include "PrivateSecretService.h"

#include "platform/HeapTuning.h"
#include "ui/KeptScrollBars.h"

#include <QtWidgets/QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// The display the flags ask for, which also keeps the names of the benchmarks that failed to run
// (skipped with an error: a server that did not start, a route that answered 404): a failure of the
// program, not a line in a table that nobody reads.
class FailuresKept final : public benchmark::BenchmarkReporter {
public:
    explicit FailuresKept(benchmark::BenchmarkReporter* display) : m_display(display) {}
    bool ReportContext(const Context& context) override { return m_display->ReportContext(context); }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // What a benchmark left to be deleted later goes before the next one starts: a store its
        // model retired still answers the shared exchange rates, with the keychain of a fixture
        // that is gone, and the next benchmark to set rates would call into it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const Run& run : runs)
            if (run.error_occurred) failed.push_back(run.benchmark_name() + ": " + run.error_message);
        m_display->ReportRuns(runs);
    }
    void Finalize() override { m_display->Finalize(); }

    std::vector<std::string> failed;

private:
    std::unique_ptr<benchmark::BenchmarkReporter> m_display;
};

}  // namespace

// Benchmarks run with a Qt application object (offscreen), like the app's own code expects. The
// program fails when a benchmark did not run to its end, or when none ran at all.
int main(int argc, char** argv)
{
    // The heap as the application sets it up; PENNROOK_BENCH_SYSTEM_HEAP=1 measures the C library's
    // defaults instead (the cold starts run as children inherit the choice).
    if (qEnvironmentVariableIsEmpty("PENNROOK_BENCH_SYSTEM_HEAP")) pennrook::platform::keepFreedHeapMemory();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Before anything connects to the session bus, and outliving the application object.
    const auto secretService = pennrook::bench::startPrivateSecretServiceIfRequested(argc, argv);
    QApplication app(argc, argv);
    if (secretService && !secretService->waitUntilReady())
        std::fprintf(stderr, "no private Secret Service: %s\n", qPrintable(secretService->error()));
    // The pages are drawn with the application's style.
    QApplication::setStyle(new pennrook::ui::KeptScrollBarStyle);
    if (const int child = pennrook::bench::runChildMode(argc, argv); child >= 0) return child;
    ::benchmark::Initialize(&argc, argv);
    if (::benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    FailuresKept reporter(::benchmark::CreateDefaultDisplayReporter());
    const size_t ran = ::benchmark::RunSpecifiedBenchmarks(&reporter);
    ::benchmark::Shutdown();
    for (const std::string& failure : reporter.failed) std::fprintf(stderr, "benchmark failed: %s\n", failure.c_str());
    if (ran == 0) std::fprintf(stderr, "no benchmark ran\n");
    return ran == 0 || !reporter.failed.empty() ? 1 : 0;
}
