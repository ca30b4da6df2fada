// The console's growth reports and the closed-test sign-ups. Behind the gate of ConsoleGate.h.
//
//   GET /api/console/downloads?days=7|30|90|365|all[&country=XX] -> the App Store report (ConsoleDownloads.h);
//       made up with --console-demo, else {configured: false} with nothing in it
//   GET /api/console/retention -> {users, signedUpLast30Days, activeToday, activity, cameBack, stillActive,
//       funnel, cohorts, plans, countries, knownCountryUsers, buyerStorefronts}, from the accounts, their
//       sessions and the days they visited (countries most active first, storefronts most buyers
//       first); 404 "Not Found" on a server started with --no-accounts
//   GET /api/console/testers?limit=1..200[&cursor=ID] -> {testers: [{id, email, name, language, country,
//       status, created_at, added_at, emailed_at}], stats, nextCursor?}, newest first
//   POST /api/console/testers/added {ids} -> {updated}; POST /api/console/testers/email {ids} ->
//       {emailed, failed, skipped}; at most 500 ids; DELETE /api/console/testers/ID -> {ok}
//
// Test mode: POST /api/test/console/downloads {mode: "report" | "notConfigured" | "notFound", syncing: N}
// (the next N reports say they are still syncing); POST /api/test/testers {email, name?, language?,
// country?} -> {id}; POST /api/test/testers/failing {ids} (e-mails to them fail);
// POST /api/test/visit-days {email, days: ["yyyy-MM-dd", ...]}.

#include "ConsoleDemo.h"
#include "ConsoleDownloads.h"
#include "ConsoleGate.h"
#include "ConsoleQuery.h"
#include "ConsoleTesters.h"
#include "DevServer.h"
#include "RequestBody.h"

#include <boost/json/array.hpp>

#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtCore/QUrlQuery>

#include <algorithm>
#include <map>
#include <vector>

