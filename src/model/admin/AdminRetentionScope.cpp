/*
 * Answers whether the apps in scope include the one with retention data, and builds the four
 * download-based tiles and the title for an app without accounts. Both parts work only from their
 * arguments and keep no state.
 */
#include "model/admin/AdminRetentionScope.h"

#include <QtCore/QLocale>

namespace pennrook::model::admin {

// Matches the whole id, including case. An empty scope gives false.
bool adminRetentionIncludesOwnApp(const QStringList& appIdsInScope)
{
    return appIdsInScope.contains(QStringLiteral("pennrook"));
}

// A missing customer count shows a dash, which keeps it apart from a known count of zero.
QList<AdminGrowthMetric> adminWithoutAccountsMetrics(const AdminDownloadsScope& scope, AdminDownloadsRange range,
                                                     std::optional<qint64> payingCustomers)
{
    const QLocale locale;
    const QString rangeLabel = adminPeriodLabel(range);
    // Reads only the first app's all-time count, while the range tile next to it uses the total of
    // the whole scope.
    AdminGrowthMetric all{QStringLiteral("all"), QStringLiteral("Downloads"),
                          scope.apps.isEmpty() ? QStringLiteral("—") : locale.toString(scope.apps.front().allTimeDownloads),
                          QStringLiteral("arrow.down.circle"), AdminGrowthColor::teal, 0, QStringLiteral("Since launch"), {}, {}, {}};
    AdminGrowthMetric inRange{QStringLiteral("range"), QStringLiteral("Downloads"), locale.toString(scope.total),
                              QStringLiteral("calendar"), AdminGrowthColor::accent, 0, rangeLabel, {}, scope.dates, {}};
    // Adds one trend point per day in the order of scope.days, to go with scope.dates passed as
    // the tile's dates.
    for (const auto& day : scope.days) inRange.trend.append(double(scope.dayTotal(day)));
    AdminGrowthMetric buyers{QStringLiteral("buyers"), QStringLiteral("Paying Customers"),
                             payingCustomers ? locale.toString(*payingCustomers) : QStringLiteral("—"), QStringLiteral("bag"),
                             AdminGrowthColor::green, 0, QStringLiteral("Pro today"), {}, {}, {}};
    AdminGrowthMetric countries{QStringLiteral("countries"), QStringLiteral("Countries"), locale.toString(qint64(scope.countries.size())),
                                QStringLiteral("globe"), AdminGrowthColor::indigo, 0, rangeLabel, {}, {}, {}};
    return {all, inRange, buyers, countries};
}

QString adminWithoutAccountsTitle(const QString& appName) { return appName + QStringLiteral(" has no accounts"); }

}  // namespace pennrook::model::admin
