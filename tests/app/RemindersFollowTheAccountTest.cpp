// The reminders the agent holds belong to the account signed in: signing out, or signing in to
// another account, withdraws them, pending and shown, before the sign-out or the switch returns.
// The application model, its scheduler and a real agent talk over a private bus, as they do on
// the desktop; the test asks the agent over the application's own connection, whose calls the
// agent takes in the order they were sent.

#include "ReminderAgentOnBus.h"
#include "app/AppModel.h"
#include "app/ReminderAgentClient.h"
#include "app/ReminderScheduler.h"
#include "interface/SignIn.h"
#include "platform/SecretStore.h"
#include "platform/SessionKeychain.h"
#include "platform/UserDefaults.h"
#include "server/APIClient.h"
#include "server/LocalAccountStorage.h"
#include "server/SessionStore.h"

#include "support/FakeHttpServer.h"
#include "support/FakeNotificationServer.h"
#include "support/PrivateBus.h"
#include "support/TempHome.h"

#include <QCoro/QCoroTask>
#include <QtDBus/QDBusArgument>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusPendingCall>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace remindersFollowTheAccountTest {

using namespace pennrook;
using platform::AgentRequest;
using platform::ManualTimers;
using testsupport::FakeHttpServer;

namespace {

const QDateTime kNow(QDate(2026, 3, 10), QTime(8, 0), QTimeZone::utc());

// A bill due in four days: a due reminder, with "Mark as Paid", pending at the agent.
model::AppData withRent()
{
    model::Bill rent;
    rent.id = rent.name = QStringLiteral("rent");
    rent.amount = 4'735'700;
    rent.dueDay = 14;
    model::AppData doc;
    doc.bills = {rent};
    return doc;
}

class RemindersFollowTheAccount : public testsupport::TempHomeTest {
protected:
    RemindersFollowTheAccount()
        : server([](const FakeHttpServer::Request& r) { return route(r); }),
          client(server.url(), keychain),
          session(client),
          model(client, session)
    {
    }

    static FakeHttpServer::Response route(const FakeHttpServer::Request& r)
    {
        if (r.target == "/api/auth/login") {
            const bool bob = r.body.contains("\"bob\"");
            return FakeHttpServer::reply(200, bob ? R"({"ok":true,"token":"bob-token"})" : R"({"ok":true,"token":"ann-token"})");
        }
        if (r.target == "/api/auth/status") {
            const QByteArray auth = r.headers.value("authorization");
            if (auth == "Bearer ann-token")
                return FakeHttpServer::reply(200, R"({"authenticated":true,"id":1,"email":"ann@example.com","username":"ann"})");
            if (auth == "Bearer bob-token")
                return FakeHttpServer::reply(200, R"({"authenticated":true,"id":2,"email":"bob@example.com","username":"bob"})");
            return FakeHttpServer::reply(401, "{}");
        }
        return FakeHttpServer::reply(200, R"({"ok":true})");
    }

    void SetUp() override
    {
        ASSERT_TRUE(bus.isReady()) << bus.error().toStdString();
        notificationServer = std::make_unique<testsupport::FakeNotificationServer>(bus.connect(QStringLiteral("server")));
        ASSERT_TRUE(notificationServer->publish());
        ASSERT_TRUE(agent.start(bus, agentTimers, home.dataHome() + QStringLiteral("/agent")));

        appBus = bus.connect(QStringLiteral("app"));
        agentClient = std::make_unique<app::ReminderAgentClient>(appBus);
        scheduler = std::make_unique<app::ReminderScheduler>(*agentClient, platform::UserDefaults::standard(), timers);
        scheduler->setInputs([] {
            return app::ReminderScheduler::Inputs{{}, {}, model::calendar::Clock::fixed(kNow, QTimeZone::utc()),
                                                  server::LocalAccountStorage::activeAccountKey().value_or(QString()), {}, {}};
        });
        app::AppModel::ShellServices services;
        services.resetReminders = [this] { scheduler->reset(); };
        model.setShellServices(services);
        // As the root view binds the model after every change of the account.
        QObject::connect(&model, &app::AppActions::accountChanged, &model, [this] { model.bindAccount(); });
    }
    void TearDown() override
    {
        model.unbindAccount();
        EXPECT_TRUE(QTest::qWaitFor([] { return app::AppModel::retiringStores() == 0; }, 15000));
    }

