// "Mark as Paid" on a reminder while Pennrook is closed, end to end as on the desktop: the real
// reminders agent shows the reminder through a notification server on the session bus; the click
// makes the agent start the real program, which is handed the click before it has checked its
// session or loaded its account. The bill must come out paid, in the document the server holds.

#include "app/AppModel.h"
#include "model/bills/BillDueDates.h"
#include "model/calendar/DueDates.h"
#include "platform/ReminderAgentProtocol.h"
#include "platform/SessionKeychain.h"
#include "privatebus/HelperProcess.h"
#include "server/APIClient.h"
#include "server/LocalAccountStorage.h"
#include "server/SessionStore.h"
#include "support/Await.h"
#include "support/DevServerProcess.h"
#include "support/FakeNotificationServer.h"
#include "support/PrivateSecretService.h"
#include "support/TempHome.h"
#include "support/TestPaths.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusMetaType>
#include <QtDBus/QDBusPendingCall>
#include <QtTest/QTest>

#include <boost/json/parse.hpp>

#include <gtest/gtest.h>

#include <signal.h>

namespace reminderClickWhileClosedTest {

using namespace pennrook;
using testsupport::run;

namespace {

model::Bill rent()
{
    model::Bill b;
    b.id = QStringLiteral("rent");
    b.name = QStringLiteral("Rent");
    b.category = QStringLiteral("housing");
    b.amount = 4'735'700;
    b.dueDay = 14;
    return b;
}

QCoro::Task<> awaitLoad(platform::SharedTask<> load) { co_await load; }

// The evening check of the rent, due now, as the application hands it to the agent.
platform::AgentRequest rentCheck()
{
    platform::AgentRequest confirm;
    confirm.id = QStringLiteral("pennrook.reminder.confirm.rent");
    confirm.fireAt = QDateTime::currentDateTimeUtc();
    confirm.title = QStringLiteral("Rent is due today");
    confirm.body = QStringLiteral("4,735,700 isn't marked as paid yet. Already paid?");
    confirm.route = QStringLiteral("bills");
    confirm.pay = QStringLiteral("bill:rent");
    confirm.timeSensitive = true;
    confirm.actions = {QStringLiteral("pennrook.markPaid"), QStringLiteral("Mark as Paid"), QStringLiteral("pennrook.snooze"),
                       QStringLiteral("Remind Me Tomorrow Morning")};
    return confirm;
}

// What the agent starts for a click: the program itself, by way of a script that notes its process
// id and ends it when this test program ends, however that happens (the agent starts it detached,
// so nothing else would).
QString appLauncher(const QString& folder)
{
    const QString path = folder + QStringLiteral("/pennrook-app");
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly)) return {};
    script.write(QStringLiteral("#!/bin/sh\n"
                                "echo $$ > '%1/app.pid'\n"
                                "( while kill -0 %2 2>/dev/null; do sleep 1; done; kill $$ 2>/dev/null ) &\n"
                                "exec '%3' \"$@\"\n")
                     .arg(folder, QString::number(QCoreApplication::applicationPid()),
                          testsupport::buildDir() + QStringLiteral("/src/Pennrook"))
                     .toLocal8Bit());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

class ReminderClickWhileClosed : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(secrets.isReady()) << secrets.error().toStdString();
        server.setExtraArguments({QStringLiteral("--test-mode")});
        ASSERT_TRUE(server.start()) << server.error().toStdString();
        // Signed up at an earlier start, with a bill: the token is in the keyring, the account is the
        // active one, and the server holds the bill.
        {
            server::APIClient client(server.baseUrl(), platform::SessionKeychain::shared());
            server::SessionStore session(client);
            const auto registered = run(session.registerAccount(QStringLiteral("rent@example.com"), QStringLiteral("renter"),
                                                                QStringLiteral("correct horse")));
            ASSERT_TRUE(registered) << registered.error().describe().toStdString();
            app::AppModel model(client, session);
            model.bindAccount();
            run(awaitLoad(model.bindingLoad()));
            store::AppDataStore::Change withRent = [](const model::AppData& d) { return d.withBills({rent()}); };
            ASSERT_TRUE(run(model.applyChange(std::move(withRent))));
            ASSERT_TRUE(QTest::qWaitFor([&] { return !model.store()->isSaving() && !model.store()->hasPendingChanges(); },
                                        30000));
            model.unbindAccount();
            ASSERT_TRUE(QTest::qWaitFor([] { return app::AppModel::retiringStores() == 0; }, 30000));
        }
        account = server::LocalAccountStorage::activeAccountKey().value_or(QString());
        ASSERT_FALSE(account.isEmpty());

