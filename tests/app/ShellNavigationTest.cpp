// The application model's navigation: pages and their order, the start page, sheet identities,
// the guards of navigation, what closes when the app locks, links and routes.

#include "AppModelTestSupport.h"

#include "interface/AdminPage.h"
#include "interface/FirstStep.h"
#include "interface/Page.h"
#include "interface/SheetRoute.h"
#include "platform/UserDefaults.h"
#include "server/LocalAccountStorage.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtTest/QSignalSpy>

namespace shellNavigationTest {

using namespace pennrook::app;
using pennrook::platform::UserDefaults;

namespace {

// A model that is not signed in (no server is needed for what these tests touch).
class Navigation : public testsupport::TempHomeTest {
protected:
    // The start page is settled by the time the model is returned, so a test that depends on a
    // stored preference must write it before calling this.
    std::unique_ptr<AppModel> makeModel()
    {
        return std::make_unique<AppModel>(client, session);
    }
    std::shared_ptr<pennrook::platform::InMemorySecretStore> secrets =
        std::make_shared<pennrook::platform::InMemorySecretStore>();
    // Declaration order matters from here on: the client is built on the keychain and the session
    // on the client. The models are locals of the tests, so they are gone before these members are
    // destroyed.
    pennrook::platform::SessionKeychain keychain{secrets, QStringLiteral("test.nav.session")};
    pennrook::server::APIClient client{QUrl(QStringLiteral("http://127.0.0.1:9")), keychain};
    pennrook::server::SessionStore session{client};
};

}  // namespace

// Two orders are in play. The inbox stands at index 7 of the sidebar, just before the bills, but
// is last in allCases(), so a position in one list must not be used as an index into the other.
TEST(Pages, FourGroupsInSidebarOrderWithTheInboxAfterStatistics)
{
    const QList<Page> order = Pages::sidebarOrder();
    ASSERT_EQ(order.size(), Pages::kCount);
    EXPECT_EQ(order[7], Page::captureInbox);
    EXPECT_EQ(order[8], Page::bills);
    EXPECT_EQ(Pages::allCases().back(), Page::captureInbox);
    // Every page must survive the trip to its raw value and back, because the raw value is what
    // the start page preference stores.
    for (const Page page : Pages::allCases()) {
        EXPECT_EQ(Pages::fromRawValue(Pages::rawValue(page)), page);
        EXPECT_FALSE(Pages::icon(page).isEmpty());
    }
    // Raw values match exactly: a capital, a trailing space or an empty string gives no page. The
    // word "dashboard" is refused here although a link with that name opens the net worth page, so
    // link names are a vocabulary of their own.
    for (const char* raw : {"Bills", "", "dashboard", "bills "})
        EXPECT_EQ(Pages::fromRawValue(QString::fromUtf8(raw)), std::nullopt) << raw;
}

TEST_F(Navigation, StartPageComesFromThePreference)
{
    struct Case {
        std::optional<QString> stored;
        Page page;
    } cases[] = {
        {QStringLiteral("bills"), Page::bills},         {QStringLiteral("captureInbox"), Page::captureInbox},
        {QStringLiteral("Bills"), Page::creditCards},   {QStringLiteral(""), Page::creditCards},
        {QStringLiteral("nonsense"), Page::creditCards}, {std::nullopt, Page::creditCards},
    };
    for (const Case& c : cases) {
        // The cases share one store, so the case without a value has to remove the key; otherwise
        // it would read the "nonsense" written just before it.
        if (c.stored) UserDefaults::standard().setString(QStringLiteral("mac.startPage"), *c.stored);
        else UserDefaults::standard().remove(QStringLiteral("mac.startPage"));
        EXPECT_EQ(makeModel()->page(), c.page) << qPrintable(c.stored.value_or(QStringLiteral("(none)")));
    }
}

TEST(SheetIdentities, AreUnambiguousWhateverTheIdentifiersHold)
{
    using T = pennrook::model::transactions::TransactionTarget;
    EXPECT_EQ(SheetRoute::transaction(T::card(QStringLiteral("L1"), QStringLiteral("T7"))).identity(),
              QStringLiteral("transaction-card-L1-T7"));
    EXPECT_EQ(SheetRoute::editTransaction(T::manual(QStringLiteral("E3"))).identity(), QStringLiteral("edit-manual-E3"));
    // Without a card the identity carries "-" in the card's place: "new-", then "-", then
    // "-expense-false". A card whose identifier is itself "-" must therefore come out differently,
    // which the list below checks.
    EXPECT_EQ(SheetRoute::newTransaction({}).identity(), QStringLiteral("new---expense-false"));
    EXPECT_EQ(SheetRoute::newTransaction({QStringLiteral("L1"), pennrook::model::SpendingType::income, true}).identity(),
              QStringLiteral("new-L1-income-true"));
    EXPECT_EQ(SheetRoute::budgetCategory(QStringLiteral("food")).identity(), QStringLiteral("budget-food"));

    // Joined with "-" alone these would collide.
    const QList<SheetRoute> distinct = {
        SheetRoute::transaction(T::card(QStringLiteral("A"), QStringLiteral("B-C"))),
        SheetRoute::transaction(T::card(QStringLiteral("A-B"), QStringLiteral("C"))),
        SheetRoute::transaction(T::card(QStringLiteral("A%2DB"), QStringLiteral("C"))),
        SheetRoute::transaction(T::manual(QStringLiteral("A-B-C"))),
        SheetRoute::editTransaction(T::card(QStringLiteral("A"), QStringLiteral("B-C"))),
        SheetRoute::newTransaction({QStringLiteral("-"), pennrook::model::SpendingType::expense, false}),
        SheetRoute::newTransaction({}),
        SheetRoute::budgetCategory(QStringLiteral("a-b")),
        SheetRoute::asset(QStringLiteral("a-b")),
        SheetRoute::milesPrograms(QStringLiteral("a-b")),
        SheetRoute::redeemMiles(QStringLiteral("a-b")),
        SheetRoute::redeemMiles(),
        SheetRoute::loyaltyBalances(),
        SheetRoute::redemptionHistory(),
    };
    // A collision would make the set smaller than the list. Card A with entry B-C and card A-B
    // with entry C would both read "transaction-card-A-B-C" if joined plainly. The identifier
    // holding "%2D" guards the next step: if only the hyphen were escaped that way, "A-B" and
    // "A%2DB" would meet again.
    QSet<QString> identities;
    for (const SheetRoute& sheet : distinct) identities.insert(sheet.identity());
    EXPECT_EQ(identities.size(), distinct.size());

    // The kind takes part in the comparison, so a manual entry never equals a card entry that
    // shares its first identifier, even when the second is empty.
    EXPECT_NE(T::manual(QStringLiteral("x")), T::card(QStringLiteral("x"), QStringLiteral("")));
    EXPECT_EQ(T::card(QStringLiteral("a"), QStringLiteral("b")), T::card(QStringLiteral("a"), QStringLiteral("b")));
}

TEST_F(Navigation, SheetsWithTheSameIdentityKeepTheShownSheet)
{
    auto model = makeModel();
    QSignalSpy changed(model.get(), &AppModel::sheetChanged);
    model->setSheet(SheetRoute::budgetCategory(QStringLiteral("food")));
    // The second call builds a new route object with an equal identity, and the signal must stay
    // silent.
    model->setSheet(SheetRoute::budgetCategory(QStringLiteral("food")));
    EXPECT_EQ(changed.count(), 1);
    // The identifier is again "food", but the kind of sheet is part of the identity, so this
    // counts as a change.
    model->setSheet(SheetRoute::asset(QStringLiteral("food")));
    EXPECT_EQ(changed.count(), 2);
    model->setSheet(std::nullopt);
    EXPECT_EQ(changed.count(), 3);
}

TEST_F(Navigation, PagesAndConsoleNeedASignedInUnlockedModel)
{
    auto model = makeModel();
    model->showPage(Page::bills);
    EXPECT_EQ(model->page(), Page::creditCards);  // signed out

    // Demonstration mode stands in for a signed-in account, which opens the guard without a
    // server.
    model->setDemo(true);
    model->showPage(Page::bills);
    EXPECT_EQ(model->page(), Page::bills);
    model->openAdminConsole(AdminPage::overview);
    EXPECT_FALSE(model->adminPage());  // not an administrator
    EXPECT_EQ(model->adminConsole(), nullptr);  // made only for an administrator
    model->setDemoAdmin(true);
    model->openAdminConsole(AdminPage::overview);
    EXPECT_EQ(model->adminPage(), AdminPage::overview);
    // The pointer is kept to show that moving to another console page reuses the same object
    // rather than building a new one.
    auto* console = model->adminConsole();
    ASSERT_NE(console, nullptr);
    model->openAdminConsole(AdminPage::users);
    EXPECT_EQ(model->adminConsole(), console);  // kept while the console is reopened

    // The same page again leaves the console.
    QSignalSpy pages(model.get(), &AppModel::pageChanged);
    // The page is already the bills page, so the call has only the console to close, and
    // pageChanged must not be sent.
    model->showPage(Page::bills);
    EXPECT_FALSE(model->adminPage());
    EXPECT_EQ(pages.count(), 0);

    // In demonstration mode the lock does not stop editing; outside it, it does.
    model->setLocked(true);
    EXPECT_TRUE(model->canEdit());
    model->setDemo(false);
    EXPECT_FALSE(model->canEdit());
}

TEST_F(Navigation, LockingClosesWhatIsOpenButKeepsThePage)
{
    auto model = makeModel();
    model->setDemo(true);
    model->showPage(Page::goals);
    model->setShowAddTransaction(true);
    model->setAddForm(pennrook::app::AddForm::bill);
    model->setSheet(SheetRoute::asset(QStringLiteral("a1")));
    model->setCapture(AppModel::CaptureRequest{});
    model->setFocusCardID(QStringLiteral("c1"));
    // Demonstration mode was needed only to get past the guards above. Leaving it closes nothing
    // by itself: the add form is still open after the next call.
    model->setDemo(false);

    model->applyLockState();  // the lock is not enabled: nothing locks, nothing closes
    EXPECT_TRUE(model->showAddTransaction());

    model->setLockEnabled(true);
    model->applyLockState();
    EXPECT_TRUE(model->isLocked());
    EXPECT_FALSE(model->showAddTransaction());
    EXPECT_FALSE(model->addForm());
    EXPECT_FALSE(model->sheet());
    EXPECT_FALSE(model->capture());
    EXPECT_FALSE(model->focusCardID());
    EXPECT_EQ(model->settingsSection(), SettingsSection::account);
    // Everything laid over the page is gone, but the page stays, so unlocking returns the user to
    // the same place.
    EXPECT_EQ(model->page(), Page::goals);

    model->resetLock();
    EXPECT_FALSE(model->isLocked());
}

TEST_F(Navigation, ClipboardCapturesTextAsReadElseAnImageElseNothing)
{
    auto model = makeModel();
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("  BCA: Rp 50.000 at Kopi  "));
    model->logFromClipboard();
    EXPECT_FALSE(model->capture());  // signed out: nothing

