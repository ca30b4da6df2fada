#include "model/budgets/BudgetPeriod.h"

#include <QtCore/QStringList>

namespace pennrook::model {

namespace {

BudgetPeriod make(BudgetCycle cycle, QDate start, QDate end) { return {cycle, dayKey(start), dayKey(end)}; }

}  // namespace

BudgetPeriod BudgetPeriod::containing(QDate d, BudgetCycle cycle)
{
    switch (cycle) {
    case BudgetCycle::daily: return make(cycle, d, d);
    case BudgetCycle::weekly: {
        const QDate monday = d.addDays(1 - d.dayOfWeek());
        return make(cycle, monday, monday.addDays(6));
    }
    case BudgetCycle::monthly: {
        const QDate first(d.year(), d.month(), 1);
        return make(cycle, first, first.addMonths(1).addDays(-1));
    }
    case BudgetCycle::quarterly: {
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
    const QDate s = Budgets::parseDayKey(start);
    if (!s.isValid()) return *this;
    QDate moved;
    switch (cycle) {
    case BudgetCycle::daily: moved = s.addDays(n); break;
    case BudgetCycle::weekly: moved = s.addDays(7 * qint64(n)); break;
    case BudgetCycle::monthly: moved = s.addMonths(n); break;
    case BudgetCycle::quarterly: moved = s.addMonths(3 * n); break;
    case BudgetCycle::yearly: moved = s.addYears(n); break;
    }
    return containing(moved.isValid() ? moved : s, cycle);
}

int BudgetPeriod::dayCount() const
{
    const QDate s = Budgets::parseDayKey(start);
    const QDate e = Budgets::parseDayKey(end);
    if (!s.isValid() || !e.isValid()) return 1;
    return int(s.daysTo(e)) + 1;
}

int BudgetPeriod::elapsedDays(QDate day) const
{
    const QString t = dayKey(day);
    if (t < start) return 0;
    if (end < t) return dayCount();
    const QDate s = Budgets::parseDayKey(start);
    if (!s.isValid() || !day.isValid()) return dayCount();
    return int(s.daysTo(day)) + 1;
}

bool BudgetPeriod::contains(QDate day) const
{
    const QString t = dayKey(day);
    return !(t < start) && !(end < t);
}

namespace Budgets {

QDate parseDayKey(QStringView text)
{
    const QString head = text.left(10).toString();
    const QStringList pieces = head.split(QLatin1Char('-'), Qt::SkipEmptyParts);
    if (pieces.size() != 3) return {};
    int parts[3];
    for (int i = 0; i < 3; ++i) {
        QString piece = pieces[i];
        if (piece.startsWith(QLatin1Char('+'))) piece.remove(0, 1);
        if (piece.isEmpty()) return {};
        for (const QChar c : piece)
            if (c < u'0' || c > u'9') return {};
        bool ok = false;
        parts[i] = piece.toInt(&ok);
        if (!ok) return {};
    }
    return QDate(parts[0], parts[1], parts[2]);
}

QString periodKey(const BudgetPeriod& period) { return budgetPeriodKey(period.cycle, period.start); }

QString totalKey(const BudgetPeriod& period) { return overallBudgetKey(periodKey(period)); }

}  // namespace Budgets

}  // namespace pennrook::model
