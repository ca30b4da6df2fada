// The application's side of the desktop: links of the scheme, the widget's add-expense request on
// the application's bus service, notification answers, and the lock on sleep, each against fakes on
// private buses.

#include "app/AppModel.h"
#include "app/AppLifecycle.h"
#include "app/AppLock.h"
#include "app/NotificationResponder.h"
#include "app/RemotePushService.h"
#include "app/SecureCardPasteboard.h"
#include "platform/DesktopNotifications.h"
#include "platform/DeviceOwnerAuth.h"
#include "platform/IntentsBus.h"
#include "platform/SecretStore.h"
#include "platform/SessionKeychain.h"
#include "platform/SessionLockMonitor.h"
#include "platform/UserDefaults.h"
#include "server/APIClient.h"
#include "server/SessionStore.h"
#include "shared/AddExpenseIntent.h"
#include "store/AppDataStore.h"
#include "support/FakeLogind.h"
#include "support/FakeNotificationServer.h"
#include "support/FakePolkitAuthority.h"
#include "support/PrivateBus.h"
#include "support/TempHome.h"

#include <QCoro/QCoroTask>
#include <QtCore/QTemporaryDir>
#include <QtDBus/QDBusMessage>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace desktopIntegrationTest {

using namespace pennrook;
using app::AppModel;
using app::NotificationResponder;
using app::NotificationRoute;
using app::Page;
using platform::NotificationAction;
using platform::NotificationRequest;
using testsupport::FakeLogind;
using testsupport::FakeNotificationServer;
using testsupport::FakePolkitAuthority;
using testsupport::PrivateBus;
using Kind = NotificationRoute::Kind;

namespace {

// Runs the event loop until the condition holds and returns at once when it does. The 20 seconds
// bound a failing run and add nothing to a passing one.
template <class F>
bool eventually(F done)
{
    return QTest::qWaitFor(done, 20000);
}

// The bank name repeats the id, so a line can be recognised by either.
model::CreditLine line(const char* id, model::CreditLineType type)
{
    model::CreditLine l;
    l.id = QString::fromUtf8(id);
    l.bankName = l.id;
    l.type = type;
    l.totalLimit = 10'000'000;
    l.dueDay = 25;
    return l;
}

// One credit line of each type used by the link cases, since each type opens a different page.
// Bill b1 is the one the reminder and the mark-paid answers name as "bill:b1".
model::AppData document()
{
    model::AppData d;
    d.creditLines = {line("cc-1", model::CreditLineType::creditCard), line("debit-1", model::CreditLineType::debitCard),
                     line("later-1", model::CreditLineType::paylater)};
    model::Bill bill;
    bill.id = QStringLiteral("b1");
    bill.name = QStringLiteral("Electricity");
    bill.category = QStringLiteral("utilities");
    bill.amount = 450'000;
    bill.dueDay = 25;
    d.bills = {bill};
    return d;
}

// A missing document, an empty bill list and absent paid periods all count as unpaid. Looking at
// the first bill is enough because document() has one.
bool billPaid(const AppModel& model)
{
    const auto& state = model.store()->state();
    return state && !state->bills.isEmpty() && !state->bills.first().paidPeriods.value_or(QList<QString>()).isEmpty();
}

// The application model showing a document of its own (demonstration mode, nothing reaches a
// server), the buses the desktop's services live on, and the application's lock over a fake polkit.
class DesktopIntegration : public testsupport::TempHomeTest {
protected:
    // Both private buses must be running before a test connects to them. The store gets its
    // document before the model shows it, so the model starts out with the bill and cards in
    // place.
    void SetUp() override
    {
        ASSERT_TRUE(sessionBus.isReady()) << sessionBus.error().toStdString();
        ASSERT_TRUE(systemBus.isReady()) << systemBus.error().toStdString();
        QGuiApplication::clipboard()->clear();
        model = std::make_unique<AppModel>(client, session);
        AppModel::ShellServices services;
        // Raising the window is replaced by a counter, which lets tests check for exactly one
        // raise or none.
        services.bringToFront = [this] { ++raised; };
        model->setShellServices(services);
        auto store = std::make_unique<store::AppDataStore>(client, model->storeEffects(), demoFolder.path());
        store->replaceState(document());
        model->showDemo(std::move(store));
    }
    // The model has to go first, while the client, session and folder it works with still exist.
    // Its store is retired and not destroyed at once, so the wait keeps the fixture's members
    // alive until the count of retiring stores is zero.
    void TearDown() override
    {
        model.reset();
        // The demonstration store goes later, with the client and keychain it was made with.
        EXPECT_TRUE(QTest::qWaitFor([] { return AppModel::retiringStores() == 0; }, 15000));
    }

