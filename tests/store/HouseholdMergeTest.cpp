// Two partners of a household against the development server: Ann edits a bill of Bob's while
// Bob's own edit of the same amount is on the server. Ann is asked, naming Bob; keeping her value
// replaces Bob's, and Bob's inbox is told which value of his was replaced and by what. Discarding
// replaces nothing of his, and nothing is told.
#include "StoreTestSupport.h"


namespace householdMergeTest {

using namespace storetest;
namespace json = boost::json;

namespace {

class HouseholdMerge : public SyncTest {
protected:
    void SetUp() override
    {
        SyncTest::SetUp();
        if (HasFatalFailure()) return;
        bob = std::make_unique<Device>(server.baseUrl());
        bob->signIn(registerAccount(QStringLiteral("bob@example.com"), QStringLiteral("bob")));
        bobs = bob->makeStore();
        run(bobs->load());
        ASSERT_TRUE(run(bobs->commit(addBill("internet"))));
        ASSERT_TRUE(eventually([&] { return settled(*bobs) && !bobs->hasPendingChanges(); }));

        pairInHousehold(*bob, *device);
        if (HasFatalFailure()) return;
        anns = device->makeStore();
        run(anns->load());
        ASSERT_TRUE(eventually([&] { return settled(*anns); }));
        ASSERT_TRUE(anns->partner());
        ASSERT_EQ(billAmount(anns->state(), "internet"), 100);
    }

    // Bob's inbox, newest first: each item's type and message.
    std::vector<std::pair<std::string, std::string>> bobsInbox()
    {
        auto reply = run(bob->client->send(pennrook::server::APIRequest::get(QStringLiteral("/api/notifications"))));
        EXPECT_TRUE(reply);
        std::vector<std::pair<std::string, std::string>> out;
        if (!reply) return out;
        const auto items = json::parse(std::string_view(reply->body.constData(), size_t(reply->body.size())))
                               .at("notifications").as_array();
        for (const auto& item : items)
            out.emplace_back(std::string(item.at("type").as_string()),
                             std::string(item.at("data").at("message").as_string()));
        return out;
    }

    std::unique_ptr<Device> bob;
    std::unique_ptr<AppDataStore> bobs, anns;
};

}  // namespace

TEST_F(HouseholdMerge, KeepingOverThePartnerTellsThePartnerWhatWasReplacedAndDiscardingTellsNothing)
{
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "keep" : "discard");
        const double bobsAmount = keep ? 120 : 130, annsAmount = keep ? 150 : 160;
        const auto toldBefore = bobsInbox().size();
        ASSERT_TRUE(run(bobs->commit(settingBillAmount("internet", bobsAmount))));
        ASSERT_TRUE(eventually([&] { return settled(*bobs) && !bobs->hasPendingChanges(); }));

        // Ann has not heard of Bob's edit: her push is refused and merged, and she is asked.
        ASSERT_TRUE(run(anns->commit(settingBillAmount("internet", annsAmount))));
        ASSERT_TRUE(eventually([&] { return settled(*anns) && anns->saveError().has_value(); }, 60000));
        const QStringList asked = anns->syncCollisions();
        ASSERT_EQ(asked.size(), 1) << told(*anns);
        EXPECT_TRUE(asked.first().contains(QStringLiteral("bob"))) << asked.first().toStdString();
        EXPECT_TRUE(bobsInbox().size() == toldBefore);

        if (keep) run(anns->keepMyChanges());
        else run(anns->discardCollidingChanges());
        ASSERT_TRUE(eventually([&] { return settled(*anns) && !anns->hasPendingChanges(); }, 60000)) << told(*anns);
        EXPECT_FALSE(anns->saveError()) << told(*anns);
        run(bobs->load());
        ASSERT_TRUE(eventually([&] { return settled(*bobs); }));
        EXPECT_EQ(billAmount(bobs->state(), "internet"), keep ? annsAmount : bobsAmount);
        EXPECT_EQ(billAmount(anns->state(), "internet"), keep ? annsAmount : bobsAmount);

        const auto inbox = bobsInbox();
        if (!keep) {
            EXPECT_EQ(inbox.size(), toldBefore);
            continue;
        }
        ASSERT_TRUE(eventually([&] { return bobsInbox().size() == toldBefore + 1; }));
        const auto [type, message] = bobsInbox().front();
        EXPECT_EQ(type, "household.changesKept");
        EXPECT_EQ(message, "@ann kept their own changes where you had both changed the same thing:\n"
                           "\u2022 Bills \u203a internet \u203a Amount: 150 (yours was 120)");
    }
}

}  // namespace householdMergeTest
