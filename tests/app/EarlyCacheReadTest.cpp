// The cache file read at start-up while the session is checked: its document reaches the store only
// when the check confirms the account it was read for, with nothing changed meanwhile; a sign-out, a
// rejected session, another account, a change of the account generation or a file replaced since
// the read leave it unused.

#include "app/AppModel.h"
#include "platform/AccountGeneration.h"
#include "platform/SecretStore.h"
#include "platform/SessionKeychain.h"
#include "server/APIClient.h"
#include "server/LocalAccountStorage.h"
#include "server/SessionStore.h"
#include "store/CacheFile.h"
#include "store/EarlyCacheRead.h"
#include "support/FakeHttpServer.h"
#include "support/TempHome.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDir>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>

namespace earlyCacheReadTest {

using namespace pennrook;
using testsupport::FakeHttpServer;

namespace {

const QByteArray kAnn = R"({"authenticated":true,"id":1,"email":"ann@example.com","username":"ann"})";
const QByteArray kBob = R"({"authenticated":true,"id":2,"email":"bob@example.com","username":"bob"})";

model::AppData documentWithCard(const QString& bank)
{
    model::CreditLine line;
    line.id = QStringLiteral("line-1");
    line.bankName = bank;
    line.productName = QStringLiteral("Gold");
    line.totalLimit = 10'000'000;
    line.dueDay = 5;
    line.createdAt = QStringLiteral("2025-01-02T08:00:00Z");
    model::AppData document;
    document.creditLines = {line};
    return document;
}

std::optional<QString> shownBank(const store::AppDataStore* store)
{
    if (!store || !store->state() || store->state()->creditLines.isEmpty()) return std::nullopt;
    return store->state()->creditLines.first().bankName;
}

// Ann signed in on this computer when the application last ran, with her document in her cache
// file; a server that confirms Ann's and Bob's tokens and rejects any other.
class EarlyCacheRead : public testsupport::TempHomeTest {
public:  // the table of cases below acts on the fixture
    EarlyCacheRead()
        : server([](const FakeHttpServer::Request& r) { return route(r); }),
          client(server.url(), keychain),
          session(client),
          model(client, session)
    {
    }

    static FakeHttpServer::Response route(const FakeHttpServer::Request& r)
    {
        if (r.target == "/api/auth/status") {
            const QByteArray auth = r.headers.value("authorization");
            if (auth == "Bearer ann-token") return FakeHttpServer::reply(200, kAnn);
            if (auth == "Bearer bob-token") return FakeHttpServer::reply(200, kBob);
            return FakeHttpServer::reply(401, "{}");
        }
        if (r.target == "/api/auth/login") return FakeHttpServer::reply(200, R"({"ok":true,"token":"ann-token"})");
        // The pull is not what these tests look at: it fails and leaves the restored document.
        return FakeHttpServer::reply(503, "{}");
    }

    void SetUp() override { annSignedInWithCache(); }
    void TearDown() override
    {
        // A store let go of mid-pull still uses the client, the keychain and the server: it
        // finishes before they go, or it wakes up in the next test with them freed.
        model.unbindAccount();
        EXPECT_TRUE(QTest::qWaitFor([] { return app::AppModel::retiringStores() == 0; }, 15000));
    }

    void annSignedInWithCache()
    {
        setToken(QStringLiteral("ann-token"));
        server::Account ann;
        ann.authenticated = true;
        ann.email = QStringLiteral("ann@example.com");
        ann.username = QStringLiteral("ann");
        server::LocalAccountStorage::activate(ann, false, keychain);
        writeCache(QStringLiteral("Early Bank"));
    }

    void setToken(const QString& token)
    {
        keychain.hold().save(token, platform::SessionKeychain::kSessionToken);
    }
    void writeCache(const QString& bank)
    {
        const QString path = QDir(server::LocalAccountStorage::accountDirectory()).filePath(store::kCacheFileName);
        store::Cache cache;
        cache.state = documentWithCard(bank);
        ASSERT_TRUE(store::writeCacheFile(path, cache, false, QString()));
    }

    // The start: the read begins and finishes first (the check is the slower one), `meanwhile`
    // happens, then the check decides and the model binds whoever it confirmed.
    void start(const std::function<void()>& meanwhile)
    {
        auto early = store::EarlyCacheRead::startForActiveAccount();
        ASSERT_TRUE(early);
        ASSERT_TRUE(QTest::qWaitFor([&] { return early->result().isFinished(); }, 15000));
        model.takeEarlyCacheRead(std::move(early));
        meanwhile();
        QCoro::waitFor(session.checkSession());
        model.bindAccount();
        EXPECT_FALSE(model.holdsEarlyCacheRead());  // any binding uses it or drops it
        if (model.store()) QCoro::waitFor(model.store()->awaitCacheRestore());
    }

    platform::SessionKeychain keychain{std::make_shared<platform::InMemorySecretStore>(), QStringLiteral("test.early.session")};
    FakeHttpServer server;
    server::APIClient client;
    server::SessionStore session;
    app::AppModel model;
};

}  // namespace

TEST_F(EarlyCacheRead, TheConfirmedSessionShowsTheDocumentReadWhileItWasChecked)
{
    start([] {});
    ASSERT_TRUE(model.store());
    EXPECT_TRUE(model.store()->restoredFromEarlyRead());
    EXPECT_EQ(shownBank(model.store()), QStringLiteral("Early Bank"));
    EXPECT_FALSE(model.store()->isLoading());
}

// What happened while the file was read, and what the store shows after the check.
struct Meanwhile {
    const char* name;
    std::function<void(EarlyCacheRead&)> happen;
    bool storeAfterCheck;                // the check left somebody signed in
    std::optional<QString> bankShown;    // read by the store itself, never taken from the early read
};

TEST_F(EarlyCacheRead, NothingReadEarlyIsAppliedWhenTheSessionOrTheFileChangedMeanwhile)
{
    const Meanwhile cases[] = {
        {"signed out elsewhere", [](EarlyCacheRead& t) { t.keychain.hold().remove(platform::SessionKeychain::kSessionToken); },
         false, std::nullopt},
        {"session rejected", [](EarlyCacheRead& t) { t.setToken(QStringLiteral("revoked-token")); }, false, std::nullopt},
        {"another account", [](EarlyCacheRead& t) { t.setToken(QStringLiteral("bob-token")); }, true, std::nullopt},
        {"generation moved on", [](EarlyCacheRead&) { platform::advanceAccountGeneration(); }, true,
         QStringLiteral("Early Bank")},
        {"file replaced", [](EarlyCacheRead& t) { t.writeCache(QStringLiteral("Later Bank")); }, true,
         QStringLiteral("Later Bank")},
    };
    for (const Meanwhile& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from Ann signed in with her file, as the fixture made it.
        model.unbindAccount();
        session.signOutLocally();
        annSignedInWithCache();
        start([&] { c.happen(*this); });
        ASSERT_EQ(model.store() != nullptr, c.storeAfterCheck);
        if (model.store()) {
            EXPECT_FALSE(model.store()->restoredFromEarlyRead());
            EXPECT_EQ(shownBank(model.store()), c.bankShown);
        } else {
            // Signing in again afterwards reads the file anew.
            setToken(QStringLiteral("ann-token"));
            QCoro::waitFor(session.checkSession());
            model.bindAccount();
            ASSERT_TRUE(model.store());
            QCoro::waitFor(model.store()->awaitCacheRestore());
            EXPECT_FALSE(model.store()->restoredFromEarlyRead());
        }
    }
}

}  // namespace earlyCacheReadTest
