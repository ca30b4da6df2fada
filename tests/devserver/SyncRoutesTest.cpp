#include "DevServerApi.h"

#include <QtCore/QRegularExpression>

#include <boost/json/array.hpp>
#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <gtest/gtest.h>

namespace syncRoutesTest {

namespace json = boost::json;
using devservertest::Reply;

namespace {

json::value doc(std::string_view text)
{
    return json::parse(text);
}

QByteArray putBody(const json::value& state, const json::value& baseRevisions,
                   std::optional<json::value> baseState = std::nullopt, bool keepMine = false)
{
    json::object body{{"state", state}, {"baseRevisions", baseRevisions}};
    if (baseState) body["baseState"] = *baseState;
    if (keepMine) body["keepMine"] = true;
    const std::string text = json::serialize(body);
    return QByteArray(text.data(), qsizetype(text.size()));
}

class SyncRoutes : public devservertest::LiveServer {
protected:
    void SetUp() override
    {
        LiveServer::SetUp();
        ann = api.registerAccount(QStringLiteral("ann@example.com"), QStringLiteral("ann"));
        bob = api.registerAccount(QStringLiteral("bob@example.com"), QStringLiteral("bob"));
    }

    Reply get(const QByteArray& token) { return api.get(QStringLiteral("/api/sync"), token); }
    Reply put(const QByteArray& token, const QByteArray& body)
    {
        return api.send("PUT", QStringLiteral("/api/sync"), body, token);
    }
    // Pushes `state` on top of what the server holds for the caller now, as a client in step would.
    Reply pushInStep(const QByteArray& token, const json::value& state)
    {
        const Reply now = get(token);
        const json::object& o = now.json.as_object();
        return put(token, putBody(state, o.at("revisions"), o.contains("state") ? std::optional(o.at("state")) : std::nullopt));
    }
    qint64 accountId(const QByteArray& token) { return api.get(QStringLiteral("/api/auth/status"), token).integer("id"); }
    void pair()
    {
        const Reply invite = api.postEmpty(QStringLiteral("/api/household"), ann);
        const QString code = QString::fromUtf8(invite.member("invite")->as_object().at("code").as_string().c_str());
        ASSERT_EQ(api.post(QStringLiteral("/api/household/join"), json::object{{"code", code.toStdString()}}, bob).status, 200);
    }

    QByteArray ann, bob;
};

}  // namespace

TEST_F(SyncRoutes, AnAccountWithoutDataGetsRevisionsAndNoDocument)
{
    Reply r = get(ann);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.json, doc(R"({"revisions":{},"paired":false})"));

    EXPECT_EQ(get({}).status, 401);
    EXPECT_EQ(get("not-a-token").status, 401);
    EXPECT_EQ(put({}, putBody(doc("{}"), json::object())).status, 401);
}

// The light check answers what a pull answers, without the document, at every step of a
// household's life: nothing stored, a document, a partner without one, a partner's edit.
TEST_F(SyncRoutes, TheRevisionCheckAnswersWhatAPullDoesWithoutTheDocument)
{
    const auto envelope = [&](const QByteArray& token) {
        json::object o = get(token).json.as_object();
        o.erase("state");
        return json::value(o);
    };
    const auto check = [&](const QByteArray& token) { return api.get(QStringLiteral("/api/sync/revisions"), token); };
    const auto same = [&](const char* step) {
        SCOPED_TRACE(step);
        for (const QByteArray& token : {ann, bob}) {
            const Reply r = check(token);
            EXPECT_EQ(r.status, 200);
            EXPECT_EQ(r.json, envelope(token));
        }
    };
    same("nothing stored");
    EXPECT_EQ(check(ann).json, doc(R"({"revisions":{},"paired":false})"));
    pushInStep(ann, doc(R"({"baseCurrency":"IDR","bills":[{"id":"power"}]})"));
    same("a document of Ann's");
    pair();
    same("paired, Bob without a document");
    const json::value before = *check(ann).member("revisions");
    // Bob's first document: his view (Ann's shared bill in it) with a bill of his own.
    json::object bobs = get(bob).member("state")->as_object();
    bobs["bills"].as_array().push_back(json::object{{"id", "rent"}});
    pushInStep(bob, bobs);
    same("Bob's first document");
    EXPECT_NE(*check(ann).member("revisions"), before);
    EXPECT_EQ(check(ann).member("revisions")->as_object().at("own"), before.as_object().at("own"));

    EXPECT_EQ(check({}).status, 401);
    EXPECT_EQ(check("not-a-token").status, 401);
}

