#pragma once

#include "model/AppData.h"
#include "model/Clock.h"
#include "model/loans/InstallmentSchedule.h"
#include "model/loans/MortgageScheduleRows.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>
#include <optional>
#include <variant>

namespace pennrook::model {

// Where the schedule rows of loans come from. The bills pages pass the data store's caches, so a
// redraw never rebuilds a schedule of an unchanged loan.
struct LoanRowSources {
    std::function<QList<MortgageScheduleRows::MonthlyRow>(const Mortgage&)> mortgageRows;
    std::function<QList<InstallmentMonthlyRow>(const Installment&)> installmentRows;
};

// One loan payment of the month as the reminders and the bills lists show it.
struct UpcomingItem {
    QString id;
    QString name;
    QString category;  // "Mortgage" or "Installment"
    double amount = 0;
    QString dueLabel;
    qint64 daysLeft = 0;  // from today to the due date, negative once past

    bool operator==(const UpcomingItem&) const = default;
};

// The loan payments of this month still to be made, fewest days first (stable): for each mortgage,
// then each plan, with a balance left, its first unpaid row of this month. A loan without schedule
// rows is listed when its next due date falls in this month. The item id is the loan's id.
QList<UpcomingItem> upcomingLoanItems(const AppData& data, const LoanRowSources& rows, const Clock& clock);
// The loan payments of this month already paid, fewest days first (stable): every paid mortgage
// row of this month ("<id>-m<month>"), then every installment month paid by the user, not only by
// implication ("<id>-<row id>"); every loan takes part, whatever its balance.
QList<UpcomingItem> paidLoanItemsThisMonth(const AppData& data, const LoanRowSources& rows, const Clock& clock);

// A mortgage or installment payment of this month shown among the bills.
struct BillsLoanPayment {
    enum class Kind { mortgage, installment };

    UpcomingItem item;
    Kind kind = Kind::mortgage;
    QString loanId;
    bool isPaid = false;
    std::optional<QString> mortgageRowId;
    std::optional<InstallmentMonthlyRow> installmentRow;
    std::optional<QString> rowDate;
    QDate dueDate;  // today moved by item.daysLeft

    const QString& id() const { return item.id; }
    bool operator==(const BillsLoanPayment&) const = default;

    // The unpaid payments of this month with the rows they stand for (the rows a payment marks).
    static QList<BillsLoanPayment> all(const AppData& data, const LoanRowSources& rows, const Clock& clock);
    // The payments of this month already paid.
    static QList<BillsLoanPayment> paidThisMonth(const AppData& data, const LoanRowSources& rows, const Clock& clock);
};

// A row of the bills lists: a bill or a loan payment. Ids are prefixed by kind, so a bill and a
// loan never share one, and the unpaid and paid payment of one loan differ by their item ids.
struct BillsPayableRow {
    std::variant<Bill, BillsLoanPayment> value;

    const Bill* bill() const { return std::get_if<Bill>(&value); }
    const BillsLoanPayment* loan() const { return std::get_if<BillsLoanPayment>(&value); }
    // "bill-" + bill id, or "loan-" + the payment's item id.
    QString id() const;
    bool operator==(const BillsPayableRow&) const = default;
};

}  // namespace pennrook::model
