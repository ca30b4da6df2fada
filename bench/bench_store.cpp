// The data store at realistic sizes: what a commit costs the person who pressed Save (its latency
// and how long the window cannot draw meanwhile), a push's round trip to the development server,
// and start-up from a full cache file to the installed document.

#include "support/DocumentGenerator.h"

#include "platform/JsonWriter.h"
#include "platform/SecretStore.h"
#include "platform/SessionKeychain.h"
#include "server/APIClient.h"
#include "server/Account.h"
#include "store/AppDataStore.h"
#include "store/CacheFile.h"

#include <QCoro/QCoroTask>
#include <QtCore/QAbstractEventDispatcher>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QUuid>

#include <benchmark/benchmark.h>

#include <ctime>
#include <map>
#include <memory>

using namespace pennrook;
using model::AppData;
using store::AppDataStore;

namespace {

// Documents by transaction count, built once per run.
const AppData& document(int transactions)
{
    static std::map<int, AppData> built;
    auto it = built.find(transactions);
    if (it == built.end()) {
        bench::DocumentShape shape;
        shape.transactions = transactions;
        it = built.emplace(transactions, bench::generateDocument(shape)).first;
    }
    return it->second;
}

// What the GUI thread spends: its own CPU time, and the longest stretch in which a timer due every
// millisecond could not run (the longest the window could not have redrawn).
class GuiBusyMeter {
public:
    GuiBusyMeter() : m_cpuStart(threadCpuNs())
    {
        m_clock.start();
        m_last = 0;
        m_tick.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_tick, &QTimer::timeout, [this] { tick(); });
        m_tick.start(1);
    }
    void finish()
    {
        tick();
        m_tick.stop();
        m_cpuNs = threadCpuNs() - m_cpuStart;
    }
    double cpuMs() const { return m_cpuNs / 1e6; }
    double longestMs() const { return m_longestNs / 1e6; }

private:
    static qint64 threadCpuNs()
    {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return qint64(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
    }
    void tick()
    {
        const qint64 now = m_clock.nsecsElapsed();
        m_longestNs = std::max(m_longestNs, now - m_last);
        m_last = now;
    }

    QTimer m_tick;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longestNs = 0;
    qint64 m_cpuStart = 0;
    qint64 m_cpuNs = 0;
};

// A signed-in computer whose cache holds `doc` as synchronised.
// The desktop's Secret Service when one answers (run under a session bus with an unlocked keyring
// to see what the session checks cost), else a keychain in memory.
std::shared_ptr<platform::SecretStore> benchSecrets()
{
    auto system = platform::SecretStore::system();
    if (system->checkAvailable()) return system;
    return std::make_shared<platform::InMemorySecretStore>();
}

// The store's outside effects cost nothing here: the services behind them are not what is measured.
struct NoEffects final : store::StoreEffects {
    void scheduleWidgetSnapshot(const std::optional<AppData>&) override {}
    void clearWidgetSnapshot() override {}
    void prefetchCardArt(const QStringList&) override {}
    void resetCardArt(bool) override {}
    void setCategoryOverrides(const model::BuiltInCategoryOverrides&) override {}
    void applyDocumentCurrencies(const AppData&) override {}
};

struct Computer {
    std::shared_ptr<platform::SecretStore> secrets = benchSecrets();
    platform::SessionKeychain keychain{secrets,
                                       QStringLiteral("bench.%1.session").arg(QUuid::createUuid().toString(QUuid::Id128))};
    server::APIClient client;
    QTemporaryDir folder;

