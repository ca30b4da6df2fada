// The light revision check of an open window, against the development server: another computer's
// edit or the partner's reaches a store at its next check, which pulls the document only when a
// revision moved, and the store says it is in step only of what it heard at the last check.
#include "StoreTestSupport.h"

#include "model/document/SyncResponse.h"
#include "server/ServerMessages.h"
#include "support/FakeHttpServer.h"

#include <boost/json/parse.hpp>

namespace revisionCheckTest {

using namespace storetest;
using testsupport::FakeHttpServer;

namespace {

// What a store asked of the server, by kind.
struct Asked {
    int checks = 0, pulls = 0, pushes = 0;
    bool operator==(const Asked&) const = default;
};
void PrintTo(const Asked& a, std::ostream* os) { *os << a.checks << " checks, " << a.pulls << " pulls, " << a.pushes << " pushes"; }

// The desk talks to the server through a stand-in that forwards everything and counts it; the
// laptop, a second computer of the same account, talks to it directly.
class RevisionCheck : public SyncTest {
protected:
    void SetUp() override
    {
        SyncTest::SetUp();
        if (HasFatalFailure()) return;
        proxy.setHandler([this](const FakeHttpServer::Request& r) { return FakeHttpServer::forwarded(r, server.baseUrl()); });
        desk = std::make_unique<Device>(proxy.url());
        desk->signIn(token);
        laptop = std::make_unique<Device>(server.baseUrl());
        laptop->signIn(logIn(QStringLiteral("ann")));
        deskStore = start(*desk);
        commitAndSettle(*deskStore, addBill("rent"));
        commitAndSettle(*deskStore, addBill("lunch"));
        laptopStore = start(*laptop);
        ASSERT_EQ(laptopStore->state(), deskStore->state());
    }

    std::unique_ptr<AppDataStore> start(Device& on)
    {
        auto store = on.makeStore();
        store->setRetryPolicyForTesting({std::chrono::hours(1), std::chrono::hours(1)});
        run(store->load());
        EXPECT_TRUE(eventually([&] { return settled(*store); }, 60000));
        return store;
    }
    void commitAndSettle(AppDataStore& store, AppDataStore::Change change)
    {
        ASSERT_TRUE(run(store.commit(std::move(change)))) << describe(store.saveError());
        ASSERT_TRUE(eventually([&] { return settled(store); }, 60000));
    }
    void check(AppDataStore& store)
    {
        run(store.checkServerRevisions());
        ASSERT_TRUE(eventually([&] { return settled(store); }, 60000));
    }
    Asked asked() const
    {
        Asked a;
        for (const auto& r : proxy.requests()) {
            if (r.target == "/api/sync/revisions") ++a.checks;
            else if (r.target == "/api/sync") ++(r.method == "GET" ? a.pulls : a.pushes);
        }
        return a;
    }
    // What the desk asked since `before`.
    Asked since(const Asked& before) const
    {
        const Asked now = asked();
        return {now.checks - before.checks, now.pulls - before.pulls, now.pushes - before.pushes};
    }

