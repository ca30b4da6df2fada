/*
 * Holds the edits to budgets and the logic of the sheet that makes them. Typed text is read into
 * base amounts, `budgetSheetSave` reduces the fields to what the user changed, and
 * `settingBudgets` applies a period's changes one after another. The edits never alter the
 * document passed in but return another one, or the same content when nothing differs. A budget is
 * found by category key and period key together, so both must be built the same way when saving
 * and when looking up.
 */
#include "model/budgets/BudgetChanges.h"

#include "model/document/AppData.h"
#include "currency/MoneyText.h"
#include "currency/TypedMoney.h"

#include <algorithm>
#include <cmath>

namespace pennrook::model::budgets {

QString rawCycleName(BudgetCycle cycle)
{
    switch (cycle) {
    case BudgetCycle::daily: return QStringLiteral("daily");
    case BudgetCycle::weekly: return QStringLiteral("weekly");
    case BudgetCycle::monthly: return QStringLiteral("monthly");
    case BudgetCycle::quarterly: return QStringLiteral("quarterly");
    case BudgetCycle::yearly: return QStringLiteral("yearly");
    }
    // A value outside the enum is named as monthly.
    return QStringLiteral("monthly");
}

std::optional<BudgetCycle> budgetCycleFromRaw(QStringView raw)
{
    // Comparing against `rawCycleName` keeps reading and writing in step, but a new cycle must be
    // added to this list too or its name won't be recognised.
    for (const BudgetCycle cycle : {BudgetCycle::daily, BudgetCycle::weekly, BudgetCycle::monthly,
                                    BudgetCycle::quarterly, BudgetCycle::yearly})
        if (raw == rawCycleName(cycle)) return cycle;
    return std::nullopt;
}

QString budgetPeriodKey(BudgetCycle cycle, const QString& periodStartDayKey)
{
    // A monthly period starting on "2025-03-01" gives "2025-03", while a weekly one gives "weekly"
    // whatever its start.
    return cycle == BudgetCycle::monthly ? periodStartDayKey.left(7) : rawCycleName(cycle);
}

QString overallBudgetKey(const QString& periodKey)
{
    return QStringLiteral("total:") + periodKey;
}

AppData settingBudget(const AppData& data, const QString& categoryKey, const QString& month, double amount,
                      const std::optional<BudgetCurrency>& currency, const QString& newId)
{
    QList<Budget> budgets = data.budgets;
    const auto matches = [&](const Budget& b) { return b.categoryKey == categoryKey && b.month == month; };
    // Only the first match is changed, so duplicates of the same key and period stay as they are.
    auto it = std::find_if(budgets.begin(), budgets.end(), matches);
    if (it == budgets.end()) {
        Budget fresh;
        fresh.id = newId;
        fresh.categoryKey = categoryKey;
        fresh.month = month;
        budgets.append(fresh);
        // Appending can move the list's storage, so the iterator is taken again instead of reusing
        // the old one.
        it = budgets.end() - 1;
    }
    it->amount = amount;
    // The rate is the divisor, so one that isn't above zero counts as no currency. An amount of
    // 100 at a rate of 3 is kept as 33.33.
    if (currency && currency->rate > 0) {
        it->currency = currency->code;
        it->currencyAmount = pennrook::currency::roundHalfAwayFromZero(amount / currency->rate, 2);
    } else {
        // Clearing both fields stops an earlier currency amount from staying beside a new base
        // amount.
        it->currency.reset();
        it->currencyAmount.reset();
    }
    if (data.budgets.size() == budgets.size() && data.budgets == budgets) return data;
    return data.withBudgets(std::move(budgets));
}

AppData removingBudget(const AppData& data, const QString& categoryKey, const QString& month)
{
    const auto matches = [&](const Budget& b) { return b.categoryKey == categoryKey && b.month == month; };
    if (std::none_of(data.budgets.cbegin(), data.budgets.cend(), matches)) return data;
    QList<Budget> budgets = data.budgets;
    // Removes every match, unlike `settingBudget`, which touches only the first.
    budgets.removeIf(matches);
    return data.withBudgets(std::move(budgets));
}

AppData settingBudgets(const AppData& data, const BudgetPeriodSave& save)
{
    qsizetype nextId = 0;
    // An id is used up by each budget that is set, even when an existing one keeps its own. If the
    // overall budget exists and a category is new, the category gets the second id.
    const auto newId = [&] { return nextId < save.newIds.size() ? save.newIds[nextId++] : QString(); };
    // Each step works on the result of the one before, so the changes add up.
    AppData out = data;
    if (save.overallAmount && *save.overallAmount > 0)
        out = settingBudget(out, Budget::totalCategoryKey, save.overallKey, *save.overallAmount, save.currency, newId());
    else if (save.overallAmount)
        out = removingBudget(out, Budget::totalCategoryKey, save.overallKey);
    for (const QString& category : save.categories) {
        const auto amount = save.amounts.constFind(category);
        if (amount != save.amounts.cend() && *amount > 0)
            out = settingBudget(out, category, save.periodKey, *amount, save.currency, newId());
        else
            out = removingBudget(out, category, save.periodKey);
    }
    return out;
}

namespace {

// The largest amount a typed field can hold; anything beyond is no amount (as typed money reads).
constexpr double kLargestSheetAmount = 1e15;

bool countsAsSheetAmount(double amount)
{
    // The finite test turns away NaN and infinity before the range is checked.
    return std::isfinite(amount) && amount > 0 && amount <= kLargestSheetAmount;
}

}  // namespace

std::expected<double, locale::AmountIssue> readBudgetSheetAmount(const QString& text, std::optional<double> seed,
                                                                 const QString& seedText,
                                                                 const pennrook::currency::MoneyDisplay& display)
{
    // The rule comes from the display currency's code, and the issue message below uses the same
    // one, so the message fits the reading that failed.
    return pennrook::currency::readSeededMoney(text, seed, seedText, display, pennrook::currency::moneyRule(display.code));
}

std::optional<QString> budgetSheetAmountIssue(const QString& text, std::optional<double> seed, const QString& seedText,
                                              const pennrook::currency::MoneyDisplay& display)
{
    return locale::amountIssueMessage(readBudgetSheetAmount(text, seed, seedText, display), pennrook::currency::moneyRule(display.code));
}

BudgetSheetSave budgetSheetSave(const BudgetSheetFields& fields)
{
    BudgetSheetSave save;
    for (const QString& category : fields.categories) {
        const auto typed = fields.typed.constFind(category);
        if (typed != fields.typed.cend() && countsAsSheetAmount(*typed)) {
            const auto seed = fields.seeds.constFind(category);
            // Exact equality is enough, because a field whose text is unchanged reads as its seed.
            // A row opened at 120 and left alone is skipped; changed to 150, it is listed with
            // that amount.
            if (fields.prefilled.contains(category) && seed != fields.seeds.cend() && *seed == *typed) continue;
            save.amounts.insert(category, *typed);
            save.categories.append(category);
        } else if (fields.prefilled.contains(category)) {
            // Listed without an amount, which `settingBudgets` takes as a removal. This covers a
            // row that was cleared or set to zero.
            save.categories.append(category);
        }
    }
    // The seed must be present, since two absent values compare equal and a total without one
    // would otherwise pass as unchanged.
    const bool totalAsOpened = fields.totalPrefilled && fields.totalSeed && fields.typedTotal == fields.totalSeed;
    // None and 0 mean different things to `settingBudgets`. A total opened at 500 gives none if
    // left alone, 0 if cleared and 600 if changed to 600.
    if (fields.typedTotal && countsAsSheetAmount(*fields.typedTotal) && !totalAsOpened)
        save.overallAmount = *fields.typedTotal;
    else if (totalAsOpened)
        save.overallAmount = std::nullopt;
    else if (fields.totalPrefilled)
        save.overallAmount = 0.0;
    return save;
}

double budgetSheetAllocated(const QList<QString>& categories, const QHash<QString, double>& typed,
                            const QHash<QString, double>& shown)
{
    double sum = 0;
    for (const QString& key : categories) {
        // A typed 0 counts as 0 and isn't replaced by the shown amount. One row typed as 100 and
        // another only showing 50 add up to 150.
        if (const auto it = typed.constFind(key); it != typed.cend()) sum += *it;
        else sum += shown.value(key, 0.0);
    }
    return sum;
}

}  // namespace pennrook::model::budgets