    // Called by the tests that need a lock; the others run without one. The authority is published
    // before the client connection is made, so the first question already finds somebody to answer
    // it. The model gets a plain pointer, and the fixture keeps ownership.
    void attachLock()
    {
        authority = std::make_unique<FakePolkitAuthority>(systemBus.connect(QStringLiteral("polkit")));
        ASSERT_TRUE(authority->publish());
        auth = std::make_unique<platform::DeviceOwnerAuth>(systemBus.connect(QStringLiteral("app-auth")));
        lock = std::make_unique<app::AppLock>(*auth, pasteboard, defaults);
        model->attachAppLock(lock.get());
    }

    PrivateBus sessionBus{PrivateBus::Kind::session};
    PrivateBus systemBus{PrivateBus::Kind::system};
    std::shared_ptr<platform::InMemorySecretStore> secrets = std::make_shared<platform::InMemorySecretStore>();
    platform::SessionKeychain keychain{secrets, QStringLiteral("test.desktop.session")};
    server::APIClient client{QUrl(QStringLiteral("http://127.0.0.1:9")), keychain};
    server::SessionStore session{client};
    QTemporaryDir demoFolder;
    platform::UserDefaults defaults{home.path() + QStringLiteral("/defaults.json")};
    platform::ManualTimers timers;
    app::SecureCardPasteboard pasteboard{platform::Pasteboard::general(), timers};
    app::RemotePushService push{defaults};
    std::unique_ptr<FakePolkitAuthority> authority;
    std::unique_ptr<platform::DeviceOwnerAuth> auth;
    std::unique_ptr<app::AppLock> lock;
    // Declared after the lock, so that even without the reset in TearDown the model would be
    // destroyed before the lock it points to.
    std::unique_ptr<AppModel> model;
    int raised = 0;
};

// Counts every ActionInvoked reaching a connection, whoever sent it: once it has seen one, every
// receiver on that connection has.
class ActionProbe : public QObject {
    Q_OBJECT
public:
    // The empty service name accepts the signal from any sender, which is how the probe also sees
    // a forged one. The slot takes no arguments although the signal carries two; D-Bus connections
    // in Qt allow a slot to leave out trailing arguments.
    explicit ActionProbe(QDBusConnection bus)
    {
        bus.connect(QString(), QStringLiteral("/org/freedesktop/Notifications"),
                    QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("ActionInvoked"), this,
                    SLOT(seen()));
    }
    // Here n is the total since construction, not a number of further signals: after waitFor(1),
    // the next signal is awaited with waitFor(2). Events still queued are then processed, so that
    // other receivers can finish reacting.
    bool waitFor(int n)
    {
        const bool ok = eventually([&] { return count >= n; });
        QCoreApplication::processEvents();
        return ok;
    }
    int count = 0;
public Q_SLOTS:
    void seen() { ++count; }
};

// Carries what both kinds of answer need: the mark-paid button is resolved through itemKey, a
// click on the notification through route.
NotificationRequest billReminder()
{
    NotificationRequest request;
    request.identifier = QStringLiteral("pennrook.bill.b1");
    request.title = QStringLiteral("Electricity due tomorrow");
    request.actions = {NotificationAction{QString::fromLatin1(NotificationResponder::kMarkPaidAction),
                                          QStringLiteral("Mark paid")}};
    request.userInfo = {{QStringLiteral("itemKey"), QStringLiteral("bill:b1")},
                        {QStringLiteral("route"), QStringLiteral("bills")}};
    return request;
}

}  // namespace

