#pragma once

#include "model/admin/AdminDownloads.h"
#include "model/admin/AdminDownloadsGrowth.h"
#include "model/admin/AdminRetention.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

// The retention page's figures from an app's retention report: the four headline tiles, the
// funnel from download to active, the findings of the insights card, and the sign-up weeks.
namespace pennrook::model::admin {

// "Signed Up", "Active This Week", "Came Back After Day 1", "Still Active".
QList<AdminGrowthMetric> adminRetentionHeadline(const AdminRetention& r);

struct AdminFunnelStep {
    QString label;
    std::optional<QString> note;
    QString value;
    double fraction = 0;  // of the funnel's top; not clamped
    AdminGrowthColor color = AdminGrowthColor::teal;
    bool operator==(const AdminFunnelStep&) const = default;
};
// Downloaded (the product's all-time App Store downloads, when the report has its app), signed up,
// came back another day, still active this week; each note counts among the step above.
QList<AdminFunnelStep> adminRetentionFunnel(const AdminRetention& r, const std::optional<AdminDownloads>& downloads,
                                            const AdminStoreIdentity& identity = {});

enum class AdminInsightColor { amber, green, indigo, red, accent };
struct AdminInsight {
    QString head;
    QString body;
    AdminInsightColor color = AdminInsightColor::accent;
    bool operator==(const AdminInsight&) const = default;
};
// The five rules in their order: day-one return, paying users stay, first users stay best, rush
// weeks keep fewer people, countries.
QList<AdminInsight> adminRetentionInsights(const AdminRetention& r, const QDateTime& now);
// A rate as a whole percentage, halves away from zero: 0.125 gives "13%".
QString adminRatePercentText(double rate);

// "Mar 3 – 9" in UTC; the text itself when it is no day.
QString adminCohortWeekLabel(const QString& weekStart);
// A week is too new to judge until 13 days after its start.
bool adminCohortIsTooNew(const QString& weekStart, const QDateTime& now);
// "12 · 40%": the grouped count and its share of the whole.
QString adminCountAndShare(qint64 part, qint64 whole);
// The paying accounts of every cohort, summed without overflow: the cohort table's "All" row.
qint64 adminCohortsPaying(const AdminRetention& r);
struct AdminCohortField {
    QString label;
    QString value;
    bool operator==(const AdminCohortField&) const = default;
};
QList<AdminCohortField> adminCohortFields(const AdminRetention::Cohort& c);

// One checkpoint of "Coming back over time", in the report's order.
struct AdminReturnRow {
    QString label;    // "After 1 day", "After 7 days"
    QString rate;     // "67%", "—" without eligible users
    double fraction = 0;
    QString caption;  // "2 of 3 users", "4 of 9 who joined 7+ days ago"
    QString detailTitle;
    QString detailNote;
    bool operator==(const AdminReturnRow&) const = default;
};
QList<AdminReturnRow> adminReturnRows(const AdminRetention& r);

// One plan of "Active this week by plan": a plan that names no tier reads as free.
struct AdminPlanRow {
    QString key;
    QString tier;  // "Free", "Trial", "Premium", "Lifetime", "Admin"
    QString counts;  // "3 of 8"
    QString share;
    double fraction = 0;
    bool operator==(const AdminPlanRow&) const = default;
};
QList<AdminPlanRow> adminPlanRows(const AdminRetention& r);
// The note under the plans, when the report has trial accounts.
std::optional<QString> adminPlanTrialNote(const AdminRetention& r);

// "Active this week by country": the countries with someone active, the first eight as rows
// scaled to the first one, the rest summed in one row.
struct AdminCountryActivity {
    QList<AdminRetention::Country> active;
    QList<AdminRetention::Country> first;
    QList<AdminRetention::Country> rest;
    double top = 1;
    QString caption;  // "1,234 users in 12 countries"
    QString moreLabel;  // "4 more countries", empty without a rest
    qint64 moreActive = 0;
};
AdminCountryActivity adminCountryActivity(const AdminRetention& r);

// A country sheet's figures from the retention report. Both sides of each comparison are read as
// alpha-2 codes, so a report writing "IDN" or "id" still finds the row and the buyers of "ID".
const AdminRetention::Country* adminRetentionCountry(const AdminRetention& r, const QString& code);
qint64 adminStorefrontBuyers(const AdminRetention& r, const QString& code);

}  // namespace pennrook::model::admin
