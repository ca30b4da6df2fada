// How the areas come together: each registers its pages, sheets and the services it lends, every
// route and service has exactly one owner whatever the order, and a registry that lacks a service
// or has one claimed twice is refused (the program then does not start).

#include "program/Composition.h"
#include "ui/page/Registry.h"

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
        {"service.cardTransactionForm", "cards"},
        {"service.paintCardFace", "cards"},
        {"page.transactions", "transactions"},
        {"newTransaction", "transactions"},
        {"form.transaction", "transactions"},
        {"sheet.transaction", "transactions"},
        {"sheet.editTransaction", "transactions"},
        {"sheet.newTransaction", "transactions"},
        {"service.openTransactionDetail", "transactions"},
        {"service.receiptsFolder", "transactions"},
        {"service.captureRecord", "capture"},
        {"service.exchangeRateSheet", "currency"},
        {"service.currencyPicker", "currency"},
        {"service.attachCurrencyPicker", "currency"},
        {"service.openCurrencyHoldings", "currency"},
        {"service.usesMultipleCurrencies", "currency"},
        {"service.addCategorySheet", "categories"},
        {"service.categoryFilterSheet", "categories"},
        {"service.entryForm", "spending"},
        {"service.openComparison", "spending"},
        {"service.lotForm", "assets"},
        {"service.plainAssetTransferForm", "assets"},
        {"service.loginScreen", "login"},
        {"page.budget", "budgets"},
        {"sheet.budgetCategory", "budgets"},
        // What settings reaches of the areas.
        {"service.cardForm", "cards"},
        {"service.cardFaceView", "cards"},
        {"service.exchangeRateSheetIn", "currency"},
        {"service.currencyPickerIn", "currency"},
        {"service.categoryManager", "categories"},
        {"service.lockScreen", "shell"},
        {"service.widgetsSettings", "widgetexport"},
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
        r.provide(&pennrook::features::transactions::FormServices::loginScreen, "loginScreen",
                  [](app::SignIn&, QWidget*) -> QWidget* { return nullptr; });
    });
    const auto verified = registry.verify();
    ASSERT_FALSE(verified.has_value());
    EXPECT_EQ(verified.error().problems,
              (QStringList{QStringLiteral("page.transactions is registered by both transactions and impostor"),
                           QStringLiteral("service.loginScreen is registered by both login and impostor")}));
    // The first owner keeps its route.
    EXPECT_EQ(registry.owners().value(QStringLiteral("page.transactions")), QStringLiteral("transactions"));
    ASSERT_TRUE(registry.services().loginScreen);
}

TEST(AreaRegistry, ARegistryMissingAServiceIsRefused)
{
    // Each area left out, and a service the others need from it.
    const struct {
        const char* area;
        const char* missing;
    } cases[] = {
        {"cards", "service.cardTransactionForm is provided by no area"},
        {"cards", "service.paintCardFace is provided by no area"},
        {"currency", "service.exchangeRateSheet is provided by no area"},
        {"currency", "service.usesMultipleCurrencies is provided by no area"},
        {"categories", "service.addCategorySheet is provided by no area"},
        {"spending", "service.entryForm is provided by no area"},
        {"transactions", "service.openTransactionDetail is provided by no area"},
        {"assets", "service.lotForm is provided by no area"},
        {"login", "service.loginScreen is provided by no area"},
        {"cards", "service.cardForm is provided by no area"},
        {"currency", "service.currencyPickerIn is provided by no area"},
        {"categories", "service.categoryManager is provided by no area"},
        {"shell", "service.lockScreen is provided by no area"},
        {"cards", "service.debitTransferSheet is provided by no area"},
        {"widgetexport", "service.widgetsSettings is provided by no area"},
    };
    for (const auto& c : cases) {
        const Registry registry = registeredInOrder(everyAreaBut(c.area));
        const auto verified = registry.verify();
        ASSERT_FALSE(verified.has_value()) << c.area;
        EXPECT_TRUE(verified.error().problems.contains(QLatin1String(c.missing))) << c.area << "\n"
                                                                                  << verified.error().message().toStdString();
    }
    // Nothing registered at all: every service is missing, and none stands in.
    const auto empty = Registry().verify();
    ASSERT_FALSE(empty.has_value());
    EXPECT_EQ(empty.error().problems.size(), 24);
}

TEST(AreaRegistry, TheProgramsRegistryIsTheOneTheViewsRead)
{
    const auto registered = program::registerAreas();
    ASSERT_TRUE(registered.has_value()) << registered.error().message().toStdString();
    const Registry& active = Registry::active();
    EXPECT_TRUE(active.page(app::Page::transactions));
    EXPECT_TRUE(active.services().loginScreen);
    EXPECT_TRUE(active.page(app::Page::bills));
    EXPECT_TRUE(active.page(app::Page::goals));
    EXPECT_TRUE(active.page(app::Page::captureInbox));
    EXPECT_TRUE(active.captureSheet());
    // Registering again changes nothing.
    EXPECT_TRUE(program::registerAreas().has_value());
    EXPECT_EQ(&Registry::active(), &active);
}

}  // namespace areaRegistryTest
