/*
 * Runs the model's household, inbox and feedback calls against a local test server with a second
 * account, Bob, who talks to that server by direct requests. Bob supplies the invite codes and
 * causes the notices, while the model's own account joins, leaves and reads. Joining and leaving
 * both depend on whether the store still has edits to push, so the tests stop the server or create
 * a conflict to reach each case. `settle` is the point at which store and server agree.
 */
#include "AppModelTestSupport.h"

#include "model/document/AppData.h"

namespace appModelHouseholdTest {

using namespace apptest;
using pennrook::model::AppData;

namespace {

class HouseholdTest : public AppModelTest {
protected:
    void SetUp() override
    {
        AppModelTest::SetUp();
        // Needs the server's address, so it comes after the base `SetUp`.
        bob = std::make_unique<OtherAccount>(server.baseUrl(), QStringLiteral("bob@example.com"), QStringLiteral("bob"));
    }
    // Asks the server for an invite on each call, so the server must be running, and takes the
    // code out of the reply.
    QString bobsInvite()
    {
        const auto reply = bob->call("POST", QStringLiteral("/api/household"));
        return QString::fromUtf8(reply.as_object().at("invite").as_object().at("code").as_string().c_str());
    }
    // Waits until the store has pushed everything.
    void settle()
    {
        // Both conditions are needed: a save that failed has stopped saving but still leaves its
        // changes pending.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !store().isSaving() && !store().hasPendingChanges(); }, 15000));
    }
    // No document and a document without goals both give an empty list.
    static QStringList goals(const std::optional<AppData>& d)
    {
        QStringList ids;
        if (d)
            for (const auto& g : d->goals) ids.append(g.id);
        return ids;
    }
    static pennrook::store::AppDataStore::Change addGoal(const char* id)
    {
        // The closure owns its copy of the id, so the change can run after `addGoal` has returned.
        return [id = QString::fromUtf8(id)](const AppData& d) {
            // The list is copied, extended and put into a new document. The document handed in is
            // const and stays as it was.
            auto goals = d.goals;
            pennrook::model::Goal g;
            g.id = id;
            g.name = id;
            g.targetAmount = 100;
            g.createdAt = QStringLiteral("2025-03-01T10:00:00Z");
            goals.append(g);
            return d.withGoals(goals);
        };
    }

    std::unique_ptr<OtherAccount> bob;
};

}  // namespace

TEST_F(HouseholdTest, AJoinPullsFirstSoAnEditMadeOfflineReachesTheServerBeforeIt)
{
    // Without a household the call succeeds with both halves empty, which is different from a
    // failed request.
    EXPECT_EQ(run(model->loadHousehold()), (std::pair<std::optional<pennrook::app::HouseholdInfo>,
                                                      std::optional<pennrook::app::PendingInvite>>{}));
    // The code is fetched before the server stops, because asking for it is a request too.
    const QString code = bobsInvite();

    // An edit that could not reach the server: the join's own pull pushes it first.
    server.stop();
    EXPECT_TRUE(run(model->applyChange(addGoal("offline"))));
    // Waits for the end of the attempt alone. With the server stopped the edit stays pending, so
    // `settle` would run into its timeout here.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !store().isSaving(); }, 15000));
    ASSERT_TRUE(server.start());
    auto joined = run(model->joinHousehold(code));
    ASSERT_TRUE(joined) << joined.error().message().toStdString();
    EXPECT_EQ(joined->partner.username, QStringLiteral("bob"));
    // No push was asked for separately, so the join itself has carried the offline goal to the
    // server.
    EXPECT_FALSE(store().hasPendingChanges());
    ASSERT_TRUE(store().partner());
    EXPECT_EQ(store().partner()->username, QStringLiteral("bob"));

    // The join already filled in the store's partner. This asks for the household anew and also
    // checks the partner's email.
    auto household = run(model->loadHousehold());
    ASSERT_TRUE(household && household->first);
    EXPECT_EQ(household->first->partner.email, QStringLiteral("bob@example.com"));
}

TEST_F(HouseholdTest, AJoinWithEditsStillPendingAfterThePullIsRefused)
{
    const QString code = bobsInvite();
    server.stop();
    EXPECT_TRUE(run(model->applyChange(addGoal("stuck"))));
    // The server is still stopped, so the pull before the join cannot clear the goal "stuck" and
    // the join ends with an error.
    auto refused = run(model->joinHousehold(code));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(), QStringLiteral("Your data is synced before joining your partner."));
}

