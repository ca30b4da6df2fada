#include "model/admin/AdminUserFacts.h"

#include <QtCore/QTimeZone>

#include <gtest/gtest.h>

namespace adminUserFactsTest {

using namespace pennrook::model::admin;

const QDateTime kNow(QDate(2025, 3, 10), QTime(12, 0), QTimeZone::utc());

AdminUser account(const char* email, const char* name)
{
    AdminUser u;
    u.id = 42;
    u.email = QString::fromLatin1(email);
    u.username = QString::fromLatin1(name);
    return u;
}

TEST(AdminUserFacts, RowKeysNameTheAppExactly)
{
    AdminUser u = account("a@example.com", "anna");
    u.appID = QStringLiteral("pennrook-staging");
    EXPECT_EQ(adminUserRowKey(u), QStringLiteral("pennrook-staging:42"));
    const struct {
        const char* key;
        const char* app;
        std::optional<qint64> id;
    } cases[] = {
        {"pennrook:42", "pennrook", 42},   {"pennrook-staging:42", "pennrook-staging", 42},
        {"a:b:7", "a:b", 7},               {"pennrook:x", "pennrook", std::nullopt},
        {"pennrook:", "pennrook", std::nullopt}, {"pennrook:-3", "pennrook", std::nullopt},
        {"pennrook:+3", "pennrook", std::nullopt}, {"42", "", 42},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(adminRowKeyApp(QString::fromLatin1(c.key)), QString::fromLatin1(c.app));
        EXPECT_EQ(adminRowKeyId(QString::fromLatin1(c.key)), c.id);
    }
}

TEST(AdminUserFacts, TierPillAndLastSeenFollowTheClock)
{
    const QString later = kNow.addDays(3).toString(Qt::ISODate);
    const QString earlier = kNow.addDays(-3).toString(Qt::ISODate);
    struct Case {
        const char* name;
        std::function<void(AdminUser&)> set;
        AdminTier tier;
        const char* pill;
        const char* lastSeen;
    };
    const Case cases[] = {
        {"a new account", [](AdminUser&) {}, AdminTier::free, "Free", "Never seen"},
        {"premium until later", [&](AdminUser& u) { u.premiumUntil = later; }, AdminTier::premium, "Premium", "Never seen"},
        {"premium ended", [&](AdminUser& u) { u.premiumUntil = earlier; }, AdminTier::free, "Free", "Never seen"},
        {"premium canceled", [&](AdminUser& u) { u.premiumUntil = later; u.canceled = true; }, AdminTier::premium, "Canceled", "Never seen"},
        {"in a trial", [&](AdminUser& u) { u.trialEndsAt = later; }, AdminTier::trial, "Trial", "Never seen"},
        {"lifetime", [](AdminUser& u) { u.isLifetime = true; }, AdminTier::lifetime, "Lifetime", "Never seen"},
        {"an administrator", [](AdminUser& u) { u.isAdmin = true; u.isLifetime = true; }, AdminTier::admin, "Admin", "Never seen"},
        {"online", [](AdminUser& u) { u.isOnline = true; }, AdminTier::free, "Free", "Online now"},
        {"a paying customer without an account", [&](AdminUser& u) { u.email.clear(); u.premiumUntil = later; },
         AdminTier::premium, "Premium", "Active customer"},
        {"a lapsed customer without an account", [](AdminUser& u) { u.email.clear(); }, AdminTier::free, "Free", "Lapsed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdminUser u = account("a@example.com", "anna");
        c.set(u);
        EXPECT_EQ(adminUserTier(u, kNow), c.tier);
        EXPECT_EQ(adminPlanPillText(u, kNow, false), QString::fromLatin1(c.pill));
        EXPECT_EQ(adminLastSeenText(u, kNow), QString::fromLatin1(c.lastSeen));
    }
    AdminUser pro = account("a@example.com", "anna");
    pro.premiumUntil = later;
    EXPECT_EQ(adminPlanPillText(pro, kNow, true), QStringLiteral("Pro"));
    EXPECT_EQ(adminTierFilterTitle(AdminTier::premium, {false, true, false}), QStringLiteral("Premium / Pro"));
    EXPECT_EQ(adminTierFilterTitle(AdminTier::free, {false, true}), QStringLiteral("Free"));
}

TEST(AdminUserFacts, HandlesTitlesAndSupportIds)
{
    EXPECT_EQ(adminDeleteTitle(account("anna@example.com", "anna")), QStringLiteral("Delete @anna?"));
    EXPECT_EQ(adminDeleteTitle(account("", "anna")), QStringLiteral("Delete #anna?"));
    EXPECT_EQ(adminSupportIdLines({}), QStringList());
    EXPECT_EQ(adminSupportIdLines({QStringLiteral("A")}), (QStringList{"Support ID", "A"}));
    EXPECT_EQ(adminSupportIdLines({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("E")}),
              (QStringList{"Support IDs", "A", "B", "C", "and 2 more"}));
}

TEST(AdminUserFacts, CountRowsKeepTheKnownKindsFirst)
{
    const QMap<QString, qint64> counts{{QStringLiteral("zeta"), 1}, {QStringLiteral("bills"), 3}, {QStringLiteral("creditLines"), 0},
                                       {QStringLiteral("goals"), 2}, {QStringLiteral("alpha"), 5}};
    QStringList keys;
    for (const auto& row : adminCountRows(counts)) keys << row.key;
    EXPECT_EQ(keys, (QStringList{"creditLines", "bills", "goals", "alpha", "zeta"}));
    EXPECT_EQ(adminCountRows(counts).front(), (AdminCountRow{QStringLiteral("creditLines"), QStringLiteral("Cards"), 0}));
}

TEST(AdminUserFacts, ThePasswordHintTurnsRedOnlyOnAMismatch)
{
    const struct {
        const char* password;
        const char* confirm;
        bool error;
    } cases[] = {{"", "", false}, {"short", "", false}, {"long enough", "long enough", false}, {"long enough", "long enougH", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.confirm);
        EXPECT_EQ(adminPasswordHint(QString::fromLatin1(c.password), QString::fromLatin1(c.confirm)).isError, c.error);
    }
    // Canonically equal spellings agree.
    EXPECT_FALSE(adminPasswordHint(QString::fromUtf8("caf\xC3\xA9 au lait"), QString::fromUtf8("cafe\xCC\x81 au lait")).isError);
}

}  // namespace adminUserFactsTest
