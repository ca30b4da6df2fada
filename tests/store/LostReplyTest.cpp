// A push the server stored but whose answer never reached the computer that sent it, which is then
// killed: its next start sends the edit again, on the base it still has. Against the development
// server, through a stand-in that forwards every call and loses the answers a test picks.
#include "StoreTestSupport.h"

#include "model/document/SyncResponse.h"
#include "server/ServerMessages.h"
#include "store/UnansweredPushFile.h"
#include "support/FakeHttpServer.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <functional>
#include <vector>

namespace lostReplyTest {

using namespace storetest;
using testsupport::FakeHttpServer;

namespace {

using Change = AppDataStore::Change;

pennrook::model::Bill rentBill()
{
    pennrook::model::Bill b;
    b.id = QStringLiteral("rent");
    b.name = QStringLiteral("Rent");
    b.category = QStringLiteral("utilities");
    b.amount = 5'000'000;
    b.dueDay = 5;
    b.paidPeriods = QList<QString>();
    return b;
}

pennrook::model::Installment tvPlan()
{
    pennrook::model::Installment p;
    p.id = QStringLiteral("tv");
    p.name = QStringLiteral("TV");
    p.provider = QStringLiteral("Store");
    p.totalAmount = 1'200'000;
    p.remainingBalance = 1'200'000;
    p.monthlyInstallment = 100'000;
    p.remainingMonths = 12;
    p.dueDay = 5;
    p.firstPaymentMonth = QStringLiteral("2025-01");
    p.schedulePaidIds = QList<QString>();
    return p;
}

Change settingRentPaid(QList<QString> periods)
{
    return [periods](const AppData& d) {
        auto bills = d.bills;
        for (auto& b : bills)
            if (b.id == QStringLiteral("rent")) b.paidPeriods = periods;
        return d.withBills(bills);
    };
}

Change tickingTv(bool ticked)
{
    return [ticked](const AppData& d) {
        auto plans = d.installments;
        for (auto& p : plans) {
            if (p.id != QStringLiteral("tv")) continue;
            p.schedulePaidIds = ticked ? QList<QString>{QStringLiteral("2025-01-w1")} : QList<QString>();
            p.remainingBalance = ticked ? 1'100'000 : 1'200'000;
            p.remainingMonths = ticked ? 11 : 12;
        }
        return d.withInstallments(plans);
    };
}

// The desk computer talks to the server through `proxy`, which loses the answer to its push
// numbered `losePush` (counted from one); the laptop and the probe talk to it directly.
class LostReply : public SyncTest {
protected:
    void SetUp() override
    {
        SyncTest::SetUp();
        if (HasFatalFailure()) return;
        proxy.setHandler([this](const FakeHttpServer::Request& r) {
            // Once the lost answer is on its way the desk is cut off (the network layer's own
            // second try of the same request included) until it starts again.
            if (cutOff) return FakeHttpServer::dropped();
            const FakeHttpServer::Response answer = FakeHttpServer::forwarded(r, server.baseUrl());
            if (r.method == "PUT" && r.target == "/api/sync" && ++pushes == losePush) {
                cutOff = true;
                return FakeHttpServer::dropped();
            }
            return answer;
        });
        desk = std::make_unique<Device>(proxy.url());
        desk->signIn(token);
        laptop = std::make_unique<Device>(server.baseUrl());
        laptop->signIn(logIn(QStringLiteral("ann")));
        probe = std::make_unique<Device>(server.baseUrl());
        probe->signIn(logIn(QStringLiteral("ann")));
    }

    std::unique_ptr<AppDataStore> start(Device& on)
    {
        auto store = on.makeStore();
        // Nothing is tried again by the clock while a test runs: the kill comes first.
        store->setRetryPolicyForTesting({std::chrono::hours(1), std::chrono::hours(1)});
        run(store->load());
        EXPECT_TRUE(eventually([&] { return settled(*store); }, 60000));
        return store;
    }
    void commitAndSettle(AppDataStore& store, Change change)
    {
        ASSERT_TRUE(run(store.commit(std::move(change)))) << describe(store.saveError());
        ASSERT_TRUE(eventually([&] { return settled(store); }, 60000));
    }
    std::optional<AppData> serverDocument()
    {
        auto reply = run(probe->client->request<pennrook::model::SyncResponse>(
            pennrook::server::APIRequest::get(QStringLiteral("/api/sync"))));
        EXPECT_TRUE(reply.has_value()) << (reply ? "" : reply.error().message().toStdString());
        return reply ? reply->state : std::nullopt;
    }