    model->setDemo(true);
    model->logFromClipboard();
    // The assertion protects the accesses that follow, since the capture is optional. The text
    // must keep its outer spaces: trimming may decide whether there is text, but must not alter
    // what is captured.
    ASSERT_TRUE(model->capture());
    EXPECT_EQ(model->capture()->text, QStringLiteral("  BCA: Rp 50.000 at Kopi  "));

    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    clipboard->setImage(image);
    model->logFromClipboard();
    // The new request replaces the former one whole; text left over from the first capture would
    // show here.
    EXPECT_TRUE(model->capture()->text.isEmpty());
    EXPECT_FALSE(model->capture()->image.isNull());

    clipboard->setText(QStringLiteral(" \n\t "));
    model->logFromClipboard();
    // Text of white space alone counts as none, yet a request is still made, with both parts
    // empty. That differs from the signed-out case, where there is no request at all.
    EXPECT_TRUE(model->capture()->text.isEmpty());
    EXPECT_TRUE(model->capture()->image.isNull());
}

TEST_F(Navigation, LinksOfTheSchemeOpenPagesAndIgnoreTheRest)
{
    auto model = makeModel();
    model->setDemo(true);
    int raised = 0;
    AppModel::ShellServices services;
    services.bringToFront = [&] { ++raised; };
    model->setShellServices(services);
    // The rows run in order on one model, so an ignored link shows as the page of the row before.
    // After "dashboard" has opened the net worth page, the three following rows must leave it
    // there. With the host "open" the first part of the path names the page; with another host,
    // such as "bills", the host itself does.
    struct Case {
        const char* url;
        Page page;
        int raised;
    } cases[] = {
        {"pennrook-widget://open/spending", Page::transactions, 1},
        {"pennrook-widget://bills", Page::bills, 1},
        {"pennrook-widget://open/dashboard", Page::netWorth, 1},
        {"pennrook-widget://open/", Page::netWorth, 1},    // nothing beyond coming to the front
        {"pennrook-widget:///bills", Page::netWorth, 1},   // no host: its first part is empty
        {"other://open/bills", Page::netWorth, 0},         // another scheme: not even raised
        {"pennrook-widget://open/card", Page::creditCards, 1},
        {"pennrook-widget://open/budget/extra", Page::budget, 1},
    };
    for (const Case& c : cases) {
        // The callback adds to one counter across all rows, so it is cleared to count this link
        // alone.
        raised = 0;
        model->openURL(QUrl(QString::fromUtf8(c.url)));
        EXPECT_EQ(model->page(), c.page) << c.url;
        EXPECT_EQ(raised, c.raised) << c.url;
    }
    model->openURL(QUrl(QStringLiteral("pennrook-widget://open/add")));
    EXPECT_TRUE(model->showAddTransaction());
    // The last row left the budget page open, so arriving at the credit cards proves that the link
    // still opens its page when the card is unknown.
    model->openURL(QUrl(QStringLiteral("pennrook-widget://open/card/nowhere")));
    EXPECT_EQ(model->page(), Page::creditCards);
    EXPECT_FALSE(model->focusCardID());  // no such card: nothing to focus

    // While editing is not allowed, links only bring the application to the front.
    model->setDemo(false);
    raised = 0;
    model->openURL(QUrl(QStringLiteral("pennrook-widget://open/bills")));
    EXPECT_EQ(model->page(), Page::creditCards);
    EXPECT_EQ(raised, 1);
}

