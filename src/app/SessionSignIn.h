#pragma once

#include "interface/SignIn.h"
#include "server/SessionError.h"

#include <QtCore/QPointer>

namespace pennrook::server {
class SessionStore;
}

namespace pennrook::app {

// Signing in over the session store; failure reports go out through the session's client.
class SessionSignIn : public SignIn {
    Q_OBJECT
public:
    explicit SessionSignIn(server::SessionStore& session, QObject* parent = nullptr);

    QCoro::Task<std::expected<void, SignInFailure>> login(QString email, QString password) override;
    QCoro::Task<std::expected<void, SignInFailure>> registerAccount(QString email, QString username,
                                                                    QString password) override;
    bool justSignedUp() const override;
    void reportLastFailure(const QString& method, double seconds) override;
    void sendWaitingReports() override;
    void signOut() override;

    // How the sign-in screen tells a session failure apart.
    static SignInFailure failureOf(const server::SessionError& error);

private:
    std::expected<void, SignInFailure> keep(std::expected<void, server::SessionError> result);

    QPointer<server::SessionStore> m_session;
    std::optional<server::SessionError> m_lastFailure;
};

}  // namespace pennrook::app
