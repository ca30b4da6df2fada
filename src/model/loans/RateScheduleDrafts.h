#pragma once

#include "model/document/Mortgage.h"

#include "currency/MoneyText.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>
#include <optional>

namespace pennrook::model {

// The rate schedule as its sheet edits it: one draft per shown tier, texts as typed, and the
// checks of a save.
//
// Paid months never change. A stored tier that lies wholly in the paid months is a locked draft; a
// tier that straddles the last paid month shows as two drafts of the same terms, the paid part
// locked and the rest editable. The app refuses a schedule whose paid months do not keep exactly
// the stored label, rate, instalment and type, so a draft keeps the stored tier it shows: while
// its rate or instalment text still reads as the sheet first wrote it, the stored value is saved,
// not the value read back from the display text (which is rounded to cents at the display rate
// and would refuse every rate change made after the first payment).
namespace loans {

struct RateDraft {
    QString id;
    QString label;
    QString months;
    QString rate;
    QString monthlyAmount;
    MortgageRateType type = MortgageRateType::fixed;
    bool locked = false;
    std::optional<MortgageSchedulePeriod> stored;  // the stored tier this draft was made from
};

using MakeRateDraftId = std::function<QString()>;

// The rate text of a tier ("3.5", "7") and the instalment text (at the display rate, grouped).
QString tierRateText(double rate);
QString tierInstallmentText(double base, const pennrook::currency::MoneyDisplay& display);

// The tier a mortgage without a schedule starts its rate schedule with: fixed, over its term (at
// least a month), at its rate (0 without one) and its monthly instalment (four weekly ones for a
// mortgage paid weekly).
MortgageSchedulePeriod firstRateTier(const Mortgage& mortgage);
// The drafts the sheet opens with: the stored tiers split at the last paid month, or, without a
// schedule, one draft of the first tier.
QList<RateDraft> initialRateDrafts(const Mortgage& mortgage, const pennrook::currency::MoneyDisplay& display, const MakeRateDraftId& makeId);
// The stored tiers as the sheet shows them: each as long as the schedule holds it (none past its
// bound), and the tier the last paid month falls inside split there, its paid part first.
QList<MortgageSchedulePeriod> shownRateTiers(const MortgageSchedule& schedule);
// The start date and due day the sheet opens with: the stored ones, or, without a schedule, the
// first due date from today on and the mortgage's due day.
QDate initialFirstPaymentDate(const Mortgage& mortgage, QDate today);
qint64 initialBankDueDay(const Mortgage& mortgage);

// The first due date on or after `day`: the due day (at most the month's length) of its month, or
// of the next month when that day is already past. Instalments fall on the due day, so a schedule
// whose first payment is today or later never starts with an instalment already overdue.
QDate firstMortgageDueDate(QDate day, qint64 bankDueDay);
// The date the schedule is saved with and dates its periods from: the first due date from the
// first payment date on, or, while paid months hold the dates, the stored start as it is.
QDate mortgageScheduleStart(const Mortgage& mortgage, QDate firstPaymentDate, qint64 bankDueDay);
// The period a newly added draft starts as.
RateDraft newRateDraft(const QString& id);

// The day key of the first month of the draft at `index`: the start month moved on by the months
// of the drafts before it (text that does not read counts as 0), on the due day capped at the
// month's length.
QString rateEffectiveFromKey(const QList<RateDraft>& drafts, qsizetype index, QDate firstPaymentDate, qint64 bankDueDay);

// The tier a draft saves, or nothing when a field does not read: months 1 to 600, a rate from 0 to
// 100, an instalment above 0 and a label.
std::optional<MortgageSchedulePeriod> parseRateDraft(const RateDraft& draft, const pennrook::currency::MoneyDisplay& display);

// Why a field of the draft cannot be saved, with the field's name: the rate, the months, then the
// instalment; none while each reads or is still empty.
std::optional<QString> rateDraftIssue(const RateDraft& draft, const pennrook::currency::MoneyDisplay& display);
// The tiers to save, or nothing when the sheet must refuse: a draft that does not read, no drafts,
// more than 600 months, fewer months than are paid, or (with paid months) a moved start date or
// due day. `current` is the mortgage as the document holds it now.
std::optional<QList<MortgageSchedulePeriod>> ratePeriodsToSave(const QList<RateDraft>& drafts, const QString& startKey,
                                                           qint64 bankDueDay, const Mortgage& current,
                                                           const pennrook::currency::MoneyDisplay& display);

// Whether the start date and due day can no longer change.
bool mortgageDatesLocked(const Mortgage& mortgage);

}  // namespace loans

}  // namespace pennrook::model