TEST_F(SyncRoutes, APushIsStoredWithANewRevisionAndPulledBackAsSent)
{
    const json::value state = doc(R"({"baseCurrency":"IDR","bills":[{"id":"b1","amount":1500000}]})");
    Reply pushed = put(ann, putBody(state, json::object()));
    ASSERT_EQ(pushed.status, 200) << pushed.body.constData();
    EXPECT_TRUE(pushed.boolean("ok"));
    EXPECT_EQ(*pushed.member("state"), state);
    const json::value revisions = *pushed.member("revisions");
    EXPECT_FALSE(revisions.as_object().at("own").as_string().empty());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ$"))
                    .match(pushed.text("updatedAt"))
                    .hasMatch());

    Reply pulled = get(ann);
    EXPECT_EQ(*pulled.member("state"), state);
    EXPECT_EQ(*pulled.member("revisions"), revisions);
    EXPECT_EQ(pulled.text("updatedAt"), pushed.text("updatedAt"));

    // Another account sees none of it.
    EXPECT_EQ(get(bob).member("state"), nullptr);

    // The data outlives a restart of the server.
    ASSERT_TRUE(server.restart());
    EXPECT_EQ(*get(ann).member("state"), state);
}

TEST_F(SyncRoutes, RevisionsMoveOnlyWhenTheDocumentChanges)
{
    const json::value v1 = doc(R"({"baseCurrency":"IDR","goals":[],"amount":2.0})");
    const json::value v2 = doc(R"({"baseCurrency":"IDR","goals":[{"id":"g"}],"amount":2.0})");
    const json::value rev1 = *put(ann, putBody(v1, json::object())).member("revisions");

    // The same document again (a number written differently, keys reordered) keeps the revision.
    Reply same = put(ann, putBody(doc(R"({"amount":2,"goals":[],"baseCurrency":"IDR"})"), rev1, v1));
    EXPECT_EQ(*same.member("revisions"), rev1);

    Reply second = put(ann, putBody(v2, rev1, v1));
    ASSERT_EQ(second.status, 200);
    EXPECT_NE(*second.member("revisions"), rev1);
}

