/*
 * Works out what one report earned and folds the reports of several apps into one. A stated figure
 * is preferred to a sum of points, and the two period totals differ in what they fall back on. The
 * merge passes over the reports once, adding up figures and noting which ones some report lacks,
 * and fills most optional fields only after that pass. Events and series points are held as
 * pointers into the caller's reports until they are copied out in order. Dates are compared as
 * text throughout, so the order is one of time only when the date texts sort that way.
 */
#include "model/admin/AdminRevenueTotals.h"

#include <QtCore/QMap>

#include <algorithm>
#include <cmath>
#include <vector>

namespace pennrook::model::admin {

QList<AdminRevenue::SeriesPoint> seriesPoints(const AdminRevenue& report)
{
    if (report.revenueSeries) return *report.revenueSeries;
    QList<AdminRevenue::SeriesPoint> points;
    points.reserve(report.recentActivity.size());
    for (const auto& e : report.recentActivity)
        points.append({e.date, e.plan, e.source, e.grandTotal.value_or(e.amount)});
    return points;
}

namespace {
double sumOf(const QList<AdminRevenue::SeriesPoint>& points)
{
    double sum = 0;
    for (const auto& p : points) sum += p.amount;
    return sum;
}

// The first figure present wins even when it is 0: a period revenue of 0 hides a gross sales
// estimate of 500.
std::optional<double> statedTotal(const AdminRevenue& r, bool allTime)
{
    if (r.periodRevenue) return r.periodRevenue->total;
    if (r.revenueSummary) return r.revenueSummary->grossSalesEstimate;
    if (allTime && r.totalRevenueEstimate) return *r.totalRevenueEstimate;
    return std::nullopt;
}
}  // namespace

std::optional<double> periodTotal(const AdminRevenue& report, bool allTime)
{
    if (auto stated = statedTotal(report, allTime)) return stated;
    // An empty series gives 0, not none. Recent activity is not summed here, because it may be
    // only the pages loaded so far.
    if (report.revenueSeries) return sumOf(*report.revenueSeries);
    return std::nullopt;
}

double periodTotalOrZero(const AdminRevenue& report, bool allTime)
{
    if (auto stated = statedTotal(report, allTime)) return *stated;
    return sumOf(seriesPoints(report));
}

// Works on its own copy of the report. Tag before merging: the merged list mixes the events, and
// only their own fields then tell which app they belong to.
AdminRevenue tagged(AdminRevenue report, const QString& appID, const QString& appName)
{
    for (auto& e : report.recentActivity) {
        e.appID = appID;
        e.appName = appName;
    }
    return report;
}

namespace {
void addCounts(AdminRevenue::Subscribers& into, const AdminRevenue::Subscribers& more)
{
    into.total = saturatingAdd(into.total, more.total);
    into.monthly = saturatingAdd(into.monthly, more.monthly);
    into.yearly = saturatingAdd(into.yearly, more.yearly);
    into.lifetime = saturatingAdd(into.lifetime, more.lifetime);
}

void addSource(AdminRevenue::Source& into, const AdminRevenue::Source& more)
{
    into.subscribers = saturatingAdd(into.subscribers, more.subscribers);
    into.revenueEstimate += more.revenueEstimate;
}

// A report's period revenue, or one made from its series; none when it has neither.
std::optional<AdminRevenue::PeriodRevenue> periodRevenueOf(const AdminRevenue& r)
{
    if (r.periodRevenue) return r.periodRevenue;
    if (!r.revenueSeries) return std::nullopt;
    AdminRevenue::PeriodRevenue p;
    for (const auto& point : *r.revenueSeries) {
        p.total += point.amount;
        // Every source other than exactly "lynk" counts as apple, so the two parts together
        // account for the whole total.
        if (point.source == QLatin1String("lynk")) p.lynk += point.amount;
        else p.apple += point.amount;
    }
    return p;
}

template <class T, class Less>
void sortStable(QList<T>& list, Less less)
{
    std::stable_sort(list.begin(), list.end(), less);
}

// The elements of `list` in the order a stable sort by `before` gives, as pointers: the list's own
// order when it is in order already, its reverse (equal runs kept in their order) when it runs the
// other way, else sorted. Reports come in order almost always, so this costs a pass over each.
template <class T, class Before>
std::vector<const T*> sortedRun(const QList<T>& list, Before before)
{
    // The pointers refer to the elements of `list`, so it must outlive the run and stay unmodified
    // while the run is in use.
    std::vector<const T*> run;
    run.reserve(size_t(list.size()));
    const auto after = [&](const T& a, const T& b) { return before(b, a); };
    if (std::is_sorted(list.cbegin(), list.cend(), before)) {
        for (const T& item : list) run.push_back(&item);
    } else if (std::is_sorted(list.cbegin(), list.cend(), after)) {
        // Backwards in blocks of equal keys, each block in its own order.
        qsizetype end = list.size();
        // With newest first wanted, dates 1a, 1b, 2 come out as 2, 1a, 1b. A plain reversal would
        // give 2, 1b, 1a and lose the order among equals.
        while (end > 0) {
            qsizetype start = end - 1;
            while (start > 0 && !before(list[start], list[start - 1])) --start;  // equal keys
            for (qsizetype i = start; i < end; ++i) run.push_back(&list[i]);
            end = start;
        }
    } else {
        for (const T& item : list) run.push_back(&item);
        std::stable_sort(run.begin(), run.end(), [&](const T* a, const T* b) { return before(*a, *b); });
    }
    return run;
}

// The runs merged into one list as a stable sort of their concatenation would order it (an element
// of an earlier run first among equals), each element copied once.
template <class T, class Before>
QList<T> mergedRuns(const std::vector<std::vector<const T*>>& runs, Before before)
{
    size_t total = 0;
    for (const auto& run : runs) total += run.size();
    QList<T> out;
    out.reserve(qsizetype(total));
    // `at[r]` is the position of the next element of run r not yet taken.
    std::vector<size_t> at(runs.size(), 0);
    for (size_t n = 0; n < total; ++n) {
        // `runs.size()` stands for "no run chosen yet". It never survives the inner loop, since n
        // < total means that some run still has an element.
        size_t best = runs.size();
        for (size_t r = 0; r < runs.size(); ++r) {
            if (at[r] == runs[r].size()) continue;
            // `before` is strict, so on a tie the earlier run keeps its place; accepting equals
            // here would put later apps first.
            if (best == runs.size() || before(*runs[r][at[r]], *runs[best][at[best]])) best = r;
        }
        out.append(*runs[best][at[best]++]);
    }
    return out;
}

bool laterEvent(const AdminActivityEvent& a, const AdminActivityEvent& b) { return a.date > b.date; }
bool earlierPoint(const AdminRevenue::SeriesPoint& a, const AdminRevenue::SeriesPoint& b) { return a.date < b.date; }
}  // namespace

QList<AdminActivityEvent> newestActivityFirst(QList<AdminActivityEvent> events)
{
    const auto later = [](const AdminActivityEvent& a, const AdminActivityEvent& b) { return a.date > b.date; };
    if (std::is_sorted(events.cbegin(), events.cend(), later)) return events;
    // Events are large records: sort their positions and move each once.
    std::vector<qsizetype> order(size_t(events.size()));
    for (qsizetype i = 0; i < events.size(); ++i) order[size_t(i)] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](qsizetype a, qsizetype b) { return events.at(a).date > events.at(b).date; });
    QList<AdminActivityEvent> sorted;
    sorted.reserve(events.size());
    // Sorting is finished by now, so no comparison reads a moved-out event, and each position
    // occurs once in `order`.
    for (qsizetype i : order) sorted.append(std::move(events[i]));
    return sorted;
}

