// The development server's console reports over 10,000 accounts, asked with an admin key: the
// summary, the daily statistics, the downloads report of 365 days × 50 storefronts, and retention
// over 10,000 accounts with about 1,000,000 visit days (asked on every 30-second refresh of the
// overview and retention pages; goal under 200 ms, the goal_ms counter).

#include "support/DevServerLaunch.h"

#include "platform/SecretStore.h"
#include "platform/SessionKeychain.h"
#include "server/APIClient.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDateTime>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlQuery>

#include <benchmark/benchmark.h>

using namespace pennrook;

namespace {

struct ConsoleServer {
    QTemporaryDir data;
    QProcess process;
    QUrl url;
    QString key;

    explicit ConsoleServer(int accounts, int spanDays = 365, int visitsPerAccount = 0)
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

void report(benchmark::State& state, const char* path, int spanDays = 365, int visitsPerAccount = 0,
            QMap<QString, QString> query = {})
{
    ConsoleServer server(int(state.range(0)), spanDays, visitsPerAccount);
    platform::SessionKeychain keychain(std::make_shared<platform::InMemorySecretStore>(), QStringLiteral("bench"));
    server::APIClient client(server.url, keychain);
    qint64 bytes = 0;
    for (auto _ : state) {
        auto reply = QCoro::waitFor(client.send(server::APIRequest::get(QString::fromLatin1(path)).withQuery(query).withToken(server.key)));
        if (!reply) {
            const std::string why = reply.error().message().toStdString();
            state.SkipWithError(why.c_str());
            break;
        }
        bytes = reply->body.size();
    }
    state.counters["reply_bytes"] = double(bytes);
}

void BM_DevServerConsoleSummary(benchmark::State& state) { report(state, "/api/console/summary"); }
BENCHMARK(BM_DevServerConsoleSummary)->ArgName("accounts")->Arg(10000)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DevServerConsoleDaily(benchmark::State& state) { report(state, "/api/console/stats/daily"); }
BENCHMARK(BM_DevServerConsoleDaily)->ArgName("accounts")->Arg(10000)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

// The money reports over two years of made-up purchases: all time, and last month.
void BM_DevServerConsoleRevenueAllTime(benchmark::State& state) { report(state, "/api/console/revenue", 730); }
BENCHMARK(BM_DevServerConsoleRevenueAllTime)->ArgName("accounts")->Arg(10000)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DevServerConsoleRevenueMonth(benchmark::State& state)
{
    const QDate month = QDate::currentDate().addMonths(-1);
    const QByteArray path = QStringLiteral("/api/console/revenue?year=%1&month=%2").arg(month.year()).arg(month.month()).toLatin1();
    report(state, path.constData(), 730);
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

}  // namespace
