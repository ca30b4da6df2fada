/*
 * Checks how a link from a widget becomes a place in the application. appLinkParts() turns away
 * other schemes and splits the rest, then appLinkTarget() names the place. They are separate steps
 * because a link can belong to the application and still name no place.
 */
#include "app/AppLink.h"

#include <gtest/gtest.h>

namespace appLinkTest {

using pennrook::app::AppLink;
using pennrook::app::appLinkParts;
using pennrook::app::appLinkTarget;
using Target = AppLink::Target;

namespace {

const QString kScheme = QStringLiteral("pennrook-widget");

// Runs both steps; a foreign scheme and an unknown place both come out as nullopt, so the test
// below cannot tell them apart.
std::optional<AppLink> target(const char* link)
{
    const auto parts = appLinkParts(QUrl(QString::fromUtf8(link)), kScheme);
    return parts ? appLinkTarget(*parts) : std::nullopt;
}

}  // namespace

TEST(AppLink, TheGrammarNamesPlacesOnly)
{
    // A leading "open" may be left out, escapes are decoded ("a%20b" gives "a b"), a card without
    // an id means the list of cards, and parts beyond the place are ignored.
    const struct {
        const char* link;
        std::optional<AppLink> expected;
    } cases[] = {
        {"pennrook-widget://open/card/debit-1", AppLink{Target::card, QStringLiteral("debit-1")}},
        {"pennrook-widget://card/debit-1", AppLink{Target::card, QStringLiteral("debit-1")}},
        {"pennrook-widget://open/card/a%20b", AppLink{Target::card, QStringLiteral("a b")}},
        {"pennrook-widget://open/card", AppLink{Target::cards, {}}},
        {"pennrook-widget://bills", AppLink{Target::bills, {}}},
        {"pennrook-widget://open/bills", AppLink{Target::bills, {}}},
        {"pennrook-widget://open/spending", AppLink{Target::spending, {}}},
        {"pennrook-widget://spending", AppLink{Target::spending, {}}},
        {"pennrook-widget://dashboard", AppLink{Target::dashboard, {}}},
        {"pennrook-widget://budget/extra/parts", AppLink{Target::budget, {}}},
        {"pennrook-widget://add", AppLink{Target::add, {}}},
        {"pennrook-widget://cards", AppLink{Target::cards, {}}},
        // No host: the first part is empty.
        {"pennrook-widget:///bills", std::nullopt},
        {"pennrook-widget://open", std::nullopt},
        {"pennrook-widget://open/", std::nullopt},
        {"pennrook-widget://settings", std::nullopt},
        // Nothing that changes data is a link.
        {"pennrook-widget://markPaid/bill:b1", std::nullopt},
        {"pennrook-widget://open/markPaid/card:c1", std::nullopt},
    };
    // Prints the link on failure, since the cases share one line.
    for (const auto& c : cases) EXPECT_EQ(target(c.link), c.expected) << c.link;
}

TEST(AppLink, LinksOfAnotherSchemeAreNotOurs)
{
    EXPECT_FALSE(appLinkParts(QUrl(QStringLiteral("https://bills")), kScheme));
    // Without a scheme, a bare word is not a link of ours even when it spells a place.
    EXPECT_FALSE(appLinkParts(QUrl(QStringLiteral("bills")), kScheme));
    // A link of our scheme without a place is still ours: it brings the application forward.
    EXPECT_EQ(appLinkParts(QUrl(QStringLiteral("pennrook-widget://open")), kScheme), QStringList());
}

}  // namespace appLinkTest
