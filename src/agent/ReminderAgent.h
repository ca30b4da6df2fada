#pragma once

#include "agent/ReminderStore.h"
#include "platform/DesktopNotifications.h"
#include "platform/ReminderAgentProtocol.h"
#include "platform/Timers.h"

#include <QCoro/QCoroTask>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QVariantMap>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusContext>

#include <chrono>
#include <memory>
#include <optional>

namespace pennrook::agent {

// The reminders agent: keeps the reminders the application hands it (per account, on the disk)
// and shows each through the desktop's notification server at its time, whether or not the
// application runs. The bus interface is described in platform/ReminderAgentProtocol.h.
//
// Times missed while the computer was off or asleep: a reminder whose time passed less than
// `kMissedGrace` ago is shown once, as soon as the agent notices (at start, on waking, or at the
// next check); one missed by more is dropped unseen, since a reminder that old (yesterday's entry
// reminder, a due day long gone) would only mislead. Every request is shown at most once: it
// leaves the list, on the disk too, before it is posted. A daily reminder is one request per day,
// so it too shows at most once.
//
// Waking up: the timer runs on the steady clock, which stands still while the computer sleeps, so
// the agent never waits longer than `kLongestWait` before it looks at the wall clock again, and
// looks at once when logind says the computer woke up.
//
// A click comes from the notification layer only when the server that numbered the notification
// sent it and for numbers this agent was given; the agent then hands it to the application over
// the application's bus service, starting the application first when it does not run. A click the
// application did not take waits for its next start.
//
// An agent that starts after another (a restart, an update) takes over what the earlier one still
// shows: the server tells of a click the connection that posted the notification, and nobody else,
// so the agent keeps on the disk what it shows, with the server's numbers, and posts each again in
// its own place once the same server on the same bus still runs (another server, or another
// session, shows none of them any more). From then on their clicks, "Mark as Paid" and "Remind Me
// Tomorrow Morning" included, reach the agent that runs.
class ReminderAgent : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.pennrook.Reminders1")
public:
    static constexpr std::chrono::hours kMissedGrace{6};
    static constexpr std::chrono::minutes kLongestWait{15};

    // `appProgram`: what to start when a click finds no application (empty: start nothing).
    ReminderAgent(QDBusConnection sessionBus, platform::DesktopNotifications& notifications,
                  platform::Timers& timers, ReminderStore store, QString appProgram = {},
                  QObject* parent = nullptr);
    ~ReminderAgent() override;

    // Takes the service's name, then loads what was pending and applies the rule for missed times,
    // and takes over what an earlier agent showed; false, with nothing loaded, shown or written,
    // when the bus refused the name (another agent runs).
    bool start();
    // Listens for logind's wake-up signal on the system bus.
    void watchSleep(const QDBusConnection& systemBus);

    // Shows what is due now; called by the timer, on waking and at start.
    void fireDue();

    QList<platform::AgentRequest> pending(const QString& account) const;

public Q_SLOTS:
    Q_SCRIPTABLE void Replace(const QString& account, const QStringList& prefixes, const QList<QVariantMap>& requests);
    Q_SCRIPTABLE void Remove(const QString& account, const QStringList& ids, const QStringList& prefixes);
    Q_SCRIPTABLE void Clear(const QString& account);
    Q_SCRIPTABLE QList<QVariantMap> Pending(const QString& account);

Q_SIGNALS:
    // A click was handed to the application (tests wait for it).
    void handedToApp(const QString& account, const QString& action);
    // What an earlier agent showed has been taken over, or found gone (tests wait for it).
    void tookOver();

private Q_SLOTS:
    void onPrepareForSleep(bool starting);

private:
    struct Click {
        QString account;
        QString action;
        QVariantMap request;
    };
    void onAction(const platform::NotificationRequest& request, const QString& actionKey);
    bool store(const QString& account, QList<platform::AgentRequest> requests);
    void arm();
    void post(const QString& account, const platform::AgentRequest& request);
    // The notification that shows a reminder, and the reminder a shown notification holds.
    static platform::NotificationRequest notificationFor(const QString& account, const platform::AgentRequest& request);
    static std::optional<ShownReminder> shownReminder(const platform::NotificationRequest& shown);
    // Writes what is shown now (with what still waits to be taken over) for the next agent.
    void keepShown();
    QCoro::Task<> takeOverShown();
    void deliverClicks();
    QCoro::Task<> deliverClicksWhenAppRuns();

    QDBusConnection m_bus;
    platform::DesktopNotifications& m_notifications;
    platform::Timers& m_timers;
    ReminderStore m_store;
    QString m_appProgram;
    QHash<QString, QList<platform::AgentRequest>> m_pending;
    std::unique_ptr<platform::TimerHandle> m_timer;
    QList<Click> m_clicks;
    // The bus's identity (empty until known) and what the earlier agent showed, not yet taken over.
    QString m_busId;
    ShownReminders m_earlier;
    bool m_appStarted = false;
    bool m_delivering = false;
    bool m_published = false;
};

}  // namespace pennrook::agent
