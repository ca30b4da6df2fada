#pragma once

#include "model/reminders/ReminderContext.h"
#include "model/reminders/ReminderRequest.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace pennrook::model::reminders {

// Reminders about money that falls due: warnings ahead of payments, expiring points and closing
// statements, and the evening check on a due day that asks whether it was paid.

inline constexpr int kMaxDueReminders = 30;
inline constexpr int kMaxPaymentChecks = 8;
inline constexpr qint64 kDueHorizonDays = 60;
inline constexpr qint64 kPaymentCheckWindowDays = 31;
inline constexpr int kMorningHour = 9;
inline constexpr int kPaymentCheckHour = 19;

// Where a click on an item's reminder leads, and what "mark paid" marks (none: not payable).
struct ItemRoute {
    QString route;
    std::optional<QString> pay;
    bool operator==(const ItemRoute&) const = default;
};
// An annual fee opens its card and pays nothing; a card or shared limit opens and pays the card
// (the group's soonest member); a bill pays the bill from the bills page; an installment opens it.
ItemRoute routeForItem(const QString& itemId, const AppData& document, const calendar::Clock& clock);

// With reminders on: the due reminders at 09:00, `leadDay` days ahead, of the soonest dues within
// 60 days (at most 30), an overdue one (negative days) at the next 09:00, then the points-expiry
// notices 7 days and 1 day ahead. Whatever that
// switch says, the statement-closing notices the day before, when they are wanted.
QList<ReminderRequest> dueReminders(const ReminderContext& context);

// At 19:00 on the due day, for payable dues within 31 days that are not debited automatically: a
// check whether they were paid, at most 8.
QList<ReminderRequest> confirmPaidReminders(const ReminderContext& context);

}  // namespace pennrook::model::reminders
