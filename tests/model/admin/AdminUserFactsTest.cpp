/*
 * Checks the facts and texts the admin pages show about one user: row keys, tier, plan pill,
 * tooltips, fact cells, version and plan texts, the subscription card, count rows, the password
 * hint and the tier counts. Most tests start from a small account record, change a few fields and
 * compare the result with a table row. The functions that depend on time get the fixed instant
 * below, and dates are written relative to it or far from it. Expected dates are mostly built with
 * the same formatter the code uses, so these tests pin which date is shown and whether it has a
 * time, not its format.
 */
#include "model/admin/AdminUserFacts.h"

#include "model/admin/AdminAccounts.h"
#include "model/admin/AdminDates.h"

#include <QtCore/QTimeZone>

#include <gtest/gtest.h>

namespace adminUserFactsTest {

using namespace pennrook::model::admin;

// Noon UTC, passed to whatever compares dates. Strings derived from it are in UTC too, so the
// results do not change with the machine's time zone or the day of the run.
const QDateTime kNow(QDate(2025, 3, 10), QTime(12, 0), QTimeZone::utc());

// The id is a fixed 42, which the row key test relies on. An empty email is what makes the record
// a customer without an account, and the tests below use it that way.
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
    // The split is at the last colon, so "a:b:7" gives app "a:b" and id 7. The id part must be
    // plain digits: an empty part, a letter or a sign gives no id, while the app is still read. A
    // key without a colon has an empty app and is taken as the id.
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
    // Three days to either side of the fixed time, so the sign of the difference decides the tier
    // and no row sits on the boundary.
    const QString later = kNow.addDays(3).toString(Qt::ISODate);
    const QString earlier = kNow.addDays(-3).toString(Qt::ISODate);
    struct Case {
        const char* name;
        // Each row changes a fresh account through this function, so no row sees the changes of
        // another.
        std::function<void(AdminUser&)> set;
        AdminTier tier;
        const char* pill;
        const char* lastSeen;
    };
    // Admin wins over lifetime when both are set. Canceling changes the pill but not the tier,
    // since the paid time is still running. Without an email the last-seen text speaks of the
    // purchase instead: active while premium runs, lapsed when nothing does.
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
    // The last argument says whether the user's app calls its plan Pro. It changes the pill's word
    // and leaves the tier alone.
    EXPECT_EQ(adminPlanPillText(pro, kNow, true), QStringLiteral("Pro"));
    // The list has one flag per app. Here the apps disagree, so the title gives both names; the
    // free tier has one name whatever the flags are.
    EXPECT_EQ(adminTierFilterTitle(AdminTier::premium, {false, true, false}), QStringLiteral("Premium / Pro"));
    EXPECT_EQ(adminTierFilterTitle(AdminTier::free, {false, true}), QStringLiteral("Free"));
}

