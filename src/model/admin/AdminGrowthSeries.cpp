#include "model/admin/AdminGrowthSeries.h"

#include "model/admin/AdminCsv.h"
#include "model/admin/AdminDates.h"
#include "model/admin/AdminRevenueTotals.h"

#include <QtCore/QHash>

#include <algorithm>
#include <cmath>

namespace pennrook::model::admin {

QList<AdminGrowthPoint> adminGrowthPoints(const QList<QList<AdminDailyPoint>>& perApp, const QList<AdminDailyPoint>& windowDaily,
                                          const std::optional<AdminRevenue>& revenue, bool hasRevenueForAllApps,
                                          const AdminOverviewWindow& window)
{
    QList<QHash<QString, const AdminDailyPoint*>> tables;
    for (const auto& list : perApp) {
        QHash<QString, const AdminDailyPoint*> table;
        for (const auto& p : list)
            if (!table.contains(p.date)) table.insert(p.date, &p);
        tables.append(std::move(table));
    }
    QHash<QString, double> seriesByDay;
    if (revenue)
        for (const auto& p : seriesPoints(*revenue)) seriesByDay[p.date.left(10)] += p.amount;

    QStringList keys;
    for (const auto& p : windowDaily)
        if (!keys.contains(p.date)) keys.append(p.date);
    if (keys.isEmpty() && hasRevenueForAllApps && window.start)
        for (QDate d = *window.start; d <= window.end; d = d.addDays(1)) keys.append(d.toString(Qt::ISODate));
    std::sort(keys.begin(), keys.end());

    QList<AdminGrowthPoint> points;
    for (const QString& key : keys) {
        const auto day = adminUTCDay(key);
        if (!day) continue;
        AdminGrowthPoint point{adminUTCStart(*day), std::nullopt, std::nullopt};
        bool everyRevenue = !tables.isEmpty(), everySignups = !tables.isEmpty();
        double revenueSum = 0, signups = 0;
        for (const auto& table : tables) {
            const AdminDailyPoint* p = table.value(key);
            everyRevenue = everyRevenue && p && p->revenue;
            everySignups = everySignups && p && p->newSignups;
            if (p && p->revenue) revenueSum += *p->revenue;
            if (p && p->newSignups) signups += double(*p->newSignups);
        }
        if (everyRevenue) point.revenue = revenueSum;
        else if (hasRevenueForAllApps) point.revenue = seriesByDay.value(key, 0);
        if (everySignups) point.customers = signups;
        points.append(point);
    }
    return points;
}

QString adminGrowthCsv(const QList<AdminGrowthPoint>& points, const AdminCurrencyDisplay& currency)
{
    const auto number = [](std::optional<double> v) { return v && std::isfinite(*v) ? adminShortestDecimal(*v) : QString(); };
    const QStringList header{QStringLiteral("date_utc"),         QStringLiteral("revenue_idr_estimate"),
                             QStringLiteral("revenue_display_estimate"), QStringLiteral("display_currency"),
                             QStringLiteral("fx_idr_per_usd"),   QStringLiteral("fx_as_of"),
                             QStringLiteral("new_customers")};
    const QStringList fx = currency.csvColumns();
    QList<QStringList> lines;
    for (const auto& p : points) {
        QStringList line{formatAdminCSVDate(p.date), number(p.revenue), number(currency.convert(p.revenue))};
        line += fx;
        line.append(number(p.customers));
        lines.append(line);
    }
    return csvDocument(header, lines, {1, 2, 4, 6});
}

QList<int> adminGrowthDateMarks(int count)
{
    if (count < 3) return sampleIndices(count, 4);
    QList<int> marks = sampleIndices(count - 2, 4);
    for (int& i : marks) ++i;
    return marks;
}

QList<double> adminGrowthCustomerTicks(double customerMax)
{
    QList<double> ticks;
    if (!std::isfinite(customerMax) || customerMax < 1) customerMax = 1;
    const double step = std::max(1.0, std::ceil(customerMax * 0.25));
    for (double t = 0; t <= customerMax; t += step) ticks.append(t);
    return ticks;
}

}  // namespace pennrook::model::admin
