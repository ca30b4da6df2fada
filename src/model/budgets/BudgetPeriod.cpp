/*
 * Computes the calendar period of a budget cycle around a day as a pair of inclusive day keys, and
 * moves, counts, labels and lists such periods. containing() is the base: shifted() and forMonth()
 * go through it, so that the periods they compute span a whole cycle. Keys are compared as text
 * for order and read back by parseDayKey for date arithmetic, with a fallback where one does not
 * read. periodChoices builds its menu from these parts.
 */
#include "model/budgets/BudgetPeriod.h"

#include "locale/DateNames.h"
#include "locale/Localize.h"

#include <QtCore/QHashFunctions>
#include <QtCore/QSet>
#include <QtCore/QStringList>

#include <algorithm>

namespace pennrook::model::budgets {

namespace {

BudgetPeriod make(BudgetCycle cycle, QDate start, QDate end) { return {cycle, calendar::dayKey(start), calendar::dayKey(end)}; }

}  // namespace

BudgetPeriod BudgetPeriod::containing(QDate d, BudgetCycle cycle)
{
    switch (cycle) {
    case BudgetCycle::daily: return make(cycle, d, d);
    case BudgetCycle::weekly: {
        // dayOfWeek runs from 1 for Monday to 7 for Sunday, so Wednesday goes back 2 days, Sunday
        // 6 and Monday none.
        const QDate monday = d.addDays(1 - d.dayOfWeek());
        return make(cycle, monday, monday.addDays(6));
    }
    case BudgetCycle::monthly: {
        const QDate first(d.year(), d.month(), 1);
        // The day before the next month's first gives the right length without a table: 1 March
        // 2024 less one day is 29 February.
        return make(cycle, first, first.addMonths(1).addDays(-1));
    }
    case BudgetCycle::quarterly: {
        // Integer division finds the quarter: for August, (8 - 1) / 3 = 2, and 3 * 2 + 1 = 7, so
        // the quarter starts in July.
        const QDate first(d.year(), 3 * ((d.month() - 1) / 3) + 1, 1);
        return make(cycle, first, first.addMonths(3).addDays(-1));
    }
    case BudgetCycle::yearly: {
        const QDate first(d.year(), 1, 1);
        return make(cycle, first, first.addYears(1).addDays(-1));
    }
    }
    return make(cycle, d, d);
}

BudgetPeriod BudgetPeriod::shifted(int n) const
{
    const QDate s = parseDayKey(start);
    if (!s.isValid()) return *this;
    QDate moved;
    switch (cycle) {
    case BudgetCycle::daily: moved = s.addDays(n); break;
    // Widened before multiplying, so that a large `n` does not overflow an int.
    case BudgetCycle::weekly: moved = s.addDays(7 * qint64(n)); break;
    case BudgetCycle::monthly: moved = s.addMonths(n); break;
    case BudgetCycle::quarterly: moved = s.addMonths(3 * n); break;
    case BudgetCycle::yearly: moved = s.addYears(n); break;
    }
    // The end is worked out anew instead of being moved along, as lengths differ: January 2024
    // shifted by 1 gives 1 to 29 February. A move to an invalid date falls back to the period
    // around the old start.
    return containing(moved.isValid() ? moved : s, cycle);
}

int BudgetPeriod::dayCount() const
{
    const QDate s = parseDayKey(start);
    const QDate e = parseDayKey(end);
    // 1 and not 0 for keys that do not read, so that such a period still counts as one day.
    if (!s.isValid() || !e.isValid()) return 1;
    // Both ends count: from 1 to 31 March is 30 days apart, hence 31.
    return int(s.daysTo(e)) + 1;
}

int BudgetPeriod::elapsedDays(QDate day) const
{
    const QString t = calendar::dayKey(day);
    // Days outside the period are clamped, 0 before it and the full length after it. Inside, the
    // day itself counts, so the first day gives 1.
    if (t < start) return 0;
    if (end < t) return dayCount();
    const QDate s = parseDayKey(start);
    if (!s.isValid() || !day.isValid()) return dayCount();
    return int(s.daysTo(day)) + 1;
}

bool BudgetPeriod::contains(QDate day) const
{
    const QString t = calendar::dayKey(day);
    return !(t < start) && !(end < t);
}

size_t qHash(const BudgetPeriod& period, size_t seed)
{
    // periodChoices puts periods in a QSet, which needs equal periods to hash alike. A field that
    // the comparison ignores must not be added here.
    return qHashMulti(seed, int(period.cycle), period.start, period.end);
}


QString BudgetPeriod::label(locale::AppLanguage language) const
{
    const QDate s = parseDayKey(start);
    const QDate e = parseDayKey(end);
    // A key that does not read is shown as it stands rather than as a wrong date.
    if (!s.isValid() || !e.isValid()) return start;
    switch (cycle) {
    case BudgetCycle::daily: return locale::formatDate(s.month(), s.day(), s.year(), language);
    case BudgetCycle::weekly: return locale::formatDayRange(s, e, language);
    case BudgetCycle::monthly: return locale::formatMonthYear(s.month(), s.year(), language);
    case BudgetCycle::quarterly:
        return locale::localize(u"budget.quarterLabel",
                                {{u"quarter", QString::number((s.month() - 1) / 3 + 1)}, {u"year", QString::number(s.year())}},
                                language);
    case BudgetCycle::yearly: return locale::formatYear(s.year(), language);
    }
    return start;
}

QList<QString> BudgetPeriod::labelsOfYear(int year, locale::AppLanguage language)
{
    QList<QString> labels;
    const QString last = calendar::dayKey(QDate(year, 12, 31));
    for (const BudgetCycle cycle : allBudgetCycles) {
        // A day is named by its month and its day of the month: the 28th is as wide as any day of
        // its month.
        if (cycle == BudgetCycle::daily) {
            for (int month = 1; month <= 12; ++month) labels.append(containing(QDate(year, month, 28), cycle).label(language));
            continue;
        }
        // The first week may start in the year before, as it is the one holding 1 January. The
        // last is the one that starts on or before 31 December.
        for (BudgetPeriod p = containing(QDate(year, 1, 1), cycle); p.start <= last; p = p.shifted(1)) {
            labels.append(p.label(language));
            // An empty start sorts before `last`, and shifted() returns such a period unchanged,
            // so the loop would never end without this.
            if (p.start.isEmpty()) break;
        }
    }
    labels.removeDuplicates();
    return labels;
}

std::optional<BudgetPeriod> BudgetPeriod::forMonth(const QString& monthKey)
{
    // parseDayKey reads only the first ten characters, so a full day key works too:
    // "2024-03-15-01" is read as 15 March and gives March.
    const QString firstDay = monthKey + QStringLiteral("-01");
    const QDate first = parseDayKey(firstDay);
    if (!first.isValid()) return std::nullopt;
    return containing(first, BudgetCycle::monthly);
}

QDate parseDayKey(QStringView text)
{
    const QString head = text.left(10).toString();
    const QStringList pieces = head.split(QLatin1Char('-'), Qt::SkipEmptyParts);
    if (pieces.size() != 3) return {};
    int parts[3];
    for (int i = 0; i < 3; ++i) {
        QString piece = pieces[i];
        // One leading plus is accepted, as in "+2024-03-01", though it uses up one of the ten
        // characters and so cuts the day to "0", which is no valid date.
        if (piece.startsWith(QLatin1Char('+'))) piece.remove(0, 1);
        if (piece.isEmpty()) return {};
        // Stricter than toInt, which would let spaces around the digits pass. Padding is not
        // required: "2024-3-1" reads as 1 March.
        for (const QChar c : piece)
            if (c < u'0' || c > u'9') return {};
        bool ok = false;
        parts[i] = piece.toInt(&ok);
        if (!ok) return {};
    }
    // QDate checks the calendar itself, so 2024-02-30 gives an invalid date, which callers detect
    // with isValid().
    return QDate(parts[0], parts[1], parts[2]);
}

QString periodKey(const BudgetPeriod& period) { return budgetPeriodKey(period.cycle, period.start); }

QString totalKey(const BudgetPeriod& period) { return overallBudgetKey(periodKey(period)); }

namespace {

// How many periods before the current one the menu reaches back, per cycle (months list the
// months that have budgets instead).
int budgetMenuFirstOffset(BudgetCycle cycle)
{
    // The menu runs from this offset up to 1, the next period: -14 gives 16 days, today and
    // tomorrow included.
    switch (cycle) {
    case BudgetCycle::daily: return -14;
    case BudgetCycle::weekly: return -8;
    case BudgetCycle::monthly: return 0;
    case BudgetCycle::quarterly: return -7;
    case BudgetCycle::yearly: return -4;
    }
    return 0;
}

}  // namespace

QList<BudgetPeriod> periodChoices(const BudgetPeriod& selected, const QList<Budget>& budgets, QDate today)
{
    const BudgetPeriod current = BudgetPeriod::containing(today, selected.cycle);
    QList<BudgetPeriod> choices;
    if (selected.cycle == BudgetCycle::monthly) {
        for (const Budget& budget : budgets) {
            QString month = budget.month;
            // With the prefix gone, the key of an overall budget reads as its month like that of a
            // category. A key that still gives no valid date is skipped by forMonth.
            month.remove(QStringLiteral("total:"));
            if (const auto period = BudgetPeriod::forMonth(month)) choices.append(*period);
        }
        choices.append(current);
        choices.append(current.shifted(1));
    } else {
        for (int k = budgetMenuFirstOffset(selected.cycle); k <= 1; ++k) choices.append(current.shifted(k));
    }
    // Added last and without a range check, so that the menu holds the selected period even when
    // it lies further back than the offsets reach.
    choices.append(selected);

    QList<BudgetPeriod> unique;
    QSet<BudgetPeriod> seen;
    for (const BudgetPeriod& period : std::as_const(choices)) {
        // Several budgets often share a month, and the current or selected period may be listed
        // already; the first of equal periods is kept.
        if (seen.contains(period)) continue;
        seen.insert(period);
        unique.append(period);
    }
    std::stable_sort(unique.begin(), unique.end(),
                     [](const BudgetPeriod& a, const BudgetPeriod& b) { return b.start < a.start; });
    return unique;
}

}  // namespace pennrook::model::budgets
