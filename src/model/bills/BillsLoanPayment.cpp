/*
 * Builds the loan payments listed among a month's bills, one list for those still due and one for
 * those already made. Both start from items the loans module supplies and join each one back to
 * its loan and schedule row. The due list joins by loan id and then by the loan's next due row,
 * while the paid list joins by an id made of loan and row together. A mortgage or installment item
 * whose row can't be found is still listed, with its row fields left empty.
 */
#include "model/bills/BillsLoanPayment.h"

#include "model/calendar/DueDates.h"
#include "model/document/AppData.h"
#include "model/loans/LoanNextDue.h"

#include <algorithm>

namespace pennrook::model::bills {

namespace {

// Serves as a prefix for row dates, so it matches only while those dates are written in the same
// form as the day key.
QString billsLoanMonthKey(const calendar::Clock& clock) { return calendar::dayKey(clock.today()).left(7); }

// The row a loan's next due stands for: the one its payment ticks.
template <class Row>
const Row* nextDueRow(const QList<Row>& rows, const std::optional<loans::LoanNextDue>& due)
{
    // A next due that names no row gives null, and the caller then leaves its row fields unset.
    if (!due || !due->rowId) return nullptr;
    // The result points into `rows`, so the caller must keep that list alive while it uses the
    // pointer; `all` holds each schedule in a local for this reason.
    for (const Row& row : rows)
        if (row.id == *due->rowId) return &row;
    return nullptr;
}

QDate loanPaymentDueDate(const calendar::UpcomingItem& item, const calendar::Clock& clock)
{
    // A negative `daysLeft` gives a date in the past: on 10 March, -3 gives 7 March. A sum outside
    // the range of QDate falls back to today.
    const QDate due = clock.today().addDays(item.daysLeft);
    return due.isValid() ? due : clock.today();
}

}  // namespace

QList<BillsLoanPayment> BillsLoanPayment::all(const AppData& data, const loans::LoanRowSources& rows, const calendar::Clock& clock)
{
    QList<BillsLoanPayment> payments;
    for (const calendar::UpcomingItem& item : loans::loanDueItemsThisMonth(data, rows, clock)) {
        BillsLoanPayment p;
        p.item = item;
        p.loanId = item.id;
        p.dueDate = loanPaymentDueDate(item, clock);
        // The category decides which list the id is looked up in, because here the item id is the
        // loan's own id.
        if (item.category == calendar::UpcomingCategory::mortgage) {
            p.kind = Kind::mortgage;
            const auto m = std::find_if(data.mortgages.cbegin(), data.mortgages.cend(),
                                        [&](const Mortgage& x) { return x.id == item.id; });
            if (m != data.mortgages.cend()) {
                // The same schedule is used to work out the next due and to search for its row, so
                // the row id found in one exists in the other.
                const QList<loans::MortgageMonthlyRow> schedule = rows.mortgageRows(*m);
                if (const auto* row = nextDueRow(schedule, loans::mortgageNextDue(*m, schedule, clock))) {
                    p.mortgageRowId = row->id;
                    p.rowDate = row->date;
                }
            }
        } else if (item.category == calendar::UpcomingCategory::installment) {
            p.kind = Kind::installment;
            const auto plan = std::find_if(data.installments.cbegin(), data.installments.cend(),
                                           [&](const Installment& x) { return x.id == item.id; });
            if (plan != data.installments.cend()) {
                const QList<loans::InstallmentMonthlyRow> schedule = rows.installmentRows(*plan);
                if (const auto* row = nextDueRow(schedule, loans::installmentNextDue(*plan, schedule, clock))) {
                    // An installment keeps a copy of the whole row, whereas a mortgage keeps only
                    // the row id.
                    p.installmentRow = *row;
                    p.rowDate = row->date;
                }
            }
        } else {
            // An item of any other category is dropped, since `kind` has no value for it.
            continue;
        }
        payments.append(std::move(p));
    }
    return payments;
}

QList<BillsLoanPayment> BillsLoanPayment::paidThisMonth(const AppData& data, const loans::LoanRowSources& rows,
                                                        const calendar::Clock& clock)
{
    const QString month = billsLoanMonthKey(clock);
    struct PaidMortgageRow {
        QString mortgageId;
        loans::MortgageMonthlyRow row;
    };
    struct PaidInstallmentRow {
        QString planId;
        loans::InstallmentMonthlyRow row;
    };
    // Keys must be spelled exactly like the ids of the paid items looked up below: mortgage "a1"
    // with month 3 becomes "a1-m3". A repeated key keeps the last row inserted.
    QHash<QString, PaidMortgageRow> mortgageRowsByKey;
    for (const Mortgage& m : data.mortgages)
        for (const auto& row : rows.mortgageRows(m))
            if (row.paid && row.date.startsWith(month))
                mortgageRowsByKey.insert(m.id + QStringLiteral("-m") + QString::number(row.month), {m.id, row});
    // Here the key is plan id, dash and row id, such as "p1-r2". Rows that are only implied to be
    // paid are left out, so an item for one would take the fallback branch.
    QHash<QString, PaidInstallmentRow> installmentRowsByKey;
    for (const Installment& plan : data.installments)
        for (const auto& row : rows.installmentRows(plan))
            if (row.paid && !row.impliedPaid && row.date.startsWith(month))
                installmentRowsByKey.insert(plan.id + QLatin1Char('-') + row.id, {plan.id, row});

    QList<BillsLoanPayment> payments;
    for (const calendar::UpcomingItem& item : loans::paidLoanItemsThisMonth(data, rows, clock)) {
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
            // With no row under this id, only the kind and the owner can be told. The kind comes
            // from the category, and the loan id starts as the item id in case no owner is found.
            p.kind = item.category == calendar::UpcomingCategory::mortgage ? Kind::mortgage : Kind::installment;
            p.loanId = item.id;
            // The dash belongs to the test: without it loan "a1" would also claim "a10-m3".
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
    // The variant has just these two alternatives, so `loan()` is dereferenced without a check
    // once `bill()` is null.
    if (const Bill* b = bill()) return QStringLiteral("bill-") + b->id;
    return QStringLiteral("loan-") + loan()->item.id;
}

}  // namespace pennrook::model::bills
