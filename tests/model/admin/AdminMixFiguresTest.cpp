/*
 * Checks the figures behind the subscription mix and the revenue per payment source. The plan
 * cases build parts from three counts, pick the active plan from pin and hover, and feed that
 * index to the centre and detail texts. The source cases build daily figures and an optional
 * report around one fixed time, then check which of the two supplies the amount. Plan shares are
 * rounded while source shares are truncated, so the two must not share one formatter.
 */
#include "model/admin/AdminMixFigures.h"

#include <QtCore/QTimeZone>

#include <gtest/gtest.h>

#include <limits>

namespace adminSubscriptionMixTest {

using namespace pennrook::model::admin;

// The total is worked out here, so the counts handed to the model always agree with it. The parts
// come back as Monthly, Yearly, Lifetime, and the tests below rely on these positions 0, 1 and 2.
QList<AdminPlanPart> plans(qint64 monthly, qint64 yearly, qint64 lifetime)
{
    return adminSubscriptionMixParts({monthly + yearly + lifetime, monthly, yearly, lifetime});
}

TEST(AdminSubscriptionMix, SharesAreRoundedOneByOneAndNeedATotalOfOne)
{
    struct Case {
        qint64 count, total;
        const char* share;
        qint64 percent;
    };
    // Each share is rounded on its own, so three equal plans read 33% each and add up to 99. With
    // a total of 0 the text is a dash while the number is 0.
    const Case cases[] = {
        {1, 3, "33%", 33}, {2, 3, "67%", 67}, {12, 48, "25%", 25}, {1, 8, "13%", 13},  // 12.5 rounds away from zero
        {0, 5, "0%", 0},   {0, 0, "—", 0},    {5, 5, "100%", 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.share);
        EXPECT_EQ(adminPlanShareText(c.count, c.total), QString::fromUtf8(c.share));
        EXPECT_EQ(adminPlanPercent(c.count, c.total), c.percent);
    }
    EXPECT_EQ(adminPlanTotal(plans(1, 1, 1)), 3);
    // Adding 5 to the largest qint64 would overflow, which is undefined for signed integers, so
    // the sum has to stop at the maximum.
    EXPECT_EQ(adminPlanTotal({{QStringLiteral("a"), std::numeric_limits<qint64>::max()}, {QStringLiteral("b"), 5}}),
              std::numeric_limits<qint64>::max());  // saturates
}

TEST(AdminSubscriptionMix, ThePinnedPlanLeadsTheHoveredOneInTheCentreAndTheDetailLine)
{
    const auto parts = plans(30, 12, 6);  // 48 in all
    struct Case {
        std::optional<QString> pinned, hovered;
        std::optional<qsizetype> active;
        const char* centre;
        const char* caption;
        const char* detail;
    };
    const QString yearly = QStringLiteral("Yearly"), lifetime = QStringLiteral("Lifetime");
    // A pin that is set blocks the hover even when it names no plan: an empty pinned string with
    // Yearly hovered still gives the overall view. Lifetime is 6 of 48, which is 12.5% and reads
    // 13%.
    const Case cases[] = {
        {{}, {}, {}, "48", "subscribers", "Hover to inspect · click a segment or tier to pin"},
        {{}, yearly, 1, "12", "Yearly", "Yearly · 12 subscribers · 25%"},
        {lifetime, yearly, 2, "6", "Lifetime", "Lifetime · 6 subscribers · 13%"},
        {QStringLiteral("Weekly"), {}, {}, "48", "subscribers", "Hover to inspect · click a segment or tier to pin"},
        {QString(), yearly, {}, "48", "subscribers", "Hover to inspect · click a segment or tier to pin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.detail);
        // The index found here drives the three texts below, so they cannot disagree about which
        // plan is active.
        const auto active = adminActivePlan(parts, c.pinned, c.hovered);
        EXPECT_EQ(active, c.active);
        EXPECT_EQ(adminMixCentreValue(parts, active), QString::fromUtf8(c.centre));
        EXPECT_EQ(adminMixCentreCaption(parts, active), QString::fromUtf8(c.caption));
        EXPECT_EQ(adminMixDetailLine(parts, active), QString::fromUtf8(c.detail));
    }
    // Nobody subscribed: a pinned plan still reads, with 0%.
    const auto none = plans(0, 0, 0);
    EXPECT_EQ(adminMixDetailLine(none, std::nullopt), QStringLiteral("No active subscribers"));
    // The 0 is the index of Monthly, not an absent value. The line reads 0% here, where
    // adminPlanShareText would give a dash for 0 of 0.
    EXPECT_EQ(adminMixDetailLine(none, 0), QStringLiteral("Monthly · 0 subscribers · 0%"));
    EXPECT_EQ(adminMixCentreValue(none, 0), QStringLiteral("0"));
    EXPECT_EQ(adminPlanAccessibleLabel(parts[1]), QStringLiteral("Yearly: 12 subscribers"));
}

TEST(AdminSubscriptionMix, TheCaptionSaysWhenTheCountsAreTaken)
{
    // With the first flag false there is no caption at all, not an empty one.
    EXPECT_FALSE(adminSubscriptionMixCaption(false, true, std::nullopt));
    EXPECT_EQ(adminSubscriptionMixCaption(true, true, std::nullopt), QStringLiteral("Current paid subscribers · includes lifetime"));
    EXPECT_EQ(adminSubscriptionMixCaption(true, false, std::nullopt), QStringLiteral("Current paid subscribers · includes lifetime"));
    EXPECT_EQ(adminSubscriptionMixCaption(true, false, AdminChartMonth{2025, 2}), QStringLiteral("At end of selected month"));
    // The last 30 days ask the store for all time, but a month left in the store does not count.
    EXPECT_EQ(adminSubscriptionMixCaption(true, true, AdminChartMonth{2025, 2}), QStringLiteral("Current paid subscribers · includes lifetime"));
}

// ---- the payment sources

const QDateTime kNow(QDate(2025, 3, 30), QTime(15, 0), QTimeZone::utc());

// One app's days up to kNow's date, oldest first. Passing 29 drops the oldest day, March 1, and so
// leaves a hole at the start of the 30-day window. An absent source stays unset in its own field
// but counts as 0 in the day's revenue.
QList<AdminDayFigures> month(std::optional<double> apple, std::optional<double> web, int days = 30)
{
    QList<AdminDayFigures> out;
    for (int i = days - 1; i >= 0; --i) {
        AdminDayFigures d;
        d.date = kNow.date().addDays(-i).toString(Qt::ISODate);
        d.appleRevenue = apple;
        d.lynkRevenue = web;
        d.revenue = apple.value_or(0) + web.value_or(0);
        out.append(d);
    }
    return out;
}

AdminOverviewInputs inputs(QList<QList<AdminDayFigures>> apps, bool withReport)
{
    AdminOverviewInputs in;
    in.now = kNow;
    for (auto& a : apps) in.apps.append(AdminDailySeries(a));
    if (withReport) {
        AdminOverviewRevenue r;
        // Only the 700 lies in the window from March 1 to March 30; the 5000 from January must not
        // be counted. The period figures differ from the series sums, so a result shows which
        // source it came from.
        r.appleSeriesPoints = {{QStringLiteral("2025-03-29T10:00:00Z"), 700}, {QStringLiteral("2025-01-02"), 5000}};
        r.webSeriesPoints = {{QStringLiteral("2025-03-30"), 300}};
        r.periodApple = 9000;
        r.periodWeb = 1000;
        in.revenue = r;
        in.hasRevenueForAllApps = true;
    }
    return in;
}

TEST(AdminSubscriptionMix, EachSourceEarnsItsCompleteDailySumElseItsSeriesInTheWindowElseThePeriodFigure)
{
    using S = AdminPaymentSource;
    struct Case {
        const char* name;
        AdminOverviewInputs in;
        std::optional<double> apple, web;
    };
    // With rolling off the report's period figure wins, even though these 30 days are complete and
    // would sum to 300 and 150.
    AdminOverviewInputs byMonth = inputs({month(10, 5)}, true);
    byMonth.rolling = false;
    byMonth.period = AdminChartMonth{2025, 2};
    AdminOverviewInputs monthWithoutReport = inputs({month(10, 5)}, false);
    monthWithoutReport.rolling = false;
    // Two complete apps give 30 × (10 + 1) = 330 for Apple and 30 × (5 + 2) = 210 for web. The
    // sources fall back separately: without web figures, Apple keeps its daily sum of 300 while
    // web takes its series, also 300.
    const Case cases[] = {
        {"two complete apps", inputs({month(10, 5), month(1, 2)}, true), 330.0, 210.0},
        {"a day missing: the series inside the window", inputs({month(10, 5, 29)}, true), 700.0, 300.0},
        {"a day missing, no report", inputs({month(10, 5, 29)}, false), std::nullopt, std::nullopt},
        {"no web figures: its series", inputs({month(10, std::nullopt)}, true), 300.0, 300.0},
        {"a month: the report's period", byMonth, 9000.0, 1000.0},
        {"a month without the report", monthWithoutReport, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(adminOverviewSourceRevenue(c.in, S::appStore), c.apple);
        EXPECT_EQ(adminOverviewSourceRevenue(c.in, S::web), c.web);
    }
    // Without every app's report the series is not counted.
    AdminOverviewInputs partial = inputs({month(10, 5, 29)}, true);
    // The report is still there; this flag alone turns the fallback off, since a series that lacks
    // an app would understate the amount.
    partial.hasRevenueForAllApps = false;
    EXPECT_FALSE(adminOverviewSourceRevenue(partial, S::appStore));
}

TEST(AdminSubscriptionMix, ASourceShareIsTruncatedAndNeedsRevenueAboveZero)
{
    // 66.67 is cut to 66, where adminPlanShareText gives 67% for the same 2 of 3.
    EXPECT_EQ(adminSourceShareText(2, 3), QStringLiteral("66%"));
    EXPECT_EQ(adminSourceShareText(1, 3), QStringLiteral("33%"));  // the two need not add up to 100
    // The share is not capped at 100. A total of 0 or a missing operand gives no text, which also
    // avoids a division by zero.
    EXPECT_EQ(adminSourceShareText(150, 100), QStringLiteral("150%"));
    EXPECT_FALSE(adminSourceShareText(5, 0));
    EXPECT_FALSE(adminSourceShareText(std::nullopt, 10));
    EXPECT_FALSE(adminSourceShareText(5, std::nullopt));
    EXPECT_EQ(adminPaymentSourceKey(AdminPaymentSource::web), QStringLiteral("lynk"));
}

}  // namespace adminSubscriptionMixTest
