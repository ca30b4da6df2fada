// The development server's console reports over 10,000 accounts, asked with an admin key: the
// summary, the daily statistics, the downloads report of 365 days × 50 storefronts, and retention
// over 10,000 accounts with about 1,000,000 visit days (asked on every 30-second refresh of the
// overview and retention pages; goal under 200 ms, the goal_ms counter).

#include "support/DevServerLaunch.h"
#include "support/Growth.h"

#include "platform/SecretStore.h"
#include "platform/SessionKeychain.h"
#include "server/APIClient.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDateTime>
#include <QtCore/QElapsedTimer>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlQuery>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

using namespace pennrook;

namespace {

struct ConsoleServer {
    QTemporaryDir data;
    QProcess process;
    QUrl url;
    QString key;

    // `documentBytes`: a stored document of about that size for account 1, lists of records.
    explicit ConsoleServer(int accounts, int spanDays = 365, int visitsPerAccount = 0, int documentBytes = 0)
    {
        // The database and a key first, then the accounts straight into it: registering 10,000
        // accounts through the API would time the password hashing instead.
        QProcess make;
        make.start(QStringLiteral(PENNROOK_DEVSERVER_PATH),
                   {QStringLiteral("--data-dir"), data.path(), QStringLiteral("--new-admin-key"), QStringLiteral("bench")});
        make.waitForFinished(60000);
        key = QString::fromUtf8(make.readAllStandardOutput()).trimmed();
        {
            auto db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("seed"));
            db.setDatabaseName(data.path() + QStringLiteral("/devserver.sqlite"));
            db.open();
            db.transaction();
            QSqlQuery insert(db);
            insert.prepare(QStringLiteral("INSERT INTO accounts(email, username, password_hash, created_at) VALUES(?, ?, NULL, ?)"));
            const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-spanDays);
            QSqlQuery visit(db);
            visit.prepare(QStringLiteral("INSERT OR IGNORE INTO visit_days(account_id, day) VALUES(?, ?)"));
            for (int i = 0; i < accounts; ++i) {
                const QDateTime created = start.addSecs(qint64(i) * 365 * 86400 / accounts);
                insert.addBindValue(QStringLiteral("user%1@example.com").arg(i));
                insert.addBindValue(QStringLiteral("user%1").arg(i));
                insert.addBindValue(created.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ")));
                insert.exec();
                const qint64 id = insert.lastInsertId().toLongLong();
                // Visits spread over the days since sign-up, some accounts far more often than others.
                const qint64 age = std::max<qint64>(1, created.daysTo(QDateTime::currentDateTimeUtc()));
                for (int v = 0; v < visitsPerAccount; ++v) {
                    visit.addBindValue(id);
                    visit.addBindValue(created.addDays((qint64(v) * 7919 + i) % age).date().toString(Qt::ISODate));
                    visit.exec();
                }
            }
            if (documentBytes > 0) {
                QByteArray doc = "{\"spendingEntries\":[";
                for (int i = 0; doc.size() < documentBytes; ++i)
                    doc += (i ? "," : "") + QStringLiteral(R"({"id":"e%1","amount":%2,"note":"Lunch with the team at the usual place"})")
                                                .arg(i)
                                                .arg(i * 1000)
                                                .toUtf8();
                doc += "],\"bills\":[{\"id\":\"b1\"}],\"budgets\":[]}";
                QSqlQuery store(db);
                store.prepare(QStringLiteral("INSERT INTO sync_documents(account_id, state, revision, updated_at) VALUES(1, ?, 'r1', ?)"));
                store.addBindValue(doc);
                store.addBindValue(start.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ")));
                store.exec();
            }
            db.commit();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("seed"));
        url = bench::startDevServer(process, QStringLiteral(PENNROOK_DEVSERVER_PATH),
                                    {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data-dir"),
                                     data.path(), QStringLiteral("--console-demo")});
    }
    ~ConsoleServer()
    {
        process.terminate();
        process.waitForFinished(5000);
    }
};

// Times one report; with `growthName`, over 10,000 and 40,000 accounts the second size also reports
// how its median grows with the accounts ("growth_exponent", see Growth.h).
void report(benchmark::State& state, const char* path, int spanDays = 365, int visitsPerAccount = 0,
            QMap<QString, QString> query = {}, int documentBytes = 0, const char* growthName = nullptr)
{
    ConsoleServer server(int(state.range(0)), spanDays, visitsPerAccount, documentBytes);
    if (server.url.isEmpty()) {
        state.SkipWithError("the development server did not start");
        return;
    }
    platform::SessionKeychain keychain(std::make_shared<platform::InMemorySecretStore>(), QStringLiteral("bench"));
    server::APIClient client(server.url, keychain);
    qint64 bytes = 0;
    std::vector<double> seconds;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        auto reply = QCoro::waitFor(client.send(server::APIRequest::get(QString::fromLatin1(path)).withQuery(query).withToken(server.key)));
        seconds.push_back(double(timer.nsecsElapsed()) / 1e9);
        if (!reply) {
            const std::string why = reply.error().message().toStdString();
            state.SkipWithError(why.c_str());
            return;
        }
        bytes = reply->body.size();
    }
    state.counters["reply_bytes"] = double(bytes);
    if (seconds.empty()) return;
    std::nth_element(seconds.begin(), seconds.begin() + qsizetype(seconds.size() / 2), seconds.end());
    const double median = seconds[seconds.size() / 2];
    state.counters["median_ms"] = median * 1000;
    if (growthName) bench::reportGrowth(state, growthName, state.range(0), double(state.range(0)), median);
}

