#pragma once

#include "platform/ReminderAgentProtocol.h"

#include <QCoro/QCoroTask>
#include <QtCore/QObject>
#include <QtCore/QVariantMap>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusContext>

#include <optional>

namespace pennrook::app {

// Where the reminders agent hands the application a click on one of its reminders: an object on the
// application's bus service (platform/ReminderAgentProtocol.h). Anybody on the session bus can call
// it, so a call counts only when it comes from the connection that owns the agent's name at that
// moment; the agent itself takes clicks only from the notification server and only for reminders
// it showed.
// A click as Invoke's arguments carry it: the account the reminder was made for, the action taken
// ("default" for the notification itself) and the reminder, read as the agent keeps it.
struct ReminderClick {
    QString account;
    QString action;
    platform::AgentRequest request;
};

class ReminderClickService : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.pennrook.Pennrook.Reminders1")
public:
    explicit ReminderClickService(QDBusConnection bus, QObject* parent = nullptr);
    ~ReminderClickService() override;

    // Publishes the object on the connection (which owns, or will own, the application's name).
    bool publish();

    // Invoke's arguments as a click: nothing for a reminder that does not read or a click for no
    // account. Whoever sent it is checked apart.
    static std::optional<ReminderClick> readClick(const QString& account, const QString& action, const QVariantMap& request);

public Q_SLOTS:
    Q_SCRIPTABLE void Invoke(const QString& account, const QString& action, const QVariantMap& request);

Q_SIGNALS:
    // A click the agent handed over, checked to come from it.
    void clicked(const QString& account, const QString& action, const pennrook::platform::AgentRequest& request);

private:
    QCoro::Task<> checkSender(QString sender, QString account, QString action, platform::AgentRequest request);

    QDBusConnection m_bus;
    bool m_published = false;
};

}  // namespace pennrook::app
