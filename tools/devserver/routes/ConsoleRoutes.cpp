// The administration console's reports. Every route is behind the one gate of ConsoleGate.h.
//
//   GET /api/console/summary      -> {tierCounts, online, feedback, errors}
//   GET /api/console/stats/daily  -> {points: [{date, newSignups, totalUsers, free?, trial?, premium?,
//                                    lifetime?, activeSubscribers?, revenue?, ...Grants?, appleRevenue?,
//                                    lynkRevenue?, refundsEstimate?, netSalesEstimate?}]}, one per UTC
//                                    day, oldest first
//   any other GET under /api/console/ -> 404 {"error": "Not Found"} (a report not offered here)
//
// Accounts, sessions, sign-ups, feedback and the error log are this server's own records. Plans,
// purchases and revenue exist only with --console-demo, made up per account (ConsoleDemo.h).
// Administrators are not customers: they are left out of every figure.
//
// Test mode: POST /api/test/admin-keys {name} -> {id, key}; POST /api/test/admin-keys/revoke {id}.

#include "ConsoleDemo.h"
#include "ConsolePurchases.h"
#include "ConsoleGate.h"
#include "ConsoleInbox.h"
#include "ConsoleTesters.h"
#include "DevServer.h"
#include "RequestBody.h"

#include <QtCore/QDate>

#include <algorithm>
#include <vector>

