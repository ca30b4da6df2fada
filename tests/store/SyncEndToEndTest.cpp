// End-to-end checks of synchronisation against the development server: two computers of one account
// editing in turn and at the same time, and one computer whose process is killed again and again in
// the middle of its work. Both follow every edit to its end: in the document, merged with the other
// computer's, or, where the two changed the same value, as the choice the user made on the
// conflict that named it.
#include "StoreTestSupport.h"

#include "model/document/SyncResponse.h"
#include "platform/JsonReader.h"
#include "server/ServerMessages.h"
#include "sample/SampleDocument.h"
#include "store/CacheFile.h"
#include "store/CacheJournal.h"
#include "support/FakeHttpServer.h"
#include "support/TestPaths.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QSet>
#include <QtCore/QThread>

#include <cstdio>
#include <random>
#include <vector>

namespace syncEndToEndTest {

using namespace storetest;
using pennrook::server::ServerMessages::isSyncConflict;

namespace {

// A fixed seed keeps a failure replayable; the environment can replace it to replay another run.
quint32 seed(quint32 fallback)
{
    bool ok = false;
    const uint value = qEnvironmentVariable("PENNROOK_SYNC_SEED").toUInt(&ok);
    const quint32 chosen = ok ? quint32(value) : fallback;
    std::printf("[   seed   ] %u (PENNROOK_SYNC_SEED=%u replays it)\n", chosen, chosen);
    std::fflush(stdout);
    return chosen;
}

int between(std::mt19937& random, int low, int high)
{
    return std::uniform_int_distribution<int>(low, high)(random);
}

QSet<QString> billSet(const std::optional<AppData>& document)
{
    const QStringList ids = billIds(document);
    return QSet<QString>(ids.cbegin(), ids.cend());
}

// Two computers of one account, each with its own session, cache folder and store, and a third
// session that reads what the server holds. Every edit adds a bill named after it; now and then both
// also set the amount of one bill both hold ("pot"), each to its own value. The fixture keeps the
// ledger of who made each edit.
class TwoClients : public SyncTest {
protected:
    void SetUp() override
    {
        SyncTest::SetUp();
        if (HasFatalFailure()) return;
        other = std::make_unique<Device>(server.baseUrl());
        other->signIn(logIn(QStringLiteral("ann")));
        probe = std::make_unique<Device>(server.baseUrl());
        probe->signIn(logIn(QStringLiteral("ann")));
        stores[0] = device->makeStore();
        stores[1] = other->makeStore();
        // One after the other: the first pull records today's history entries as an edit.
        for (auto& store : stores) {
            run(store->load());
            ASSERT_TRUE(eventually([&] { return settled(*store) && !store->hasPendingChanges(); }));
            ASSERT_FALSE(store->saveError()) << describe(store->saveError());
        }
        ASSERT_TRUE(run(stores[0]->commit(addBill("pot"))));
        ASSERT_TRUE(waitSettled(*stores[0]));
        run(stores[1]->load());
        ASSERT_TRUE(waitSettled(*stores[1]));
        ASSERT_EQ(stores[0]->state(), stores[1]->state());
    }

    std::optional<AppData> serverDocument()
    {
        auto reply = run(probe->client->request<pennrook::model::SyncResponse>(
            pennrook::server::APIRequest::get(QStringLiteral("/api/sync"))));
        EXPECT_TRUE(reply.has_value()) << (reply ? "" : reply.error().message().toStdString());
        return reply ? reply->state : std::nullopt;
    }
    bool waitSettled(AppDataStore& store) { return eventually([&] { return settled(store); }, 60000); }

    QString newEdit(int client, const QString& what)
    {
        const QString id = QStringLiteral("%1-%2-%3").arg(QLatin1String(kNames[client])).arg(round).arg(what);
        author.insert(id, client);
        return id;
    }
    // One edit, waited for until its push is answered.
    void editAndSettle(int client, const QString& what)
    {
        AppDataStore& store = *stores[client];
        const QString id = newEdit(client, what);
        ASSERT_TRUE(run(store.commit(addBill(id.toUtf8().constData())))) << describe(store.saveError());
        ASSERT_TRUE(waitSettled(store));
    }
    int conflicted() const
    {
        for (int c : {0, 1})
            if (stores[c]->saveError()) return c;
        return -1;
    }