TEST_F(Navigation, FirstStepAnswersOpenTheirForms)
{
    auto model = makeModel();
    model->setDemo(true);
    // Each answer is turned into a route first and the model opens the route, so these lines check
    // both halves together.
    model->openRoute(FirstStep::routeFor(FirstStepChoice::card));
    EXPECT_EQ(model->addForm(), pennrook::app::AddForm::card);
    model->openRoute(FirstStep::routeFor(FirstStepChoice::asset));
    EXPECT_EQ(model->addForm(), pennrook::app::AddForm::asset);
    model->openRoute(FirstStep::routeFor(FirstStepChoice::entry));
    EXPECT_TRUE(model->showAddTransaction());

    // The slot keeps the last route until it is taken.
    PendingRoute::shared().take();
    QSignalSpy posted(&PendingRoute::shared(), &PendingRoute::openNotifications);
    PendingRoute::shared().handOver({NotificationRoute::Kind::bills, {}});
    PendingRoute::shared().handOver({NotificationRoute::Kind::budget, {}});
    // Each hand-over is announced, but the slot holds a single route: the budget replaces the
    // bills, and taking it leaves the slot empty.
    EXPECT_EQ(posted.count(), 2);
    EXPECT_EQ(PendingRoute::shared().take(), (NotificationRoute{NotificationRoute::Kind::budget, {}}));
    EXPECT_EQ(PendingRoute::shared().take(), std::nullopt);
}

