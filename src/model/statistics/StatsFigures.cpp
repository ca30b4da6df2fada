/*
 * Builds the statistics of one period from its spending entries: totals, wording, trend points,
 * groupings and insights. `StatsPeriod::make` pairs a period's month keys with those of the period
 * before, and `build` sums the two entry lists as they are given, so the caller must have picked
 * them for those months. Totals and the period phrase are worked out first because the insights
 * read them. Rounded figures pass through `statsWholeNumber`, which keeps them within a fixed
 * range.
 */
#include "model/statistics/StatsFigures.h"

#include "locale/Localize.h"
#include "model/categories/CategoryLabels.h"

#include <algorithm>
#include <cmath>

namespace pennrook::model::statistics {

namespace {

// Holds keys, not finished texts: `build` looks them up in the chosen language. They point at
// string literals, so copies own nothing.
struct StatsKindTexts {
    const char16_t* currentTitle;
    const char16_t* currentPhrase;
    const char16_t* previousPhrase;
};

StatsKindTexts statsKindTexts(StatsPeriodKind kind)
{
    switch (kind) {
    case StatsPeriodKind::month:
        return {u"spending.thisMonth", u"spending.periodPhraseThisMonth", u"spending.periodPhraseLastMonth"};
    case StatsPeriodKind::quarter:
        return {u"spending.thisQuarter", u"spending.periodPhraseThisQuarter", u"spending.periodPhraseLastQuarter"};
    case StatsPeriodKind::year:
        return {u"spending.thisYear", u"spending.periodPhraseThisYear", u"spending.periodPhraseLastYear"};
    }
    // Reached only by a value outside the enumeration, which gets the month's texts. The month
    // case returns inside the switch, so the recursion ends after one step.
    return statsKindTexts(StatsPeriodKind::month);
}

double statsExpenseSum(const QList<spending::SpendingDisplayEntry>& entries)
{
    double sum = 0;
    for (const spending::SpendingDisplayEntry& e : entries)
        if (e.type == SpendingType::expense) sum += e.amount;
    return sum;
}

}  // namespace

// Rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3. Clamping comes before the
// conversion, since converting a double outside the range of qint64 is undefined; infinities end
// at the limit. NaN is caught first because the clamp would let it through.
qint64 statsWholeNumber(double value)
{
    if (std::isnan(value)) return 0;
    const double limit = double(kStatsWholeLimit);
    return qint64(std::round(std::clamp(value, -limit, limit)));
}

qint64 statsSharePercent(double part, double whole)
{
    // Written as a negation so that a NaN whole is turned away along with zero and negative ones.
    if (!(whole > 0) || std::isnan(part)) return 0;
    const qint64 percent = statsWholeNumber(part / whole * 100);
    // A part that is neither nothing nor everything never reads as 0 or 100: 1 of 1000 rounds to 0
    // and becomes 1, 999 of 1000 rounds to 100 and becomes 99. Other parts keep their rounded
    // value, so 150 of 100 gives 150.
    if (part > 0 && part < whole) return std::clamp<qint64>(percent, 1, 99);
    return percent;
}

StatsSavingsRate statsSavingsRate(double income, double expense)
{
    // Without income above zero there is nothing to divide by, and the default result is returned.
    if (!(income > 0)) return {};
    const double rate = (income - expense) / income;
    // The percentage is given signed and as a magnitude: an income of 1000 with 1500 spent has a
    // rate of -0.5, so -50 and 50.
    return {true, rate, statsWholeNumber(rate * 100), statsWholeNumber(std::abs(rate) * 100)};
}

StatsPeriod StatsPeriod::make(StatsPeriodKind kind, qint64 offset, QDate today)
{
    // The period compared against lies one step earlier: offset -1 is paired with -2.
    return {kind, offset, statsMonthKeys(kind, offset, today), statsMonthKeys(kind, offset - 1, today)};
}

StatsFigures StatsFigures::build(const StatsPeriod& period, const QList<spending::SpendingDisplayEntry>& entries,
                                 const QList<spending::SpendingDisplayEntry>& previousEntries, const QList<CreditLine>& lines,
                                 const StatsContext& context)
{
    const locale::AppLanguage language = context.language;
    StatsFigures f;
    f.kind = period.kind;
    f.offset = period.offset;
    f.monthKeys = period.monthKeys;
    f.label = statsPeriodLabel(period.kind, period.monthKeys, language);
    f.entries = entries;
    for (const spending::SpendingDisplayEntry& e : entries) {
        (e.type == SpendingType::income ? f.income : f.expense) += e.amount;
        // Fees are summed apart and leave the income and expense totals as they are.
        if (e.adminFee()) f.adminFees += *e.adminFee();
    }

    const StatsKindTexts texts = statsKindTexts(period.kind);
    QString title;
    QString previousPhrase;
    // Only offset 0 can be worded as the current period with the last one behind it. Any other
    // offset names both periods by their labels.
    if (period.offset == 0) {
        title = locale::localize(texts.currentTitle, {}, language);
        f.phrase = locale::localize(texts.currentPhrase, {}, language);
        previousPhrase = locale::localize(texts.previousPhrase, {}, language);
        f.emptyText = locale::localize(u"spending.noStatsYet", {{u"period", f.phrase}}, language);
    } else {
        title = f.label;
        f.phrase = locale::localize(u"mac.statsInPeriod", {{u"period", f.label}}, language);
        previousPhrase = statsPeriodLabel(period.kind, period.previousMonthKeys, language);
        f.emptyText = locale::localize(u"mac.nothingRecorded", {{u"value", f.label}}, language);
    }
    f.netTitle = locale::localize(u"spending.netLabelTemplate", {{u"period", title}}, language);

    switch (period.kind) {
    case StatsPeriodKind::month: f.trendPoints = dailyTrendPoints(period.monthKeys, entries, context); break;
    case StatsPeriodKind::quarter: f.trendPoints = weeklyTrendPoints(period.monthKeys, entries, context); break;
    case StatsPeriodKind::year: f.trendPoints = monthlyTrendPoints(period.monthKeys, entries, context); break;
    }
    // Only the three lists are moved out; `biggestExpense` is still read from `groupings` further
    // down.
    StatsGroupings groupings = statsGroupings(entries, lines, context);
    f.buckets = std::move(groupings.buckets);
    f.frequentCategories = std::move(groupings.frequentCategories);
    f.frequentSubcategories = std::move(groupings.frequentSubcategories);

    // Insights, in this order: the biggest category, the change against the previous period, the pace.
    if (const auto& top = groupings.biggestExpense; top && f.expense > 0) {
        const qint64 percent = statsSharePercent(top->value, f.expense);
        const QString category = categories::categoryLabel(categories::CategoryKind::expense, top->category, language, context.renames);
        f.insights.append({QStringLiteral("flame.fill"), categories::expenseColor(),
                           locale::localize(u"spending.insightBiggestExpense",
                                            {{u"category", category},
                                             {u"percent", QString::number(percent)},
                                             {u"period", f.phrase}},
                                            language)});
    }
    const double previousExpense = statsExpenseSum(previousEntries);
    if (previousExpense > 0) {
        // This is the size of the change, its direction being told by the chosen text. Going from
        // 1000 to 1250 reads as up 25, while 1000 to 1004 rounds to 0 and adds no insight. The
        // check above keeps the divisor over zero.
        const qint64 percent = statsWholeNumber(std::abs(f.expense - previousExpense) / previousExpense * 100);
        if (percent != 0) {
            const bool up = previousExpense < f.expense;
            f.insights.append({up ? QStringLiteral("arrow.up.right") : QStringLiteral("arrow.down.right"),
                               up ? categories::expenseColor() : categories::incomeColor(),
                               locale::localize(up ? u"spending.insightExpenseTrendUp" : u"spending.insightExpenseTrendDown",
                                                {{u"percent", QString::number(percent)}, {u"period", previousPhrase}},
                                                language)});
        }
    }
    const qint64 days = periodDayCount(period.monthKeys, period.offset, context.today);
    const qint64 count = entries.size();
    // Both conditions matter: no entries means no pace to tell, and a day count below 1 would
    // spoil the division.
    if (count > 0 && days >= 1) {
        // Tenths of an entry per day: "3" when whole, else "2.5" with a point in every language.
        // Fewer than one in twenty days would read "about 0 a day": the pace is then told per
        // month (of 365.25 / 12 days), which a year's few entries never round to nothing.
        const auto tenthsText = [](qint64 tenths) {
            return tenths % 10 == 0 ? QString::number(tenths / 10) : QString::asprintf("%.1f", double(tenths) / 10);
        };
        // With 45 entries in 30 days this is 1.5, so 15 tenths and the text "1.5". With 3 entries
        // in 90 days it is about 0.033, which rounds to 0 tenths; the monthly pace is then about
        // 1.01, so 10 tenths and the text "1".
        const double perDay = double(count) / double(days);
        const qint64 dayTenths = statsWholeNumber(perDay * 10);
        const QString text =
            dayTenths > 0
                ? locale::localize(u"spending.insightTransactionFrequency",
                                   {{u"count", qint64(count)}, {u"perDay", tenthsText(dayTenths)}, {u"period", f.phrase}},
                                   language)
                : locale::localize(u"mac.statsTransactionFrequencyMonthly",
                                   {{u"count", qint64(count)},
                                    {u"perMonth", tenthsText(statsWholeNumber(perDay * 365.25 / 12 * 10))},
                                    {u"period", f.phrase}},
                                   language);
        f.insights.append({QStringLiteral("list.bullet"), std::nullopt, text});
    }
    return f;
}

}  // namespace pennrook::model::statistics
