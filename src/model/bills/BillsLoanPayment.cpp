#include "model/bills/BillsLoanPayment.h"

#include "model/cards/DueDates.h"

#include <algorithm>

namespace pennrook::model {

namespace {

QString billsLoanMonthKey(const Clock& clock) { return dayKey(clock.today()).left(7); }

UpcomingItem loanItemOfDay(const QString& id, const QString& name, const QString& category, double amount,
                           const QString& date, const Clock& clock)
{
    return {id, name, category, amount, DueDates::dayKeyLabel(date, clock), DueDates::daysUntilDayKey(date, clock)};
}

void sortLoanItemsByDaysLeft(QList<UpcomingItem>& items)
{
    std::stable_sort(items.begin(), items.end(),
                     [](const UpcomingItem& a, const UpcomingItem& b) { return a.daysLeft < b.daysLeft; });
}

// A loan without schedule rows: its next due date on or after today, when that is this month.
std::optional<QString> unscheduledDueThisMonth(BillFrequency frequency, qint64 dueDay, const Clock& clock)
{
    const QDate due = DueDates::nextOccurrence(frequency, dueDay, std::nullopt, std::nullopt, clock);
    const QDate today = clock.today();
    if (!due.isValid() || due.year() != today.year() || due.month() != today.month()) return std::nullopt;
    return dayKey(due);
}

template <class Row>
const Row* firstUnpaidLoanRowOfMonth(const QList<Row>& rows, const QString& monthKey)
{
    for (const Row& row : rows)
        if (!row.paid && row.date.startsWith(monthKey)) return &row;
    return nullptr;
}

QDate loanPaymentDueDate(const UpcomingItem& item, const Clock& clock)
{
    const QDate due = clock.today().addDays(item.daysLeft);
    return due.isValid() ? due : clock.today();
}

const QString kLoanMortgageCategory = QStringLiteral("Mortgage");
const QString kLoanInstallmentCategory = QStringLiteral("Installment");

}  // namespace

QList<UpcomingItem> upcomingLoanItems(const AppData& data, const LoanRowSources& rows, const Clock& clock)
{
    const QString month = billsLoanMonthKey(clock);
    QList<UpcomingItem> items;
    for (const Mortgage& m : data.mortgages) {
        if (!(m.remainingBalance > 0)) continue;
        const QList<MortgageScheduleRows::MonthlyRow> schedule = rows.mortgageRows(m);
        if (schedule.isEmpty()) {
            const BillFrequency frequency = m.paymentFrequency == MortgagePaymentFrequency::weekly
                                                ? BillFrequency::weekly
                                                : BillFrequency::monthly;
            if (auto due = unscheduledDueThisMonth(frequency, m.dueDay, clock))
                items.append(loanItemOfDay(m.id, m.propertyName, kLoanMortgageCategory,
                                           mortgageNextPaymentAmount(m, clock), *due, clock));
        } else if (const auto* row = firstUnpaidLoanRowOfMonth(schedule, month)) {
            items.append(loanItemOfDay(m.id, m.propertyName, kLoanMortgageCategory, row->amount, row->date, clock));
        }
    }
    for (const Installment& plan : data.installments) {
        if (!(plan.remainingBalance > 0)) continue;
        const QList<InstallmentMonthlyRow> schedule = rows.installmentRows(plan);
        if (schedule.isEmpty()) {
            if (auto due = unscheduledDueThisMonth(BillFrequency::monthly, plan.dueDay, clock))
                items.append(loanItemOfDay(plan.id, plan.name, kLoanInstallmentCategory, plan.monthlyInstallment, *due,
                                           clock));
        } else if (const auto* row = firstUnpaidLoanRowOfMonth(schedule, month)) {
            items.append(loanItemOfDay(plan.id, plan.name, kLoanInstallmentCategory, row->amount, row->date, clock));
        }
    }
    sortLoanItemsByDaysLeft(items);
    return items;
}

QList<UpcomingItem> paidLoanItemsThisMonth(const AppData& data, const LoanRowSources& rows, const Clock& clock)
{
    const QString month = billsLoanMonthKey(clock);
    QList<UpcomingItem> items;
    for (const Mortgage& m : data.mortgages)
        for (const auto& row : rows.mortgageRows(m))
            if (row.paid && row.date.startsWith(month))
                items.append(loanItemOfDay(m.id + QStringLiteral("-m") + QString::number(row.month), m.propertyName,
                                           kLoanMortgageCategory, row.amount, row.date, clock));
    for (const Installment& plan : data.installments)
        for (const auto& row : rows.installmentRows(plan))
            if (row.paid && !row.impliedPaid && row.date.startsWith(month))
                items.append(loanItemOfDay(plan.id + QLatin1Char('-') + row.id, plan.name, kLoanInstallmentCategory,
                                           row.amount, row.date, clock));
    sortLoanItemsByDaysLeft(items);
    return items;
}

QList<BillsLoanPayment> BillsLoanPayment::all(const AppData& data, const LoanRowSources& rows, const Clock& clock)
{
    const QString month = billsLoanMonthKey(clock);
    QList<BillsLoanPayment> payments;
    for (const UpcomingItem& item : upcomingLoanItems(data, rows, clock)) {
        BillsLoanPayment p;
        p.item = item;
        p.loanId = item.id;
        p.dueDate = loanPaymentDueDate(item, clock);
        if (item.category == kLoanMortgageCategory) {
            p.kind = Kind::mortgage;
            const auto m = std::find_if(data.mortgages.cbegin(), data.mortgages.cend(),
                                        [&](const Mortgage& x) { return x.id == item.id; });
            if (m != data.mortgages.cend()) {
                const QList<MortgageScheduleRows::MonthlyRow> schedule = rows.mortgageRows(*m);
                if (const auto* row = firstUnpaidLoanRowOfMonth(schedule, month)) {
                    p.mortgageRowId = row->id;
                    p.rowDate = row->date;
                }
            }
        } else if (item.category == kLoanInstallmentCategory) {
            p.kind = Kind::installment;
            const auto plan = std::find_if(data.installments.cbegin(), data.installments.cend(),
                                           [&](const Installment& x) { return x.id == item.id; });
            if (plan != data.installments.cend()) {
                const QList<InstallmentMonthlyRow> schedule = rows.installmentRows(*plan);
                if (const auto* row = firstUnpaidLoanRowOfMonth(schedule, month)) {
                    p.installmentRow = *row;
                    p.rowDate = row->date;
                }
            }
        } else {
            continue;
        }
        payments.append(std::move(p));
    }
    return payments;
}

QList<BillsLoanPayment> BillsLoanPayment::paidThisMonth(const AppData& data, const LoanRowSources& rows,
                                                        const Clock& clock)
{
    const QString month = billsLoanMonthKey(clock);
    struct PaidMortgageRow {
        QString mortgageId;
        MortgageScheduleRows::MonthlyRow row;
    };
    struct PaidInstallmentRow {
        QString planId;
        InstallmentMonthlyRow row;
    };
    QHash<QString, PaidMortgageRow> mortgageRowsByKey;
    for (const Mortgage& m : data.mortgages)
        for (const auto& row : rows.mortgageRows(m))
            if (row.paid && row.date.startsWith(month))
                mortgageRowsByKey.insert(m.id + QStringLiteral("-m") + QString::number(row.month), {m.id, row});
    QHash<QString, PaidInstallmentRow> installmentRowsByKey;
    for (const Installment& plan : data.installments)
        for (const auto& row : rows.installmentRows(plan))
            if (row.paid && !row.impliedPaid && row.date.startsWith(month))
                installmentRowsByKey.insert(plan.id + QLatin1Char('-') + row.id, {plan.id, row});

    QList<BillsLoanPayment> payments;
    for (const UpcomingItem& item : paidLoanItemsThisMonth(data, rows, clock)) {
        BillsLoanPayment p;
        p.item = item;
        p.isPaid = true;
        p.dueDate = loanPaymentDueDate(item, clock);
        if (const auto m = mortgageRowsByKey.constFind(item.id); m != mortgageRowsByKey.cend()) {
            p.kind = Kind::mortgage;
            p.loanId = m->mortgageId;
            p.mortgageRowId = m->row.id;
            p.rowDate = m->row.date;
        } else if (const auto i = installmentRowsByKey.constFind(item.id); i != installmentRowsByKey.cend()) {
            p.kind = Kind::installment;
            p.loanId = i->planId;
            p.installmentRow = i->row;
            p.rowDate = i->row.date;
        } else {
            p.kind = item.category == kLoanMortgageCategory ? Kind::mortgage : Kind::installment;
            p.loanId = item.id;
            const auto owns = [&](const QString& loanId) { return item.id.startsWith(loanId + QLatin1Char('-')); };
            if (p.kind == Kind::mortgage) {
                for (const Mortgage& m : data.mortgages)
                    if (owns(m.id)) { p.loanId = m.id; break; }
            } else {
                for (const Installment& plan : data.installments)
                    if (owns(plan.id)) { p.loanId = plan.id; break; }
            }
        }
        payments.append(std::move(p));
    }
    return payments;
}

QString BillsPayableRow::id() const
{
    if (const Bill* b = bill()) return QStringLiteral("bill-") + b->id;
    return QStringLiteral("loan-") + loan()->item.id;
}

}  // namespace pennrook::model
