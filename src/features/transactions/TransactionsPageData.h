#pragma once

#include "model/transactions/TransactionsPageFigures.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace pennrook::app {
class DocumentView;
}

namespace pennrook::features::transactions {

using model::transactions::PageState;

// What the transactions page shows outside its history, for one state of the page. Everything
// comes from the store's cached list and slices (a period switch reads a handful of slices, never
// the whole document again) and the pure figures of the page.
struct PageData {
    QString today;  // day key
    QStringList periodKeys;
    QString periodKey;
    QStringList periodMonths;
    model::transactions::PeriodSteps steps;
    QString barsEnd;
    QString heatmapEnd;
    // The figures are kept between one page and the next while the store's slices they come from,
    // the page's choices, today, the excluded categories and the display currency are the same
    // (`KeptPageFigures`).
    model::transactions::PageFigures figures;
    bool hasExcludedCategories() const { return !figures.excludedExpense.isEmpty() || !figures.excludedIncome.isEmpty(); }
};

PageData pageData(app::DocumentView& store, const PageState& state);

}  // namespace pennrook::features::transactions