QList<AdminActivityEvent> adminActivityAcrossApps(const QList<AdminRevenue>& pages, const QList<AdminActivityEvent>& newestFirst)
{
    if (pages.size() < 2) return newestFirst;
    std::optional<QString> reach;  // the latest of the oldest loaded dates of the apps with more
    for (const AdminRevenue& page : pages) {
        // An app without a cursor has nothing more to load, so its oldest event sets no limit.
        if (!page.activityNextCursor || page.recentActivity.isEmpty()) continue;
        const auto oldest = std::min_element(page.recentActivity.cbegin(), page.recentActivity.cend(),
                                             [](const AdminActivityEvent& a, const AdminActivityEvent& b) { return a.date < b.date; });
        // If app A has more below the 10th and app B more below the 3rd, the reach is the 10th,
        // and B's events of the 3rd to the 9th wait until A has loaded further.
        if (!reach || oldest->date > *reach) reach = oldest->date;
    }
    if (!reach) return newestFirst;
    // A binary search, which needs `newestFirst` in descending date order. Events dated exactly at
    // the reach are kept.
    const auto past = std::partition_point(newestFirst.cbegin(), newestFirst.cend(),
                                           [&](const AdminActivityEvent& e) { return !(e.date < *reach); });
    const qsizetype kept = past - newestFirst.cbegin();
    // The whole list stays shared with the report's; a cut one is a copy of what it keeps.
    return kept == newestFirst.size() ? newestFirst : newestFirst.first(kept);
}

