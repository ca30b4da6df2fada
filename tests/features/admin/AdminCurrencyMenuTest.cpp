// The display currency in the console's frame: the currency menu and its rate line, where the
// scaffold shows it, and the refreshes of the quote by the refresh button and the container.

#include "features/admin/AdminConsoleTestSupport.h"

#include "app/admin/AdminCurrencyStore.h"
#include "features/admin/AdminContainer.h"
#include "features/admin/AdminCurrencyMenu.h"
#include "features/admin/AdminPages.h"
#include "features/admin/AdminScaffold.h"
#include "features/admin/kit/AdminKitButtons.h"
#include "features/admin/kit/AdminPageNames.h"

#include <QtWidgets/QMenu>

namespace adminCurrencyMenuTest {

using namespace admintest;
using namespace pennrook::features::admin;
using app::admin::AdminCurrencyStore;
using featuretest::eventually;
using featuretest::run;
using model::admin::AdminCurrency;

// Builds the body of a price reply with one quote. The price goes in without quotation marks, so
// it must be a valid JSON number: "16250" gives "price": 16250. With a null asOf the field is left
// out altogether, which is how a quote without a date is tested.
QByteArray quotesReply(const char* status, const char* price, const char* asOf = nullptr)
{
    // The quote's object stays open here so that asOf can still be appended; its closing brace
    // comes with the final "}]}".
    QString quote = QStringLiteral(R"({"symbol": "fx:USD", "currency": "IDR", "source": "fx", "status": "%1", "price": %2)")
                        .arg(QString::fromLatin1(status), QString::fromLatin1(price));
    if (asOf) quote += QStringLiteral(R"(, "asOf": "%1")").arg(QString::fromLatin1(asOf));
    return (QStringLiteral(R"({"quotes": [)") + quote + QStringLiteral("}]}")).toUtf8();
}

// A currency store over a fake price route, lent to the views through the console's bridge.
class AdminCurrencyViews : public ConsoleViewTest {
protected:
    // The fake route and the store read the members answer and clock through this at each call, so
    // a test changes the next reply or moves time on by plain assignment, without building the
    // store again.
    void SetUp() override
    {
        ConsoleViewTest::SetUp();
        open();
        prices = std::make_shared<FakeApp>(QStringLiteral("Pennrook"),
                                           [this](const app::admin::AdminConsoleRequest&) { return answer; });
        currencies = std::make_unique<AdminCurrencyStore>(prices, *defaults, [this] { return clock; });
        bridge.setCurrencies(currencies.get());
    }
    void TearDown() override
    {
        // The bridge was lent a raw pointer, so it lets go of the store before the store is
        // destroyed.
        bridge.setCurrencies(nullptr);
        currencies.reset();
        ConsoleViewTest::TearDown();
    }
    // Separators are skipped, so the sizes and lists the tests compare count only real entries.
    static QStringList actionTexts(QMenu* menu)
    {
        QStringList texts;
        for (QAction* a : menu->actions())
            if (!a->isSeparator()) texts << a->text();
        return texts;
    }
    // Looks an entry up by object name, since the rate entry's text changes with the quote. Gives
    // null when the menu has no such entry, as for the rate and the refresh while rupiah is
    // chosen.
    static QAction* action(QMenu* menu, const QString& name)
    {
        for (QAction* a : menu->actions())
            if (a->objectName() == name) return a;
        return nullptr;
    }