    static constexpr const char* kNames[2] = {"a", "b"};
    std::unique_ptr<Device> other, probe;
    std::unique_ptr<AppDataStore> stores[2];
    std::mt19937 random;
    int round = 0;
    QMap<QString, int> author;  // every acknowledged edit and the client that made it
};

}  // namespace

TEST_F(TwoClients, EditingInTurnAndAtOnceForTwentyRoundsMergesEveryEditAndAsksOnlyOfTheValueBothSet)
{
    random.seed(seed(20250301));
    int conflicts = 0;

    for (round = 1; round <= 20; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);

        // In turn: each pulls first, so neither edits an old document.
        for (int c : {0, 1}) {
            run(stores[c]->load());
            editAndSettle(c, QStringLiteral("turn"));
            if (HasFatalFailure()) return;
            ASSERT_FALSE(stores[c]->saveError()) << describe(stores[c]->saveError());
            ASSERT_FALSE(stores[c]->hasPendingChanges());
        }
        run(stores[0]->load());
        ASSERT_EQ(stores[0]->state(), stores[1]->state());

        // At once: both edit the document they hold, a seeded number of times each, with a pull now
        // and then, all in flight together; in some rounds both also set the pot, differently.
        const bool bothSetThePot = between(random, 0, 1) == 1;
        std::vector<QCoro::Task<bool>> commits;
        std::vector<QString> ids;
        std::vector<QCoro::Task<>> pulls;
        int left[2] = {between(random, 1, 3), between(random, 1, 3)};
        if (bothSetThePot)
            for (int c : {0, 1}) {
                ids.push_back(QStringLiteral("pot"));
                commits.push_back(stores[c]->commit(settingBillAmount("pot", 1000 * round + c)));
            }
        while (left[0] + left[1] > 0) {
            const int c = left[0] == 0 ? 1 : left[1] == 0 ? 0 : between(random, 0, 1);
            ids.push_back(newEdit(c, QString::number(left[c]--)));
            commits.push_back(stores[c]->commit(addBill(ids.back().toUtf8().constData())));
            if (between(random, 0, 3) == 0) pulls.push_back(stores[between(random, 0, 1)]->load());
        }
        for (size_t i = 0; i < commits.size(); ++i) ASSERT_TRUE(run(std::move(commits[i]))) << ids[i].toStdString();
        for (auto& pull : pulls) run(std::move(pull));
        ASSERT_TRUE(waitSettled(*stores[0]) && waitSettled(*stores[1]));

        // Additions on both sides merge without a word; only the pot both set is asked about, by
        // the client that reached the server second.
        if (!bothSetThePot) {
            ASSERT_EQ(conflicted(), -1) << describe(stores[std::max(conflicted(), 0)]->saveError());
        } else {
            const int c = conflicted();
            ASSERT_NE(c, -1) << "both clients set the pot and neither was asked";
            AppDataStore& store = *stores[c];
            ASSERT_TRUE(isSyncConflict(*store.saveError())) << describe(store.saveError());
            ASSERT_TRUE(store.hasPendingChanges());
            ASSERT_EQ(store.syncCollisions().size(), 1) << store.syncCollisions().join(u'\n').toStdString();
            ++conflicts;
            // Now and then the user edits once more before answering: the edit is merged, and the
            // pot is asked about again.
            if (between(random, 0, 2) == 0) {
                editAndSettle(c, QStringLiteral("during-conflict"));
                if (HasFatalFailure()) return;
                ASSERT_TRUE(store.saveError() && isSyncConflict(*store.saveError())) << describe(store.saveError());
            }
            const bool keep = between(random, 0, 1) == 0;
            if (keep) run(store.keepMyChanges());
            else run(store.discardCollidingChanges());
            ASSERT_TRUE(waitSettled(store));
            ASSERT_FALSE(store.saveError()) << describe(store.saveError());
            ASSERT_FALSE(store.hasPendingChanges());
            EXPECT_EQ(billAmount(serverDocument(), "pot"), 1000 * round + (keep ? c : 1 - c));
        }
        for (auto& store : stores) {
            run(store->load());
            ASSERT_TRUE(waitSettled(*store));
            ASSERT_FALSE(store->saveError()) << describe(store->saveError());
        }
        ASSERT_EQ(stores[0]->state(), stores[1]->state());
    }