// The server tells a push from the stored document without reading the stored one in full; these
// pairs are the same document, or differ, in the ways a quick look could get wrong.
TEST_F(SyncRoutes, APushKeepsTheRevisionExactlyWhenItIsTheStoredDocument)
{
    struct Case {
        const char* stored;
        const char* pushed;
        bool same;
    };
    const Case cases[] = {
        {R"({"a":1,"b":{"c":[1,2],"d":"x"}})", R"({"b":{"d":"x","c":[1.0,2]},"a":1})", true},
        {R"({"a":1,"gone":null})", R"({"a":1})", true},
        {R"({"a":[{"x":1}]})", R"({"a":[{"x":1,"y":null}]})", true},
        {R"({"a":0.0})", R"({"a":-0.0})", true},
        {R"({"a":[1,2]})", R"({"a":[2,1]})", false},
        {R"({"a":{"b":"x","c":"y"}})", R"({"a":{"b":"y","c":"x"}})", false},
        {R"({"a":2})", R"({"a":"2"})", false},
        {R"({"a":true})", R"({"a":false})", false},
        {R"({"a":[]})", R"({"a":[null]})", false},
        {R"({"a":{}})", R"({"a":[]})", false},
        {R"({"a":{"b":1}})", R"({"a":{"b":1},"c":0})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " then " + c.pushed);
        const Reply first = pushInStep(ann, doc(c.stored));
        ASSERT_EQ(first.status, 200) << first.body.constData();
        const Reply second = pushInStep(ann, doc(c.pushed));
        ASSERT_EQ(second.status, 200) << second.body.constData();
        EXPECT_EQ(*second.member("revisions") == *first.member("revisions"), c.same);
    }
    // After a restart the stored document is read again and compared in full.
    const Reply before = pushInStep(ann, doc(R"({"a":1,"b":[true]})"));
    ASSERT_TRUE(server.restart());
    EXPECT_EQ(*pushInStep(ann, doc(R"({"b":[true],"a":1.0})")).member("revisions"), *before.member("revisions"));
    EXPECT_NE(*pushInStep(ann, doc(R"({"b":[false],"a":1})")).member("revisions"), *before.member("revisions"));
}

TEST_F(SyncRoutes, EditsQueuedBehindAnAnsweredPushContinueItOnTheRevisionBeforeIt)
{
    const json::value v1 = doc(R"({"baseCurrency":"IDR","bills":[{"id":"a"}]})");
    const json::value v2 = doc(R"({"baseCurrency":"IDR","bills":[{"id":"a"},{"id":"b"}]})");
    const json::value v3 = doc(R"({"baseCurrency":"IDR","bills":[{"id":"a"},{"id":"b"},{"id":"c"}]})");
    const json::value rev0 = *put(ann, putBody(v1, json::object())).member("revisions");

    // A client that pushed v2 and queued v3 still sends the revision it had before v2.
    ASSERT_EQ(put(ann, putBody(v2, rev0, v1)).status, 200);
    // Another computer on that revision is refused, though the base it names is what the server
    // holds: what it holds tells nothing of what happened to it since.
    const QByteArray laptop = api.login(QStringLiteral("ann"), devservertest::Api::passwordFor(), QStringLiteral("laptop"));
    EXPECT_EQ(put(laptop, putBody(v3, rev0, v2)).status, 409);
    Reply chained = put(ann, putBody(v3, rev0, v2));
    ASSERT_EQ(chained.status, 200) << chained.body.constData();
    EXPECT_EQ(*get(ann).member("state"), v3);
}

// A device adds or marks something; the server stores it but the reply is lost and the device is
// killed; another device undoes the edit, so the document is again what the first device last
// knew; the first device starts again and sends its edit on its old base. It must be refused, so
// that the undo is not undone in silence, and without the undo the same push is taken.
TEST_F(SyncRoutes, AnEditUndoneElsewhereAfterALostReplyStaysUndoneWhenTheFirstDeviceSendsItAgain)
{
    struct Case {
        const char* what;
        const char* base;    // both devices in step
        const char* edited;  // the first device's edit, stored with its reply lost
        const char* later;   // the first device's next push after its restart: the edit and more
    };
    const Case cases[] = {
        {"a record added, then deleted elsewhere", R"({"baseCurrency":"IDR","bills":[{"id":"rent"}]})",
         R"({"baseCurrency":"IDR","bills":[{"id":"rent"},{"id":"A-kill"}]})",
         R"({"baseCurrency":"IDR","bills":[{"id":"rent"},{"id":"A-kill"},{"id":"A-more"}]})"},
        {"a bill marked paid, then cleared elsewhere", R"({"baseCurrency":"IDR","bills":[{"id":"rent","paidPeriods":[]}]})",
         R"({"baseCurrency":"IDR","bills":[{"id":"rent","paidPeriods":["2025-03-05"]}]})",
         R"({"baseCurrency":"IDR","bills":[{"id":"rent","paidPeriods":["2025-03-05"],"amount":5}]})"},
        {"an instalment month ticked, then unticked elsewhere",
         R"({"baseCurrency":"IDR","installments":[{"id":"tv","remainingBalance":200,"schedulePaidIds":[]}]})",
         R"({"baseCurrency":"IDR","installments":[{"id":"tv","remainingBalance":100,"schedulePaidIds":["2025-03-w1"]}]})",
         R"({"baseCurrency":"IDR","installments":[{"id":"tv","remainingBalance":100,"schedulePaidIds":["2025-03-w1"]}],"goals":[]})"},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool undone : {true, false}) {
            SCOPED_TRACE(undone ? "undone elsewhere" : "nothing else happened");
            // Each round its own account and devices, so that no round sees another's history.
            const QString name = QStringLiteral("lost%1").arg(++round);
            const QByteArray desk = api.registerAccount(name + QStringLiteral("@example.com"), name);
            const QByteArray laptop = api.login(name, devservertest::Api::passwordFor(), QStringLiteral("laptop"));
            const json::value base = doc(c.base);
            const json::value rev0 = *put(desk, putBody(base, json::object())).member("revisions");

            ASSERT_EQ(put(desk, putBody(doc(c.edited), rev0, base)).status, 200);  // the reply that never arrived
            if (undone) {
                const Reply seen = get(laptop);
                ASSERT_EQ(*seen.member("state"), doc(c.edited));
                ASSERT_EQ(put(laptop, putBody(base, *seen.member("revisions"), *seen.member("state"))).status, 200);
            }
            for (const char* resent : {c.edited, c.later}) {
                const Reply again = put(desk, putBody(doc(resent), rev0, base));
                if (undone) {
                    EXPECT_EQ(again.status, 409);
                    EXPECT_EQ(again.error(), "The same data changed on another device. Your edits are saved locally; "
                                             "review them before syncing.");
                    EXPECT_EQ(*get(laptop).member("state"), base);
                } else {
                    ASSERT_EQ(again.status, 200) << again.body.constData();
                    EXPECT_EQ(*get(laptop).member("state"), doc(resent));
                }
            }
        }
    }
}

