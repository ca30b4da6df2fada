#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtCore/QString>

namespace pennrook::model {
struct InstallmentMonthlyRow;
struct Installment;
struct Mortgage;
struct MortgagePrepayment;
struct MortgageSchedulePeriod;
}  // namespace pennrook::model

namespace pennrook::app {

// What the loan pages and sheets do: mortgages, their schedules and prepayments, and instalments.
class LoanActions {
public:
    virtual ~LoanActions() = default;

    // Toggles the month: the document decides whether it is paid now.
    virtual QCoro::Task<bool> recordMortgagePayment(QString rowId, QString mortgageId) = 0;
    // Acts only while the month is as `row` shows it.
    virtual QCoro::Task<bool> recordInstallmentPayment(model::InstallmentMonthlyRow row, QString installmentId) = 0;
    // These two answer true only when the change was applied, so their sheets can tell a refused
    // input from a saved one.
    virtual QCoro::Task<bool> saveMortgageSchedule(QString mortgageId, QString startDate, qint64 bankDueDay,
                                                   QList<model::MortgageSchedulePeriod> periods) = 0;
    virtual QCoro::Task<bool> addMortgagePrepayment(model::MortgagePrepayment prepayment, QString mortgageId) = 0;
    virtual QCoro::Task<bool> deleteMortgagePrepayment(model::MortgagePrepayment prepayment,
                                                       model::Mortgage mortgage) = 0;
    virtual QCoro::Task<bool> deleteMortgage(model::Mortgage mortgage) = 0;
    virtual QCoro::Task<bool> deleteInstallment(model::Installment installment) = 0;
    // Adds the plan, or replaces the plan holding its id.
    virtual QCoro::Task<bool> saveInstallment(model::Installment installment) = 0;
};

}  // namespace pennrook::app
