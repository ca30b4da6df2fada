/*
 * Turns the points of a trend series into what the chart draws and what it answers to the pointer.
 * Positions handed out here count from 1, so position p stands for points[p - 1]. Both pointer
 * lookups take the number of drawn points, as statsPlottedCount works it out, so a point after
 * today cannot be picked. statsActivePoint goes by key instead of position, so a hover or pin
 * outlives a new list of points as long as its key is still there.
 */
#include "model/statistics/StatsViewValues.h"

#include "locale/DateNames.h"
#include "locale/FigureTexts.h"
#include "locale/Localize.h"

#include <algorithm>
#include <cmath>

namespace pennrook::model::statistics {

StatsSeriesTotals statsSeriesTotals(const QList<IncomeExpenseTrendPoint>& points)
{
    StatsSeriesTotals totals;
    for (const IncomeExpenseTrendPoint& p : points) {
        totals.income += p.income;
        totals.expense += p.expense;
    }
    return totals;
}

qsizetype statsPlottedCount(const QList<IncomeExpenseTrendPoint>& points)
{
    for (qsizetype i = 0; i < points.size(); ++i)
        if (points[i].isToday) return i + 1;
    return points.size();
}

double statsYUpperBound(const QList<IncomeExpenseTrendPoint>& points)
{
    double largest = 0;
    for (const IncomeExpenseTrendPoint& p : points) largest = std::max({largest, p.income, p.expense});
    // A value that is no number never wins std::max against 0, so the bound stays finite.
    return largest > 0 && std::isfinite(largest) ? largest * 1.1 : 1.0;
}

qsizetype statsPosition(const QList<IncomeExpenseTrendPoint>& points, const QString& key)
{
    for (qsizetype i = 0; i < points.size(); ++i)
        if (points[i].key == key) return i + 1;
    return 1;
}

QList<qsizetype> statsXAxisPositions(qsizetype count)
{
    QList<qsizetype> positions;
    if (count <= 0) return positions;
    // For 1 or 2 points the rounding gives 0, and without the lower limit of 1 the loop below
    // would never advance.
    const qsizetype step = std::max<qsizetype>(1, qsizetype(std::round(double(count) / 6)));
    for (qsizetype p = 1; p <= count; p += step) positions.append(p);
    // 28 days have step 5 and reach 26; the gap of 2 is within 5 / 2, so 28 replaces 26. With 30
    // days the gap is 4, so 26 stays and 30 follows.
    if (positions.last() != count) {
        // A last step too short to read is folded into the end.
        if (count - positions.last() <= step / 2) positions.removeLast();
        positions.append(count);
    }
    return positions;
}

std::optional<qsizetype> statsPositionIndex(double value, qsizetype plotted)
{
    if (plotted <= 0 || std::isnan(value)) return std::nullopt;
    // The clamp brings infinities into a range the integer cast can hold. It would let NaN
    // through, so that is turned away before.
    const double rounded = std::round(std::clamp(value, -1e9, 1e9));
    if (rounded < 2) return 1;
    return std::min(qsizetype(rounded), plotted);
}

std::optional<qsizetype> statsCategoryIndex(double value, qsizetype plotted, qsizetype all)
{
    // With 12 months, 2.4 lies in band 2 and gives position 3, while 11.5 is outside. When all is
    // 0 no value passes, so the clamp below never gets an upper limit under its lower one.
    if (!std::isfinite(value) || value < -0.5 || value >= double(all) - 0.5) return std::nullopt;
    const qsizetype index = std::clamp<qsizetype>(qsizetype(std::floor(value + 0.5)), 0, all - 1);
    if (index >= plotted) return std::nullopt;
    return index + 1;
}

std::optional<qsizetype> statsActivePoint(const QList<IncomeExpenseTrendPoint>& points,
                                          const std::optional<QString>& hovered, const std::optional<QString>& pinned)
{
    for (const std::optional<QString>* candidate : {&hovered, &pinned}) {
        if (!*candidate) continue;
        for (qsizetype i = 0; i < points.size(); ++i)
            if (points[i].key == **candidate) return i + 1;
    }
    return std::nullopt;
}

QString statsPointLabel(const IncomeExpenseTrendPoint& point, locale::AppLanguage language)
{
    // The shape of the key picks the form. A week's number comes from the label, its place in the
    // period, not from the key.
    const QList<QStringView> pieces = QStringView(point.key).split(u'-', Qt::SkipEmptyParts);
    if (pieces.size() == 2 && pieces[1].startsWith(u'W'))
        return locale::localize(u"spending.weekLabel", {{u"number", point.label}}, language);
    if (pieces.size() == 3) {
        bool monthOk = false, dayOk = false;
        const int month = pieces[1].toInt(&monthOk, 10);
        const int day = pieces[2].toInt(&dayOk, 10);
        if (monthOk && dayOk) return locale::formatDayMonth(month, day, language);
    }
    return locale::monthYearLabel(point.key, language);
}

budgets::BudgetPeriod statsBudgetPeriod(StatsPeriodKind kind, const QList<QString>& monthKeys, QDate today)
{
    const budgets::BudgetPeriod current = budgets::BudgetPeriod::containing(today, budgets::BudgetCycle::monthly);
    if (monthKeys.isEmpty()) return current;
    // Only the first key is read; one that names no month falls back to the current month.
    const std::optional<budgets::BudgetPeriod> first = budgets::BudgetPeriod::forMonth(monthKeys.first());
    if (!first) return current;
    if (kind == StatsPeriodKind::month) return *first;
    const QDate start = budgets::parseDayKey(first->start);
    if (!start.isValid()) return *first;
    return budgets::BudgetPeriod::containing(start, kind == StatsPeriodKind::quarter ? budgets::BudgetCycle::quarterly : budgets::BudgetCycle::yearly);
}

}  // namespace pennrook::model::statistics