TEST_F(DesktopIntegration, LinksOnlyNavigateAndWhileLockedOnlyRaise)
{
    // Here raised is the expected number of raises for that link. The page is carried over from
    // row to row, so the order matters: the link without a host expects bills because the row
    // before opened it, and the foreign scheme expects creditCards for the same reason.
    struct Case {
        const char* link;
        Page page;
        std::optional<QString> focus;
        int raised;
    } cases[] = {
        {"pennrook-widget://open/card/debit-1", Page::debitCards, QStringLiteral("debit-1"), 1},
        {"pennrook-widget://card/later-1", Page::otherCards, QStringLiteral("later-1"), 1},
        {"pennrook-widget://bills", Page::bills, std::nullopt, 1},
        {"pennrook-widget:///budget", Page::bills, std::nullopt, 1},  // no host: nothing beyond raising
        {"pennrook-widget://open/markPaid/bill:b1", Page::bills, std::nullopt, 1},
        {"pennrook-widget://open/card/cc-1/markPaid", Page::creditCards, QStringLiteral("cc-1"), 1},
        {"other://bills", Page::creditCards, std::nullopt, 0},
        {"pennrook-widget://open/card/not-a-card", Page::creditCards, std::nullopt, 1},
    };
    for (const Case& c : cases) {
        // Focus and the counter are cleared for each link, so an expected focus must come from the
        // link itself. The page is deliberately not part of this reset.
        model->setFocusCardID(std::nullopt);
        raised = 0;
        model->openURL(QUrl(QString::fromUtf8(c.link)));
        EXPECT_EQ(model->page(), c.page) << c.link;
        EXPECT_EQ(model->focusCardID(), c.focus) << c.link;
        EXPECT_EQ(raised, c.raised) << c.link;
    }
    // Gives queued work time to run, so a late change to the bill would show up in the check
    // below.
    QTest::qWait(50);
    EXPECT_FALSE(billPaid(*model));  // no link changes data

    attachLock();
    // Enabling the lock is a coroutine that asks the polkit authority, so it has to finish before
    // the state is applied.
    QCoro::waitFor(lock->setEnabled(true));
    model->setDemo(false);
    model->applyLockState();
    ASSERT_TRUE(model->isLocked());
    raised = 0;
    model->openURL(QUrl(QStringLiteral("pennrook-widget://open/spending")));
    // The page from the last link is still shown: while locked, the spending link raises the
    // window and its destination is ignored.
    EXPECT_EQ(model->page(), Page::creditCards);
    EXPECT_EQ(raised, 1);
}