// The same in a household: Ann marks Bob's shared bill paid, the reply is lost, Bob clears the
// mark; Ann's client sends the mark again on the partner revision it had. Without Bob's change her
// client continues its own push, with one more edit of his bill.
TEST_F(SyncRoutes, APartnersMarkClearedAfterALostReplyIsNeverSetAgainInSilence)
{
    pushInStep(bob, doc(R"({"baseCurrency":"IDR","bills":[{"id":"rent","paidPeriods":[]},{"id":"water","paidPeriods":[]}]})"));
    pair();
    const Reply before = get(ann);
    const json::value seen = *before.member("state");
    const json::value revisions = *before.member("revisions");
    const auto marking = [&](std::initializer_list<int> bills) {
        json::object edited = seen.as_object();
        for (int i : bills) edited["bills"].as_array()[size_t(i)].as_object()["paidPeriods"] = json::array{"2025-03-05"};
        return json::value(edited);
    };
    const auto bobsMarks = [&] {
        json::array marks;
        const Reply bobs = get(bob);
        for (const json::value& b : bobs.member("state")->as_object().at("bills").as_array())
            marks.push_back(b.as_object().at("paidPeriods"));
        return marks;
    };
    ASSERT_EQ(put(ann, putBody(marking({0}), revisions, seen)).status, 200);  // its reply is lost
    // Ann's client goes on with its own push: it marks the second bill too.
    const Reply continued = put(ann, putBody(marking({0, 1}), revisions, seen));
    ASSERT_EQ(continued.status, 200) << continued.body.constData();
    EXPECT_FALSE(continued.boolean("needsRefresh"));
    EXPECT_EQ(bobsMarks(), (json::array{json::array{"2025-03-05"}, json::array{"2025-03-05"}}));

    // Its reply is lost too; Bob clears both marks, and Ann's client sends the marks once more.
    pushInStep(bob, doc(R"({"baseCurrency":"IDR","bills":[{"id":"rent","paidPeriods":[]},{"id":"water","paidPeriods":[]}]})"));
    const Reply again = put(ann, putBody(marking({0, 1}), revisions, seen));
    EXPECT_EQ(again.status, 200);
    EXPECT_TRUE(again.boolean("needsRefresh"));
    EXPECT_EQ(bobsMarks(), (json::array{json::array(), json::array()}));
}

TEST_F(SyncRoutes, ConflictingPushesAreRefusedWithTheConflictSentencesUnlessKeepMine)
{
    const json::value base = doc(R"({"baseCurrency":"IDR","bills":[]})");
    const json::value elsewhere = doc(R"({"baseCurrency":"IDR","bills":[{"id":"other-device"}]})");
    const json::value mine = doc(R"({"baseCurrency":"IDR","bills":[{"id":"this-device"}]})");
    const json::value rev0 = *put(ann, putBody(base, json::object())).member("revisions");
    const QByteArray laptop = api.login(QStringLiteral("ann"), devservertest::Api::passwordFor(), QStringLiteral("laptop"));
    ASSERT_EQ(put(laptop, putBody(elsewhere, rev0, base)).status, 200);

    Reply conflict = put(ann, putBody(mine, rev0, base));
    EXPECT_EQ(conflict.status, 409);
    EXPECT_EQ(conflict.error(),
              "The same data changed on another device. Your edits are saved locally; review them before syncing.");
    Reply noBase = put(ann, putBody(mine, rev0));
    EXPECT_EQ(noBase.status, 409);
    EXPECT_EQ(noBase.error(), "Newer changes are available. Refresh before syncing again.");
    EXPECT_EQ(*get(ann).member("state"), elsewhere);

    Reply kept = put(ann, putBody(mine, rev0, base, /*keepMine=*/true));
    ASSERT_EQ(kept.status, 200);
    EXPECT_EQ(*kept.member("state"), mine);
    EXPECT_EQ(*get(ann).member("state"), mine);
}

