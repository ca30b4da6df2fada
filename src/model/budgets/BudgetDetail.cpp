/*
 * Turns a category's spending entries, a period and a budget into the figures and texts that the
 * budget views lay out. No function keeps state between calls, so the order matters only through
 * what is passed on: budgetSummary and subcategoryBreakdown do not look at dates and expect
 * entries already narrowed by entriesInPeriod, and overBudgetNotice reads a finished summary. The
 * trend takes its own path: makeTrend sums the entries by month itself and so needs those of the
 * whole year. Days and months are compared as text, which follows date order as long as the keys
 * are zero-padded.
 */
#include "model/budgets/BudgetDetail.h"

#include "currency/MoneyText.h"
#include "locale/Localize.h"
#include "model/budgets/BudgetLabels.h"
#include "model/budgets/DailyAllowance.h"
#include "model/document/AppData.h"

#include <QtCore/QHash>
#include <QtCore/QSet>

#include <algorithm>
#include <array>
#include <cmath>

namespace pennrook::model::budgets {

namespace {

// The built-in keys that decide a category's type when the document does not list it.
constexpr std::array kBuiltInExpenseKeys{u"baby_kids",          u"fashion_clothes",      u"foods_groceries",
                                         u"healthcare_insurance", u"housing_utilities",  u"internet_data",
                                         u"social_family",      u"subscriptions",        u"tech_electronics",
                                         u"transportation",     u"travel_entertainment", u"mortgage_payment",
                                         u"installment_payment"};
constexpr std::array kBuiltInIncomeKeys{u"salary", u"investment", u"business_profit", u"gift"};

template <std::size_t N>
bool detailKeyListed(const std::array<const char16_t*, N>& keys, const QString& key)
{
    // The array holds bare pointers; wrapping each in a QStringView compares the characters
    // instead of the addresses.
    return std::any_of(keys.begin(), keys.end(), [&](const char16_t* k) { return key == QStringView(k); });
}

// Cuts off a time of day, so that an entry on the last day still counts: "2024-03-31T18:00" as a
// whole would sort after the end key "2024-03-31".
QStringView detailDayOf(const QString& date) { return QStringView(date).left(10); }

// The first four characters as a year, when they are one.
std::optional<int> detailYearOf(const QString& text)
{
    bool ok = false;
    const int year = QStringView(text).left(4).toInt(&ok);
    if (!ok) return std::nullopt;
    return year;
}

}  // namespace

DailyFigures dailyFigures(const BudgetFigures& figures, const BudgetPeriod& period, QDate today)
{
    DailyFigures d;
    d.dayCount = period.dayCount();
    const QString todayKey = model::calendar::dayKey(today);
    const bool current = !(todayKey < period.start) && !(todayKey > period.end);
    // elapsedDays counts today itself, so this leaves the days after it: on 10 March, 31 - 10 =
    // 21. Outside the period the count stays 0.
    d.daysLeft = current ? d.dayCount - period.elapsedDays(today) : 0;
    // The allowance is worked out first but used only in a running period. When there is none, a
    // running period also fails the next test, as its end is not before today, and the kind stays
    // `none`.
    if (const std::optional<double> allowance = dailyAllowance(figures.budget, figures.spent, d.daysLeft); current && allowance) {
        d.kind = DailyFigures::Kind::safeToSpend;
        d.perDay = *allowance;
    } else if (period.end < todayKey && d.dayCount >= 2) {
        // A finished period of 31 days with 310 spent gives 10 a day. The lower limit of two days
        // also keeps the division away from 0; for one day the average would merely repeat the
        // amount spent.
        d.kind = DailyFigures::Kind::average;
        d.perDay = figures.spent / d.dayCount;
    }
    return d;
}

bool isIncomeCategory(const std::optional<AppData>& document, const QString& key)
{
    // Both memberships are worked out before deciding, because expense outranks income: "gift"
    // added to the document's own expense categories is found in both lists and gives false.
    const bool expense = detailKeyListed(kBuiltInExpenseKeys, key) ||
                         (document && document->customCategories.expense.contains(key));
    const bool income = detailKeyListed(kBuiltInIncomeKeys, key) ||
                        (document && document->customCategories.income.contains(key));
    return income && !expense;
}

int openedYear(const BudgetPeriod& openedOn, QDate today)
{
    return detailYearOf(openedOn.start).value_or(today.year());
}

QList<spending::SpendingDisplayEntry> entriesInPeriod(const QList<spending::SpendingDisplayEntry>& entries, const BudgetPeriod& period)
{
    QList<spending::SpendingDisplayEntry> result;
    for (const spending::SpendingDisplayEntry& e : entries) {
        const QStringView day = detailDayOf(e.date());
        // Both ends belong to the period. An entry with an empty date sorts before any start key
        // and is left out.
        if (!(day < QStringView(period.start)) && !(day > QStringView(period.end))) result.append(e);
    }
    return result;
}

BudgetSummary budgetSummary(const std::optional<AppData>& document, const QString& key, bool income,
                            const QList<spending::SpendingDisplayEntry>& periodEntries, const BudgetPeriod& period, QDate today,
                            const pennrook::currency::FxRates& rates)
{
    BudgetSummary s;
    for (const spending::SpendingDisplayEntry& e : periodEntries) s.spent += e.amount;
    // Income keeps a budget of 0, which makes over() false and fraction() 0 without a separate
    // case for it.
    if (!income && document)
        if (const auto amount = budgetAmount(document->budgets, key, period, today, rates))
            s.budget = amount->amount;
    // Needs the final sum and budget, so it has to come after both are set.
    s.pace = pace(s.spent, s.budget, period, today);
    s.dayCount = period.dayCount();
    const QString todayKey = model::calendar::dayKey(today);
    s.containsToday = !(todayKey < period.start) && !(todayKey > period.end);
    // Counted the same way as in dailyFigures, so that the page and the sheet agree on the days
    // left.
    s.daysLeft = s.containsToday ? s.dayCount - period.elapsedDays(today) : 0;
    return s;
}

std::optional<QString> overBudgetNotice(const BudgetSummary& summary, BudgetCycle openedCycle, locale::AppLanguage language)
{
    // over() is already true when the spending equals the budget, so the notice appears at 100 of
    // 100 and not only beyond it. A past or future period gets none, however far it went over.
    if (!summary.over() || !summary.containsToday) return std::nullopt;
    if (openedCycle == BudgetCycle::monthly) {
        // The days after today: none on the month's last day, which is said as such rather than
        // as "0 days left", and one day is not counted in the plural.
        if (summary.daysLeft <= 0) return locale::localize(u"budget.overBudgetBodyLastDay");
        if (summary.daysLeft == 1) return locale::localize(u"budget.overBudgetBodyOneDay");
        return locale::localize(u"budget.overBudgetBody", {{u"days", qint64(summary.daysLeft)}});
    }
    return locale::localize(u"budget.overBudgetBodyPeriod", {{u"unit", budgetCycleUnitLabel(openedCycle, language)}});
}

SubcategoryBreakdown subcategoryBreakdown(const QList<spending::SpendingDisplayEntry>& periodEntries, const QStringList& names,
                                          const QString& otherLabel)
{
    // Sorted once on a copy, so that each row filled below comes out newest first without sorting
    // its own entries. The stable sort keeps the given order for entries that rank equal.
    QList<spending::SpendingDisplayEntry> sorted = periodEntries;
    std::stable_sort(sorted.begin(), sorted.end(), spending::newestFirst);
    SubcategoryBreakdown b;
    const QSet<QString> listed(names.begin(), names.end());
    for (const QString& name : names) {
        // A name without entries still gets its row, with a total of 0. The names are expected to
        // be distinct: one given twice would yield two rows with the same entries, and the
        // breakdown total would count them twice.
        SubcategoryRow row{name, false, 0, {}};
        for (const spending::SpendingDisplayEntry& e : sorted)
            if (e.subcategory() && *e.subcategory() == name) {
                row.entries.append(e);
                row.total += e.amount;
            }
        b.rows.append(std::move(row));
    }
    // Has to run before the closing row is appended; otherwise a large closing total would move
    // that row up among the listed ones.
    std::stable_sort(b.rows.begin(), b.rows.end(),
                     [](const SubcategoryRow& x, const SubcategoryRow& y) { return x.total > y.total; });
    SubcategoryRow other{otherLabel, true, 0, {}};
    // Takes what the loop above left over: entries with no subcategory and those whose subcategory
    // is not among `names`. With distinct names each entry lands in exactly one row, so the total
    // below equals the sum of all the entries.
    for (const spending::SpendingDisplayEntry& e : sorted)
        if (!e.subcategory() || !listed.contains(*e.subcategory())) {
            other.entries.append(e);
            other.total += e.amount;
        }
    b.rows.append(std::move(other));
    for (const SubcategoryRow& row : std::as_const(b.rows)) b.total += row.total;
    return b;
}

double subcategoryShare(double total, double breakdownTotal)
{
    return breakdownTotal > 0 ? total / breakdownTotal * 100 : 0;
}

QString subcategoryShareText(double total, double breakdownTotal)
{
    const double share = subcategoryShare(total, breakdownTotal);
    // Tests the share before rounding, so 0.6 reads "<1%" and not "1%". A total of 0 goes on to
    // "0%". Each line is rounded by itself, so the shown shares need not add up to 100: three
    // equal lines read 33% each.
    if (share < 1 && total > 0) return QStringLiteral("<1%");
    return QString::number(qint64(pennrook::currency::roundHalfAwayFromZero(share, 0))) + u'%';
}

QString transactionCountText(qsizetype count)
{
    if (count == 0) return locale::localize(u"budget.noTransactionsShort");
    if (count == 1) return locale::localize(u"budget.transactionCountOne");
    return locale::localize(u"budget.transactionCount", {{u"n", qint64(count)}});
}

QList<int> availableYears(const QList<spending::SpendingDisplayEntry>& entries, int openedYear)
{
    // Starting with the opened year keeps the list from being empty and offers that year even
    // without entries. The set drops repeats: entries of 2024, 2022 and 2024 with 2023 opened give
    // 2024, 2023, 2022.
    QSet<int> years{openedYear};
    for (const spending::SpendingDisplayEntry& e : entries)
        if (const auto year = detailYearOf(e.date())) years.insert(*year);
    QList<int> result(years.begin(), years.end());
    std::sort(result.begin(), result.end(), std::greater<>());
    return result;
}

std::optional<BudgetPeriod> periodForYear(const BudgetPeriod& openedOn, int year)
{
    if (openedOn.cycle != BudgetCycle::monthly) return std::nullopt;
    const QStringList pieces = openedOn.start.left(7).split(u'-');
    if (pieces.isEmpty()) return std::nullopt;
    // A start of "2024-03-01" leaves "03" as the last piece, and the year 2022 makes it "2022-03".
    // A piece that is no month fails in forMonth, which returns nothing.
    return BudgetPeriod::forMonth(QString::asprintf("%04d", year) + u'-' + pieces.last());
}

std::optional<BudgetPeriod> selectedTrendMonth(const BudgetPeriod& openedOn, const std::optional<BudgetPeriod>& selected,
                                               const std::optional<QString>& monthKey)
{
    // A bar stands for a month, which is no period of a weekly or yearly sheet, so a click there
    // changes nothing.
    if (openedOn.cycle != BudgetCycle::monthly) return selected;
    if (!monthKey) return std::nullopt;
    const QDate day = parseDayKey(QString(*monthKey + QStringLiteral("-01")));
    if (!day.isValid()) return std::nullopt;
    return BudgetPeriod::containing(day, BudgetCycle::monthly);
}

QList<TrendPoint> trendMonthPoints(const QList<spending::SpendingDisplayEntry>& entries, int year)
{
    QHash<QString, double> sums;
    // Entries of other years are summed as well, but their keys are not looked up below and so do
    // not reach the points.
    for (const spending::SpendingDisplayEntry& e : entries) sums[e.date().left(7)] += e.amount;
    QList<TrendPoint> points;
    points.reserve(12);
    for (int m = 1; m <= 12; ++m) {
        // The month is padded to two digits to match the first seven characters of an entry's
        // date; "2024-3" would find no sum.
        const QString key = QString::asprintf("%04d-%02d", year, m);
        // A month without entries gets 0 instead of being skipped, so a point's index is its month
        // less one. monthChange relies on this to find the month before.
        points.append({key, m, sums.value(key, 0.0)});
    }
    return points;
}

int BudgetTrend::shownIndex(const std::optional<QString>& hovered, const QString& currentMonth) const
{
    const auto indexOf = [this](const QString& key) -> int {
        for (int i = 0; i < points.size(); ++i)
            if (points[i].monthKey == key) return i;
        return -1;
    };
    // A hovered key that these points do not hold, such as one of another year, falls through to
    // the active month.
    if (hovered)
        if (const int i = indexOf(*hovered); i >= 0) return i;
    if (const int i = indexOf(activeKey); i >= 0) return i;
    if (const int i = indexOf(currentMonth); i >= 0) return i;
    // With no points this is 0 - 1 = -1, which the callers test before they index.
    return int(points.size()) - 1;
}

std::optional<QString> BudgetTrend::focusKey(const std::optional<QString>& hovered, const QString& currentMonth) const
{
    // Checked before anything hovered, so that moving over other bars changes the summary but not
    // the highlighted bar.
    for (const TrendPoint& p : points)
        if (p.monthKey == activeKey) return activeKey;
    const int shown = shownIndex(hovered, currentMonth);
    if (shown < 0) return std::nullopt;
    return points[shown].monthKey;
}

std::optional<double> BudgetTrend::monthChange(const std::optional<QString>& hovered, const QString& currentMonth) const
{
    const int i = shownIndex(hovered, currentMonth);
    // Covers both -1 for no points and 0 for January, whose month before lies outside the year.
    if (i <= 0) return std::nullopt;
    const double previous = points[i - 1].total;
    if (previous == 0) return std::nullopt;
    // Dividing by the magnitude keeps the sign on the direction of the change: 100 to 150 gives
    // 50, and -50 to 50 gives 200 instead of -200.
    return (points[i].total - previous) / std::abs(previous) * 100;
}

std::optional<double> BudgetTrend::budgetLine() const
{
    if (!budget || *budget <= 0) return std::nullopt;
    for (const TrendPoint& p : points)
        if (p.monthKey == activeKey) return budget;
    return std::nullopt;
}

double BudgetTrend::yAxisTop() const
{
    double top = 0;
    for (const TrendPoint& p : points) top = std::max(top, p.total);
    if (const auto line = budgetLine()) top = std::max(top, *line);
    // A largest value of 100 gives 112. Starting from 0 ignores negative totals, and the fallback
    // of 1 keeps the scale from having no height.
    return top > 0 ? top * 1.12 : 1;
}

BudgetTrend makeTrend(const QList<spending::SpendingDisplayEntry>& entries, int year, const BudgetPeriod& current,
                      const BudgetPeriod& openedOn, double budget)
{
    BudgetTrend t;
    t.points = trendMonthPoints(entries, year);
    // The active month follows the period now shown, while the budget line depends on the cycle
    // the sheet was opened on. A week that starts on 2024-02-26 marks February, even though it
    // ends in March.
    t.activeKey = current.start.left(7);
    if (budget > 0 && openedOn.cycle == BudgetCycle::monthly) t.budget = budget;
    return t;
}

QString trendChangeText(double change)
{
    const double magnitude = std::abs(change);
    // Catches infinity and NaN as well as figures too large to be read as a percent.
    if (!std::isfinite(magnitude) || magnitude > 1e18) return QStringLiteral("-%");
    // Tested on the unrounded value: 40 reads "40%", while 39.98 is not whole and keeps its
    // decimal, "40.0%". The sign is already gone, so the text alone does not tell a rise from a
    // fall.
    const bool whole = magnitude == pennrook::currency::roundHalfAwayFromZero(magnitude, 0);
    return pennrook::currency::MoneyNumberFormatters::format(magnitude, whole ? 0 : 1) + u'%';
}

}  // namespace pennrook::model::budgets
