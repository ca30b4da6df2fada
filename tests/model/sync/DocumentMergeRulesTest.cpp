// The merge's rules where the app's own figures, a history's days, a goal's typed amount and the
// rate tiers of a schedule meet another device's work: nothing either side did is lost in silence,
// and what is asked does what its choice says.

#include "model/sync/DocumentMerge.h"

#include "support/HouseholdRecords.h"
#include "model/assets/AssetPricing.h"
#include "model/calendar/Clock.h"
#include "model/goals/GoalChanges.h"
#include "model/loans/MortgageChanges.h"

#include <QtCore/QTimeZone>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace documentMergeRulesTest {

using namespace pennrook::model;
using pennrook::model::sync::DocumentCollision;
using pennrook::model::sync::mergedDocuments;
namespace household = testsupport::household;

namespace {

const calendar::Clock kClock = calendar::Clock::atDay(QDate(2025, 6, 15), QTimeZone::utc());
const QString kStamp = QStringLiteral("2025-06-15T03:00:00Z");

using Edit = std::function<void(AppData&)>;

AppData edited(const AppData& d, const Edit& edit)
{
    AppData out = d;
    edit(out);
    return out;
}

std::string described(const QList<DocumentCollision>& collisions)
{
    std::string out;
    for (const auto& c : collisions) out += QString(c.list + u'/' + c.recordId + u'/' + c.at.key + u' ').toStdString();
    return out;
}

// What a price refresh writes into a holding valued from prices: its price, and the value it gives.
void refreshGoldPrice(AppData& d)
{
    assets::Valuation valuation;
    valuation.price = 1'050'000;
    valuation.value = 10'500'000;
    valuation.currency = QStringLiteral("IDR");
    valuation.priceAt = kStamp;
    d.assets[0] = assets::applyingValuation(valuation, d.assets[0], kStamp);
}

// The gold holding, valued from prices.
Asset pricedGold()
{
    Asset gold = household::goldHolding();
    gold.pricing = AssetPricingMode::automatic;
    gold.instrument = AssetInstrument{InstrumentKind::gold, QStringLiteral("XAU"), QStringLiteral("Gold")};
    return gold;
}

loans::MortgageContext mortgageContext() { return {kStamp, {}, kClock}; }

MortgageSchedulePeriod tier(const char* label, double rate)
{
    return {QLatin1String(label), 12, rate, 1'000'000, MortgageRateType::fixed, {}};
}

AppData withTiers(const AppData& d, const QList<MortgageSchedulePeriod>& tiers)
{
    return loans::savingMortgageSchedule(d, QStringLiteral("home"), QStringLiteral("2025-01-25"), 25, tiers, mortgageContext()).value();
}

QList<double> ratesOf(const AppData& d)
{
    QList<double> out;
    for (const MortgageSchedulePeriod& p : d.mortgages.first().schedule->periods) out.append(p.rate);
    return out;
}

}  // namespace

