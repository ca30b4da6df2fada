// The development server's console reports over 10,000 accounts, asked with an admin key.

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

    explicit ConsoleServer(int accounts, int spanDays = 365)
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
            for (int i = 0; i < accounts; ++i) {
                insert.addBindValue(QStringLiteral("user%1@example.com").arg(i));
                insert.addBindValue(QStringLiteral("user%1").arg(i));
                insert.addBindValue(start.addSecs(qint64(i) * spanDays * 86400 / accounts).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ")));
                insert.exec();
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

void report(benchmark::State& state, const char* path, int spanDays = 365)
{
    ConsoleServer server(int(state.range(0)), spanDays);
    platform::SessionKeychain keychain(std::make_shared<platform::InMemorySecretStore>(), QStringLiteral("bench"));
    server::APIClient client(server.url, keychain);
    qint64 bytes = 0;
    for (auto _ : state) {
        auto reply = QCoro::waitFor(client.send(server::APIRequest::get(QString::fromLatin1(path)).withToken(server.key)));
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

}  // namespace