    const auto last = serverDocument();
    ASSERT_TRUE(last);
    EXPECT_EQ(stores[0]->state(), last);
    EXPECT_EQ(stores[1]->state(), last);
    const QSet<QString> present = billSet(last);
    for (auto it = author.cbegin(); it != author.cend(); ++it)
        EXPECT_TRUE(present.contains(it.key())) << it.key().toStdString() << " was lost";
    std::printf("[   fate   ] %lld edits, every one in the document; %d conflicts over the pot\n",
                static_cast<long long>(author.size()), conflicts);
}

namespace {

// What one run of the client process printed (see support/storeclient/StoreBurstClient.cpp).
struct ClientRun {
    std::optional<QSet<QString>> restored, pulled, idle;
    QStringList acked;
    QStringList errors;
    int lines = 0;

    void read(const QByteArray& raw)
    {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty()) return;
        ++lines;
        const qsizetype space = line.indexOf(QLatin1Char(' '));
        const QString word = line.left(space);
        const QString rest = space < 0 ? QString() : line.mid(space + 1);
        auto ids = [&] {
            const QStringList list = rest == QStringLiteral("-") ? QStringList() : rest.split(QLatin1Char(','), Qt::SkipEmptyParts);
            return QSet<QString>(list.cbegin(), list.cend());
        };
        if (word == QStringLiteral("restored")) restored = ids();
        else if (word == QStringLiteral("pulled")) pulled = ids();
        else if (word == QStringLiteral("idle")) idle = ids();
        else if (word == QStringLiteral("ack")) acked.append(rest);
        else if (word == QStringLiteral("error")) errors.append(rest);
        else ADD_FAILURE() << "the client printed " << line.toStdString();
    }
};

// The client process: started with the session token on its standard input, read line by line.
class ClientProcess {
public:
    ClientProcess(const QUrl& server, const QString& folder, const QString& prefix, int count, const QString& token,
                  const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
    {
        m_process.setProcessEnvironment(environment);
        m_process.setProgram(testsupport::storeBurstClientPath());
        m_process.setArguments({server.toString(), folder, prefix, QString::number(count)});
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start();
        m_started = m_process.waitForStarted(30000);
        if (m_started) {
            m_process.write(token.toUtf8() + '\n');
            m_process.closeWriteChannel();
        }
    }
    ~ClientProcess()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(30000);
        }
    }
    bool started() const { return m_started; }
    bool running() const { return m_process.state() != QProcess::NotRunning; }

    // Reads lines until `enough` holds after one of them; false when it never did before the
    // process ended or nothing came for a long time.
    template <class F>
    bool readUntil(F enough)
    {
        QDeadlineTimer quiet(60000);
        for (;;) {
            while (m_process.canReadLine()) {
                output.read(m_process.readLine());
                quiet.setRemainingTime(60000);
                if (enough(output)) return true;
            }
            if (m_process.state() == QProcess::NotRunning) {
                drain();
                return enough(output);
            }
            if (quiet.hasExpired()) return false;
            m_process.waitForReadyRead(1000);
        }
    }
    // Kills the process (SIGKILL) and reads what it printed before it died.
    void kill()
    {
        m_process.kill();
        m_process.waitForFinished(30000);
        drain();
    }
    // Waits for the process to end by itself; its exit code, or -1 when it did not end normally.
    int finish()
    {
        const bool ended = m_process.waitForFinished(120000);
        drain();
        return ended && m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }

    ClientRun output;

private:
    void drain()
    {
        for (const QByteArray& line : m_process.readAllStandardOutput().split('\n')) output.read(line);
    }

    QProcess m_process;
    bool m_started = false;
};

