// The administration console's accounts. Every route is behind the one gate of ConsoleGate.h.
//
//   GET    /api/console/users?limit=&cursor=&q=  -> {users, tierCounts?, stats{total}?, online?, nextCursor?}
//          by id; `cursor` the last id of the page before (keyset, never an offset); `limit` 1-200
//          (200 unless given); `q` (its first 120 characters) found in the user name, the e-mail
//          address or a support ID (the device ids the account's sessions signed in with). The
//          figures (tierCounts, stats, online) come with the first page only, of customers alone.
//   GET    /api/console/users/{id}          -> the account with dataUpdatedAt and counts: the length
//                                              of every list of its stored document
//   GET    /api/console/users/{id}/history  -> {subscription?, lastSeenAt?, events: [...]}: its own
//                                              account events, and with --console-demo its purchases
//                                              and refunds as the revenue reports have them
//   PATCH  /api/console/users/{id}  {username} | {password}  -> {ok}; a user name follows the
//          account's own rule (409 when taken); a new password ends every session of the account
//   DELETE /api/console/users/{id}  -> {ok}: everything of the account goes, as when its owner deletes it
//
// The actions refuse an administrator's account and the caller's own (403). Passwords are never
// written to the log.
//
// --console-demo-accounts N makes N synthetic accounts ("demo00001"…) at start-up, the same ones
// for every data folder.

#include "Accounts.h"
#include "ConsoleDemo.h"
#include "ConsolePurchases.h"
#include "ConsoleGate.h"
#include "ConsoleQuery.h"
#include "DevServer.h"
#include "Messages.h"
#include "Passwords.h"
#include "RequestBody.h"

#include <QtCore/QHash>
#include <QtCore/QTimeZone>
#include <QtCore/QUrlQuery>

#include <boost/json/array.hpp>
#include <boost/json/parse.hpp>

#include <algorithm>
#include <vector>

