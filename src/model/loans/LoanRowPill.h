#pragma once

#include "model/calendar/Clock.h"

#include "locale/AppLanguage.h"

#include <QtCore/QString>

#include <optional>

namespace pennrook::model::loans {

// The status pill at the end of a schedule row: at most one label, paid before a due badge before
// "Next payment", so an unpaid next payment that is overdue says "Overdue".
struct LoanRowPillLook {
    enum class Tone { neutral, success, danger, accent };
    QString text;
    Tone tone = Tone::neutral;
    bool operator==(const LoanRowPillLook&) const = default;
};

// Nothing when the row is unpaid, not due and not next (also for a date that names no day).
std::optional<LoanRowPillLook> loanRowPill(bool paid, const QString& date, bool isNext, bool impliedPaid,
                                           locale::AppLanguage language, const calendar::Clock& clock);

}  // namespace pennrook::model::loans