class CrashLoop : public SyncTest {
protected:
    // Everything acknowledged so far is in `ids`.
    ::testing::AssertionResult holdsAcknowledged(const char* what, const std::optional<QSet<QString>>& ids)
    {
        if (!ids) return ::testing::AssertionFailure() << "the client printed no " << what << " line";
        const QSet<QString> missing = acknowledged - *ids;
        if (missing.isEmpty()) return ::testing::AssertionSuccess();
        QStringList names(missing.cbegin(), missing.cend());
        names.sort();
        return ::testing::AssertionFailure() << what << " lacks acknowledged " << names.join(QLatin1Char(' ')).toStdString();
    }
    // The client never told of a failure, least of all of a conflict on its single device.
    static ::testing::AssertionResult noErrors(const ClientRun& run)
    {
        if (run.errors.isEmpty()) return ::testing::AssertionSuccess();
        auto failure = ::testing::AssertionFailure();
        for (const QString& e : run.errors) failure << (isSyncConflict(e) ? "conflict: " : "error: ") << e.toStdString() << "\n";
        return failure;
    }

    // What a round's start restored and pulled holds every commit acknowledged before it, it told
    // of no failure, and its own acknowledgements count from now on.
    void checkRound(const ClientRun& run)
    {
        EXPECT_TRUE(holdsAcknowledged("the restored document", run.restored));
        if (run.pulled) {
            EXPECT_TRUE(holdsAcknowledged("the pulled document", run.pulled));
        }
        EXPECT_TRUE(noErrors(run));
        for (const QString& id : run.acked) acknowledged.insert(id);
    }

    // A last start from the cache with the server, left to finish: it restores and ends with every
    // acknowledged commit, tells of no failure, and the server's document (answered) holds them too.
    std::optional<pennrook::model::SyncResponse> lastStart(const QProcessEnvironment& environment)
    {
        ClientProcess client(server.baseUrl(), device->folder.path(), QStringLiteral("last"), 0, token, environment);
        EXPECT_TRUE(client.started());
        EXPECT_EQ(client.finish(), 0);
        EXPECT_TRUE(holdsAcknowledged("the restored document", client.output.restored));
        EXPECT_TRUE(holdsAcknowledged("the document after the last start", client.output.idle));
        EXPECT_TRUE(noErrors(client.output));
        auto reply = run(device->client->request<pennrook::model::SyncResponse>(
            pennrook::server::APIRequest::get(QStringLiteral("/api/sync"))));
        if (!reply) return std::nullopt;
        EXPECT_TRUE(holdsAcknowledged("the server's document", billSet(reply->state)));
        return std::move(*reply);
    }

    QSet<QString> acknowledged;
};

}  // namespace

// Killed (SIGKILL) while its first push is out: the server stored it and the answer is held. A
// second client deletes "A-kill-1" meanwhile. Started again, the computer does not take the deleted
// bill for an edit of its own: it asks about that bill alone, and once told to discard it, the bill
// stays deleted everywhere while the other acknowledged edit is kept.
TEST_F(CrashLoop, AClientKilledWhileItsPushIsOutNeverBringsBackWhatAnotherDeviceDeleted)
{
    testsupport::FakeHttpServer proxy;
    int held = 0;
    proxy.setHandler([&](const testsupport::FakeHttpServer::Request& r) {
        // The start's own pushes (today's history) go through; the first that carries the edit is held.
        if (r.method != "PUT" || r.target != "/api/sync" || held > 0 || !r.body.contains("\"A-kill-1\""))
            return testsupport::FakeHttpServer::forwarded(r, server.baseUrl());
        ++held;
        testsupport::FakeHttpServer::forwarded(r, server.baseUrl());
        return testsupport::FakeHttpServer::hanging();
    });
    {
        ClientProcess client(proxy.url(), device->folder.path(), QStringLiteral("A-kill"), 2, token);
        ASSERT_TRUE(client.started());
        ASSERT_TRUE(eventually([&] { return held == 1; }, 60000));
        // Nothing else of the client's reaches the proxy now: its other pushes wait behind the held one.
        ASSERT_TRUE(client.readUntil([](const ClientRun& r) { return r.acked.size() == 2; }));
        client.kill();
    }
    Device laptop(server.baseUrl());
    laptop.signIn(logIn(QStringLiteral("ann")));
    auto other = laptop.makeStore();
    run(other->load());
    ASSERT_TRUE(eventually([&] { return settled(*other); }, 60000));
    ASSERT_TRUE(billSet(other->state()).contains(QStringLiteral("A-kill-1")));
    ASSERT_TRUE(run(other->commit(removingBill("A-kill-1"))));
    ASSERT_TRUE(eventually([&] { return settled(*other); }, 60000));
    ASSERT_FALSE(other->saveError()) << describe(other->saveError());

    auto again = device->makeStore();
    run(again->load());
    ASSERT_TRUE(eventually([&] { return settled(*again); }, 60000));
    ASSERT_TRUE(again->saveError()) << "the start brought back what the other device deleted";
    EXPECT_TRUE(isSyncConflict(*again->saveError())) << describe(again->saveError());
    const QStringList asked = again->syncCollisions();
    ASSERT_EQ(asked.size(), 1) << asked.join(u'\n').toStdString();
    EXPECT_TRUE(asked.front().contains(u"A-kill-1")) << asked.front().toStdString();

    run(again->discardCollidingChanges());
    ASSERT_TRUE(eventually([&] { return settled(*again); }, 60000));
    EXPECT_FALSE(again->saveError()) << describe(again->saveError());
    EXPECT_FALSE(again->hasPendingChanges());
    EXPECT_EQ(billSet(again->state()), QSet<QString>({QStringLiteral("A-kill-2")}));
    auto reply = run(device->client->request<pennrook::model::SyncResponse>(
        pennrook::server::APIRequest::get(QStringLiteral("/api/sync"))));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->state, again->state());
    run(other->load());
    EXPECT_EQ(other->state(), again->state());
}

