/*
 * Works out what a bill list shows about a bill: its current period, whether that period is paid,
 * and the texts and tone drawn for it. The current due date comes first; its day key is looked up
 * among the bill's paid marks, and the days left together with that answer choose the status.
 * Nothing is kept between calls, so a result holds only for the day the clock gave. The text
 * functions depend on their arguments and the language alone.
 */
#include "model/bills/BillStatus.h"

#include "locale/DateNames.h"
#include "locale/Localize.h"
#include "model/calendar/DueDates.h"
#include "model/bills/BillDueDates.h"
#include "model/categories/CategoryLabels.h"
#include "model/document/AppData.h"

#include <algorithm>
#include <cstring>

namespace pennrook::model::bills {

using locale::localize;

namespace {

// Marks are appended as periods are paid, so the current one, when there, is near the end. An
// unpaid bill is checked against all of its years of marks on every redraw, so the texts are
// compared as raw code units, and a day key (the only length a period has) with a comparison of a
// fixed size the compiler writes out in place.
bool holdsBillPeriod(const std::optional<QList<QString>>& periods, const QString& id)
{
    // A bill without a list of marks counts as unpaid.
    if (!periods) return false;
    const qsizetype n = id.size();
    const QChar* wanted = id.constData();
    constexpr qsizetype kDayKeyLength = 10;
    if (n == kDayKeyLength) {
        // Each mark's text lies apart on the heap: asked for well ahead of its comparison.
        constexpr qsizetype ahead = 12;
        const QString* marks = periods->constData();
        for (qsizetype i = periods->size() - 1; i >= 0; --i) {
            // The walk goes down from the newest mark, so the text asked for is twelve places
            // nearer the front: with 30 marks, the first step (i = 29) asks for mark 17. Below i =
            // 12 there is none left to ask for, and the guard keeps the index from going negative.
            if (i >= ahead) __builtin_prefetch(marks[i - ahead].constData());
            // The length is tested first, so the fixed comparison of ten characters never reads
            // past a shorter mark.
            if (marks[i].size() == kDayKeyLength &&
                __builtin_memcmp(marks[i].constData(), wanted, size_t(kDayKeyLength) * sizeof(QChar)) == 0)
                return true;
        }
        return false;
    }
    // Keys of another length need equal length and equal text, so a mark that merely starts with
    // the key is no match.
    for (auto it = periods->crbegin(); it != periods->crend(); ++it)
        if (it->size() == n && std::memcmp(it->constData(), wanted, size_t(n) * sizeof(QChar)) == 0) return true;
    return false;
}

}  // namespace

bool hasPaidPeriod(const Bill& bill, const QString& periodId) { return holdsBillPeriod(bill.paidPeriods, periodId); }

// Both the key and the day count derive from `due`, so it is set first. Due March 5 with today
// March 8 gives an id ending in "-03-05" and daysLeft -3.
BillPeriod billPeriod(const Bill& bill, const calendar::Clock& clock)
{
    BillPeriod p;
    p.due = currentDueDate(bill, clock);
    p.id = calendar::dayKey(p.due);
    p.paid = holdsBillPeriod(bill.paidPeriods, p.id);
    p.daysLeft = calendar::daysBetween(clock.today(), p.due);
    return p;
}

bool isDueThisMonth(const BillPeriod& period, const calendar::Clock& clock)
{
    const QDate today = clock.today();
    // The year counts too: a yearly bill due next March is not due this March.
    return period.due.year() == today.year() && period.due.month() == today.month();
}

bool isDueThisMonth(const Bill& bill, const calendar::Clock& clock)
{
    const QDate due = currentDueDate(bill, clock);
    const QDate today = clock.today();
    return due.year() == today.year() && due.month() == today.month();
}

int currentDueDay(const Bill& bill, const calendar::Clock& clock)
{
    const QDate due = currentDueDate(bill, clock);
    // QDate gives day 0 for an invalid date; 1 keeps the result a real day of the month.
    return due.isValid() ? due.day() : 1;
}

BillStatus billStatus(qint64 daysLeft, bool paid, locale::AppLanguage language)
{
    if (paid) return {localize(u"bills.paid", {}, language), BillTone::green};
    if (daysLeft < 0) return {localize(u"bills.overdue", {}, language), BillTone::red};
    if (daysLeft == 0) return {localize(u"bills.dueToday", {}, language), BillTone::red};
    // Only unpaid bills with at least one day left get here, so the limits below need no lower
    // bound.
    const QString text = locale::localize(u"bills.daysLeft", {{u"days", qint64(daysLeft)}}, language);
    if (daysLeft <= 3) return {text, BillTone::red};
    if (daysLeft <= 7) return {text, BillTone::amber};
    return {text, std::nullopt};
}

QString billRecurrenceText(const Bill& bill, locale::AppLanguage language)
{
    if (bill.frequency == BillFrequency::weekly) {
        // For a weekly bill `dueDay` is a weekday number, not a day of the month. It is clamped
        // before it is narrowed to int, so a huge value ends at 7 instead of wrapping round.
        const int weekday = int(std::clamp<qint64>(bill.dueDay, 1, 7));
        return localize(u"common.every", {{u"weekday", locale::weekdaySymbol(weekday, language)}}, language);
    }
    const QString day = QString::number(bill.dueDay);
    if (bill.frequency == BillFrequency::yearly && bill.dueMonth) {
        const int month = int(std::clamp<qint64>(*bill.dueMonth, 1, 12));
        return localize(u"bills.dueEveryYear",
                        {{u"month", locale::shortMonthSymbol(month, language)}, {u"day", day}}, language);
    }
    return localize(u"bills.dueEveryMonth", {{u"day", day}}, language);
}

QString billDueDateText(QDate date, locale::AppLanguage language)
{
    return locale::formatWeekdayDayMonth(date, language);
}

QString billsCategoryLabel(const QString& key, locale::AppLanguage language, const categories::CategoryLooks& looks)
{
    // Tested before the category lookup, so a renamed category does not change these two labels.
    if (key == u"Mortgage") return localize(u"loans.mortgage", {}, language);
    if (key == u"Installment") return localize(u"loans.installment", {}, language);
    return categories::categoryLabel(categories::CategoryKind::expense, key, language, looks.renames);
}

const CreditLine* billPaymentCard(const Bill& bill, const AppData* data)
{
    if (!data || !bill.paymentCreditLineId) return nullptr;
    // The loop variable has to stay a reference: the address returned must be that of the
    // document's own line, not of a copy that ends with the loop.
    for (const CreditLine& line : data->creditLines)
        if (line.id == *bill.paymentCreditLineId) return &line;
    return nullptr;
}

QString billsMonthTitle(int month, int year, locale::AppLanguage language)
{
    return locale::formatLongMonthYear(std::clamp(month, 1, 12), year, language);
}

}  // namespace pennrook::model::bills