TEST(AdminUserFacts, PlanAndLastOnlineTooltips)
{
    const QString later = QStringLiteral("2025-03-13T09:30:00Z");
    // The %1 is filled in by each row with the plan's name. The date is joined on as text, with
    // its time, because the hour matters when a plan is about to end.
    const QString until = QStringLiteral("%1 until ") + adminDateTimeText(later, true) + QStringLiteral(", then Free");
    struct Case {
        const char* name;
        std::function<void(AdminUser&)> set;
        // The first flag says whether the app is still connected, the second whether it says Pro.
        // The second counts just when the first is true: an unknown app falls back to "Premium"
        // and gives no end date.
        bool known, pro;
        QString tip;
    };
    // The long tip needs three things at once: a cancellation, a connected app and premium that is
    // still running. A canceled lifetime plan has no end to name, and a canceled plan whose date
    // has passed is already Free, so both show the tier alone.
    const Case cases[] = {
        {"canceled, the product's app", [&](AdminUser& u) { u.premiumUntil = later; u.canceled = true; }, true, false,
         until.arg(QStringLiteral("Premium"))},
        {"canceled, an app saying Pro", [&](AdminUser& u) { u.premiumUntil = later; u.canceled = true; }, true, true,
         until.arg(QStringLiteral("Pro"))},
        {"canceled, an app no longer connected", [&](AdminUser& u) { u.premiumUntil = later; u.canceled = true; }, false, true,
         QStringLiteral("Premium")},
        {"paying, an app saying Pro", [&](AdminUser& u) { u.premiumUntil = later; }, true, true, QStringLiteral("Pro")},
        {"paying, an app no longer connected", [&](AdminUser& u) { u.premiumUntil = later; }, false, true, QStringLiteral("Premium")},
        {"canceled lifetime", [](AdminUser& u) { u.isLifetime = true; u.canceled = true; }, true, false, QStringLiteral("Lifetime")},
        {"canceled after it ended", [](AdminUser& u) { u.premiumUntil = QStringLiteral("2025-01-01T00:00:00Z"); u.canceled = true; },
         true, false, QStringLiteral("Free")},
        {"trial", [&](AdminUser& u) { u.trialEndsAt = later; }, true, true, QStringLiteral("Trial")},
        {"administrator", [](AdminUser& u) { u.isAdmin = true; }, false, false, QStringLiteral("Admin")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdminUser u = account("a@example.com", "anna");
        c.set(u);
        EXPECT_EQ(adminPlanPillTip(u, kNow, c.known, c.pro), c.tip);
    }

    AdminUser seen = account("a@example.com", "anna");
    EXPECT_EQ(adminLastSeenTip(seen), QStringLiteral("\u2014"));
    // A date that cannot be read is shown as a dash, just like a missing one, and not as raw text.
    seen.lastSeenAt = QStringLiteral("not a date");
    EXPECT_EQ(adminLastSeenTip(seen), QStringLiteral("\u2014"));
    seen.lastSeenAt = QStringLiteral("2025-03-09T08:15:00Z");
    EXPECT_EQ(adminLastSeenTip(seen), adminDateTimeText(seen.lastSeenAt, true));
    EXPECT_NE(adminLastSeenTip(seen), adminDateTimeText(seen.lastSeenAt, false));  // with the time
    // The online flag wins over the stored date, which is still set from above.
    seen.isOnline = true;
    EXPECT_EQ(adminLastSeenTip(seen), QStringLiteral("Online now"));
}

TEST(AdminUserFacts, HandlesTitlesAndSupportIds)
{
    // The sign in front tells the two kinds apart: @ for an account with an email, # for a
    // customer without one.
    EXPECT_EQ(adminDeleteTitle(account("anna@example.com", "anna")), QStringLiteral("Delete @anna?"));
    EXPECT_EQ(adminDeleteTitle(account("", "anna")), QStringLiteral("Delete #anna?"));
    // With no ids there is no heading either. Three ids are listed at most here and the rest are
    // counted, so five give three lines and "and 2 more".
    EXPECT_EQ(adminSupportIdLines({}), QStringList());
    EXPECT_EQ(adminSupportIdLines({QStringLiteral("A")}), (QStringList{"Support ID", "A"}));
    EXPECT_EQ(adminSupportIdLines({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("E")}),
              (QStringList{"Support IDs", "A", "B", "C", "and 2 more"}));
}

TEST(AdminUserFacts, CountRowsKeepTheKnownKindsFirst)
{
    // The map sorts by key, so the rows arrive as alpha, bills, creditLines, goals, zeta. The
    // expected order can therefore come only from the ranking of known kinds, with the unknown
    // ones sorted after them. A count of zero keeps its row.
    const QMap<QString, qint64> counts{{QStringLiteral("zeta"), 1}, {QStringLiteral("bills"), 3}, {QStringLiteral("creditLines"), 0},
                                       {QStringLiteral("goals"), 2}, {QStringLiteral("alpha"), 5}};
    QStringList keys;
    for (const auto& row : adminCountRows(counts)) keys << row.key;
    EXPECT_EQ(keys, (QStringList{"creditLines", "bills", "goals", "alpha", "zeta"}));
    EXPECT_EQ(adminCountRows(counts).front(), (AdminCountRow{QStringLiteral("creditLines"), QStringLiteral("Cards"), 0}));
    // The rest by code point, as the error log's context rows: U+FF61 before U+1F600.
    keys.clear();
    // The map's own order is by UTF-16 unit and puts the emoji first, because its leading
    // surrogate, D83D, is below FF61. By code point 1F600 is the larger, so the rows have to be
    // sorted again.
    for (const auto& row : adminCountRows({{QStringLiteral("\U0001F600"), 1}, {QStringLiteral("\uFF61"), 2}})) keys << row.key;
    EXPECT_EQ(keys, (QStringList{QStringLiteral("\uFF61"), QStringLiteral("\U0001F600")}));
}

TEST(AdminUserFacts, ThePasswordHintTurnsRedOnlyOnAMismatch)
{
    // An empty confirmation is not a mismatch, so the hint stays calm until something is typed
    // there. A short password is not marked red either. The last pair differs in the case of one
    // letter, which is enough.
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


// The facts follow the kind of person: an account, an observed customer, a purchase-only one.
TEST(AdminUserFacts, TheFactsFollowTheKindOfPerson)
{
    // Joining the labels checks their number, order and wording in one comparison.
    const auto labels = [](const QList<AdminFactCell>& cells) {
        QStringList out;
        for (const AdminFactCell& c : cells) out << c.label;
        return out.join(u'|');
    };
    AdminUser acc = account("a@example.com", "anna");
    acc.createdAt = QStringLiteral("2025-01-05T10:00:00Z");
    // Earlier than the creation date, so the two can be told apart when the joined date is checked
    // below.
    acc.firstSeenAt = QStringLiteral("2024-12-01T10:00:00Z");
    acc.platform = QStringLiteral("ios");
    acc.dataSizeBytes = 2048;
    // Neither customer has an email. This one carries what was observed of the app, such as a
    // version and an installation count, whereas the buyer below has just a creation date, and so
    // gets two cells instead of eight.
    AdminUser observed = account("", "7f3a");
    observed.firstSeenAt = QStringLiteral("2024-12-01T10:00:00Z");
    observed.appVersion = QStringLiteral("2.1");
    observed.status = QStringLiteral("yearly");
    observed.installationCount = 3;
    observed.country = QStringLiteral("IDN");
    AdminUser buyer = account("", "9001");
    buyer.createdAt = QStringLiteral("2025-02-01T10:00:00Z");
    const struct {
        const char* what;
        AdminUser user;
        AdminPersonKind kind;
        const char* labels;
    } cases[] = {
        {"account", acc, AdminPersonKind::account, "Joined|Last seen|Synced data|Data updated|App version|Platform"},
        {"observed", observed, AdminPersonKind::observed,
         "First observed|Last seen|App version|iOS version|Pro plan|First paid|Observed installations|Country"},
        {"purchase only", buyer, AdminPersonKind::purchaseOnly, "First purchase|Customer number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(adminPersonKind(c.user), c.kind);
        EXPECT_EQ(labels(adminUserFactCells(c.user, std::nullopt, kNow)), QString::fromLatin1(c.labels));
    }

    // An account with a first-seen date joined on it; without a detail the record speaks.
    QList<AdminFactCell> cells = adminUserFactCells(acc, std::nullopt, kNow);
    // The cells are read by position, in the order of the labels checked above. 2048 bytes give 2
    // KB, so the unit is 1024. A missing date shows a dash, while a missing version says so in
    // words and carries a help text.
    EXPECT_EQ(cells[0].value, adminDateTimeText(acc.firstSeenAt, false));
    EXPECT_EQ(cells[1].value, QStringLiteral("\u2014"));  // never seen
    EXPECT_EQ(cells[2].value, QStringLiteral("2 KB"));
    EXPECT_EQ(cells[3].value, QStringLiteral("\u2014"));
    EXPECT_EQ(cells[4].value, QStringLiteral("Not available"));
    EXPECT_FALSE(cells[4].help.isEmpty());
    EXPECT_EQ(cells[5].value, QStringLiteral("iOS"));
    // The detail's values come first where it has them.
    AdminUserDetail detail;
    // Differs from the record's platform, so the cell shows which of the two was read.
    detail.platform = QStringLiteral("android");
    // The spaces are trimmed, and with no version in the detail the build stands alone.
    detail.appBuild = QStringLiteral(" 210 ");
    detail.dataUpdatedAt = QStringLiteral("2025-03-01T08:30:00Z");
    detail.lastSeenAt = QStringLiteral("2025-03-09T08:30:00Z");
    cells = adminUserFactCells(acc, detail, kNow);
    EXPECT_EQ(cells[1].value, adminDateTimeText(detail.lastSeenAt, true));
    EXPECT_EQ(cells[2].value, QStringLiteral("2 KB"));  // the detail has no size
    EXPECT_EQ(cells[3].value, adminDateTimeText(detail.dataUpdatedAt, true));
    EXPECT_EQ(cells[4].value, QStringLiteral("Build 210"));
    EXPECT_EQ(cells[5].value, QStringLiteral("Android"));
    // Online: the account's last seen says so in green; a buyer's number turns green instead.
    acc.isOnline = true;
    // The detail still holds a last-seen date, and the online flag wins over it. The third member
    // is the green mark.
    EXPECT_EQ(adminUserFactCells(acc, detail, kNow)[1], (AdminFactCell{QStringLiteral("Last seen"), QStringLiteral("Online now"), true}));
    buyer.isOnline = true;
    cells = adminUserFactCells(buyer, std::nullopt, kNow);
    EXPECT_EQ(cells[0].value, adminDateTimeText(buyer.createdAt, false));
    // The number comes from the user name, 9001, not from the id, which is 42 for this record too.
    EXPECT_EQ(cells[1], (AdminFactCell{QStringLiteral("Customer number"), QStringLiteral("#9001"), true}));
    // The observed customer's own values.
    cells = adminUserFactCells(observed, std::nullopt, kNow);
    EXPECT_EQ(cells[2].value, QStringLiteral("2.1"));
    EXPECT_EQ(cells[3].value, QStringLiteral("Not available"));
    // The status "yearly" is turned into a plan name. The first payment is unset and shows a dash,
    // but the unset iOS version says "Not available", so the fallback differs by cell.
    EXPECT_EQ(cells[4].value, QStringLiteral("Pro Yearly"));
    EXPECT_EQ(cells[5].value, QStringLiteral("\u2014"));
    EXPECT_EQ(cells[6].value, QStringLiteral("3"));
    EXPECT_NE(cells[7].value, QStringLiteral("Not available"));  // IDN is a known country
    // A code that names no country falls back to the same words as a missing value and is not
    // shown as it is.
    observed.country = QStringLiteral("XX");
    EXPECT_EQ(adminUserFactCells(observed, std::nullopt, kNow)[7].value, QStringLiteral("Not available"));
}

TEST(AdminUserFacts, VersionAndPlanTexts)
{
    // The same version and build go into a record and a detail, because the two are read
    // differently. The record's text is not trimmed: a build of one space gives "( )". The detail
    // is trimmed first, so that build disappears. With an empty version the record gives up, while
    // the detail still names the build.
    const struct {
        std::optional<QString> version, build;
        const char* user;    // the record's text
        const char* detail;  // the detail's (trimmed) text
    } versions[] = {
        {std::nullopt, std::nullopt, "Not available", "Not available"},
        {QStringLiteral("1.4"), std::nullopt, "1.4", "1.4"},
        {QStringLiteral("1.4"), QStringLiteral("210"), "1.4 (210)", "1.4 (210)"},
        {QStringLiteral(""), QStringLiteral("210"), "Not available", "Build 210"},
        {QStringLiteral(" 1.4\n"), QStringLiteral(" "), " 1.4\n ( )", "1.4"},
    };
    for (const auto& c : versions) {
        AdminUser u;
        u.appVersion = c.version;
        u.appBuild = c.build;
        AdminUserDetail d;
        d.appVersion = c.version;
        d.appBuild = c.build;
        EXPECT_EQ(adminUserAppVersionText(u), QString::fromLatin1(c.user));
        EXPECT_EQ(adminDetailAppVersionText(d), QString::fromLatin1(c.detail));
    }
    const QString later = kNow.addDays(3).toString(Qt::ISODate);
    // A known status decides the plan before any date does: "expired" stays Expired although
    // premium runs for three more days. The match is case-sensitive, so "Monthly" is unknown and
    // the date decides. Without a status, a running premium is called Pro for a customer without
    // an email and Premium for an account.
    const struct {
        const char* status;
        const char* email;
        bool premium;
        const char* plan;
    } plans[] = {
        {"monthly", "", false, "Pro Monthly"}, {"yearly", "", false, "Pro Yearly"}, {"lifetime", "", false, "Lifetime"},
        {"trial", "", false, "Trial"},         {"expired", "", true, "Expired"},    {"Monthly", "", true, "Pro"},
        {nullptr, "", true, "Pro"},            {nullptr, "a@example.com", true, "Premium"}, {nullptr, "", false, "Free"},
        // A plan an administrator granted: named as such, whatever the dates say.
        {"admin_premium", "a@example.com", false, "Pro (admin)"},    {"admin_lifetime", "a@example.com", false, "Lifetime (admin)"},
        {"admin_premium", "", true, "Pro (admin)"},
    };
    for (const auto& c : plans) {
        SCOPED_TRACE(c.plan);
        AdminUser u = account(c.email, "x");
        // A null pointer leaves the status unset, which is a different case from an empty string.
        if (c.status) u.status = QString::fromLatin1(c.status);
        if (c.premium) u.premiumUntil = later;
        EXPECT_EQ(adminUserPlanText(u, kNow), QString::fromLatin1(c.plan));
    }
}

TEST(AdminUserFacts, TheSubscriptionCardsSymbolPillAndStatus)
{
    using C = AdminSubscriptionColor;
    // One second is enough to count as ended.
    const QString past = kNow.addSecs(-1).toString(Qt::ISODate);
    const QString ahead = kNow.addDays(20).toString(Qt::ISODate);
    // The three flags have three states, and an empty one means the server did not say. That
    // differs from false: an unknown renewal gives no pill, a refused one gives "Expires".
    const auto sub = [](const char* tier, std::optional<QString> until, std::optional<bool> expired, std::optional<bool> renew,
                        std::optional<bool> canceled) {
        AdminUserHistory::Subscription s;
        s.tier = QString::fromLatin1(tier);
        s.until = std::move(until);
        s.isExpired = expired;
        s.willRenew = renew;
        s.canceled = canceled;
        return s;
    };
    // Wrapped in an optional so that a row can also expect no pill at all.
    const auto pill = [](const char* text, C color) { return std::optional(AdminSubscriptionPill{QString::fromLatin1(text), color}); };
    // Both forms are needed, since the status shows the day alone for a renewal or the end of a
    // trial, but the time as well for an expiry or a cancellation.
    const QString aheadDay = adminDateTimeText(ahead, false);
    const QString aheadTime = adminDateTimeText(ahead, true);
    // The rows show which fact wins. A lifetime plan ignores a past end date and reads "Never
    // expires", yet an expired flag still turns its tile pink. A passed date means expired even
    // with no flag and with renewal on. A trial stays a trial when canceled, and a cancellation
    // beats a renewal that is still flagged.
    const struct {
        const char* what;
        AdminUserHistory::Subscription s;
        const char* symbol;
        C tile;
        std::optional<AdminSubscriptionPill> pill;
        QString status;
    } cases[] = {
        {"lifetime", sub("lifetime", past, std::nullopt, std::nullopt, std::nullopt), "infinity", C::green,
         pill("Lifetime", C::purple), QStringLiteral("Never expires")},
        {"lifetime flagged expired", sub("lifetime", std::nullopt, true, std::nullopt, std::nullopt), "infinity", C::pink,
         pill("Lifetime", C::purple), QStringLiteral("Never expires")},
        {"ended a second ago", sub("premium", past, std::nullopt, true, std::nullopt), "xmark.circle.fill", C::pink,
         pill("Expired", C::pink), QStringLiteral("Expired ") + adminDateTimeText(past, true)},
        {"trial", sub("trial", ahead, std::nullopt, true, true), "timer", C::orange, pill("Trial", C::orange),
         QStringLiteral("Trial ends ") + aheadDay},
        {"canceled, renewal still flagged", sub("premium", ahead, false, true, true), "arrow.triangle.2.circlepath", C::orange,
         pill("Canceled", C::orange), QStringLiteral("Canceled, ends ") + aheadTime},
        {"renews", sub("premium", ahead, std::nullopt, true, false), "arrow.triangle.2.circlepath", C::green,
         pill("Auto-renew on", C::green), QStringLiteral("Renews ") + aheadDay},
        {"will not renew", sub("premium", ahead, std::nullopt, false, std::nullopt), "checkmark.circle.fill", C::green,
         pill("Expires", C::grey), QStringLiteral("Expires ") + aheadTime},
        {"renewal unknown", sub("premium", ahead, std::nullopt, std::nullopt, std::nullopt), "checkmark.circle.fill", C::green,
         std::nullopt, QStringLiteral("Expires ") + aheadTime},
        {"no end date", sub("premium", std::nullopt, std::nullopt, std::nullopt, std::nullopt), "checkmark.circle.fill",
         C::green, std::nullopt, QStringLiteral("Expires \u2014")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const AdminSubscriptionCard card = adminSubscriptionCard(c.s, false, kNow);
        EXPECT_EQ(card.symbol, QString::fromLatin1(c.symbol));
        EXPECT_EQ(card.tile, c.tile);
        EXPECT_EQ(card.pill, c.pill);
        EXPECT_EQ(card.status, c.status);
    }

    // The title: the product, else the tier in title case; an app calling its plan "Pro" says so.
    const struct {
        const char* tier;
        std::optional<QString> product;
        bool pro;
        const char* title;
    } titles[] = {
        {"premium", std::nullopt, false, "Premium"},
        {"family plan", std::nullopt, false, "Family Plan"},
        {"premium", QStringLiteral("Premium Lifetime"), false, "Premium Lifetime"},
        {"premium", QStringLiteral("Premium Lifetime"), true, "Lifetime"},
        {"premium", QStringLiteral("Premium Yearly"), true, "Pro Yearly"},
        {"premium", std::nullopt, true, "Pro"},
        {"premium", QStringLiteral("premium yearly"), true, "premium yearly"},
    };
    for (const auto& c : titles) {
        SCOPED_TRACE(c.title);
        AdminUserHistory::Subscription s;
        s.tier = QString::fromLatin1(c.tier);
        s.productName = c.product;
        EXPECT_EQ(adminSubscriptionCard(s, c.pro, kNow).title, QString::fromLatin1(c.title));
    }
}

TEST(AdminUserFacts, TierCountsReadTheEndDatesInEveryServerForm)
{
    // kNow is 2025-03-10 12:00 UTC.
    struct Case {
        const char* what;
        const char* premiumUntil;
        bool premium;
    };
    // The row with an offset is 12:30:00.250 in UTC, half an hour after the fixed time. A time
    // without a zone is read as UTC, and a day without a time is accepted too. Text that is not a
    // date counts as no premium, so the user lands in the free count.
    const Case cases[] = {
        {"a later instant in UTC", "2025-03-10T12:00:01Z", true},
        {"an earlier one", "2025-03-10T11:59:59Z", false},
        {"with a fraction and an offset", "2025-03-10T19:30:00.250+07:00", true},
        {"a zone-less UTC time", "2025-03-11 00:00:00", true},
        {"a bare later day", "2025-04-01", true},
        {"a bare earlier day", "2025-03-01", false},
        {"unreadable", "next week", false},
        {"empty", "", false},
    };
    for (const Case& c : cases) {
        AdminUser u = account("a@example.com", "anna");
        u.premiumUntil = QString::fromLatin1(c.premiumUntil);
        // The list holds one user, so the total is 1 and exactly one of the premium and free
        // counts must be 1. A user counted twice, or in neither, would fail.
        const AdminTierCounts counts = tierCountsFromUsers({u}, kNow);
        EXPECT_EQ(counts.total, 1) << c.what;
        EXPECT_EQ(counts.premium, c.premium ? 1 : 0) << c.what;
        EXPECT_EQ(counts.free, c.premium ? 0 : 1) << c.what;
    }
}

}  // namespace adminUserFactsTest
