// The net worth page's figures on the generated heavy household document (20 cards, 40,000
// transactions, 40 holdings, instalments and mortgages) with five years of daily net-worth
// snapshots of the user and as many of the partner: everything the page works out when it is
// drawn, by month and by year.
//
// Budget: under 8 ms a drawing.

#include "support/DocumentGenerator.h"

#include "currency/FxRates.h"
#include "model/assets/NetWorth.h"
#include "model/assets/NetWorthOverview.h"
#include "model/assets/NetWorthTrend.h"
#include "model/document/AppData.h"
#include "model/document/CreditLineFigures.h"

#include <benchmark/benchmark.h>

using namespace pennrook;
using namespace pennrook::model;

namespace {

const QDate kNetWorthBenchToday(2025, 3, 20);

const AppData& netWorthBenchDocument()
{
    static const AppData doc = [] {
        AppData d = bench::generateDocument();
        // The partner's snapshots beside the user's: two owners a day.
        QList<NetWorthSnapshot> history = d.netWorthHistory;
        for (const NetWorthSnapshot& s : d.netWorthHistory) history.append({s.date, s.value * 0.4, qint64(4242)});
        d.netWorthHistory = history;
        return d;
    }();
    return doc;
}

const pennrook::currency::FxRates& netWorthBenchRates()
{
    static const pennrook::currency::FxRates rates = [] {
        pennrook::currency::FxRates r;
        r.todayDate = QStringLiteral("2025-03-20");
        r.today = {{QStringLiteral("USD"), 16'250}, {QStringLiteral("SGD"), 12'100}};
        return r;
    }();
    return rates;
}

// One drawing of the page, as the page makes it: the live figure and the class totals from one set
// of sums, the history and the chosen period's figure, the chart's geometry and the three lists.
// The per-line figures come from the store's cache, filled once a month; `withLineFigures` builds
// them too, as after a change of the cards.
void NetWorthPageFigures(benchmark::State& state)
{
    const auto period = assets::HistoryPeriod(state.range(0));
    const bool withLineFigures = state.range(1) != 0;
    const AppData& doc = netWorthBenchDocument();
    const pennrook::currency::FxRates& rates = netWorthBenchRates();
    const QString current = assets::periodKeyOf(calendar::dayKey(kNetWorthBenchToday), period);
    const CreditLineFigures cached =
        CreditLineFigures::build(doc.creditLines, doc.sharedLimitGroups, doc.installments, kNetWorthBenchToday, rates);
    qsizetype points = 0;
    for (auto _ : state) {
        const assets::NetWorthParts parts = assets::netWorthParts(doc, rates);
        const double live = assets::NetWorthOverview::liveNetWorth(parts);
        const QList<assets::NetWorthOverview::Point> history = assets::NetWorthOverview::points(doc, period, current, live);
        const assets::NetWorthOverview::HeaderFigure header = assets::NetWorthOverview::headerFigure(history, current, live);
        const assets::NetWorthTrendGeometry geometry = assets::NetWorthTrendGeometry::of(history, current);
        const CreditLineFigures figures =
            withLineFigures
                ? CreditLineFigures::build(doc.creditLines, doc.sharedLimitGroups, doc.installments, kNetWorthBenchToday, rates)
                : cached;
        const assets::NetWorthOverview::Totals totals = assets::NetWorthOverview::totals(parts);
        const QList<assets::NetWorthOverview::LineItem> liabilities = assets::NetWorthOverview::liabilityItems(doc, figures, locale::AppLanguage::en, {});
        benchmark::DoNotOptimize(header);
        benchmark::DoNotOptimize(geometry);
        benchmark::DoNotOptimize(assets::NetWorthOverview::liquidItems(doc, rates, locale::AppLanguage::en, {}));
        benchmark::DoNotOptimize(assets::NetWorthOverview::nonLiquidItems(doc, locale::AppLanguage::en, {}));
        benchmark::DoNotOptimize(assets::NetWorthOverview::unlistedLiabilities(totals.liabilities, liabilities));
        points = history.size();
    }
    state.SetLabel(period == assets::HistoryPeriod::monthly ? "monthly" : "yearly");
    state.counters["points"] = double(points);
    state.counters["snapshots"] = double(doc.netWorthHistory.size());
}
BENCHMARK(NetWorthPageFigures)
    ->ArgsProduct({{int(assets::HistoryPeriod::monthly), int(assets::HistoryPeriod::yearly)}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