// Needs no fixture, since both functions under test are static and depend on their arguments
// alone.
TEST(NotificationRouting, AnswersBecomeRoutesOnlyForWhatTheNotificationNames)
{
    // The identifier is the same in all cases, so a differing route can only come from the user
    // info and the action.
    const auto request = [](QMap<QString, QString> info) {
        NotificationRequest r;
        r.identifier = QStringLiteral("pennrook.x");
        r.userInfo = std::move(info);
        return r;
    };
    const QString markPaid = QString::fromLatin1(NotificationResponder::kMarkPaidAction);
    const QString click = QString::fromLatin1(platform::DesktopNotifications::kDefaultAction);
    // An empty route means the answer is ignored. A mark-paid answer needs an itemKey beginning
    // with "bill:" or "card:", so "loan:l1" gives nothing, and a card route needs a routeValue.
    // Names are compared with their case, which is why "Bills" is not a route.
    struct Case {
        QMap<QString, QString> info;
        QString action;
        std::optional<NotificationRoute> route;
    } cases[] = {
        {{{"itemKey", "bill:b1"}}, markPaid, NotificationRoute{Kind::markPaid, QStringLiteral("bill:b1")}},
        {{{"itemKey", "card:c1"}}, markPaid, NotificationRoute{Kind::markPaid, QStringLiteral("card:c1")}},
        {{{"itemKey", "loan:l1"}}, markPaid, std::nullopt},
        {{}, markPaid, std::nullopt},
        {{{"itemKey", "bill:b1"}}, QStringLiteral("pennrook.snooze"), std::nullopt},
        {{{"route", "bills"}}, click, NotificationRoute{Kind::bills, {}}},
        {{{"route", "card"}, {"routeValue", "c1"}}, click, NotificationRoute{Kind::card, QStringLiteral("c1")}},
        {{{"route", "card"}}, click, std::nullopt},
        // A click on the notification itself never marks anything paid.
        {{{"route", "markPaid"}, {"routeValue", "bill:b1"}, {"itemKey", "bill:b1"}}, click,
         NotificationRoute{Kind::markPaid, QStringLiteral("bill:b1")}},
        {{{"route", "Bills"}}, click, std::nullopt},
        {{}, click, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NotificationResponder::routeFor(request(c.info), c.action), c.route)
            << qPrintable(c.action) << " " << qPrintable(c.info.value(QStringLiteral("route")));

    // A missing or unknown destination falls back to the alerts page. Case counts here too:
    // "Errors" ends at alerts, while "errors" in the table below opens the error page.
    EXPECT_EQ(NotificationResponder::adminPageFor(std::nullopt), app::AdminPage::alerts);
    EXPECT_EQ(NotificationResponder::adminPageFor(QStringLiteral("users")), app::AdminPage::alerts);
    EXPECT_EQ(NotificationResponder::adminPageFor(QStringLiteral("feedback")), app::AdminPage::feedback);
    EXPECT_EQ(NotificationResponder::adminPageFor(QStringLiteral("Errors")), app::AdminPage::alerts);
    // Every destination a console notice names, read from the page table: four open their page,
    // the others (and a page's title in place of its name) the notifications.
    const std::pair<const char*, app::AdminPage> destinations[] = {
        {"feedback", app::AdminPage::feedback},     {"testers", app::AdminPage::testers},
        {"transactions", app::AdminPage::transactions}, {"errors", app::AdminPage::errors},
        {"revenue", app::AdminPage::alerts},        {"alerts", app::AdminPage::alerts},
        {"overview", app::AdminPage::alerts},       {"Error Log", app::AdminPage::alerts},
        {"", app::AdminPage::alerts},
    };
    for (const auto& [destination, page] : destinations)
        EXPECT_EQ(NotificationResponder::adminPageFor(QString::fromLatin1(destination)), page) << destination;
}

TEST_F(DesktopIntegration, AMarkPaidAnswerCountsOnlyFromTheNotificationServerAndForOurNotification)
{
    // The server takes its place on the private session bus first, so that the notification posted
    // below has a receiver.
    FakeNotificationServer server(sessionBus.connect(QStringLiteral("server")));
    ASSERT_TRUE(server.publish());
    // The notifications object and the probe share this connection. That makes the probe's count
    // usable as proof that a signal has also reached the code under test.
    const QDBusConnection appBus = sessionBus.connect(QStringLiteral("app"));
    platform::DesktopNotifications notifications(appBus, QStringLiteral("Pennrook"), QStringLiteral("app.pennrook.desktop"),
                                                 timers);
    NotificationResponder delegate(notifications, push);
    delegate.setModel(model.get());
    // As the main window does: routes handed over are taken and opened.
    app::PendingRoute::shared().take();
    // The model is the connection's context object, so the connection ends with it. PendingRoute
    // is shared by the whole process and would otherwise call into a fixture that is gone. take()
    // also empties the pending route, so it is opened once.
    QObject::connect(&app::PendingRoute::shared(), &app::PendingRoute::openNotifications, model.get(), [this] {
        if (auto route = app::PendingRoute::shared().take()) model->openRoute(*route);
    });
    ASSERT_TRUE(QCoro::waitFor(notifications.post(billReminder())));
    // The number the server gave to our notification; an answer has to carry it to count.
    const uint ours = server.shown.constFirst().id;
    ActionProbe probe(appBus);

    // Another program sends the server's signal with our number.
    QDBusConnection rogue = sessionBus.connect(QStringLiteral("rogue"));
    // Addressed to the app connection's unique name, so the bus delivers it there although the
    // sender doesn't own the notification service's name.
    QDBusMessage fake = QDBusMessage::createTargetedSignal(appBus.baseService(), QStringLiteral("/org/freedesktop/Notifications"),
                                                           QStringLiteral("org.freedesktop.Notifications"),
                                                           QStringLiteral("ActionInvoked"));
    // Same arguments as a real answer, number first and then the action key, so the sender is the
    // one thing that differs.
    fake << ours << QString::fromLatin1(NotificationResponder::kMarkPaidAction);
    ASSERT_TRUE(rogue.send(fake));
    // Waiting for arrival matters: without it, the checks that nothing changed could pass before
    // the signals were even delivered.
    ASSERT_TRUE(probe.waitFor(1));
    // The server, for a number it never gave us.
    server.invoke(ours + 7, QString::fromLatin1(NotificationResponder::kMarkPaidAction), false);
    ASSERT_TRUE(probe.waitFor(2));
    // Time for a wrongly accepted answer to travel through the pending route and change the model.
    QTest::qWait(50);
    EXPECT_FALSE(billPaid(*model));
    EXPECT_EQ(model->page(), Page::creditCards);

    // The same action with the right sender and number. It marks the bill paid and also opens the
    // bills page, so both are awaited together.
    server.invoke(ours, QString::fromLatin1(NotificationResponder::kMarkPaidAction));
    ASSERT_TRUE(eventually([&] { return billPaid(*model) && model->page() == Page::bills; }));
}

TEST_F(DesktopIntegration, SleepLocksClosesWhatIsOpenAndWipesTheCopyBeforeTheComputerIsLetGo)
{
    attachLock();
    QCoro::waitFor(lock->setEnabled(true));  // the authority answers yes
    ASSERT_TRUE(lock->enabled());
    // The demonstration flag is switched off before the lifecycle starts, as in the other tests
    // that expect the model to lock.
    model->setDemo(false);

    FakeLogind logind(systemBus.connect(QStringLiteral("logind")));
    ASSERT_TRUE(logind.publish());
    // The monitor listens on both buses: sleep is announced by logind on the system bus, and the
    // session bus is passed as well.
    platform::SessionLockMonitor monitor(systemBus.connect(QStringLiteral("app-monitor")),
                                         sessionBus.connect(QStringLiteral("app-monitor")));
    app::AppLifecycle delegate(monitor, pasteboard);
    delegate.setModel(model.get());
    delegate.finishLaunching();
    // The inhibitor is taken asynchronously. Announcing sleep before it is held would leave
    // nothing that makes the computer wait, and the check inside the receiver would fail.
    ASSERT_TRUE(eventually([&] { return monitor.holdsSleepInhibitor(); }));

    // An open form, a focused card and a copied number: one thing of each kind that locking must
    // close or wipe.
    model->setShowAddTransaction(true);
    model->setFocusCardID(QStringLiteral("cc-1"));
    pasteboard.copy(QStringLiteral("4111111111111111"));
    // Looked at while the computer still waits for us: the delegate's receiver has run by then.
    std::optional<bool> doneWhileHeld;
    // Connected after finishLaunching(), because directly connected receivers run in the order
    // they were connected. This one therefore sees the state the delegate has left, while the
    // inhibitor is still held.
    QObject::connect(&monitor, &platform::SessionLockMonitor::lockRequested, &monitor, [&] {
        doneWhileHeld = model->isLocked() && !model->showAddTransaction() && !model->focusCardID() &&
                        QGuiApplication::clipboard()->text().isEmpty() && logind.inhibitorHeld();
    });
    logind.prepareForSleep(true);
    // The wait ends when the receiver has run, with either outcome; the value itself is checked on
    // the next line. A false result thus fails at once instead of after 20 seconds.
    ASSERT_TRUE(eventually([&] { return doneWhileHeld.has_value(); }));
    EXPECT_TRUE(*doneWhileHeld);
    // Let go once the locking is done, since holding on would keep delaying the sleep.
    EXPECT_FALSE(logind.inhibitorHeld());
    EXPECT_FALSE(model->canEdit());

    // Waking takes a new inhibitor; the owner opens the lock again.
    logind.prepareForSleep(false);
    ASSERT_TRUE(eventually([&] { return monitor.holdsSleepInhibitor(); }));
    // Waking alone doesn't unlock. The owner has to confirm through polkit, and the fake authority
    // agrees.
    QCoro::waitFor(lock->unlock());
    EXPECT_FALSE(model->isLocked());

    // Sleep after the application ended its observers locks nothing.
    delegate.willQuit();
    // Emptied so that the wait below reacts to the second sleep and not to the value left from the
    // first.
    doneWhileHeld.reset();
    logind.prepareForSleep(true);
    // The monitor still reports the sleep to the test's own receiver, which shows that the signal
    // arrived and that the delegate is what no longer reacts.
    ASSERT_TRUE(eventually([&] { return doneWhileHeld.has_value(); }));
    EXPECT_FALSE(model->isLocked());
}

TEST_F(DesktopIntegration, TheWidgetsRequestOnTheBusOpensTheFormOnceAndClearsTheFlag)
{
    // The service must be on the bus before the request is made, and the delegate must be
    // listening before it arrives.
    platform::IntentsBus intents(sessionBus.connect(QStringLiteral("app")));
    ASSERT_TRUE(intents.publish());
    platform::SessionLockMonitor monitor(systemBus.connect(QStringLiteral("app-monitor")),
                                         sessionBus.connect(QStringLiteral("app-monitor")));
    app::AppLifecycle delegate(monitor, pasteboard);
    delegate.setModel(model.get());
    delegate.listenForAddExpense(intents);

    // A connection of its own plays the widget's process, so the request really crosses the bus.
    const QDBusConnection extension = sessionBus.connect(QStringLiteral("extension"));
    // A separate view of the settings that the widget and the app share, which is where the
    // pending flag is looked for.
    platform::UserDefaults extensionGroup{platform::UserDefaults::appGroupSuitePath()};
    shared::AddExpenseIntent::perform(extensionGroup, extension);
    ASSERT_TRUE(eventually([&] { return model->showAddTransaction(); }));
    // The flag is cleared through another settings object, so this one has to read the file again
    // before it can tell.
    extensionGroup.reload();
    EXPECT_FALSE(extensionGroup.contains(QString::fromLatin1(shared::AddExpenseIntent::kPendingKey)));

    // Closed and asked again, while the app is locked: the request is dropped, not kept for later.
    model->setShowAddTransaction(false);
    attachLock();
    QCoro::waitFor(lock->setEnabled(true));
    model->setDemo(false);
    model->applyLockState();
    // Created before the request, because a spy misses signals sent before it exists.
    QSignalSpy requested(&intents, &platform::IntentsBus::addExpenseRequested);
    shared::AddExpenseIntent::perform(extensionGroup, extension);
    // Waiting for the signal is what gives the next check its meaning: the form is also closed
    // before the request arrives.
    ASSERT_TRUE(requested.wait(20000));
    EXPECT_FALSE(model->showAddTransaction());
    extensionGroup.reload();
    // The flag is cleared although no form opened. Left in place, it could open the form later,
    // after the owner unlocks.
    EXPECT_FALSE(extensionGroup.contains(QString::fromLatin1(shared::AddExpenseIntent::kPendingKey)));
}

}  // namespace desktopIntegrationTest

#include "DesktopIntegrationTest.moc"
