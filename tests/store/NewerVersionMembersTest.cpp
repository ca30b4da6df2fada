// A document a newer version of the app wrote holds members this one does not know, at the top and
// inside records at several depths. Starting with it (the start records the day's history and
// pushes it), editing it, pushing, starting again from the cache file and pushing again leaves the
// server's copy holding every one of them, with the edit journal and without.
#include "StoreTestSupport.h"

#include "model/document/RecordPatch.h"
#include "model/document/SyncResponse.h"

#include <gtest/gtest.h>

namespace newerVersionMembersTest {

using namespace storetest;
using namespace pennrook::model;

namespace {

// The members a newer version wrote, and where: the text each leaves in the document's JSON (whole
// numbers, which every writer spells alike).
const char* const kMembers[] = {
    R"("futureTop":{"since":3,"flags":[true,null]})",          // the document
    R"("futureCard":"contactless")",                           // a card
    R"("futureTransaction":{"merchant":{"mcc":5812}})",        // a card's transaction
    R"("futurePoints":15)",                                    // a card's points programme
    R"("futureBill":["a","b"])",                                // a bill
    R"("futurePeriod":{"cap":95})",                            // a rate tier of a mortgage's schedule
    R"("futureSource":"linked")",                               // a goal's source
    R"("futureEntry":7)",                                       // a goal's entry
};

QByteArray newerDocument()
{
    return QByteArray(R"({"futureTop":{"since":3,"flags":[true,null]},"baseCurrency":"IDR",)"
                      R"("creditLines":[{"id":"card","type":"credit_card","bankName":"BCA","productName":"Everyday",)"
                      R"("totalLimit":25000000,"dueDay":17,"theme":"ink","createdAt":"2024-01-01T00:00:00Z",)"
                      R"("futureCard":"contactless","pointsProgram":{"futurePoints":15,"enabled":true,"pointsPerAmount":2500},)"
                      R"("transactions":[{"id":"taxi","date":"2025-06-01","description":"Taxi","amount":80000,)"
                      R"("futureTransaction":{"merchant":{"mcc":5812}}}]}],)"
                      R"("bills":[{"id":"power","name":"Electricity","category":"housing_utilities","amount":650000,)"
                      R"("frequency":"monthly","dueDay":20,"autoDebit":false,"futureBill":["a","b"]}],)"
                      R"("mortgages":[{"id":"home","propertyName":"Home","bankName":"BTN","originalLoan":12000012,)"
                      R"("remainingBalance":12000012,"paymentFrequency":"monthly","monthlyInstallment":1000001,"tenorMonths":12,)"
                      R"("dueDay":25,"schedule":{"startDate":"2025-01-25","bankDueDay":25,"periods":[{"label":"Fixed","months":12,)"
                      R"("rate":0,"monthlyAmount":1000001,"futurePeriod":{"cap":95}}],"amortization":[],"dates":[],"paidIds":[]}}],)"
                      R"("goals":[{"id":"trip","name":"Trip","targetAmount":5000000,"source":{"type":"manual","futureSource":"linked"},)"
                      R"("currentAmount":1000000,"createdAt":"2025-01-02T10:00:00Z","history":[{"id":"start","date":"2025-01-02",)"
                      R"("change":1000000,"kind":"start","futureEntry":7}]}]})");
}

class NewerVersionMembers : public SyncTest, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        journalWasOn = AppDataStore::editJournalByDefault();
        AppDataStore::setEditJournalByDefault(GetParam());
        SyncTest::SetUp();
        if (HasFatalFailure()) return;
        probe = std::make_unique<Device>(server.baseUrl());
        probe->signIn(logIn(QStringLiteral("ann")));
    }
    void TearDown() override
    {
        AppDataStore::setEditJournalByDefault(journalWasOn);
        SyncTest::TearDown();
    }
    QByteArray serverText()
    {
        auto reply = run(probe->client->send(pennrook::server::APIRequest::get(QStringLiteral("/api/sync"))));
        EXPECT_TRUE(reply.has_value());
        return reply ? reply->body : QByteArray();
    }
    void expectEveryMemberOnTheServer(const char* after)
    {
        const QByteArray text = serverText();
        for (const char* member : kMembers) EXPECT_TRUE(text.contains(member)) << member << " is gone after " << after;
    }
    bool settled(const AppDataStore& store) const
    {
        return !store.isSaving() && !store.isCommitLocked() && !store.pushTask().isRunning() && !store.loadTask().isValid();
    }

    bool journalWasOn = false;
    std::unique_ptr<Device> probe;
};

// The bill renamed as its form saves it: the record the form builds knows nothing of the newer
// member, and the save lays only the changed name over the stored bill.
AppDataStore::Change renamingBill(const char* name)
{
    return [name = QString::fromUtf8(name)](const AppData& d) {
        Bill opened = d.bills.at(0);
        opened.unknownMembers = {};
        Bill edited = opened;
        edited.name = name;
        return d.withBills(patchedIn(d.bills, QStringLiteral("power"), RecordPatch<Bill>::between(opened, edited)).value());
    };
}

}  // namespace

TEST_P(NewerVersionMembers, TheServersCopyKeepsThemThroughAStartAnEditAndAnotherStart)
{
    auto put = pennrook::server::APIRequest::put(QStringLiteral("/api/sync"));
    put.body = "{\"state\":" + newerDocument() + ",\"baseRevisions\":{},\"keepMine\":true}";
    ASSERT_TRUE(run(probe->client->send(std::move(put))).has_value());
    expectEveryMemberOnTheServer("being stored");

    // The start: the pull installs the document and pushes the day's history entries.
    auto store = device->makeStore();
    run(store->load());
    ASSERT_TRUE(eventually([&] { return settled(*store) && !store->hasPendingChanges(); }, 60000));
    ASSERT_FALSE(store->saveError()) << store->saveError()->toStdString();
    ASSERT_TRUE(store->state());
    EXPECT_FALSE(store->state()->netWorthHistory.isEmpty()) << "the start recorded no history to push";
    EXPECT_TRUE(serverText().contains("\"netWorthHistory\":[{"));
    expectEveryMemberOnTheServer("the start");

    // An edit of a record holding one, pushed.
    ASSERT_TRUE(run(store->commit(renamingBill("Power"))));
    ASSERT_TRUE(eventually([&] { return settled(*store) && !store->hasPendingChanges(); }, 60000));
    EXPECT_TRUE(serverText().contains(R"("name":"Power")"));
    expectEveryMemberOnTheServer("an edit");

    // Another start, from the cache file (and its journal), and one more edit.
    store.reset();
    store = device->makeStore();
    run(store->awaitCacheRestore());
    ASSERT_TRUE(store->state());
    EXPECT_FALSE(store->state()->unknownMembers.isEmpty());
    EXPECT_FALSE(store->state()->creditLines.at(0).transactions.at(0).unknownMembers.isEmpty());
    run(store->load());
    ASSERT_TRUE(run(store->commit(renamingBill("Electricity"))));
    ASSERT_TRUE(eventually([&] { return settled(*store) && !store->hasPendingChanges(); }, 60000));
    EXPECT_TRUE(serverText().contains(R"("name":"Electricity")"));
    expectEveryMemberOnTheServer("a second start and an edit");
}

INSTANTIATE_TEST_SUITE_P(EditJournal, NewerVersionMembers, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "On" : "Off"; });

}  // namespace newerVersionMembersTest
