#pragma once

#include "model/admin/AdminOverviewFigures.h"
#include "model/admin/AdminRevenue.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

// The overview's subscription mix: the plans of the current paid subscribers as a ring with a
// legend, what its centre and detail line say for the plan pointed at or pinned, and the revenue
// of the two payment sources beside it.
namespace pennrook::model::admin {

struct AdminPlanPart {
    QString name;  // its identity too
    qint64 count = 0;
    bool operator==(const AdminPlanPart&) const = default;
};

// Monthly, Yearly and Lifetime, in that order.
QList<AdminPlanPart> adminSubscriptionMixParts(const AdminRevenue::Subscribers& subscribers);
// The subscribers of every plan (negative counts count as none).
qint64 adminPlanTotal(const QList<AdminPlanPart>& parts);
// A plan's share of the total, rounded half away from zero; 0 for a total below 1.
qint64 adminPlanPercent(qint64 count, qint64 total);
// "33%", or "—" for a total below 1.
QString adminPlanShareText(qint64 count, qint64 total);

// The plan the ring and its texts show: the pinned one, else the hovered one, when it is a plan.
std::optional<qsizetype> adminActivePlan(const QList<AdminPlanPart>& parts, const std::optional<QString>& pinned,
                                         const std::optional<QString>& hovered);
// The centre of the ring: the active plan's count over its name, else the total over "subscribers".
QString adminMixCentreValue(const QList<AdminPlanPart>& parts, std::optional<qsizetype> active);
QString adminMixCentreCaption(const QList<AdminPlanPart>& parts, std::optional<qsizetype> active);
// "Yearly · 12 subscribers · 25%", else the hint, or "No active subscribers" when there are none.
QString adminMixDetailLine(const QList<AdminPlanPart>& parts, std::optional<qsizetype> active);
// "Yearly: 12 subscribers"
QString adminPlanAccessibleLabel(const AdminPlanPart& part);

// The mix card's caption: none without the report, "At end of selected month" for a month, else
// "Current paid subscribers · includes lifetime".
std::optional<QString> adminSubscriptionMixCaption(bool hasReport, bool rolling, const AdminChartPeriod& period);

enum class AdminPaymentSource { appStore, web };
// The series key of a source: "apple" for the App Store, "lynk" for the web checkout.
QString adminPaymentSourceKey(AdminPaymentSource source);

// What a source earned in the overview's coverage. Over the last 30 days: the complete daily sum
// of the source's revenue, else (with every app's report) the report's series points of that
// source inside the window; otherwise none. For a month or all time: the merged report's period
// revenue of the source.
std::optional<double> adminOverviewSourceRevenue(const AdminOverviewInputs& in, AdminPaymentSource source);
// "62%": the whole part of the source's share of the revenue; none unless both are there and the
// revenue is above 0.
std::optional<QString> adminSourceShareText(std::optional<double> source, std::optional<double> revenueTotal);

}  // namespace pennrook::model::admin