TEST_F(SyncRoutes, OwnerFieldsInTheBodyNeverReachAnotherAccount)
{
    // Ann is not paired with Bob: records she marks as his are written nowhere.
    const qint64 annId = accountId(ann), bobId = accountId(bob);
    json::object pushed = doc(R"({"baseCurrency":"IDR"})").as_object();
    pushed["bills"] = json::array{json::object{{"id", "mine"}}, json::object{{"id", "forged"}, {"ownerAccountId", bobId}},
                                  json::object{{"id", "self"}, {"ownerAccountId", annId}}};
    Reply r = put(ann, putBody(pushed, json::object(), doc(R"({"baseCurrency":"IDR"})")));
    ASSERT_EQ(r.status, 200);
    const auto& bills = r.member("state")->as_object().at("bills").as_array();
    ASSERT_EQ(bills.size(), 2u);
    EXPECT_EQ(bills[0].as_object().at("id"), "mine");
    EXPECT_EQ(bills[1].as_object().at("id"), "self");
    EXPECT_EQ(get(bob).member("state"), nullptr);
}

TEST_F(SyncRoutes, APartnerSeesTheRecordsTheOtherShares)
{
    const qint64 bobId = accountId(bob);
    pushInStep(bob, doc(R"({"baseCurrency":"IDR","bills":[{"id":"rent"}],"goals":[{"id":"trip"}],
                            "sharingPreferences":{"goals":false}})"));
    pushInStep(ann, doc(R"({"baseCurrency":"IDR","bills":[{"id":"power"}]})"));
    pair();

    Reply view = get(ann);
    EXPECT_TRUE(view.boolean("paired"));
    EXPECT_EQ(view.member("partner")->as_object().at("id").as_int64(), bobId);
    EXPECT_EQ(view.member("partner")->as_object().at("username"), "bob");
    EXPECT_TRUE(view.member("revisions")->as_object().contains("partner"));
    const auto& state = view.member("state")->as_object();
    const auto& bills = state.at("bills").as_array();
    ASSERT_EQ(bills.size(), 2u);
    EXPECT_EQ(bills[1], (json::object{{"id", "rent"}, {"ownerAccountId", bobId}}));
    // Bob keeps his goals to himself.
    EXPECT_FALSE(state.contains("goals"));
}

TEST_F(SyncRoutes, EditsOfThePartnersRecordsReachThePartnerOnlyOnACurrentBase)
{
    const qint64 bobId = accountId(bob);
    pushInStep(bob, doc(R"({"baseCurrency":"IDR","bills":[{"id":"rent","amount":100}]})"));
    pair();
    const Reply before = get(ann);
    const json::value seen = *before.member("state");
    const json::value revisions = *before.member("revisions");

    json::object edited = seen.as_object();
    edited["bills"].as_array()[0].as_object()["amount"] = 120;
    Reply accepted = put(ann, putBody(edited, revisions, seen));
    ASSERT_EQ(accepted.status, 200) << accepted.body.constData();
    EXPECT_NE(accepted.member("revisions")->as_object().at("partner"), revisions.as_object().at("partner"));
    // Bob's own document holds the change, without an owner mark.
    EXPECT_EQ(get(bob).member("state")->as_object().at("bills"), (json::array{json::object{{"id", "rent"}, {"amount", 120}}}));

    // Bob changes the bill again; Ann's edit built on the older copy asks for a refresh.
    pushInStep(bob, doc(R"({"baseCurrency":"IDR","bills":[{"id":"rent","amount":150}]})"));
    json::object again = accepted.member("state")->as_object();
    again["bills"].as_array()[0].as_object()["amount"] = 130;
    Reply stale = put(ann, putBody(again, *accepted.member("revisions"), *accepted.member("state")));
    EXPECT_EQ(stale.status, 200);
    EXPECT_TRUE(stale.boolean("needsRefresh"));
    EXPECT_FALSE(stale.boolean("ok"));
    EXPECT_EQ(get(bob).member("state")->as_object().at("bills").as_array()[0].as_object().at("amount"), 150);

    // Ann's own edit on an old copy of Bob's data, without touching it, is accepted and comes back
    // with Bob's current records.
    json::object ownOnly = accepted.member("state")->as_object();
    ownOnly["goals"] = json::array{json::object{{"id", "ann-goal"}}};
    Reply fresh = put(ann, putBody(ownOnly, *accepted.member("revisions"), *accepted.member("state")));
    ASSERT_EQ(fresh.status, 200);
    EXPECT_EQ(fresh.member("state")->as_object().at("bills").as_array()[0],
              (json::object{{"id", "rent"}, {"amount", 150}, {"ownerAccountId", bobId}}));
}