void BM_DevServerConsoleSummary(benchmark::State& state) { report(state, "/api/console/summary"); }
BENCHMARK(BM_DevServerConsoleSummary)->ArgName("accounts")->Arg(10000)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DevServerConsoleDaily(benchmark::State& state) { report(state, "/api/console/stats/daily"); }
BENCHMARK(BM_DevServerConsoleDaily)->ArgName("accounts")->Arg(10000)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

// The money reports over two years of made-up purchases: all time, and last month.
void BM_DevServerConsoleRevenueAllTime(benchmark::State& state)
{
    report(state, "/api/console/revenue", 730, 0, {}, 0, "BM_DevServerConsoleRevenueAllTime");
}
BENCHMARK(BM_DevServerConsoleRevenueAllTime)->ArgName("accounts")->Arg(10000)->Arg(40000)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DevServerConsoleRevenueMonth(benchmark::State& state)
{
    // The month goes in the query: in the path it would be a route of its own, which there is not.
    const QDate month = QDate::currentDate().addMonths(-1);
    report(state, "/api/console/revenue", 730, 0,
           {{QStringLiteral("year"), QString::number(month.year())}, {QStringLiteral("month"), QString::number(month.month())}});
}
BENCHMARK(BM_DevServerConsoleRevenueMonth)->ArgName("accounts")->Arg(10000)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DevServerConsoleDownloads(benchmark::State& state)
{
    report(state, "/api/console/downloads", 365, 0, {{QStringLiteral("days"), QStringLiteral("365")}});
    state.counters["goal_ms"] = 200;
}
BENCHMARK(BM_DevServerConsoleDownloads)->ArgName("accounts")->Arg(0)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DevServerConsoleRetention(benchmark::State& state)
{
    report(state, "/api/console/retention", 365, 100);
    state.counters["visit_rows"] = double(state.range(0)) * 100;
    state.counters["goal_ms"] = 200;
}
BENCHMARK(BM_DevServerConsoleRetention)->ArgName("accounts")->Arg(10000)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

// The users page's search: one page of matches out of every account (the goal at 50,000 too).
void BM_DevServerConsoleUsersSearch(benchmark::State& state)
{
    report(state, "/api/console/users", 365, 0, {{QStringLiteral("limit"), QStringLiteral("200")}, {QStringLiteral("q"), QStringLiteral("user99")}},
           0, "BM_DevServerConsoleUsersSearch");
    state.counters["goal_ms"] = 50;
}
BENCHMARK(BM_DevServerConsoleUsersSearch)->ArgName("accounts")->Arg(10000)->Arg(40000)->Arg(50000)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

// The inspector's synced-data counts of a 10 MB document.
void BM_DevServerConsoleRecordCounts(benchmark::State& state)
{
    report(state, "/api/console/users/1", 365, 0, {}, 10 * 1024 * 1024);
    state.counters["goal_ms"] = 200;
}
BENCHMARK(BM_DevServerConsoleRecordCounts)->ArgName("accounts")->Arg(1)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every page of 10,000 accounts, 200 at a time by cursor: what each 30-second refresh of the
// users and overview pages asks for.
void BM_DevServerConsoleAllUserPages(benchmark::State& state)
{
    ConsoleServer server(int(state.range(0)));
    platform::SessionKeychain keychain(std::make_shared<platform::InMemorySecretStore>(), QStringLiteral("bench"));
    server::APIClient client(server.url, keychain);
    int pages = 0;
    for (auto _ : state) {
        pages = 0;
        std::optional<qint64> cursor;
        do {
            server::APIRequest request = server::APIRequest::get(QStringLiteral("/api/console/users")).withToken(server.key);
            request.query.insert(QStringLiteral("limit"), QStringLiteral("200"));
            if (cursor) request.query.insert(QStringLiteral("cursor"), QString::number(*cursor));
            auto reply = QCoro::waitFor(client.send(std::move(request)));
            if (!reply) {
                state.SkipWithError(reply.error().message().toStdString().c_str());
                return;
            }
            ++pages;
            const QByteArray& body = reply->body;
            const auto at = body.lastIndexOf("\"nextCursor\":");
            cursor.reset();
            if (at >= 0) cursor = body.mid(at + 13).split(',').front().split('}').front().trimmed().toLongLong();
        } while (cursor && pages < 1000);
    }
    state.counters["pages"] = pages;
    state.counters["goal_ms"] = 1000;
}
BENCHMARK(BM_DevServerConsoleAllUserPages)->ArgName("accounts")->Arg(10000)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
