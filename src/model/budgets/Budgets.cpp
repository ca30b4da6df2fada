/*
 * Works out the budget, the spending and the pace of each category and of the whole for one
 * period. BudgetFigures::make drives the rest: it collects category keys, narrows the rows to the
 * period's expenses, asks budgetAmount for each key, rates the result with pace and sorts. It then
 * fills the overall figures from an overall budget or, failing that, from the sum of the rows.
 * PeriodTest decides which rows belong to the period, so the sums agree on the bounds.
 */
#include "model/budgets/Budgets.h"

#include "model/calendar/DayNumbers.h"
#include "model/categories/CategoryLabels.h"
#include "model/document/AppData.h"

#include <QtCore/QCollator>
#include <QtCore/QHash>
#include <QtCore/QSet>

#include <algorithm>
#include <vector>
#include <cmath>

namespace pennrook::model::budgets {

namespace {

// Whether a row's day (the first ten characters of its date) lies in the period, its bounds
// included, comparing the texts. A row whose date is a plain day is placed by its day number when
// both bounds are plain days too: such days order as their texts do, and the number lies in the row
// itself, where the text is two pointers away. Made once per pass over a list.
class PeriodTest {
public:
    // Keeps views of the period's texts, not copies, so the period must outlive the test; each
    // caller here passes a reference it holds for the whole pass.
    explicit PeriodTest(const BudgetPeriod& period)
        : m_start(period.start), m_end(period.end), m_first(calendar::plainDayNumber(period.start)),
          m_last(calendar::plainDayNumber(period.end))
    {
        // Comparing by number needs both bounds, so one missing number clears the other; contains
        // then sees 0 and compares texts throughout.
        if (m_first == 0 || m_last == 0) m_first = m_last = 0;
    }