TEST_F(HouseholdTest, LeavingWithPendingEditsAsksFirstThenDiscardsThemAndPullsTheOwnDocument)
{
    EXPECT_TRUE(run(model->applyChange(addGoal("mine"))));
    settle();
    ASSERT_TRUE(run(model->joinHousehold(bobsInvite())));

    // Ann's laptop deletes her goal, and this computer then renames it in its older copy: the edit
    // collides with the deletion and stays pending.
    OtherAccount laptop(server.baseUrl(), QStringLiteral("ann"));
    // The laptop sends a document with an empty list of goals, which removes "mine" on the server
    // while the store here still holds it.
    laptop.call("PUT", QStringLiteral("/api/sync"),
                R"({"state":{"baseCurrency":"IDR","goals":[]},"baseRevisions":{},"keepMine":true})");
    const pennrook::store::AppDataStore::Change rename = [](const AppData& d) {
        auto goals = d.goals;
        for (auto& g : goals) g.name = QStringLiteral("renamed");
        return d.withGoals(goals);
    };
    EXPECT_TRUE(run(model->applyChange(rename)));
    // Waits for the error instead of for a clean state, since this edit is not going to be
    // accepted.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !store().isSaving() && store().saveError(); }, 15000));
    // Copied now, because the next call clears the store's error and hands the same text over in
    // its reply.
    const QString conflict = *store().saveError();

    auto asked = run(model->leaveHousehold(false));
    ASSERT_TRUE(asked);
    // Passing false is the question, not a failure: the call succeeds, `left` is false, and edits
    // and partner are still in place.
    EXPECT_FALSE(asked->left);
    EXPECT_EQ(asked->message, conflict);
    EXPECT_FALSE(store().saveError());
    EXPECT_TRUE(store().hasPendingChanges());
    EXPECT_TRUE(store().partner());

    // Discarding: the edit is dropped, the leave is sent, the store is reset and pulls the
    // account's own document as the server now has it.
    QList<QStringList> seen;
    // Records every state on the way, because the return to "mine" is an intermediate step that
    // the final document no longer shows.
    QObject::connect(&store(), &pennrook::store::AppDataStore::stateChanged, [&] { seen.append(goals(store().state())); });
    auto left = run(model->leaveHousehold(true));
    ASSERT_TRUE(left) << left.error().message().toStdString();
    EXPECT_TRUE(left->left);
    EXPECT_TRUE(seen.contains(QStringList{QStringLiteral("mine")}));  // the baseline came back first
    EXPECT_FALSE(store().partner());
    EXPECT_FALSE(store().hasPendingChanges());
    EXPECT_FALSE(store().saveError());
    // The laptop's deletion stands, so the account's own document comes back without goals.
    EXPECT_EQ(goals(store().state()), QStringList());
    EXPECT_FALSE(run(model->loadHousehold())->first);
}

TEST_F(HouseholdTest, SharingSwitchesAreEditsOfTheDocumentAndOnlyInMemoryInDemonstrationMode)
{
    EXPECT_TRUE(run(model->setSharing(pennrook::model::SharingCategory::goals, false)));
    EXPECT_FALSE(store().state()->isShared(pennrook::model::SharingCategory::goals));
    // The first switch must be pushed before the demo part, or its pending change would be
    // mistaken for one made there.
    settle();

    model->setDemo(true);
    EXPECT_TRUE(run(model->setSharing(pennrook::model::SharingCategory::goals, true)));
    EXPECT_TRUE(store().state()->isShared(pennrook::model::SharingCategory::goals));
    EXPECT_FALSE(store().hasPendingChanges());

    model->unbindAccount();
    // With no account bound, the switch is refused.
    EXPECT_FALSE(run(model->setSharing(pennrook::model::SharingCategory::goals, true)));
}

