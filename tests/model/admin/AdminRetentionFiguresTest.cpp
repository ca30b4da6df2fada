/*
 * Checks the texts, percentages and fractions that the retention screen derives from a report:
 * headline tiles, funnel steps, insights, sign-up weeks, return rows, plans and countries. Each
 * test starts from a fresh base report, overwrites the parts it needs and compares the derived
 * values. Where time matters, a fixed moment is passed in, so results do not depend on the clock.
 * A share of zero people is expected as a dash throughout, never as 0%.
 */
#include "model/admin/AdminRetentionFigures.h"

#include <QtCore/QTimeZone>

#include <gtest/gtest.h>

namespace adminRetentionFiguresTest {

using namespace pennrook::model::admin;

// A Sunday at noon UTC. Several checks on sign-up weeks sit close to this moment, so moving it
// changes which weeks count as settled.
const QDateTime kNow(QDate(2025, 3, 30), QTime(12, 0), QTimeZone::utc());

// The four activity groups add up to the 100 users, and 20 of 50 eligible people are still active,
// which is 40%. Returned by value, so a test can change its copy without touching another.
AdminRetention baseReport()
{
    AdminRetention r;
    r.users = 100;
    r.signedUpLast30Days = 12;
    r.activity = {40, 20, 30, 10};
    r.stillActive = {50, 20};
    r.funnel = {400, 100, 40};
    return r;
}

// Keeps just the headings in their order, so one comparison checks both which insights appear and
// how they are sorted.
QStringList heads(const QList<AdminInsight>& insights)
{
    QStringList out;
    for (const auto& i : insights) out.append(i.head);
    return out;
}

TEST(AdminRetentionFigures, HeadlineTiles)
{
    AdminRetention r = baseReport();
    // Two entries are for one day. The first of them wins: 7 of 9 is 78%, while the later 1 of 100
    // would give 1%.
    r.cameBack = {{7, 50, 10}, {1, 9, 7}, {1, 100, 1}};
    auto tiles = adminRetentionHeadline(r);
    ASSERT_EQ(tiles.size(), 4);
    EXPECT_EQ(tiles[1].caption, QStringLiteral("40% of all users"));
    EXPECT_EQ(tiles[2].value, QStringLiteral("78%"));  // the first 1-day entry, further down the list
    EXPECT_EQ(tiles[2].caption, QStringLiteral("7 of 9 users"));
    EXPECT_EQ(tiles[3].value, QStringLiteral("40%"));
    r.users = 0;
    r.stillActive = {0, 0};
    // An entry with nobody eligible still has counts to show, "0 of 0 users", whereas a report
    // without the entry has a dash for its caption too.
    r.cameBack = {{1, 0, 0}};
    tiles = adminRetentionHeadline(r);
    EXPECT_EQ(tiles[1].caption, QStringLiteral("— of all users"));
    EXPECT_EQ(tiles[2].value, QStringLiteral("—"));
    EXPECT_EQ(tiles[2].caption, QStringLiteral("0 of 0 users"));
    EXPECT_EQ(tiles[3].value, QStringLiteral("—"));
    r.cameBack.clear();
    EXPECT_EQ(adminRetentionHeadline(r)[2].caption, QStringLiteral("—"));
}

TEST(AdminRetentionFigures, FunnelFromDownloadToActive)
{
    const AdminStoreIdentity ids;
    AdminDownloads d;
    // Both apps carry the product's own id, and the first one's 1000 all-time downloads are used.
    // Adding the 5 would make the sign-up fraction 400 / 1005 instead of exactly 0.4.
    d.apps = {{ids.ownAppleId, "Pennrook", 10, 0, 1000, {}}, {ids.ownAppleId, "Again", 10, 0, 5, {}}};
    const auto steps = adminRetentionFunnel(baseReport(), d, ids);
    ASSERT_EQ(steps.size(), 4);
    // Notes compare a step with the one before it (400 of 1000, 100 of 400, 40 of 100), while the
    // fractions below are all taken of the 1000 downloads.
    EXPECT_EQ(steps[1].note, QStringLiteral("40% of downloads"));
    EXPECT_EQ(steps[2].note, QStringLiteral("25% of sign-ups"));
    EXPECT_EQ(steps[3].note, QStringLiteral("40% of those"));
    EXPECT_EQ((QList<double>{steps[0].fraction, steps[1].fraction, steps[2].fraction, steps[3].fraction}),
              (QList<double>{1, 0.4, 0.1, 0.04}));

    // Without a downloads report the sign-ups become the full bar: their fraction is 1 and they
    // have no note, as there is nothing to compare them with.
    const auto without = adminRetentionFunnel(baseReport(), std::nullopt, ids);
    EXPECT_EQ(without[0].value, QStringLiteral("—"));
    EXPECT_EQ(without[0].fraction, 0);
    EXPECT_EQ(without[1].note, std::nullopt);
    EXPECT_EQ(without[1].fraction, 1);

    AdminRetention nobody = baseReport();
    nobody.funnel = {0, 0, 0};
    const auto empty = adminRetentionFunnel(nobody, std::nullopt, ids);
    EXPECT_EQ(empty[2].note, QStringLiteral("— of sign-ups"));
    EXPECT_EQ(empty[1].fraction, 0);
}

TEST(AdminRetentionFigures, InsightRulesInTheirOrder)
{
    AdminRetention r = baseReport();
    r.users = 300;
    // 13 of 20 is 65%, which the heading rounds to 7 in 10. For the next line, 5 of 6 Premium and
    // Lifetime users is 83% and 8 of 40 free users is 20%.
    r.cameBack = {{1, 20, 13}};
    r.plans = {{"premium", 4, 3}, {"lifetime", 2, 2}, {"free", 40, 8}};
    // Early weeks (oldest first) hold 20 people, 6 of them paying; all weeks 10 paying of 300.
    r.cohorts = {{"2025-01-06", 12, 5, 4, 4}, {"2025-01-13", 8, 4, 3, 2}, {"2025-02-03", 60, 10, 3, 2},
                 {"2025-02-10", 10, 5, 5, 1}, {"2025-02-17", 10, 5, 5, 1}, {"2025-03-24", 90, 50, 50, 0}};
    r.countries = {{"ID", 10, 3}, {"MY", 5, 1}, {"SG", 2, 1}, {"TH", 1, 0}};
    r.activity.week = 1234;
    r.buyerStorefronts = {{"IDN", 3}, {"MYS", 1}};
    // For the rush weeks, 3 of 60 is 5%, and the other settled weeks have 17 active of 40, or
    // 42.5%, shown as 43%. The week of 24 March is left out in spite of its 50 active people.
    const auto insights = adminRetentionInsights(r, kNow);
    EXPECT_EQ(heads(insights), (QStringList{"7 in 10 come back after day one.", "Paying users stay.",
                                            "Your first users stay best.", "Rush weeks keep fewer people.",
                                            "Active in 3 countries."}));
    EXPECT_EQ(insights[0].body, QStringLiteral("13 of 20 opened Pennrook again a day or more after signing up."));
    EXPECT_EQ(insights[1].body, QStringLiteral("83% of Premium and Lifetime users opened Pennrook this week. Free users: 20%."));
    EXPECT_EQ(insights[2].body, QStringLiteral("6 of your first 20 users pay today."));
    // Settled weeks: five (the last is too new); median 10, threshold 20: the 60-person week is busy.
    EXPECT_EQ(insights[3].body,
              QStringLiteral("Only 5% of people from the busiest weeks are still active. Other weeks: 43%."));
    // The country name between the two checked ends is left open.
    EXPECT_TRUE(insights[4].body.startsWith(QStringLiteral("This week's 1,234 active users are in 3 countries. Most App Store buyers are in ")));
    EXPECT_TRUE(insights[4].body.endsWith(QStringLiteral(" (3 of 4).")));

    // Each rule drops out on its own thin data.
    AdminRetention thin = r;
    // Everyone came back, but 19 eligible people are one fewer than the 20 that were enough above,
    // so the rate does not matter.
    thin.cameBack = {{1, 19, 19}};
    thin.plans = {{"premium", 4, 4}, {"free", 40, 0}};  // fewer than 5 paying
    // The two countries left both have active users, which is still too few for the insight that
    // appeared with three.
    thin.countries.resize(2);
    const auto fewer = adminRetentionInsights(thin, kNow);
    EXPECT_EQ(heads(fewer), (QStringList{"Your first users stay best.", "Rush weeks keep fewer people."}));
    // 12.5% lies exactly halfway and rounds up, not to the even 12.
    EXPECT_EQ(adminRatePercentText(0.125), QStringLiteral("13%"));
}

TEST(AdminRetentionFigures, SignUpWeeks)
{
    // Text that is not a date is passed through as the label, and below such a week counts as too
    // new, so it is never treated as settled.
    EXPECT_EQ(adminCohortWeekLabel(QStringLiteral("soon")), QStringLiteral("soon"));
    EXPECT_TRUE(adminCohortWeekLabel(QStringLiteral("2025-03-03")).endsWith(QStringLiteral(" – 9")));
    EXPECT_TRUE(adminCohortWeekLabel(QStringLiteral("2025-02-24")).contains(QStringLiteral(" – ")));
    EXPECT_TRUE(adminCohortIsTooNew(QStringLiteral("bad"), kNow));
    // 13 days after the start of 17 March is 30 March 00:00, before now at noon.
    EXPECT_FALSE(adminCohortIsTooNew(QStringLiteral("2025-03-17"), kNow));
    // Exactly 13 days after the start the week is still too new; it has to be past that moment.
    EXPECT_TRUE(adminCohortIsTooNew(QStringLiteral("2025-03-17"), QDateTime(QDate(2025, 3, 30), QTime(0, 0), QTimeZone::utc())));
    const auto fields = adminCohortFields({"2025-03-03", 40, 10, 4, 0});
    EXPECT_EQ(fields[1], (AdminCohortField{"Came back another day", "10 · 25%"}));
    EXPECT_EQ(adminCountAndShare(3, 0), QStringLiteral("3 · —"));
}

TEST(AdminRetentionFigures, CheckpointsPlansAndCountries)
{
    AdminRetention r = baseReport();
    // The rows keep the report's order and are not sorted by days. The label is singular for 1 and
    // plural for 0.
    r.cameBack = {{7, 3, 2}, {1, 0, 0}, {0, 9, 4}};
    const auto rows = adminReturnRows(r);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].label, QStringLiteral("After 7 days"));
    EXPECT_EQ(rows[0].rate, QStringLiteral("67%"));
    EXPECT_EQ(rows[0].caption, QStringLiteral("2 of 3 who joined 7+ days ago"));
    EXPECT_EQ(rows[1].label, QStringLiteral("After 1 day"));
    EXPECT_EQ(rows[1].rate, QStringLiteral("—"));
    EXPECT_EQ(rows[1].fraction, 0);
    EXPECT_EQ(rows[1].caption, QStringLiteral("0 of 0 users"));
    EXPECT_EQ(rows[1].detailTitle, QStringLiteral("Coming back after 1 day"));
    EXPECT_EQ(rows[2].label, QStringLiteral("After 0 days"));

    // Tier names ignore case, and an unknown plan such as "family" is shown as Free. The trial
    // note is stricter: it passes over "TRIAL" and stops at the first "trial", even though a later
    // one has 5 users.
    r.plans = {{"TRIAL", 3, 2}, {"family", 8, 1}, {"trial", 0, 0}, {"trial", 5, 5}, {"lifetime", 0, 0}};
    const auto plans = adminPlanRows(r);
    EXPECT_EQ(plans[0].tier, QStringLiteral("Trial"));
    EXPECT_EQ(plans[0].share, QStringLiteral("67%"));
    EXPECT_EQ(plans[1].tier, QStringLiteral("Free"));
    EXPECT_EQ(plans[1].share, QStringLiteral("13%"));
    EXPECT_EQ(plans[4].counts, QStringLiteral("0 of 0"));
    EXPECT_EQ(plans[4].share, QStringLiteral("—"));
    EXPECT_EQ(adminPlanTrialNote(r), std::nullopt);  // the first exact "trial" has nobody
    r.plans = {{"trial", 1, 0}};
    EXPECT_TRUE(adminPlanTrialNote(r).has_value());

    r.activity.week = 1234;
    r.countries.clear();
    // C3 gets no active users, so 11 of the 12 remain: eight in the first part, and C9 to C11 with
    // 14, 15 and 16 in the rest.
    for (int i = 0; i < 12; ++i) r.countries.append({QStringLiteral("C%1").arg(i), 10, i == 3 ? 0 : 5 + i});
    const auto countries = adminCountryActivity(r);
    EXPECT_EQ(countries.active.size(), 11);
    EXPECT_EQ(countries.first.size(), 8);
    EXPECT_EQ(countries.rest.size(), 3);
    // The order of the report is kept, so this is the 5 of C0 at the head of the list, although
    // C11 has 16.
    EXPECT_EQ(countries.top, 5);
    EXPECT_EQ(countries.caption, QStringLiteral("1,234 users in 11 countries"));
    EXPECT_EQ(countries.moreLabel, QStringLiteral("3 more countries"));
    EXPECT_EQ(countries.moreActive, 14 + 15 + 16);
    r.countries = {{"ID", 3, 0}};
    const auto none = adminCountryActivity(r);
    EXPECT_TRUE(none.first.isEmpty() && none.rest.isEmpty() && none.moreLabel.isEmpty());
    // With no active country this is 1 and not 0, so a division by it stays defined.
    EXPECT_EQ(none.top, 1);
}