namespace devserver {
namespace {

namespace json = boost::json;
using Status = QHttpServerResponse::StatusCode;

// What the test routes switched on; the server's lifetime.
struct GrowthSwitches {
    // The test route picks one of these. notFound is tested first in downloadsReport, and report
    // alone does not bring a report: that also takes a server with consoleDemo on.
    enum class Downloads { report, notConfigured, notFound };
    Downloads downloads = Downloads::report;
    // Counts down by one with each report sent. Replies that leave earlier, as not found or not
    // configured, do not use one up.
    int syncingReplies = 0;
    // Holds sign-up ids, not addresses; sendInstallEmail looks them up before it sends.
    QSet<qint64> failingEmails;
};
// The function-local static is built on first use and shared by the test routes that write it and
// the handlers that read it. It belongs to the process, so two servers in one process would see
// the same switches.
GrowthSwitches& switches()
{
    static GrowthSwitches s;
    return s;
}

// Applied to the list as posted, before repeats are dropped: 501 copies of one id are refused.
constexpr qsizetype kMaxIds = 500;
// Only reported, as "needed" in the stats; nothing here compares the number of testers with it.
constexpr int kTestersNeeded = 12;

QHttpServerResponse invalidQuery() { return DevServer::error(Status::BadRequest, QStringLiteral("Invalid query.")); }

// ---- downloads -----------------------------------------------------------------------------------

QHttpServerResponse downloadsReport(DevServer& server, const QHttpServerRequest& request)
{
    // The query is checked before the switches are looked at, so a bad one gets 400 in every test
    // mode.
    const auto read = console_query::downloadsQuery(QUrlQuery(request.url()));
    if (!read) return invalidQuery();
    const downloads::Query q = *read;
    auto& s = switches();
    if (s.downloads == GrowthSwitches::Downloads::notFound) return consoleNotOffered(server, request);
    if (s.downloads == GrowthSwitches::Downloads::notConfigured || !server.settings().consoleDemo) {
        // The same keys as a reply with data, with empty lists and blank dates. The asked-for
        // number of days is echoed, so the reader can still tell which range this answers.
        json::object empty{{"range", json::object{{"start", ""}, {"end", ""}, {"days", q.days}}},
                           {"apps", json::array()}, {"daily", json::array()}, {"countries", json::array()},
                           {"configured", false}, {"syncing", false}};
        return DevServer::json(empty);
    }
    // The flag is taken before the counter goes down, so N means exactly N replies: with 2 the
    // reports say true (2 to 1), true (1 to 0), then false.
    const bool syncing = s.syncingReplies > 0;
    if (syncing) --s.syncingReplies;
    // The store's reports are read at 06:00 UTC, up to the day before: until that hour the last
    // read is yesterday's.
    const QDate readOn = server.now().addSecs(-6 * 3600).date();
    // The report is stamped 06:00 UTC of readOn, not the present moment, so the stamp holds still
    // between two reads. With a UTC clock, 05:59 on the 10th less six hours is 23:59 on the 9th
    // and gives the 9th; 06:00 gives the 10th.
    return DevServer::json(downloads::report(q, readOn, DevServer::timeText(QDateTime(readOn, QTime(6, 0), Qt::UTC)), syncing));
}

// ---- retention -----------------------------------------------------------------------------------

// A made-up country for an account (where it last opened the app); one in ten has none.
std::optional<QString> demoCountry(qint64 accountId)
{
    const auto& codes = downloads::storefronts();
    // Mixes the id by an unsigned multiplication, which wraps by definition. Nothing random goes
    // in, so an account keeps its country from one request to the next.
    const quint64 h = quint64(accountId) * 0x9E3779B97F4A7C15ull;
    if ((h >> 60) == 0) return std::nullopt;  // 1 in 16 unknown
    // Needs at least twelve entries in storefronts(). For id 1 the top four bits of h are 9, so it
    // has a country, and (h >> 20) % 12 is 8, the ninth code.
    return codes[int((h >> 20) % 12)];
}

QString planName(demo::Tier tier)
{
    switch (tier) {
    case demo::Tier::free: return QStringLiteral("free");
    case demo::Tier::trial: return QStringLiteral("trial");
    case demo::Tier::premium: return QStringLiteral("premium");
    case demo::Tier::lifetime: return QStringLiteral("lifetime");
    }
    // Reached only for a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new tier is not handled above.
    return QStringLiteral("free");
}

QHttpServerResponse retentionReport(DevServer& server, const QHttpServerRequest& request)
{
    if (server.settings().noAccounts) return consoleNotOffered(server, request);
    // Read once, so that every window below is measured from the same day even if midnight passes
    // during the loop.
    const QDate today = server.now().date();
    const bool demoOn = server.settings().consoleDemo;

    // The newest day each account was seen: the days it visited, and its sessions (a session in use
    // today counts even before its first visit row).
    QHash<qint64, QDate> lastSeen;
    // One seek into the visits' key per account for its newest day, rather than reading every
    // visit of every account (a million rows and more).
    auto visits = server.query(QStringLiteral("SELECT a.id, (SELECT MAX(v.day) FROM visit_days v WHERE v.account_id = a.id) "
                                              "FROM accounts a"));
    if (!visits) return DevServer::failed();
    // MAX over no visits is NULL. Such an account stays out of the map for now and can still enter
    // it through its sessions.
    while (visits->next())
        if (!visits->value(1).isNull())
            lastSeen.insert(visits->value(0).toLongLong(), QDate::fromString(visits->value(1).toString(), Qt::ISODate));
    // The first ten characters of the stored time are its date, and dates written yyyy-MM-dd sort
    // as text in time order, so MAX gives the newest.
    auto sessions = server.query(QStringLiteral("SELECT account_id, MAX(substr(last_seen_at, 1, 10)) FROM sessions GROUP BY account_id"));
    if (!sessions) return DevServer::failed();
    while (sessions->next()) {
        const qint64 id = sessions->value(0).toLongLong();
        const QDate day = QDate::fromString(sessions->value(1).toString(), Qt::ISODate);
        auto it = lastSeen.find(id);
        // Merges the two sources by keeping the later day. A visit on the 3rd and a session last
        // used on the 5th give the 5th; the other way round, the visit's day stays.
        if (it == lastSeen.end()) lastSeen.insert(id, day);
        else if (day > *it) *it = day;
    }

    // Administrators are left out here, not in the two queries above. Their entries in lastSeen do
    // no harm, since only ids from this query are looked up.
    auto accounts = server.query(QStringLiteral("SELECT id, substr(created_at, 1, 10) FROM accounts WHERE is_admin = 0 ORDER BY id"));
    if (!accounts) return DevServer::failed();

    const int checkpoints[] = {1, 7, 30};
    // week, month, quiet and never split the accounts with no overlap, so the four always add up
    // to users.
    qint64 users = 0, last30 = 0, activeToday = 0, week = 0, month = 0, quiet = 0, never = 0;
    // One slot for each checkpoint, in the same order. eligible is the base that returned is a
    // share of.
    qint64 eligible[3] = {0, 0, 0}, returned[3] = {0, 0, 0};
    qint64 stillEligible = 0, stillCount = 0, cameBack = 0, cameBackActive = 0, knownCountry = 0;
    // The totals of one sign-up week. An account is counted in the week it signed up, whenever it
    // was active later.
    struct Cohort {
        qint64 users = 0, cameBack = 0, activeWeek = 0, paying = 0;
    };
    // An ordered map keyed by Monday: the choice of the last twelve weeks further down relies on
    // it running from oldest to newest.
    std::map<QDate, Cohort> cohorts;
    // In each pair, first counts the accounts and second those of them active this week.
    std::map<QString, std::pair<qint64, qint64>> plans, countries;
    std::map<QString, qint64> buyers;
    // Six days back, because today is itself the seventh day of the window.
    const QDate weekStart = today.addDays(-6);
    while (accounts->next()) {
        const qint64 id = accounts->value(0).toLongLong();
        const QDate created = QDate::fromString(accounts->value(1).toString(), Qt::ISODate);
        // Skipped before anything is counted, so an account with an unreadable or future sign-up
        // date is missing from every total alike and the sums still agree.
        if (!created.isValid() || created > today) continue;
        ++users;
        // 29 days back plus today makes thirty days.
        if (created >= today.addDays(-29)) ++last30;
        const auto seen = lastSeen.constFind(id);
        // A session whose last_seen_at is not a date can leave an invalid day in the map. It
        // counts as never seen, so that no comparison below works on it.
        const bool hasVisit = seen != lastSeen.cend() && seen->isValid();
        const QDate last = hasVisit ? *seen : QDate();
        const bool activeWeek = hasVisit && last >= weekStart;
        if (hasVisit && last == today) ++activeToday;
        // The order of the tests matters, as each branch takes what the ones before it left. With
        // today June 30, week starts on June 24, month covers June 1 to 23, and quiet is May 31 or
        // earlier.
        if (!hasVisit) ++never;
        else if (activeWeek) ++week;
        else if (last > today.addDays(-30)) ++month;
        else ++quiet;
        // Came back N days after signing up: a visit on day N or later (the newest visit says it).
        for (int k = 0; k < 3; ++k) {
            // An account too young to have reached day N is left out of the base; counting it
            // would pull the share down for no fault of its own. One that reaches day N today is
            // in.
            if (created.addDays(checkpoints[k]) > today) continue;
            ++eligible[k];
            // Signed up on June 1 and last seen on June 9: it counts for days 1 and 7. From July 1
            // on it is also eligible for day 30, but not counted as returned unless a newer visit
            // comes.
            if (hasVisit && last >= created.addDays(checkpoints[k])) ++returned[k];
        }
        // Seven days back lies just before weekStart, so the sign-up day itself can never be what
        // makes an account look still active.
        if (created <= today.addDays(-7)) {
            ++stillEligible;
            if (activeWeek) ++stillCount;
        }
        // Strictly later than the sign-up day: more use on that first day is not coming back.
        const bool back = hasVisit && last > created;
        if (back) {
            ++cameBack;
            if (activeWeek) ++cameBackActive;
        }
        // Plans are made up from the id and the sign-up day, so without the demo everyone is free,
        // no cohort has anyone paying, and the plan list has at most one row.
        const demo::Tier tier = demoOn ? demo::tierOn(demo::planOf(id, created), today) : demo::Tier::free;
        // A trial is a plan of its own in the list but does not count as paying.
        const bool paying = tier == demo::Tier::premium || tier == demo::Tier::lifetime;
        // dayOfWeek runs from 1 for Monday to 7 for Sunday: a Wednesday moves back by 1 - 3 = -2
        // days, a Sunday by -6, a Monday by 0. The first account of a week creates its entry with
        // all counts at zero.
        Cohort& c = cohorts[created.addDays(1 - created.dayOfWeek())];  // the Monday of its week
        ++c.users;
        c.cameBack += back ? 1 : 0;
        c.activeWeek += activeWeek ? 1 : 0;
        c.paying += paying ? 1 : 0;
        auto& plan = plans[planName(tier)];
        ++plan.first;
        plan.second += activeWeek ? 1 : 0;
        // Countries exist only in the demo. On other servers countries and buyerStorefronts go out
        // empty and knownCountryUsers is 0.
        if (!demoOn) continue;
        // An account without a country is still in the totals, plans and cohorts above.
        // knownCountry is therefore the base for country shares, not users.
        if (const auto country = demoCountry(id)) {
            ++knownCountry;
            auto& row = countries[*country];
            ++row.first;
            row.second += activeWeek ? 1 : 0;
            // An entry is made only when someone pays, so a storefront with no buyers is absent
            // rather than listed with 0.
            if (paying) ++buyers[*country];
        }
    }

    json::array cameBackList;
    // eligible goes out beside count because each checkpoint has its own base: fewer accounts are
    // old enough for day 30 than for day 1.
    for (int k = 0; k < 3; ++k)
        cameBackList.push_back(json::object{{"days", checkpoints[k]}, {"eligible", eligible[k]}, {"count", returned[k]}});
    json::array cohortList;  // the last twelve sign-up weeks with someone in them, oldest first
    // The size is unsigned, so the test for more than 12 must come before the subtraction. Weeks
    // without sign-ups have no entry, so the twelve may span more than twelve calendar weeks.
    auto from = cohorts.size() > 12 ? std::next(cohorts.begin(), qsizetype(cohorts.size() - 12)) : cohorts.begin();
    for (auto it = from; it != cohorts.end(); ++it)
        cohortList.push_back(json::object{{"weekStart", jsonString(it->first.toString(Qt::ISODate))}, {"users", it->second.users},
                                          {"cameBack", it->second.cameBack}, {"activeWeek", it->second.activeWeek},
                                          {"paying", it->second.paying}});
    json::array planList;
    // The map's order is kept, so plans come by name: free, lifetime, premium, trial, without
    // those nobody has.
    for (const auto& [plan, counts] : plans)
        planList.push_back(json::object{{"plan", jsonString(plan)}, {"users", counts.first}, {"activeWeek", counts.second}});
    // Most first, as the console reads both lists: the country with most people active this week
    // heads the activity card and scales its bars, the storefront with most buyers is the one the
    // insight names. Ties go by more accounts, then by code, so the order never wavers.
    std::vector<std::pair<QString, std::pair<qint64, qint64>>> byActivity(countries.begin(), countries.end());
    // The pairs were copied from a map in order of code, and a stable sort leaves equals in that
    // order. A plain sort could swap them.
    std::stable_sort(byActivity.begin(), byActivity.end(), [](const auto& a, const auto& b) {
        // The pairs hold accounts first, so they are turned round to compare activity before size:
        // {12 accounts, 4 active} comes before {9, 4}, and both come after {5, 5}.
        return std::pair{a.second.second, a.second.first} > std::pair{b.second.second, b.second.first};
    });
    json::array countryList;
    for (const auto& [code, counts] : byActivity)
        countryList.push_back(json::object{{"country", jsonString(code)}, {"users", counts.first}, {"activeWeek", counts.second}});
    std::vector<std::pair<QString, qint64>> byBuyers(buyers.begin(), buyers.end());
    // Compares the buyers alone; storefronts with equal counts stay in the order of their codes
    // only because the sort is stable.
    std::stable_sort(byBuyers.begin(), byBuyers.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    json::array storefrontList;
    for (const auto& [code, count] : byBuyers)
        storefrontList.push_back(json::object{{"storefront", jsonString(code)}, {"buyers", count}});

    return DevServer::json(json::object{
        {"users", users},
        {"signedUpLast30Days", last30},
        {"activeToday", activeToday},
        {"activity", json::object{{"week", week}, {"month", month}, {"quiet", quiet}, {"never", never}}},
        {"cameBack", std::move(cameBackList)},
        {"stillActive", json::object{{"eligible", stillEligible}, {"count", stillCount}}},
        {"funnel", json::object{{"signedUp", users}, {"cameBack", cameBack}, {"cameBackActive", cameBackActive}}},
        {"cohorts", std::move(cohortList)},
        {"plans", std::move(planList)},
        {"countries", std::move(countryList)},
        {"knownCountryUsers", knownCountry},
        {"buyerStorefronts", std::move(storefrontList)},
    });
}

// ---- testers -------------------------------------------------------------------------------------

json::value optionalText(const QVariant& v)
{
    // A missing value goes out as JSON null, which keeps it apart from an empty text that was
    // really stored.
    if (v.isNull()) return nullptr;
    return jsonString(v.toString());
}

QHttpServerResponse testersPage(DevServer& server, const QHttpServerRequest& request)
{
    const auto page = console_query::paging(QUrlQuery(request.url()),
                                            console_query::PagingRule{.defaultLimit = 200, .maxLimit = 200, .lowestCursor = 1});
    if (!page) return invalidQuery();
    const qint64 limit = page->limit;
    const std::optional<qint64> cursor = page->cursor;
    // One row more than the page holds is read, to learn whether another page follows. Without a
    // cursor the bound is the largest 64-bit number, so the newest row comes first. The cursor is
    // only compared with, so its row may have been deleted since.
    auto rows = server.query(QStringLiteral("SELECT id, email, name, language, country, status, created_at, added_at, emailed_at "
                                            "FROM closed_test_signups WHERE id < ? ORDER BY id DESC LIMIT ?"),
                             {cursor.value_or(std::numeric_limits<qint64>::max()), limit + 1});
    if (!rows) return DevServer::failed();
    json::array list;
    std::optional<qint64> next;
    qint64 lastId = 0;
    while (rows->next()) {
        // This is the extra row: it is not sent, and lastId still names the row before it. With
        // limit 2 and ids 9, 8, 7 the page holds 9 and 8, the cursor is 8, and the next page
        // starts at 7.
        if (qint64(list.size()) == limit) {
            next = lastId;
            break;
        }
        lastId = rows->value(0).toLongLong();
        list.push_back(json::object{{"id", lastId}, {"email", jsonString(rows->value(1).toString())},
                                    {"name", optionalText(rows->value(2))}, {"language", optionalText(rows->value(3))},
                                    {"country", optionalText(rows->value(4))}, {"status", jsonString(rows->value(5).toString())},
                                    {"created_at", jsonString(rows->value(6).toString())}, {"added_at", optionalText(rows->value(7))},
                                    {"emailed_at", optionalText(rows->value(8))}});
    }
    // Counted over the whole table, so the figures are the same on every page.
    const auto stats = testerStats(server);
    if (!stats) return DevServer::failed();
    json::object out{{"testers", std::move(list)}, {"stats", *stats}};
    // Left out on the last page; its absence is what tells the reader to stop.
    if (next) out["nextCursor"] = *next;
    return DevServer::json(out);
}

// The body's "ids": 1 to 500 whole numbers, repeats dropped.
std::optional<QList<qint64>> idsOf(const QHttpServerRequest& request)
{
    const RequestBody body(request);
    const auto it = body.object().find("ids");
    if (!body.isObject() || it == body.object().end() || !it->value().is_array()) return std::nullopt;
    const auto& array = it->value().get_array();
    if (array.empty() || qsizetype(array.size()) > kMaxIds) return std::nullopt;
    QList<qint64> ids;
    QSet<qint64> seen;
    for (const auto& v : array) {
        // One entry of the wrong kind refuses the whole list. A number written as 1.0 is a double
        // to Boost.JSON and is refused too.
        if (!v.is_int64() && !v.is_uint64()) return std::nullopt;
        // The parser uses the unsigned kind for numbers beyond INT64_MAX. They are capped there,
        // as a plain cast would turn them into negative ids.
        const qint64 id = v.is_int64() ? v.get_int64() : qint64(std::min<uint64_t>(v.get_uint64(), uint64_t(INT64_MAX)));
        // The set finds repeats and the list keeps the order of the request. Without this, an id
        // given twice to sendInstallEmail would be mailed twice.
        if (!seen.contains(id)) {
            seen.insert(id);
            ids.append(id);
        }
    }
    return ids;
}

QHttpServerResponse markAdded(DevServer& server, const QHttpServerRequest& request)
{
    const auto ids = idsOf(request);
    if (!ids) return DevServer::error(Status::BadRequest, QStringLiteral("Invalid body."));
    qint64 updated = 0;
    for (qint64 id : *ids) {
        // The status condition keeps an e-mailed tester from falling back to "added", and COALESCE
        // keeps an added_at that is already there.
        auto q = server.query(QStringLiteral("UPDATE closed_test_signups SET status = 'added', added_at = COALESCE(added_at, ?) "
                                             "WHERE id = ? AND status = 'new'"),
                              {server.nowText(), id});
        if (!q) return DevServer::failed();
        // Ids that are unknown or already past "new" change no row, so updated can be less than
        // the number of ids sent.
        updated += q->numRowsAffected();
    }
    return DevServer::json(json::object{{"updated", updated}});
}

QHttpServerResponse sendInstallEmail(DevServer& server, const QHttpServerRequest& request)
{
    const auto ids = idsOf(request);
    if (!ids) return DevServer::error(Status::BadRequest, QStringLiteral("Invalid body."));
    json::array failed, skipped;
    qint64 emailed = 0;
    for (qint64 id : *ids) {
        auto row = server.query(QStringLiteral("SELECT email, status FROM closed_test_signups WHERE id = ?"), {id});
        if (!row) return DevServer::failed();
        // next() has to run first, as it moves to the row that value() reads. Only "new" is held
        // back: a tester already e-mailed gets the mail again when asked for, and emailed_at moves
        // to the later time.
        if (!row->next() || row->value(1).toString() == u"new") {
            skipped.push_back(id);  // unknown, or not in the test's list yet
            continue;
        }
        // Comes after the status test, so a sign-up that is still new is reported as skipped even
        // when it is set to fail. A failed one keeps its status and can be tried again.
        if (switches().failingEmails.contains(id)) {
            failed.push_back(id);
            continue;
        }
        server.sendMail(Mail{row->value(0).toString(), QStringLiteral("tester-install"), QString::number(id), {}, {}});
        // The row is marked only after the mail was handed over, and only for ids that got this
        // far; skipped and failed ones keep their old emailed_at.
        if (!server.query(QStringLiteral("UPDATE closed_test_signups SET status = 'emailed', emailed_at = ? WHERE id = ?"),
                          {server.nowText(), id}))
            return DevServer::failed();
        ++emailed;
    }
    // Each distinct id ends up in exactly one of the three: counted in emailed, or listed in
    // failed or skipped.
    return DevServer::json(json::object{{"emailed", emailed}, {"failed", std::move(failed)}, {"skipped", std::move(skipped)}});
}

// Stores a sign-up as "new" and returns its row id, or nullopt when the insert fails. A null
// QVariant becomes NULL in the table. The address is not unique there, so the same one twice makes
// two sign-ups.
std::optional<qint64> addSignup(DevServer& server, const QString& email, const QVariant& name, const QVariant& language,
                                const QVariant& country, const QString& createdAt)
{
    auto q = server.query(QStringLiteral("INSERT INTO closed_test_signups(email, name, language, country, status, created_at) "
                                         "VALUES(?, ?, ?, ?, 'new', ?)"),
                          {email, name, language, country, createdAt});
    if (!q) return std::nullopt;
    return q->lastInsertId().toLongLong();
}

// A closed test that has been running for a while: some sign-ups still new, some added, a few e-mailed.
void seedSignups(DevServer& server)
{
    auto existing = server.query(QStringLiteral("SELECT COUNT(*) FROM closed_test_signups"));
    // Seeds only an empty table, so a restart on a kept database adds nothing to what is there.
    if (!existing || !existing->next() || existing->value(0).toLongLong() > 0) return;
    const char* names[] = {"Rina Putri", "Budi Santoso", "Maya Lestari", "Arif Hidayat", "Sari Dewi", "Tom Becker",
                           "Lena Vogel", "Kenji Sato", "Ana Costa", "Omar Haddad", "Nina Berg", "Dewi Anggraini"};
    const char* countries[] = {"ID", "ID", "ID", "ID", "ID", "DE", "DE", "JP", "BR", "AE", "NO", "ID"};
    const QDateTime start = server.now().addDays(-40);
    // Sign-ups come 31 hours apart: the last is 29 * 31 = 899 hours after the start, some two and
    // a half days ago. The first 5 end as e-mailed, the next 7 as added and 18 stay new, so the
    // stats read total 30, new 18, added 12, emailed 5.
    for (int i = 0; i < 30; ++i) {
        const QString name = QString::fromUtf8(names[i % 12]);
        // The twelve names repeat from index 12 on; the index put before the @ keeps the addresses
        // apart.
        const QString email = name.toLower().replace(u' ', u'.') + (i >= 12 ? QString::number(i) : QString()) + QStringLiteral("@mail.test");
        const auto id = addSignup(server, email, name, i % 3 == 0 ? QVariant(QStringLiteral("en")) : QVariant(QStringLiteral("id")),
                                  QString::fromLatin1(countries[i % 12]), DevServer::timeText(start.addSecs(qint64(i) * 31 * 3600)));
        if (!id) return;
        if (i < 12) server.query(QStringLiteral("UPDATE closed_test_signups SET status = 'added', added_at = ? WHERE id = ?"),
                                 {DevServer::timeText(start.addDays(i + 2)), *id});
        // Must follow the update above: both set the status, and the later one wins. added_at
        // stays, so these rows carry both times.
        if (i < 5) server.query(QStringLiteral("UPDATE closed_test_signups SET status = 'emailed', emailed_at = ? WHERE id = ?"),
                                {DevServer::timeText(start.addDays(i + 4)), *id});
    }
}

// The stored callback keeps a reference to the server, so the server must outlive its routes. The
// handler is moved into the callback and lives as long as that does.
void routeGated(DevServer& server, const char* path, Method method,
                std::function<QHttpServerResponse(DevServer&, const QHttpServerRequest&)> handler)
{
    server.route(QString::fromLatin1(path), method,
                 [&server, handler = std::move(handler)](const QHttpServerRequest& request) { return handler(server, request); });
}

// Lenient on purpose of its callers' needs: a missing key or a value that is no array gives an
// empty list, and entries that are not strings are dropped.
QList<QString> textList(const json::object& object, std::string_view key)
{
    QList<QString> out;
    const auto it = object.find(key);
    if (it == object.end() || !it->value().is_array()) return out;
    for (const auto& v : it->value().get_array())
        if (v.is_string()) out.append(QString::fromUtf8(v.get_string().data(), qsizetype(v.get_string().size())));
    return out;
}

}  // namespace

std::optional<json::object> testerStats(DevServer& server)
{
    // SQLite gives 1 or 0 for a comparison, so SUM counts the matches. Over an empty table SUM is
    // NULL, which COALESCE turns into 0.
    auto q = server.query(QStringLiteral("SELECT COUNT(*), COALESCE(SUM(status = 'new'), 0), COALESCE(SUM(status != 'new'), 0), "
                                         "COALESCE(SUM(status = 'emailed'), 0) FROM closed_test_signups"));
    if (!q || !q->next()) return std::nullopt;
    // "added" means every status but new, so new and added make up the total, and those e-mailed
    // are counted within added as well.
    return json::object{{"total", q->value(0).toLongLong()}, {"new", q->value(1).toLongLong()},
                        {"added", q->value(2).toLongLong()}, {"emailed", q->value(3).toLongLong()}, {"needed", kTestersNeeded}};
}

DEVSERVER_ROUTES(consoleGrowth)
{
    // The table must exist before the seeding and the routes use it; a failure is returned at once
    // and no route is registered. AUTOINCREMENT keeps a deleted id from being given out again, so
    // an id the console still holds cannot come to mean a later sign-up.
    if (auto r = server.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS closed_test_signups ("
                                            " id INTEGER PRIMARY KEY AUTOINCREMENT, email TEXT NOT NULL, name TEXT,"
                                            " language TEXT, country TEXT, status TEXT NOT NULL DEFAULT 'new',"
                                            " created_at TEXT NOT NULL, added_at TEXT, emailed_at TEXT)"));
        !r)
        return r;
    if (server.settings().consoleDemo) seedSignups(server);

