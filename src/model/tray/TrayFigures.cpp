#include "model/tray/TrayFigures.h"

#include "model/calendar/DueDates.h"
#include "model/bills/BillDueDates.h"
#include "model/bills/BillsDue.h"
#include "model/budgets/DailyAllowance.h"
#include "model/document/AppData.h"
#include "locale/Localize.h"

#include <QtCore/QSet>

#include <algorithm>

namespace pennrook::model::tray {

TrayFigures::Credit creditTotals(const QList<CreditLine>& lines, const CreditLineFigures& figures)
{
    TrayFigures::Credit credit;
    QSet<QString> groups;
    for (const CreditLine& line : lines) {
        if (line.type == CreditLineType::debitCard) continue;
        if (line.sharedLimitGroupId) {
            if (groups.contains(*line.sharedLimitGroupId)) continue;
            groups.insert(*line.sharedLimitGroupId);
        }
        const auto it = figures.byID.constFind(line.id);
        if (it == figures.byID.constEnd()) continue;
        credit.limit += it->limit;
        credit.used += it->blocked;
    }
    credit.remaining = credit.limit - credit.used;
    credit.fraction = credit.limit > 0 ? credit.used / credit.limit : 0;
    return credit;
}

double spentToday(const QList<spending::SpendingDisplayEntry>& rows, const std::optional<ExcludedCategories>& excluded,
                  QDate today)
{
    const QString key = calendar::dayKey(today);
    const QList<QString> none;
    const QList<QString>& skip = excluded ? excluded->expense : none;
    double sum = 0;
    for (const spending::SpendingDisplayEntry& row : rows)
        if (row.type == SpendingType::expense && row.date() == key && !skip.contains(row.category())) sum += row.amount;
    return sum;
}

int daysLeftInMonth(QDate today)
{
    const budgets::BudgetPeriod month = budgets::BudgetPeriod::containing(today, budgets::BudgetCycle::monthly);
    if (!month.contains(today)) return 0;
    return month.dayCount() - month.elapsedDays(today);
}

std::optional<double> safeToSpendPerDay(double budget, double spent, int daysLeft)
{
    if (!(budget > 0)) return std::nullopt;
    return budgets::dailyAllowance(budget, spent, daysLeft);
}

QList<TrayFigures::DueBill> upcomingBills(const QList<Bill>& bills, const calendar::Clock& clock)
{
    const QDate today = clock.today();
    const auto thisMonth = [&](QDate d) { return d.year() == today.year() && d.month() == today.month(); };
    QList<TrayFigures::DueBill> listed;
    for (const Bill& bill : bills) {
        // The current period's due date may lie before today: unpaid, it is overdue, and the next
        // occurrence (often next month) must not hide it.
        const QDate current = bills::currentDueDate(bill, clock);
        if (current < today && thisMonth(current) && !bills::isPaidFor(bill, current)) {
            listed.append({bill, current, calendar::daysBetween(today, current)});
            continue;
        }
        const QDate next = calendar::nextOccurrence(bill.frequency, bill.dueDay, bill.dueMonth, std::nullopt, clock);
        if (thisMonth(next) && !bills::isPaidFor(bill, next)) listed.append({bill, next, calendar::daysBetween(today, next)});
    }
    std::stable_sort(listed.begin(), listed.end(),
                     [](const TrayFigures::DueBill& a, const TrayFigures::DueBill& b) { return a.days < b.days; });
    if (listed.size() > kMaxBills) listed.resize(kMaxBills);
    return listed;
}

QString dueText(qint64 days)
{
    if (days == 1) return locale::localize(u"bills.dueTomorrow");
    if (days < 0) return locale::localize(u"bills.overdue");
    if (days == 0) return locale::localize(u"bills.dueToday");
    return locale::localize(u"bills.daysLeft", {{u"days", qint64(days)}});
}

TrayFigures make(const AppData& document, const CreditLineFigures& lineFigures,
                 const QList<spending::SpendingDisplayEntry>& displayRows, const calendar::Clock& clock, const pennrook::currency::FxRates& rates)
{
    const QDate today = clock.today();
    TrayFigures figures;
    figures.credit = creditTotals(document.creditLines, lineFigures);
    figures.spentToday = spentToday(displayRows, document.excludedCategories, today);
    const budgets::BudgetPeriod month = budgets::BudgetPeriod::containing(today, budgets::BudgetCycle::monthly);
    // Only the totals are read, which the order of the rows (by their labels among others) leaves
    // as they are.
    const budgets::BudgetFigures budget =
        budgets::BudgetFigures::make(document, displayRows, month, today, rates, locale::AppLanguage::en, {});
    figures.daysLeft = daysLeftInMonth(today);
    figures.safePerDay = safeToSpendPerDay(budget.budget, budget.spent, figures.daysLeft);
    figures.bills = upcomingBills(document.bills, clock);
    return figures;
}

}  // namespace pennrook::model::tray
