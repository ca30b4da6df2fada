#include "model/admin/AdminOverviewFigures.h"

#include <QtCore/QLocale>

#include <cmath>

namespace pennrook::model::admin {

namespace {

std::optional<double> asDouble(const std::optional<qint64>& v) { return v ? std::optional<double>(double(*v)) : std::nullopt; }

const QString kNone = QStringLiteral("—");

QString countText(std::optional<qint64> v) { return v ? QLocale().toString(*v) : kNone; }
QString percentText(std::optional<qint64> v) { return v ? QString::number(*v) + u'%' : kNone; }

}  // namespace

std::optional<double> adminDayValue(const AdminDayFigures& d, AdminDayField field)
{
    switch (field) {
    case AdminDayField::newSignups: return asDouble(d.newSignups);
    case AdminDayField::totalUsers: return asDouble(d.totalUsers);
    case AdminDayField::free: return asDouble(d.free);
    case AdminDayField::trial: return asDouble(d.trial);
    case AdminDayField::lifetime: return asDouble(d.lifetime);
    case AdminDayField::activeSubscribers: return asDouble(d.activeSubscribers);
    case AdminDayField::mrrEstimate: return d.mrrEstimate;
    case AdminDayField::revenue: return d.revenue;
    case AdminDayField::refundsEstimate: return d.refundsEstimate;
    case AdminDayField::appleRevenue: return d.appleRevenue;
    case AdminDayField::lynkRevenue: return d.lynkRevenue;
    }
    return std::nullopt;
}

AdminDailySeries::AdminDailySeries(QList<AdminDayFigures> points) : m_points(std::move(points))
{
    m_byDate.reserve(m_points.size());
    for (qsizetype i = 0; i < m_points.size(); ++i)
        if (!m_byDate.contains(m_points[i].date)) m_byDate.insert(m_points[i].date, i);
}

const AdminDayFigures* AdminDailySeries::at(const QString& date) const
{
    const auto it = m_byDate.constFind(date);
    return it == m_byDate.constEnd() ? nullptr : &m_points[*it];
}

QList<double> adminOverviewTrend(const QList<AdminDailySeries>& apps, const QStringList& windowDates, AdminDayField field)
{
    QList<double> trend;
    if (apps.isEmpty()) return trend;
    trend.reserve(windowDates.size());
    for (const QString& date : windowDates) {
        double sum = 0;
        for (const AdminDailySeries& app : apps) {
            const AdminDayFigures* day = app.at(date);
            const auto value = day ? adminDayValue(*day, field) : std::nullopt;
            if (!value) return {};
            sum += *value;
        }
        trend.append(sum);
    }
    return trend;
}

std::optional<double> adminCompleteDailySum(const QList<AdminDailySeries>& apps, const AdminOverviewWindow& window,
                                            AdminDayField field)
{
    if (apps.isEmpty() || !window.start || *window.start > window.end) return std::nullopt;
    const qint64 days = window.start->daysTo(window.end) + 1;
    double sum = 0;
    for (const AdminDailySeries& app : apps) {
        const auto kept = app.inWindow(window);
        if (kept.size() != days) return std::nullopt;
        QSet<QString> dates;
        for (const AdminDayFigures& d : kept) {
            dates.insert(d.date);
            const auto value = adminDayValue(d, field);
            if (!value || !std::isfinite(*value)) return std::nullopt;
            sum += *value;
        }
        if (dates.size() != days) return std::nullopt;
    }
    return sum;
}

QString adminOverviewPeriodLabel(bool rolling, const AdminChartPeriod& period)
{
    return rolling ? QStringLiteral("Last 30 days") : adminPeriodText(period);
}

std::optional<double> adminOverviewRevenueTotal(const AdminOverviewInputs& in)
{
    const auto window = AdminOverviewWindow::make(in.rolling, in.period, in.now);
    if (in.rolling) {
        if (const auto sum = adminCompleteDailySum(in.apps, window, AdminDayField::revenue)) return sum;
        if (!in.hasRevenueForAllApps || !in.revenue) return std::nullopt;
        double total = 0;
        for (const AdminChartAmount& p : in.revenue->seriesPoints) {
            const auto day = adminUTCDay(QStringView(p.date).left(10));
            if (day && window.contains(*day)) total += p.amount;
        }
        return total;
    }
    if (!in.revenue || in.appPeriodRevenue.size() != in.apps.size()) return std::nullopt;
    double total = 0;
    for (const auto& figure : in.appPeriodRevenue) {
        if (!figure) return std::nullopt;
        total += *figure;
    }
    return total;
}

std::optional<double> adminOverviewRefundsTotal(const AdminOverviewInputs& in)
{
    if (in.rolling)
        return adminCompleteDailySum(in.apps, AdminOverviewWindow::make(true, in.period, in.now), AdminDayField::refundsEstimate);
    return in.revenue ? in.revenue->summaryRefunds : std::nullopt;
}

std::optional<qint64> adminOverviewNewCustomers(const AdminOverviewInputs& in)
{
    const auto window = AdminOverviewWindow::make(in.rolling, in.period, in.now);
    if (window.start) {
        const auto sum = adminCompleteDailySum(in.apps, window, AdminDayField::newSignups);
        return sum ? std::optional<qint64>(qint64(*sum)) : std::nullopt;
    }
    if (in.apps.isEmpty()) return std::nullopt;
    qint64 total = 0;
    for (const AdminDailySeries& app : in.apps) {
        const AdminDayFigures* latest = nullptr;
        for (const AdminDayFigures& d : app.points())
            if (!latest || d.date > latest->date) latest = &d;
        if (!latest || !latest->totalUsers) return std::nullopt;
        total += *latest->totalUsers;
    }
    return total;
}

QList<AdminOverviewMetric> adminOverviewMetrics(const AdminOverviewInputs& in)
{
    const auto window = AdminOverviewWindow::make(in.rolling, in.period, in.now);
    bool trends = !in.apps.isEmpty();
    for (const AdminDailySeries& app : in.apps)
        if (app.inWindow(window).isEmpty()) trends = false;
    const auto trendOf = [&](AdminDayField field) { return trends ? adminOverviewTrend(in.apps, in.windowDates, field) : QList<double>{}; };

    const QString cur = in.currency.code();
    const QString periodLabel = adminOverviewPeriodLabel(in.rolling, in.period);
    const bool current = in.rolling || !in.period;
    const auto money = [&](std::optional<double> v) { return v ? in.currency.format(*v) : kNone; };
    const auto& r = in.revenue;
    const std::optional<qint64> trials = r && r->trialActive ? r->trialActive : in.tierTrial;
    const auto newCustomers = adminOverviewNewCustomers(in);
    using C = AdminOverviewColor;
    using F = AdminDayField;
    return {
        {"users", "Total Users", countText(in.totalAccounts), "person.2.fill", C::accent, "Current · all accounts", trendOf(F::totalUsers)},
        {"online", "Online Now", countText(in.online), "circle.fill", C::green, "Live", {}},
        {"trials", "Active Trials", countText(trials), "timer", C::orange, "Current", trendOf(F::trial)},
        {"subscribers", "Active Subscriptions", countText(r ? std::optional(r->activeSubscribers) : std::nullopt),
         "creditcard", C::green, current ? "Current · includes lifetime" : "At end of selected month",
         trendOf(F::activeSubscribers)},
        {"mrr", "Monthly Recurring Revenue", money(r ? std::optional(r->mrrEstimate) : std::nullopt), "chart.bar.fill",
         C::green, cur + (current ? QStringLiteral(" · estimate") : QStringLiteral(" · estimate · month end")),
         trendOf(F::mrrEstimate)},
        {"revenue", "Revenue", money(adminOverviewRevenueTotal(in)), "dollarsign.circle", C::green,
         cur + QStringLiteral(" · estimate · ") + periodLabel, trendOf(F::revenue)},
        {"new", "New Customers", countText(newCustomers), "person.badge.plus", C::accent, periodLabel, trendOf(F::newSignups)},
        {"conversion", "Trial Conversion", percentText(r ? r->trialConversionPercent : std::nullopt), "percent", C::orange,
         in.showsAllApps ? "Choose one app for this rate" : "All history · estimate", {}},
        {"lifetime", "Lifetime Customers", countText(in.tierLifetime), "infinity", C::purple, "Current", trendOf(F::lifetime)},
        {"free", "Free Users", countText(in.tierFree), "person.2", C::accent, "Current", trendOf(F::free)},
        {"churn", "Churn Rate", percentText(r ? r->churnRatePercent : std::nullopt), "arrow.down.right", C::pink,
         "All history · estimate", {}},
        {"refunds", "Refunds", money(adminOverviewRefundsTotal(in)), "arrow.uturn.backward", C::pink,
         cur + QStringLiteral(" · estimate · ") + periodLabel, trendOf(F::refundsEstimate)},
    };
}

int adminCohortColumnCount(qint64 maxOffset) { return int(std::clamp<qint64>(maxOffset, 0, 11)) + 1; }

std::optional<qint64> adminCohortCell(const QList<std::optional<qint64>>& retention, int checkpoint)
{
    if (checkpoint < 0 || checkpoint >= retention.size()) return std::nullopt;
    return retention[checkpoint];
}

QString adminCohortEmptyText(bool showsAllApps)
{
    return showsAllApps ? QStringLiteral("Choose one app to view its acquisition cohorts.") : QStringLiteral("No cohort data available.");
}

std::optional<double> adminAppRollingRevenue(const AdminDailySeries& app, const QDateTime& now)
{
    return adminCompleteDailySum({app}, AdminOverviewWindow::make(true, std::nullopt, now), AdminDayField::revenue);
}

bool adminOperationsHeadingShown(bool showsAllApps, const QString& singleAppId)
{
    return showsAllApps || singleAppId != QLatin1String("pennrook");
}

}  // namespace pennrook::model::admin