TEST(AdminRetentionFigures, CountrySheetReadsCodesAsAlphaTwo)
{
    AdminRetention r = baseReport();
    r.countries = {{"IDN", 5, 2}, {"XX", 1, 1}};
    // USA and "us" both mean US and add up to 5. Unlike the country lookup, an unknown storefront
    // does not match itself: the 9 buyers under ZZ count as 0.
    r.buyerStorefronts = {{"USA", 2}, {"us", 3}, {"ZZ", 9}, {"", 4}, {"IDN", 1}};
    ASSERT_NE(adminRetentionCountry(r, QStringLiteral("ID")), nullptr);
    EXPECT_EQ(adminRetentionCountry(r, QStringLiteral("ID"))->users, 5);
    EXPECT_NE(adminRetentionCountry(r, QStringLiteral("XX")), nullptr);  // an unknown code finds itself
    EXPECT_EQ(adminRetentionCountry(r, QStringLiteral("MY")), nullptr);
    EXPECT_EQ(adminStorefrontBuyers(r, QStringLiteral("US")), 5);
    EXPECT_EQ(adminStorefrontBuyers(r, QStringLiteral("id")), 1);
    EXPECT_EQ(adminStorefrontBuyers(r, QStringLiteral("ZZ")), 0);
}

}  // namespace adminRetentionFiguresTest
