// How the areas come together: each registers its pages, sheets and the services it lends, every
// route and service has exactly one owner whatever the order, and a registry that lacks a service
// or has one claimed twice is refused (the program then does not start).

#include "program/Composition.h"
#include "ui/page/Registry.h"
#include "ui/page/services/LoginServices.h"
#include "ui/page/services/TransactionServices.h"

#include <QtWidgets/QWidget>

#include <algorithm>
#include <vector>

namespace areaRegistryTest {

using pennrook::features::Registry;
namespace app = pennrook::app;
namespace program = pennrook::program;

namespace {

Registry registeredInOrder(const std::vector<program::Area>& order)
{
    Registry registry;
    for (const program::Area& area : order) registry.addArea(QString::fromLatin1(area.name), area.registerArea);
    return registry;
}

// A sign-in screen of nobody's: what a second claim or a test's stand-in provides.
class StandInLogin final : public pennrook::features::LoginServices {
public:
    QWidget* loginScreen(app::SignIn&, QWidget*) const override { return nullptr; }
};

std::vector<program::Area> everyAreaBut(const char* left)
{
    std::vector<program::Area> kept;
    for (const program::Area& area : program::areas())
        if (QLatin1StringView(area.name) != QLatin1StringView(left)) kept.push_back(area);
    return kept;
}

}  // namespace

TEST(AreaRegistry, EveryRouteAndServiceHasExactlyOneOwnerWhateverTheOrder)
{
    Registry registry;
    const auto registered = program::registerEveryArea(registry);
    ASSERT_TRUE(registered.has_value()) << registered.error().message().toStdString();

    // A sample of the routes and services, each with the area that owns it.
    const struct {
        const char* route;
        const char* owner;
    } owned[] = {
        {"page.creditCards", "cards"},
        {"page.debitCards", "cards"},
        {"page.otherCards", "cards"},
        {"form.card", "cards"},
        {"edit.card", "cards"},
        {"service.cards", "cards"},
        {"page.transactions", "transactions"},
        {"newTransaction", "transactions"},
        {"form.transaction", "transactions"},
        {"sheet.transaction", "transactions"},
        {"sheet.editTransaction", "transactions"},
        {"sheet.newTransaction", "transactions"},
        {"service.transactions", "transactions"},
        {"service.capture", "capture"},
        {"service.currency", "currency"},
        {"service.categories", "categories"},
        {"service.spending", "spending"},
        {"service.assets", "assets"},
        {"service.login", "login"},
        {"page.budget", "budgets"},
        {"sheet.budgetCategory", "budgets"},
        // What settings reaches of the areas besides those.
        {"service.shell", "shell"},
        {"service.widgetExport", "widgetexport"},
        {"page.bills", "bills"},
        {"form.bill", "bills"},
        {"form.asset", "assets"},
        {"edit.asset", "assets"},
        {"capture", "capture"},
        {"page.captureInbox", "capture"},
    };
    for (const auto& o : owned)
        EXPECT_EQ(registry.owners().value(QLatin1String(o.route)), QLatin1String(o.owner)) << o.route;
    // Registered the other way round, every route has the same owner.
    std::vector<program::Area> reversed(program::areas().begin(), program::areas().end());
    std::reverse(reversed.begin(), reversed.end());
    const Registry backwards = registeredInOrder(reversed);
    EXPECT_TRUE(backwards.verify().has_value());
    EXPECT_EQ(backwards.owners(), registry.owners());
}

TEST(AreaRegistry, ARouteOrServiceClaimedTwiceIsRefused)
{
    Registry registry;
    ASSERT_TRUE(program::registerEveryArea(registry).has_value());
    registry.addArea(QStringLiteral("impostor"), [](Registry& r) {
        r.addPage(app::Page::transactions, [](app::AreaContext&, app::DocumentView&, QWidget*) -> QWidget* {
            return nullptr;
        });
        r.provide<pennrook::features::LoginServices>(std::make_shared<StandInLogin>());
    });
    const auto verified = registry.verify();
    ASSERT_FALSE(verified.has_value());
    EXPECT_EQ(verified.error().problems,
              (QStringList{QStringLiteral("page.transactions is registered by both transactions and impostor"),
                           QStringLiteral("service.login is registered by both login and impostor")}));
    // The first owner keeps its route and its service.
    EXPECT_EQ(registry.owners().value(QStringLiteral("page.transactions")), QStringLiteral("transactions"));
    ASSERT_TRUE(registry.services().login());
    EXPECT_FALSE(dynamic_cast<const StandInLogin*>(registry.services().login()));
}

TEST(AreaRegistry, ARegistryMissingAServiceIsRefused)
{
    // Each area left out, and a service the others need from it.
    const struct {
        const char* area;
        const char* missing;
    } cases[] = {
        {"cards", "service.cards is provided by no area"},
        {"currency", "service.currency is provided by no area"},
        {"categories", "service.categories is provided by no area"},
        {"spending", "service.spending is provided by no area"},
        {"transactions", "service.transactions is provided by no area"},
        {"assets", "service.assets is provided by no area"},
        {"login", "service.login is provided by no area"},
        {"shell", "service.shell is provided by no area"},
        {"widgetexport", "service.widgetExport is provided by no area"},
    };
    for (const auto& c : cases) {
        const Registry registry = registeredInOrder(everyAreaBut(c.area));
        const auto verified = registry.verify();
        ASSERT_FALSE(verified.has_value()) << c.area;
        EXPECT_TRUE(verified.error().problems.contains(QLatin1String(c.missing))) << c.area << "\n"
                                                                                  << verified.error().message().toStdString();
    }
    // Without the capture area there are no capture records, which a detail sheet does without.
    EXPECT_TRUE(registeredInOrder(everyAreaBut("capture")).verify().has_value());
    // Nothing registered at all: every service but the capture records is missing, and none stands in.
    const auto empty = Registry().verify();
    ASSERT_FALSE(empty.has_value());
    EXPECT_EQ(empty.error().problems.size(), 9);
}

TEST(AreaRegistry, AReplacedServiceStandsInForItsOwnerInTheCopyOnly)
{
    Registry registry;
    ASSERT_TRUE(program::registerEveryArea(registry).has_value());
    const auto* login = registry.services().login();
    const auto* transactions = registry.services().transactions();
    const Registry replaced = registry.replacing<pennrook::features::LoginServices>(std::make_shared<StandInLogin>());
    EXPECT_TRUE(dynamic_cast<const StandInLogin*>(replaced.services().login()));
    // The other services and the routes are the registry's own; the original keeps its login.
    EXPECT_EQ(replaced.services().transactions(), transactions);
    EXPECT_EQ(replaced.owners(), registry.owners());
    EXPECT_EQ(registry.services().login(), login);
    EXPECT_TRUE(replaced.verify().has_value());
}

TEST(AreaRegistry, TheProgramsRegistryIsTheOneTheViewsRead)
{
    const auto registered = program::registerAreas();
    ASSERT_TRUE(registered.has_value()) << registered.error().message().toStdString();
    const Registry& active = Registry::active();
    EXPECT_TRUE(active.page(app::Page::transactions));
    EXPECT_TRUE(active.services().login());
    EXPECT_TRUE(active.page(app::Page::bills));
    EXPECT_TRUE(active.page(app::Page::goals));
    EXPECT_TRUE(active.page(app::Page::captureInbox));
    EXPECT_TRUE(active.captureSheet());
    // Registering again changes nothing.
    EXPECT_TRUE(program::registerAreas().has_value());
    EXPECT_EQ(&Registry::active(), &active);
}

}  // namespace areaRegistryTest