namespace devserver {
namespace {

constexpr int kOnlineMinutes = 5;
constexpr qsizetype kMaxPasswordLength = 1024;

using Filter = console_query::AccountFilter;
Filter searchFilter(const QString& search) { return console_query::accountSearchFilter(search); }

QString dayStart(const QDate& day) { return DevServer::timeText(QDateTime(day, QTime(0, 0), QTimeZone::utc())); }

// The plan fields of a row (made up, with --console-demo only).
void addPlan(DevServer& server, json::object& row, qint64 id, const QString& createdAt)
{
    const bool demoOn = server.settings().consoleDemo;
    const auto plan = demoOn ? demo::planOf(id, QDate::fromString(createdAt.left(10), Qt::ISODate)) : demo::AccountPlan{};
    const QDate today = server.now().date();
    const auto tier = demoOn ? demo::tierOn(plan, today) : demo::Tier::free;
    row["isLifetime"] = tier == demo::Tier::lifetime;
    row["isPremium"] = tier == demo::Tier::premium || tier == demo::Tier::lifetime;
    // Paid access lasts as far as the purchases so far pay for, the current period.
    const QDate until = demo::paidUntil(plan, today);
    if (tier == demo::Tier::premium && until.isValid()) row["premiumUntil"] = jsonString(dayStart(until));
    if (tier == demo::Tier::trial && until.isValid()) row["trialEndsAt"] = jsonString(dayStart(until));
}

// The rows of the accounts that pass `where` (over `a`), by id, at most `limit` of them.
std::optional<json::array> accountRows(DevServer& server, const QString& where, QVariantList values, int limit,
                                       QList<qint64>* ids = nullptr)
{
    values.append(limit);
    auto q = server.query(QStringLiteral("SELECT a.id, a.email, a.username, a.is_admin, a.created_at FROM accounts a WHERE ")
                              + where + QStringLiteral(" ORDER BY a.id LIMIT ?"),
                          values);
    if (!q) return std::nullopt;
    json::array rows;
    QHash<qint64, size_t> at;
    // The page's accounts by id for the queries below: a page of search results is spread over
    // the whole table, and the sessions of every account between its first and last are many.
    QString pageIds;
    QVariantList pageValues;
    while (q->next()) {
        const qint64 id = q->value(0).toLongLong();
        const QString created = q->value(4).toString();
        json::object row{{"id", id},
                         {"email", jsonString(q->value(1).toString())},
                         {"username", jsonString(q->value(2).toString())},
                         {"isAdmin", q->value(3).toBool()},
                         {"createdAt", jsonString(created)},
                         {"isOnline", false}};
        addPlan(server, row, id, created);
        pageIds += pageIds.isEmpty() ? QStringLiteral("?") : QStringLiteral(",?");
        pageValues.append(id);
        at.insert(id, rows.size());
        rows.push_back(std::move(row));
        if (ids) ids->append(id);
    }
    if (rows.empty()) return rows;

    // What the sessions say: the latest one's platform, version and build; the device ids.
    const QString onlineSince = DevServer::timeText(server.now().addSecs(-kOnlineMinutes * 60));
    auto s = server.query(QStringLiteral("SELECT account_id, MAX(last_seen_at), platform, app_version, app_build "
                                         "FROM sessions WHERE account_id IN (") + pageIds + QStringLiteral(") GROUP BY account_id"),
                          pageValues);
    if (!s) return std::nullopt;
    while (s->next()) {
        const auto it = at.constFind(s->value(0).toLongLong());
        if (it == at.cend()) continue;
        json::object& row = rows[*it].as_object();
        const QString seen = s->value(1).toString();
        row["lastSeenAt"] = jsonString(seen);
        row["isOnline"] = seen >= onlineSince;
        for (const auto& [column, key] : {std::pair{2, "platform"}, std::pair{3, "appVersion"}, std::pair{4, "appBuild"}})
            if (!s->value(column).isNull() && !s->value(column).toString().isEmpty())
                row[key] = jsonString(s->value(column).toString());
    }
    auto d = server.query(QStringLiteral("SELECT DISTINCT account_id, device_id FROM sessions WHERE account_id IN (") + pageIds
                              + QStringLiteral(") AND device_id IS NOT NULL AND device_id <> '' ORDER BY account_id, device_id"),
                          pageValues);
    if (!d) return std::nullopt;
    while (d->next()) {
        const auto it = at.constFind(d->value(0).toLongLong());
        if (it == at.cend()) continue;
        json::object& row = rows[*it].as_object();
        if (!row.contains("supportIds")) row["supportIds"] = json::array();
        row["supportIds"].as_array().push_back(jsonString(d->value(1).toString()));
    }
    auto sizes = server.query(
        QStringLiteral("SELECT account_id, length(state) FROM sync_documents WHERE account_id IN (") + pageIds + u')', pageValues);
    if (!sizes) return std::nullopt;
    while (sizes->next()) {
        const auto it = at.constFind(sizes->value(0).toLongLong());
        if (it != at.cend()) rows[*it].as_object()["dataSizeBytes"] = sizes->value(1).toLongLong();
    }
    return rows;
}

QHttpServerResponse invalidParameter() { return DevServer::error(Status::BadRequest, QStringLiteral("Invalid request.")); }

QHttpServerResponse listUsers(DevServer& server, const QHttpServerRequest& request)
{
    const auto read = console_query::userSearch(QUrlQuery(request.url()));
    if (!read) return invalidParameter();
    const int limit = int(read->paging.limit);
    const qint64 cursor = read->paging.cursor.value_or(0);
    const bool firstPage = read->firstPage;
    const QString& search = read->search;
    const Filter filter = searchFilter(search);

    json::object reply;
    if (!firstPage) {
        QVariantList values{cursor};
        values += filter.values;
        QList<qint64> ids;
        auto rows = accountRows(server, QStringLiteral("a.id > ?") + filter.sql, values, limit + 1, &ids);
        if (!rows) return DevServer::failed();
        if (qsizetype(rows->size()) > limit) {
            rows->pop_back();
            reply["nextCursor"] = ids[limit - 1];
        }
        reply["users"] = std::move(*rows);
        return DevServer::json(reply);
    }

    // The first page comes with the figures of every customer the search finds: one pass over the
    // accounts finds them all, and the page is the first of them.
    auto all = server.query(QStringLiteral("SELECT a.id, a.created_at, a.is_admin FROM accounts a WHERE 1") + filter.sql
                                + QStringLiteral(" ORDER BY a.id"),
                            filter.values);
    if (!all) return DevServer::failed();
    QList<qint64> pageIds;
    qint64 accounts = 0;  // administrators included, as the list shows them
    std::vector<qint64> customers;  // ascending
    qint64 free = 0, trial = 0, premium = 0, lifetime = 0;
    const QDate today = server.now().date();
    const bool demoOn = server.settings().consoleDemo;
    while (all->next()) {
        const qint64 id = all->value(0).toLongLong();
        if (pageIds.size() <= limit) pageIds.append(id);
        ++accounts;
        if (all->value(2).toBool()) continue;  // administrators are not customers
        customers.push_back(id);
        const QDate joined = QDate::fromString(all->value(1).toString().left(10), Qt::ISODate);
        const auto tier = demoOn ? demo::tierOn(demo::planOf(id, joined), today) : demo::Tier::free;
        switch (tier) {
        case demo::Tier::free: ++free; break;
        case demo::Tier::trial: ++trial; break;
        case demo::Tier::premium: ++premium; break;
        case demo::Tier::lifetime: ++lifetime; break;
        }
    }
    const bool more = pageIds.size() > limit;
    if (more) pageIds.resize(limit);
    QStringList marks;
    QVariantList values;
    for (const qint64 id : pageIds) {
        marks << QStringLiteral("?");
        values.append(id);
    }
    auto rows = pageIds.isEmpty() ? std::optional<json::array>(json::array())
                                  : accountRows(server, QStringLiteral("a.id IN (") + marks.join(u',') + u')', values, limit);
    if (!rows) return DevServer::failed();
    if (more) reply["nextCursor"] = pageIds.back();
    reply["users"] = std::move(*rows);

    // Online: the customers found that a session saw in the last minutes.
    auto online = server.query(QStringLiteral("SELECT DISTINCT account_id FROM sessions WHERE last_seen_at >= ?"),
                               {DevServer::timeText(server.now().addSecs(-kOnlineMinutes * 60))});
    if (!online) return DevServer::failed();
    qint64 onlineCount = 0;
    while (online->next())
        if (std::binary_search(customers.begin(), customers.end(), online->value(0).toLongLong())) ++onlineCount;
    // The tiers count customers; the list's total is every account it lists, as the Overview's
    // total of users is.
    reply["tierCounts"] = json::object{
        {"total", qint64(customers.size())}, {"lifetime", lifetime}, {"premium", premium}, {"trial", trial}, {"free", free}};
    reply["stats"] = json::object{{"total", accounts}};
    reply["online"] = onlineCount;
    return DevServer::json(reply);
}

QHttpServerResponse notFound() { return DevServer::error(Status::NotFound, messages::accountNotFound); }

// The length of every list of a stored document, by its name.
json::object recordCounts(const QByteArray& state)
{
    json::object counts;
    boost::system::error_code error;
    const json::value doc = json::parse(std::string_view(state.constData(), size_t(state.size())), error);
    if (error || !doc.is_object()) return counts;
    for (const auto& [key, value] : doc.as_object())
        if (value.is_array()) counts[key] = qint64(value.as_array().size());
    return counts;
}

QHttpServerResponse userDetail(DevServer& server, qint64 id)
{
    auto rows = accountRows(server, QStringLiteral("a.id = ?"), {id}, 1);
    if (!rows) return DevServer::failed();
    if (rows->empty()) return notFound();
    json::object detail = std::move(rows->front().as_object());
    detail.erase("supportIds");
    auto doc = server.query(QStringLiteral("SELECT state, updated_at FROM sync_documents WHERE account_id = ?"), {id});
    if (!doc) return DevServer::failed();
    json::object counts;
    if (doc->next()) {
        counts = recordCounts(doc->value(0).toByteArray());
        detail["dataUpdatedAt"] = jsonString(doc->value(1).toString());
    }
    detail["counts"] = std::move(counts);
    return DevServer::json(detail);
}

json::object historyEvent(const QString& id, const char* type, const QString& label, const QString& at,
                          const QString& source = QStringLiteral("account"))
{
    return json::object{{"id", jsonString(id)}, {"type", type}, {"label", jsonString(label)},
                        {"source", jsonString(source)}, {"at", jsonString(at)}};
}

QString productName(demo::Plan plan)
{
    switch (plan) {
    case demo::Plan::trial: return QStringLiteral("Premium Trial");
    case demo::Plan::monthly: return QStringLiteral("Premium Monthly");
    case demo::Plan::yearly: return QStringLiteral("Premium Yearly");
    case demo::Plan::lifetime: return QStringLiteral("Premium Lifetime");
    case demo::Plan::free: break;
    }
    return {};
}

QHttpServerResponse userHistory(DevServer& server, qint64 id)
{
    auto q = server.query(QStringLiteral("SELECT created_at, username_changed_at, email_changed_at FROM accounts WHERE id = ?"), {id});
    if (!q) return DevServer::failed();
    if (!q->next()) return notFound();
    const QString created = q->value(0).toString();
    const QString prefix = QStringLiteral("a") + QString::number(id) + u'-';
    json::array events;
    events.push_back(historyEvent(prefix + QStringLiteral("joined"), "first_seen", QStringLiteral("Signed up"), created));
    if (!q->value(1).toString().isEmpty())
        events.push_back(historyEvent(prefix + QStringLiteral("username"), "username_changed",
                                      QStringLiteral("Changed username"), q->value(1).toString()));
    if (!q->value(2).toString().isEmpty())
        events.push_back(historyEvent(prefix + QStringLiteral("email"), "email_changed", QStringLiteral("Changed email"),
                                      q->value(2).toString()));
    json::object reply;
    auto seen = server.query(QStringLiteral("SELECT last_seen_at, platform FROM sessions WHERE account_id = ? "
                                            "ORDER BY last_seen_at DESC LIMIT 1"),
                             {id});
    if (!seen) return DevServer::failed();
    if (seen->next()) {
        const QString platform = seen->value(1).toString();
        events.push_back(historyEvent(prefix + QStringLiteral("seen"), "last_seen",
                                      platform.isEmpty() ? QStringLiteral("Last seen") : QStringLiteral("Last seen on ") + platform,
                                      seen->value(0).toString()));
        reply["lastSeenAt"] = jsonString(seen->value(0).toString());
    }

    if (server.settings().consoleDemo) {
        const QDateTime now = server.now();
        const QDate today = now.date();
        const QDate joined = QDate::fromString(created.left(10), Qt::ISODate);
        const auto plan = demo::planOf(id, joined);
        const auto tier = demo::tierOn(plan, today);
        const QString product = productName(plan.plan);
        const QString demoPrefix = QStringLiteral("d") + QString::number(id) + u'-';
        if (plan.plan == demo::Plan::trial && plan.start <= today) {
            // A trial starts as the account is made.
            json::object e = historyEvent(demoPrefix + QStringLiteral("trial"), "trial_started", QStringLiteral("Started ") + product,
                                          created, QStringLiteral("app_store"));
            e["product"] = jsonString(product);
            events.push_back(std::move(e));
        }
        // The purchases as the revenue reports and the purchases list have them: the same ids,
        // times and prices (what the customer paid, in the storefront's currency), and refunds.
        for (const auto& p : demo::purchaseEventsOf(id, joined, now)) {
            const QString source = p.source == QLatin1String("lynk") ? p.source : QStringLiteral("app_store");
            const double paid = p.originalAmount - p.discount.value_or(0);
            json::object e = historyEvent(p.id(), p.renewal ? "renewed" : "purchased",
                                          (p.renewal ? QStringLiteral("Renewed ") : QStringLiteral("Bought ")) + product,
                                          DevServer::timeText(p.at()), source);
            e["product"] = jsonString(product);
            e["amount"] = paid;
            e["currency"] = jsonString(p.originalCurrency);
            events.push_back(std::move(e));
            if (p.refundedOn) {
                json::object r = historyEvent(p.id() + QStringLiteral("-refund"), "refunded", QStringLiteral("Refunded ") + product,
                                              DevServer::timeText(p.refundedAt()), source);
                r["product"] = jsonString(product);
                r["amount"] = paid;
                r["currency"] = jsonString(p.originalCurrency);
                events.push_back(std::move(r));
            }
        }
        const bool ended = plan.plan != demo::Plan::free && plan.plan != demo::Plan::lifetime && plan.until.isValid()
                           && plan.until <= today;
        if (ended) {
            json::object e = historyEvent(demoPrefix + QStringLiteral("ended"), plan.plan == demo::Plan::trial ? "trial_ended" : "expired",
                                          product + QStringLiteral(" ended"), dayStart(plan.until),
                                          demo::buysOnTheWeb(id) && plan.plan != demo::Plan::trial ? QStringLiteral("lynk")
                                                                                                    : QStringLiteral("app_store"));
            e["product"] = jsonString(product);
            events.push_back(std::move(e));
        }
        if (plan.plan != demo::Plan::free && plan.start <= today) {
            json::object sub{{"tier", tier == demo::Tier::free        ? "free"
                                      : tier == demo::Tier::trial     ? "trial"
                                      : tier == demo::Tier::lifetime ? "lifetime"
                                                                      : "premium"},
                             {"productName", jsonString(product)},
                             {"isExpired", ended},
                             {"willRenew", !ended && demo::renewsAfter(plan, today)},
                             {"canceled", false}};
            // The end of what has been paid for, as the purchases above show it.
            if (const QDate until = ended ? plan.until : demo::paidUntil(plan, today); until.isValid())
                sub["until"] = jsonString(dayStart(until));
            reply["subscription"] = std::move(sub);
        }
    }
    reply["events"] = std::move(events);
    return DevServer::json(reply);
}

// Why the console may not change the account: an administrator's, or the caller's own.
std::optional<QHttpServerResponse> actionRefusal(DevServer& server, const QHttpServerRequest& request, qint64 id,
                                                 std::optional<AccountRow>& target)
{
    target = findAccount(server, id);
    if (!target) return notFound();
    if (target->isAdmin)
        return DevServer::error(Status::Forbidden, QStringLiteral("Administrator accounts can't be changed here."));
    if (!carriesAdminKey(request))
        if (const auto caller = server.authenticate(request); caller && caller->accountId == id)
            return DevServer::error(Status::Forbidden, QStringLiteral("Your own account can't be changed here."));
    return std::nullopt;
}

void patchUser(DevServer& server, qint64 id, const QHttpServerRequest& request, const DeferredReply& reply)
{
    const RequestBody body(request);
    const auto username = body.text("username");
    const auto password = body.text("password");
    if (!body.isObject() || bool(username) == bool(password)) return reply.send(invalidParameter());
    std::optional<AccountRow> target;
    if (auto refusal = actionRefusal(server, request, id, target)) return reply.send(*refusal);

    if (username) {
        const QString wanted = normaliseUsername(*username);
        if (!isValidUsername(wanted)) return reply.send(DevServer::error(Status::BadRequest, messages::usernameInvalid));
        if (wanted == target->username) return reply.send(DevServer::ok());
        if (usernameInUse(server, wanted)) return reply.send(DevServer::error(Status::Conflict, messages::usernameTaken));
        // Recorded as the owner's own change is, so the customer's history shows it (and their next
        // change of name waits as after one of their own).
        if (!server.query(QStringLiteral("UPDATE accounts SET username = ?, username_changed_at = ? WHERE id = ?"),
                          {wanted, server.nowText(), id}))
            return reply.send(DevServer::failed());
        return reply.send(DevServer::ok());
    }

    const qsizetype length = password->toUcs4().size();
    if (length < 8 || length > kMaxPasswordLength)
        return reply.send(DevServer::error(Status::BadRequest, QStringLiteral("A password has 8 to 1,024 characters.")));
    auto hash = [wanted = *password, iterations = server.settings().passwordIterations] {
        return hashPassword(wanted, iterations);
    };
    auto store = [&server, reply, id](QString hash) {
        // Made an administrator or deleted while the hash was made: left alone.
        const auto current = findAccount(server, id);
        if (!current) return reply.send(notFound());
        if (current->isAdmin)
            return reply.send(DevServer::error(Status::Forbidden, QStringLiteral("Administrator accounts can't be changed here.")));
        if (hash.isEmpty() || !server.db().transaction())
            return reply.send(DevServer::error(Status::InternalServerError, messages::passwordChangeFailed));
        // Whoever knew the old password is signed out everywhere.
        const bool done = server.query(QStringLiteral("UPDATE accounts SET password_hash = ? WHERE id = ?"), {hash, id})
                          && server.query(QStringLiteral("DELETE FROM sessions WHERE account_id = ?"), {id});
        if (!done || !server.db().commit()) {
            server.db().rollback();
            return reply.send(DevServer::error(Status::InternalServerError, messages::passwordChangeFailed));
        }
        reply.send(DevServer::ok());
    };
    server.offload<QString>(std::move(hash), std::move(store));
}

QHttpServerResponse deleteUser(DevServer& server, qint64 id, const QHttpServerRequest& request)
{
    std::optional<AccountRow> target;
    if (auto refusal = actionRefusal(server, request, id, target)) return std::move(*refusal);
    return deleteCheckedAccount(server, id);
}

// The synthetic accounts: the same ids, names and join days for every data folder; some were
// seen today, some a while ago, some never. Each is made once for a data folder: one deleted
// from the console stays deleted when the server starts again.
std::expected<void, QString> makeDemoAccounts(DevServer& server, int count)
{
    if (auto r = server.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS demo_accounts_made (n INTEGER PRIMARY KEY)")); !r)
        return r;
    if (!server.db().transaction()) return std::unexpected(QStringLiteral("demo accounts: no transaction"));
    const QDateTime now = server.now();
    // Sign-ups count back from the start of the day, so every server started that day makes the
    // same accounts (counting from the second it started, two servers a moment apart did not).
    const QDateTime today = QDateTime(now.toUTC().date(), QTime(0, 0), QTimeZone::utc());
    for (int i = 1; i <= count; ++i) {
        const QString name = QStringLiteral("demo%1").arg(i, 5, 10, QLatin1Char('0'));
        const quint64 h = quint64(i) * 0x9E3779B97F4A7C15ull;
        const QDateTime joined = today.addSecs(-qint64((h >> 20) % (365ull * 24 * 3600)));
        auto first = server.query(QStringLiteral("INSERT OR IGNORE INTO demo_accounts_made(n) VALUES(?)"), {i});
        if (!first) {
            server.db().rollback();
            return std::unexpected(QStringLiteral("demo accounts: insert failed"));
        }
        if (first->numRowsAffected() != 1) continue;  // made at an earlier start: kept, or deleted since
        auto inserted = server.query(QStringLiteral("INSERT OR IGNORE INTO accounts(email, username, created_at) VALUES(?, ?, ?)"),
                                     {QString(name + QStringLiteral("@demo.invalid")), name, DevServer::timeText(joined)});
        if (!inserted) {
            server.db().rollback();
            return std::unexpected(QStringLiteral("demo accounts: insert failed"));
        }
        if (inserted->numRowsAffected() != 1 || (h >> 40) % 4 == 0) continue;  // kept, or never seen
        const auto id = inserted->lastInsertId().toLongLong();
        const qint64 ago = (h >> 44) % 3 == 0 ? qint64((h >> 8) % 120) : qint64((h >> 8) % (30 * 24 * 3600));
        const QString seen = DevServer::timeText(std::max(joined, now.addSecs(-ago)));
        // A random token nobody was given: the session only shows when the account was last seen.
        server.query(QStringLiteral("INSERT INTO sessions(account_id, token_digest, device_name, device_id, platform, "
                                    "app_version, app_build, created_at, last_seen_at) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {id, DevServer::tokenDigest(DevServer::newToken()), QStringLiteral("Demo device"),
                      QStringLiteral("DEV-%1").arg(i, 6, 10, QLatin1Char('0')),
                      QString::fromLatin1((h >> 50) % 2 ? "macos" : "ios"), QStringLiteral("2.4"),
                      QString::number(240 + (h >> 52) % 5), DevServer::timeText(joined), seen});
    }
    if (!server.db().commit()) {
        server.db().rollback();
        return std::unexpected(QStringLiteral("demo accounts: commit failed"));
    }
    return {};
}

}  // namespace

DEVSERVER_ROUTES(consoleUsers)
{
    if (server.settings().consoleDemoAccounts > 0)
        if (auto made = makeDemoAccounts(server, server.settings().consoleDemoAccounts); !made) return made;

    server.route(QStringLiteral("/api/console/users"), Method::Get,
                 [&server](const QHttpServerRequest& request) { return listUsers(server, request); });
    server.routeWithId(QStringLiteral("/api/console/users/<arg>"), Method::Get,
                       [&server](qint64 id, const QHttpServerRequest&) { return userDetail(server, id); });
    server.routeWithId(QStringLiteral("/api/console/users/<arg>/history"), Method::Get,
                       [&server](qint64 id, const QHttpServerRequest&) { return userHistory(server, id); });
    server.routeDeferredWithId(QStringLiteral("/api/console/users/<arg>"), Method::Patch,
                               [&server](qint64 id, const QHttpServerRequest& request, DeferredReply reply) {
                                   patchUser(server, id, request, reply);
                               });
    server.routeWithId(QStringLiteral("/api/console/users/<arg>"), Method::Delete,
                       [&server](qint64 id, const QHttpServerRequest& request) { return deleteUser(server, id, request); });
    return {};
}

}  // namespace devserver
