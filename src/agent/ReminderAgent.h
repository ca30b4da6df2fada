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
// the application's bus service, starting the application first when it does not run.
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

    // Takes the service's name, then loads what was pending and applies the rule for missed times;
    // false, with nothing loaded, shown or written, when the bus refused the name (another agent
    // runs).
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
    bool m_appStarted = false;
    bool m_delivering = false;
    bool m_published = false;
};

}  // namespace pennrook::agent
