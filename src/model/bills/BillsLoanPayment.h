#pragma once

#include "model/document/AppDataFwd.h"
#include "model/document/Bill.h"
#include "model/calendar/Clock.h"
#include "model/loans/InstallmentSchedule.h"
#include "model/loans/MortgageScheduleRows.h"
#include "model/loans/LoanPaymentsOfMonth.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>
#include <variant>

namespace pennrook::model::bills {

// A mortgage or installment payment of this month shown among the bills.
struct BillsLoanPayment {
    enum class Kind { mortgage, installment };

    calendar::UpcomingItem item;
    Kind kind = Kind::mortgage;
    QString loanId;
    bool isPaid = false;
    std::optional<QString> mortgageRowId;
    std::optional<loans::InstallmentMonthlyRow> installmentRow;
    std::optional<QString> rowDate;
    QDate dueDate;  // today moved by item.daysLeft

    const QString& id() const { return item.id; }
    bool operator==(const BillsLoanPayment&) const = default;

    // The loan payments due by the end of this month, an overdue one of an earlier month included,
    // with the rows they stand for (the rows a payment marks).
    static QList<BillsLoanPayment> all(const AppData& data, const loans::LoanRowSources& rows, const calendar::Clock& clock);
    // The payments of this month already paid.
    static QList<BillsLoanPayment> paidThisMonth(const AppData& data, const loans::LoanRowSources& rows, const calendar::Clock& clock);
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

}  // namespace pennrook::model::bills