    Computer(const QUrl& server, const QString& token) : client(server, keychain)
    {
        keychain.hold().save(token, platform::SessionKeychain::kSessionToken);
    }
    ~Computer() { keychain.hold().remove(platform::SessionKeychain::kSessionToken); }
    bool realKeyring() const { return !dynamic_cast<platform::InMemorySecretStore*>(secrets.get()); }
    void seed(const AppData& doc, std::optional<model::SyncRevisions> revisions)
    {
        store::writeCacheFile(folder.filePath(store::kCacheFileName), store::Cache{doc, doc, revisions, false, std::nullopt},
                              false, QString());
    }
    std::unique_ptr<AppDataStore> open()
    {
        auto s = std::make_unique<AppDataStore>(client, std::make_shared<NoEffects>(), folder.path());
        QCoro::waitFor(s->awaitCacheRestore());
        return s;
    }
};

// One edit as a page makes it: a new description for one transaction of the first card.
AppDataStore::Change editOneTransaction(int round)
{
    return [round](const AppData& d) {
        auto lines = d.creditLines;
        auto& line = lines.first();
        auto transactions = line.transactions;
        transactions.first().description = QStringLiteral("Edited %1").arg(round);
        line.transactions = transactions;
        return d.withCreditLines(lines);
    };
}

// Waits without spinning: the event loop sleeps between checks, as an idle window would.
template <class F>
void waitUntil(F done)
{
    if (done()) return;
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    check.start(2);
    loop.exec();
}

// Commit latency and GUI-thread time per commit; the server is unreachable so the push fails at
// once and every figure is the store's own.
void BM_Commit(benchmark::State& state)
{
    const AppData& doc = document(int(state.range(0)));
    Computer computer(QUrl(QStringLiteral("http://127.0.0.1:1")), QStringLiteral("token"));
    computer.seed(doc, model::SyncRevisions{QStringLiteral("r1"), std::nullopt});
    auto store = computer.open();
    // Today's history entries are recorded by the first commit; keep that out of the figures.
    QCoro::waitFor(store->commit(editOneTransaction(-1)));
    waitUntil([&] { return !store->isSaving(); });

    double busy = 0, longest = 0;
    int round = 0;
    for (auto _ : state) {
        GuiBusyMeter meter;
        const bool saved = QCoro::waitFor(store->commit(editOneTransaction(round++)));
        state.PauseTiming();
        waitUntil([&] { return !store->isSaving(); });  // its push, failing offline, included
        meter.finish();
        busy += meter.cpuMs();
        longest = std::max(longest, meter.longestMs());
        state.ResumeTiming();
        if (!saved) {
            state.SkipWithError("commit failed");
            break;
        }
    }
    // GUI-thread CPU per commit, its push (failing offline) included, and the longest stretch the
    // thread was not free (the 1 ms timer's own lateness included).
    state.counters["gui_cpu_ms"] = busy / double(state.iterations());
    state.counters["gui_longest_block_ms"] = longest;
    state.counters["real_keyring"] = computer.realKeyring() ? 1 : 0;
}
BENCHMARK(BM_Commit)->Arg(1000)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The development server with one account.
struct DevServer {
    QProcess process;
    QTemporaryDir data;
    QUrl url;
    QString token;

