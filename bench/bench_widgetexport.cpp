// The widget snapshot of a heavy household (40,000 card transactions): the figures the builder
// works out off the GUI thread (from the merged spending list the application keeps, or from one
// made there when it keeps none), the finish on the GUI thread (settings, names and symbols from
// the shared stores) and the JSON it writes.

#include "support/DocumentGenerator.h"

#include "currency/FxRates.h"
#include "model/calendar/Clock.h"
#include "model/document/AppData.h"
#include "model/spending/SpendingDisplay.h"
#include "widgetexport/WidgetSnapshotFigures.h"

#include <benchmark/benchmark.h>

using namespace pennrook;

namespace {

const QDate kBenchDay(2025, 3, 31);

const model::AppData& widgetExportHeavyDocument()
{
    static const model::AppData built = [] {
        bench::DocumentShape shape;
        shape.transactions = 40'000;
        shape.lastDay = kBenchDay;
        return bench::generateDocument(shape);
    }();
    return built;
}

const pennrook::currency::FxRates& widgetExportRates()
{
    static const pennrook::currency::FxRates r = [] {
        pennrook::currency::FxRates x;
        x.todayDate = QStringLiteral("2025-03-31");
        x.today.insert(QStringLiteral("USD"), 16'000);
        x.today.insert(QStringLiteral("SGD"), 12'000);
        return x;
    }();
    return r;
}

// What a rebuild runs on the pool when the application keeps the merged spending list of the
// document (a page asked for it since the last change): every figure, from that list.
void BM_WidgetSnapshotOffTheGuiThread(benchmark::State& state)
{
    const model::AppData& document = widgetExportHeavyDocument();
    const std::optional<QList<model::spending::SpendingDisplayEntry>> kept = model::spending::displayEntries(document, widgetExportRates());
    const model::calendar::Clock clock = model::calendar::Clock::atDay(kBenchDay);
    for (auto _ : state) {
        auto draft = widgetexport::draftWidgetSnapshotOffTheGuiThread(document, kept, widgetExportRates(), clock);
        benchmark::DoNotOptimize(draft);
    }
}
BENCHMARK(BM_WidgetSnapshotOffTheGuiThread)->Unit(benchmark::kMillisecond);

// The same when it keeps none yet (right after a change of the records or of the rates, before any
// page asked): the merged list is made on the pool too.
void BM_WidgetSnapshotOffTheGuiThreadWithoutAKeptList(benchmark::State& state)
{
    const model::AppData& document = widgetExportHeavyDocument();
    const model::calendar::Clock clock = model::calendar::Clock::atDay(kBenchDay);
    for (auto _ : state) {
        auto draft = widgetexport::draftWidgetSnapshotOffTheGuiThread(document, std::nullopt, widgetExportRates(), clock);
        benchmark::DoNotOptimize(draft);
    }
}
BENCHMARK(BM_WidgetSnapshotOffTheGuiThreadWithoutAKeptList)->Unit(benchmark::kMillisecond);

// What stays on the GUI thread: the finish and the JSON.
void BM_WidgetSnapshotFinishAndEncode(benchmark::State& state)
{
    const model::AppData& document = widgetExportHeavyDocument();
    const auto entries = model::spending::displayEntries(document, widgetExportRates());
    const auto draft =
        widgetexport::draftWidgetSnapshot(document, entries, widgetExportRates(), model::calendar::Clock::atDay(kBenchDay));
    const widgetexport::WidgetSnapshotSettings settings;
    for (auto _ : state) {
        const auto snapshot = widgetexport::finishWidgetSnapshot(draft, document, settings,
                                                                 [](const model::CreditLine&) { return false; });
        benchmark::DoNotOptimize(snapshot.toJson());
    }
}
BENCHMARK(BM_WidgetSnapshotFinishAndEncode)->Unit(benchmark::kMicrosecond);

}  // namespace