        platform::ReminderAgentBus::registerTypes();
        bus = QDBusConnection::connectToBus(secrets.busAddress(), QStringLiteral("reminder-click-test"));
        ASSERT_TRUE(bus.isConnected());
        notifications = std::make_unique<testsupport::FakeNotificationServer>(
            QDBusConnection::connectToBus(secrets.busAddress(), QStringLiteral("reminder-click-notifications")));
        ASSERT_TRUE(notifications->publish());

        const QString launcher = appLauncher(home.path());
        ASSERT_FALSE(launcher.isEmpty());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), secrets.busAddress());
        env.insert(QStringLiteral("PENNROOK_SERVER_URL"), server.baseUrl().toString());
        agent.setProcessEnvironment(env);
        agent.setProcessChannelMode(QProcess::ForwardedChannels);
        pennrook::privatebus::startsAsHelper(agent);
        agent.start(testsupport::buildDir() + QStringLiteral("/src/pennrook-reminders"), {QStringLiteral("--app"), launcher});
        ASSERT_TRUE(agent.waitForStarted(15000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return hasOwner(QString::fromLatin1(platform::ReminderAgentBus::kService)); }, 30000))
            << "the agent did not take its name";
    }

    void TearDown() override
    {
        QFile pidFile(home.path() + QStringLiteral("/app.pid"));
        if (pidFile.open(QIODevice::ReadOnly)) {
            const qint64 pid = pidFile.readAll().trimmed().toLongLong();
            if (pid > 0) ::kill(pid_t(pid), SIGTERM);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !hasOwner(QString::fromLatin1(platform::ReminderAgentBus::kAppService)); }, 10000))
                << "the app did not end on SIGTERM";
        }
        agent.terminate();
        agent.waitForFinished(5000);
    }

    bool hasOwner(const QString& name)
    {
        QDBusMessage ask = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                                          QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
        ask << name;
        const QDBusMessage answer = bus.call(ask, QDBus::Block, 5000);
        return answer.type() == QDBusMessage::ReplyMessage && answer.arguments().value(0).toBool();
    }

    // A reminder due now, handed to the agent as the application hands them over.
    void handOver(const platform::AgentRequest& request)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QString::fromLatin1(platform::ReminderAgentBus::kService), QString::fromLatin1(platform::ReminderAgentBus::kPath),
            QString::fromLatin1(platform::ReminderAgentBus::kInterface), QStringLiteral("Replace"));
        call << account << QStringList{} << QVariant::fromValue(QList<QVariantMap>{request.toMap()});
        const QDBusMessage reply = bus.call(call, QDBus::Block, 20000);
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    }

    // Whether the server's copy of the document has the bill paid for `period`.
    bool paidOnTheServer(const QString& period)
    {
        server::APIClient client(server.baseUrl(), platform::SessionKeychain::shared());
        const auto reply = run(client.send(server::APIRequest::get(QStringLiteral("/api/sync"))));
        if (!reply || reply->body.isEmpty()) return false;
        const auto doc = boost::json::parse(std::string_view(reply->body.constData(), size_t(reply->body.size())));
        const auto* state = doc.as_object().if_contains("state");
        if (!state || !state->is_object()) return false;
        for (const auto& bill : state->as_object().at("bills").as_array())
            if (const auto* periods = bill.as_object().if_contains("paidPeriods"))
                for (const auto& p : periods->as_array())
                    if (QString::fromUtf8(p.as_string().c_str()) == period) return true;
        return false;
    }

    // The agent shows the rent's check; the user picks `action` on it while Pennrook is closed.
    void clickOnTheRentCheck(const QString& action)
    {
        handOver(rentCheck());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !notifications->shown.isEmpty(); }, 30000)) << "the agent showed nothing";
        notifications->invoke(notifications->shown.first().id, action);
        EXPECT_TRUE(QTest::qWaitFor([&] { return hasOwner(QString::fromLatin1(platform::ReminderAgentBus::kAppService)); }, 60000))
            << "the click started no application";
    }

    // The agent's pending requests of the account, as it answers them over the bus.
    QList<platform::AgentRequest> pendingAtTheAgent()
    {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QString::fromLatin1(platform::ReminderAgentBus::kService), QString::fromLatin1(platform::ReminderAgentBus::kPath),
            QString::fromLatin1(platform::ReminderAgentBus::kInterface), QStringLiteral("Pending"));
        call << account;
        const QDBusMessage reply = bus.call(call, QDBus::Block, 20000);
        QList<platform::AgentRequest> out;
        if (reply.type() != QDBusMessage::ReplyMessage) return out;
        for (const QVariantMap& map : qdbus_cast<QList<QVariantMap>>(reply.arguments().value(0)))
            if (auto request = platform::AgentRequest::fromMap(map)) out.append(std::move(*request));
        return out;
    }

    testsupport::TempHome home;
    testsupport::PrivateSecretService secrets;
    testsupport::DevServerProcess server;
    QDBusConnection bus{QString()};
    std::unique_ptr<testsupport::FakeNotificationServer> notifications;
    QProcess agent;
    QString account;
};

}  // namespace

