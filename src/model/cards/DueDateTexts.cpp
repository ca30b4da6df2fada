// The due texts of bills and mortgages. The date and weekday names themselves belong to the
// language layer; these rules only choose which text and pass it the numbers.

#include "model/cards/DueDates.h"

#include "locale/DateNames.h"
#include "locale/Localize.h"

#include <algorithm>
#include <climits>

namespace pennrook::model {

namespace {

// Days are held in 64 bits: one beyond int's range becomes the nearest limit instead of wrapping
// round to a plausible day.
int toInt(qint64 v)
{
    return int(std::clamp<qint64>(v, INT_MIN, INT_MAX));
}

QString everyWeekday(qint64 weekday)
{
    return locale::localize(u"common.every", {{u"weekday", locale::weekdaySymbol(toInt(weekday))}});
}

}  // namespace

QString DueDates::billDueLabel(const Bill& bill, const Clock& clock)
{
    // A yearly bill without a month falls through to the date counted from today.
    if (bill.frequency == BillFrequency::yearly && bill.dueMonth)
        return locale::formatDayMonth(toInt(*bill.dueMonth), toInt(bill.dueDay));
    if (bill.frequency == BillFrequency::weekly) return everyWeekday(bill.dueDay);
    const QDate d = clock.today().addDays(daysUntilNextDue(bill, clock));
    // A count that carries today past the dates QDate can hold leaves no month to name, so the due
    // day is shown with month 1.
    if (!d.isValid()) return locale::formatDayMonth(1, toInt(bill.dueDay));
    return locale::formatDayMonth(d.month(), d.day());
}

// Reads a year-month-day key, dropping the year when it is the clock's: in 2025, "2025-03-07"
// passes month 3 and day 7. A key that does not split into three numbers comes back unchanged.
QString DueDates::dayKeyLabel(const QString& key, const Clock& clock)
{
    const auto pieces = QStringView(key).split(QLatin1Char('-'), Qt::SkipEmptyParts);
    if (pieces.size() != 3) return key;
    int numbers[3] = {};
    for (int i = 0; i < 3; ++i) {
        QStringView p = pieces[i];
        if (p.startsWith(QLatin1Char('+'))) p = p.mid(1);
        bool ok = !p.isEmpty();
        for (QChar c : p) ok = ok && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (!ok) return key;
        numbers[i] = p.toInt(&ok);
        // Digits alone can still overflow int, hence this second check.
        if (!ok) return key;
    }
    const auto [year, month, day] = numbers;
    if (year == clock.today().year()) return locale::formatDayMonth(month, day);
    return locale::formatDate(month, day, year);
}

QString DueDates::dayOfMonthLabel(qint64 day)
{
    return locale::localize(u"common.day", {{u"day", QString::number(day)}});
}

QString mortgageDueLabel(const Mortgage& mortgage)
{
    if (mortgage.paymentFrequency == MortgagePaymentFrequency::weekly) return everyWeekday(mortgage.dueDay);
    return DueDates::dayOfMonthLabel(mortgage.dueDay);
}

}  // namespace pennrook::model
