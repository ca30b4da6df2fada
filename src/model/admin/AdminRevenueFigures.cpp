/*
 * Reduces each app's report to one amount, then sums the amounts before working out any app's
 * share of them.
 */
#include "model/admin/AdminRevenueFigures.h"

#include "model/admin/AdminPurchases.h"
#include "model/admin/AdminRevenueTotals.h"

namespace pennrook::model::admin {

RevenueFigures revenueFigures(const std::optional<AdminRevenue>& inScope, const QList<AdminRevenue>& appReports,
                              bool allTime)
{
    QList<double> amounts;
    amounts.reserve(appReports.size());
    for (const AdminRevenue& report : appReports) amounts.append(periodTotalOrZero(report, allTime));
    // `total` comes from the report in scope alone and can be none, while an app's amount falls
    // back on its recent activity and then 0, so `total` and `appsTotal` may differ.
    return revenueFigures(inScope ? periodTotal(*inScope, allTime) : std::nullopt, amounts);
}

RevenueFigures revenueFigures(std::optional<double> total, const QList<double>& appAmounts)
{
    RevenueFigures figures;
    figures.total = total;
    for (double amount : appAmounts) figures.appsTotal += amount;
    figures.apps.reserve(appAmounts.size());
    // Amounts 30 and 10 give shares 0.75 and 0.25.
    for (double amount : appAmounts)
        figures.apps.append({amount, figures.appsTotal > 0 ? amount / figures.appsTotal : 0,
                             adminShareText(amount, figures.appsTotal)});
    return figures;
}

}  // namespace pennrook::model::admin