    // Signs in, and hands the agent the account's reminders and one it shows at once (a snoozed
    // copy come due); the account's key.
    QString signInWithReminders(const QString& user)
    {
        EXPECT_TRUE(QCoro::waitFor(session.login(user, QStringLiteral("pw"))));
        const QString account = server::LocalAccountStorage::activeAccountKey().value_or(QString());
        EXPECT_FALSE(account.isEmpty());
        QSignalSpy rebuilt(scheduler.get(), &app::ReminderScheduler::rebuilt);
        scheduler->schedule(withRent());
        timers.advance(app::ReminderScheduler::kDebounce);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !rebuilt.isEmpty(); }, 20000));
        const qsizetype shownBefore = notificationServer->shown.size();
        AgentRequest due{QStringLiteral("pennrook.snooze.pennrook.reminder.due.rent"), kNow, user, QStringLiteral("due"),
                         QStringLiteral("bills"), QStringLiteral("bill:rent"), false, app::ReminderScheduler::payableActions()};
        EXPECT_TRUE(QCoro::waitFor(agentClient->replace(account, {}, {due})));
        EXPECT_TRUE(QTest::qWaitFor([&] { return notificationServer->shown.size() > shownBefore; }, 20000));
        EXPECT_FALSE(pendingAtAgent(account).isEmpty());
        return account;
    }

    // What the agent holds for `account`, asked on the application's own connection: after every
    // call the application made before.
    QList<QVariantMap> pendingAtAgent(const QString& account)
    {
        QDBusMessage message = QDBusMessage::createMethodCall(QStringLiteral("org.pennrook.Reminders"),
                                                              QStringLiteral("/org/pennrook/Reminders"),
                                                              QStringLiteral("org.pennrook.Reminders1"),
                                                              QStringLiteral("Pending"));
        message.setArguments({account});
        QDBusPendingCall pending = appBus.asyncCall(message, 20000);
        EXPECT_TRUE(QTest::qWaitFor([&] { return pending.isFinished(); }, 20000));
        const QDBusMessage reply = pending.reply();
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        return qdbus_cast<QList<QVariantMap>>(reply.arguments().value(0));
    }

    bool withdrawn(uint notification)
    {
        return QTest::qWaitFor([&] { return notificationServer->closeRequests.contains(notification); }, 20000);
    }

    testsupport::PrivateBus bus;
    QDBusConnection appBus{QString()};
    ManualTimers timers{kNow};
    ManualTimers agentTimers{kNow};
    std::unique_ptr<testsupport::FakeNotificationServer> notificationServer;
    apptest::ReminderAgentOnBus agent;
    std::unique_ptr<app::ReminderAgentClient> agentClient;
    std::unique_ptr<app::ReminderScheduler> scheduler;

    platform::SessionKeychain keychain{std::make_shared<platform::InMemorySecretStore>(), QStringLiteral("test.session")};
    FakeHttpServer server;
    server::APIClient client;
    server::SessionStore session;
    app::AppModel model;
};

}  // namespace

TEST_F(RemindersFollowTheAccount, SigningOutWithdrawsEveryReminderAndNotificationBeforeItReturns)
{
    const QString ann = signInWithReminders(QStringLiteral("ann"));
    const uint shown = notificationServer->shown.last().id;

    model.signIn().signOut();
    EXPECT_TRUE(pendingAtAgent(ann).isEmpty());
    EXPECT_TRUE(withdrawn(shown));
}

TEST_F(RemindersFollowTheAccount, SigningInToAnotherAccountWithdrawsTheFormerAccountsReminders)
{
    const QString ann = signInWithReminders(QStringLiteral("ann"));
    const uint shown = notificationServer->shown.last().id;

    ASSERT_TRUE(QCoro::waitFor(session.login(QStringLiteral("bob"), QStringLiteral("pw"))));
    ASSERT_NE(server::LocalAccountStorage::activeAccountKey(), ann);
    EXPECT_TRUE(pendingAtAgent(ann).isEmpty());
    EXPECT_TRUE(withdrawn(shown));
}

}  // namespace remindersFollowTheAccountTest
