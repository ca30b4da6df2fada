/*
 * Builds the document that the budget tests install and pins the store's day, so expected shares
 * and days left are fixed numbers. Tests pass budgets made by the small builder into the household
 * one, then hand the result to a fixture derived from the one here.
 */
#pragma once

// A household's March 2025 for the budget views: food on a card and by hand, transport by hand, a
// salary, and budgets the tests add as they need them. Today is 10 March 2025 (day 10 of 31).

#include "features/FeatureDocuments.h"
#include "features/FeaturesTestSupport.h"

#include "model/document/Budget.h"

namespace budgetstest {

using namespace pennrook;
using model::SpendingType;

inline const QDate kBudgetToday(2025, 3, 10);

inline model::Budget budget(const char* category, const char* month, double amount)
{
    model::Budget b;
    // The id joins both keys, as in "foods_groceries@weekly", so two budgets with the same
    // category and month text would share an id.
    b.id = QString::fromUtf8(category) + u'@' + QString::fromUtf8(month);
    b.categoryKey = QString::fromUtf8(category);
    b.month = QString::fromUtf8(month);
    b.amount = amount;
    return b;
}

inline model::SpendingEntry spent(const char* id, double amount, const char* date, const char* category,
                                  const char* subcategory = nullptr, SpendingType type = SpendingType::expense)
{
    model::SpendingEntry e = testlite::entry(id, amount, type);
    e.date = QLatin1String(date);
    e.createdAt = QLatin1String(date) + QStringLiteral("T09:00:00Z");
    e.category = QLatin1String(category);
    e.description = QLatin1String(id);
    // Without a subcategory the field stays as the entry builder left it.
    if (subcategory) e.subcategory = QString::fromUtf8(subcategory);
    return e;
}

inline model::AppData household(QList<model::Budget> budgets = {})
{
    model::Transaction dinner = testlite::charge("dinner", 200'000, "2025-03-08");
    dinner.createdAt = QStringLiteral("2025-03-08T19:00:00Z");
    model::AppData d = testlite::withCategories({testlite::card("C", model::CreditLineType::creditCard, std::nullopt, {dinner})});
    // March food is rice plus dinner, 400,000; with the bus, 500,000 is spent, which is 50% of a
    // 1,000,000 total. The February entry gives the previous month a different share, and changing
    // any amount shifts the figures the tests expect.
    d.spendingEntries = {spent("rice", 200'000, "2025-03-03", "foods_groceries", "Groceries"),
                         spent("bus", 100'000, "2025-03-04", "transportation"),
                         spent("feb-food", 300'000, "2025-02-14", "foods_groceries"),
                         spent("pay", 9'000'000, "2025-03-01", "salary", nullptr, SpendingType::income)};
    d.customSubcategories.insert(QStringLiteral("foods_groceries"), {QStringLiteral("Coffee"), QStringLiteral("Groceries")});
    d.budgets = std::move(budgets);
    return d;
}

class BudgetViewTest : public featuretest::SheetTest {
protected:
    void SetUp() override
    {
        featuretest::SheetTest::SetUp();
        // With day 10 of 31 pinned, 21 days are left whatever the real date.
        store().setDayClockForTesting(model::calendar::Clock::atDay(kBudgetToday));
    }
};

}  // namespace budgetstest
