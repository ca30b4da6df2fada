#pragma once

#include "model/categories/CategoryLooks.h"
#include "model/categories/CategoryStyle.h"
#include "model/spending/SpendingDisplay.h"

#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

// The figures of the transactions page that do not belong to its history: period keys and the
// periods one can step through, the summary strip, the not-counted notice, the chart's sizes and
// texts, the heat-map window, the currency breakdown and the six months of income against expense.
// Pure: the page feeds them the store's cached lists and slices, never the whole document per draw.
namespace pennrook::model::transactions {

// ---- Periods -----------------------------------------------------------------------------------

enum class TxPeriodType { month, quarter, year };
const QList<TxPeriodType>& allPeriodTypes();
QString rawValue(TxPeriodType type);
// Only the exact raw values read; anything else (other letter case included) gives none.
std::optional<TxPeriodType> periodTypeFromRaw(const QString& raw);
// The stored preference read with its default.
TxPeriodType periodTypeOrMonth(const std::optional<QString>& stored);

inline const QString kPeriodTypeKey = QStringLiteral("spending.transactionsPeriodType");
inline const QString kChartModeKey = QStringLiteral("spending.chartMode");
inline const QString kChartDonut = QStringLiteral("donut");
inline const QString kChartHeatmap = QStringLiteral("heatmap");

// "2025-08" (month), "2025-Q3" (quarter) or "2025" (year) for a day key "2025-08-14".
QString periodKeyForDay(TxPeriodType type, const QString& dayKey);
// The month keys of a period, oldest first.
QStringList monthKeys(TxPeriodType type, const QString& periodKey);
// "Aug 2025", "Q3 2025" or "2025".
QString periodLabel(TxPeriodType type, const QString& periodKey);

// The periods that hold an entry (any type, counted or not), with today's and the selected one,
// newest first.
QStringList listedPeriodKeys(TxPeriodType type, const QList<spending::SpendingDisplayEntry>& all, const QString& today,
                             const std::optional<QString>& selected);
// The same from period keys already collected (the page keeps the set of a document's keys).
QStringList listedPeriodKeys(QSet<QString> keys, TxPeriodType type, const QString& today,
                             const std::optional<QString>& selected);
QSet<QString> entryPeriodKeys(TxPeriodType type, const QList<spending::SpendingDisplayEntry>& all);
// The same from the months that hold an entry ("yyyy-MM", as the first 7 characters of its date):
// a period is a whole number of months.
QSet<QString> monthPeriodKeys(TxPeriodType type, const QList<QString>& months);

// The period shown: the selected one while it is listed, else today's.
QString shownPeriodKey(TxPeriodType type, const QStringList& keys, const std::optional<QString>& selected,
                       const QString& today);

// The arrows of the period navigator step through listed periods only.
struct PeriodSteps {
    std::optional<QString> previous;  // one older
    std::optional<QString> next;      // one newer
    bool canGoForward() const { return next.has_value(); }
    bool operator==(const PeriodSteps&) const = default;
};
PeriodSteps periodSteps(const QStringList& keys, const QString& periodKey);

// The listed key one position older than `periodKey` (the comparison sheet's previous period).
std::optional<QString> olderListedKey(const QStringList& keys, const QString& periodKey);
// The first listed key that sorts before `periodKey` (the summary's previous period).
std::optional<QString> previousPeriodKey(const QStringList& keys, const QString& periodKey);

// The last month of the income-and-expense bars: today's month held within the period's months.
QString barsEndMonth(const QStringList& periodMonths, const QString& todayMonth);

// ---- Summary ------------------------------------------------------------------------------------

struct PeriodChange {
    double percent = 0;
    QString text;                       // "50.0%", or "—" without a comparison
    std::optional<QString> symbol;      // "arrow.up.right", "arrow.down.right" or "minus"
    bool noComparison = true;
    bool good = false;
    bool bad = false;
    bool operator==(const PeriodChange&) const = default;
};
// The change of `total` against the previous period's `previous` total (none: no previous period).
PeriodChange periodChange(SpendingType type, double total, std::optional<double> previous);

// The sum of the entries of `type` recorded exactly on `today`.
double dayTotal(const QList<spending::SpendingDisplayEntry>& entries, SpendingType type, const QString& today);
// The plain sum of the entries' amounts.
double amountSum(const QList<spending::SpendingDisplayEntry>& entries);
// The period total over the number of counted entries; 0 without entries.
double averagePerEntry(double total, qsizetype count);
double totalOf(const QList<spending::CategoryTotal>& totals);

// ---- Chart and the not-counted notice ------------------------------------------------------------

// The donut's diameter for the measured width of its tile (0 before it is measured).
double donutDiameter(double chartWidth);
// The colour of each of the donut's slices, for their categories in the donut's order (largest
// first): each category's own colour, unless a larger slice already shows it and the category's
// colour was not chosen by the user; then the next palette colour no slice shows yet. Two slices
// share a colour only once the palette is used up (or by the user's choice).
QList<categories::AdaptiveHex> donutSliceColors(const QStringList& categories, const categories::CategoryLooks& looks);

struct NotCounted {
    QStringList categories;  // in the excluded list's order
    double total = 0;
    bool operator==(const NotCounted&) const = default;
};
// The excluded categories of the page's type that occur among the period's entries.
NotCounted notCounted(const QList<spending::SpendingDisplayEntry>& periodEntries, const QStringList& excluded);
// The excluded list of a type; both lists empty without a document or without the field.
QStringList excludedList(const std::optional<ExcludedCategories>& excluded, SpendingType type);

// The entries of the page: of `type` and, with a selected day, of that day.
QList<spending::SpendingDisplayEntry> includedEntries(const QList<spending::SpendingDisplayEntry>& periodAll, SpendingType type,
                                            const std::optional<QString>& selectedDay);

// The heat map's last month: the pinned one, else the window that shows the period.
QString heatmapWindowEnd(const std::optional<QString>& pinned, const QStringList& periodMonths,
                         const QString& periodKey, const QString& todayMonth);

// ---- Currencies ------------------------------------------------------------------------------------

struct CurrencySum {
    QString code;
    double base = 0;    // base-currency amounts as stored with each entry
    double native = 0;  // amounts in the currency itself
    bool operator==(const CurrencySum&) const = default;
};
// Per currency of the entries of `type` (each in the currency its record is kept in: an entry typed
// in the main currency `display` or charged to a card kept in it counts under `display`, one kept
// in the base currency under that), the larger base sum first and equal sums by code; empty with
// fewer than two.
QList<CurrencySum> currencySums(const QList<spending::SpendingDisplayEntry>& counted, SpendingType type, const QString& display);

// ---- Income against expense -----------------------------------------------------------------------

struct MonthBars {
    QString month;
    double income = 0;
    double expense = 0;
    double incomeHeight = 3;
    double expenseHeight = 3;
    bool operator==(const MonthBars&) const = default;
};
// The six months ending at `endMonth`, oldest first.
QStringList barMonths(const QString& endMonth);
// Their totals from the entries (only those dated in the six months count) and bar heights out of
// `fullHeight`, at least 3 each.
QList<MonthBars> incomeExpenseBars(const QList<spending::SpendingDisplayEntry>& entries, const QString& endMonth,
                                   double fullHeight = 100);

// ---- Signed money texts -----------------------------------------------------------------------------

// Wraps a signed money text in directional isolates so its sign stays on the left in right-to-left
// surroundings.
QString directionIsolated(const QString& text);
// "-" or "+" by the sign of `value` (none at 0 or for NaN) and the money text of its magnitude,
// isolated.
QString signedMoneyText(double value);

}  // namespace pennrook::model::transactions
