#pragma once

#include "model/calendar/Clock.h"
#include "model/document/KeptResults.h"
#include "model/loans/InstallmentSchedule.h"
#include "model/loans/LoanPaymentsOfMonth.h"
#include "model/loans/MortgageScheduleRows.h"

#include <QtCore/QList>
#include <QtCore/QString>

namespace pennrook::model {
struct AppData;
struct DocumentChanges;
}  // namespace pennrook::model

namespace pennrook::model::loans {

// The monthly rows of the document's loans, kept per loan: a mortgage's while its record is the same
// one field by field, a plan's while the plan is the same and the day has not changed (its rows
// start at today's due date). Kept in the account's `KeptResultsOwner`; GUI thread only.
class KeptLoanRows {
public:
    QList<MortgageMonthlyRow> mortgageRows(const Mortgage& mortgage, const calendar::Clock& clock);
    QList<InstallmentMonthlyRow> installmentRows(const Installment& installment, const calendar::Clock& clock);
    // Both, for the figures that read every loan's rows (the paid history, the months' payments).
    LoanRowSources sources(const calendar::Clock& clock);

    // A new document: the rows of the loans it no longer holds go.
    void follow(const AppData& before, const AppData& now, const DocumentChanges& changes);

    int builds() const { return m_mortgages.builds() + m_installments.builds(); }

private:
    KeptPerItem<QString, Mortgage, QList<MortgageMonthlyRow>> m_mortgages;
    KeptPerItem<QString, Installment, QList<InstallmentMonthlyRow>> m_installments;
    QString m_installmentsDay;  // the day the plans' rows were worked out on
};

}  // namespace pennrook::model::loans
