// The budget page for each cycle, over budget and without budgets, the set-budget sheet and one
// category's detail sheet with its trend, drawn from a generated household's year of spending.

#include "gallery/Gallery.h"

#include "features/budgets/BudgetCategoryDetail.h"
#include "features/budgets/BudgetPage.h"
#include "features/budgets/SetBudgetSheet.h"
#include "gallery/pages/OfflineStore.h"
#include "ui/entry/EntryFields.h"

#include <QtCore/QDate>
#include <QtCore/QRandomGenerator>
#include <QtWidgets/QLineEdit>

namespace pennrook::gallery::budgetShots {

namespace {

using model::AppData;
using model::budgets::BudgetCycle;
using model::budgets::BudgetPeriod;
using model::SpendingEntry;
using model::SpendingType;

// Generates a year of household spending from a seeded random generator and shows it through the
// budget page, the set-budget sheet and the category sheet. Entry dates are counted back from the
// day set here, which is also the day the stores go by, so the figures repeat from run to run. Two
// lasting fixtures hold the same spending, one with budgets and one without, and the registered
// functions build their widgets over one of them. The category sheet gets its period by way of the
// shared model, so categorySheet has to leave it there before building the sheet.
const QDate kBudgetShotToday(2025, 3, 20);

// Counts back from the fixed day: 0 is 2025-03-20 and 20 is 2025-02-28, so March holds the values
// 0 to 19.
QString budgetShotDay(int daysBack) { return model::calendar::dayKey(kBudgetShotToday.addDays(-daysBack)); }

SpendingEntry budgetShotEntry(const QString& id, int back, const char* description, double amount, const char* category,
                              const char* subcategory = nullptr, SpendingType type = SpendingType::expense)
{
    SpendingEntry e;
    e.id = id;
    e.type = type;
    e.date = budgetShotDay(back);
    // The minute stays between 10 and 49, so it always has two digits and the stamp keeps its
    // form: 45 days back gives T08:15:00Z.
    e.createdAt = budgetShotDay(back) + QStringLiteral("T08:%1:00Z").arg(10 + back % 40);
    e.description = QString::fromUtf8(description);
    e.amount = amount;
    e.category = QString::fromUtf8(category);
    // Without a subcategory the field stays unset rather than becoming an empty text.
    if (subcategory) e.subcategory = QString::fromUtf8(subcategory);
    return e;
}

// The id joins category and month, as in foods_groceries-2025-03, so a category can have one
// budget per month value without two ids meeting. The month text is passed through unchecked and
// comes in three forms here: a month, "weekly", and "total:" before a month.
model::Budget budgetShotBudget(const char* category, const char* month, double amount)
{
    model::Budget b;
    b.id = QString::fromUtf8(category) + u'-' + QString::fromUtf8(month);
    b.categoryKey = QString::fromUtf8(category);
    b.month = QString::fromUtf8(month);
    b.amount = amount;
    return b;
}

// A year of a household's groceries, coffee, rides, bills and outings, with a salary, a few
// charges in dollars, and budgets for this month, last month and every week.
AppData budgetHousehold(bool withBudgets)
{
    model::CreditLine card;
    card.id = QStringLiteral("bca");
    card.type = model::CreditLineType::creditCard;
    card.bankName = QStringLiteral("BCA");
    card.productName = QStringLiteral("Everyday");
    card.totalLimit = 25'000'000;
    card.dueDay = 5;
    card.createdAt = budgetShotDay(700);
    // The fixed seed makes both fixtures draw the same year. The draws come from one sequence, so
    // adding, removing or reordering a call to random below changes the amounts and days that
    // follow it.
    QRandomGenerator random(20250320);
    QList<SpendingEntry> entries;
    for (int back = 0; back < 365; ++back) {
        const QString n = QString::number(back);
        // The first draw decides whether the day has this purchase, here on about six days in ten,
        // and a second draw for the amount is made only then. Groceries come to between 60,000 and
        // 205,000 in steps of 5,000.
        if (random.bounded(10) < 6)
            entries.append(budgetShotEntry(QStringLiteral("g") + n, back, "Superindo", 60'000 + random.bounded(30) * 5'000,
                                           "foods_groceries", "Groceries"));
        if (random.bounded(10) < 4)
            entries.append(budgetShotEntry(QStringLiteral("k") + n, back, "Kopi Kenangan", 28'000 + random.bounded(6) * 2'000,
                                           "foods_groceries", "Coffee"));
        // Left without a subcategory on purpose of variety: the same category then holds entries
        // with and without one.
        if (random.bounded(10) < 2)
            entries.append(budgetShotEntry(QStringLiteral("w") + n, back, "Warung Padang", 45'000, "foods_groceries"));
        if (random.bounded(10) < 5)
            entries.append(budgetShotEntry(QStringLiteral("t") + n, back, "Gojek", 18'000 + random.bounded(20) * 1'000,
                                           "transportation"));
        // Falls on 17 March, 15 February and so on. The bill is at least 650,000, so it uses up
        // the whole housing budget of March and exceeds the 600,000 of February whatever is drawn.
        if (back % 30 == 3)
            entries.append(budgetShotEntry(QStringLiteral("pln") + n, back, "PLN electricity", 650'000 + random.bounded(10) * 10'000,
                                           "housing_utilities"));
        if (back % 30 == 1)
            entries.append(budgetShotEntry(QStringLiteral("s") + n, back, "Salary", 18'500'000, "salary", nullptr,
                                           SpendingType::income));
        if (back % 16 == 6)
            entries.append(budgetShotEntry(QStringLiteral("c") + n, back, "CGV", 120'000 + random.bounded(4) * 25'000,
                                           "travel_entertainment"));
        // These go on the credit card as transactions, not into the spending entries, so the
        // household has spending from both sources. The 325,000 for 20 dollars is 16,250 a dollar.
        if (back % 33 == 5) {
            model::Transaction t;
            t.id = QStringLiteral("usd") + n;
            t.date = budgetShotDay(back);
            t.createdAt = budgetShotDay(back) + QStringLiteral("T04:10:00Z");
            t.description = QStringLiteral("Steam");
            t.amount = 325'000;
            t.currencyAmount = 20;
            t.category = QStringLiteral("travel_entertainment");
            card.transactions.append(t);
        }
    }
    // The card is copied into the list here, so its transactions must be complete by this line.
    AppData d = AppData::empty().withCreditLines({card}).withSpendingEntries(entries);
    model::CustomCategories categories = d.customCategories;
    categories.expense = {QStringLiteral("foods_groceries"), QStringLiteral("transportation"),
                          QStringLiteral("housing_utilities"), QStringLiteral("travel_entertainment"),
                          QStringLiteral("subscriptions")};
    categories.income = {QStringLiteral("salary")};
    // withCustomCategories gives back a changed document, so the result has to be assigned; the
    // subcategories and budgets after it are written straight into d.
    d = d.withCustomCategories(categories);
    d.customSubcategories.insert(QStringLiteral("foods_groceries"),
                                 {QStringLiteral("Groceries"), QStringLiteral("Coffee"), QStringLiteral("Snacks")});
    // The subscriptions budget has no spending against it in this household, while transportation
    // is budgeted by the week instead of the month. February has its own, lower amounts for the
    // shot that steps one month back.
    if (withBudgets)
        d.budgets = {budgetShotBudget("__total__", "total:2025-03", 7'500'000),
                     budgetShotBudget("foods_groceries", "2025-03", 3'500'000),
                     budgetShotBudget("housing_utilities", "2025-03", 650'000),
                     budgetShotBudget("travel_entertainment", "2025-03", 500'000),
                     budgetShotBudget("subscriptions", "2025-03", 250'000),
                     budgetShotBudget("transportation", "weekly", 200'000),
                     budgetShotBudget("__total__", "total:2025-02", 4'000'000),
                     budgetShotBudget("foods_groceries", "2025-02", 2'000'000),
                     budgetShotBudget("housing_utilities", "2025-02", 600'000)};
    return d;
}

// Spending and store have to agree on the day, or "this month" would no longer be the March that
// the budgets are written for.
struct BudgetFixture : OfflineModel {
    explicit BudgetFixture(bool withBudgets) : OfflineModel(QStringLiteral("gallery.budgets.session"))
    {
        store.setDayClockForTesting(model::calendar::Clock::atDay(kBudgetShotToday));
        store.replaceState(budgetHousehold(withBudgets));
    }
};

// Both fixtures are built on the first call and never deleted, so widgets can go on referring to
// their model and store.
BudgetFixture& budgetFixture(bool withBudgets = true)
{
    static BudgetFixture* const full = new BudgetFixture(true);
    static BudgetFixture* const bare = new BudgetFixture(false);
    // The shared rates are left as they are: the household spends in rupiah only, and the shots of
    // other areas drawn after these rely on the rates they find.
    return withBudgets ? *full : *bare;
}

// No cycle leaves the page on the one it opens with, which is what the monthly shots rely on. A
// shift of -1 steps one period back, and 0 is skipped.
features::budgets::BudgetPage* budgetPage(std::optional<BudgetCycle> cycle, int shift = 0, bool withBudgets = true)
{
    BudgetFixture& f = budgetFixture(withBudgets);
    auto* page = new features::budgets::BudgetPage(f.model, f.model, f.model, f.store);
    if (cycle) page->selectCycle(*cycle);
    if (shift) page->shiftPeriod(shift);
    page->setMinimumHeight(900);
    return page;
}

QWidget* categorySheet(const char* key, const BudgetPeriod& period)
{
    BudgetFixture& f = budgetFixture();
    // The sheet's constructor takes a category but no period, so the period is left on the model
    // first, under the same key the sheet is built with.
    f.model.setPendingBudgetPeriod(app::PendingBudgetPeriod{QString::fromUtf8(key), period});
    return new features::budgets::BudgetCategoryDetailSheet(f.model, f.model, f.store, QString::fromUtf8(key));
}

void addBudgetShots(Registry& registry)
{
    const QSize size(1320, 1000);
    const QString area = QStringLiteral("budget");
    const QString page = QStringLiteral("page");
    registry.addScreen(area, page, QStringLiteral("monthly"), size, [] { return budgetPage(std::nullopt); });
    registry.addScreen(area, page, QStringLiteral("daily"), size, [] { return budgetPage(BudgetCycle::daily); });
    registry.addScreen(area, page, QStringLiteral("weekly"), size, [] { return budgetPage(BudgetCycle::weekly); });
    registry.addScreen(area, page, QStringLiteral("quarterly"), size, [] { return budgetPage(BudgetCycle::quarterly); });
    registry.addScreen(area, page, QStringLiteral("yearly"), size, [] { return budgetPage(BudgetCycle::yearly); });
    // Last month went over: red figures, "Over by", and the average a day.
    registry.addScreen(area, page, QStringLiteral("over-budget"), size, [] { return budgetPage(std::nullopt, -1); });
    registry.addScreen(area, page, QStringLiteral("empty"), size, [] { return budgetPage(std::nullopt, 0, false); });
    registry.addScreen(area, page, QStringLiteral("narrow"), QSize(740, 1000), [] { return budgetPage(std::nullopt); });
    registry.addScreen(area, page, QStringLiteral("monthly-rightToLeft"), size, [] { return budgetPage(std::nullopt); })
        .direction = Qt::RightToLeft;

    // The month text is a fixed, well-formed one, so the optional is read without a check. The
    // functions below take march by copy, because this local is gone once registration returns.
    const BudgetPeriod march = *BudgetPeriod::forMonth(QStringLiteral("2025-03"));
    registry.addScreen(area, QStringLiteral("setBudget"), QStringLiteral("monthly"), QSize(), [march] {
        BudgetFixture& f = budgetFixture();
        return new features::budgets::SetBudgetSheet(f.model, f.model, f.store, march);
    });
    registry
        .addScreen(area, QStringLiteral("setBudget"), QStringLiteral("weekly-over-allocated"), QSize(),
                   [] {
                       BudgetFixture& f = budgetFixture();
                       return new features::budgets::SetBudgetSheet(
                           f.model, f.model, f.store, BudgetPeriod::containing(kBudgetShotToday, BudgetCycle::weekly));
                   })
        .prepare = [](QWidget* w) {
        // Valid because the function just above returns a SetBudgetSheet; the two have to change
        // together. Both fields are filled after the sheet is built, so these figures need not be
        // among the fixture's budgets.
        auto* sheet = static_cast<features::budgets::SetBudgetSheet*>(w);
        sheet->totalField()->field()->setText(QStringLiteral("1000000"));
        sheet->categoryField(QStringLiteral("foods_groceries"))->setText(QStringLiteral("750000"));
    };

    registry.addScreen(area, QStringLiteral("category"), QStringLiteral("month-trend"), QSize(),
                       [march] { return categorySheet("foods_groceries", march); });
    registry
        .addScreen(area, QStringLiteral("category"), QStringLiteral("over-budget-opened"), QSize(),
                   [march] { return categorySheet("housing_utilities", march); })
        .prepare = [](QWidget* w) {
        // The electricity entries carry no subcategory, and the group opened for them goes by the
        // name "Other".
        static_cast<features::budgets::BudgetCategoryDetailSheet*>(w)->toggleSubcategory(QStringLiteral("Other"));
    };
    // Transportation is the category whose budget is stored as "weekly", so a week is the period
    // that fits it.
    registry.addScreen(area, QStringLiteral("category"), QStringLiteral("week"), QSize(), [] {
        return categorySheet("transportation", BudgetPeriod::containing(kBudgetShotToday, BudgetCycle::weekly));
    });
    // Salary is an income category and has no budget, unlike the other categories opened here.
    registry.addScreen(area, QStringLiteral("category"), QStringLiteral("income"), QSize(),
                       [march] { return categorySheet("salary", march); });
    registry
        .addScreen(area, QStringLiteral("category"), QStringLiteral("month-trend-rightToLeft"), QSize(),
                   [march] { return categorySheet("foods_groceries", march); })
        .direction = Qt::RightToLeft;
}

// Passes addBudgetShots on at program start. The day constant stands above it and is therefore
// already set.
const Registration registration(addBudgetShots);

}  // namespace

}  // namespace pennrook::gallery::budgetShots
