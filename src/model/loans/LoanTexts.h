#pragma once

#include "model/calendar/Clock.h"
#include "model/document/Installment.h"
#include "model/document/Mortgage.h"
#include "model/loans/InstallmentSchedule.h"

#include "locale/AppLanguage.h"

#include <QtCore/QDate>
#include <QtCore/QString>

#include <optional>

namespace pennrook::currency {
struct MoneyDisplay;
}

namespace pennrook::model {

struct CreditLine;

namespace loans {

// The texts of the loans pages: day keys read and written, the due badges and status, and the
// one-line summaries of mortgages and installment plans. List rows call these on every redraw, so
// the day parser is one plain reading and the date formatters are made once per locale and
// template (the ICU cache). The language, the clock and the money settings come from the caller;
// nothing here reads a global.
//
// Day keys are read by their first 10 characters ("2025-03-01T10:00:00" is the 1st of March); a
// key that does not name a real day never raises an error.

// The day a key names, or nothing.
std::optional<QDate> loanDayKeyDate(const QString& key);
// Whole days from today to the key's day: negative for a past day, 0 today; nothing for no day.
std::optional<qint64> loanDaysUntil(const QString& key, const calendar::Clock& clock);

// The badge beside a payment that is due: overdue (a past day) or due today. The view gives both
// the danger colour.
struct LoanDueBadge {
    enum class Kind { overdue, dueToday };
    Kind kind = Kind::overdue;
    QString text;
    bool operator==(const LoanDueBadge&) const = default;
};
// Nothing for a later day or a key that names no day.
std::optional<LoanDueBadge> loanDueBadge(const QString& key, locale::AppLanguage language, const calendar::Clock& clock);
// "Overdue", "Due today" or "3d left"; empty for a key that names no day.
QString loanDueStatusText(const QString& key, locale::AppLanguage language, const calendar::Clock& clock);

// The key's day written with the language's pattern for a date template ("yMMMd", "MMMd",
// "yMMMEd", "yMMM", "MMM", "dd"); the key itself, unchanged, when it names no day.
QString formatDayKey(const QString& key, const QString& dateTemplate, locale::AppLanguage language);
// "Mar 5" in the current year, "Mar 5, 2024" in any other.
QString shortDayKeyText(const QString& key, locale::AppLanguage language, const calendar::Clock& clock);

// The due day key of month `k` of a rate schedule, counted from its start month (0 is the start
// month), on the bank's due day capped at the month's length; empty when the start date names no
// day.
QString scheduleDueDayKey(const MortgageSchedule& schedule, qint64 k);

// "Fixed" or "Floating" for a rate tier, from its type or, for a tier stored without one, its label
// ("floating" looked for first); the rate as "6.25%" when neither tells.
QString ratePeriodTypeLabel(const MortgageSchedulePeriod& period, locale::AppLanguage language);

// The loans list's line under a mortgage: bank, next payment and due day (the weekday for a weekly
// mortgage).
QString mortgageRowSubtitle(const Mortgage& mortgage, locale::AppLanguage language,
                            const pennrook::currency::MoneyDisplay& money, const calendar::Clock& clock);
// The installments list's line under a plan: provider (the paying card's name for a plan stored
// without one), monthly amount and due day; it begins with the amount when there is no provider.
QString installmentRowSubtitle(const Installment& installment, const CreditLine* paymentCard,
                               locale::AppLanguage language, const pennrook::currency::MoneyDisplay& money);
// "Month 3 of 12": the position of the month due next (the last one once every month is paid) among
// the schedule's months, as the detail's "Next Payment: Month 3" counts it. A plan without schedule
// rows counts the months its amounts say are paid, and the remaining months.
QString installmentMonthOfText(const Installment& installment, const QList<InstallmentMonthlyRow>& rows,
                               locale::AppLanguage language);

}  // namespace loans

}  // namespace pennrook::model
