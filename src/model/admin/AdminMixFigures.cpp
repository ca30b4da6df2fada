#include "model/admin/AdminMixFigures.h"

#include "model/admin/AdminDates.h"

#include <QtCore/QLocale>

#include <cmath>

namespace pennrook::model::admin {

QList<AdminPlanPart> adminSubscriptionMixParts(const AdminRevenue::Subscribers& s)
{
    return {{QStringLiteral("Monthly"), s.monthly}, {QStringLiteral("Yearly"), s.yearly}, {QStringLiteral("Lifetime"), s.lifetime}};
}

qint64 adminPlanTotal(const QList<AdminPlanPart>& parts)
{
    qint64 total = 0;
    for (const AdminPlanPart& p : parts) total = saturatingAdd(total, std::max<qint64>(0, p.count));
    return total;
}

qint64 adminPlanPercent(qint64 count, qint64 total)
{
    if (total < 1) return 0;
    return qint64(std::round(double(count) / double(total) * 100.0));  // halves away from zero
}

QString adminPlanShareText(qint64 count, qint64 total)
{
    if (total < 1) return QStringLiteral("\u2014");
    return QString::number(adminPlanPercent(count, total)) + u'%';
}

std::optional<qsizetype> adminActivePlan(const QList<AdminPlanPart>& parts, const std::optional<QString>& pinned,
                                         const std::optional<QString>& hovered)
{
    const std::optional<QString>& focus = pinned ? pinned : hovered;
    if (!focus || focus->isEmpty()) return std::nullopt;
    for (qsizetype i = 0; i < parts.size(); ++i)
        if (parts[i].name == *focus) return i;
    return std::nullopt;
}

QString adminMixCentreValue(const QList<AdminPlanPart>& parts, std::optional<qsizetype> active)
{
    return QLocale().toString(active ? parts[*active].count : adminPlanTotal(parts));
}

QString adminMixCentreCaption(const QList<AdminPlanPart>& parts, std::optional<qsizetype> active)
{
    return active ? parts[*active].name : QStringLiteral("subscribers");
}

QString adminMixDetailLine(const QList<AdminPlanPart>& parts, std::optional<qsizetype> active)
{
    const qint64 total = adminPlanTotal(parts);
    if (active) {
        const AdminPlanPart& p = parts[*active];
        return p.name + QStringLiteral(" \u00B7 ") + QLocale().toString(p.count) + QStringLiteral(" subscribers \u00B7 ") +
               QString::number(adminPlanPercent(p.count, total)) + u'%';
    }
    return total != 0 ? QStringLiteral("Hover to inspect \u00B7 click a segment or tier to pin") : QStringLiteral("No active subscribers");
}

QString adminPlanAccessibleLabel(const AdminPlanPart& part)
{
    return part.name + QStringLiteral(": ") + QString::number(part.count) + QStringLiteral(" subscribers");
}

std::optional<QString> adminSubscriptionMixCaption(bool hasReport, bool rolling, const AdminChartPeriod& period)
{
    if (!hasReport) return std::nullopt;
    if (!rolling && period) return QStringLiteral("At end of selected month");
    return QStringLiteral("Current paid subscribers \u00B7 includes lifetime");
}

QString adminPaymentSourceKey(AdminPaymentSource source)
{
    return source == AdminPaymentSource::appStore ? QStringLiteral("apple") : QStringLiteral("lynk");
}

std::optional<double> adminOverviewSourceRevenue(const AdminOverviewInputs& in, AdminPaymentSource source)
{
    const bool apple = source == AdminPaymentSource::appStore;
    if (!in.rolling) {
        if (!in.revenue) return std::nullopt;
        return apple ? in.revenue->periodApple : in.revenue->periodWeb;
    }
    const auto window = AdminOverviewWindow::make(true, in.period, in.now);
    if (const auto sum = adminCompleteDailySum(in.apps, window, apple ? AdminDayField::appleRevenue : AdminDayField::lynkRevenue))
        return sum;
    if (!in.hasRevenueForAllApps || !in.revenue) return std::nullopt;
    double total = 0;
    for (const AdminChartAmount& p : apple ? in.revenue->appleSeriesPoints : in.revenue->webSeriesPoints) {
        const auto day = adminUTCDay(QStringView(p.date).left(10));
        if (day && window.contains(*day)) total += p.amount;
    }
    return total;
}

std::optional<QString> adminSourceShareText(std::optional<double> source, std::optional<double> revenueTotal)
{
    if (!source || !revenueTotal || !(*revenueTotal > 0)) return std::nullopt;
    const double share = std::trunc(*source / *revenueTotal * 100.0);
    if (!std::isfinite(share)) return std::nullopt;
    return QString::number(qint64(share)) + u'%';
}

}  // namespace pennrook::model::admin