TEST_F(CrashLoop, AClientKilledThirtyTimesInItsBurstsKeepsEveryAcknowledgedCommitAndSeesNoConflict)
{
    std::mt19937 random(seed(20250302));
    const QString folder = device->folder.path();
    int kills = 0;
    // What killed writes left beside the cache file: each start clears it before it reads the file.
    const auto unfinishedWrites = [&folder] {
        return QDir(folder).entryList({pennrook::store::kCacheFileName + QStringLiteral(".*")},
                                      QDir::AllEntries | QDir::Hidden | QDir::System);
    };
    QStringList leftByKill;

    for (int round = 1; round <= 30; ++round) {
        const int burst = between(random, 3, 8);
        // The kill comes after the restored document is shown (while the pull pushes what was left
        // pending), after the pull, or after one of the burst's acknowledgements, and then a little
        // later still, so that it lands anywhere in the commits and pushes that follow.
        const int killAfter = between(random, -1, burst);
        const int lateByMs = between(random, 0, 25);
        SCOPED_TRACE(testing::Message() << "round " << round << ": burst " << burst << ", kill after "
                                        << killAfter << " acknowledgements, " << lateByMs << " ms late");

        ClientProcess client(server.baseUrl(), folder, QStringLiteral("r%1").arg(round), burst, token);
        ASSERT_TRUE(client.started());
        const bool reached = client.readUntil([&](const ClientRun& run) {
            if (killAfter < 0) return run.restored.has_value();
            return run.pulled.has_value() && run.acked.size() >= killAfter;
        });
        ASSERT_TRUE(reached || client.output.idle) << "the client stopped after " << client.output.lines << " lines";
        // The start swept what the last kill left, before it read the file.
        for (const QString& left : std::as_const(leftByKill)) EXPECT_FALSE(QFileInfo::exists(folder + u'/' + left)) << left.toStdString();
        leftByKill.clear();
        if (!client.output.idle) {
            QThread::msleep(ulong(lateByMs));
            client.kill();
            ++kills;
            leftByKill = unfinishedWrites();
        } else {
            EXPECT_EQ(client.finish(), 0);
        }

        // What the cache file gave at the start and what the pull left hold every earlier commit.
        checkRound(client.output);

        // A commit is acknowledged once its document is in the cache file: whatever the moment of
        // the kill, the file reads, and holds it.
        using Kind = pennrook::store::CacheRestore::Kind;
        const auto cache = storetest::storedCache(device->cacheFile());
        // Only a client killed before its first pull ended may have left no file.
        if (!(acknowledged.isEmpty() && cache.kind == Kind::absent)) {
            ASSERT_EQ(cache.kind, Kind::cached);
            EXPECT_TRUE(holdsAcknowledged("the cache file", billSet(cache.cache->state)));
        }
        if (HasFailure()) return;
    }

    // A last start from the cache, left to finish: everything reaches the server.
    const auto reply = lastStart(QProcessEnvironment::systemEnvironment());
    ASSERT_TRUE(reply);
    // No cache file was ever unreadable, so none was kept aside; and no killed write left anything.
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("cached_state.unreadable-*")}), QStringList());
    EXPECT_EQ(unfinishedWrites(), QStringList());
    std::printf("[   fate   ] %lld acknowledged commits over %d kills, all kept\n",
                static_cast<long long>(acknowledged.size()), kills);
}

