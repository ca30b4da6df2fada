// The statistics page on two heavy years (about 40,000 card charges and 5,000 entries in each of
// 2024 and 2025): a switch
// to another period through the page (figures, tiles, chart) with the whole page painted once, as
// the frame after the switch paints it; and the pointer moving over the trend chart.
//
// Budget: a period switch to its repaint under 16 ms on the GUI thread.

#include "support/DemoApp.h"
#include "support/DocumentGenerator.h"

#include "app/AppModel.h"
#include "currency/FxContext.h"
#include "features/statistics/StatisticsPage.h"
#include "features/statistics/StatisticsPageData.h"
#include "features/statistics/StatsTrendChart.h"
#include "model/calendar/Clock.h"
#include "platform/SecretStore.h"
#include "platform/SessionKeychain.h"
#include "platform/UserDefaults.h"
#include "program/Composition.h"
#include "server/APIClient.h"
#include "server/SessionStore.h"
#include "store/AppDataStore.h"
#include "store/StoreEffects.h"
#include "ui/charts/ChartView.h"

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>

#include <benchmark/benchmark.h>

using namespace pennrook;
using namespace pennrook::model;
using features::statistics::StatisticsPage;

namespace {

[[maybe_unused]] const bool kStatsPageAreasRegistered = pennrook::program::registerAreas().has_value();

const QDate kStatsPageBenchToday(2025, 12, 31);

const AppData& statsPageDocument()
{
    static const AppData doc = [] {
        bench::DocumentShape shape;
        shape.lastDay = kStatsPageBenchToday;
        shape.historyDays = 730;
        shape.transactions = 80'000;
        shape.spendingEntries = 10'000;
        return bench::generateDocument(shape);
    }();
    return doc;
}

struct StatsPageSetup : bench::DemoApp {
    explicit StatsPageSetup(statistics::StatsPeriodKind kind)
        : DemoApp(QStringLiteral("bench.statistics.session"))
    {
        pennrook::currency::FxContext::shared().update([](const pennrook::currency::FxRates& held) {
            pennrook::currency::FxRates r = held;
            r.todayDate = model::calendar::dayKey(kStatsPageBenchToday);
            r.today = {{QStringLiteral("USD"), 16'250}, {QStringLiteral("SGD"), 12'100}, {QStringLiteral("JPY"), 108}};
            return r;
        });
        features::statistics::rememberStatsKind(kind);
        showDemo();
        store().setDayClockForTesting(calendar::Clock::atDay(kStatsPageBenchToday));
        store().replaceState(statsPageDocument());
    }
};

// Back and forth between the current period and the one before (the slices of both cached, as when
// a person steps through periods), the page laid out and painted each time.
void PeriodSwitchToRepaint(benchmark::State& state, statistics::StatsPeriodKind kind)
{
    StatsPageSetup s(kind);
    StatisticsPage page(s.model, s.model, s.store());
    page.resize(1320, 1180);
    page.show();
    QCoreApplication::processEvents();
    const auto showOffset = [&page](qint64 offset) {
        page.setOffset(offset);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        page.repaint();
        QCoreApplication::processEvents();
    };
    qint64 step = 0;
    for (auto _ : state) showOffset(-(++step % 2));
    state.counters["rows"] = double(page.figures().entries.size());
}
BENCHMARK_CAPTURE(PeriodSwitchToRepaint, Year, statistics::StatsPeriodKind::year)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PeriodSwitchToRepaint, Quarter, statistics::StatsPeriodKind::quarter)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PeriodSwitchToRepaint, Month, statistics::StatsPeriodKind::month)->Unit(benchmark::kMillisecond);

// Stepping through six periods in turn, more than the page keeps: every switch builds its figures
// afresh from the store's cached slices, as on a first visit.
void PeriodSwitchPastKeptPeriods(benchmark::State& state, statistics::StatsPeriodKind kind)
{
    StatsPageSetup s(kind);
    StatisticsPage page(s.model, s.model, s.store());
    page.resize(1320, 1180);
    page.show();
    QCoreApplication::processEvents();
    qint64 step = 0;
    for (auto _ : state) {
        page.setOffset(-(++step % 6));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        page.repaint();
        QCoreApplication::processEvents();
    }
}
BENCHMARK_CAPTURE(PeriodSwitchPastKeptPeriods, Quarter, statistics::StatsPeriodKind::quarter)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PeriodSwitchPastKeptPeriods, Month, statistics::StatsPeriodKind::month)->Unit(benchmark::kMillisecond);

// The parts of a switch: the figures and the page's widgets made again without painting, and a
// paint of the page as it stands.
void SwitchWithoutPaint(benchmark::State& state, statistics::StatsPeriodKind kind)
{
    StatsPageSetup s(kind);
    StatisticsPage page(s.model, s.model, s.store());
    page.resize(1320, 1180);
    page.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        page.refresh();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
}
BENCHMARK_CAPTURE(SwitchWithoutPaint, Year, statistics::StatsPeriodKind::year)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SwitchWithoutPaint, Month, statistics::StatsPeriodKind::month)->Unit(benchmark::kMillisecond);

void RepaintOnly(benchmark::State& state, statistics::StatsPeriodKind kind)
{
    StatsPageSetup s(kind);
    StatisticsPage page(s.model, s.model, s.store());
    page.resize(1320, 1180);
    page.show();
    QCoreApplication::processEvents();
    for (auto _ : state) page.repaint();
}
BENCHMARK_CAPTURE(RepaintOnly, Year, statistics::StatsPeriodKind::year)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RepaintOnly, Month, statistics::StatsPeriodKind::month)->Unit(benchmark::kMillisecond);

// The pointer crossing a month's chart day by day: each new day rereads the headline and redraws
// the chart's top layer; the marks below are kept.
void HoverAcrossMonth(benchmark::State& state)
{
    StatsPageSetup s(statistics::StatsPeriodKind::month);
    StatisticsPage page(s.model, s.model, s.store());
    page.resize(1320, 1180);
    page.setOffset(-1);
    page.show();
    QCoreApplication::processEvents();
    features::statistics::StatsTrendChart* chart = page.chart();
    const qsizetype days = chart->points().size();
    qsizetype day = 0;
    for (auto _ : state) {
        chart->hoverAt(chart->xOfPoint(1 + day++ % days));
        chart->plot()->repaint();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(HoverAcrossMonth)->Unit(benchmark::kMicrosecond);

}  // namespace
