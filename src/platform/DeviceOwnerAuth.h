#pragma once

#include "platform/OneShot.h"

#include <QCoro/QCoroTask>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtDBus/QDBusConnection>

#include <optional>

namespace pennrook::platform {

// Asks the computer's owner to prove it is them (their login password, or whatever the desktop's
// authentication agent offers) before the app opens its lock or shows card details.
//
// Done through polkit: a CheckAuthorization, with user interaction allowed, for an action of our
// own whose policy says "auth_self" (installed with the application: the authority reads actions
// only from its own folder). The subject is this process's connection to the system bus, so the
// authority works out who asks and the agent of that user's session shows the prompt. Nothing is
// retained: every request asks again.
class DeviceOwnerAuth : public QObject {
    Q_OBJECT
public:
    enum class Outcome {
        authorized,
        refused,      // the user dismissed the prompt or failed to authenticate
        unavailable,  // no authority on the bus, no agent in the session, or our action not installed
        cancelled,    // cancel() ended it
    };

    static constexpr const char* kAuthorityService = "org.freedesktop.PolicyKit1";
    static constexpr const char* kAuthorityPath = "/org/freedesktop/PolicyKit1/Authority";
    static constexpr const char* kAuthorityInterface = "org.freedesktop.PolicyKit1.Authority";
    static constexpr const char* kUnlockAction = "org.pennrook.Pennrook.unlock";

    explicit DeviceOwnerAuth(const QDBusConnection& systemBus, QString actionId = QString::fromLatin1(kUnlockAction),
                             QObject* parent = nullptr);
    ~DeviceOwnerAuth() override;

    // The process's authenticator on the system bus, created on first use.
    static DeviceOwnerAuth& shared();

    bool isAuthenticating() const { return m_pending.has_value(); }

    // One request. While one is in flight another is refused at once and leaves the first alone.
    QCoro::Task<Outcome> authenticate();
    // Ends the request in flight now, with `cancelled`, and tells the authority to take its prompt
    // down. Nothing when none is in flight.
    void cancel();

private:
    QDBusConnection m_bus;
    QString m_actionId;
    std::optional<OneShot<Outcome>> m_pending;
    QString m_cancellationId;
    quint64 m_serial = 0;
};

}  // namespace pennrook::platform