TEST_F(HouseholdTest, TheInboxListsMarksReadAndDeletes)
{
    ASSERT_TRUE(run(model->joinHousehold(bobsInvite())));
    bob->call("DELETE", QStringLiteral("/api/household"));  // Ann hears that Bob left
    auto inbox = run(model->loadNotifications());
    ASSERT_TRUE(inbox);
    ASSERT_FALSE(inbox->isEmpty());
    EXPECT_FALSE(inbox->first().read);
    QList<qint64> fetched;
    // The ids are kept from this fetch so that marking covers what was listed and nothing newer.
    for (const auto& n : *inbox) fetched.append(n.id);
    // A notice that arrives after the fetch is not among those marked read.
    ASSERT_TRUE(run(model->joinHousehold(bobsInvite())));
    // A second round of joining and leaving produces one more notice, which is why the next list
    // is longer by exactly one.
    bob->call("DELETE", QStringLiteral("/api/household"));
    EXPECT_TRUE(run(model->markNotificationsRead(fetched)));
    auto after = run(model->loadNotifications());
    ASSERT_TRUE(after);
    ASSERT_EQ(after->size(), inbox->size() + 1);
    // Each notice must be read if its id was in the first fetch and unread if not, so marking too
    // many fails as well as marking too few.
    for (const auto& n : *after) EXPECT_EQ(n.read, fetched.contains(n.id)) << n.id;
    EXPECT_TRUE(run(model->deleteNotification(inbox->first().id)));
    EXPECT_EQ(run(model->loadNotifications())->size(), after->size() - 1);
    // Deleting the same notice twice is an error the second time.
    auto missing = run(model->deleteNotification(inbox->first().id));
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message(), QStringLiteral("Not found."));
}

// The code is sent as six ASCII digits whatever script it was typed in; anything that is not six
// digits is refused here and never reaches the server.
TEST_F(HouseholdTest, AJoinCodeIsSentAsAsciiDigitsAndAnythingElseIsRefused)
{
    const QString code = bobsInvite();
    // Two codes have the wrong length. The other two are six characters long but contain the
    // fraction sign for one half or letters, so a check of the length alone would let them
    // through.
    for (const QString& wrong : {QStringLiteral("12345"), QStringLiteral("1234567"), QStringLiteral("12\u00BD456"),
                                 QStringLiteral("abc123")}) {
        auto refused = run(model->joinHousehold(wrong));
        ASSERT_FALSE(refused) << wrong.toStdString();
        EXPECT_EQ(refused.error().message(), QStringLiteral("Enter the 6-digit code.")) << wrong.toStdString();
    }
    // The same code in Arabic-Indic digits: the server sees (and accepts) its ASCII form.
    QString arabic;
    // U+0660 is the Arabic-Indic zero and its digits follow in order, so a 7 becomes U+0667.
    for (const QChar c : code) arabic.append(QChar(0x0660 + c.digitValue()));
    auto joined = run(model->joinHousehold(arabic));
    ASSERT_TRUE(joined) << joined.error().message().toStdString();
    EXPECT_EQ(joined->partner.username, QStringLiteral("bob"));
}

TEST_F(HouseholdTest, FeedbackIsSentTrimmed)
{
    EXPECT_TRUE(run(model->sendFeedback(QStringLiteral("  Dark mode, please\n"), pennrook::app::SupportKind::feature)));
    const auto sent = bob->call("GET", QStringLiteral("/api/test/feature-requests"));
    // The newest request is the last of the list, which is read back through Bob's account.
    const auto& last = sent.as_object().at("requests").as_array().back().as_object();
    EXPECT_EQ(last.at("message"), "Dark mode, please");
    EXPECT_EQ(last.at("kind"), "feature");
}

}  // namespace appModelHouseholdTest
