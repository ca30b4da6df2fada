/*
 * Drives the notification endpoints of a live dev server and checks what two accounts see. Items
 * are planted by email through a test route and read back with each account's own token, so an
 * action by one account can be checked against the other's inbox. The ids returned when planting
 * tie both sides together, and the planting order matters because the inbox is expected newest
 * first.
 */
#include "DevServerApi.h"

#include <QtCore/QMap>

#include <boost/json/array.hpp>

#include <gtest/gtest.h>

namespace notificationRoutesTest {

namespace json = boost::json;
using devservertest::Reply;

namespace {

class NotificationRoutes : public devservertest::LiveServer {
protected:
    // The recipient is named by email and no token is sent. The status check is an EXPECT because
    // GoogleTest's ASSERT macros cannot be used in a function that returns a value.
    qint64 notify(const char* email, const char* message)
    {
        const Reply r = api.post(QStringLiteral("/api/test/notifications"),
                                 json::object{{"email", email}, {"type", "test"}, {"message", message}});
        EXPECT_EQ(r.status, 200) << r.body.constData();
        return r.integer("id");
    }

    // Returns a copy, so callers may index or loop over the result after the reply is gone. A
    // reply without the list gives an empty array.
    json::array inbox(const QByteArray& token)
    {
        const Reply r = api.get(QStringLiteral("/api/notifications"), token);
        EXPECT_EQ(r.status, 200) << r.body.constData();
        return r.member("notifications") ? r.member("notifications")->as_array() : json::array{};
    }
};

}  // namespace

TEST_F(NotificationRoutes, InboxListsNewestFirstMarksReadAndDeletes)
{
    const QByteArray ann = api.registerAccount(QStringLiteral("ann@example.com"), QStringLiteral("ann"));
    const QByteArray bob = api.registerAccount(QStringLiteral("bob@example.com"), QStringLiteral("bob"));
    EXPECT_TRUE(inbox(ann).empty());

    const qint64 older = notify("ann@example.com", "First");
    const qint64 newer = notify("ann@example.com", "Second");
    const qint64 bobs = notify("bob@example.com", "For Bob");

    json::array items = inbox(ann);
    ASSERT_EQ(items.size(), 2u);
    // This refers into items, so it must not be used after items is assigned again below.
    const auto& top = items[0].as_object();
    EXPECT_EQ(top.at("id").as_int64(), newer);
    EXPECT_EQ(top.at("type").as_string(), "test");
    EXPECT_EQ(top.at("data").as_object().at("message").as_string(), "Second");
    EXPECT_TRUE(top.at("createdAt").is_string());
    EXPECT_FALSE(top.at("read").as_bool());
    EXPECT_EQ(items[1].as_object().at("id").as_int64(), older);

    // Marking read and deleting touch only the caller's own items.
    EXPECT_EQ(api.patch(QStringLiteral("/api/notifications"), ann).body, QByteArray(R"({"ok":true})"));
    for (const auto& item : inbox(ann)) EXPECT_TRUE(item.as_object().at("read").as_bool());
    EXPECT_FALSE(inbox(bob)[0].as_object().at("read").as_bool());

    // The id exists but belongs to Bob, and Ann gets a 404; Bob's inbox is then read to show that
    // the item is still there.
    const Reply foreign = api.del(QStringLiteral("/api/notifications/%1").arg(bobs), ann);
    EXPECT_EQ(foreign.status, 404);
    EXPECT_EQ(foreign.error(), QStringLiteral("Not found."));
    EXPECT_EQ(inbox(bob).size(), 1u);

    EXPECT_EQ(api.del(QStringLiteral("/api/notifications/%1").arg(older), ann).status, 200);
    items = inbox(ann);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].as_object().at("id").as_int64(), newer);

    // And the inbox is kept across a restart.
    ASSERT_TRUE(server.restart());
    EXPECT_EQ(inbox(ann).size(), 1u);
}

// The inbox marks read what it fetched; an item that arrived meanwhile stays unread, and ids of
// another account's items change nothing.
TEST_F(NotificationRoutes, MarkingReadNamesTheItemsAndLeavesLaterOnesUnread)
{
    const QByteArray ann = api.registerAccount(QStringLiteral("ann@example.com"), QStringLiteral("ann"));
    const QByteArray bob = api.registerAccount(QStringLiteral("bob@example.com"), QStringLiteral("bob"));
    const qint64 seen = notify("ann@example.com", "Fetched");
    const qint64 bobs = notify("bob@example.com", "For Bob");
    const qint64 later = notify("ann@example.com", "Arrived after the fetch");

    const QByteArray body = QStringLiteral(R"({"ids":[%1,%2]})").arg(seen).arg(bobs).toUtf8();
    EXPECT_EQ(api.send("PATCH", QStringLiteral("/api/notifications"), body, ann).status, 200);
    QMap<qint64, bool> read;
    for (const auto& item : inbox(ann)) read[item.as_object().at("id").as_int64()] = item.as_object().at("read").as_bool();
    // Keying by id makes the check independent of the list order, and comparing whole maps also
    // shows that Bob's item did not enter Ann's inbox. The extra parentheses keep the commas in
    // the braces from splitting the macro's arguments.
    EXPECT_EQ(read, (QMap<qint64, bool>{{seen, true}, {later, false}}));
    EXPECT_FALSE(inbox(bob)[0].as_object().at("read").as_bool());

    // An object without ids is refused here, although the patch in the first test, which passes no
    // ids, marks everything read.
    for (const char* invalid : {R"({"ids":"all"})", R"({"ids":["1"]})", R"({})", R"([1])"})
        EXPECT_EQ(api.send("PATCH", QStringLiteral("/api/notifications"), QByteArray(invalid), ann).status, 400) << invalid;
}

}  // namespace notificationRoutesTest
