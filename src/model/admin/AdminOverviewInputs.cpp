#include "model/admin/AdminOverviewInputs.h"

#include "model/admin/AdminRevenueTotals.h"

#include <algorithm>

namespace pennrook::model::admin {

AdminChartPeriod adminChartPeriod(const AdminPeriod& period)
{
    if (period.isAllTime()) return std::nullopt;
    return AdminChartMonth{*period.year, *period.month};
}

AdminDownloadsRange adminOverviewDownloadsRange(bool rolling, const AdminPeriod& period, const QDateTime& now)
{
    const AdminOverviewWindow window = AdminOverviewWindow::make(rolling, adminChartPeriod(period), now);
    if (window.rolling) return AdminDownloadsRange::month;
    if (!window.start) return AdminDownloadsRange::all;
    const qint64 days = std::max<qint64>(0, window.start->daysTo(now.toUTC().date()));
    const qint64 span = days + 1;
    if (span <= 30) return AdminDownloadsRange::month;
    if (span <= 90) return AdminDownloadsRange::quarter;
    if (span <= 365) return AdminDownloadsRange::year;
    return AdminDownloadsRange::all;
}

AdminDayFigures adminDayFigures(const AdminDailyPoint& p)
{
    AdminDayFigures d;
    d.date = p.date;
    d.newSignups = p.newSignups;
    d.totalUsers = p.totalUsers;
    d.free = p.free;
    d.trial = p.trial;
    d.lifetime = p.lifetime;
    d.activeSubscribers = p.activeSubscribers;
    d.mrrEstimate = p.mrrEstimate;
    d.revenue = p.revenue;
    d.refundsEstimate = p.refundsEstimate;
    d.appleRevenue = p.appleRevenue;
    d.lynkRevenue = p.lynkRevenue;
    return d;
}

AdminOverviewInputs adminOverviewInputs(const AdminOverviewState& s)
{
    AdminOverviewInputs in;
    in.rolling = s.rolling;
    in.period = adminChartPeriod(s.period);
    in.now = s.now;
    in.showsAllApps = s.showsAllApps;
    in.totalAccounts = s.totalAccounts;
    in.online = s.online;
    if (s.tiers) {
        in.tierTrial = s.tiers->trial;
        in.tierLifetime = s.tiers->lifetime;
        in.tierFree = s.tiers->free;
    }
    bool everyPage = !s.apps.isEmpty();
    for (const AdminOverviewApp& app : s.apps) {
        QList<AdminDayFigures> days;
        days.reserve(app.daily.size());
        for (const auto& p : app.daily) days.append(adminDayFigures(p));
        in.apps.append(AdminDailySeries(std::move(days)));
        everyPage = everyPage && app.revenuePage.has_value();
        in.appPeriodRevenue.append(app.revenuePage ? periodTotal(*app.revenuePage, s.period.isAllTime()) : std::nullopt);
    }
    const AdminOverviewWindow window = AdminOverviewWindow::make(s.rolling, in.period, s.now);
    for (const auto& p : window.filter(s.daily))
        if (in.windowDates.isEmpty() || in.windowDates.back() != p.date) in.windowDates.append(p.date);
    if (s.revenue && everyPage) {
        AdminOverviewRevenue r;
        r.mrrEstimate = s.revenue->mrrEstimate;
        r.activeSubscribers = s.revenue->activeSubscribers.total;
        r.trialActive = s.revenue->trial.active;
        r.trialConversionPercent = s.revenue->trial.conversionPercent;
        r.churnRatePercent = s.revenue->churn.ratePercent;
        if (s.revenue->revenueSummary) r.summaryRefunds = s.revenue->revenueSummary->refundsEstimate;
        for (const auto& point : seriesPoints(*s.revenue)) {
            r.seriesPoints.append({point.date, point.amount});
            if (point.source == QLatin1String("apple")) r.appleSeriesPoints.append({point.date, point.amount});
            else if (point.source == QLatin1String("lynk")) r.webSeriesPoints.append({point.date, point.amount});
        }
        if (s.revenue->periodRevenue) {
            r.periodApple = s.revenue->periodRevenue->apple;
            r.periodWeb = s.revenue->periodRevenue->lynk;
        }
        in.revenue = std::move(r);
    }
    in.hasRevenueForAllApps = s.hasRevenueForAllApps;
    in.currency = s.currency;
    return in;
}

void adminOverviewKeepApps(AdminOverviewState& state, QList<AdminOverviewApp> apps, std::optional<AdminUsersTotals> users)
{
    QList<QList<AdminDailyPoint>> series;
    QList<AdminRevenue> pages;
    bool everySeries = true;
    for (const AdminOverviewApp& app : apps) {
        if (!app.daily.isEmpty()) series.append(app.daily);
        if (app.revenuePage) pages.append(*app.revenuePage);
        everySeries = everySeries && app.revenuePage && app.revenuePage->revenueSeries;
    }
    state.daily = AdminDailyPoint::mergedByDate(series);
    if (series.size() == 1)  // one app's series in date order, as the store keeps it
        std::stable_sort(state.daily.begin(), state.daily.end(),
                         [](const AdminDailyPoint& a, const AdminDailyPoint& b) { return a.date < b.date; });
    state.revenue.reset();
    if (pages.size() == 1) state.revenue = pages.front();
    else if (pages.size() > 1) state.revenue = merged(pages);
    state.hasRevenueForAllApps = !apps.isEmpty() && everySeries;
    state.tiers = users ? std::optional(users->tiers) : std::nullopt;
    state.totalAccounts = users ? std::optional(users->total) : std::nullopt;
    state.online = users ? std::optional(users->online) : std::nullopt;
    state.apps = std::move(apps);
}

std::optional<qint64> adminUnpricedPurchases(const std::optional<AdminRevenue>& shown)
{
    if (!shown || !shown->priceCoverage || shown->priceCoverage->unpriced < 1) return std::nullopt;
    return shown->priceCoverage->unpriced;
}

QString adminOverviewMissingAppsNote(const QStringList& names)
{
    QString list = names.value(0);
    for (qsizetype i = 1; i < names.size(); ++i)
        list += (i + 1 == names.size() ? QStringLiteral(" and ") : QStringLiteral(", ")) + names[i];
    return QStringLiteral("Figures leave out ") + list + QStringLiteral(", which didn't answer.");
}

QString adminOverviewEstimatesNote(const AdminCurrencyDisplay& currency)
{
    return QStringLiteral("Financial metrics are estimates in ") +
           (currency.currency == AdminCurrency::usd ? QStringLiteral("USD") : QStringLiteral("IDR")) +
           QStringLiteral(", not App Store proceeds. Conversion and churn use all available history. Missing data is shown as —.");
}

AdminOverviewTopCountries adminOverviewTopCountries(const AdminDownloadsScope& scope, AdminDownloadsRange range)
{
    constexpr qsizetype kShown = 6;
    AdminOverviewTopCountries top;
    const qsizetype n = scope.countries.size();
    const double scale = n > 0 ? std::max(1.0, double(scope.countries.front().total)) : 1.0;
    for (qsizetype i = 0; i < std::min(n, kShown); ++i)
        top.rows.append({int(i + 1), scope.countries[i], adminCountryBarParts(scope, scope.countries[i], scale)});
    top.caption = QStringLiteral("Downloads \u00B7 ") + adminPeriodLabel(range);
    top.link = n > kShown ? QStringLiteral("See all ") + QString::number(n) + QStringLiteral(" countries") : QStringLiteral("Open Downloads");
    return top;
}

}  // namespace pennrook::model::admin
