/*
 * Applies changes to mortgages and returns a new document, leaving the one passed in as it was.
 * The payment operations share one path: find the mortgage, refuse before anything is built, edit
 * a copy, put it back, then write or remove the payment record on that result, so that balance,
 * schedule and record arrive in one document. Months already paid limit what a new schedule or a
 * prepayment may touch. Edits of the rate schedule travel as a patch from rateScheduleEdits to
 * savingRateScheduleEdits, which hands the merged fields to savingMortgageSchedule for the final
 * checks.
 */
#include "model/loans/MortgageChanges.h"

#include "model/document/AppData.h"
#include "model/document/RecordPatch.h"

#include "model/loans/LoanPaymentRecords.h"
#include "model/loans/MortgageRemoval.h"
#include "model/loans/MortgageScheduleRows.h"
#include "model/loans/RateScheduleDrafts.h"
#include "model/document/StateValidation.h"

#include <cmath>

namespace pennrook::model::loans {

namespace {

// The pointer leads into data's own list, so it is valid only while data lives and its list is
// unchanged; callers copy the mortgage before editing. The first match wins, and null means no
// such id.
const Mortgage* findMortgage(const AppData& data, const QString& id)
{
    for (const Mortgage& m : data.mortgages)
        if (m.id == id) return &m;
    return nullptr;
}

AppData replacingMortgages(const AppData& data, const Mortgage& updated)
{
    // The loop works on a copy of the list, and each entry with the id is overwritten whole. An id
    // that matches none gives back an equal list.
    QList<Mortgage> mortgages = data.mortgages;
    for (Mortgage& m : mortgages)
        if (m.id == updated.id) m = updated;
    return data.withMortgages(std::move(mortgages));
}

// The balance rule of the loan: never below 0 (a balance that is no number counts as 0) and never
// above what was borrowed.
double boundedBalance(double balance, double originalLoan)
{
    // Written as a negated >= because each comparison with NaN is false: balance < 0 would let NaN
    // through. With an original loan of 1000, -50 becomes 0 and 1200 becomes 1000.
    if (!(balance >= 0)) balance = 0;
    if (balance > originalLoan) balance = originalLoan;
    return balance;
}

MortgageSchedule rebuiltWith(const Mortgage& m, const QList<MortgagePrepayment>& prepayments, const calendar::Clock& clock)
{
    // Dereferenced without a test, so callers must check that the mortgage has a schedule. Start
    // date, due day, tiers and paid ids are passed on as stored; only the prepayments are new.
    const MortgageSchedule& s = *m.schedule;
    return rebuildMortgageSchedule(s.startDate, s.bankDueDay, s.periods, s.paidIds, prepayments, m.schedule,
                                         mortgageOpeningBalance(m), clock);
}

// Whether `date` lies before the payment day of the last paid month (texts compared in order).
bool beforeLastPaidMonth(const Mortgage& m, const QString& date, const calendar::Clock& clock)
{
    if (!m.schedule) return false;
    const auto last = lastPaidMortgageMonthDate(*m.schedule, clock);
    // Text order equals date order for zero-padded "yyyy-MM-dd" keys: "2025-03-31" < "2025-04-01".
    // The payment day itself does not count as before, and with no paid month nothing does.
    return last && date < *last;
}

}  // namespace

std::optional<AppData> togglingMortgageMonthPaid(const AppData& data, const QString& mortgageId, const QString& rowId,
                                         bool shownPaid, const MortgageContext& context)
{
    const Mortgage* found = findMortgage(data, mortgageId);
    if (!found || !found->schedule) return std::nullopt;
    const QList<MortgageMonthlyRow> rows = mortgageMonthlyRows(*found, context.clock);
    const auto row = std::find_if(rows.cbegin(), rows.cend(), [&](const auto& r) { return r.id == rowId; });
    if (row == rows.cend()) return std::nullopt;

    // A screen that shows an older state would otherwise undo what it has not shown yet.
    if (row->paid != shownPaid) return std::nullopt;
    const bool pay = !row->paid;
    // One call yields both the new paid ids and the signed change of principal, so the two cannot
    // drift apart. The principal is added below whether the month is being paid or unpaid.
    const auto change = setMortgageRowPaid(pay, *row, found->schedule->paidIds);
    Mortgage updated = *found;
    updated.schedule->paidIds = change.paidIds;
    updated.remainingBalance = boundedBalance(found->remainingBalance + change.principalChange, found->originalLoan);
    const AppData withMortgage = replacingMortgages(data, updated);

    // The id is built from mortgage and row alone, so unmarking a month finds the record that
    // marking it wrote, without a stored link between them.
    const QString recordId = mortgagePaymentRecordId(mortgageId, rowId);
    if (!pay) return removingLoanPayment(withMortgage, recordId);
    const LoanPaymentRecord record{recordId,           row->date,  context.createdAt, found->propertyName,
                                            row->amount,        kMortgagePaymentCategory};
    return writingLoanPayment(withMortgage, found->paymentCreditLineId, record, context.rates);
}

AppData addingMortgage(const AppData& data, const Mortgage& mortgage)
{
    QList<Mortgage> mortgages = data.mortgages;
    mortgages.append(mortgage);
    return data.withMortgages(std::move(mortgages));
}

SaveOverRecord savingMortgageEdits(const AppData& data, const QString& mortgageId, const RecordPatch<Mortgage>& edits)
{
    QList<Mortgage> mortgages = data.mortgages;
    for (Mortgage& stored : mortgages) {
        if (stored.id != mortgageId) continue;
        // Leaving the loop here ends in the same recordDeleted as an id that is not found; the
        // copied list is dropped and nothing is saved.
        if (!edits.isFor(stored)) break;
        stored = edits.appliedTo(stored);
        return data.withMortgages(std::move(mortgages));
    }
    return std::unexpected(SaveOverRecordError::recordDeleted);
}

qint64 totalMortgageMonths(const QList<MortgageSchedulePeriod>& periods)
{
    qint64 sum = 0;
    for (const MortgageSchedulePeriod& p : periods) {
        // A tier below one month holds none, as in the rebuild, so it cannot offset a tier that is
        // too long. Saturate far beyond any accepted schedule, so absurd values cannot overflow.
        sum += std::clamp<qint64>(p.months, 0, 1'000'000);
        // The sum is at most 1,000,000 before each addition and a tier adds no more than that, so
        // the result never exceeds 2,000,000. Tiers of 24, -12 and 336 months give 360.
        if (sum > 1'000'000) return sum;
    }
    return sum;
}

std::optional<AppData> savingMortgageSchedule(const AppData& data, const QString& mortgageId, const QString& startDate,
                                      qint64 bankDueDay, const QList<MortgageSchedulePeriod>& periods,
                                      const MortgageContext& context)
{
    const Mortgage* found = findMortgage(data, mortgageId);
    if (!found) return std::nullopt;
    // The schedule's dates all count from the start date: one that names no day cannot be saved.
    if (!StateValidation::isValidDayKey(startDate)) return std::nullopt;
    const qint64 months = totalMortgageMonths(periods);
    // 0 when there is no schedule, which makes the length check below pass for a first schedule.
    // With month 30 paid, tiers adding up to 24 months are refused, as paid months would fall
    // outside the schedule.
    const qint64 lastPaid = found->schedule ? lastPaidMortgageMonth(*found->schedule) : 0;
    const bool hasPaidWeeks = found->schedule && !found->schedule->paidIds.isEmpty();
    if (periods.isEmpty() || months > kMaxMortgageScheduleMonths || months < lastPaid) return std::nullopt;
    // Paid months are tied to their payment days, and both fields set those days; moving either
    // would shift months already paid. With no paid ids both may change freely.
    if (hasPaidWeeks && (startDate != found->schedule->startDate || bankDueDay != found->schedule->bankDueDay))
        return std::nullopt;
    if (found->schedule && !paidMortgageMonthsUnchanged(periods, *found->schedule)) return std::nullopt;

    Mortgage updated = *found;
    updated.schedule = plannedMortgageSchedule(*found, startDate, bankDueDay, periods, context.clock);
    // Only the schedule changes; every mortgage with the id takes it.
    QList<Mortgage> mortgages = data.mortgages;
    for (Mortgage& m : mortgages)
        if (m.id == mortgageId) m.schedule = updated.schedule;
    return data.withMortgages(std::move(mortgages));
}

namespace {

Mortgage withScheduleFields(const std::optional<RateScheduleFields>& fields)
{
    // A default mortgage carrying nothing but the schedule: both sides of the patch are built this
    // way, so they can differ only there. Without fields the schedule stays unset, which is what
    // makes the patch create a whole one.
    Mortgage m;
    if (fields) m.schedule = MortgageSchedule{fields->startDate, fields->bankDueDay, fields->periods, {}, {}, {}};
    return m;
}

}  // namespace

RecordPatch<Mortgage> rateScheduleEdits(const std::optional<RateScheduleFields>& opened, const RateScheduleFields& current)
{
    return RecordPatch<Mortgage>::between(withScheduleFields(opened), withScheduleFields(current));
}

std::expected<std::optional<AppData>, SaveOverRecordError> savingRateScheduleEdits(const AppData& data, const QString& mortgageId,
                                                                                 const RecordPatch<Mortgage>& edits,
                                                                                 const MortgageContext& context,
                                                                                 QStringList* replaced)
{
    // Cleared before the first return, so a caller reusing the list does not see rows from an
    // earlier save, even when this one fails.
    if (replaced) replaced->clear();
    const Mortgage* found = findMortgage(data, mortgageId);
    if (!found || !edits.isFor(*found)) return std::unexpected(SaveOverRecordError::recordDeleted);
    // The sheet's tiers are compared place by place with the stored ones as the sheet shows them,
    // split at the last paid month, so that each of its tiers meets the one it was opened on.
    Mortgage shown = *found;
    if (shown.schedule) shown.schedule->periods = shownRateTiers(*shown.schedule);
    QList<MergeCollision> collisions;
    // The collisions are reported before the schedule is checked, so replaced can hold rows
    // although the save is then refused.
    const Mortgage patched = edits.appliedTo(shown, collisions);
    if (replaced)
        for (const MergeCollision& c : collisions) replaced->append(c.key);
    // An inner none says that the schedule was refused, while the mortgage still exists; the error
    // is kept for a mortgage that is gone.
    if (!patched.schedule) return std::optional<AppData>();
    const MortgageSchedule& s = *patched.schedule;
    // Tiers the save leaves as they are stay as they are stored.
    const bool tiersKept = shown.schedule && s.periods == shown.schedule->periods;
    // Suppose a stored tier of 36 months is shown as 12 and 24 and only the due day was edited:
    // the stored single tier is passed on, so the split made for display is not saved. tiersKept
    // implies a stored schedule, which makes the dereference valid.
    return savingMortgageSchedule(data, mortgageId, s.startDate, s.bankDueDay, tiersKept ? found->schedule->periods : s.periods,
                                  context);
}

std::optional<AppData> addingMortgagePrepayment(const AppData& data, const QString& mortgageId,
                                        const MortgagePrepayment& prepayment, const MortgageContext& context)
{
    const Mortgage* found = findMortgage(data, mortgageId);
    if (!found) return std::nullopt;
    // A negative principal would raise the debt and book a negative payment.
    if (!(prepayment.principal >= 0)) return std::nullopt;
    // Equality passes, so a prepayment may clear the whole balance. The negated form also refuses
    // a balance that is NaN.
    if (!(found->remainingBalance >= prepayment.principal)) return std::nullopt;
    QList<MortgagePrepayment> prepayments = found->prepayments.value_or(QList<MortgagePrepayment>{});
    // A second prepayment with the same id would share its payment record with the first.
    if (std::any_of(prepayments.cbegin(), prepayments.cend(), [&](const auto& p) { return p.id == prepayment.id; }))
        return std::nullopt;
    if (beforeLastPaidMonth(*found, prepayment.date, context.clock)) return std::nullopt;

    prepayments.append(prepayment);
    Mortgage updated = *found;
    updated.prepayments = prepayments;
    // Rebuilt from the mortgage as found, with the new list handed over separately, so the opening
    // balance is worked out before the remaining balance is lowered.
    if (found->schedule) updated.schedule = rebuiltWith(*found, prepayments, context.clock);
    updated.remainingBalance = found->remainingBalance - prepayment.principal;
    if (!(updated.remainingBalance >= 0)) updated.remainingBalance = 0;
    const AppData withMortgage = replacingMortgages(data, updated);

    // The record holds all money paid out, while the balance fell by the principal alone: 5000
    // principal, 100 penalty and 25 fees record 5125 and lower the debt by 5000.
    const double cashOut = (prepayment.principal + prepayment.penaltyAmount) + prepayment.otherFees;
    const LoanPaymentRecord record{mortgagePrepaymentRecordId(mortgageId, prepayment.id),
                                            prepayment.date,
                                            context.createdAt,
                                            found->propertyName + kMortgagePrepaymentSuffix,
                                            cashOut,
                                            kMortgagePaymentCategory};
    return writingLoanPayment(withMortgage, found->paymentCreditLineId, record, context.rates);
}

std::optional<AppData> deletingMortgagePrepayment(const AppData& data, const QString& mortgageId, const QString& prepaymentId,
                                          const MortgageContext& context)
{
    const Mortgage* found = findMortgage(data, mortgageId);
    if (!found || !found->prepayments || found->prepayments->isEmpty()) return std::nullopt;
    const QList<MortgagePrepayment>& stored = *found->prepayments;
    // The iterator points into the list inside data, which is not modified; the removal below runs
    // on a copy, so entry can still be read for its principal afterwards.
    const auto entry = std::find_if(stored.cbegin(), stored.cend(), [&](const auto& p) { return p.id == prepaymentId; });
    if (entry == stored.cend()) return std::nullopt;
    if (beforeLastPaidMonth(*found, entry->date, context.clock)) return std::nullopt;

    QList<MortgagePrepayment> kept = stored;
    kept.removeIf([&](const MortgagePrepayment& p) { return p.id == prepaymentId; });
    Mortgage updated = *found;
    updated.prepayments = kept;
    if (found->schedule) updated.schedule = rebuiltWith(*found, kept, context.clock);
    updated.remainingBalance = found->remainingBalance + entry->principal;
    // With an original loan of 100000, a balance of 98000 and a principal of 5000, the sum of
    // 103000 is cut to 100000.
    if (updated.remainingBalance > found->originalLoan) updated.remainingBalance = found->originalLoan;
    return removingLoanPayment(replacingMortgages(data, updated),
                                        mortgagePrepaymentRecordId(mortgageId, prepaymentId));
}

}  // namespace pennrook::model::loans