    DevServer()
    {
        process.setProgram(QStringLiteral(PENNROOK_DEVSERVER_PATH));
        process.setArguments({QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data-dir"), data.path(),
                              QStringLiteral("--password-iterations"), QStringLiteral("1000")});
        process.start();
        process.waitForStarted();
        while (process.waitForReadyRead(10000)) {
            const auto m = QRegularExpression(QStringLiteral("listening on (http://127\\.0\\.0\\.1:\\d+)"))
                               .match(QString::fromUtf8(process.readLine()));
            if (m.hasMatch()) {
                url = QUrl(m.captured(1));
                break;
            }
        }
        platform::SessionKeychain keychain(std::make_shared<platform::InMemorySecretStore>(), QStringLiteral("x"));
        server::APIClient client(url, keychain);
        auto request = server::APIRequest::post(QStringLiteral("/api/auth/register")).unauthenticated();
        request.body = QByteArray(R"({"email":"bench@example.com","username":"bench","password":"correct horse battery",)"
                                  R"("deviceName":"Bench","deviceId":"bench","client":"macos"})");
        auto reply = QCoro::waitFor(client.request<server::LoginResponse>(std::move(request)));
        if (reply && reply->token) token = *reply->token;
    }
    ~DevServer()
    {
        process.terminate();
        process.waitForFinished(5000);
    }
};

// From a committed edit to the server's answer installed: the push's round trip, the server's own
// work included.
void BM_PushRoundTrip(benchmark::State& state)
{
    const AppData& doc = document(int(state.range(0)));
    DevServer server;
    if (server.token.isEmpty()) {
        state.SkipWithError("the development server did not start");
        return;
    }
    Computer computer(server.url, server.token);
    auto store = computer.open();
    QCoro::waitFor(store->load());
    QCoro::waitFor(store->commit([&doc](const AppData&) { return doc; }));
    waitUntil([&] { return !store->hasPendingChanges() && !store->isSaving(); });

    int round = 0;
    double commitMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QElapsedTimer clock;
        clock.start();
        QCoro::waitFor(store->commit(editOneTransaction(round++)));
        commitMs += clock.nsecsElapsed() / 1e6;
        state.ResumeTiming();
        waitUntil([&] { return !store->hasPendingChanges() && !store->isSaving(); });
        if (store->saveError()) {
            state.SkipWithError(qPrintable(*store->saveError()));
            break;
        }
    }
    state.counters["commit_ms"] = commitMs / double(state.iterations());
}
BENCHMARK(BM_PushRoundTrip)->Arg(1000)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The 40,000-transaction document with longer descriptions, so that its cache file (document and
// baseline) comes close to the 40,000,000-byte limit.
const AppData& nearlyFullDocument()
{
    static const AppData padded = [] {
        AppData d = document(40000);
        auto lines = d.creditLines;
        for (auto& line : lines) {
            auto transactions = line.transactions;
            for (auto& t : transactions) t.description += QString(275, QLatin1Char('x'));
            line.transactions = transactions;
        }
        return d.withCreditLines(lines);
    }();
    return padded;
}

// Start-up: a store created over a full cache file until its document is installed. The argument
// 0 stands for the nearly full (40 MB) cache.
void BM_StartFromCache(benchmark::State& state)
{
    const AppData& doc = state.range(0) == 0 ? nearlyFullDocument() : document(int(state.range(0)));
    Computer computer(QUrl(QStringLiteral("http://127.0.0.1:1")), QStringLiteral("token"));
    computer.seed(doc, model::SyncRevisions{QStringLiteral("r1"), std::nullopt});
    const qint64 bytes = QFileInfo(computer.folder.filePath(store::kCacheFileName)).size();
    double busy = 0, longest = 0;
    for (auto _ : state) {
        GuiBusyMeter meter;
        auto store = computer.open();
        meter.finish();
        busy += meter.cpuMs();
        longest = std::max(longest, meter.longestMs());
        if (!store->state()) {
            state.SkipWithError("nothing restored");
            break;
        }
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
    state.counters["cache_MB"] = double(bytes) / 1e6;
    state.counters["gui_cpu_ms"] = busy / double(state.iterations());
    state.counters["gui_longest_block_ms"] = longest;
}
BENCHMARK(BM_StartFromCache)->Arg(10000)->Arg(40000)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

namespace {

// The session check every step of a commit, pull and push makes: one read of the session token
// from the desktop's secret store (skipped when no Secret Service answers).
void BM_SessionCheck(benchmark::State& state)
{
    auto secrets = platform::SecretStore::system();
    if (!secrets->checkAvailable()) {
        state.SkipWithError("no Secret Service on this session bus");
        return;
    }
    platform::SessionKeychain keychain(secrets, QStringLiteral("bench.%1.session").arg(QUuid::createUuid().toString(QUuid::Id128)));
    keychain.hold().save(QStringLiteral("token"), platform::SessionKeychain::kSessionToken);
    server::APIClient client(QUrl(QStringLiteral("http://127.0.0.1:1")), keychain);
    QTemporaryDir folder;
    AppDataStore store(client, std::make_shared<NoEffects>(), folder.path());
    for (auto _ : state) benchmark::DoNotOptimize(store.isSessionCurrent());
    keychain.hold().remove(platform::SessionKeychain::kSessionToken);
}
BENCHMARK(BM_SessionCheck)->Unit(benchmark::kMicrosecond);

}  // namespace
