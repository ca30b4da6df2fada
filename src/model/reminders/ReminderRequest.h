#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>

namespace pennrook::model::reminders {

// The identifiers and action names every local notification of the app is known by. A rebuild
// replaces everything under `reminderPrefix`; once-only events and snoozed copies live under their
// own prefixes so a rebuild leaves them alone.
inline const QString reminderPrefix = QStringLiteral("pennrook.reminder.");
inline const QString eventPrefix = QStringLiteral("pennrook.event.");
inline const QString snoozePrefix = QStringLiteral("pennrook.snooze.");
inline const QString testReminderId = QStringLiteral("pennrook.test");
// Made by older versions; a rebuild removes it when still pending.
inline const QString legacyDailyReminderId = QStringLiteral("pennrook.dailyTransactionReminder");
inline const QString payableCategory = QStringLiteral("pennrook.payable");
inline const QString markPaidAction = QStringLiteral("pennrook.markPaid");
inline const QString snoozeAction = QStringLiteral("pennrook.snooze");

// One notification to show at a given moment, as the builders hand it to whatever delivers it.
// The delivery side owns how it is posted; this record only says what and when.
struct ReminderRequest {
    QString id;
    QDateTime fireAt;  // the moment to show it
    QString title;
    QString body;
    QString route;              // where a click leads ("card:<id>", "bills", "addEntry", ...)
    std::optional<QString> pay;  // what "mark paid" marks ("card:<id>", "bill:<id>"); none: not payable
    // For a card: the day key of the due the reminder was made for, the statement "mark paid" marks
    // whenever it is pressed (after midnight too, when the card's next due is already next month's).
    std::optional<QString> payDue;
    bool timeSensitive = false;  // shown even when the desktop holds back ordinary notices

    // The payable category, which offers the mark-paid and snooze actions, goes with a pay value.
    bool payable() const { return pay.has_value(); }

    bool operator==(const ReminderRequest&) const = default;
};

}  // namespace pennrook::model::reminders
