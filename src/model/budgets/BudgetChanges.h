#pragma once

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>

#include "locale/NumberText.h"

#include <expected>
#include <optional>

namespace pennrook::currency {
struct MoneyDisplay;
}

namespace pennrook::model {
struct AppData;
}

namespace pennrook::model::budgets {

enum class BudgetCycle { daily, weekly, monthly, quarterly, yearly };

// The stored name of a cycle: "daily", "weekly", "monthly", "quarterly" or "yearly".
QString rawCycleName(BudgetCycle cycle);
// The cycle whose stored name is exactly `raw` (case counts); none for any other text.
std::optional<BudgetCycle> budgetCycleFromRaw(QStringView raw);

// The period key a budget of `cycle` is stored under: the month ("yyyy-MM") of the period's first
// day for a monthly budget, which therefore belongs to one calendar month; the cycle's name for any
// other cycle, whose budget holds for every period of it.
QString budgetPeriodKey(BudgetCycle cycle, const QString& periodStartDayKey);
// The key of the overall budget of that period: "total:" and the period key.
QString overallBudgetKey(const QString& periodKey);

// The main currency a budget amount is also kept in, with its current rate (base units per unit);
// none when budgets are kept in the base currency only.
struct BudgetCurrency {
    QString code;
    double rate = 0;
};

// The document whose first budget of `categoryKey` and `month` has `amount` (its id and owner
// kept), or with a new budget `newId` appended when there is none. Either way its `currency` and
// `currencyAmount` follow `currency`: the amount divided by the rate, rounded half away from zero
// to 2 decimals, or both absent.
AppData settingBudget(const AppData& data, const QString& categoryKey, const QString& month, double amount,
                      const std::optional<BudgetCurrency>& currency, const QString& newId);
// The document without every budget of `categoryKey` and `month`; as it was when there is none.
AppData removingBudget(const AppData& data, const QString& categoryKey, const QString& month);

// The budgets of one period as the set-budget sheet saves them: the overall budget (set when its
// amount is above 0, removed otherwise, left as it is when there is no amount at all), then each
// listed category in order, set when its amount is above 0 and removed otherwise (a category the
// amounts do not name is removed). Categories that are not listed keep their budgets, as do other
// periods. `newIds` supplies the ids of budgets that have to be created, in order; it holds one per
// listed category plus one.
struct BudgetPeriodSave {
    QString periodKey;
    QString overallKey;
    std::optional<double> overallAmount = 0.0;
    QHash<QString, double> amounts;
    QList<QString> categories;
    std::optional<BudgetCurrency> currency;
    QList<QString> newIds;
};
AppData settingBudgets(const AppData& data, const BudgetPeriodSave& save);

// A budget typed into the set-budget sheet in the display currency, read by the one reading of
// typed amounts as a base amount: never below zero (nothing or zero removes the budget); the
// amount the field opened with (`seed`, written as `seedText`) while its text is unchanged.
std::expected<double, locale::AmountIssue> readBudgetSheetAmount(const QString& text, std::optional<double> seed,
                                                                 const QString& seedText,
                                                                 const pennrook::currency::MoneyDisplay& display);
// Why such a text cannot be saved; none while it reads or is empty.
std::optional<QString> budgetSheetAmountIssue(const QString& text, std::optional<double> seed, const QString& seedText,
                                              const pennrook::currency::MoneyDisplay& display);

// The set-budget sheet's fields: what they opened with and what they read as when the user saves.
struct BudgetSheetFields {
    // The category rows, in order.
    QList<QString> categories;
    // The rows whose field opened holding the category's own amount for the period.
    QSet<QString> prefilled;
    // What each field reads as now, in the base currency; a field that is empty or does not read
    // is absent.
    QHash<QString, double> typed;
    // Whether the total field opened holding the period's own overall budget, and what it reads as.
    bool totalPrefilled = false;
    std::optional<double> typedTotal;
    // What the prefilled fields opened with (the total's as `totalSeed`), in the base currency.
    QHash<QString, double> seeds;
    std::optional<double> totalSeed;
};

// What a save of the sheet hands on, shaped like `BudgetPeriodSave`: the amounts that count
// (finite, above 0, at most 1e15), and the categories to set or remove, which are the rows that
// hold an amount the user typed and the rows the user cleared. A row that opened empty and is still
// empty, or that still holds the amount it opened with, is not listed, so a budget that reached the
// document while the sheet was open (synced from another device or by a partner) stays. The same
// holds for the total: 0 removes the overall budget only when the field opened with one; none
// leaves it alone, as does the amount it opened with.
struct BudgetSheetSave {
    QHash<QString, double> amounts;
    QList<QString> categories;
    std::optional<double> overallAmount;
    bool operator==(const BudgetSheetSave&) const = default;
};
BudgetSheetSave budgetSheetSave(const BudgetSheetFields& fields);

// What the sheet's category rows add up to: each row's typed amount (`typed`, in the base
// currency), or for a row where nothing reads, the amount it shows without being asked (`shown`;
// 0 when it shows none). Categories outside `categories` do not count.
double budgetSheetAllocated(const QList<QString>& categories, const QHash<QString, double>& typed,
                            const QHash<QString, double>& shown);

}  // namespace pennrook::model::budgets