namespace devserver {
namespace {

// The creation date keeps only the day, which is all that the tiers and daily points work with. It
// is invalid if the stored text could not be parsed.
struct Customer {
    qint64 id = 0;
    QDate created;
};

// An empty optional stands for a failed query, so callers can tell it from a server with no
// customers yet.
std::optional<std::vector<Customer>> customers(DevServer& server)
{
    auto q = server.query(QStringLiteral("SELECT id, created_at FROM accounts WHERE is_admin = 0 ORDER BY id"));
    if (!q) return std::nullopt;
    std::vector<Customer> out;
    while (q->next())
        out.push_back({q->value(0).toLongLong(), QDate::fromString(q->value(1).toString().left(10), Qt::ISODate)});
    return out;
}

// Runs a query whose first column of its first row is a number. A failed query and a missing row
// both give an empty optional, so neither passes for a count of 0. The values are bound to the
// placeholders, not written into the SQL.
std::optional<qint64> count(DevServer& server, const QString& sql, const QVariantList& values = {})
{
    auto q = server.query(sql, values);
    if (!q || !q->next()) return std::nullopt;
    return q->value(0).toLongLong();
}

QString dayText(const QDate& day) { return day.toString(Qt::ISODate); }

// Gathers the current figures from several sources and answers with a failure if one of them
// cannot be read, so a partial summary is never sent.
QHttpServerResponse summary(DevServer& server)
{
    const auto all = customers(server);
    if (!all) return DevServer::failed();
    const QDate today = server.now().date();
    qint64 free = 0, trial = 0, premium = 0, lifetime = 0;
    for (const auto& c : *all) {
        // Without demo plans everyone is on the free tier. Each customer reaches exactly one case
        // below, so the four tiers add up to the total.
        const auto tier = server.settings().consoleDemo ? demo::tierOn(demo::planOf(c.id, c.created), today) : demo::Tier::free;
        switch (tier) {
        case demo::Tier::free: ++free; break;
        case demo::Tier::trial: ++trial; break;
        case demo::Tier::premium: ++premium; break;
        case demo::Tier::lifetime: ++lifetime; break;
        }
    }
    // DISTINCT counts a customer with several open sessions once. Seen within the last five
    // minutes counts as online; the limit is passed as text, so the comparison depends on
    // last_seen_at being stored in the form timeText writes.
    const auto online = count(server,
                              QStringLiteral("SELECT COUNT(DISTINCT s.account_id) FROM sessions s JOIN accounts a ON a.id = "
                                             "s.account_id WHERE a.is_admin = 0 AND s.last_seen_at >= ?"),
                              {DevServer::timeText(server.now().addSecs(-5 * 60))});
    auto feedback = consoleFeedbackStats(server);
    auto errorStats = consoleErrorStats(server);
    // Checked before the optionals are dereferenced and moved from below.
    if (!online || !feedback || !errorStats) return DevServer::failed();
    const auto testers = testerStats(server);
    if (!testers) return DevServer::failed();

    return DevServer::json(json::object{
        {"testers", *testers},
        {"tierCounts",
         json::object{{"total", qint64(all->size())}, {"lifetime", lifetime}, {"premium", premium}, {"trial", trial}, {"free", free}}},
        {"online", *online},
        {"feedback", std::move(*feedback)},
        {"errors", std::move(*errorStats)},
    });
}

// One point per UTC day over the last year at most (at least the last 30 days), oldest first.
QHttpServerResponse dailyStats(DevServer& server)
{
    const auto all = customers(server);
    if (!all) return DevServer::failed();
    const QDateTime now = server.now();
    const QDate today = now.date();
    // Today and the 29 days before it make the minimum of 30 points. The oldest sign-up can move
    // the start back, and the limit of 364 days earlier then caps the list at 365 points, so this
    // order of steps matters.
    QDate first = today.addDays(-29);
    for (const auto& c : *all)
        if (c.created.isValid() && c.created < first) first = c.created;
    first = std::max(first, today.addDays(-364));
    // Both ends count, hence the added 1.
    const qsizetype days = first.daysTo(today) + 1;
    const bool demoOn = server.settings().consoleDemo;

    // Counts per day index; tiers as differences (+1 where a tier starts, -1 where it ends).
    qint64 before = 0;
    // The difference lists have one slot more than there are days, so a tier that outlasts today
    // has somewhere to put its -1. The output loop does not read that slot.
    std::vector<qint64> signups(days), trialDiff(days + 1), premiumDiff(days + 1), lifetimeDiff(days + 1);
    std::vector<double> revenue(days), appleRevenue(days), lynkRevenue(days), refunds(days);
    std::vector<qint64> grants[3] = {std::vector<qint64>(days), std::vector<qint64>(days), std::vector<qint64>(days)};
    // Days before the first point become 0 and days after today become the extra slot, so plans
    // reaching past either edge still get valid indexes.
    const auto indexOf = [&](const QDate& d) { return std::clamp<qint64>(first.daysTo(d), 0, days); };
    for (const auto& c : *all) {
        if (!c.created.isValid() || c.created > today) continue;
        // Customers older than the first point appear in no day's sign-ups but must be in the
        // starting total.
        if (c.created < first) ++before;
        else ++signups[first.daysTo(c.created)];
        if (!demoOn) continue;
        const auto plan = demo::planOf(c.id, c.created);
        const qint64 from = indexOf(plan.start);
        // A plan with no end date runs to the extra slot. With a first day of 1 March, a plan from
        // 10 February until 11 March gets from = 0 and to = 10, so it is counted on 1 to 10 March
        // and no longer on the 11th.
        const qint64 to = plan.until.isValid() ? indexOf(plan.until) : days;
        // A plan that ended by the first day has both indexes at 0 and is skipped, as is one that
        // starts after today.
        if (plan.start <= today && from < to) {
            auto& diff = plan.plan == demo::Plan::trial      ? trialDiff
                         : plan.plan == demo::Plan::lifetime ? lifetimeDiff
                                                             : premiumDiff;
            // The choice above falls through to premium for a free plan, so this check keeps free
            // accounts out of the premium line.
            if (plan.plan != demo::Plan::free) {
                diff[from] += 1;
                diff[to] -= 1;
            }
        }
        for (const auto& p : demo::purchaseEventsOf(c.id, c.created, now)) {
            // Refunds go on the day they were given. This comes before older sales are skipped,
            // because a sale from before the first point can be refunded within the range.
            if (p.refundedOn && *p.refundedOn >= first) refunds[first.daysTo(*p.refundedOn)] += p.amount;
            const QDate day = p.day;
            if (day < first) continue;
            const qint64 i = first.daysTo(day);
            revenue[i] += p.amount;
            (p.source == QLatin1String("lynk") ? lynkRevenue : appleRevenue)[i] += p.amount;
            // The index into grants: monthly, yearly, then lifetime, the order in which the points
            // read them back.
            const int kind = p.plan == demo::Plan::monthly ? 0 : p.plan == demo::Plan::yearly ? 1 : 2;
            ++grants[kind][i];
        }
    }

    json::array points;
    points.reserve(size_t(days));
    // The running totals start from the state before the first point. Tiers can start at 0, since
    // plans already running then were added at index 0.
    qint64 total = before, trial = 0, premium = 0, lifetime = 0;
    for (qsizetype i = 0; i < days; ++i) {
        total += signups[i];
        json::object p{{"date", jsonString(dayText(first.addDays(i)))}, {"newSignups", signups[i]}, {"totalUsers", total}};
        if (demoOn) {
            // Adding up the differences turns starts and ends into the number of holders that day:
            // +1, 0, -1 reads as 1, 1, 0.
            trial += trialDiff[i];
            premium += premiumDiff[i];
            lifetime += lifetimeDiff[i];
            // Free is what remains: of 10 users with 2 on trial, 3 premium and 1 lifetime, 4 are
            // free. The floor keeps the count from going below 0 on a day when a plan counts
            // before its account does.
            p["free"] = std::max<qint64>(0, total - trial - premium - lifetime);
            p["trial"] = trial;
            p["premium"] = premium;
            p["lifetime"] = lifetime;
            p["activeSubscribers"] = premium + lifetime;
            p["revenue"] = revenue[i];
            p["appleRevenue"] = appleRevenue[i];
            p["lynkRevenue"] = lynkRevenue[i];
            p["refundsEstimate"] = refunds[i];
            // The day's sales less the refunds given that day, whenever those were sold, so it can
            // be negative.
            p["netSalesEstimate"] = revenue[i] - refunds[i];
            p["monthlyGrants"] = grants[0][i];
            p["yearlyGrants"] = grants[1][i];
            p["lifetimeGrants"] = grants[2][i];
        }
        points.push_back(std::move(p));
    }
    return DevServer::json(json::object{{"points", std::move(points)}});
}

// These reports take no parameters, so the request is dropped here. The handler keeps a reference
// to the server, which must outlive it.
void routeConsole(DevServer& server, const char* path, std::function<QHttpServerResponse(DevServer&)> report)
{
    server.route(QString::fromLatin1(path), Method::Get,
                 [&server, report = std::move(report)](const QHttpServerRequest&) { return report(server); });
}

}  // namespace

DEVSERVER_ROUTES(console)
{
    // Runs at each start and leaves an existing table as it is. If it fails the error is returned
    // at once and none of the routes below are registered.
    if (auto r = server.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS admin_keys ("
                                            " id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL,"
                                            " key_digest BLOB NOT NULL UNIQUE, created_at TEXT NOT NULL, revoked_at TEXT)"));
        !r)
        return r;

    routeConsole(server, "/api/console/summary", summary);
    routeConsole(server, "/api/console/stats/daily", dailyStats);

    // The key routes below are registered only in test mode; otherwise setup ends here.
    if (!server.settings().testMode) return {};
    server.route(QStringLiteral("/api/test/admin-keys"), Method::Post, [&server](const QHttpServerRequest& request) {
        const RequestBody body(request);
        const auto name = body.text("name");
        if (!name) return body.invalid();
        const auto made = createAdminKey(server, *name);
        if (!made) return DevServer::failed();
        // The reply carries the key itself, while the table above has a column only for its
        // digest.
        return DevServer::json(json::object{{"id", made->id}, {"key", jsonText(made->key)}});
    });
    server.route(QStringLiteral("/api/test/admin-keys/revoke"), Method::Post, [&server](const QHttpServerRequest& request) {
        const RequestBody body(request);
        const auto id = body.integer("id");
        if (!id) return body.invalid();
        // A revocation that reports false is answered as 404 and not as a server failure.
        if (!revokeAdminKey(server, *id)) return DevServer::error(Status::NotFound, QStringLiteral("Not found."));
        return DevServer::ok();
    });
    return {};
}

}  // namespace devserver