    // Declared before defaults, whose initialiser needs its path; in the reverse order of
    // destruction the directory also outlives them. Each test gets a new directory and so starts
    // with no stored choice or quote.
    QTemporaryDir dir;
    std::unique_ptr<platform::UserDefaults> defaults =
        std::make_unique<platform::UserDefaults>(dir.path() + QStringLiteral("/currency.json"));
    QDateTime clock = QDateTime(QDate(2025, 3, 10), QTime(12, 0), QTimeZone::utc());
    FakeApp::Answer answer{200, quotesReply("ok", "16250")};
    std::shared_ptr<FakeApp> prices;
    std::unique_ptr<AdminCurrencyStore> currencies;
};

TEST_F(AdminCurrencyViews, RateLineFollowsTheQuoteItsAgeAndTheLastFetch)
{
    struct Case {
        const char* name;
        FakeApp::Answer answer;
        qint64 secondsLater;  // the clock moved on after the fetch
        QString line;
    };
    // The clock stands at 10 March 2025 while the dates are from January, yet the second case
    // carries no "Last available rate". The mark therefore follows the time since the fetch (7 *
    // 3600 seconds in the third case) or a "stale" status, not the quote's own date.
    const Case cases[] = {
        {"fresh, no date", {200, quotesReply("ok", "16250")}, 0, QStringLiteral("1 USD = 16,250 IDR")},
        {"rounded, with a date", {200, quotesReply("ok", "16250.4", "2025-01-31T08:30:00Z")}, 0,
         QStringLiteral("1 USD = 16,250 IDR \u00b7 2025-01-31")},
        {"seven hours old", {200, quotesReply("ok", "16250.4", "2025-01-31T08:30:00Z")}, 7 * 3600,
         QStringLiteral("1 USD = 16,250 IDR \u00b7 2025-01-31 \u00b7 Last available rate")},
        {"stale, just fetched", {200, quotesReply("stale", "15990", "2025-01")}, 0,
         QStringLiteral("1 USD = 15,990 IDR \u00b7 2025-01 \u00b7 Last available rate")},
        {"never fetched", {500, R"({"error": "Internal"})"}, 0, QStringLiteral("USD exchange rate unavailable.")},
    };
    currencies->setCurrency(AdminCurrency::usd);
    for (const auto& c : cases) {
        // Removes what the case before left under the quote key. The last case expects no rate at
        // all and runs right after one that fetched 15990.
        defaults->remove(QString::fromLatin1(AdminCurrencyStore::kQuoteKey));
        auto store = std::make_unique<AdminCurrencyStore>(prices, *defaults, [this] { return clock; });
        answer = c.answer;
        const QDateTime start = clock;
        run(store->refresh(true));
        // Time moves only after the fetch has finished, so the quote's age is exactly
        // secondsLater.
        clock = clock.addSecs(c.secondsLater);
        EXPECT_EQ(AdminCurrencyMenu::rateLine(*store), c.line) << c.name;
        // Put back so that the seven hours of one case don't add to the next.
        clock = start;
    }

    // After a failure the older rate stays, marked.
    answer = {200, quotesReply("ok", "16250")};
    run(currencies->refresh(true));
    answer = {500, R"({"error": "Internal"})"};
    // The clock hasn't moved since the good fetch, so the mark expected below can come only from
    // the failure, not from age.
    run(currencies->refresh(true));
    EXPECT_EQ(AdminCurrencyMenu::rateLine(*currencies), QStringLiteral("1 USD = 16,250 IDR \u00b7 Last available rate"));
}

TEST_F(AdminCurrencyViews, RateLineSaysLoadingWhileTheFirstQuoteIsOnItsWay)
{
    prices->setDelay(40);
    currencies->setCurrency(AdminCurrency::usd);
    // The fetch is held rather than run to its end: the delayed reply is still out when the line
    // is read, and run() then waits for it.
    auto fetch = currencies->refresh(true);
    EXPECT_EQ(AdminCurrencyMenu::rateLine(*currencies), QStringLiteral("Loading USD exchange rate\u2026"));
    run(std::move(fetch));
    EXPECT_EQ(AdminCurrencyMenu::rateLine(*currencies), QStringLiteral("1 USD = 16,250 IDR"));
}

TEST_F(AdminCurrencyViews, MenuHoldsOnlyTheChoicesInRupiahAndTheRateAndRefreshInDollars)
{
    AdminCurrencyMenu button(*currencies);
    EXPECT_EQ(button.title(), QStringLiteral("IDR"));
    EXPECT_EQ(button.objectName(), QStringLiteral("admin-currency-picker"));
    EXPECT_EQ(button.accessibleName(), QStringLiteral("Admin display currency"));
    {
        std::unique_ptr<QMenu> menu(button.buildMenu(nullptr));
        EXPECT_EQ(actionTexts(menu.get()),
                  (QStringList{QStringLiteral("IDR \u00b7 Indonesian Rupiah"), QStringLiteral("USD \u00b7 US Dollar")}));
        EXPECT_TRUE(action(menu.get(), QStringLiteral("admin.currency.IDR"))->isChecked());
        // Choosing dollars keeps the choice and fetches nothing by itself.
        action(menu.get(), QStringLiteral("admin.currency.USD"))->trigger();
    }
    EXPECT_EQ(currencies->currency(), AdminCurrency::usd);
    EXPECT_EQ(defaults->stringValue(QString::fromLatin1(AdminCurrencyStore::kCurrencyKey)), QStringLiteral("USD"));
    EXPECT_EQ(button.title(), QStringLiteral("USD"));
    EXPECT_TRUE(prices->requests.isEmpty());

    // Built anew because the rate and refresh entries depend on the currency at the time of
    // building.
    std::unique_ptr<QMenu> menu(button.buildMenu(nullptr));
    // Two choices, the rate line and the refresh.
    EXPECT_EQ(actionTexts(menu.get()).size(), 4);
    QAction* rate = action(menu.get(), QStringLiteral("admin.currencyRate"));
    ASSERT_NE(rate, nullptr);
    EXPECT_FALSE(rate->isEnabled());
    EXPECT_EQ(rate->text(), QStringLiteral("USD exchange rate unavailable."));
    QAction* refresh = action(menu.get(), QStringLiteral("admin.currencyRefresh"));
    ASSERT_NE(refresh, nullptr);
    EXPECT_TRUE(refresh->isEnabled());
    // Two presses while the first fetch runs send one request.
    prices->setDelay(30);
    refresh->trigger();
    // A second menu built in mid-fetch shows the refresh disabled, while the next press goes to
    // the entry of the earlier menu.
    std::unique_ptr<QMenu> during(button.buildMenu(nullptr));
    EXPECT_FALSE(action(during.get(), QStringLiteral("admin.currencyRefresh"))->isEnabled());
    refresh->trigger();
    // The requests are counted and the quote is read only once the fetch is over; before that
    // there is no quote to dereference.
    EXPECT_TRUE(eventually([&] { return !currencies->isRefreshing(); }));
    EXPECT_EQ(prices->requests.size(), 1);
    EXPECT_EQ(currencies->quote()->price, 16250);
}

TEST_F(AdminCurrencyViews, ScaffoldShowsTheMenuOnlyOnThePagesWithMoney)
{
    const QList<AdminPage> withMoney{AdminPage::overview, AdminPage::users, AdminPage::revenue, AdminPage::transactions};
    // Walks every page, so a page that gains or loses the menu fails here until the list above
    // agrees.
    for (AdminPage page : allAdminPages()) {
        AdminScaffold scaffold(bridge, page);
        EXPECT_EQ(scaffold.currencyMenu() != nullptr, withMoney.contains(page)) << adminPageRawValue(page).toStdString();
    }
    // Without a currency store behind the console there is no menu at all.
    bridge.setCurrencies(nullptr);
    AdminScaffold revenue(bridge, AdminPage::revenue);
    EXPECT_EQ(revenue.currencyMenu(), nullptr);
}

TEST_F(AdminCurrencyViews, RefreshButtonFetchesTheQuoteAgainOnlyInDollars)
{
    AdminScaffold page(bridge, AdminPage::revenue);
    page.refreshButton()->click();
    // Both conditions are needed: before the click's refresh has started, isRefreshing() alone
    // could already be false.
    EXPECT_TRUE(eventually([&] { return !bridge.isRefreshing() && !console->builtIn->requests.isEmpty(); }));
    // A request that must not come can't be waited for, so the event loop runs a little longer to
    // let a late one show itself.
    QTest::qWait(20);
    EXPECT_TRUE(prices->requests.isEmpty());

    currencies->setCurrency(AdminCurrency::usd);
    // An unforced refresh still fetches here, as there is no quote yet; it sets the count of one
    // that the click must raise to two.
    run(currencies->refresh(false));
    ASSERT_EQ(prices->requests.size(), 1);
    // The quote is fresh, yet the button asks again.
    page.refreshButton()->click();
    EXPECT_TRUE(eventually([&] { return prices->requests.size() == 2; }));
}

TEST_F(AdminCurrencyViews, ContainerChecksTheQuoteOnArrivalAndWhenDollarsAreChosen)
{
    navigation().setAdminPage(AdminPage::revenue);
    AdminContainer container(bridge, navigation(), events(), session(), &makeAdminPageView, nullptr, [] { return false; });
    QTest::qWait(20);
    EXPECT_TRUE(prices->requests.isEmpty());  // rupiah: nothing to fetch
    currencies->setCurrency(AdminCurrency::usd);
    // Also waits for the fetch to end, so that the switching below meets a stored, fresh quote and
    // not one still on its way.
    EXPECT_TRUE(eventually([&] { return prices->requests.size() == 1 && !currencies->isRefreshing(); }));
    // Back and forth with a fresh quote fetches nothing more.
    currencies->setCurrency(AdminCurrency::idr);
    currencies->setCurrency(AdminCurrency::usd);
    QTest::qWait(20);
    EXPECT_EQ(prices->requests.size(), 1);
    // Lets the console's own refresh finish before the container goes out of scope.
    EXPECT_TRUE(eventually([&] { return !bridge.isRefreshing(); }));
}

}  // namespace adminCurrencyMenuTest
