#pragma once

#include "interface/RecordSave.h"

#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtCore/QString>

namespace pennrook::model {
namespace loans { struct InstallmentMonthlyRow; }
struct Installment;
struct Mortgage;
struct MortgagePrepayment;
struct MortgageSchedulePeriod;
template <class Record>
class RecordPatch;
}  // namespace pennrook::model

namespace pennrook::app {

// What the loan pages and sheets do: mortgages, their schedules and prepayments, and instalments.
class LoanActions {
public:
    virtual ~LoanActions() = default;

    // Acts only while the month is as the caller shows it (`shownPaid`): marks it paid when shown
    // unpaid, unpaid when shown paid; false when the document holds it otherwise.
    virtual QCoro::Task<bool> recordMortgagePayment(QString rowId, bool shownPaid, QString mortgageId) = 0;
    // Acts only while the month is as `row` shows it.
    virtual QCoro::Task<bool> recordInstallmentPayment(model::loans::InstallmentMonthlyRow row, QString installmentId) = 0;
    // These two answer saved only when the change was applied, so their sheets can tell a refused
    // input from a saved one, and a mortgage deleted meanwhile (refused as such) from both. The
    // schedule's save lays what the rate schedule sheet changed (`model::loans::rateScheduleEdits`)
    // over the schedule as the document holds it.
    virtual QCoro::Task<RecordSaveResult> saveMortgageSchedule(QString mortgageId, model::RecordPatch<model::Mortgage> edits) = 0;
    virtual QCoro::Task<RecordSaveResult> addMortgagePrepayment(model::MortgagePrepayment prepayment, QString mortgageId) = 0;
    virtual QCoro::Task<bool> deleteMortgagePrepayment(model::MortgagePrepayment prepayment,
                                                       model::Mortgage mortgage) = 0;
    virtual QCoro::Task<bool> deleteMortgage(model::Mortgage mortgage) = 0;
    // Adds a new mortgage after the others; nothing is rebuilt.
    virtual QCoro::Task<bool> saveMortgage(model::Mortgage mortgage) = 0;
    // Sets what the mortgage form changed on the stored mortgage `mortgageId` as the document holds
    // it when the change runs (its schedule and prepayments stay the document's; nothing is
    // rebuilt); refused, storing nothing, when the mortgage is gone.
    virtual QCoro::Task<RecordSaveResult> saveMortgageEdits(QString mortgageId, model::RecordPatch<model::Mortgage> edits) = 0;
    virtual QCoro::Task<bool> deleteInstallment(model::Installment installment) = 0;
    // Adds a new plan after the others.
    virtual QCoro::Task<bool> saveInstallment(model::Installment installment) = 0;
    // Sets what the plan's form changed on the stored plan `planId` as the document holds it when
    // the change runs; refused, storing nothing, when the plan is gone.
    virtual QCoro::Task<RecordSaveResult> saveInstallmentEdits(QString planId, model::RecordPatch<model::Installment> edits) = 0;
};

}  // namespace pennrook::app
