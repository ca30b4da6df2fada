// The comparison of a period with the one before: its rows per level, their order and bars, the
// change chip and the entries of one subcategory.

#include "model/spending/SpendingComparison.h"

#include <gtest/gtest.h>

namespace spendingComparisonTest {

using namespace pennrook::model;
namespace Cmp = pennrook::model::spending;

namespace {

// Builds a manual entry and turns it into a row through entryRow with default rates, whose factor
// is 1, so the row's amount is the number passed in. For the subcategory, {} means none while
// QString() is one that is set but empty; the tests below use both.
spending::SpendingDisplayEntry e(const char* id, const char* category, std::optional<QString> sub, double amount,
                       const char* date = "2025-03-01", std::optional<QString> createdAt = std::nullopt)
{
    SpendingEntry x;
    x.id = QLatin1String(id);
    x.category = QLatin1String(category);
    x.subcategory = std::move(sub);
    x.amount = amount;
    x.date = QLatin1String(date);
    x.createdAt = std::move(createdAt);
    return spending::entryRow(x, {});
}

const auto coffee = std::optional<QString>(QStringLiteral("Coffee"));

}  // namespace

TEST(SpendingComparison, RowsPerCategoryIncludingThoseOfThePreviousPeriodOnly)
{
    // Food sums to 100 + 50 = 150 and ties with rent and fun, so only the previous sums of 20, 10
    // and 0 can put the three in order.
    const QList<spending::SpendingDisplayEntry> now = {e("a", "food", coffee, 100), e("b", "food", {}, 50), e("c", "rent", {}, 150),
                                             e("d", "fun", {}, 150)};
    const QList<spending::SpendingDisplayEntry> before = {e("p", "fun", {}, 10), e("q", "rent", {}, 20), e("r", "gifts", {}, 70)};
    const auto rows = Cmp::comparisonRows(now, before, {});
    ASSERT_EQ(rows.size(), 4);
    // Equal sums: the one with the greater previous sum first.
    EXPECT_EQ(rows[0], (Cmp::ComparisonRow{QStringLiteral("rent"), 150, 20}));
    EXPECT_EQ(rows[1], (Cmp::ComparisonRow{QStringLiteral("fun"), 150, 10}));
    EXPECT_EQ(rows[2], (Cmp::ComparisonRow{QStringLiteral("food"), 150 - 0.0, 0}));
    // Gifts comes last despite having the greatest previous sum: the shown period's sum is
    // compared first and the previous one only breaks ties.
    EXPECT_EQ(rows[3], (Cmp::ComparisonRow{QStringLiteral("gifts"), 0, 70}));

    // Inside a category: one row per subcategory; none and "" share the uncategorised row.
    const QList<spending::SpendingDisplayEntry> subs = {e("a", "food", coffee, 100), e("b", "food", {}, 50),
                                              e("c", "food", QString(), 5), e("x", "rent", {}, 999)};
    // A category without a subcategory selects the level inside it, so the rent entry of 999 must
    // not appear.
    const auto inFood = Cmp::comparisonRows(subs, {}, {QStringLiteral("food"), std::nullopt});
    ASSERT_EQ(inFood.size(), 2);
    EXPECT_EQ(inFood[0], (Cmp::ComparisonRow{QStringLiteral("Coffee"), 100, 0}));
    // 50 with no subcategory plus 5 with an empty one, under the empty key.
    EXPECT_EQ(inFood[1], (Cmp::ComparisonRow{QString(), 55, 0}));
    EXPECT_TRUE(Cmp::comparisonRows({}, {}, {}).isEmpty());
}

TEST(SpendingComparison, EntryLevelListsTheShownPeriodNewestFirst)
{
    // "old" stands first here and is expected last, so the entries have to be reordered by date.
    // "stamped" and "plain" share a day.
    const QList<spending::SpendingDisplayEntry> now = {e("old", "food", QString(), 1, "2025-03-01"),
                                             e("stamped", "food", {}, 1, "2025-03-05", QStringLiteral("2025-03-05T10:00:00Z")),
                                             e("plain", "food", {}, 1, "2025-03-05"),
                                             e("coffee", "food", coffee, 1, "2025-03-06")};
    QStringList ids;
    // A subcategory that is set but empty asks for the uncategorised entries, so "coffee" is left
    // out although it is the newest.
    for (const auto& x : Cmp::comparisonEntries(now, {QStringLiteral("food"), QString()})) ids << x.id();
    EXPECT_EQ(ids, (QStringList{"stamped", "plain", "old"}));
    EXPECT_EQ(Cmp::comparisonEntries(now, {QStringLiteral("food"), QStringLiteral("Coffee")}).size(), 1);
    // A subcategory with a previous sum only lists nothing.
    EXPECT_TRUE(Cmp::comparisonEntries(now, {QStringLiteral("food"), QStringLiteral("Tea")}).isEmpty());
}

TEST(SpendingComparison, ChangeChipAndBars)
{
    using D = Cmp::ComparisonChange::Direction;
    struct Case {
        double value;
        double before;
        SpendingType type;
        D direction;
        bool good;
    };
    // A change of 0.004 still counts as equal, one of 0.005 does not. The same fall from 70 to 0
    // is good for an expense and not for income.
    const Case cases[] = {
        {0.004, 0, SpendingType::expense, D::equal, false}, {0.005, 0, SpendingType::expense, D::up, false},
        {0, 70, SpendingType::expense, D::down, true},          {0, 70, SpendingType::income, D::down, false},
        {90, 70, SpendingType::income, D::up, true},
    };
    for (const Case& c : cases) {
        const auto ch = Cmp::comparisonChange({QStringLiteral("k"), c.value, c.before}, c.type);
        EXPECT_EQ(ch.direction, c.direction) << c.value << " " << c.before;
        EXPECT_EQ(ch.good, c.good) << c.value << " " << c.before;
    }
    // The magnitude is the change in money without its sign: 70, not -70.
    EXPECT_NEAR(Cmp::comparisonChange({QStringLiteral("k"), 0, 70}, SpendingType::expense).magnitude, 70, 1e-9);

    // All sums below 1: the scale stays 1, so the bars stay short; a positive sum is at least 4 wide.
    EXPECT_EQ(Cmp::comparisonBarScale({{QStringLiteral("a"), 0.2, 0.5}}), 1);
    EXPECT_EQ(Cmp::comparisonBarScale({}), 1);
    // The greatest sum of either period sets the scale: here 80, a previous sum, over the current
    // 50.
    EXPECT_EQ(Cmp::comparisonBarScale({{QStringLiteral("a"), 30, 80}, {QStringLiteral("b"), 50, 10}}), 80);
    EXPECT_EQ(Cmp::comparisonBarWidth(0, 200), 0);
    // 0.001 of 200 would be 0.2, which the minimum lifts to 4. The zero above gets no such
    // minimum.
    EXPECT_EQ(Cmp::comparisonBarWidth(0.001, 200), 4);
    EXPECT_EQ(Cmp::comparisonBarWidth(0.5, 200), 100);
    // A share above 1 is held to the full width: 200 rather than 600.
    EXPECT_EQ(Cmp::comparisonBarWidth(3, 200), 200);

    // Levels: a category row picks the category, then a subcategory row picks the subcategory.
    const Cmp::ComparisonSelection inFood = Cmp::selectingComparison({}, QStringLiteral("food"));
    EXPECT_EQ(inFood, (Cmp::ComparisonSelection{QStringLiteral("food"), std::nullopt}));
    // The uncategorised row has an empty key, and picking it must set an empty subcategory. Left
    // unset, the selection would still mean the whole category.
    EXPECT_EQ(Cmp::selectingComparison(inFood, QString()), (Cmp::ComparisonSelection{QStringLiteral("food"), QString()}));
}

}  // namespace spendingComparisonTest
