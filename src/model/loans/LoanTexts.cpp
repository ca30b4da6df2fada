/*
 * Turns stored loan values into display strings. Day keys are read through loanDayKeyDate, and the
 * due-day functions build on the optional it returns, so an unreadable key ends as nothing, an
 * empty string or the key itself. The row subtitles format amounts with the caller's money
 * settings and place them in localized templates. No function here depends on an earlier call to
 * another.
 */
#include "model/loans/LoanTexts.h"

#include "model/document/CreditLineOperations.h"
#include "model/calendar/DueDates.h"
#include "model/loans/MortgageScheduleRows.h"

#include "currency/MoneyText.h"
#include "locale/DateNames.h"
#include "locale/FigureTexts.h"
#include "locale/IcuDates.h"
#include "locale/Localize.h"

#include <algorithm>
#include <cmath>

namespace pennrook::model::loans {

namespace {

// Far beyond any real month count, and exact in a double: what a counter shows for a monthly
// amount so close to zero that the months paid would not fit a number.
constexpr double kLoanTextMonthBound = 1e15;

qint64 boundedMonthCount(double value)
{
    // Converting a double outside qint64's range is undefined behaviour, so the value is clamped
    // before the cast. Clamping would let NaN through, hence this test first; it also turns
    // infinities into 0 rather than the bound.
    if (!std::isfinite(value)) return 0;
    return qint64(std::clamp(value, -kLoanTextMonthBound, kLoanTextMonthBound));
}

}  // namespace

std::optional<QDate> loanDayKeyDate(const QString& key)
{
    return parseMortgageDay(key);
}

std::optional<qint64> loanDaysUntil(const QString& key, const calendar::Clock& clock)
{
    const std::optional<QDate> day = loanDayKeyDate(key);
    if (!day) return std::nullopt;
    return clock.today().daysTo(*day);
}

std::optional<LoanDueBadge> loanDueBadge(const QString& key, locale::AppLanguage language, const calendar::Clock& clock)
{
    const std::optional<qint64> days = loanDaysUntil(key, clock);
    // Zero has to pass this test to reach the last return: yesterday gives -1 and overdue, today
    // 0, tomorrow 1 and no badge.
    if (!days || *days > 0) return std::nullopt;
    if (*days < 0) return LoanDueBadge{LoanDueBadge::Kind::overdue, locale::localize(u"bills.overdue", {}, language)};
    return LoanDueBadge{LoanDueBadge::Kind::dueToday, locale::localize(u"bills.dueToday", {}, language)};
}

QString loanDueStatusText(const QString& key, locale::AppLanguage language, const calendar::Clock& clock)
{
    const std::optional<qint64> days = loanDaysUntil(key, clock);
    if (!days) return {};
    if (*days < 0) return locale::localize(u"bills.overdue", {}, language);
    if (*days == 0) return locale::localize(u"bills.dueToday", {}, language);
    return locale::localize(u"bills.daysLeft", {{u"days", qint64(*days)}}, language);
}

QString formatDayKey(const QString& key, const QString& dateTemplate, locale::AppLanguage language)
{
    const std::optional<QDate> day = loanDayKeyDate(key);
    if (!day) return key;
    // One formatter per locale and template for the whole run: making one is what costs.
    return locale::icu::formatWithSkeleton(language.localeIdentifier(), dateTemplate, *day).value_or(key);
}

QString shortDayKeyText(const QString& key, locale::AppLanguage language, const calendar::Clock& clock)
{
    // The year is compared as text with the start of the key: in 2025, "2025-03-05" takes the
    // template without a year and "2024-03-05" the one with it.
    const QString year = QString::number(clock.today().year());
    return formatDayKey(key, key.startsWith(year) ? QStringLiteral("MMMd") : QStringLiteral("yMMMd"), language);
}

QString scheduleDueDayKey(const MortgageSchedule& schedule, qint64 k)
{
    const std::optional<QDate> start = loanDayKeyDate(schedule.startDate);
    if (!start) return {};
    const qint64 month = qint64(start->month()) + k;
    // daysInMonth takes the month counted from 0, hence month - 1, while date takes it from 1.
    // With a start in January 2025, k = 1 and due day 31, month is 2 and the day becomes min(31,
    // 28) = 28; uncapped, it would ask for 31 February.
    const qint64 day = std::min(schedule.bankDueDay, qint64(calendar::daysInMonth(start->year(), month - 1)));
    const QDate due = calendar::date(start->year(), month, day);
    return due.isValid() ? calendar::dayKey(due) : QString();
}

QString ratePeriodTypeLabel(const MortgageSchedulePeriod& period, locale::AppLanguage language)
{
    std::optional<MortgageRateType> type = period.type;
    if (!type) {
        if (period.label.contains(QLatin1String("floating"), Qt::CaseInsensitive))
            type = MortgageRateType::floating;
        else if (period.label.contains(QLatin1String("fixed"), Qt::CaseInsensitive))
            type = MortgageRateType::fixed;
    }
    // The bare rate stands in running text ("{type} active"): kept as one left-to-right run, so a
    // right-to-left sentence does not draw its sign before the number.
    if (!type) return QChar(0x2066) + locale::trimmedNumberText(period.rate) + u'%' + QChar(0x2069);
    return *type == MortgageRateType::floating ? locale::localize(u"loans.floatingRate", {}, language)
                                               : locale::localize(u"loans.fixedRate", {}, language);
}

QString mortgageRowSubtitle(const Mortgage& mortgage, locale::AppLanguage language,
                            const pennrook::currency::MoneyDisplay& money, const calendar::Clock& clock)
{
    // For a weekly mortgage the next payment is already the week's share.
    const QString amount = pennrook::currency::formatMoney(mortgageNextPaymentAmount(mortgage, clock), money);
    if (mortgage.paymentFrequency == MortgagePaymentFrequency::weekly) {
        // For a weekly mortgage dueDay is a weekday from 1 to 7, not a day of the month. Clamping
        // before the narrowing to int keeps weekdaySymbol in range: a stored 0 becomes 1, a 15
        // becomes 7.
        const int weekday = int(std::clamp<qint64>(mortgage.dueDay, 1, 7));
        return mortgage.bankName + QStringLiteral(" \u00B7 ") +
               locale::localize(u"loans.dueLabel",
                                {{u"amount", amount}, {u"due", locale::weekdaySymbol(weekday, language)}}, language);
    }
    const qint64 day = mortgage.schedule ? mortgage.schedule->bankDueDay : mortgage.dueDay;
    const QString due = locale::localize(u"common.date", {{u"day", QString::number(day)}}, language);
    return locale::localize(u"loans.perMonthDue", {{u"provider", mortgage.bankName}, {u"amount", amount}, {u"due", due}},
                            language);
}

QString installmentRowSubtitle(const Installment& installment, const CreditLine* paymentCard,
                               locale::AppLanguage language, const pennrook::currency::MoneyDisplay& money)
{
    // "-" is how a plan without provider is stored; the card that pays it names it instead.
    QString provider = installment.provider;
    // paymentCard may be null; the provider is then empty and the line is trimmed further down.
    if (provider == QLatin1String("-")) provider = paymentCard ? displayName(*paymentCard) : QString();
    const QString due = locale::localize(u"common.date", {{u"day", QString::number(installment.dueDay)}}, language);
    const QString amount = pennrook::currency::formatMoney(installment.monthlyInstallment, money);
    const QString text = locale::localize(
        u"loans.perMonthDue", {{u"provider", provider}, {u"amount", amount}, {u"due", due}}, language);
    // A line with a provider returns untouched, so the trimming below cannot eat into a name that
    // begins with a space or a dot.
    if (!provider.isEmpty()) return text;
    // Without a provider the line begins with the amount, not with a separator.
    qsizetype start = 0;
    while (start < text.size() && (text[start] == u' ' || text[start] == QChar(0x00B7))) ++start;
    return text.mid(start);
}

QString installmentMonthOfText(const Installment& installment, const QList<InstallmentMonthlyRow>& rows,
                               locale::AppLanguage language)
{
    if (!rows.isEmpty()) {
        // The first unpaid row in list order gives the position: with months 1 to 12 and the first
        // two paid, the text counts 3 of 12. Once all are paid find_if returns cend(), which must
        // not be dereferenced, so the last row stands in. The total relies on the last row holding
        // the highest month.
        const auto next = std::find_if(rows.cbegin(), rows.cend(), [](const InstallmentMonthlyRow& r) { return !r.paid; });
        const qint64 position = next != rows.cend() ? next->month : rows.last().month;
        return locale::localize(u"loans.monthOf",
                                {{u"paid", QString::number(position)}, {u"total", QString::number(rows.last().month)}}, language);
    }
    // Paid months are derived from money: 1200 in total, 900 remaining and 100 a month give
    // round(300 / 100) = 3, and 9 remaining months make the total 12. If the total or the monthly
    // amount is not above 0, paid stays 0 and nothing is divided.
    qint64 paid = 0;
    if (installment.totalAmount > 0 && installment.monthlyInstallment > 0)
        paid = boundedMonthCount(
            std::round((installment.totalAmount - installment.remainingBalance) / installment.monthlyInstallment));
    const qint64 total = paid + boundedMonthCount(double(installment.remainingMonths));
    return locale::localize(u"loans.monthOf", {{u"paid", QString::number(paid)}, {u"total", QString::number(total)}},
                            language);
}

}  // namespace pennrook::model::loans
