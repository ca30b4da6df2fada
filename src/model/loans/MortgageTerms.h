#pragma once

#include "model/calendar/Clock.h"
#include "model/document/Mortgage.h"

#include "locale/AppLanguage.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace pennrook::model {

// Whether the terms a user types can be kept by the schedule they make: the mortgage sheets say so
// under their fields, in the schedule's own arithmetic (the rebuild's monthly interest and
// principal), instead of letting a loan that is never repaid, or repaid only in part, be saved in
// silence.
namespace loans {

// What a schedule leaves owing after its last month.
struct MortgageShortfall {
    double left = 0;           // principal still owed after the last instalment
    qint64 months = 0;         // the months of the schedule
    double firstInterest = 0;  // the interest of the first month
    // The first instalment does not even pay its month's interest: the balance never falls.
    bool coversNoPrincipal = false;
};

// The shortfall of the schedule that `periods` from `startKey` on make for `mortgage` (from its
// opening balance, with its paid months and extra payments), or nothing when it repays the loan.
std::optional<MortgageShortfall> mortgageShortfall(const Mortgage& mortgage, const QString& startKey, qint64 bankDueDay,
                                   const QList<MortgageSchedulePeriod>& periods, const calendar::Clock& clock);

// What the mortgage form says about the facts it would save.
struct MortgageFormConcerns {
    bool remainingAboveOriginal = false;  // a remaining balance above the original loan
    bool termBeyondSchedule = false;      // a term longer than a rate schedule can hold
    std::optional<MortgageShortfall> shortfall;   // of the schedule its rate sheet would start with
};

// A mortgage with a schedule keeps its terms in the schedule, so only the balances are looked at
// for it; one without is checked against the first tier its rate sheet would open with.
MortgageFormConcerns mortgageFormConcerns(const Mortgage& mortgage, const calendar::Clock& clock);

// What the sheets say: the shortfall of a schedule, and every concern of the form, one sentence
// each (empty for none).
QString mortgageShortfallText(const MortgageShortfall& shortfall, locale::AppLanguage language);
QString mortgageFormConcernsText(const MortgageFormConcerns& concerns, locale::AppLanguage language);

}  // namespace loans

}  // namespace pennrook::model
