#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <expected>
#include <optional>

namespace pennrook::app {

// Why a sign-in or sign-up did not go through, as the sign-in screen tells it apart.
struct SignInFailure {
    enum class Kind { server, decoding, unauthorized, cancelled, keyring, connection };

    Kind kind = Kind::connection;
    // The failure's own words: the server's message (server) or the keyring's (keyring); for a
    // connection failure the code shown after the fixed text, as " (code)", else empty.
    QString message;

    bool operator==(const SignInFailure&) const = default;
};

// Signing in and signing up on the session, as the sign-in screen sees it. The last failure is kept
// so the screen can have it reported after it has timed the attempt.
class SignIn : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual QCoro::Task<std::expected<void, SignInFailure>> login(QString email, QString password) = 0;
    virtual QCoro::Task<std::expected<void, SignInFailure>> registerAccount(QString email, QString username,
                                                                            QString password) = 0;
    // True right after a sign-up whose account is signed in.
    virtual bool justSignedUp() const = 0;
    // Queues a report of the last failure ("password" or "signUp", how long the attempt took) and
    // starts sending; nothing without a failure.
    virtual void reportLastFailure(const QString& method, double seconds) = 0;
    // Sends the reports still waiting; runs on by itself.
    virtual void sendWaitingReports() = 0;
    // Forgets the session on this device at once; the server is told in the background.
    virtual void signOut() = 0;
};

}  // namespace pennrook::app