    FakeHttpServer proxy;
    int pushes = 0;
    int losePush = 0;
    bool cutOff = false;
    std::unique_ptr<Device> desk, laptop, probe;
};

struct Case {
    const char* name;
    Change setup;               // made on the desk and pulled by the laptop first
    std::vector<Change> edits;  // the desk's commits; the answer to the last one's push is lost
    Change undo;                // made on the laptop meanwhile
};

const std::vector<Case>& cases()
{
    static const std::vector<Case> table{
        {"RecordAddedThenDeletedElsewhere", addBill("rent"), {addBill("A-kill")}, removingBill("A-kill")},
        {"RecordAddedBehindAnAnsweredPushThenDeletedElsewhere", addBill("rent"), {addBill("A-first"), addBill("A-kill")},
         removingBill("A-kill")},
        {"BillMarkedPaidThenClearedElsewhere", [](const AppData& d) { return d.withBills({rentBill()}); },
         {settingRentPaid({QStringLiteral("2025-03-05")})}, settingRentPaid({})},
        {"InstalmentMonthTickedThenUntickedElsewhere", [](const AppData& d) { return d.withInstallments({tvPlan()}); },
         {tickingTv(true)}, tickingTv(false)},
    };
    return table;
}

class LostReplyThenKill : public LostReply, public testing::WithParamInterface<std::tuple<size_t, bool>> {};

}  // namespace

// The desk's edit reaches the server, its answer is lost and the desk is killed; the laptop undoes
// the edit, or does nothing; the desk starts again and sends its edit on the base it still has.
TEST_P(LostReplyThenKill, TheResendIsRefusedOverAnUndoElsewhereAndTakenWhenItContinuesItsOwnPush)
{
    const Case& c = cases()[std::get<0>(GetParam())];
    const bool undone = std::get<1>(GetParam());

    auto deskStore = start(*desk);
    commitAndSettle(*deskStore, c.setup);
    if (HasFatalFailure()) return;
    auto laptopStore = start(*laptop);
    ASSERT_EQ(laptopStore->state(), deskStore->state());

    // The edits; the server stores the last push, and its answer is lost on the way.
    losePush = pushes + int(c.edits.size());
    std::vector<QCoro::Task<bool>> commits;
    for (const Change& edit : c.edits) commits.push_back(deskStore->commit(edit));
    for (auto& commit : commits) ASSERT_TRUE(run(std::move(commit)));
    ASSERT_TRUE(eventually([&] { return settled(*deskStore); }, 60000));
    ASSERT_EQ(pushes, losePush);
    ASSERT_TRUE(deskStore->hasPendingChanges());
    const std::optional<AppData> edited = deskStore->state();
    ASSERT_EQ(serverDocument(), edited);

    // The desk is killed; what it leaves is its cache file.
    deskStore.reset();
    cutOff = false;
    if (undone) {
        run(laptopStore->load());
        ASSERT_EQ(laptopStore->state(), edited);
        commitAndSettle(*laptopStore, c.undo);
        if (HasFatalFailure()) return;
        ASSERT_FALSE(laptopStore->saveError()) << describe(laptopStore->saveError());
        ASSERT_NE(laptopStore->state(), edited);
    }
    const std::optional<AppData> before = serverDocument();

    // The desk starts again: its pull sends what it left pending, on the base it had.
    auto again = start(*desk);
    ASSERT_TRUE(again->state());
    EXPECT_EQ(again->state(), edited);
    if (undone) {
        // Refused: the laptop's undo stands on the server, and the desk asks the user, keeping its
        // own document (nothing of it is lost, and none of it is called synced).
        ASSERT_TRUE(again->saveError()) << "the resend went through over the laptop's undo";
        EXPECT_TRUE(pennrook::server::ServerMessages::isSyncConflict(*again->saveError())) << describe(again->saveError());
        // What the server's copy lacks may have been stored and undone there: it is asked about,
        // never merged back in.
        EXPECT_EQ(again->syncCollisions().size(), 1) << again->syncCollisions().join(u'\n').toStdString();
        EXPECT_TRUE(again->hasPendingChanges());
        EXPECT_EQ(serverDocument(), before);
        EXPECT_EQ(serverDocument(), laptopStore->state());
    } else {
        // Taken: it continues the desk's own push, which nothing followed.
        EXPECT_FALSE(again->saveError()) << describe(again->saveError());
        EXPECT_FALSE(again->hasPendingChanges());
        EXPECT_EQ(serverDocument(), again->state());
    }
}

INSTANTIATE_TEST_SUITE_P(EveryEdit, LostReplyThenKill, testing::Combine(testing::Range(size_t(0), cases().size()), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<size_t, bool>>& info) {
                             return std::string(cases()[std::get<0>(info.param)].name) +
                                    (std::get<1>(info.param) ? "_UndoneElsewhere" : "_NothingElse");
                         });

namespace {

// The desk is killed while its push of "A-kill" is out: the server stored it and the answer never
// came, or it never left. "A-other" was committed behind it and never left. The laptop deletes
// "A-kill", makes an edit of its own, or does nothing.
struct KillCase {
    const char* name;
    bool reachedServer;
    Change elsewhere;  // none: the laptop does nothing
    bool keep;         // the answer when the desk asks about "A-kill"; none asked without `elsewhere`
    QStringList finalBills;
};

const std::vector<KillCase>& killCases()
{
    static const std::vector<KillCase> table{
        {"StoredThenDeletedElsewhere", true, removingBill("A-kill"), false, {"rent", "A-other"}},
        {"StoredNothingElse", true, nullptr, false, {"rent", "A-kill", "A-other"}},
        {"NeverLeftWhileTheLaptopEdited", false, addBill("L-taxi"), true, {"rent", "L-taxi", "A-kill", "A-other"}},
        {"NeverLeftNothingElse", false, nullptr, false, {"rent", "A-kill", "A-other"}},
    };
    return table;
}

class KilledWhilePushing : public LostReply, public testing::WithParamInterface<size_t> {};

}  // namespace

TEST_P(KilledWhilePushing, NothingDeletedElsewhereComesBackAndNothingUnsentIsLost)
{
    const KillCase& c = killCases()[GetParam()];
    auto deskStore = start(*desk);
    commitAndSettle(*deskStore, addBill("rent"));
    if (HasFatalFailure()) return;
    auto laptopStore = start(*laptop);

    // The push of "A-kill" is held (stored first, or not), and the commit behind it waits.
    int held = 0;
    proxy.setHandler([&](const FakeHttpServer::Request& r) {
        if (r.method != "PUT" || r.target != "/api/sync") return FakeHttpServer::forwarded(r, server.baseUrl());
        ++held;
        if (c.reachedServer) FakeHttpServer::forwarded(r, server.baseUrl());
        return FakeHttpServer::hanging();
    });
    ASSERT_TRUE(run(deskStore->commit(addBill("A-kill"))));
    ASSERT_TRUE(eventually([&] { return held == 1; }, 60000));
    ASSERT_TRUE(run(deskStore->commit(addBill("A-other"))));
    // Killed: nothing more of it runs, and the answer never comes.
    deskStore.reset();
    proxy.setHandler([&](const FakeHttpServer::Request& r) { return FakeHttpServer::forwarded(r, server.baseUrl()); });
    EXPECT_EQ(billIds(serverDocument()), c.reachedServer ? QStringList({"rent", "A-kill"}) : QStringList({"rent"}));

    if (c.elsewhere) {
        run(laptopStore->load());
        commitAndSettle(*laptopStore, c.elsewhere);
        if (HasFatalFailure()) return;
    }

    const auto bills = [](const std::optional<AppData>& d) {
        const QStringList ids = billIds(d);
        return QSet<QString>(ids.cbegin(), ids.cend());
    };
    auto again = start(*desk);
    EXPECT_TRUE(bills(again->state()).contains({"A-kill", "A-other"}));
    if (c.elsewhere) {
        // Whether the server's copy lacks "A-kill" because it was deleted there or because it never
        // arrived cannot be told: it alone is asked about, kept meanwhile, and nothing is called synced.
        ASSERT_TRUE(again->saveError());
        EXPECT_TRUE(pennrook::server::ServerMessages::isSyncConflict(*again->saveError())) << describe(again->saveError());
        const QStringList asked = again->syncCollisions();
        ASSERT_EQ(asked.size(), 1) << asked.join(u'\n').toStdString();
        EXPECT_TRUE(asked.front().contains(u"A-kill")) << asked.front().toStdString();
        EXPECT_TRUE(again->hasPendingChanges());
        // Everything else of the desk's is on the server while the question waits; what is asked
        // about stays as the server has it.
        QSet<QString> waiting = bills(laptopStore->state());
        waiting.insert(QStringLiteral("A-other"));
        EXPECT_EQ(bills(serverDocument()), waiting);
        run(c.keep ? again->keepMyChanges() : again->discardCollidingChanges());
        ASSERT_TRUE(eventually([&] { return settled(*again); }, 60000));
    }
    EXPECT_FALSE(again->saveError()) << describe(again->saveError());
    EXPECT_FALSE(again->hasPendingChanges());
    EXPECT_EQ(bills(again->state()), QSet<QString>(c.finalBills.cbegin(), c.finalBills.cend()));
    EXPECT_EQ(serverDocument(), again->state());
    run(laptopStore->load());
    EXPECT_EQ(laptopStore->state(), again->state());
    // Every answer is known: no doubt is left for the next refusal.
    EXPECT_TRUE(eventually([&] { return !QFileInfo::exists(desk->folder.filePath(QStringLiteral("unanswered_push.json"))); }, 5000));
}

INSTANTIATE_TEST_SUITE_P(EveryFate, KilledWhilePushing, testing::Range(size_t(0), killCases().size()),
                         [](const testing::TestParamInfo<size_t>& info) { return std::string(killCases()[info.param].name); });

// Signed out the moment after an edit, while its push is out (stored, or not yet), and signed in
// again: a new session, on which the server takes nothing as the continuation of the old one's push.
// What it finds is this device's own edit or nothing new, and neither is a change on another device.
TEST_F(LostReply, SigningOutWhileAPushIsOutAndInAgainTellsNoConflict)
{
    for (const bool reachedServer : {true, false}) {
        SCOPED_TRACE(reachedServer ? "stored" : "never left");
        const char* id = reachedServer ? "A-stored" : "A-unsent";
        auto deskStore = start(*desk);
        int held = 0;
        proxy.setHandler([&](const FakeHttpServer::Request& r) {
            if (r.method != "PUT" || r.target != "/api/sync") return FakeHttpServer::forwarded(r, server.baseUrl());
            ++held;
            if (reachedServer) FakeHttpServer::forwarded(r, server.baseUrl());
            return FakeHttpServer::hanging();
        });
        ASSERT_TRUE(run(deskStore->commit(addBill(id))));
        ASSERT_TRUE(eventually([&] { return held == 1; }, 60000));
        desk->signOut();
        pennrook::platform::advanceAccountGeneration();
        deskStore.reset();
        proxy.setHandler([&](const FakeHttpServer::Request& r) { return FakeHttpServer::forwarded(r, server.baseUrl()); });

        desk->signIn(logIn(QStringLiteral("ann")));
        auto again = start(*desk);
        EXPECT_FALSE(again->saveError()) << describe(again->saveError());
        EXPECT_TRUE(again->syncCollisions().isEmpty()) << again->syncCollisions().join(u'\n').toStdString();
        EXPECT_FALSE(again->hasPendingChanges());
        EXPECT_TRUE(billIds(again->state()).contains(QString::fromLatin1(id)));
        EXPECT_EQ(serverDocument(), again->state());
    }
}

// A mark that does not read stands for a push of some base that changed anything. A push the server
// then refuses, storing nothing, leaves that doubt as it found it: kept as the doubt of a store
// without a revision, it would be lost on the next start, where the store has one.
TEST_F(LostReply, AMarkThatDoesNotReadOutlivesAPushRefusedUnstored)
{
    auto deskStore = start(*desk);
    commitAndSettle(*deskStore, addBill("rent"));
    if (HasFatalFailure()) return;
    deskStore.reset();
    const QString mark = desk->folder.filePath(QStringLiteral("unanswered_push.json"));
    {
        QFile torn(mark);
        ASSERT_TRUE(torn.open(QIODevice::WriteOnly));
        torn.write(R"({"own":")");
        torn.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    int refused = 0;
    proxy.setHandler([&](const FakeHttpServer::Request& r) {
        if (r.method != "PUT" || r.target != "/api/sync") return FakeHttpServer::forwarded(r, server.baseUrl());
        ++refused;
        return FakeHttpServer::reply(400);
    });
    auto again = start(*desk);
    ASSERT_TRUE(run(again->commit(addBill("A-1"))));
    ASSERT_TRUE(eventually([&] { return refused == 1 && again->saveError() && settled(*again); }, 60000));
    again.reset();  // what it queued for the disk is written first
    EXPECT_EQ(pennrook::store::readUnansweredPush(mark), pennrook::store::UnansweredPush{});
}

// A folder in the mark's place is no reason to stop: the edit is saved, the folder is set aside
// with what it holds, the mark takes its place, and the push goes out and is answered.
TEST_F(LostReply, AFolderInTheMarksPlaceIsSetAsideAndSyncGoesOn)
{
    auto deskStore = start(*desk);
    commitAndSettle(*deskStore, addBill("rent"));
    if (HasFatalFailure()) return;
    deskStore.reset();
    const QString mark = desk->folder.filePath(QStringLiteral("unanswered_push.json"));
    ASSERT_TRUE(QDir().mkpath(mark + QStringLiteral("/inside")));

    auto again = start(*desk);
    commitAndSettle(*again, addBill("A-1"));
    if (HasFatalFailure()) return;
    EXPECT_FALSE(again->saveError()) << describe(again->saveError());
    EXPECT_FALSE(again->hasPendingChanges());
    EXPECT_EQ(serverDocument(), again->state());
    EXPECT_TRUE(billIds(serverDocument()).contains(QStringLiteral("A-1")));
    const QStringList aside = QDir(desk->folder.path()).entryList({QStringLiteral("unanswered_push.unreadable-*")}, QDir::Dirs);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_TRUE(QFileInfo(desk->folder.filePath(aside.front() + QStringLiteral("/inside"))).isDir());
}

namespace {

// What stands in the place of the desk's mark when it starts again.
enum class Damage { garbage, cut, empty, overItsBound, linkToAnother, folder };

struct DamageCase {
    const char* name;
    Damage damage;
};

const std::vector<DamageCase>& damageCases()
{
    static const std::vector<DamageCase> table{
        {"Garbage", Damage::garbage},         {"CutText", Damage::cut},
        {"Empty", Damage::empty},             {"OverItsBound", Damage::overItsBound},
        {"LinkToAnotherFile", Damage::linkToAnother}, {"Folder", Damage::folder},
    };
    return table;
}

// `mark` (whose bytes were `bytes`) replaced as `damage` says; the mark `aside` names the bill as sent.
void damageMark(const QString& mark, const QByteArray& bytes, Damage damage, const QString& aside)
{
    const auto write = [](const QString& path, const QByteArray& content) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(content), content.size());
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    };
    ASSERT_TRUE(QFile::remove(mark));
    switch (damage) {
        case Damage::garbage: write(mark, QByteArray("\x89PNG\r\n\x1a\n\0\xff{\"own\"", 16)); break;
        case Damage::cut: write(mark, bytes.left(bytes.size() / 2)); break;
        case Damage::empty: write(mark, QByteArray()); break;
        case Damage::overItsBound:
            // What it says reads, but it is larger than any mark this program writes.
            write(mark, bytes + QByteArray(qsizetype(pennrook::store::kUnansweredPushReadLimit), ' '));
            break;
        case Damage::linkToAnother:
            // Another file that names the bill as sent: read through the link, the bill would be
            // taken for one this desk had pushed.
            write(aside, bytes);
            ASSERT_TRUE(QFile::link(aside, mark));
            break;
        case Damage::folder: ASSERT_TRUE(QDir().mkdir(mark)); break;
    }
}

class DamagedMark : public LostReply, public testing::WithParamInterface<size_t> {};

}  // namespace