TEST_F(ReminderClickWhileClosed, MarkAsPaidStartsTheApplicationWhichMarksTheBillOnceTheAccountIsLoaded)
{
    ASSERT_FALSE(hasOwner(QString::fromLatin1(platform::ReminderAgentBus::kAppService))) << "Pennrook is closed";
    const QString period = model::calendar::dayKey(model::bills::currentDueDate(rent()));
    ASSERT_FALSE(paidOnTheServer(period));

    clickOnTheRentCheck(QStringLiteral("pennrook.markPaid"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return paidOnTheServer(period); }, 90000))
        << "the bill is still unpaid on the server for " << period.toStdString();
}

// "Remind Me Tomorrow Morning" with Pennrook closed: the agent starts the program, which snoozes the
// check to 09:00 tomorrow and, once the account is loaded, says it as the bill will stand then.
TEST_F(ReminderClickWhileClosed, RemindMeTomorrowStartsTheApplicationWhichSnoozesWhatTheBillWillSayThen)
{
    ASSERT_FALSE(hasOwner(QString::fromLatin1(platform::ReminderAgentBus::kAppService))) << "Pennrook is closed";
    clickOnTheRentCheck(QStringLiteral("pennrook.snooze"));

    // How the rent stands tomorrow morning: due in some days, due that day or overdue.
    const QDateTime morning(QDate::currentDate().addDays(1), QTime(9, 0), QTimeZone::systemTimeZone());
    const qint64 days = model::calendar::daysBetween(
        morning.date(), model::bills::currentDueDate(rent(), model::calendar::Clock::fixed(morning, QTimeZone::systemTimeZone())));
    const QString title = days > 0 ? QStringLiteral("Rent") : days == 0 ? QStringLiteral("Rent is due today") : QStringLiteral("Rent is overdue");
    const auto snoozed = [&]() -> std::optional<platform::AgentRequest> {
        for (const platform::AgentRequest& r : pendingAtTheAgent())
            if (r.id == QStringLiteral("pennrook.snooze.pennrook.reminder.confirm.rent")) return r;
        return std::nullopt;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return snoozed() && snoozed()->title == title; }, 90000))
        << "the snoozed check does not say " << title.toStdString();
    const auto copy = snoozed();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->fireAt, morning.toUTC());
    EXPECT_EQ(copy->pay, rentCheck().pay);
}

}  // namespace reminderClickWhileClosedTest