TEST_F(SyncRoutes, MalformedPushesAreRefused)
{
    EXPECT_EQ(put(ann, "{not json").status, 400);
    EXPECT_EQ(put(ann, R"({"state":[]})").status, 400);
    EXPECT_EQ(put(ann, R"({"state":{},"baseState":5})").status, 400);
    EXPECT_EQ(put(ann, R"({"state":{},"baseRevisions":"x"})").status, 400);
    EXPECT_EQ(get(ann).member("state"), nullptr);
}

TEST_F(SyncRoutes, APushSentAgainAfterItsReplyWasLostIsAccepted)
{
    const qint64 bobId = accountId(bob);
    pushInStep(bob, doc(R"({"baseCurrency":"IDR","bills":[{"id":"rent","amount":100}]})"));
    pair();
    // Ann's client pulls, then pushes an edit of her own data and of Bob's shared bill; the reply
    // is lost, so the client sends the very same push again, on the revisions it still has.
    const Reply before = get(ann);
    const json::value base = *before.member("state");
    json::object edited = base.as_object();
    edited["bills"].as_array()[0].as_object()["amount"] = 120;
    edited["goals"] = json::array{json::object{{"id", "trip"}}};
    const QByteArray push = putBody(edited, *before.member("revisions"), base);
    const Reply first = put(ann, push);
    ASSERT_EQ(first.status, 200) << first.body.constData();

    const Reply again = put(ann, push);
    ASSERT_EQ(again.status, 200) << again.body.constData();
    EXPECT_TRUE(again.boolean("ok"));
    EXPECT_FALSE(again.boolean("needsRefresh"));
    EXPECT_EQ(*again.member("revisions"), *first.member("revisions"));
    EXPECT_EQ(*again.member("state"), *first.member("state"));
    EXPECT_EQ(again.text("updatedAt"), first.text("updatedAt"));
    EXPECT_EQ(get(bob).member("state")->as_object().at("bills"),
              (json::array{json::object{{"id", "rent"}, {"amount", 120}}}));

    // Another computer of Ann's, pushing something else on the same old revisions, still conflicts.
    const QByteArray laptop = api.login(QStringLiteral("ann"), devservertest::Api::passwordFor(), QStringLiteral("laptop"));
    edited["goals"] = json::array{json::object{{"id", "other"}}};
    EXPECT_EQ(put(laptop, putBody(edited, *before.member("revisions"), base)).status, 409);
    EXPECT_EQ(get(ann).member("state")->as_object().at("bills").as_array()[0].as_object().at("ownerAccountId"), bobId);
}

TEST_F(SyncRoutes, EditsQueuedBehindAPushWhoseReplyWasLostContinueItFromTheSameSessionOnly)
{
    const json::value v1 = doc(R"({"baseCurrency":"IDR","bills":[{"id":"a"}]})");
    const json::value v2 = doc(R"({"baseCurrency":"IDR","bills":[{"id":"a"},{"id":"b"}]})");
    const json::value v3 = doc(R"({"baseCurrency":"IDR","bills":[{"id":"a"},{"id":"b"},{"id":"c"}]})");
    const json::value v4 = doc(R"({"baseCurrency":"IDR","bills":[{"id":"a"},{"id":"b"},{"id":"c"},{"id":"d"}]})");
    const json::value rev1 = *put(ann, putBody(v1, json::object())).member("revisions");
    const QByteArray laptop = api.login(QStringLiteral("ann"), devservertest::Api::passwordFor(), QStringLiteral("laptop"));

    // v2 is stored, its reply lost (or the client killed before it read it); the client still has
    // rev1 and v1 as its base when it pushes v3, which holds v2's edit. Then v3's reply is lost too.
    ASSERT_EQ(put(ann, putBody(v2, rev1, v1)).status, 200);
    // From another computer on that base, the same push would overwrite what Ann's client stored.
    EXPECT_EQ(put(laptop, putBody(v3, rev1, v1)).status, 409);
    const Reply continued = put(ann, putBody(v3, rev1, v1));
    ASSERT_EQ(continued.status, 200) << continued.body.constData();
    EXPECT_EQ(*continued.member("state"), v3);
    ASSERT_EQ(put(ann, putBody(v4, rev1, v1)).status, 200);
    EXPECT_EQ(*get(ann).member("state"), v4);

    // Once another computer has written, the same continuation would overwrite that: a conflict.
    const Reply laptopPull = get(laptop);
    const json::value laptopEdit = doc(R"({"baseCurrency":"IDR","bills":[{"id":"laptop"}]})");
    ASSERT_EQ(put(laptop, putBody(laptopEdit, *laptopPull.member("revisions"), *laptopPull.member("state"))).status, 200);
    EXPECT_EQ(put(ann, putBody(v4, rev1, v1)).status, 409);
    EXPECT_EQ(*get(ann).member("state"), laptopEdit);

    // And a continuation is of the base its session wrote on, not of any older one.
    const Reply pulled = get(ann);
    ASSERT_EQ(put(ann, putBody(v1, *pulled.member("revisions"), laptopEdit)).status, 200);
    EXPECT_EQ(put(ann, putBody(v3, rev1, v2)).status, 409);
    EXPECT_EQ(*get(ann).member("state"), v1);
}

