#pragma once

#include "model/document/KeptResults.h"
#include "model/spending/SpendingDisplay.h"
#include "model/transactions/TransactionsPeriods.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace pennrook::model::transactions {

// The choices the transactions page is shown with.
struct PageState {
    TxPeriodType periodType = TxPeriodType::month;
    SpendingType type = SpendingType::expense;
    std::optional<QString> selectedPeriod;  // the app model's
    std::optional<QString> selectedDay;
    std::optional<QString> heatmapEnd;
    bool operator==(const PageState&) const = default;
};

// The figures of the transactions page outside its history and its period keys, for one state of
// the page: the period's entries, the chart's totals, the not-counted notice, the summary strip,
// the six months' bars and the currency breakdown.
struct PageFigures {
    QList<spending::SpendingDisplayEntry> periodAll;
    QList<spending::SpendingDisplayEntry> periodEntries;
    QList<spending::SpendingDisplayEntry> countedEntries;
    QList<spending::CategoryTotal> categoryTotals;
    double total = 0;
    QStringList excludedExpense;
    QStringList excludedIncome;
    NotCounted notCounted;
    // Summary
    double todayTotal = 0;
    double average = 0;
    PeriodChange change;
    // Bars
    QList<MonthBars> bars;
    QList<CurrencySum> currencies;
};

// What the page's figures are worked out from: the page's choices, today, the display currency,
// the excluded categories and the store's slices the figures add up (held as the very lists).
struct PageFigureSources {
    using Rows = QList<spending::SpendingDisplayEntry>;
    PageState state;
    QString today;  // day key
    QString display;
    QStringList excludedExpense;
    QStringList excludedIncome;
    SameList<Rows> periodAll;
    SameList<Rows> counted;
    SameList<Rows> todayCounted;  // this month's counted entries
    std::optional<SameList<Rows>> previousCounted;
    SameList<Rows> barsCounted;   // the six months' counted entries, both types
    QString barsEnd;
    bool operator==(const PageFigureSources&) const = default;
};

PageFigures pageFigures(const PageFigureSources& sources);

// The figures last worked out, kept between one page and the next while everything they come from
// stands: a page made after a change that left the records alone shows them without going over the
// period's entries again. Kept in the account's `KeptResultsOwner` (main thread).
class KeptPageFigures {
public:
    const PageFigures& figures(PageFigureSources sources);
    // How many times the figures were added up rather than found.
    int builds() const { return m_kept.builds(); }
    // Whether figures are kept.
    bool holds() const { return m_kept.holds(); }

private:
    KeptResults<PageFigureSources, PageFigures> m_kept;
};

}  // namespace pennrook::model::transactions
