// The money pages' figures at the sizes an operator meets, as the pages work them out on the GUI
// thread: the revenue chart's bars of a year of series (365 days × 3 plans × 2 sources) and of
// 20,000 purchases without a series at each filter change, a hover step over the bars, the
// report of 5 apps with 2,000 purchases each merged into one, and 5,000 loaded purchases grouped
// by day at a filter change.
//
// Goal: under 8 ms each (the goal_ms counter); the hover step well under a frame.

#include "model/admin/AdminPurchases.h"
#include "model/admin/AdminRevenueTotals.h"

#include <QtCore/QTimeZone>

#include <benchmark/benchmark.h>

using namespace pennrook::model::admin;

namespace {

// A fixed moment instead of the clock, so that the made dates and the bars' ranges are the same on
// every run.
const QDateTime kNow(QDate(2025, 6, 30), QTime(12, 0), QTimeZone::utc());
const char* const kPlans[] = {"monthly", "yearly", "lifetime"};
const char* const kSources[] = {"apple", "lynk"};

const QList<AdminRevenue::SeriesPoint>& yearOfSeries()
{
    static const QList<AdminRevenue::SeriesPoint> points = [] {
        QList<AdminRevenue::SeriesPoint> list;
        // Newest day first, back to 2024-07-01, with six points in a row for each date: 365 × 3 ×
        // 2 = 2,190 in all. The six share one amount, from 49,000 today to 53,732 on the oldest
        // day.
        for (int d = 0; d < 365; ++d)
            for (const char* plan : kPlans)
                for (const char* source : kSources)
                    list.append({kNow.date().addDays(-d).toString(Qt::ISODate), QString::fromLatin1(plan),
                                 QString::fromLatin1(source), double(49000 + d * 13)});
        return list;
    }();
    return points;
}

// Makes purchases newest first. The ids restart at p0 on each call, so lists made for different
// apps repeat them and only appID tells such purchases apart.
QList<AdminActivityEvent> purchases(int count, const QString& app)
{
    QList<AdminActivityEvent> list;
    list.reserve(count);
    for (int i = 0; i < count; ++i) {
        AdminActivityEvent e;
        e.id = QStringLiteral("p%1").arg(i);
        e.appID = app;
        e.account = QStringLiteral("buyer%1").arg(i % 997);
        // Remainders by 3 and by 2 go through all six pairs of plan and source in six purchases.
        e.plan = QString::fromLatin1(kPlans[i % 3]);
        e.source = QString::fromLatin1(kSources[i % 2]);
        // One purchase every 1,571 s. Even 20,000 of them stay within the year before kNow: the
        // last is 31,418,429 s back, on 2024-07-01.
        e.date = kNow.addSecs(-qint64(i) * 1571).toString(Qt::ISODate);
        e.amount = 49000;
        list.append(e);
    }
    return list;
}

// Each iteration is one filter change: the next plan and source pair.
void BM_AdminRevenueBucketsOfAYearOfSeries(benchmark::State& state)
{
    const auto& series = yearOfSeries();
    const auto range = AdminRevenueRange(state.range(0));
    int turn = 0;
    for (auto _ : state) {
        // The plan repeats after four turns and the source after three, so all twelve pairs come
        // up before one returns: monthly with apple, yearly with lynk, lifetime with all, all with
        // apple, and so on. Testing for the last remainder first also keeps both indexes inside
        // their arrays.
        const QString plan = turn % 4 == 3 ? QStringLiteral("all") : QString::fromLatin1(kPlans[turn % 4]);
        const QString source = turn % 3 == 2 ? QStringLiteral("all") : QString::fromLatin1(kSources[turn % 3]);
        auto bars = adminRevenueBuckets(adminRevenueChartPoints(series, plan, source), range, std::nullopt, kNow);
        benchmark::DoNotOptimize(bars);
        ++turn;
    }
    state.counters["points"] = double(series.size());
    state.counters["goal_ms"] = 8;
}
BENCHMARK(BM_AdminRevenueBucketsOfAYearOfSeries)->ArgName("range")->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_AdminRevenueBucketsOfPurchasesWithoutASeries(benchmark::State& state)
{
    AdminRevenue report;
    // revenueSeries stays empty, so the purchases are what seriesPoints has to work from. It runs
    // inside the loop, which makes that step part of the figure.
    report.recentActivity = purchases(20000, QStringLiteral("pennrook"));
    int turn = 0;
    for (auto _ : state) {
        const auto points = seriesPoints(report);
        // Even turns keep the yearly plan, 6,667 of the 20,000 purchases; odd turns keep them all.
        auto bars = adminRevenueBuckets(adminRevenueChartPoints(points, turn % 2 ? QStringLiteral("all") : QStringLiteral("yearly"),
                                                                QStringLiteral("all")),
                                        AdminRevenueRange::year, std::nullopt, kNow);
        benchmark::DoNotOptimize(bars);
        ++turn;
    }
    state.counters["events"] = 20000;
    state.counters["goal_ms"] = 8;
}
BENCHMARK(BM_AdminRevenueBucketsOfPurchasesWithoutASeries)->Unit(benchmark::kMillisecond);

// A hover step: the bar under the pointer, its amount and its caption.
void BM_AdminRevenueHoverStep(benchmark::State& state)
{
    // The bars and their dates are made once, before the timing: a hover step works on bars
    // already there.
    const auto bars = adminRevenueBuckets(adminRevenueChartPoints(yearOfSeries(), QStringLiteral("all"), QStringLiteral("all")),
                                          AdminRevenueRange::month, std::nullopt, kNow);
    QList<QDateTime> dates;
    for (const auto& b : bars) dates.append(b.date);
    const AdminCurrencyDisplay display;
    int step = 0;
    for (auto _ : state) {
        // An hour past a bar's date, so the pointer is never exactly on it and snap has to find
        // the bar. The remainder needs at least one bar.
        const QDateTime pointer = dates[step % dates.size()].addSecs(3600);
        const auto snapped = AdminChartSelection::snap(pointer, dates, AdminChartSelection::Mode::interval);
        const auto it = std::find_if(bars.cbegin(), bars.cend(), [&](const auto& b) { return snapped && b.date == *snapped; });
        QString text = display.format(it != bars.cend() ? it->amount : 0) + adminRevenueBucketLabel(*it, AdminRevenueRange::month);
        benchmark::DoNotOptimize(text);
        ++step;
    }
    state.counters["goal_ms"] = 1;
}
BENCHMARK(BM_AdminRevenueHoverStep)->Unit(benchmark::kMicrosecond);

void BM_AdminRevenueMergeOfFiveApps(benchmark::State& state)
{
    QList<AdminRevenue> reports;
    for (int a = 0; a < 5; ++a) {
        AdminRevenue r;
        r.mrrEstimate = 1000 * a;
        r.recentActivity = purchases(2000, QStringLiteral("app%1").arg(a));
        r.revenueSeries = yearOfSeries();
        // Tagging gives each report its app's id and name before the merge, and stays outside the
        // timed loop. Each report also brings the full 2,190 series points, 10,950 over the five.
        reports.append(tagged(r, QStringLiteral("app%1").arg(a), QStringLiteral("App %1").arg(a)));
    }
    for (auto _ : state) {
        auto one = merged(reports);
        benchmark::DoNotOptimize(one);
    }
    state.counters["events"] = 10000;
    state.counters["goal_ms"] = 8;
}
BENCHMARK(BM_AdminRevenueMergeOfFiveApps)->Unit(benchmark::kMillisecond);

void BM_AdminPurchasesByDayAtAFilterChange(benchmark::State& state)
{
    const auto events = purchases(5000, QStringLiteral("pennrook"));
    // The dates are in UTC and the zone is seven hours ahead, so a purchase can belong to a later
    // day than its text says: number 28, at 23:46:52 on 29 June, is at 06:46:52 on 30 June there.
    const QTimeZone zone(7 * 3600);
    int turn = 0;
    for (auto _ : state) {
        // The filters repeat after six turns. Turn 3 is the narrowest, apple with monthly, which
        // 834 of the 5,000 purchases match; turns 2 and 4 keep everything.
        auto days = adminPurchasesByDay(events, turn % 2 ? QStringLiteral("apple") : QStringLiteral("all"),
                                        turn % 3 ? QStringLiteral("all") : QStringLiteral("monthly"), zone);
        benchmark::DoNotOptimize(days);
        ++turn;
    }
    state.counters["events"] = 5000;
    state.counters["goal_ms"] = 8;
}
BENCHMARK(BM_AdminPurchasesByDayAtAFilterChange)->Unit(benchmark::kMillisecond);

}  // namespace