AdminRevenue merged(const QList<AdminRevenue>& reports)
{
    if (reports.isEmpty()) return {};
    // A single report keeps its absent fields absent, whereas the path below always sets last
    // month's count, the churn counts, the pending purchases, the trend and the price coverage.
    if (reports.size() == 1) return reports.front();

    AdminRevenue m;
    // One report without the figure clears its flag for good, and the partial sum is then dropped,
    // as it would pass for the total of all the apps.
    bool everyTrialActive = true, everyChurnFigure = true, everySummary = true, everyPeriod = true,
         everySeries = true, everyTotalEstimate = true;
    qint64 trialActive = 0, churned = 0, decisions = 0, lastMonth = 0;
    AdminRevenue::Summary summary;
    AdminRevenue::PeriodRevenue period;
    std::vector<std::vector<const AdminRevenue::SeriesPoint*>> series;
    std::vector<std::vector<const AdminActivityEvent*>> activity;
    double totalEstimate = 0;
    QMap<QString, double> trendByMonth;
    AdminRevenue::PriceCoverage coverage;
    QList<AdminRevenue::Pending> pending;

    // `r` must stay a reference: the runs collected below point into its lists, and a copy would
    // be gone before they are merged.
    for (const auto& r : reports) {
        m.mrrEstimate += r.mrrEstimate;
        addCounts(m.activeSubscribers, r.activeSubscribers);
        m.newSubscribers.thisMonth = saturatingAdd(m.newSubscribers.thisMonth, r.newSubscribers.thisMonth);
        lastMonth = saturatingAdd(lastMonth, r.newSubscribers.lastMonth.value_or(0));

        if (r.trial.active) trialActive = saturatingAdd(trialActive, *r.trial.active);
        else everyTrialActive = false;

        churned = saturatingAdd(churned, r.churn.churned.value_or(0));
        decisions = saturatingAdd(decisions, r.churn.decisions.value_or(0));
        // The two counts are still given with absent ones as zero, but a rate needs both from
        // every report.
        if (!r.churn.churned || !r.churn.decisions) everyChurnFigure = false;

        if (r.revenueSummary) {
            summary.grossSalesEstimate += r.revenueSummary->grossSalesEstimate;
            summary.refundsEstimate += r.revenueSummary->refundsEstimate;
            summary.netSalesEstimate += r.revenueSummary->netSalesEstimate;
        } else {
            everySummary = false;
        }

        addSource(m.bySource.lynk, r.bySource.lynk);
        addSource(m.bySource.apple, r.bySource.apple);
        addCounts(m.eventCounts, r.eventCounts);
        activity.push_back(sortedRun(r.recentActivity, laterEvent));
        if (r.pendingLynkPurchases) pending += *r.pendingLynkPurchases;

        // A report without period revenue still takes part if it has a series to make one from.
        if (const auto p = periodRevenueOf(r)) {
            period.total += p->total;
            period.apple += p->apple;
            period.lynk += p->lynk;
        } else {
            everyPeriod = false;
        }

        if (r.revenueSeries) series.push_back(sortedRun(*r.revenueSeries, earlierPoint));
        else everySeries = false;

        if (r.totalRevenueEstimate) totalEstimate += *r.totalRevenueEstimate;
        else everyTotalEstimate = false;

        // A month that only some of the apps report is kept, with the sum of those that have it.
        if (r.trend)
            for (const auto& t : *r.trend) trendByMonth[t.monthKey] += t.revenueEstimate;

        if (r.priceCoverage) {
            coverage.converted = saturatingAdd(coverage.converted, r.priceCoverage->converted);
            coverage.estimated = saturatingAdd(coverage.estimated, r.priceCoverage->estimated);
            coverage.unpriced = saturatingAdd(coverage.unpriced, r.priceCoverage->unpriced);
        }
    }

    m.newSubscribers.lastMonth = lastMonth;
    if (everyTrialActive) m.trial.active = trialActive;
    m.churn.churned = churned;
    m.churn.decisions = decisions;
    // The rate comes from the summed counts, not from the apps' rates: 1 of 10 and 9 of 30 give 10
    // of 40, 25 percent, where averaging 10 and 30 would give 20. Without any decision there is no
    // rate, which also avoids dividing by zero.
    if (everyChurnFigure && decisions >= 1)
        m.churn.ratePercent = qint64(std::round(double(churned) / double(decisions) * 100.0));
    if (everySummary) m.revenueSummary = summary;

    // `activityNextCursor` stays unset in the merged report; adminActivityAcrossApps reads the
    // cursors from the separate reports instead.
    m.recentActivity = mergedRuns(activity, laterEvent);
    sortStable(pending, [](const AdminRevenue::Pending& a, const AdminRevenue::Pending& b) {
        return a.receivedAt > b.receivedAt;
    });
    m.pendingLynkPurchases = std::move(pending);
    if (everyPeriod) m.periodRevenue = period;
    if (everySeries) m.revenueSeries = mergedRuns(series, earlierPoint);
    if (everyTotalEstimate) m.totalRevenueEstimate = totalEstimate;
    QList<AdminRevenue::TrendPoint> trend;
    trend.reserve(trendByMonth.size());
    // The map iterates in ascending key order, so the trend is sorted by the text of its month
    // keys.
    for (auto it = trendByMonth.cbegin(); it != trendByMonth.cend(); ++it) trend.append({it.key(), it.value()});
    m.trend = std::move(trend);
    m.priceCoverage = coverage;
    return m;
}

}  // namespace pennrook::model::admin
