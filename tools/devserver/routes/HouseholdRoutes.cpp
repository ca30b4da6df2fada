#include "Accounts.h"
#include "DevServer.h"
#include "Households.h"
#include "Messages.h"
#include "Notifications.h"
#include "RequestBody.h"

#include <boost/json/object.hpp>

// Pairing two accounts into a household with an expiring six-digit invite code. Every route acts
// for the account of the bearer token only; nothing in a body names whose household it is.
//
//   GET    /api/household       -> {household: {householdId, partner: {id, email, username}, since} | null,
//                                   pendingInvite: {code, expiresAt} | null}
//   POST   /api/household       (no body) -> {invite: {code, expiresAt}}; replaces an earlier open invite
//   POST   /api/household/join  {code} -> {household}; wrong or stale codes are limited per account,
//                                and per open invite: see `mayStillJoin`
//   DELETE /api/household       -> {ok}; the household ends for both, and the partner is notified
//   POST   /api/household/notices {lines: [text, ...]} -> {ok}; the partner's inbox gets one item
//                                telling that the caller kept their own values over the partner's
//                                (each line one value, as the caller's app wrote it); limited per account
namespace devserver {
namespace {


constexpr int codeLength = 6;
constexpr int codeTries = 20;
// A notice tells what one answer to a merge kept; far more is no notice of ours.
constexpr std::size_t noticeLines = 50;
constexpr qsizetype noticeLineChars = 400;
constexpr int noticesPerWindow = 30;

json::value householdJson(const std::optional<Household>& household)
{
    if (!household) return nullptr;
    return json::object{{"householdId", household->id},
                        {"partner", household->partner.partner()},
                        {"since", jsonString(household->since)}};
}

json::value pendingInvite(DevServer& server, qint64 accountId)
{
    auto q = server.query(QStringLiteral("SELECT code, expires_at FROM household_invites"
                                         " WHERE account_id = ? AND used_at IS NULL AND expires_at > ?"
                                         " ORDER BY id DESC LIMIT 1"),
                          {accountId, server.nowText()});
    if (!q || !q->next()) return nullptr;
    return json::object{{"code", jsonString(q->value(0).toString())},
                        {"expiresAt", jsonString(q->value(1).toString())}};
}

// Ends the household of `leaverId` for both members and tells the partner.
bool dissolve(DevServer& server, qint64 leaverId, const Household& household)
{
    if (!server.query(QStringLiteral("DELETE FROM households WHERE id = ?"), {household.id})) return false;
    const auto leaver = findAccount(server, leaverId);
    postNotification(server, household.partner.id, QStringLiteral("household.partnerLeft"),
                                QStringLiteral("@%1 left your household.").arg(leaver ? leaver->username : QString()));
    return true;
}

// A wrong code from `accountId`: every invite open at this moment (other than the guesser's own)
// notes it, since any of them may have been its aim.
void recordInviteMiss(DevServer& server, qint64 accountId)
{
    server.query(QStringLiteral("INSERT INTO household_invite_misses(invite_id, account_id, misses)"
                                " SELECT id, ?, 1 FROM household_invites"
                                " WHERE used_at IS NULL AND expires_at > ? AND account_id <> ?"
                                " ON CONFLICT(invite_id, account_id) DO UPDATE SET misses = misses + 1"),
                 {accountId, server.nowText(), accountId});
}

// Whether `accountId` may still join the open invite `inviteId` with its right code. Guessing at one
// invite takes many accounts, each with its own allowance; so only the first few accounts that sent
// wrong codes while the invite was open keep their chance at it, each for a few wrong codes. That
// bounds the guesses that can ever reach an invite, while an account that never guessed wrong (the
// partner it was meant for, say) always gets in, whatever anyone else typed.
bool mayStillJoin(DevServer& server, qint64 inviteId, qint64 accountId)
{
    auto q = server.query(QStringLiteral("SELECT m.misses, (SELECT COUNT(*) FROM household_invite_misses o"
                                         "  WHERE o.invite_id = m.invite_id AND o.rowid <= m.rowid)"
                                         " FROM household_invite_misses m WHERE m.invite_id = ? AND m.account_id = ?"),
                          {inviteId, accountId});
    if (!q) return false;
    if (!q->next()) return true;
    const int misses = q->value(0).toInt();
    const int rank = q->value(1).toInt();
    return misses < server.settings().inviteMissesPerGuesser && rank <= server.settings().inviteGuessersAllowed;
}

QHttpServerResponse status(DevServer& server, const Caller& caller)
{
    return DevServer::json(json::object{{"household", householdJson(householdOf(server, caller.accountId))},
                                        {"pendingInvite", pendingInvite(server, caller.accountId)}});
}

QHttpServerResponse createInvite(DevServer& server, const Caller& caller)
{
    if (householdOf(server, caller.accountId))
        return DevServer::error(Status::Conflict, messages::alreadySharingInvite);
    // A code is unique among the codes that still work; a clash is simply drawn again.
    QString code;
    for (int i = 0; i < codeTries && code.isEmpty(); ++i) {
        const QString candidate = DevServer::randomDigits(codeLength);
        auto q = server.query(QStringLiteral("SELECT 1 FROM household_invites"
                                             " WHERE code = ? AND used_at IS NULL AND expires_at > ?"),
                              {candidate, server.nowText()});
        if (q && !q->next()) code = candidate;
    }
    if (code.isEmpty()) return DevServer::error(Status::ServiceUnavailable, messages::inviteCreate);
    const QString expiresAt = DevServer::timeText(server.now().addSecs(server.settings().inviteLifetimeSeconds));
    const bool stored =
        server.query(QStringLiteral("DELETE FROM household_invites WHERE account_id = ? AND used_at IS NULL"),
                     {caller.accountId}) &&
        server.query(QStringLiteral("INSERT INTO household_invites(account_id, code, expires_at, created_at)"
                                    " VALUES(?, ?, ?, ?)"),
                     {caller.accountId, code, expiresAt, server.nowText()});
    if (!stored) return DevServer::error(Status::InternalServerError, messages::inviteCreate);
    return DevServer::json(json::object{
        {"invite", json::object{{"code", jsonString(code)}, {"expiresAt", jsonString(expiresAt)}}}});
}

QHttpServerResponse join(DevServer& server, const Caller& caller, const QHttpServerRequest& request)
{
    const RequestBody body(request);
    const auto codeText = body.text("code");
    if (!body.isObject() || !codeText) return body.invalid();
    const QString scope = QStringLiteral("join");
    const QString subject = QString::number(caller.accountId);
    if (server.attemptsExhausted(scope, subject, server.settings().joinFailuresAllowed))
        return DevServer::error(Status::TooManyRequests, messages::tooManyAttempts);
    if (householdOf(server, caller.accountId))
        return DevServer::error(Status::Conflict, messages::alreadySharingJoin);

    auto q = server.query(QStringLiteral("SELECT id, account_id, expires_at, used_at FROM household_invites"
                                         " WHERE code = ? ORDER BY id DESC LIMIT 1"),
                          {codeText->trimmed()});
    if (!q) return DevServer::error(Status::InternalServerError, messages::joinFailed);
    const bool found = q->next();
    const auto refuse = [&](const QString& message) {
        server.recordFailedAttempt(scope, subject);
        recordInviteMiss(server, caller.accountId);
        return DevServer::error(Status::BadRequest, message);
    };
    if (!found) return refuse(messages::codeInvalid);
    const qint64 inviteId = q->value(0).toLongLong();
    const qint64 inviterId = q->value(1).toLongLong();
    if (inviterId == caller.accountId) return DevServer::error(Status::BadRequest, messages::ownCode);
    if (!q->value(3).isNull()) return refuse(messages::codeUsed);
    if (q->value(2).toString() <= server.nowText()) return refuse(messages::codeInvalid);
    // Answered as a wrong code, so that a guesser who has lost this invite cannot tell that it hit.
    if (!mayStillJoin(server, inviteId, caller.accountId)) return refuse(messages::codeInvalid);
    if (householdOf(server, inviterId)) return DevServer::error(Status::Conflict, messages::householdFull);

    const QString now = server.nowText();
    if (!server.db().transaction()) return DevServer::error(Status::InternalServerError, messages::joinFailed);
    auto household = server.query(QStringLiteral("INSERT INTO households(created_at) VALUES(?)"), {now});
    const qint64 householdId = household ? household->lastInsertId().toLongLong() : 0;
    const QString addMember = QStringLiteral("INSERT INTO household_members(account_id, household_id, joined_at) VALUES(?, ?, ?)");
    const bool done =
        household && server.query(addMember, {inviterId, householdId, now}) &&
        server.query(addMember, {caller.accountId, householdId, now}) &&
        server.query(QStringLiteral("UPDATE household_invites SET used_at = ? WHERE id = ?"), {now, inviteId}) &&
        server.query(QStringLiteral("DELETE FROM household_invites WHERE account_id IN (?, ?) AND used_at IS NULL"),
                     {inviterId, caller.accountId});
    if (!done || !server.db().commit()) {
        server.db().rollback();
        return DevServer::error(Status::InternalServerError, messages::joinFailed);
    }
    server.clearAttempts(scope, subject);

    const auto joined = householdOf(server, caller.accountId);
    if (!joined) return DevServer::error(Status::InternalServerError, messages::joinedNoStatus);
    const auto me = findAccount(server, caller.accountId);
    postNotification(server, inviterId, QStringLiteral("household.partnerJoined"),
                                QStringLiteral("@%1 joined your household.").arg(me ? me->username : QString()));
    return DevServer::json(json::object{{"household", householdJson(joined)}});
}

QHttpServerResponse leave(DevServer& server, const Caller& caller)
{
    const auto household = householdOf(server, caller.accountId);
    if (!household) return DevServer::error(Status::Conflict, messages::notSharing);
    if (!dissolve(server, caller.accountId, *household))
        return DevServer::error(Status::InternalServerError, messages::leaveFailed);
    return DevServer::ok();
}

// The caller kept their own values where the partner had changed the same ones: the partner is told
// what was replaced. The lines are the caller's app's own words; they are shown as plain text, and
// the name in front of them is the caller's, from the server.
QHttpServerResponse tellPartner(DevServer& server, const Caller& caller, const QHttpServerRequest& request)
{
    const RequestBody body(request);
    const auto* lines = body.isObject() ? body.object().if_contains("lines") : nullptr;
    if (!lines || !lines->is_array() || lines->as_array().empty() || lines->as_array().size() > noticeLines)
        return body.invalid();
    QStringList told;
    for (const json::value& line : lines->as_array()) {
        if (!line.is_string()) return body.invalid();
        const QString text = QString::fromUtf8(line.as_string().data(), qsizetype(line.as_string().size())).trimmed();
        if (text.isEmpty() || text.size() > noticeLineChars) return body.invalid();
        for (const QChar c : text)
            if (c.category() == QChar::Other_Control) return body.invalid();
        told.append(text);
    }
    const auto household = householdOf(server, caller.accountId);
    if (!household) return DevServer::error(Status::Conflict, messages::notSharing);
    const QString scope = QStringLiteral("partnerNotice");
    const QString subject = QString::number(caller.accountId);
    if (server.attemptsExhausted(scope, subject, noticesPerWindow))
        return DevServer::error(Status::TooManyRequests, messages::tooManyAttempts);
    server.recordAttempt(scope, subject);
    const auto me = findAccount(server, caller.accountId);
    QString message = QStringLiteral("@%1 kept their own changes where you had both changed the same thing:")
                          .arg(me ? me->username : QString());
    for (const QString& line : told) message += QStringLiteral("\n\u2022 ") + line;
    if (!postNotification(server, household->partner.id, QStringLiteral("household.changesKept"), message))
        return DevServer::failed();
    return DevServer::ok();
}

}  // namespace

DEVSERVER_ROUTES(household)
{
    for (const char* sql : {
             "CREATE TABLE IF NOT EXISTS households ("
             " id INTEGER PRIMARY KEY AUTOINCREMENT, created_at TEXT NOT NULL)",
             "CREATE TABLE IF NOT EXISTS household_members ("
             " account_id INTEGER PRIMARY KEY REFERENCES accounts(id) ON DELETE CASCADE,"
             " household_id INTEGER NOT NULL REFERENCES households(id) ON DELETE CASCADE,"
             " joined_at TEXT NOT NULL)",
             "CREATE TABLE IF NOT EXISTS household_invites ("
             " id INTEGER PRIMARY KEY AUTOINCREMENT,"
             " account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,"
             " code TEXT NOT NULL, expires_at TEXT NOT NULL, created_at TEXT NOT NULL, used_at TEXT)",
             "CREATE INDEX IF NOT EXISTS household_invites_by_code ON household_invites(code)",
             // Who sent wrong codes while an invite was open, in the order they first did.
             "CREATE TABLE IF NOT EXISTS household_invite_misses ("
             " invite_id INTEGER NOT NULL REFERENCES household_invites(id) ON DELETE CASCADE,"
             " account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,"
             " misses INTEGER NOT NULL, PRIMARY KEY(invite_id, account_id))",
         })
        if (auto r = server.exec(QString::fromLatin1(sql)); !r) return r;

    server.onAccountDeleted([&server](qint64 accountId) {
        if (const auto household = householdOf(server, accountId)) dissolve(server, accountId, *household);
    });

    server.routeAuthed(QStringLiteral("/api/household"), Method::Get,
                       [&server](const Caller& caller, const QHttpServerRequest&) { return status(server, caller); });
    server.routeAuthed(QStringLiteral("/api/household"), Method::Post,
                       [&server](const Caller& caller, const QHttpServerRequest&) { return createInvite(server, caller); });
    server.routeAuthed(QStringLiteral("/api/household"), Method::Delete,
                       [&server](const Caller& caller, const QHttpServerRequest&) { return leave(server, caller); });
    server.routeAuthed(QStringLiteral("/api/household/join"), Method::Post,
                       [&server](const Caller& caller, const QHttpServerRequest& request) {
                           return join(server, caller, request);
                       });
    server.routeAuthed(QStringLiteral("/api/household/notices"), Method::Post,
                       [&server](const Caller& caller, const QHttpServerRequest& request) {
                           return tellPartner(server, caller, request);
                       });
    return {};
}

}  // namespace devserver
