#include "model/admin/AdminUserOrder.h"

#include <gtest/gtest.h>

namespace adminUserOrderTest {

using namespace pennrook::model::admin;

// The fields of an account row the users page reads.
struct User {
    qint64 id = 0;
    QString appID = QStringLiteral("pennrook");
    QString username;
    QString email;
    QString createdAt;
    bool isOnline = false;
    std::optional<QString> lastSeenAt;
    QStringList supportIds;
    bool operator==(const User&) const = default;
};

struct Page {
    QList<User> users;
    std::optional<qint64> nextCursor;
    int marker = 0;  // any other field of the first page
};

User user(qint64 id, const char* name, const char* joined, bool online = false, std::optional<const char*> seen = {})
{
    User u;
    u.id = id;
    u.username = QString::fromUtf8(name);
    u.createdAt = QString::fromLatin1(joined);
    u.isOnline = online;
    if (seen) u.lastSeenAt = QString::fromLatin1(*seen);
    return u;
}

QList<qint64> ids(const QList<User>& users)
{
    QList<qint64> out;
    for (const User& u : users) out.append(u.id);
    return out;
}

TEST(AdminUserOrder, FourSortsWithOnlineAccountsFirst)
{
    const QList<User> users{
        user(1, "carol", "2025-01-01T00:00:00Z", false, "2025-03-01T00:00:00Z"),
        user(2, "Bob", "2025-02-01T00:00:00Z", true, "2025-02-01T00:00:00Z"),
        user(3, "alice", "2025-03-01T00:00:00Z", false),  // never seen
        user(4, "bob", "unreadable", false, "2025-03-05T00:00:00Z"),
        user(5, "dave", "2025-01-15T00:00:00Z", false),  // never seen, joined earlier than 3
        user(6, "erin", "2025-01-10T00:00:00Z", true, "2025-01-10T00:00:00Z"),
    };
    struct Case {
        AdminUserSort sort;
        QList<qint64> order;
    };
    const Case cases[] = {
        {AdminUserSort::lastOnline, {2, 6, 4, 1, 3, 5}},
        {AdminUserSort::newest, {2, 6, 3, 5, 1, 4}},
        {AdminUserSort::oldest, {6, 2, 4, 1, 5, 3}},
        // "Bob" and "bob" compare equal and fall to the later join (4's join is unreadable).
        {AdminUserSort::name, {2, 6, 3, 4, 1, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(rawText(c.sort).toStdString());
        EXPECT_EQ(ids(adminSortedUsers(users, c.sort)), c.order);
    }
    // Names that differ only in case are equal and fall to the later join.
    const QList<User> zeds{user(9, "Zed", "2025-01-01T00:00:00Z"), user(10, "zed", "2025-02-01T00:00:00Z")};
    EXPECT_EQ(ids(adminSortedUsers(zeds, AdminUserSort::name)), (QList<qint64>{10, 9}));
    // Same join: the higher id first, then the smaller app id.
    User a = user(7, "x", "2025-01-01T00:00:00Z");
    User b = user(8, "x", "2025-01-01T00:00:00Z");
    User c = b;
    c.appID = QStringLiteral("another");
    const auto tied = adminSortedUsers(QList<User>{a, b, c}, AdminUserSort::name);
    EXPECT_EQ(tied, (QList<User>{c, b, a}));

    EXPECT_EQ(adminUserSortLabel(AdminUserSort::lastOnline), QStringLiteral("Last online"));
    EXPECT_EQ(adminUserSortLabel(AdminUserSort::name), QStringLiteral("Name · online first"));
    EXPECT_EQ(adminUserSortFromRaw(QStringLiteral("Oldest")), AdminUserSort::oldest);
    EXPECT_EQ(adminUserSortFromRaw(QStringLiteral("oldest")), std::nullopt);
}

// Names that begin alike (as a server's often do) and differ before, at and well past the eighth
// character after their shared beginning, one the beginning of another, in case, accents and
// other scripts; the order holds whatever else the list holds.
TEST(AdminUserOrder, NamesSharingTheirBeginningKeepTheLocaleOrder)
{
    const char* const ordered[] = {
        "customer_account",          // the shared beginning itself comes before what continues it
        "customer_account_0001",
        "customer_account_0001a",
        "customer_account_0002",
        "customer_account_00020000",
        "customer_account_00020001",
        "customer_account_000200010000b",
        "customer_account_000200010000C",
        "customer_account_000200010000d",
        "customer_account_b",
        "Customer_Account_É",        // an accent orders after the plain letter, case aside
        "customer_account_z",
    };
    QList<User> users;
    // Given in an order of their own: reversed, with the ids counting down.
    for (int i = int(std::size(ordered)) - 1; i >= 0; --i)
        users.append(user(100 + i, ordered[i], "2025-01-01T00:00:00Z"));
    QList<qint64> expected;
    for (int i = 0; i < int(std::size(ordered)); ++i) expected.append(100 + i);
    EXPECT_EQ(ids(adminSortedUsers(users, AdminUserSort::name)), expected);

    // With no shared beginning at all, and a single account.
    const QList<User> mixed{user(1, "zoë", "2025-01-01T00:00:00Z"), user(2, "Adam", "2025-01-01T00:00:00Z"),
                            user(3, "émile", "2025-01-01T00:00:00Z"), user(4, "bo", "2025-01-01T00:00:00Z")};
    EXPECT_EQ(ids(adminSortedUsers(mixed, AdminUserSort::name)), (QList<qint64>{2, 4, 3, 1}));
    EXPECT_EQ(ids(adminSortedUsers(QList<User>{user(5, "only", "2025-01-01T00:00:00Z")}, AdminUserSort::name)),
              (QList<qint64>{5}));
    EXPECT_TRUE(adminSortedUsers(QList<User>{}, AdminUserSort::name).isEmpty());
}

TEST(AdminUserOrder, SearchAndFilter)
{
    User ann = user(42, "ann", "2025-01-01T00:00:00Z");
    ann.email = QStringLiteral("ann@example.com");
    ann.supportIds = {QStringLiteral("PR-7Q2X")};
    User ben = user(43, "ben42", "2025-01-02T00:00:00Z");
    const QList<User> users{ann, ben};
    const auto everyone = [](const User&) { return true; };
    struct Case {
        const char* search;
        QList<qint64> found;
    };
    const Case cases[] = {
        {"   ", {43, 42}}, {"ANN", {42}}, {"EXAMPLE.COM", {42}}, {"7q2", {42}},
        {"42", {43}},  // the id itself is not searched here; the digits in a name are
        {" ann\t", {42}}, {"zzz", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.search);
        EXPECT_EQ(ids(adminVisibleUsers(users, QString::fromLatin1(c.search), AdminUserSort::newest, everyone)), c.found);
    }
    EXPECT_EQ(ids(adminVisibleUsers(users, QString(), AdminUserSort::newest, [](const User& u) { return u.id == 42; })),
              (QList<qint64>{42}));
    EXPECT_EQ(adminUserSearchText(QStringLiteral(" a\n ")), QStringLiteral("a\n"));
}

TEST(AdminUserOrder, TablePages)
{
    struct Case {
        qsizetype count;
        int stored;
        AdminUsersPage page;
    };
    const Case cases[] = {
        {0, 0, {1, 0, 0, 0}},   {25, 0, {1, 0, 0, 25}}, {26, 1, {2, 1, 25, 26}},
        {70, 7, {3, 2, 50, 70}}, {70, -1, {3, 0, 0, 25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(adminUsersPage(c.count, c.stored), c.page);
    }
    EXPECT_EQ(adminUsersPageFooter(adminUsersPage(1234, 1), 1234), QStringLiteral("Showing 26–50 of 1,234"));
    EXPECT_EQ(adminUsersPageFooter(adminUsersPage(0, 0), 0), QStringLiteral("0 accounts"));
}

TEST(AdminUserOrder, PagesMergeByIdAndStopOnARepeatedCursor)
{
    AdminUserPageMerge<Page> merge(Page{{user(1, "a", ""), user(2, "b", ""), user(1, "dup", "")}, 10, 7});
    EXPECT_EQ(ids(merge.merged().users), (QList<qint64>{1, 2}));
    using Next = AdminUserPageMerge<Page>::Next;
    EXPECT_EQ(merge.next(), std::pair(Next::request, qint64(10)));
    merge.append(Page{{user(3, "c", ""), user(2, "b again", "")}, 10, 0});
    EXPECT_EQ(merge.next(), std::pair(Next::repeatedCursor, qint64(10)));
    EXPECT_EQ(ids(merge.merged().users), (QList<qint64>{1, 2, 3}));
    EXPECT_EQ(merge.merged().users[1].username, QStringLiteral("b"));  // the first occurrence's fields
    EXPECT_EQ(merge.merged().marker, 7);

    AdminUserPageMerge<Page> single(Page{{user(1, "a", "")}, std::nullopt, 0});
    EXPECT_EQ(single.next().first, Next::done);

    const QMap<QString, QString> query{{QStringLiteral("limit"), QStringLiteral("200")}, {QStringLiteral("q"), QStringLiteral("ann")}};
    const auto page3 = adminUsersPageQuery(adminUsersPageQuery(query, 5), 9);
    EXPECT_EQ(page3.value(QStringLiteral("cursor")), QStringLiteral("9"));
    EXPECT_EQ(page3.value(QStringLiteral("q")), QStringLiteral("ann"));
}

TEST(AdminUserOrder, AccountEditRules)
{
    struct Name {
        const char* typed;
        const char* normal;
        bool valid;
    };
    const Name names[] = {{"John Doe!", "johndoe", true},     {"José", "jos", true},     {"ab", "ab", false},
                          {"a_b-c", "a_b-c", true},           {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefghijklmnopqrst", true}};
    for (const Name& n : names) {
        SCOPED_TRACE(n.typed);
        const QString normal = adminNormalizedUsername(QString::fromUtf8(n.typed));
        EXPECT_EQ(normal, QString::fromUtf8(n.normal));
        EXPECT_EQ(adminUsernameIsValid(normal), n.valid);
        EXPECT_EQ(adminNormalizedUsername(normal), normal);
    }
    EXPECT_FALSE(adminUsernameIsValid(QStringLiteral("Abc")));

    struct Password {
        QString password;
        bool canSave;
    };
    const QString family = QString::fromUtf8("👨‍👩‍👧");  // one character as people count them
    const Password passwords[] = {{QString(7, u'a'), false},  {QString(8, u'a'), true},  {QString(1024, u'a'), true},
                                  {QString(1025, u'a'), false}, {family.repeated(8), true}, {family.repeated(7), false}};
    for (const Password& p : passwords) EXPECT_EQ(adminPasswordCanSave(p.password, p.password), p.canSave);
    // Canonically equivalent spellings are the same password.
    const QString composed = QString::fromUtf8("café1234");
    const QString decomposed = QString::fromUtf8("cafe\u03011234");
    EXPECT_TRUE(adminPasswordCanSave(composed, decomposed));
    EXPECT_FALSE(adminPasswordMismatch(composed, decomposed));
    EXPECT_TRUE(adminPasswordMismatch(composed, QStringLiteral("x")));
    EXPECT_FALSE(adminPasswordMismatch(composed, QString()));
}

}  // namespace adminUserOrderTest
