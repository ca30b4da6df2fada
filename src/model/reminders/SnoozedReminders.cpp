/*
 * Makes the text of a snoozed payment reminder again from the document. The start of the pay value
 * selects the bill or the card lookup, and both reduce their record to the same Payment, so the
 * wording below does not depend on the kind. snoozedReminder then either drops the request or
 * returns a copy with new title, body and urgency.
 */
#include "model/reminders/SnoozedReminders.h"

#include "locale/Localize.h"
#include "model/bills/BillDueDates.h"
#include "model/calendar/DayKeys.h"
#include "model/calendar/DueDates.h"
#include "model/document/AppData.h"
#include "model/document/CreditLineOperations.h"

#include <algorithm>

namespace pennrook::model::reminders {

namespace {

// What the payment is, as the document has it at the moment the copy is shown.
struct Payment {
    QString name;
    double amount = 0;
    QDate due;
    bool paid = false;
};

// Paid periods are recorded by the day key of their due day, so the same bill or card can be paid
// for one due and open for the next. A record without a list counts as unpaid.
bool paidFor(const std::optional<QList<QString>>& periods, QDate due)
{
    return periods && periods->contains(calendar::dayKey(due));
}

std::optional<Payment> billPayment(const AppData& document, const QString& id, const calendar::Clock& clock)
{
    const auto bill = std::find_if(document.bills.cbegin(), document.bills.cend(), [&](const Bill& b) { return b.id == id; });
    if (bill == document.bills.cend()) return std::nullopt;
    const QDate due = bills::currentDueDate(*bill, clock);
    return Payment{bill->name, bill->amount, due, paidFor(bill->paidPeriods, due)};
}

std::optional<Payment> cardPayment(const AppData& document, const QString& id, const std::optional<QString>& payDue,
                                   const ReminderContext& atFire)
{
    const auto line = std::find_if(document.creditLines.cbegin(), document.creditLines.cend(),
                                   [&](const CreditLine& l) { return l.id == id; });
    if (line == document.creditLines.cend()) return std::nullopt;
    // A payDue that gives no date is treated like a missing one and falls through to the statement
    // due.
    std::optional<QDate> due = payDue ? calendar::dateFromDayKey(*payDue) : std::nullopt;
    if (!due) due = statementDueDate(*line, atFire.clock);
    // A shared limit is paid, and named, as one.
    QString name = displayName(*line);
    // The card's own name stays when its group is not in the document or has an empty name.
    if (line->sharedLimitGroupId)
        for (const SharedLimitGroup& group : document.sharedLimitGroups)
            if (group.id == *line->sharedLimitGroupId && !group.name.isEmpty()) name = group.name;
    return Payment{name, statementBalance(*line, document.creditLines, atFire.rates, atFire.clock), *due,
                   paidFor(line->paidPeriods, *due)};
}

}  // namespace

std::optional<ReminderRequest> snoozedReminder(const ReminderRequest& snoozed, const ReminderContext& atFire)
{
    if (!snoozed.pay) return snoozed;
    const QString& pay = *snoozed.pay;
    std::optional<Payment> payment;
    // Both prefixes are five characters long, so mid(5) leaves the bare id: "card:abc" looks up
    // "abc". A pay value with another prefix returns the request as it came.
    if (pay.startsWith(QLatin1String("bill:"))) payment = billPayment(atFire.document, pay.mid(5), atFire.clock);
    else if (pay.startsWith(QLatin1String("card:"))) payment = cardPayment(atFire.document, pay.mid(5), snoozed.payDue, atFire);
    else return snoozed;
    if (!payment || payment->paid) return std::nullopt;

    // Starting from a copy keeps the id, moment, route, pay and payDue, so the actions on the
    // returned notice still refer to the same payment.
    ReminderRequest r = snoozed;
    const QString amount = atFire.moneyText(payment->amount);
    // Counted from the day the copy shows: for a due on the 10th, showing on the 8th gives 2, on
    // the 10th gives 0, and on the 11th gives -1, the overdue text.
    const qint64 days = calendar::daysBetween(atFire.clock.today(), payment->due);
    if (days > 0) {
        r.title = payment->name;
        r.body = locale::localize(u"notifications.reminderBodyDaysBefore", {{u"amount", amount}, {u"days", qint64(days)}});
    } else if (days == 0) {
        r.title = locale::localize(u"notifications.confirmPaidTitle", {{u"name", payment->name}});
        r.body = locale::localize(u"notifications.confirmPaidBody", {{u"amount", amount}});
    } else {
        r.title = locale::localize(u"mac.snoozedOverdueTitle", {{u"name", payment->name}});
        r.body = locale::localize(u"mac.snoozedOverdueBody",
                                  {{u"amount", amount}, {u"date", calendar::dayKeyLabel(calendar::dayKey(payment->due), atFire.clock)}});
    }
    // Set anew instead of carried over, as a reminder snoozed before the due day may come back on
    // that day or later.
    r.timeSensitive = days <= 0;
    return r;
}

}  // namespace pennrook::model::reminders
