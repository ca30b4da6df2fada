#pragma once

#include "model/spending/SpendingDisplay.h"
#include "model/transactions/TransactionsPeriods.h"

#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace pennrook::app {
class DocumentView;
}

namespace pennrook::features::transactions {

// What the transactions page shows outside its history, for one state of the page. Everything
// comes from the store's cached list and slices (a period switch reads a handful of slices, never
// the whole document again) and the pure figures of the page.
struct PageState {
    model::transactions::TxPeriodType periodType = model::transactions::TxPeriodType::month;
    model::SpendingType type = model::SpendingType::expense;
    std::optional<QString> selectedPeriod;  // the app model's
    std::optional<QString> selectedDay;
    std::optional<QString> heatmapEnd;
    bool operator==(const PageState&) const = default;
};

struct PageData {
    QString today;  // day key
    QStringList periodKeys;
    QString periodKey;
    QStringList periodMonths;
    model::transactions::PeriodSteps steps;
    QList<model::spending::SpendingDisplayEntry> periodAll;
    QList<model::spending::SpendingDisplayEntry> periodEntries;
    QList<model::spending::SpendingDisplayEntry> countedEntries;
    QList<model::spending::CategoryTotal> categoryTotals;
    double total = 0;
    QStringList excludedExpense;
    QStringList excludedIncome;
    bool hasExcludedCategories() const { return !excludedExpense.isEmpty() || !excludedIncome.isEmpty(); }
    model::transactions::NotCounted notCounted;
    // Summary
    double todayTotal = 0;
    double average = 0;
    model::transactions::PeriodChange change;
    // Bars
    QString barsEnd;
    QList<model::transactions::MonthBars> bars;
    QList<model::transactions::CurrencySum> currencies;
    QString heatmapEnd;
};

PageData pageData(app::DocumentView& store, const PageState& state);

// How many times `pageData` added its figures up rather than finding them. The figures last worked
// out are kept between one page and the next while the store's slices they come from (held, so
// their storage cannot pass for other rows), the page's choices, today, the excluded categories and
// the display currency are the same: a page made after a change that left the records alone shows
// them without going over the period's entries again.
int pageFigureBuilds();
// Whether figures are kept, and letting go of them with the slices they were added up from.
bool holdsPageFigures();
void forgetPageFigures();

}  // namespace pennrook::features::transactions