// The desk adds a bill while cut off and is closed, its push unanswered; the laptop adds one of
// its own; the desk's mark of its push is then damaged. Nothing tells the desk any more whether its
// bill was ever sent: it is asked about as not on the server, never as deleted elsewhere, and the
// answer that keeps the server's side keeps the bill too.
TEST_P(DamagedMark, ABillThatMayNeverHaveArrivedIsAskedAboutAndKeptByADiscard)
{
    const DamageCase& c = damageCases()[GetParam()];
    auto deskStore = start(*desk);
    commitAndSettle(*deskStore, addBill("rent"));
    if (HasFatalFailure()) return;
    auto laptopStore = start(*laptop);

    cutOff = true;
    ASSERT_TRUE(run(deskStore->commit(addBill("D-k"))));
    ASSERT_TRUE(eventually([&] { return settled(*deskStore); }, 60000));
    deskStore.reset();
    cutOff = false;
    const QString mark = desk->folder.filePath(QStringLiteral("unanswered_push.json"));
    QByteArray bytes;
    {
        QFile file(mark);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "the push that never got its answer left no mark";
        bytes = file.readAll();
    }
    const auto sent = pennrook::store::decodeUnansweredPush(bytes);
    ASSERT_TRUE(sent.changed && sent.changed->contains({QStringLiteral("bills"), QStringLiteral("D-k")}));
    QTemporaryDir elsewhere;
    damageMark(mark, bytes, c.damage, elsewhere.filePath(QStringLiteral("other.json")));
    if (HasFatalFailure()) return;

    run(laptopStore->load());
    commitAndSettle(*laptopStore, addBill("L-k"));
    if (HasFatalFailure()) return;

    auto again = start(*desk);
    ASSERT_TRUE(again->saveError());
    EXPECT_TRUE(pennrook::server::ServerMessages::isSyncConflict(*again->saveError())) << describe(again->saveError());
    const QStringList asked = again->syncCollisions();
    ASSERT_EQ(asked.size(), 1) << asked.join(u'\n').toStdString();
    EXPECT_TRUE(asked.front().contains(u"D-k")) << asked.front().toStdString();
    EXPECT_TRUE(asked.front().contains(u"not on the server")) << asked.front().toStdString();

    run(again->discardCollidingChanges());
    ASSERT_TRUE(eventually([&] { return settled(*again); }, 60000));
    EXPECT_FALSE(again->saveError()) << describe(again->saveError());
    EXPECT_FALSE(again->hasPendingChanges());
    const QStringList all{"rent", "D-k", "L-k"};
    const auto sorted = [](QStringList ids) {
        ids.sort();
        return ids;
    };
    EXPECT_EQ(sorted(billIds(again->state())), sorted(all));
    EXPECT_EQ(serverDocument(), again->state());
    run(laptopStore->load());
    EXPECT_EQ(laptopStore->state(), again->state());
}

INSTANTIATE_TEST_SUITE_P(EveryDamage, DamagedMark, testing::Range(size_t(0), damageCases().size()),
                         [](const testing::TestParamInfo<size_t>& info) { return std::string(damageCases()[info.param].name); });

}  // namespace lostReplyTest