// A holding deleted on one side stays deleted when the other side's app only refreshed its price:
// nothing is asked and it does not come back, whichever side deleted it and whichever is preferred.
// An edit of the user's against the deletion is still asked.
TEST(DocumentMergeRules, ADeletionStandsAgainstWhatTheAppWroteIntoTheRecord)
{
    AppData base;
    base.assets = {pricedGold(), household::goldHolding()};
    base.assets[1].id = QStringLiteral("silver");
    const Edit deleteGold = [](AppData& d) { d.assets.removeFirst(); };
    const Edit renameSilver = [](AppData& d) { d.assets[1].name = QStringLiteral("Silver"); };
    struct Case {
        const char* what;
        Edit mine, theirs;
        bool asked;
    };
    const Case cases[] = {
        {"deleted here, refreshed there", deleteGold, refreshGoldPrice, false},
        {"refreshed here, deleted there", refreshGoldPrice, deleteGold, false},
        {"refreshed here while silver is renamed, deleted there",
         [&](AppData& d) {
             refreshGoldPrice(d);
             renameSilver(d);
         },
         deleteGold, false},
        {"deleted here, refreshed and renamed there",
         deleteGold,
         [](AppData& d) {
             refreshGoldPrice(d);
             d.assets[0].name = QStringLiteral("Antam");
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const AppData mine = edited(base, c.mine);
        const AppData theirs = edited(base, c.theirs);
        for (const MergeSide side : {MergeSide::mine, MergeSide::theirs}) {
            const auto merged = mergedDocuments(base, mine, theirs, side, kClock);
            if (!c.asked) {
                EXPECT_TRUE(merged.collisions.isEmpty()) << described(merged.collisions);
                ASSERT_EQ(merged.document.assets.size(), 1);
                EXPECT_EQ(merged.document.assets[0].id, QStringLiteral("silver"));
                // The other side's work on the records that stay is in.
                const Asset& mineSilver = mine.assets.last();
                EXPECT_EQ(merged.document.assets[0], mineSilver != base.assets[1] ? mineSilver : theirs.assets.last());
            } else {
                ASSERT_EQ(merged.collisions.size(), 1) << described(merged.collisions);
                EXPECT_EQ(merged.collisions[0].recordId, QStringLiteral("gold"));
                EXPECT_EQ(merged.document.assets.size(), side == MergeSide::mine ? 1 : 2);
            }
        }
    }
}

// A day of the daily history written on one side alone keeps that side's point, added, re-recorded
// or let go; the server's point wins only for a day both wrote; a day let go on one side goes,
// whatever the other re-recorded. The history of each asset category's value works the same way.
TEST(DocumentMergeRules, AHistoryDayWrittenOnOneSideKeepsThatSidesPoint)
{
    using Points = QList<std::pair<const char*, double>>;
    struct Case {
        const char* what;
        Points mine, theirs, merged;
    };
    const Points base{{"2025-06-13", 5}, {"2025-06-14", 1}};
    const Case cases[] = {
        {"re-recorded here, a day added there", {{"2025-06-13", 5}, {"2025-06-14", 2}},
         {{"2025-06-13", 5}, {"2025-06-14", 1}, {"2025-06-15", 7}},
         {{"2025-06-13", 5}, {"2025-06-14", 2}, {"2025-06-15", 7}}},
        {"a day added here, re-recorded there", {{"2025-06-13", 5}, {"2025-06-14", 1}, {"2025-06-15", 7}},
         {{"2025-06-13", 5}, {"2025-06-14", 2}}, {{"2025-06-13", 5}, {"2025-06-14", 2}, {"2025-06-15", 7}}},
        {"both re-recorded the same day", {{"2025-06-13", 5}, {"2025-06-14", 2}}, {{"2025-06-13", 5}, {"2025-06-14", 3}},
         {{"2025-06-13", 5}, {"2025-06-14", 3}}},
        {"both added the same day", {{"2025-06-13", 5}, {"2025-06-14", 1}, {"2025-06-15", 7}},
         {{"2025-06-13", 5}, {"2025-06-14", 1}, {"2025-06-15", 8}}, {{"2025-06-13", 5}, {"2025-06-14", 1}, {"2025-06-15", 8}}},
        {"let go here, re-recorded there", {{"2025-06-14", 1}}, {{"2025-06-13", 6}, {"2025-06-14", 1}, {"2025-06-15", 7}},
         {{"2025-06-14", 1}, {"2025-06-15", 7}}},
        {"re-recorded here, let go there", {{"2025-06-13", 6}, {"2025-06-14", 2}}, {{"2025-06-14", 1}},
         {{"2025-06-14", 2}}},
    };
    const auto netWorth = [](const Points& points) {
        QList<NetWorthSnapshot> out;
        for (const auto& [day, value] : points) out.append({QLatin1String(day), value, {}, {}});
        return out;
    };
    const auto byCategory = [](const Points& points) {
        QList<AssetCategorySnapshot> out;
        for (const auto& [day, value] : points) {
            out.append({QLatin1String(day), QStringLiteral("gold"), value, {}, {}});
            out.append({QLatin1String(day), QStringLiteral("cash"), 10, {}, {}});
        }
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AppData b, m, t;
        b.netWorthHistory = netWorth(base);
        m.netWorthHistory = netWorth(c.mine);
        t.netWorthHistory = netWorth(c.theirs);
        b.assetCategoryHistory = byCategory(base);
        m.assetCategoryHistory = byCategory(c.mine);
        t.assetCategoryHistory = byCategory(c.theirs);
        for (const MergeSide side : {MergeSide::mine, MergeSide::theirs}) {
            const auto merged = mergedDocuments(b, m, t, side, kClock);
            EXPECT_TRUE(merged.collisions.isEmpty()) << described(merged.collisions);
            EXPECT_EQ(merged.document.netWorthHistory, netWorth(c.merged));
            QList<AssetCategorySnapshot> categories = merged.document.assetCategoryHistory;
            std::stable_sort(categories.begin(), categories.end(),
                             [](const auto& x, const auto& y) { return std::tie(x.date, x.category) < std::tie(y.date, y.category); });
            QList<AssetCategorySnapshot> expected = byCategory(c.merged);
            std::stable_sort(expected.begin(), expected.end(),
                             [](const auto& x, const auto& y) { return std::tie(x.date, x.category) < std::tie(y.date, y.category); });
            EXPECT_EQ(categories, expected);
        }
    }
}

// A goal's amount typed without an entry of its history (as an earlier version or another client
// writes it) stands beside the other side's deposit: the deposit comes on top of the typed amount.
// Both typing it differently is asked, and each choice gives its side's amount with the entries on top.
TEST(DocumentMergeRules, AGoalAmountTypedWithoutAnEntryStandsBesideADeposit)
{
    const auto deposit = [](double amount) {
        return [amount](AppData& d) {
            const goals::GoalMoment moment{kStamp, QStringLiteral("2025-06-15"), QTimeZone::utc()};
            const goals::GoalMoney money{QStringLiteral("holiday"), GoalEntryKind::add, amount, QStringLiteral("2025-06-15"), {}};
            d = goals::recordingGoalMoney(d, money, moment, [] { return QStringLiteral("deposit"); }).value();
        };
    };
    const auto typed = [](double amount) { return [amount](AppData& d) { d.goals[0].currentAmount = amount; }; };
    struct Case {
        const char* what;
        bool withHistory;
        Edit mine, theirs;
        double keep, discard;
        bool asked;
    };
    const Case cases[] = {
        {"typed here, a deposit there", true, typed(50'000'000), deposit(100), 50'000'100, 50'000'100, false},
        {"a deposit here, typed there", true, deposit(100), typed(50'000'000), 50'000'100, 50'000'100, false},
        {"typed here, a deposit there, no history before", false, typed(50'000'000), deposit(100), 50'000'100, 50'000'100,
         false},
        {"typed on both", true, typed(50'000'000), typed(48'000'000), 50'000'000, 48'000'000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AppData base;
        base.goals = {household::holidayGoal(45'000'000)};
        if (!c.withHistory) base.goals[0].history.reset();
        const AppData mine = edited(base, c.mine);
        const AppData theirs = edited(base, c.theirs);
        const auto kept = mergedDocuments(base, mine, theirs, MergeSide::mine, kClock);
        const auto dropped = mergedDocuments(base, mine, theirs, MergeSide::theirs, kClock);
        EXPECT_EQ(kept.document.goals[0].currentAmount, c.keep);
        EXPECT_EQ(dropped.document.goals[0].currentAmount, c.discard);
        EXPECT_EQ(kept.collisions.size(), c.asked ? 1 : 0) << described(kept.collisions);
        EXPECT_EQ(dropped.collisions, kept.collisions);
    }
}

// Rate tiers, a list without ids: where one side only appended or removed a tier at the end, the
// other's changes of the tiers both hold are merged by place and nothing is asked; otherwise the
// whole list is asked about, Keep gives this device's tiers and Discard the other's, and the
// question is given both lists.
TEST(DocumentMergeRules, RateTiersMergeByPlaceOrCollideWhole)
{
    const QList<MortgageSchedulePeriod> tiers{tier("Fixed", 5.5), tier("Floating", 9.75)};
    AppData base;
    base.mortgages = {household::homeLoan()};
    base = withTiers(base, tiers);
    const auto changedFirst = [&](double rate) {
        QList<MortgageSchedulePeriod> out = tiers;
        out[0].rate = rate;
        return out;
    };
    const auto appended = [](QList<MortgageSchedulePeriod> list, double rate) {
        list.append(tier("Later", rate));
        return list;
    };
    struct Case {
        const char* what;
        QList<MortgageSchedulePeriod> mine, theirs;
        QList<double> keep, discard;
        bool asked;
    };
    const Case cases[] = {
        {"a rate changed here, a tier added there", changedFirst(6.0), appended(tiers, 8), {6.0, 9.75, 8}, {6.0, 9.75, 8}, false},
        {"a tier added here, a rate changed there", appended(tiers, 8), changedFirst(6.0), {6.0, 9.75, 8}, {6.0, 9.75, 8}, false},
        {"a rate changed here, the last tier removed there", changedFirst(6.0), {tiers[0]}, {6.0}, {6.0}, false},
        {"a tier added on both", appended(tiers, 8), appended(tiers, 7), {5.5, 9.75, 8}, {5.5, 9.75, 7}, true},
        {"the rate of a tier changed here, the tier removed there", {tiers[0], tier("Floating", 10)}, {tiers[0]},
         {5.5, 10}, {5.5}, true},
        {"a rate changed here, a tier put in front there", changedFirst(6.0), {tier("Promo", 3), tiers[0], tiers[1]},
         {6.0, 9.75}, {3, 5.5, 9.75}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const AppData mine = withTiers(base, c.mine);
        const AppData theirs = withTiers(base, c.theirs);
        const auto kept = mergedDocuments(base, mine, theirs, MergeSide::mine, kClock);
        const auto dropped = mergedDocuments(base, mine, theirs, MergeSide::theirs, kClock);
        EXPECT_EQ(ratesOf(kept.document), c.keep);
        EXPECT_EQ(ratesOf(dropped.document), c.discard);
        EXPECT_EQ(dropped.collisions, kept.collisions);
        if (!c.asked) {
            EXPECT_TRUE(kept.collisions.isEmpty()) << described(kept.collisions);
            // The months of the merged tiers, as saving them gives.
            EXPECT_EQ(kept.document.mortgages[0].schedule, withTiers(base, kept.document.mortgages[0].schedule->periods).mortgages[0].schedule);
            continue;
        }
        ASSERT_EQ(kept.collisions.size(), 1) << described(kept.collisions);
        const DocumentCollision& asked = kept.collisions[0];
        EXPECT_EQ(asked.list, QStringLiteral("mortgages"));
        EXPECT_EQ(asked.recordId, QStringLiteral("home"));
        EXPECT_EQ(asked.at.key, QStringLiteral("schedule.periods"));
        EXPECT_EQ(asked.at.mineJson, *pennrook::platform::encodeJson(c.mine));
        EXPECT_EQ(asked.at.theirsJson, *pennrook::platform::encodeJson(c.theirs));
        // Keep is this device's schedule, Discard the other's, for the tiers.
        EXPECT_EQ(kept.document.mortgages[0].schedule, mine.mortgages[0].schedule);
        EXPECT_EQ(dropped.document.mortgages[0].schedule, theirs.mortgages[0].schedule);
    }
}

}  // namespace documentMergeRulesTest
