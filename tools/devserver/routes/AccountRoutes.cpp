/*
 * Carries out changes to the signed-in account against the `accounts`, `sessions` and
 * `email_changes` tables, and registers the routes for them. Handlers that need no password check
 * return their response directly; the others receive a `DeferredReply` and go on in a callback
 * once `checkAccountPassword` has a verdict. An e-mail change spans several requests:
 * `startEmailChange` stores a row, `issueCodes` fills in its digests and expiry, and
 * `confirmEmailChange` or a cancellation removes it. Whatever must succeed together with signing
 * out sessions runs in one database transaction.
 */
#include "Accounts.h"
#include "DevServer.h"
#include "Messages.h"
#include "Passwords.h"
#include "RequestBody.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QRegularExpression>

#include <boost/json/object.hpp>

// Changes to the signed-in account: user name, e-mail address (confirmed by two codes, one mailed
// to each address), password, and deletion.
//
//   POST   /api/auth/change-username          {username}                    -> {ok, username}
//   POST   /api/auth/change-email             {password, newEmail}          -> {ok, requestId, oldEmail, newEmail}
//   POST   /api/auth/confirm-email-change     {requestId, oldCode, newCode} -> {ok, email}
//   POST   /api/auth/resend-email-change-code {requestId}                   -> {ok}
//   POST   /api/auth/cancel-email-change      {requestId}                   -> {ok}
//   POST   /api/auth/change-password          {currentPassword, newPassword} -> {ok}
//   DELETE /api/auth/account                  {password?, identityToken?}   -> {ok}
//
// A wrong password is a 403, never a 401: the app takes a 401 on a signed-in call to mean its
// session is gone and drops its token. Routes that check a password answer once the hash has been
// checked on a worker thread. A new password or e-mail address signs out the account's other
// sessions.
namespace devserver {
namespace {


// The pattern in `confirmEmailChange` spells out the same length; if only one of the two changes,
// freshly mailed codes are refused before they are compared.
constexpr int emailCodeLength = 6;

// The date from which a change made at `changedAt` may be repeated, when that is still ahead.
std::optional<QString> cooldownUntil(DevServer& server, const QString& changedAt, int days)
{
    // Empty text counts as no earlier change, so there is no waiting period.
    if (changedAt.isEmpty()) return std::nullopt;
    // With 7 days, a change made on the 1st at 10:00 blocks another until the 8th at 10:00. Text
    // that does not parse gives an invalid date and, like an empty one, no waiting period.
    const QDateTime next = QDateTime::fromString(changedAt, Qt::ISODate).addDays(days);
    if (!next.isValid() || next <= server.now()) return std::nullopt;
    // The time of day is dropped and the day is the UTC one, so on the day named a request can
    // still be refused until the exact hour is reached.
    return next.toUTC().date().toString(Qt::ISODate);
}

// Call this only for a check that was not accepted: everything except Locked, Accepted included,
// comes out as a 403 with the given message.
QHttpServerResponse passwordRefusal(PasswordCheck check, const QString& wrongMessage)
{
    if (check == PasswordCheck::Locked) return DevServer::error(Status::TooManyRequests, messages::tooManyAttempts);
    return DevServer::error(Status::Forbidden, wrongMessage);
}

QHttpServerResponse changeUsername(DevServer& server, const Caller& caller, const QHttpServerRequest& request)
{
    const RequestBody body(request);
    const auto username = body.text("username");
    if (!body.isObject() || !username) return body.invalid();
    const auto account = findAccount(server, caller.accountId);
    if (!account) return DevServer::error(Status::NotFound, messages::accountNotFound);

    // Everything from here on uses the normalised name, so the comparison with the current name,
    // the search for a duplicate and the stored value agree on one form.
    const QString wanted = normaliseUsername(*username);
    if (!isValidUsername(wanted)) return DevServer::error(Status::BadRequest, messages::usernameInvalid);
    // Asking for the name one already has changes nothing and starts no waiting period.
    if (wanted == account->username) return DevServer::json(json::object{{"ok", true}, {"username", jsonString(wanted)}});
    // Comes before the test for a taken name, so an account in its waiting period gets the same
    // answer whether or not the name is free.
    if (const auto until = cooldownUntil(server, account->usernameChangedAt, server.settings().usernameCooldownDays))
        return DevServer::error(Status::TooManyRequests,
                                messages::usernameCooldown(server.settings().usernameCooldownDays, *until));
    if (usernameInUse(server, wanted)) return DevServer::error(Status::Conflict, messages::usernameTaken);
    // Name and time are set by one statement, so a new name cannot be stored without starting its
    // waiting period.
    if (!server.query(QStringLiteral("UPDATE accounts SET username = ?, username_changed_at = ? WHERE id = ?"),
                      {wanted, server.nowText(), account->id}))
        return DevServer::error(Status::InternalServerError, messages::usernameChangeFailed);
    return DevServer::json(json::object{{"ok", true}, {"username", jsonString(wanted)}});
}

// E-mail changes. Codes are kept only as digests bound to their request; the plain codes go out
// by "mail" (see DevServer::sendMail).
QByteArray codeDigest(const QString& requestId, const QString& code)
{
    // The request id is part of the hashed text, so code 123456 has a different digest in each
    // request and a digest copied to another row matches nothing there. `issueCodes` and
    // `confirmEmailChange` both depend on this exact form.
    return QCryptographicHash::hash((requestId + u':' + code).toUtf8(), QCryptographicHash::Sha256);
}

// A snapshot of one `email_changes` row. The one built in `startEmailChange` has empty digests and
// no expiry, because the real ones are written straight to the database by `issueCodes`.
struct EmailChange {
    QString requestId;
    QString oldEmail;
    QString newEmail;
    QByteArray oldDigest;
    QByteArray newDigest;
    // Kept as the server's time text and compared as text, not as a date.
    QString expiresAt;
    // Wrong attempts since the codes were last issued; issuing new ones sets the column back to 0.
    int failures = 0;
    // Counts over the whole life of the request; new codes do not reset it.
    int resends = 0;
};

// The account is part of the condition, so another account's request id gives the same nullopt as
// one that does not exist. A failed query gives nullopt too.
std::optional<EmailChange> findEmailChange(DevServer& server, const Caller& caller, const QString& requestId)
{
    auto q = server.query(QStringLiteral("SELECT request_id, old_email, new_email, old_code_digest, new_code_digest,"
                                         " expires_at, failures, resends FROM email_changes"
                                         " WHERE request_id = ? AND account_id = ?"),
                          {requestId, caller.accountId});
    if (!q || !q->next()) return std::nullopt;
    // Filled by position: the column order of the SELECT, these indexes and the field order of
    // `EmailChange` must change together. Swapping two text columns would still compile.
    return EmailChange{q->value(0).toString(), q->value(1).toString(), q->value(2).toString(),
                       q->value(3).toByteArray(), q->value(4).toByteArray(), q->value(5).toString(),
                       q->value(6).toInt(), q->value(7).toInt()};
}

// The result is ignored because callers are already sending a refusal. An expired row that could
// not be deleted is refused again next time by the same expiry check.
void dropEmailChange(DevServer& server, const QString& requestId)
{
    server.query(QStringLiteral("DELETE FROM email_changes WHERE request_id = ?"), {requestId});
}

// New codes for the request, valid from now on, mailed to both addresses.
bool issueCodes(DevServer& server, const EmailChange& change, bool isResend)
{
    // Two independent codes, so knowing the one from the old mailbox says nothing about the one
    // sent to the new address.
    const QString oldCode = DevServer::randomDigits(emailCodeLength);
    const QString newCode = DevServer::randomDigits(emailCodeLength);
    const QString expiresAt = DevServer::timeText(server.now().addSecs(server.settings().emailCodeLifetimeSeconds));
    // Overwriting the digests makes earlier codes useless at once. Failures restart at 0 while
    // resends add up, which keeps the guesses for one request bounded: with 5 failures and 3
    // resends allowed, a request can take 4 + 4 + 4 wrong attempts before its resends and 5 after
    // the last one, 17 in all.
    if (!server.query(QStringLiteral("UPDATE email_changes SET old_code_digest = ?, new_code_digest = ?, expires_at = ?,"
                                     " failures = 0, resends = resends + ? WHERE request_id = ?"),
                      {codeDigest(change.requestId, oldCode), codeDigest(change.requestId, newCode), expiresAt,
                       isResend ? 1 : 0, change.requestId}))
        return false;
    // Mail goes out only after the digests are stored, so no code is sent that the database does
    // not know.
    server.sendMail({change.oldEmail, QStringLiteral("email-change-old"), change.requestId, oldCode, {}});
    server.sendMail({change.newEmail, QStringLiteral("email-change-new"), change.requestId, newCode, {}});
    return true;
}

// The e-mail change once the password (when the account has one) has been accepted.
QHttpServerResponse startEmailChange(DevServer& server, const AccountRow& account, const QString& newEmail)
{
    // The address is normalised first, so any spelling that normalises to the current address is
    // recognised as the same one below.
    const QString wanted = normaliseEmail(newEmail);
    if (!isValidEmail(wanted)) return DevServer::error(Status::BadRequest, messages::invalidEmail);
    if (wanted == account.email) return DevServer::error(Status::BadRequest, messages::sameEmail);
    // Like the user name, the waiting period is checked before the search for a duplicate, so it
    // hides whether the address is in use.
    if (const auto until = cooldownUntil(server, account.emailChangedAt, server.settings().emailCooldownDays))
        return DevServer::error(Status::TooManyRequests, messages::emailCooldown(server.settings().emailCooldownDays, *until));
    if (emailInUse(server, wanted)) return DevServer::error(Status::Conflict, messages::emailExists);

    // One change at a time: a new request replaces any earlier one of the account. The row starts
    // without codes; issueCodes sets them.
    const EmailChange change{QString::fromLatin1(DevServer::newToken().left(32)), account.email, wanted, {}, {}, {}, 0, 0};
    // The INSERT runs only if the DELETE worked. Until `issueCodes` fills it in, the row's expiry
    // is the empty string, which sorts before any time text; `confirmEmailChange` and
    // `resendEmailChangeCode` therefore treat a row without codes as expired.
    const bool stored =
        server.query(QStringLiteral("DELETE FROM email_changes WHERE account_id = ?"), {account.id}) &&
        server.query(QStringLiteral("INSERT INTO email_changes(request_id, account_id, old_email, new_email,"
                                    " old_code_digest, new_code_digest, expires_at, created_at)"
                                    " VALUES(?, ?, ?, ?, x'', x'', '', ?)"),
                     {change.requestId, account.id, change.oldEmail, change.newEmail, server.nowText()});
    // Passing false leaves the resend count at 0: the first pair of codes does not use up a
    // resend. If issuing fails, the row stays behind as an expired one until the next request
    // replaces it.
    if (!stored || !issueCodes(server, change, false))
        return DevServer::error(Status::InternalServerError, messages::emailChangeStartFailed);
    return DevServer::json(json::object{{"ok", true},
                                        {"requestId", jsonString(change.requestId)},
                                        {"oldEmail", jsonString(change.oldEmail)},
                                        {"newEmail", jsonString(change.newEmail)}});
}

// Validates the request at once, then leaves the rest to a callback that may run after this
// function has returned. The callback therefore owns copies of the account id, the new address and
// the reply, and holds only the server by reference, which must outlive it.
void changeEmail(DevServer& server, const Caller& caller, const QHttpServerRequest& request, const DeferredReply& reply)
{
    const RequestBody body(request);
    const auto newEmail = body.text("newEmail");
    if (!body.isObject() || !newEmail) return reply.send(body.invalid());
    const auto account = findAccount(server, caller.accountId);
    if (!account) return reply.send(DevServer::error(Status::NotFound, messages::accountNotFound));
    // Without a password hash there is nothing to check, so the signed-in session is enough and
    // the reply is sent before this function returns.
    if (!account->passwordHash) return reply.send(startEmailChange(server, *account, *newEmail));
    // The password comes first, so a borrowed session alone cannot even probe which addresses exist.
    checkAccountPassword(server, *account, body.text("password"),
                         [&server, reply, accountId = account->id, newEmail = *newEmail](PasswordCheck check) {
                             if (check != PasswordCheck::Accepted)
                                 return reply.send(passwordRefusal(check, messages::wrongPassword));
                             // Read again because the account may have changed or gone while the
                             // password was being checked; `startEmailChange` needs the present
                             // address and the present time of the last change.
                             const auto current = findAccount(server, accountId);
                             if (!current) return reply.send(DevServer::error(Status::NotFound, messages::accountNotFound));
                             reply.send(startEmailChange(server, *current, newEmail));
                         });
}

// The checks run from cheap to binding: shape of the input, existence and expiry of the request,
// both codes, whether the address is still free, and only then the write.
QHttpServerResponse confirmEmailChange(DevServer& server, const Caller& caller, const QHttpServerRequest& request)
{
    const RequestBody body(request);
    const auto requestId = body.text("requestId");
    const auto oldCodeText = body.text("oldCode");
    const auto newCodeText = body.text("newCode");
    if (!body.isObject() || !requestId || !oldCodeText || !newCodeText) return body.invalid();
    // Spaces or a line break picked up when a code is pasted are dropped, so they do not make it
    // invalid.
    const QString oldCode = oldCodeText->trimmed();
    const QString newCode = newCodeText->trimmed();
    if (oldCode.isEmpty() || newCode.isEmpty()) return DevServer::error(Status::BadRequest, messages::enterBothCodes);
    // Input of the wrong shape is turned away before the request is looked up, so a mistyped
    // letter or a missing digit does not count as a failed attempt.
    static const QRegularExpression sixDigits(QStringLiteral("^[0-9]{6}$"));
    if (!sixDigits.match(oldCode).hasMatch() || !sixDigits.match(newCode).hasMatch())
        return DevServer::error(Status::BadRequest, messages::enterCode);

    const auto change = findEmailChange(server, caller, *requestId);
    if (!change) return DevServer::error(Status::NotFound, messages::emailChangeNotFound);
    // Text comparison stands in for time comparison, which works only while `timeText` and
    // `nowText` give the same format, one that sorts in time order. A code whose expiry equals the
    // present moment has already expired.
    if (change->expiresAt <= server.nowText()) {
        dropEmailChange(server, change->requestId);
        return DevServer::error(Status::BadRequest, messages::codeExpired);
    }
    // Both codes are always compared, so the answer's timing does not say which one was wrong.
    const bool oldMatches = DevServer::constantTimeEquals(codeDigest(change->requestId, oldCode), change->oldDigest);
    const bool newMatches = DevServer::constantTimeEquals(codeDigest(change->requestId, newCode), change->newDigest);
    // Both results are computed beforehand; with the two calls written inside this condition, &&
    // would skip the second whenever the first fails.
    if (!(oldMatches && newMatches)) {
        // The 1 stands for the attempt being handled, which is not stored yet. With 5 allowed,
        // four wrong attempts are recorded and the fifth finds 4 + 1 >= 5 and ends the request.
        if (change->failures + 1 >= server.settings().emailCodeFailuresAllowed) {
            // Guessing stops here: the request is gone and the change must start over.
            dropEmailChange(server, change->requestId);
            return DevServer::error(Status::TooManyRequests, messages::tooManyAttempts);
        }
        // The database adds to its own value instead of storing the count read earlier, so the
        // update does not rest on the snapshot in `change`.
        server.query(QStringLiteral("UPDATE email_changes SET failures = failures + 1 WHERE request_id = ?"),
                     {change->requestId});
        return DevServer::error(Status::BadRequest, messages::codesIncorrect);
    }
    // Checked again because another account may have taken the address since the change was
    // started. The request is dropped, as its codes could only lead to the same conflict.
    if (emailInUse(server, change->newEmail)) {
        dropEmailChange(server, change->requestId);
        return DevServer::error(Status::Conflict, messages::emailTakenMeanwhile);
    }
    // New address, removal of the request and the end of the other sessions take effect together.
    // If one of them fails, the rollback brings the request back, and the same codes can be tried
    // again until they expire.
    if (!server.db().transaction()) return DevServer::error(Status::InternalServerError, messages::emailChangeConfirmFailed);
    // The account's other devices sign in again, with the new address.
    const bool done =
        server.query(QStringLiteral("UPDATE accounts SET email = ?, email_changed_at = ? WHERE id = ?"),
                     {change->newEmail, server.nowText(), caller.accountId}) &&
        server.query(QStringLiteral("DELETE FROM email_changes WHERE account_id = ?"), {caller.accountId}) &&
        server.endOtherSessions(caller.accountId, caller.sessionId);
    // A failed commit is rolled back as well; a transaction left open would make the next
    // `transaction()` on this connection fail.
    if (!done || !server.db().commit()) {
        server.db().rollback();
        return DevServer::error(Status::InternalServerError, messages::emailChangeConfirmFailed);
    }
    return DevServer::json(json::object{{"ok", true}, {"email", jsonString(change->newEmail)}});
}

// Replaces both codes, even if only one mail went missing, so the code from the earlier mail stops
// working too.
QHttpServerResponse resendEmailChangeCode(DevServer& server, const Caller& caller, const QHttpServerRequest& request)
{
    const RequestBody body(request);
    const auto requestId = body.text("requestId");
    if (!body.isObject() || !requestId) return body.invalid();
    const auto change = findEmailChange(server, caller, *requestId);
    if (!change) return DevServer::error(Status::NotFound, messages::emailChangeNotFound);
    // A resend cannot revive an expired request, even though issuing codes would give it a new
    // expiry.
    if (change->expiresAt <= server.nowText()) {
        dropEmailChange(server, change->requestId);
        return DevServer::error(Status::BadRequest, messages::codeExpired);
    }
    // With 3 allowed, stored counts 0, 1 and 2 pass and 3 is refused. The request itself is kept,
    // so the codes mailed last can still be used.
    if (change->resends >= server.settings().emailCodeResendsAllowed)
        return DevServer::error(Status::TooManyRequests, messages::tooManyAttempts);
    if (!issueCodes(server, *change, true)) return DevServer::error(Status::InternalServerError, messages::resendFailed);
    return DevServer::ok();
}

// Runs in three stages: check the current password, hash the new one through `offload`, then store
// the hash and end the other sessions. Each stage starts from the callback of the one before, and
// each path through them sends one reply.
void changePassword(DevServer& server, const Caller& caller, const QHttpServerRequest& request, const DeferredReply& reply)
{
    const RequestBody body(request);
    const auto current = body.text("currentPassword");
    const auto wanted = body.text("newPassword");
    if (!body.isObject() || !current || !wanted) return reply.send(body.invalid());
    const auto account = findAccount(server, caller.accountId);
    if (!account) return reply.send(DevServer::error(Status::NotFound, messages::accountNotFound));
    // `caller` is captured by copy, because the reference passed in need not be valid any more
    // when the callback runs; its session id is still needed in the last stage.
    checkAccountPassword(server, *account, current, [&server, reply, caller, wanted = *wanted](PasswordCheck check) {
        if (check != PasswordCheck::Accepted) return reply.send(passwordRefusal(check, messages::currentPasswordWrong));
        // The length is judged after the current password, so a caller with a wrong one gets the
        // password refusal whatever the new password looks like.
        if (!isLongEnoughPassword(wanted))
            return reply.send(DevServer::error(Status::BadRequest, messages::newPasswordTooShort));
        // The iteration count is read now and copied, so the hashing step holds no reference to
        // the server and shares no state with it.
        auto hash = [wanted, iterations = server.settings().passwordIterations] { return hashPassword(wanted, iterations); };
        // Receives the finished hash. An empty one counts as a failure and is caught before a
        // transaction is opened, so it cannot replace the stored password.
        auto store = [&server, reply, caller](QString hash) {
            // Whoever signed in with the old password elsewhere is signed out; this device goes on.
            if (hash.isEmpty() || !server.db().transaction())
                return reply.send(DevServer::error(Status::InternalServerError, messages::passwordChangeFailed));
            // Both statements share the transaction: a new password is not kept if the other
            // sessions could not be ended, and the sessions are not ended if the password was not
            // stored.
            const bool done =
                server.query(QStringLiteral("UPDATE accounts SET password_hash = ? WHERE id = ?"), {hash, caller.accountId}) &&
                server.endOtherSessions(caller.accountId, caller.sessionId);
            if (!done || !server.db().commit()) {
                server.db().rollback();
                return reply.send(DevServer::error(Status::InternalServerError, messages::passwordChangeFailed));
            }
            reply.send(DevServer::ok());
        };
        server.offload<QString>(std::move(hash), std::move(store));
    });
}

}  // namespace

// Checks neither password nor administrator status: callers must have done both, as
// `deleteAccount` does. It opens its own transaction, so it must not be called while one is open
// on the connection.
QHttpServerResponse deleteCheckedAccount(DevServer& server, qint64 accountId)
{
    if (!server.db().transaction()) return DevServer::error(Status::InternalServerError, messages::deleteFailed);
    // The hooks run before the DELETE statements, while the account's row still exists, and inside
    // the transaction, so changes they make through this connection are undone if the deletion
    // fails.
    server.runAccountDeletedHooks(accountId);
    // Sessions are deleted by name as well: a database made before sessions referenced accounts
    // would keep them otherwise.
    const bool done = server.query(QStringLiteral("DELETE FROM sessions WHERE account_id = ?"), {accountId}) &&
                      server.query(QStringLiteral("DELETE FROM accounts WHERE id = ?"), {accountId});
    if (!done || !server.db().commit()) {
        server.db().rollback();
        return DevServer::error(Status::InternalServerError, messages::deleteFailed);
    }
    // Attempt counters are cleared only after the commit; a deletion that failed leaves them, and
    // any lock that rests on them, as they were.
    for (const QString& scope : {passwordScope, loginAccountScope}) server.clearAttempts(scope, QString::number(accountId));
    return DevServer::ok();
}

namespace {

// Refuses administrators, then deletes at once when the account has no password, or after the
// password check when it has one.
void deleteAccount(DevServer& server, const Caller& caller, const QHttpServerRequest& request, const DeferredReply& reply)
{
    const RequestBody body(request, true);
    if (!body.isObject()) return reply.send(body.invalid());
    const auto account = findAccount(server, caller.accountId);
    if (!account) return reply.send(DevServer::error(Status::NotFound, messages::accountNotFound));
    // Tested before the password, so an administrator gets this answer whatever password was sent
    // and no attempt is spent on it.
    if (account->isAdmin) return reply.send(DevServer::error(Status::Forbidden, messages::adminDelete));
    // This server has no other way to prove who is asking than the password: an identity token
    // alone never deletes an account that has one.
    if (!account->passwordHash) return reply.send(deleteCheckedAccount(server, account->id));
    checkAccountPassword(server, *account, body.text("password"), [&server, reply, accountId = account->id](PasswordCheck check) {
        if (check != PasswordCheck::Accepted) return reply.send(passwordRefusal(check, messages::wrongPassword));
        // Made an administrator while the password was checked: still spared.
        const auto current = findAccount(server, accountId);
        // Two deletions sent at the same time can both pass the password check; the one that gets
        // here second finds no account and answers 404.
        if (!current) return reply.send(DevServer::error(Status::NotFound, messages::accountNotFound));
        if (current->isAdmin) return reply.send(DevServer::error(Status::Forbidden, messages::adminDelete));
        reply.send(deleteCheckedAccount(server, accountId));
    });
}

}  // namespace

DEVSERVER_ROUTES(account)
{
    // The table must exist before any route can use it, and an error here returns before a route
    // is registered. IF NOT EXISTS leaves a table from an earlier run as it is, so a column added
    // to this text does not reach existing databases.
    if (auto r = server.exec(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS email_changes ("
            " request_id TEXT PRIMARY KEY,"
            " account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,"
            " old_email TEXT NOT NULL, new_email TEXT NOT NULL,"
            " old_code_digest BLOB NOT NULL, new_code_digest BLOB NOT NULL,"
            " expires_at TEXT NOT NULL, failures INTEGER NOT NULL DEFAULT 0, resends INTEGER NOT NULL DEFAULT 0,"
            " created_at TEXT NOT NULL)"));
        !r)
        return r;

    // For handlers that return their response directly; those that answer later are registered
    // with `routeAuthedDeferred`.
    const auto post = [&server](const char* path, DevServer::AuthedHandler handler) {
        server.routeAuthed(QString::fromLatin1(path), Method::Post, std::move(handler));
    };
    using namespace std::placeholders;
    // `std::bind` copies its arguments, so `std::ref` is what keeps the handler working on the one
    // server object. The placeholders stand for the caller and the request.
    post("/api/auth/change-username", std::bind(changeUsername, std::ref(server), _1, _2));
    // The third placeholder is the deferred reply, which the handler has to send itself on each
    // path.
    server.routeAuthedDeferred(QStringLiteral("/api/auth/change-email"), Method::Post,
                               std::bind(changeEmail, std::ref(server), _1, _2, _3));
    post("/api/auth/confirm-email-change", std::bind(confirmEmailChange, std::ref(server), _1, _2));
    post("/api/auth/resend-email-change-code", std::bind(resendEmailChangeCode, std::ref(server), _1, _2));
    post("/api/auth/cancel-email-change", [&server](const Caller& caller, const QHttpServerRequest& request) {
        // Cancelling what does not exist (already confirmed, expired, someone else's) is no error.
        const RequestBody body(request);
        const auto requestId = body.text("requestId");
        if (!body.isObject() || !requestId) return body.invalid();
        // A DELETE that matches no row still succeeds, so only a database error leads to the
        // failure answer.
        if (!server.query(QStringLiteral("DELETE FROM email_changes WHERE request_id = ? AND account_id = ?"),
                          {*requestId, caller.accountId}))
            return DevServer::failed();
        return DevServer::ok();
    });
    server.routeAuthedDeferred(QStringLiteral("/api/auth/change-password"), Method::Post,
                               std::bind(changePassword, std::ref(server), _1, _2, _3));
    server.routeAuthedDeferred(QStringLiteral("/api/auth/account"), Method::Delete,
                               std::bind(deleteAccount, std::ref(server), _1, _2, _3));
    // An empty result reports success, as opposed to the error returned when the table could not
    // be created.
    return {};
}

}  // namespace devserver
