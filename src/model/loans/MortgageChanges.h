#pragma once

#include "model/document/AppDataFwd.h"
#include "model/document/Mortgage.h"
#include "model/document/SaveOverRecord.h"
#include "model/calendar/Clock.h"

#include "currency/FxRates.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace pennrook::model {
template <class Record>
class RecordPatch;
}  // namespace pennrook::model

namespace pennrook::model {

// The changes of a mortgage's repayment: a month of its schedule paid or unpaid, its rate schedule
// replaced, an extra principal payment added or removed. Each is a pure function of the document and
// values fixed before it runs (the creation stamp, a copy of the exchange rates, the clock whose
// zone dates the schedule); each runs on the document current when it is applied, so the paid state
// it reads is the latest one.
namespace loans {

// Values fixed when an operation starts.
struct MortgageContext {
    QString createdAt;        // the stamp of a record written
    pennrook::currency::FxRates rates;  // for the amount of a card payment in the card's own currency
    calendar::Clock clock;              // dates of the schedule (start date fallback, month ends)
};

inline const QString kMortgagePaymentCategory = QStringLiteral("mortgage_payment");
// Added to the property's name on the record of an extra principal payment, in every language.
inline const QString kMortgagePrepaymentSuffix = QStringLiteral(" \u00B7 extra principal");
inline constexpr qint64 kMaxMortgageScheduleMonths = 600;

// Flips month `rowId` ("m<month>") of the mortgage from the paid state the caller showed,
// `shownPaid`: a month shown unpaid is marked paid, one shown paid unpaid. Its four weeks are added
// to or removed from the paid ids, the remaining balance moves by the month's principal (kept between
// 0 and the original loan), and the payment record "mortgage-<id>-<rowId>" is written or removed.
// Nothing (the caller reports that nothing changed) when the mortgage, its schedule or the row is
// missing, or when the document no longer holds the month as shown: a second click, or another
// device that got there first, must not undo the payment the user just saw made.
std::optional<AppData> togglingMortgageMonthPaid(const AppData& data, const QString& mortgageId, const QString& rowId,
                                         bool shownPaid, const MortgageContext& context);

// The document with a new mortgage appended after the others.
AppData addingMortgage(const AppData& data, const Mortgage& mortgage);
// The mortgage form's save of an edit: what the form changed set on the stored mortgage with
// `mortgageId` as the document holds it when the save runs; the order of the list and everything
// else stay as they were. No schedule is rebuilt and no payment record touched: a month marked
// paid, a prepayment or a new rate schedule that came while the form was open (a sync, another
// window) stays, as does every field the form did not change. A mortgage deleted meanwhile is
// refused as such: it is not brought back.
SaveOverRecord savingMortgageEdits(const AppData& data, const QString& mortgageId, const RecordPatch<Mortgage>& edits);

// The months of a schedule: the sum of its periods' months, a period below one month counting as
// none (saturating; only compared with `kMaxMortgageScheduleMonths`).
qint64 totalMortgageMonths(const QList<MortgageSchedulePeriod>& periods);

// Replaces the mortgage's rate schedule and rebuilds its amortisation, keeping the paid weeks.
// Nothing (refused) when the mortgage is missing, the start date is not a real "yyyy-MM-dd" day,
// the periods are empty, longer than 600 months or
// shorter than the last paid month, or when paid months would change: start date or bank due day
// moved while weeks are paid, or a paid month falling into a period with other terms.
std::optional<AppData> savingMortgageSchedule(const AppData& data, const QString& mortgageId, const QString& startDate,
                                      qint64 bankDueDay, const QList<MortgageSchedulePeriod>& periods,
                                      const MortgageContext& context);

// The rate schedule as its sheet edits it: the start date, the bank's due day and the tiers.
struct RateScheduleFields {
    QString startDate;
    qint64 bankDueDay = 0;
    QList<MortgageSchedulePeriod> periods;
    bool operator==(const RateScheduleFields&) const = default;
};

// What the rate schedule sheet changed: the fields it opened with against the fields it holds now,
// as a change of the mortgage's schedule (nothing else of the mortgage takes part). A sheet opened
// on a mortgage without a schedule (`opened` none) makes the whole schedule.
RecordPatch<Mortgage> rateScheduleEdits(const std::optional<RateScheduleFields>& opened, const RateScheduleFields& current);

// The rate schedule sheet's save: what it changed laid over the schedule as the document holds it
// when the save runs, then saved as `savingMortgageSchedule` saves it, with its checks. `recordDeleted` when the mortgage is gone;
// none inside when the schedule is refused. `replaced`, when given, gets the rows of the schedule
// where the sheet's change replaced one made meanwhile (a sync, another window) that could not be
// put together with it, so that the change made meanwhile is gone ("schedule.periods": tiers changed
// on both sides in ways that do not merge tier by tier); empty when everything made meanwhile stays.
std::expected<std::optional<AppData>, SaveOverRecordError> savingRateScheduleEdits(const AppData& data, const QString& mortgageId,
                                                                                 const RecordPatch<Mortgage>& edits,
                                                                                 const MortgageContext& context,
                                                                                 QStringList* replaced = nullptr);

// Adds an extra principal payment: appended to the mortgage's prepayments, schedule rebuilt, balance
// lowered by the principal, payment record "mortgage-prepayment-<id>-<prepayment id>" of principal,
// penalty and fees written. Nothing (refused) when the mortgage is missing, the principal is negative
// or above the remaining balance, the mortgage already holds a prepayment with that id, or the date
// lies before the payment day of the last paid month.
std::optional<AppData> addingMortgagePrepayment(const AppData& data, const QString& mortgageId,
                                        const MortgagePrepayment& prepayment, const MortgageContext& context);

// Removes the stored prepayment with `prepaymentId`: schedule rebuilt, balance raised by its stored
// principal (at most the original loan), its payment record removed. Nothing (refused) when there is
// none or it lies before the payment day of the last paid month.
std::optional<AppData> deletingMortgagePrepayment(const AppData& data, const QString& mortgageId, const QString& prepaymentId,
                                          const MortgageContext& context);

}  // namespace loans

}  // namespace pennrook::model
