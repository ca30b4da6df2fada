// Loan payments, a mortgage's repayment plan, and mortgages and instalment plans saved and deleted.
#include "app/AppModel.h"

#include "currency/FxContext.h"
#include "model/document/RecordDeletions.h"
#include "model/document/RecordPatch.h"
#include "model/loans/InstallmentRemoval.h"
#include "model/loans/InstallmentForm.h"
#include "model/loans/MortgageChanges.h"
#include "model/loans/MortgageRemoval.h"

namespace pennrook::app {

using Change = store::AppDataStore::Change;

namespace {

// Settles one moment for a change: the stamp, the rates, and a clock fixed at the present time in
// the same zone. Callers build it before handing the change over, so the change works with the
// moment of the action, whenever the commit runs it.
model::loans::MortgageContext loanContext(const model::calendar::Clock& clock)
{
    return {clock.nowStamp(), currency::FxContext::shared().rates(), model::calendar::Clock::fixed(clock.now(), clock.timeZone())};
}

// Ids are compared exactly; a document without mortgages gives false.
bool holdsMortgage(const model::AppData& data, const QString& id)
{
    return std::any_of(data.mortgages.cbegin(), data.mortgages.cend(), [&](const model::Mortgage& m) { return m.id == id; });
}

// A change of a stored mortgage that may refuse its input: a refusal because the mortgage is gone
// (deleted here or on another computer) is told apart from one of the input.
QCoro::Task<RecordSaveResult> changingStoredMortgage(DocumentActions& actions, QString mortgageId, Change change)
{
    // Shared because the change is moved into the commit, while the flag it sets must still be
    // readable here afterwards.
    auto gone = std::make_shared<bool>(false);
    Change watched = [mortgageId, change = std::move(change), gone](const model::AppData& d) -> std::optional<model::AppData> {
        *gone = !holdsMortgage(d, mortgageId);
        // The inner change never sees a document without the mortgage, so when it returns nothing,
        // the reason is something else.
        if (*gone) return std::nullopt;
        return change(d);
    };
    const bool saved = co_await actions.applyChange(std::move(watched));
    // Three results are possible: a commit gives true with no refusal, a missing mortgage gives
    // false with recordDeleted, and any other failure gives false with no refusal, which callers
    // may fill in, as saveMortgageSchedule does.
    co_return RecordSaveResult{saved, !saved && *gone ? std::optional(model::SaveOverRecordError::recordDeleted) : std::nullopt};
}

}  // namespace

// The paid state the screen showed goes along with the ids, so the toggle can take account of what
// the user saw and not only of what the document holds at the commit.
QCoro::Task<bool> AppModel::recordMortgagePayment(QString rowId, bool shownPaid, QString mortgageId)
{
    Change change = [rowId, shownPaid, mortgageId, context = loanContext(m_clock)](const model::AppData& d) {
        return model::loans::togglingMortgageMonthPaid(d, mortgageId, rowId, shownPaid, context);
    };
    co_return co_await applyChange(std::move(change));
}

// For a new mortgage: the whole record is added. Changes to a stored one go through
// saveMortgageEdits.
QCoro::Task<bool> AppModel::saveMortgage(model::Mortgage mortgage)
{
    Change change = [mortgage](const model::AppData& d) { return model::loans::addingMortgage(d, mortgage); };
    co_return co_await applyChange(std::move(change));
}

// Only the patch is captured, not a full mortgage, so it is applied to the record as the commit
// finds it. The result can say why a save was refused, which a plain bool could not.
QCoro::Task<RecordSaveResult> AppModel::saveMortgageEdits(QString mortgageId, model::RecordPatch<model::Mortgage> edits)
{
    RecordSaveChange change = [mortgageId, edits](const model::AppData& d) {
        return model::loans::savingMortgageEdits(d, mortgageId, edits);
    };
    auto saving = saveOverRecord(*this, std::move(change));
    co_return co_await std::move(saving);
}

QCoro::Task<bool> AppModel::recordInstallmentPayment(model::loans::InstallmentMonthlyRow row, QString installmentId)
{
    Change change = [row, installmentId, context = loanContext(m_clock)](const model::AppData& d) {
        // This function takes the parts of the context one by one, but they still come from a
        // single moment.
        return model::loans::setInstallmentRowsPaid(row, installmentId, d, context.createdAt, context.rates,
                                                       context.clock);
    };
    co_return co_await applyChange(std::move(change));
}

QCoro::Task<bool> AppModel::saveInstallment(model::Installment installment)
{
    Change change = [installment](const model::AppData& d) { return model::loans::addingInstallment(d, installment); };
    co_return co_await applyChange(std::move(change));
}

// Works as saveMortgageEdits does, for an instalment plan: a patch over the stored record, with a
// reason when it is refused.
QCoro::Task<RecordSaveResult> AppModel::saveInstallmentEdits(QString planId, model::RecordPatch<model::Installment> edits)
{
    RecordSaveChange change = [planId, edits](const model::AppData& d) {
        return model::loans::savingInstallmentEdits(d, planId, edits);
    };
    auto saving = saveOverRecord(*this, std::move(change));
    co_return co_await std::move(saving);
}

QCoro::Task<RecordSaveResult> AppModel::saveMortgageSchedule(QString mortgageId, model::RecordPatch<model::Mortgage> edits)
{
    // Tiers changed meanwhile in a way the sheet's tiers cannot be merged with (both changed how
    // many there are) would be replaced in silence: the save is refused and says so, the sheet's
    // tiers still in it.
    auto replacing = std::make_shared<bool>(false);
    Change change = [mortgageId, edits, context = loanContext(m_clock), replacing](const model::AppData& d) -> std::optional<model::AppData> {
        // Filled by the call below with what the save would overwrite; an empty list means the
        // edits fit the stored tiers.
        QStringList replaced;
        auto saved = model::loans::savingRateScheduleEdits(d, mortgageId, edits, context, &replaced);
        *replacing = saved && !replaced.isEmpty();
        // Returning nothing stops the commit, so the stored tiers stay as they are.
        if (*replacing) return std::nullopt;
        return saved ? *saved : std::nullopt;
    };
    auto saving = changingStoredMortgage(*this, mortgageId, std::move(change));
    RecordSaveResult result = co_await std::move(saving);
    // The helper knows only about a missing mortgage, so the conflict is added here. If the stored
    // tiers clash, it returns false with no refusal, and this line makes it changedMeanwhile; if
    // the mortgage is gone, the inner change is not run, the flag stays false and recordDeleted
    // stands.
    if (!result.saved && *replacing) result.refusal = model::SaveOverRecordError::changedMeanwhile;
    co_return result;
}

// Goes through the helper so that a mortgage deleted meanwhile is reported as such, and not as a
// prepayment that was turned down.
QCoro::Task<RecordSaveResult> AppModel::addMortgagePrepayment(model::MortgagePrepayment prepayment, QString mortgageId)
{
    Change change = [prepayment, mortgageId, context = loanContext(m_clock)](const model::AppData& d) {
        return model::loans::addingMortgagePrepayment(d, mortgageId, prepayment, context);
    };
    auto saving = changingStoredMortgage(*this, mortgageId, std::move(change));
    co_return co_await std::move(saving);
}

QCoro::Task<bool> AppModel::deleteMortgagePrepayment(model::MortgagePrepayment prepayment, model::Mortgage mortgage)
{
    // Only the two ids are taken from the records passed in; the rest is read from the document at
    // the commit.
    Change change = [prepaymentId = prepayment.id, mortgageId = mortgage.id,
                     context = loanContext(m_clock)](const model::AppData& d) {
        return model::loans::deletingMortgagePrepayment(d, mortgageId, prepaymentId, context);
    };
    co_return co_await applyChange(std::move(change));
}

QCoro::Task<bool> AppModel::deleteMortgage(model::Mortgage mortgage)
{
    // Its payments and prepayments go with it, wherever they were recorded.
    QList<QString> prepaymentIds;
    // The list is optional; a mortgage without one gives no ids, and the removal still runs. The
    // ids come from the mortgage as the caller holds it, not from the stored one.
    for (const model::MortgagePrepayment& p : mortgage.prepayments.value_or(QList<model::MortgagePrepayment>{}))
        prepaymentIds.append(p.id);
    Change change = [id = mortgage.id, prepaymentIds](const model::AppData& d) {
        return model::loans::removingMortgage(d, id, prepaymentIds);
    };
    co_return co_await applyChange(std::move(change));
}

QCoro::Task<bool> AppModel::deleteInstallment(model::Installment installment)
{
    // The plan is found again by its id, so an outdated copy from the screen is enough to delete
    // it.
    Change change = [id = installment.id](const model::AppData& d) { return model::loans::deletingInstallment(d, id); };
    co_return co_await applyChange(std::move(change));
}

}  // namespace pennrook::app