TEST_F(CrashLoop, WithTheEditJournalAClientOfFortyThousandTransactionsKilledThirtyTimesKeepsEveryAcknowledgedCommit)
{
    std::mt19937 random(seed(20261219));
    const QString folder = device->folder.path();
    // Five years of a household's records, left pending by this computer: the first pull pushes them.
    const AppData heavy = pennrook::sample::generateDocument();
    ASSERT_TRUE(pennrook::store::writeCacheFile(device->cacheFile(),
                                                pennrook::store::Cache{heavy, std::nullopt, std::nullopt, true, std::nullopt},
                                                false, QString()));
    // The journal is rewritten whole every third record, so that kills land in compactions as well
    // as in appends.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PENNROOK_BURST_JOURNAL"), QStringLiteral("3"));
    const auto onDisk = [&] {
        return pennrook::store::CacheJournal::peek(device->cacheFile(), QFileInfo(folder).fileName());
    };
    // Most rounds run with the server out of reach (nothing listens on that port), so that a round
    // costs a start and a burst rather than a transfer of the whole document each way; the edits
    // then wait, pending, for a round with the server, which must take them without a conflict.
    const QUrl unreachable(QStringLiteral("http://127.0.0.1:1"));
    int kills = 0;

    for (int round = 1; round <= 30; ++round) {
        const bool online = round == 1 || between(random, 0, 4) == 0;
        const int burst = between(random, 3, 8);
        const int killAfter = between(random, -1, burst);
        const int lateByMs = between(random, 0, 25);
        SCOPED_TRACE(testing::Message() << "round " << round << (online ? "" : " (offline)") << ": burst " << burst
                                        << ", kill after " << killAfter << " acknowledgements, " << lateByMs << " ms late");

        ClientProcess client(online ? server.baseUrl() : unreachable, folder, QStringLiteral("j%1").arg(round), burst,
                             token, environment);
        ASSERT_TRUE(client.started());
        const bool reached = client.readUntil([&](const ClientRun& run) {
            if (killAfter < 0) return run.restored.has_value();
            return run.pulled.has_value() && run.acked.size() >= killAfter;
        });
        if (client.output.idle) {
            EXPECT_EQ(client.finish(), 0);
        } else if (reached && client.running()) {
            QThread::msleep(ulong(lateByMs));
            client.kill();
            ++kills;
        } else {
            // Offline, it saved the burst and ended with the edits waiting for the server.
            EXPECT_FALSE(online) << "the client stopped after " << client.output.lines << " lines";
            EXPECT_EQ(client.finish(), 4);
        }
        checkRound(client.output);
        // The next round's start reads what this one left (the cache file and the journal beside
        // it), and its restored document must hold every acknowledged commit; the last is read here.
        if (round == 30) {
            const auto cache = onDisk();
            ASSERT_EQ(cache.kind, pennrook::store::CacheRestore::Kind::cached);
            EXPECT_TRUE(holdsAcknowledged("the cache file and its journal", billSet(cache.cache->state)));
        }
        if (HasFailure()) return;
    }

    const auto reply = lastStart(environment);
    ASSERT_TRUE(reply && reply->state);
    EXPECT_EQ(reply->state->creditLines.size(), heavy.creditLines.size());
    // Nothing was ever damaged, so nothing was set aside.
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("cached_state.unreadable-*")}), QStringList());
    std::printf("[   fate   ] %lld acknowledged commits over %d kills, all kept\n",
                static_cast<long long>(acknowledged.size()), kills);
}

}  // namespace syncEndToEndTest
