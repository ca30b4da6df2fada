#include "ConsoleDemoVisitors.h"

#include <QtCore/QDateTime>
#include <QtSql/QSqlQuery>

#include <algorithm>

namespace devserver {
namespace {

// One in this many synthetic accounts is seen in any one minute: over the five minutes "online"
// looks back, about a fifth of them.
constexpr quint64 kSeenOneIn = 25;
// Minutes caught up at most: the span "online" looks back over, and a little more.
constexpr qint64 kCatchUpMinutes = 10;

quint64 visitMix(quint64 x)
{
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

}  // namespace

void seeDemoVisitors(DevServer& server)
{
    if (server.settings().consoleDemoAccounts <= 0) return;
    if (!server.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS demo_visits (key TEXT PRIMARY KEY, minute INTEGER NOT NULL)")))
        return;
    const QDateTime now = server.now();
    const qint64 minute = now.toSecsSinceEpoch() / 60;
    qint64 from = minute - kCatchUpMinutes + 1;
    if (auto last = server.query(QStringLiteral("SELECT minute FROM demo_visits WHERE key = 'seen'")); last && last->next())
        from = std::max(from, last->value(0).toLongLong() + 1);
    if (from > minute) return;

    // The synthetic accounts' sessions (their devices are named so), oldest account first.
    auto sessions = server.query(QStringLiteral("SELECT id, account_id FROM sessions WHERE device_name = 'Demo device' "
                                                "AND device_id LIKE 'DEV-%' ORDER BY account_id"));
    if (!sessions) return;
    if (!server.db().transaction()) return;
    while (sessions->next()) {
        const qint64 session = sessions->value(0).toLongLong();
        const qint64 account = sessions->value(1).toLongLong();
        // The last minute of the span in which this account was seen, at a second of its own.
        for (qint64 m = minute; m >= from; --m) {
            const quint64 h = visitMix(quint64(account) * 0x100000001B3ull ^ quint64(m));
            if (h % kSeenOneIn != 0) continue;
            const QDateTime seen = std::min(now, QDateTime::fromSecsSinceEpoch(m * 60 + qint64((h >> 32) % 60), Qt::UTC));
            server.query(QStringLiteral("UPDATE sessions SET last_seen_at = MAX(last_seen_at, ?) WHERE id = ?"),
                         {DevServer::timeText(seen), session});
            server.query(QStringLiteral("INSERT OR IGNORE INTO visit_days(account_id, day) VALUES(?, ?)"),
                         {account, seen.date().toString(Qt::ISODate)});
            break;
        }
    }
    server.query(QStringLiteral("INSERT INTO demo_visits(key, minute) VALUES('seen', ?) "
                                "ON CONFLICT(key) DO UPDATE SET minute = excluded.minute"),
                 {minute});
    if (!server.db().commit()) server.db().rollback();
}

}  // namespace devserver
