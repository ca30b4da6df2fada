#include "SyncTestSupport.h"

#include <QtCore/QRegularExpression>

#include <boost/json/object.hpp>

#include <gtest/gtest.h>

using namespace synctest;
namespace json = boost::json;

namespace {

json::value doc(std::string_view text)
{
    return json::parse(text);
}

QByteArray putBody(const json::value& state, const json::object& baseRevisions,
                   std::optional<json::value> baseState = std::nullopt, bool keepMine = false)
{
    json::object body{{"state", state}, {"baseRevisions", baseRevisions}};
    if (baseState) body["baseState"] = *baseState;
    if (keepMine) body["keepMine"] = true;
    return text(body);
}

std::string str(const json::value& v, std::string_view key)
{
    const json::value* x = v.as_object().if_contains(key);
    return x && x->is_string() ? std::string(x->get_string()) : std::string();
}

class SyncRoutes : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.start()) << server.error().toStdString();
        alice = seedSession(server, 1, QStringLiteral("alice"));
        bob = seedSession(server, 2, QStringLiteral("bob"));
    }

    Reply get(const QByteArray& token) { return send(server, "GET", QStringLiteral("/api/sync"), token); }
    Reply put(const QByteArray& token, const QByteArray& body)
    {
        return send(server, "PUT", QStringLiteral("/api/sync"), token, body);
    }
    // Pushes `state` on top of what the server holds now, as a client in step with it would.
    Reply pushInStep(const QByteArray& token, const json::value& state)
    {
        Reply now = get(token);
        return put(token, putBody(state, now.json.at("revisions").as_object(),
                                  now.json.as_object().contains("state") ? std::optional(now.json.at("state"))
                                                                          : std::nullopt));
    }

    testsupport::DevServerProcess server;
    QByteArray alice, bob;
};

}  // namespace

TEST_F(SyncRoutes, AnAccountWithoutDataGetsRevisionsAndNoDocument)
{
    Reply r = get(alice);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.json, doc(R"({"revisions":{},"paired":false})"));

    EXPECT_EQ(get({}).status, 401);
    EXPECT_EQ(get("not-a-token").status, 401);
    EXPECT_EQ(put({}, putBody(doc("{}"), {})).status, 401);
}

TEST_F(SyncRoutes, APushIsStoredWithANewRevisionAndPulledBackAsSent)
{
    const json::value state = doc(R"({"baseCurrency":"IDR","bills":[{"id":"b1","amount":1500000}]})");
    Reply pushed = put(alice, putBody(state, {}));
    ASSERT_EQ(pushed.status, 200) << text(pushed.json).toStdString();
    EXPECT_EQ(pushed.json.at("ok"), json::value(true));
    EXPECT_EQ(pushed.json.at("state"), state);
    const std::string rev = str(pushed.json.at("revisions"), "own");
    EXPECT_FALSE(rev.empty());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ$"))
                    .match(QString::fromStdString(str(pushed.json, "updatedAt")))
                    .hasMatch());

    Reply pulled = get(alice);
    EXPECT_EQ(pulled.json.at("state"), state);
    EXPECT_EQ(str(pulled.json.at("revisions"), "own"), rev);
    EXPECT_EQ(str(pulled.json, "updatedAt"), str(pushed.json, "updatedAt"));

    // Another account sees none of it.
    EXPECT_FALSE(get(bob).json.as_object().contains("state"));

    // The data outlives a restart of the server.
    ASSERT_TRUE(server.restart());
    EXPECT_EQ(get(alice).json.at("state"), state);
}

TEST_F(SyncRoutes, RevisionsMoveOnlyWhenTheDocumentChanges)
{
    const json::value v1 = doc(R"({"baseCurrency":"IDR","goals":[]})");
    const json::value v2 = doc(R"({"baseCurrency":"IDR","goals":[{"id":"g"}]})");
    Reply first = put(alice, putBody(v1, {}));
    const json::object rev1 = first.json.at("revisions").as_object();

    // The same document again (numbers written differently, keys reordered) keeps the revision.
    Reply same = put(alice, putBody(doc(R"({"goals":[],"baseCurrency":"IDR"})"), rev1, v1));
    EXPECT_EQ(same.json.at("revisions").as_object(), rev1);

    Reply second = put(alice, putBody(v2, rev1, v1));
    ASSERT_EQ(second.status, 200);
    EXPECT_NE(second.json.at("revisions").as_object(), rev1);
}

