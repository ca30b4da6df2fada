#pragma once

#include "DevServer.h"

#include <QtCore/QString>
#include <QtHttpServer/QHttpServerRequest>

#include <boost/json/object.hpp>

#include <functional>
#include <optional>

namespace devserver {

class RequestBody;

// One row of the accounts table.
struct AccountRow {
    qint64 id = 0;
    QString email;
    QString username;
    std::optional<QString> passwordHash;  // none: the account has no password of its own
    bool isAdmin = false;
    QString usernameChangedAt;            // empty: never changed
    QString emailChangedAt;

    // The reply of "/api/auth/status" for this account.
    boost::json::object status() const;
    // {id, email, username}, as a household partner is shown.
    boost::json::object partner() const;
};

std::optional<AccountRow> findAccount(DevServer& server, qint64 id);
// `identifier` is an e-mail address or a user name, already normalised.
std::optional<AccountRow> findAccountByLogin(DevServer& server, const QString& identifier);
bool emailInUse(DevServer& server, const QString& email);
bool usernameInUse(DevServer& server, const QString& username);

// E-mail addresses and user names are compared and stored trimmed and in lower case.
QString normaliseEmail(const QString& email);
bool isValidEmail(const QString& normalisedEmail);
QString normaliseUsername(const QString& username);
bool isValidUsername(const QString& normalisedUsername);
// At least 8 characters (code points; the app counts what the user sees, which is never more).
bool isLongEnoughPassword(const QString& password);

// What a sign-in says about the device, copied out of the request (it must outlive it).
struct SessionStart {
    QString deviceName;
    QString deviceId;
    QString platform;
    QString appVersion;
    QString appBuild;

    static SessionStart from(const RequestBody& body, const QHttpServerRequest& request);
};

// Starts a session for the account and returns its token (only its digest is stored). A new
// sign-in from the same device replaces that device's earlier session, so the session list shows
// each device once.
std::optional<QByteArray> createSession(DevServer& server, qint64 accountId, const SessionStart& start);

// Attempt scopes kept per account: failed log-ins, and wrong passwords on account changes. An
// account's counts go with it.
inline const QString loginAccountScope = QStringLiteral("login-account");
inline const QString passwordScope = QStringLiteral("password");

// The password check of account changes, with its own attempt limit per account. The hash is
// checked on a worker; `done` runs on the server's thread with the outcome. Accepted means the
// password matched the hash the account still has.
enum class PasswordCheck { Accepted, Wrong, Locked };
void checkAccountPassword(DevServer& server, const AccountRow& account, const std::optional<QString>& password,
                          std::function<void(PasswordCheck)> done);

// Deletes the account with everything it has here (sessions, document, pictures, household), as
// when its owner deletes it: {ok}, or 500 with nothing changed. The caller has checked who may.
QHttpServerResponse deleteCheckedAccount(DevServer& server, qint64 accountId);

}  // namespace devserver
