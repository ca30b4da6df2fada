#pragma once

// A rebuild's inputs for the reminder builders, built from a document, preferences and a fixed
// clock, with the derived lists computed the way a rebuild computes them.

#include "currency/FxRates.h"
#include "model/document/AppData.h"
#include "model/reminders/ReminderContext.h"
#include "model/reminders/ReminderRequest.h"
#include "model/reminders/UpcomingDues.h"
#include "model/spending/SpendingDisplay.h"

#include <QtCore/QStringList>

namespace remindertest {

using namespace pennrook::model;

struct Rebuild {
    AppData document;
    reminders::ReminderPreferences preferences;
    calendar::Clock clock;
    pennrook::currency::FxRates rates;
    QList<calendar::UpcomingItem> upcoming;
    QList<spending::SpendingDisplayEntry> spending;
    std::optional<SyncPartnerRef> partner;  // the household partner, whose records are marked as theirs

    Rebuild(AppData doc, reminders::ReminderPreferences prefs, calendar::Clock at)
        : document(std::move(doc)), preferences(prefs), clock(std::move(at))
    {
        upcoming = reminders::upcomingItems(document, rates, clock);
        spending = spending::displayEntries(document, rates);
    }
    reminders::ReminderContext context() const
    {
        return {document, upcoming, spending, rates, preferences, clock, pennrook::currency::MoneyDisplay{}, {}, {}, partner};
    }
};

// Reminders on with the given lead day; every notification switch at its default.
inline reminders::ReminderPreferences remindersOn(qint64 leadDay = 1)
{
    reminders::ReminderPreferences p;
    p.reminders.isEnabled = true;
    p.reminders.leadDay = leadDay;
    return p;
}

// A moment in a zone, as a clock.
inline calendar::Clock clockAt(QDate day, int hour, int minute = 0, const char* zone = "UTC")
{
    const QTimeZone z{QByteArray(zone)};
    return calendar::Clock::fixed(QDateTime(day, QTime(hour, minute), z), z);
}

inline QStringList requestIds(const QList<reminders::ReminderRequest>& requests)
{
    QStringList out;
    for (const reminders::ReminderRequest& r : requests) out.append(r.id);
    return out;
}

}  // namespace remindertest