TEST_F(SyncRoutes, StaleRevisionsAreAcceptedWhenTheBaseStateIsWhatTheServerHolds)
{
    const json::value v1 = doc(R"({"baseCurrency":"IDR","bills":[{"id":"a","amount":2.0}]})");
    const json::value v2 = doc(R"({"baseCurrency":"IDR","bills":[{"id":"a","amount":2},{"id":"b"}]})");
    const json::value v3 = doc(R"({"baseCurrency":"IDR","bills":[{"id":"a","amount":2},{"id":"b"},{"id":"c"}]})");
    const json::object rev0 = put(alice, putBody(v1, {})).json.at("revisions").as_object();

    // A client that pushed v2 and queued v3 still sends the revision it had before v2.
    ASSERT_EQ(put(alice, putBody(v2, rev0, v1)).status, 200);
    Reply chained = put(alice, putBody(v3, rev0, v2));
    ASSERT_EQ(chained.status, 200) << text(chained.json).toStdString();
    EXPECT_EQ(get(alice).json.at("state"), v3);
}

TEST_F(SyncRoutes, ConflictingPushesAreRefusedWithTheConflictSentencesUnlessKeepMine)
{
    const json::value base = doc(R"({"baseCurrency":"IDR","bills":[]})");
    const json::value elsewhere = doc(R"({"baseCurrency":"IDR","bills":[{"id":"other-device"}]})");
    const json::value mine = doc(R"({"baseCurrency":"IDR","bills":[{"id":"this-device"}]})");
    const json::object rev0 = put(alice, putBody(base, {})).json.at("revisions").as_object();
    ASSERT_EQ(put(alice, putBody(elsewhere, rev0, base)).status, 200);

    Reply conflict = put(alice, putBody(mine, rev0, base));
    EXPECT_EQ(conflict.status, 409);
    EXPECT_EQ(str(conflict.json, "error"),
              "The same data changed on another device. Your edits are saved locally; review them before syncing.");

    Reply noBase = put(alice, putBody(mine, rev0));
    EXPECT_EQ(noBase.status, 409);
    EXPECT_EQ(str(noBase.json, "error"), "Newer changes are available. Refresh before syncing again.");
    EXPECT_EQ(get(alice).json.at("state"), elsewhere);

    Reply kept = put(alice, putBody(mine, rev0, base, /*keepMine=*/true));
    ASSERT_EQ(kept.status, 200);
    EXPECT_EQ(kept.json.at("state"), mine);
    EXPECT_EQ(get(alice).json.at("state"), mine);
}

TEST_F(SyncRoutes, OwnerFieldsInTheBodyNeverReachAnotherAccount)
{
    // Alice claims records for Bob (id 2): they are written nowhere, Alice's own records are kept.
    const json::value pushed = doc(
        R"({"baseCurrency":"IDR","bills":[{"id":"mine"},{"id":"forged","ownerAccountId":2},{"id":"self","ownerAccountId":1}]})");
    Reply r = put(alice, putBody(pushed, {}));
    ASSERT_EQ(r.status, 200);
    EXPECT_EQ(r.json.at("state"),
              doc(R"({"baseCurrency":"IDR","bills":[{"id":"mine"},{"id":"self","ownerAccountId":1}]})"));
    EXPECT_FALSE(get(bob).json.as_object().contains("state"));
}

TEST_F(SyncRoutes, MalformedPushesAreRefused)
{
    EXPECT_EQ(put(alice, "{not json").status, 400);
    EXPECT_EQ(put(alice, R"({"state":[]})").status, 400);
    EXPECT_EQ(put(alice, R"({"state":{},"baseState":5})").status, 400);
    EXPECT_EQ(put(alice, R"({"state":{},"baseRevisions":"x"})").status, 400);
    EXPECT_FALSE(get(alice).json.as_object().contains("state"));
}