TEST_F(Navigation, TheFirstStepIsOfferedOncePerLocalAccount)
{
    EXPECT_FALSE(FirstStep::claimOffer());  // no active account: nothing offered, nothing written
    // Writing the active account's key straight into the defaults makes an account current without
    // signing in.
    const QString key = QString(64, QLatin1Char('a'));
    UserDefaults::standard().setString(pennrook::server::LocalAccountStorage::kActiveAccountKey, key);
    EXPECT_EQ(FirstStep::shownKey(), QStringLiteral("app.pennrook.firstStepShown.") + key);
    // A successful claim also records the offer under the account's own key, so the second claim
    // fails. Another active key leads to another record, and the offer is open again.
    EXPECT_TRUE(FirstStep::claimOffer());
    EXPECT_FALSE(FirstStep::claimOffer());
    UserDefaults::standard().setString(pennrook::server::LocalAccountStorage::kActiveAccountKey,
                                       QString(64, QLatin1Char('b')));
    EXPECT_TRUE(FirstStep::claimOffer());
}

TEST_F(Navigation, APendingAddExpenseIsConsumedEvenWhenTheFormCannotOpen)
{
    auto model = makeModel();
    // The flag lives in the group's defaults, not in the standard ones used by the other tests
    // here.
    UserDefaults::appGroup().setBool(QStringLiteral("widget.pendingAddExpense"), true);
    model->openPendingAddExpense();
    EXPECT_FALSE(model->showAddTransaction());
    // The flag goes although the signed-out model opened nothing. If it stayed, a later call could
    // open the form long after the request.
    EXPECT_FALSE(UserDefaults::appGroup().contains(QStringLiteral("widget.pendingAddExpense")));
}

}  // namespace shellNavigationTest