    bool contains(const spending::SpendingDisplayEntry& row) const
    {
        if (const qint32 day = row.julianDay(); day != 0 && m_first != 0) return day >= m_first && day <= m_last;
        // Cutting to ten characters drops a time part: "2025-03-31T09:00" uncut would sort after
        // the end "2025-03-31" and fall out of the period.
        const QStringView day = QStringView(row.date()).left(10);
        return !(day < m_start) && !(m_end < day);
    }

private:
    QStringView m_start;
    QStringView m_end;
    qint32 m_first;
    qint32 m_last;
};

// Returns a pointer into `budgets`, good only while that list stays unchanged; with duplicates the
// first in list order wins.
const Budget* find(const QList<Budget>& budgets, const QString& categoryKey, const QString& month)
{
    for (const Budget& b : budgets)
        if (b.categoryKey == categoryKey && b.month == month) return &b;
    return nullptr;
}

QString lookupMonth(const QString& categoryKey, const BudgetPeriod& period)
{
    return categoryKey == kTotalCategory ? totalKey(period) : periodKey(period);
}

// The other cycles, nearest first; at equal distance the shorter one first.
QList<BudgetCycle> candidateCycles(BudgetCycle target)
{
    QList<BudgetCycle> cycles;
    for (const BudgetCycle c : allBudgetCycles)
        if (c != target) cycles.append(c);
    // The sort must be stable, as that is what leaves the shorter cycle ahead on a tie. With the
    // enum numbered in the order of allBudgetCycles, monthly gives weekly, quarterly, daily,
    // yearly.
    std::stable_sort(cycles.begin(), cycles.end(), [target](BudgetCycle a, BudgetCycle b) {
        return std::abs(int(a) - int(target)) < std::abs(int(b) - int(target));
    });
    return cycles;
}

}  // namespace

// The stored `amount` is the fallback when the budget lacks a currency or a typed amount, when
// that currency is not rates.main, and when no rate is known; otherwise 50 typed at a current rate
// of 1.2 gives 60.
double effectiveAmount(const Budget& budget, const pennrook::currency::FxRates& rates)
{
    if (!budget.currency || !budget.currencyAmount) return budget.amount;
    if (budget.currency->toUpper() != rates.main) return budget.amount;
    const auto rate = rates.currentRate(*budget.currency);
    return rate ? *budget.currencyAmount * *rate : budget.amount;
}

std::optional<BudgetAmount> budgetAmount(const QList<Budget>& budgets, const QString& categoryKey, const BudgetPeriod& period,
                                   QDate today, const pennrook::currency::FxRates& rates)
{
    // A budget stored for the period itself wins whatever its amount, even 0, and is not rounded;
    // the search below skips amounts that are not above 0.
    if (const Budget* exact = find(budgets, categoryKey, lookupMonth(categoryKey, period)))
        return BudgetAmount{effectiveAmount(*exact, rates), std::nullopt};

    // The reference day picks which month, quarter and so on is looked up and measured. For Q1
    // 2025 with today on February 10 the monthly source is February; seen from a later year it is
    // January, the month of the period's first day.
    QDate reference = today;
    if (!period.contains(today)) {
        reference = parseDayKey(period.start);
        if (!reference.isValid()) return std::nullopt;
    }
    for (const BudgetCycle c : candidateCycles(period.cycle)) {
        const BudgetPeriod source = BudgetPeriod::containing(reference, c);
        const Budget* b = find(budgets, categoryKey, lookupMonth(categoryKey, source));
        if (!b) continue;
        double value = b->amount;
        if (b->currency && b->currencyAmount && b->currency->toUpper() == rates.main)
            if (const auto rate = rates.currentRate(*b->currency)) value = *b->currencyAmount * *rate;
        // Written as a negation so that a NaN is skipped too; the search then goes on to the next
        // cycle.
        if (!(value > 0)) continue;
        // Goes through the amount per day: 70 a week becomes 70 / 7 * 31 = 310 for March, and 5200
        // a year becomes 5200 / 365 * 7 = 99.7, rounded to 100, for a week of 2025.
        const double scaled = value / source.dayCount() * period.dayCount();
        return BudgetAmount{std::round(scaled), c};
    }
    return std::nullopt;
}

std::optional<double> totalBudget(const QList<Budget>& budgets, BudgetCycle cycle, const QString& periodStart,
                                  const pennrook::currency::FxRates& rates)
{
    const Budget* set = find(budgets, kTotalCategory, overallBudgetKey(budgetPeriodKey(cycle, periodStart)));
    if (!set) return std::nullopt;
    return effectiveAmount(*set, rates);
}

double spent(const QList<spending::SpendingDisplayEntry>& rows, const QString& categoryKey, const BudgetPeriod& period)
{
    const PeriodTest inPeriod(period);
    double sum = 0;
    for (const spending::SpendingDisplayEntry& row : rows)
        if (row.type == SpendingType::expense && inPeriod.contains(row) && row.category() == categoryKey)
            sum += row.amount;
    return sum;
}

QList<spending::SpendingDisplayEntry> expenseRowsIn(const QList<spending::SpendingDisplayEntry>& rows, const BudgetPeriod& period)
{
    const PeriodTest inPeriod(period);
    QList<spending::SpendingDisplayEntry> out;
    for (const spending::SpendingDisplayEntry& row : rows)
        if (row.type == SpendingType::expense && inPeriod.contains(row)) out.append(row);
    return out;
}

double totalSpent(const QList<spending::SpendingDisplayEntry>& rows, const BudgetPeriod& period,
                  const std::optional<ExcludedCategories>& excluded)
{
    QSet<QString> skip;
    if (excluded) skip = QSet<QString>(excluded->expense.begin(), excluded->expense.end());
    const PeriodTest inPeriod(period);
    double sum = 0;
    for (const spending::SpendingDisplayEntry& row : rows)
        if (row.type == SpendingType::expense && inPeriod.contains(row) && !skip.contains(row.category()))
            sum += row.amount;
    return sum;
}

QList<CurrencySpent> currencySpent(const QList<spending::SpendingDisplayEntry>& rows, const BudgetPeriod& period,
                                   const QString& defaultCode, const std::optional<QStringList>& excluded,
                                   const std::optional<QSet<QString>>& included)
{
    QSet<QString> skip;
    if (!included && excluded) skip = QSet<QString>(excluded->begin(), excluded->end());
    QList<CurrencySpent> groups;
    // Maps a code to its index in `groups`, not to an address, because append may move the
    // elements.
    QHash<QString, qsizetype> slot;
    const PeriodTest inPeriod(period);
    for (const spending::SpendingDisplayEntry& row : rows) {
        if (row.type != SpendingType::expense || !inPeriod.contains(row)) continue;
        if (included ? !included->contains(row.category()) : skip.contains(row.category())) continue;
        const QString* native = row.nativeCurrencyText();
        const QString& code = native ? *native : defaultCode;
        auto at = slot.constFind(code);
        if (at == slot.cend()) {
            at = slot.insert(code, groups.size());
            groups.append(CurrencySpent{code, 0});
        }
        groups[*at].value += row.amount;
    }
    std::sort(groups.begin(), groups.end(), [](const CurrencySpent& a, const CurrencySpent& b) {
        if (a.value != b.value) return a.value > b.value;
        return a.code < b.code;
    });
    return groups;
}

PaceState pace(double spent, double budget, const BudgetPeriod& period, QDate today)
{
    if (!(budget > 0)) return PaceState::good;
    const double used = spent / budget * 100;
    if (used >= 100) return PaceState::critical;
    // A daily period is left out because its one day counts as passed at once: the elapsed share
    // would be 100 % and `used`, below 100 here, could never run ahead of it.
    if (period.contains(today) && period.cycle != BudgetCycle::daily) {
        const double elapsed = period.elapsedDays(today);
        const double days = std::max(period.dayCount(), 1);
        // Percentage points, not a ratio: on day 10 of 30 the elapsed share is 33.3, so 45 % used
        // is 11.7 ahead and a warning, 60 % used is 26.7 ahead and critical.
        const double ahead = used - elapsed / days * 100;
        if (ahead > 20) return PaceState::critical;
        if (ahead > 5) return PaceState::warning;
        return PaceState::good;
    }
    return used >= 90 ? PaceState::warning : PaceState::good;
}

namespace {

// The share of its budget a row has used; 0 without a budget, and 0 for a sum that is no number,
// so that the order stays a strict one.
double budgetRowShare(const BudgetFigures::Row& row)
{
    const double share = row.budget > 0 ? row.spent / row.budget : 0.0;
    return std::isnan(share) ? 0.0 : share;
}

// Labels are looked up once per row: the comparison runs many times.
void sortBudgetRows(QList<BudgetFigures::Row>& rows, locale::AppLanguage language, const categories::CategoryLooks& looks)
{
    struct Keyed {
        double share;
        QString label;
        BudgetFigures::Row row;
    };
    QCollator collator{QLocale::system()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<Keyed> keyed;
    keyed.reserve(size_t(rows.size()));
    // The braces evaluate in order, so the share and the label are read from the row before the
    // last member moves it away.
    for (BudgetFigures::Row& row : rows)
        keyed.push_back(Keyed{budgetRowShare(row), categories::expenseCategoryLabel(row.key, language, looks), std::move(row)});
    std::sort(keyed.begin(), keyed.end(), [&collator](const Keyed& a, const Keyed& b) {
        if (a.share != b.share) return a.share > b.share;
        if (a.row.spent != b.row.spent) return a.row.spent > b.row.spent;
        if (const int byLabel = collator.compare(a.label, b.label); byLabel != 0) return byLabel < 0;
        return a.row.key < b.row.key;
    });
    for (qsizetype i = 0; i < rows.size(); ++i) rows[i] = std::move(keyed[size_t(i)].row);
}

}  // namespace

// For the week 2025-03-31 to 2025-04-06 the bounds are "2025-03" and "2025-04", and both months
// are kept. Only months present in `months` come back, and a duplicate there stays a duplicate.
QList<QString> periodMonths(const BudgetPeriod& period, const QList<QString>& months)
{
    // A day within the period has its first seven characters within those of the period's ends
    // (cutting two strings to one length keeps their order), whatever its form.
    const QStringView first = QStringView(period.start).left(7);
    const QStringView last = QStringView(period.end).left(7);
    QList<QString> out;
    for (const QString& month : months)
        if (!(QStringView(month) < first) && !(last < QStringView(month))) out.append(month);
    std::sort(out.begin(), out.end());
    return out;
}

BudgetFigures BudgetFigures::make(const std::optional<AppData>& document, const QList<spending::SpendingDisplayEntry>& rows,
                                  const BudgetPeriod& period, QDate today, const pennrook::currency::FxRates& rates,
                                  locale::AppLanguage language, const categories::CategoryLooks& looks)
{
    BudgetFigures figures;
    if (!document) return figures;
    const AppData& d = *document;

    // Custom expense categories come first, then those with a budget stored for this period;
    // `seen` keeps a key that is in both from getting two rows.
    QList<QString> keys;
    QSet<QString> seen;
    const auto consider = [&](const QString& key) {
        if (!seen.contains(key)) {
            seen.insert(key);
            keys.append(key);
        }
    };
    for (const QString& key : d.customCategories.expense) consider(key);
    const QString month = periodKey(period);
    for (const Budget& b : d.budgets)
        if (b.month == month) consider(b.categoryKey);

    // The period's expenses, found in one pass over the whole list: the sums below then walk only
    // these, each in list order as the single-category sums add them.
    QList<spending::SpendingDisplayEntry> periodExpenses;
    const PeriodTest inPeriod(period);
    for (const spending::SpendingDisplayEntry& entry : rows)
        if (entry.type == SpendingType::expense && inPeriod.contains(entry)) periodExpenses.append(entry);
    QHash<QString, double> spentByCategory;
    // Adding in list order matters because floating-point sums depend on it and BudgetFigures
    // compares its doubles exactly.
    for (const spending::SpendingDisplayEntry& entry : std::as_const(periodExpenses)) spentByCategory[entry.category()] += entry.amount;

    for (const QString& key : keys) {
        const auto amount = budgetAmount(d.budgets, key, period, today, rates);
        if (!amount) continue;
        Row row;
        row.key = key;
        row.budget = amount->amount;
        row.derivedFrom = amount->derivedFrom;
        row.spent = spentByCategory.value(key, 0.0);
        row.pace = pace(row.spent, row.budget, period, today);
        figures.rows.append(row);
    }
    sortBudgetRows(figures.rows, language, looks);
    const QString defaultCode = rates.main.toUpper();

    // With an overall budget, spending counts all the period's expenses but the excluded
    // categories, budgeted or not, and the rows' budgets are not added in. Without one, budget and
    // spending are both sums over the rows, so unbudgeted categories are left out.
    if (const auto total = budgetAmount(d.budgets, kTotalCategory, period, today, rates)) {
        figures.budget = total->amount;
        figures.derivedFrom = total->derivedFrom;
        figures.hasBudget = true;
        figures.spent = totalSpent(periodExpenses, period, d.excludedCategories);
        std::optional<QStringList> excluded;
        if (d.excludedCategories) excluded = d.excludedCategories->expense;
        figures.currencies = currencySpent(periodExpenses, period, defaultCode, excluded, std::nullopt);
        return figures;
    }
    for (const Row& row : figures.rows) {
        figures.budget += row.budget;
        figures.spent += row.spent;
    }
    figures.hasBudget = !figures.rows.isEmpty();
    if (!figures.rows.isEmpty()) {
        // The cycle is reported only when all rows share it: two rows derived from weekly give
        // weekly, while one from weekly and one set for the period itself give none.
        figures.derivedFrom = figures.rows.first().derivedFrom;
        for (const Row& row : figures.rows)
            if (row.derivedFrom != figures.derivedFrom) {
                figures.derivedFrom = std::nullopt;
                break;
            }
    }
    QSet<QString> budgeted;
    for (const Row& row : figures.rows) budgeted.insert(row.key);
    figures.currencies = currencySpent(periodExpenses, period, defaultCode, std::nullopt, budgeted);
    return figures;
}

}  // namespace pennrook::model::budgets