    FakeHttpServer proxy;
    std::unique_ptr<Device> desk, laptop;
    std::unique_ptr<AppDataStore> deskStore, laptopStore;
};

}  // namespace

TEST_F(RevisionCheck, AnotherComputersDeletionReachesTheStoreAtItsNextCheckWhichPullsOnlyWhenTheRevisionMoved)
{
    EXPECT_FALSE(deskStore->isBehindServer());
    Asked before = asked();
    check(*deskStore);
    EXPECT_EQ(since(before), (Asked{1, 0, 0}));

    // The laptop deletes an entry: until the desk's next check it cannot know, and says nothing else.
    commitAndSettle(*laptopStore, removingBill("lunch"));
    EXPECT_EQ(billIds(deskStore->state()), (QStringList{QStringLiteral("rent"), QStringLiteral("lunch")}));

    before = asked();
    check(*deskStore);
    EXPECT_EQ(since(before), (Asked{1, 1, 0}));
    EXPECT_EQ(deskStore->state(), laptopStore->state());
    EXPECT_FALSE(deskStore->isBehindServer());
    EXPECT_FALSE(deskStore->hasPendingChanges());

    // In step again: a check is only the check.
    before = asked();
    check(*deskStore);
    EXPECT_EQ(since(before), (Asked{1, 0, 0}));

    // Two checks at once ask once; a check while a pull is out asks nothing (the pull is the news).
    before = asked();
    auto first = deskStore->checkServerRevisions();
    auto second = deskStore->checkServerRevisions();
    run(std::move(first));
    run(std::move(second));
    EXPECT_EQ(since(before), (Asked{1, 0, 0}));
    proxy.setHolding(true, [](const FakeHttpServer::Request& r) { return r.method == "GET" && r.target == "/api/sync"; });
    auto pulling = deskStore->load();
    ASSERT_TRUE(eventually([&] { return proxy.heldCount() == 1; }));
    before = asked();
    run(deskStore->checkServerRevisions());
    EXPECT_EQ(since(before), (Asked{0, 0, 0}));
    proxy.releaseHeld();
    run(std::move(pulling));
}

// The server out of reach: the check says so; back, the check says so too and sends what waited.
TEST_F(RevisionCheck, ACheckThatFindsNoServerIsOfflineAndTheNextOneSendsWhatWaited)
{
    server.stop();
    check(*deskStore);
    EXPECT_TRUE(deskStore->isOffline());
    ASSERT_TRUE(run(deskStore->commit(addBill("offline"))));
    ASSERT_TRUE(eventually([&] { return settled(*deskStore); }));
    EXPECT_TRUE(deskStore->hasPendingChanges());

    ASSERT_TRUE(server.start()) << server.error().toStdString();
    const Asked before = asked();
    check(*deskStore);
    EXPECT_FALSE(deskStore->isOffline());
    EXPECT_EQ(since(before), (Asked{1, 0, 1}));
    EXPECT_FALSE(deskStore->hasPendingChanges()) << describe(deskStore->saveError());
    run(laptopStore->load());
    EXPECT_EQ(laptopStore->state(), deskStore->state());
}

// A conflict waiting for the user's answer: the merge that found it read the server's document, so
// checks send the edits again only when the server moved once more, not at every check.
TEST_F(RevisionCheck, AConflictWaitingForTheUserIsSentAgainOnlyWhenTheServerMovesAgain)
{
    commitAndSettle(*laptopStore, settingBillAmount("rent", 200));
    commitAndSettle(*deskStore, settingBillAmount("rent", 300));
    ASSERT_TRUE(deskStore->saveError() && pennrook::server::ServerMessages::isSyncConflict(*deskStore->saveError()));
    EXPECT_EQ(deskStore->syncCollisions().size(), 1);
    deskStore->setSaveError(std::nullopt);  // the alert closes
    EXPECT_TRUE(deskStore->isBehindServer());

    Asked before = asked();
    check(*deskStore);
    check(*deskStore);
    EXPECT_EQ(since(before), (Asked{2, 0, 0}));
    EXPECT_FALSE(deskStore->saveError());

    // The laptop moves again: a pull sends the edits, refused and merged again with what it has now.
    commitAndSettle(*laptopStore, addBill("laptop-2"));
    before = asked();
    check(*deskStore);
    EXPECT_EQ(since(before), (Asked{1, 2, 1}));
    EXPECT_TRUE(deskStore->saveError() && pennrook::server::ServerMessages::isSyncConflict(*deskStore->saveError()));
    EXPECT_TRUE(deskStore->hasPendingChanges());
    EXPECT_TRUE(deskStore->state()->bills.size() == 3) << "the laptop's new bill is merged in";
}

// A household: Bob joins with Ann's invite and later marks his bill paid; Ann's open store learns
// of both at its next check.
TEST_F(RevisionCheck, APartnerWhoJoinsAndThenMarksABillPaidReachesTheOtherAtTheNextCheck)
{
    Device bobs(server.baseUrl());
    bobs.signIn(registerAccount(QStringLiteral("bob@example.com"), QStringLiteral("bob")));
    auto bobStore = start(bobs);
    commitAndSettle(*bobStore, addBill("water"));
    const auto call = [](Device& on, const QString& path, const QByteArray& body) {
        auto request = pennrook::server::APIRequest::post(path);
        if (!body.isEmpty()) request.body = body;
        auto reply = run(on.client->send(std::move(request)));
        EXPECT_TRUE(reply.has_value()) << (reply ? "" : reply.error().message().toStdString());
        return reply ? boost::json::parse(std::string_view(reply->body.constData(), size_t(reply->body.size())))
                     : boost::json::value();
    };
    const std::string code(call(*desk, QStringLiteral("/api/household"), {}).at("invite").at("code").as_string());
    check(*deskStore);
    EXPECT_FALSE(deskStore->partner());

    call(bobs, QStringLiteral("/api/household/join"), QByteArray::fromStdString(R"({"code":")" + code + R"("})"));
    run(bobStore->resetForHouseholdChange());
    run(bobStore->load());
    ASSERT_TRUE(eventually([&] { return settled(*bobStore); }));
    ASSERT_TRUE(bobStore->partner());

    check(*deskStore);
    ASSERT_TRUE(deskStore->partner());
    EXPECT_EQ(deskStore->partner()->username, QStringLiteral("bob"));
    EXPECT_TRUE(billIds(deskStore->state()).contains(QStringLiteral("water")));
    EXPECT_FALSE(deskStore->isBehindServer());

    commitAndSettle(*bobStore, [](const AppData& d) {
        auto bills = d.bills;
        for (auto& b : bills)
            if (b.id == QStringLiteral("water")) b.paidPeriods = QList<QString>{QStringLiteral("2025-03-05")};
        return d.withBills(bills);
    });
    ASSERT_FALSE(bobStore->saveError()) << describe(bobStore->saveError());
    const auto watered = [&] {
        for (const auto& b : deskStore->state()->bills)
            if (b.id == QStringLiteral("water")) return b.paidPeriods.value_or(QList<QString>());
        return QList<QString>{QStringLiteral("(none)")};
    };
    EXPECT_EQ(watered(), QList<QString>());
    check(*deskStore);
    EXPECT_EQ(watered(), QList<QString>{QStringLiteral("2025-03-05")});
    EXPECT_FALSE(deskStore->isBehindServer());
}

}  // namespace revisionCheckTest