TEST_F(SyncRoutes, APushWritesOnlyThePartnersSharedListsItChanged)
{
    const qint64 bobId = accountId(bob);
    pushInStep(bob, doc(R"({"baseCurrency":"IDR","bills":[{"id":"rent"}],"assets":[{"id":"house"}],
                            "goals":[{"id":"trip"}],"sharingPreferences":{"goals":false}})"));
    pair();
    const Reply before = get(bob);

    // Ann's client holds none of Bob's bills or assets (its document is older than the pairing)
    // and edits one shared list and one Bob keeps to himself.
    json::object base = doc(R"({"baseCurrency":"IDR","bills":[],"assets":[],"goals":[]})").as_object();
    json::object pushed = base;
    pushed["assets"] = json::array{json::object{{"id", "car"}, {"ownerAccountId", bobId}}};
    pushed["goals"] = json::array{json::object{{"id", "forged"}, {"ownerAccountId", bobId}}};
    const Reply r = put(ann, putBody(pushed, get(ann).json.as_object().at("revisions"), base));
    ASSERT_EQ(r.status, 200) << r.body.constData();

    const json::object bobs = get(bob).member("state")->as_object();
    EXPECT_EQ(bobs.at("bills"), before.member("state")->as_object().at("bills"));  // untouched, not emptied
    EXPECT_EQ(bobs.at("goals"), before.member("state")->as_object().at("goals"));  // not Ann's to write
    EXPECT_EQ(bobs.at("assets"), (json::array{json::object{{"id", "car"}}}));      // the one list changed

    // An edit of nothing Ann may write changes nothing, and asks for no refresh either.
    json::object unsharedOnly = base;
    unsharedOnly["goals"] = json::array{json::object{{"id", "again"}, {"ownerAccountId", bobId}}};
    const Reply ignored = put(ann, putBody(unsharedOnly, get(ann).json.as_object().at("revisions"), base));
    EXPECT_EQ(ignored.status, 200);
    EXPECT_FALSE(ignored.boolean("needsRefresh"));
    EXPECT_EQ(get(bob).member("state")->as_object(), bobs);
}

TEST_F(SyncRoutes, OwnerMarksThatAreNoAccountIdAreRefusedNamingTheField)
{
    struct Case {
        const char* what;
        const char* body;
        const char* field;
    };
    const Case cases[] = {
        {"beyond the integer range", R"({"state":{"bills":[{"id":"a","ownerAccountId":1e300}]}})", "state.bills[0]"},
        {"below it", R"({"state":{"goals":[{"id":"a"},{"id":"b","ownerAccountId":-1e300}]}})", "state.goals[1]"},
        {"a fraction", R"({"state":{"assets":[{"id":"a","ownerAccountId":2.5}]}})", "state.assets[0]"},
        {"text", R"({"state":{"budgets":[{"id":"a","ownerAccountId":"2"}]}})", "state.budgets[0]"},
        {"in the base", R"({"state":{},"baseState":{"bills":[{"id":"a","ownerAccountId":1e19}]}})", "baseState.bills[0]"},
    };
    for (const Case& c : cases) {
        const Reply r = put(ann, c.body);
        EXPECT_EQ(r.status, 400) << c.what;
        EXPECT_EQ(r.error(), QStringLiteral("Invalid body: %1.ownerAccountId is not an account id.").arg(QString::fromLatin1(c.field)))
            << c.what;
    }
    EXPECT_EQ(get(ann).member("state"), nullptr);

    // A whole number written as a decimal is the account it names.
    const qint64 annId = accountId(ann);
    const Reply r = put(ann, QByteArray(R"({"state":{"bills":[{"id":"a","ownerAccountId":)") + QByteArray::number(annId) +
                                 ".0}]}}");
    ASSERT_EQ(r.status, 200) << r.body.constData();
    EXPECT_EQ(r.member("state")->as_object().at("bills").as_array().size(), 1u);
}

