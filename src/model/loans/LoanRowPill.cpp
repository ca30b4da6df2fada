/*
 * Picks one pill for a schedule row through a chain of early returns, leaving the day reading and
 * the choice of due label to loanDueBadge.
 */
#include "model/loans/LoanRowPill.h"

#include "model/loans/LoanTexts.h"

#include "locale/Localize.h"

namespace pennrook::model::loans {

std::optional<LoanRowPillLook> loanRowPill(bool paid, const QString& date, bool isNext, bool impliedPaid,
                                           locale::AppLanguage language, const calendar::Clock& clock)
{
    using Tone = LoanRowPillLook::Tone;
    // impliedPaid changes only the tone of a paid row; for an unpaid row it has no effect.
    if (paid) return LoanRowPillLook{locale::localize(u"loans.paid", {}, language), impliedPaid ? Tone::neutral : Tone::success};
    if (const auto badge = loanDueBadge(date, language, clock)) return LoanRowPillLook{badge->text, Tone::danger};
    if (isNext) return LoanRowPillLook{locale::localize(u"loans.nextPayment", {}, language), Tone::accent};
    return std::nullopt;
}

}  // namespace pennrook::model::loans
