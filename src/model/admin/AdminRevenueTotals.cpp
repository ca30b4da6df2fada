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
    if (report.revenueSeries) return sumOf(*report.revenueSeries);
    return std::nullopt;
}

double periodTotalOrZero(const AdminRevenue& report, bool allTime)
{
    if (auto stated = statedTotal(report, allTime)) return *stated;
    return sumOf(seriesPoints(report));
}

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
    for (qsizetype i : order) sorted.append(std::move(events[i]));
    return sorted;
}

QList<AdminActivityEvent> adminActivityAcrossApps(const QList<AdminRevenue>& pages)
{
    std::optional<QString> reach;  // the latest of the oldest loaded dates of the apps with more
    QList<AdminActivityEvent> all;
    for (const AdminRevenue& page : pages) {
        all += page.recentActivity;
        if (!page.activityNextCursor || page.recentActivity.isEmpty()) continue;
        const auto oldest = std::min_element(page.recentActivity.cbegin(), page.recentActivity.cend(),
                                             [](const AdminActivityEvent& a, const AdminActivityEvent& b) { return a.date < b.date; });
        if (!reach || oldest->date > *reach) reach = oldest->date;
    }
    QList<AdminActivityEvent> sorted = newestActivityFirst(std::move(all));
    if (reach && pages.size() > 1) {
        const auto past = std::find_if(sorted.cbegin(), sorted.cend(), [&](const AdminActivityEvent& e) { return e.date < *reach; });
        sorted.erase(past, sorted.cend());
    }
    return sorted;
}

AdminRevenue merged(const QList<AdminRevenue>& reports)
{
    if (reports.isEmpty()) return {};
    if (reports.size() == 1) return reports.front();

    AdminRevenue m;
    bool everyTrialActive = true, everyChurnFigure = true, everySummary = true, everyPeriod = true,
         everySeries = true, everyTotalEstimate = true;
    qint64 trialActive = 0, churned = 0, decisions = 0, lastMonth = 0;
    AdminRevenue::Summary summary;
    AdminRevenue::PeriodRevenue period;
    QList<AdminRevenue::SeriesPoint> series;
    double totalEstimate = 0;
    QMap<QString, double> trendByMonth;
    AdminRevenue::PriceCoverage coverage;
    QList<AdminRevenue::Pending> pending;

    for (const auto& r : reports) {
        m.mrrEstimate += r.mrrEstimate;
        addCounts(m.activeSubscribers, r.activeSubscribers);
        m.newSubscribers.thisMonth = saturatingAdd(m.newSubscribers.thisMonth, r.newSubscribers.thisMonth);
        lastMonth = saturatingAdd(lastMonth, r.newSubscribers.lastMonth.value_or(0));

        if (r.trial.active) trialActive = saturatingAdd(trialActive, *r.trial.active);
        else everyTrialActive = false;

        churned = saturatingAdd(churned, r.churn.churned.value_or(0));
        decisions = saturatingAdd(decisions, r.churn.decisions.value_or(0));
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
        m.recentActivity += r.recentActivity;
        if (r.pendingLynkPurchases) pending += *r.pendingLynkPurchases;

        if (const auto p = periodRevenueOf(r)) {
            period.total += p->total;
            period.apple += p->apple;
            period.lynk += p->lynk;
        } else {
            everyPeriod = false;
        }

        if (r.revenueSeries) series += *r.revenueSeries;
        else everySeries = false;

        if (r.totalRevenueEstimate) totalEstimate += *r.totalRevenueEstimate;
        else everyTotalEstimate = false;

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
    if (everyChurnFigure && decisions >= 1)
        m.churn.ratePercent = qint64(std::round(double(churned) / double(decisions) * 100.0));
    if (everySummary) m.revenueSummary = summary;

    m.recentActivity = newestActivityFirst(std::move(m.recentActivity));
    sortStable(pending, [](const AdminRevenue::Pending& a, const AdminRevenue::Pending& b) {
        return a.receivedAt > b.receivedAt;
    });
    m.pendingLynkPurchases = std::move(pending);
    if (everyPeriod) m.periodRevenue = period;
    if (everySeries) {
        sortStable(series, [](const AdminRevenue::SeriesPoint& a, const AdminRevenue::SeriesPoint& b) {
            return a.date < b.date;
        });
        m.revenueSeries = std::move(series);
    }
    if (everyTotalEstimate) m.totalRevenueEstimate = totalEstimate;
    QList<AdminRevenue::TrendPoint> trend;
    trend.reserve(trendByMonth.size());
    for (auto it = trendByMonth.cbegin(); it != trendByMonth.cend(); ++it) trend.append({it.key(), it.value()});
    m.trend = std::move(trend);
    m.priceCoverage = coverage;
    return m;
}

}  // namespace pennrook::model::admin