// The base document of a push tells which of the partner's records it changed, the same however the
// body writes it: spaced out, with an escaped name, named twice, or holding owner marks of every kind.
TEST_F(SyncRoutes, ABaseStateCountsAlikeHoweverTheBodyWritesIt)
{
    const qint64 bobId = accountId(bob);
    struct Case {
        const char* what;
        // The push's base; SEEN stands for the document the push was edited from, EDITED for the
        // pushed document itself (against which the push changed nothing of Bob's).
        std::string baseMembers;
        int status;
        const char* error;
        bool written;  // Bob's bill takes the edit
    };
    const Case cases[] = {
        {"the document seen", R"("baseState":SEEN)", 200, nullptr, true},
        {"spaced out", " \"baseState\" \t:\n SEEN ", 200, nullptr, true},
        {"with an escaped name", R"("base\u0053tate":SEEN)", 200, nullptr, true},
        {"the edited document", R"("baseState":EDITED)", 200, nullptr, false},
        {"named twice, the document seen last", R"("baseState":EDITED,"baseState":SEEN)", 200, nullptr, true},
        {"named twice, the edited document last", R"("baseState":SEEN,"baseState":EDITED)", 200, nullptr, false},
        {"a fraction as an owner mark", R"("baseState":{"bills":[{"id":"x"},{"id":"y","ownerAccountId":2.5}]})", 400,
         "Invalid body: baseState.bills[1].ownerAccountId is not an account id.", false},
        {"an owner mark of text", R"("baseState":{"goals":[{"id":"x","own\u0065rAccountId":"1"}]})", 400,
         "Invalid body: baseState.goals[0].ownerAccountId is not an account id.", false},
        {"a number out of range", R"("baseState":{"bills":[],"x":[1e999]})", 400, "Invalid JSON", false},
    };
    pair();
    int round = 0;
    for (const Case& c : cases) {
        // Bob's bill is 100 again, and Ann's client edits it to a figure of this round.
        pushInStep(bob, doc(R"({"baseCurrency":"IDR","bills":[{"id":"rent","amount":100}]})"));
        const Reply before = get(ann);
        const json::value seen = *before.member("state");
        const std::int64_t amount = 200 + ++round;
        json::object edited = seen.as_object();
        edited["bills"].as_array()[0].as_object()["amount"] = amount;
        std::string members = c.baseMembers;
        for (const auto& [name, text] : {std::pair<std::string, std::string>{"SEEN", json::serialize(seen)},
                                         std::pair<std::string, std::string>{"EDITED", json::serialize(edited)}})
            for (size_t at = members.find(name); at != std::string::npos; at = members.find(name))
                members.replace(at, name.size(), text);
        const std::string body = R"({"state":)" + json::serialize(edited) + R"(,"baseRevisions":)" +
                                 json::serialize(*before.member("revisions")) + "," + members + "}";
        const Reply r = put(ann, QByteArray::fromStdString(body));
        EXPECT_EQ(r.status, c.status) << c.what << ": " << r.body.constData();
        if (c.error) {
            EXPECT_EQ(r.error(), QString::fromLatin1(c.error)) << c.what;
        }
        const Reply bobs = get(bob);
        EXPECT_EQ(bobs.member("state")->as_object().at("bills"),
                  (json::array{json::object{{"id", "rent"}, {"amount", c.written ? amount : 100}}}))
            << c.what;
        EXPECT_EQ(get(ann).member("state")->as_object().at("bills").as_array()[0].as_object().at("ownerAccountId"), bobId);
    }
}

}  // namespace syncRoutesTest
