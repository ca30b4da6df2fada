// The budget figures of a period on the generated heavy household document (20 cards, 40,000
// transactions, 5,000 entries), its spending spread over 40 expense categories, each with a budget
// (a third of them weekly, so the month derives theirs) and an overall budget. The merged spending
// list is built once, as the data store keeps it while the spending is unchanged.
//
// Budget: the figures under 8 ms after a change of the budgets.

#include "support/DocumentGenerator.h"

#include "model/budgets/BudgetChanges.h"
#include "model/budgets/Budgets.h"
#include "model/document/AppData.h"
#include "model/spending/SpendingDisplay.h"

#include <benchmark/benchmark.h>

using namespace pennrook;
using namespace pennrook::model;

namespace {

constexpr int kBudgetCategoryCount = 40;
const QDate kBudgetBenchToday(2025, 3, 20);

QList<QString> benchCategoryKeys(const AppData& generated)
{
    QList<QString> keys = generated.customCategories.expense;
    for (int i = int(keys.size()); i < kBudgetCategoryCount; ++i) keys.append(QStringLiteral("custom-%1").arg(i));
    return keys;
}

Budget benchBudget(const QString& category, const QString& month, double amount)
{
    Budget b;
    b.id = category + u'@' + month;
    b.categoryKey = category;
    b.month = month;
    b.amount = amount;
    return b;
}

AppData budgetDocument()
{
    AppData doc = bench::generateDocument();
    const QList<QString> keys = benchCategoryKeys(doc);
    // Every categorised charge and expense goes to one of the 40 categories in turn.
    int next = 0;
    QList<CreditLine> lines = doc.creditLines;
    for (CreditLine& line : lines)
        line.transactions.editEach([](const Transaction& t) { return bool(t.category); },
                                   [&](Transaction& t) { t.category = keys[next++ % kBudgetCategoryCount]; });
    QList<SpendingEntry> entries = doc.spendingEntries;
    for (SpendingEntry& e : entries)
        if (e.type == SpendingType::expense) e.category = keys[next++ % kBudgetCategoryCount];
    doc.creditLines = lines;
    doc.spendingEntries = entries;
    doc.customCategories.expense = keys;

    QList<Budget> budgets = doc.budgets;  // last year's months stay, as they would
    for (int i = 0; i < kBudgetCategoryCount; ++i) {
        if (i % 3 == 0)
            budgets.append(benchBudget(keys[i], QStringLiteral("weekly"), 250'000 + 10'000 * i));
        else
            budgets.append(benchBudget(keys[i], QStringLiteral("2025-03"), 1'000'000 + 50'000 * i));
    }
    budgets.append(benchBudget(Budget::totalCategoryKey, QStringLiteral("total:2025-03"), 60'000'000));
    doc.budgets = budgets;
    return doc;
}

const AppData& budgetBenchDocument()
{
    static const AppData doc = budgetDocument();
    return doc;
}

const pennrook::currency::FxRates& budgetBenchRates()
{
    static const pennrook::currency::FxRates rates = [] {
        pennrook::currency::FxRates r;
        r.todayDate = QStringLiteral("2025-03-20");
        r.today = {{QStringLiteral("USD"), 16'250}, {QStringLiteral("SGD"), 12'100}};
        return r;
    }();
    return rates;
}

const QList<spending::SpendingDisplayEntry>& budgetBenchRows()
{
    static const QList<spending::SpendingDisplayEntry> rows = spending::displayEntries(budgetBenchDocument(), budgetBenchRates());
    return rows;
}

// The figures of one period of each cycle, as the budget page draws them.
void BudgetFiguresOfAPeriod(benchmark::State& state)
{
    const auto cycle = budgets::BudgetCycle(state.range(0));
    const budgets::BudgetPeriod period = budgets::BudgetPeriod::containing(kBudgetBenchToday, cycle);
    const std::optional<AppData> doc = budgetBenchDocument();
    const QList<spending::SpendingDisplayEntry>& rows = budgetBenchRows();
    qsizetype shown = 0;
    for (auto _ : state) {
        const budgets::BudgetFigures figures = budgets::BudgetFigures::make(doc, rows, period, kBudgetBenchToday, budgetBenchRates(),
                                                                            pennrook::locale::AppLanguage::en, {});
        shown = figures.rows.size();
        benchmark::DoNotOptimize(figures);
    }
    state.SetLabel(budgets::rawCycleName(cycle).toStdString());
    state.counters["rows"] = double(shown);
    state.counters["entries"] = double(rows.size());
}
BENCHMARK(BudgetFiguresOfAPeriod)
    ->DenseRange(int(budgets::BudgetCycle::daily), int(budgets::BudgetCycle::yearly))
    ->Unit(benchmark::kMillisecond);

// One budget of the month typed in and saved, then the month's figures drawn again.
void BudgetFiguresAfterABudgetChange(benchmark::State& state)
{
    const budgets::BudgetPeriod month = budgets::BudgetPeriod::containing(kBudgetBenchToday, budgets::BudgetCycle::monthly);
    const AppData& doc = budgetBenchDocument();
    const QList<spending::SpendingDisplayEntry>& rows = budgetBenchRows();
    budgets::BudgetPeriodSave save;
    save.periodKey = budgets::periodKey(month);
    save.overallKey = budgets::totalKey(month);
    save.overallAmount = std::nullopt;
    save.categories = {doc.customCategories.expense[1]};
    save.newIds = {QStringLiteral("bench-new-0"), QStringLiteral("bench-new-1")};
    double amount = 1'000'000;
    for (auto _ : state) {
        amount += 1'000;
        save.amounts = {{save.categories.first(), amount}};
        const std::optional<AppData> changed = budgets::settingBudgets(doc, save);
        const budgets::BudgetFigures figures = budgets::BudgetFigures::make(changed, rows, month, kBudgetBenchToday, budgetBenchRates(),
                                                                            pennrook::locale::AppLanguage::en, {});
        benchmark::DoNotOptimize(figures);
    }
}
BENCHMARK(BudgetFiguresAfterABudgetChange)->Unit(benchmark::kMillisecond);

}  // namespace