    routeGated(server, "/api/console/downloads", Method::Get, downloadsReport);
    routeGated(server, "/api/console/retention", Method::Get, retentionReport);
    routeGated(server, "/api/console/testers", Method::Get, testersPage);
    routeGated(server, "/api/console/testers/added", Method::Post, markAdded);
    routeGated(server, "/api/console/testers/email", Method::Post, sendInstallEmail);
    server.routeWithId(QStringLiteral("/api/console/testers/<arg>"), Method::Delete,
                        [&server](qint64 id, const QHttpServerRequest&) {
                            auto q = server.query(QStringLiteral("DELETE FROM closed_test_signups WHERE id = ?"), {id});
                            if (!q) return DevServer::failed();
                            // No row changed means there was no such id, so deleting the same
                            // sign-up twice answers 404 the second time.
                            if (q->numRowsAffected() == 0) return DevServer::error(Status::NotFound, QStringLiteral("Not found."));
                            return DevServer::ok();
                        });

    // Without test mode the routes below are not registered at all, and the switches keep their
    // defaults.
    if (!server.settings().testMode) return {};
    server.route(QStringLiteral("/api/test/console/downloads"), Method::Post, [](const QHttpServerRequest& request) {
        const RequestBody body(request);
        // Optional: without a mode the current one stays and only syncing is set. An unknown mode
        // is refused before anything changes.
        const auto mode = body.text("mode");
        auto& s = switches();
        if (mode == u"report") s.downloads = GrowthSwitches::Downloads::report;
        else if (mode == u"notConfigured") s.downloads = GrowthSwitches::Downloads::notConfigured;
        else if (mode == u"notFound") s.downloads = GrowthSwitches::Downloads::notFound;
        else if (mode) return body.invalid();
        // A missing count resets to 0 rather than keeping the old one. The clamp comes before the
        // cast, so a huge number ends at 1000 and cannot overflow the int.
        s.syncingReplies = int(std::clamp<qint64>(body.integer("syncing").value_or(0), 0, 1000));
        return DevServer::ok();
    });
    server.route(QStringLiteral("/api/test/testers"), Method::Post, [&server](const QHttpServerRequest& request) {
        const RequestBody body(request);
        const auto email = body.text("email");
        if (!email || email->isEmpty()) return body.invalid();
        // A missing field becomes a null QVariant, stored as NULL and later sent by testersPage as
        // JSON null.
        const auto text = [&](std::string_view key) { const auto v = body.text(key); return v ? QVariant(*v) : QVariant(); };
        const auto id = addSignup(server, *email, text("name"), text("language"), text("country"), server.nowText());
        if (!id) return DevServer::failed();
        return DevServer::json(json::object{{"id", *id}});
    });
    server.route(QStringLiteral("/api/test/testers/failing"), Method::Post, [](const QHttpServerRequest& request) {
        const auto ids = idsOf(request);
        if (!ids) return DevServer::error(Status::BadRequest, QStringLiteral("Invalid body."));
        // Replaces the earlier set rather than adding to it: ids posted before and not repeated
        // now can be mailed again.
        switches().failingEmails = QSet<qint64>(ids->cbegin(), ids->cend());
        return DevServer::ok();
    });
    server.route(QStringLiteral("/api/test/visit-days"), Method::Post, [&server](const QHttpServerRequest& request) {
        const RequestBody body(request);
        const auto email = body.text("email");
        if (!email) return body.invalid();
        auto found = server.query(QStringLiteral("SELECT id FROM accounts WHERE email = ?"), {*email});
        if (!found) return DevServer::failed();
        if (!found->next()) return DevServer::error(Status::NotFound, QStringLiteral("Not found."));
        const qint64 account = found->value(0).toLongLong();
        for (const QString& day : textList(body.object(), "days")) {
            // retentionReport reads these days back with the same format, so a text that does not
            // parse is kept out of the table.
            if (!QDate::fromString(day, Qt::ISODate).isValid()) return body.invalid();
            // OR IGNORE passes over a row that would break a uniqueness rule of the table, so a
            // day already recorded is no error.
            if (!server.query(QStringLiteral("INSERT OR IGNORE INTO visit_days(account_id, day) VALUES(?, ?)"), {account, day}))
                return DevServer::failed();
        }
        return DevServer::ok();
    });
    return {};
}

}  // namespace devserver
