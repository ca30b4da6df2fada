/*
 * Drives DesktopNotifications against a fake notification server on a private bus, and checks both
 * what the server receives and which of its signals are believed. The server, the application and
 * any impostor have separate connections, so the bus gives each its own sender name. Posts run to
 * completion through the event loop, while signals and withdrawals arrive later and are waited
 * for. Scheduled notices depend on manual timers that the test moves itself. The server has to be
 * published before a test posts, since a post without one fails.
 */
#include "platform/DesktopNotifications.h"

#include "support/Await.h"
#include "support/FakeNotificationServer.h"
#include "support/PrivateBus.h"

#include <QCoro/QCoroTask>
#include <QtDBus/QDBusConnectionInterface>
#include <QtDBus/QDBusMessage>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace desktopNotificationsTest {

using pennrook::platform::DesktopNotifications;
using pennrook::platform::ManualTimers;
using pennrook::platform::NotificationAction;
using pennrook::platform::NotificationError;
using pennrook::platform::NotificationRequest;
using testsupport::FakeNotificationServer;
using testsupport::PrivateBus;

namespace {

// Counts every ActionInvoked that reaches the application's connection, whoever sent it. The bus
// hands a message to all of a connection's receivers together, so once this has seen a signal, the
// layer under test has seen it too.
class SignalProbe : public QObject {
    Q_OBJECT
public:
    explicit SignalProbe(QDBusConnection bus)
    {
        // The empty service name accepts the signal from any sender, which lets the probe count
        // forged signals too.
        bus.connect(QString(), QStringLiteral("/org/freedesktop/Notifications"),
                    QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("ActionInvoked"), this,
                    SLOT(seen()));
    }
    bool waitFor(int n)
    {
        // The count is never reset, so n is the total since the probe was made, not the number of
        // new signals.
        const bool ok = QTest::qWaitFor([&] { return count >= n; }, 20000);
        // One more round of events lets work queued by the last signal run before the caller
        // checks that nothing happened.
        QCoreApplication::processEvents();
        return ok;
    }
    int count = 0;
public Q_SLOTS:
    void seen() { ++count; }
};

// The identifier is what ties a later post to an earlier one, so tests that need two separate
// notices pass their own.
NotificationRequest billReminder(const QString& id = QStringLiteral("pennrook.bill.b1"))
{
    NotificationRequest request;
    request.identifier = id;
    request.title = QStringLiteral("Electricity due tomorrow");
    request.body = QStringLiteral("Rp 450.000");
    request.actions = {NotificationAction{QStringLiteral("pennrook.markPaid"), QStringLiteral("Mark paid")}};
    request.userInfo = {{QStringLiteral("itemKey"), QStringLiteral("bill:b1")}};
    return request;
}

class DesktopNotificationsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bus.isReady()) << bus.error().toStdString();
        server = std::make_unique<FakeNotificationServer>(bus.connect(QStringLiteral("server")));
        ASSERT_TRUE(server->publish());
        appBus = bus.connect(QStringLiteral("app"));
        // Built after the server is published, and on the application's connection, so its traffic
        // really crosses the bus.
        notifications = std::make_unique<DesktopNotifications>(appBus, QStringLiteral("Pennrook"),
                                                               QStringLiteral("app.pennrook.desktop"), timers);
    }

    std::expected<void, NotificationError> post(NotificationRequest request)
    {
        // Spins the event loop until the coroutine ends. The fake server lives in this process and
        // needs that loop to answer.
        return QCoro::waitFor(notifications->post(std::move(request)));
    }

    // Members are destroyed in reverse order: the layer under test goes first, then the server,
    // the timers and the bus they depend on.
    PrivateBus bus;
    // QDBusConnection has no default constructor, so this starts as a placeholder that SetUp
    // replaces.
    QDBusConnection appBus{QString()};
    ManualTimers timers;
    std::unique_ptr<FakeNotificationServer> server;
    std::unique_ptr<DesktopNotifications> notifications;
};

}  // namespace

TEST_F(DesktopNotificationsTest, ATimeSensitiveNoticeGoesOutWithCriticalUrgency)
{
    auto dueToday = billReminder();
    dueToday.timeSensitive = true;
    ASSERT_TRUE(post(dueToday));
    ASSERT_EQ(server->shown.size(), 1);
    const QVariant urgency = server->shown.first().hints.value(QStringLiteral("urgency"));
    // The type is checked apart from the value because QVariant converts: an int 2 would pass the
    // next check, yet go over the bus as something other than a byte.
    EXPECT_EQ(urgency.metaType(), QMetaType::fromType<uchar>());
    EXPECT_EQ(urgency.value<uchar>(), 2);
}

TEST_F(DesktopNotificationsTest, PostsUnderItsOwnIdentifierAndReplacesWhatItShowedBefore)
{
    ASSERT_TRUE(post(billReminder()));
    ASSERT_EQ(server->shown.size(), 1);
    const auto first = server->shown.first();  // a copy: the list grows below
    EXPECT_EQ(first.summary, QStringLiteral("Electricity due tomorrow"));
    // Actions are a flat list of key and label in turn: the default action with an empty label,
    // then the request's own.
    EXPECT_EQ(first.actions, (QStringList{QStringLiteral("default"), QString(), QStringLiteral("pennrook.markPaid"),
                                          QStringLiteral("Mark paid")}));
    EXPECT_EQ(first.hints.value(QStringLiteral("desktop-entry")).toString(), QStringLiteral("app.pennrook.desktop"));
    EXPECT_EQ(first.appIcon, QStringLiteral("app.pennrook.desktop"));  // the icon installed under that name
    // The payload stays in the process.
    EXPECT_FALSE(first.hints.contains(QStringLiteral("itemKey")));
    EXPECT_FALSE(first.hints.contains(QStringLiteral("urgency")));

    auto again = billReminder();
    again.title = QStringLiteral("Electricity due today");
    ASSERT_TRUE(post(again));
    ASSERT_EQ(server->shown.size(), 2);
    // The second post has the same identifier, so it names the first one's number to replace, and
    // the delivered list keeps one entry with the new title.
    EXPECT_EQ(server->shown[1].replacesId, first.id);
    ASSERT_EQ(notifications->delivered().size(), 1);
    EXPECT_EQ(notifications->delivered().first().title, QStringLiteral("Electricity due today"));
}

// A reminder's texts carry names from the document, which a partner or a sync may have written:
// a server that reads markup gets them escaped, and no server gets control or direction characters.
TEST_F(DesktopNotificationsTest, TextsGoOutPlainAndEscapedForAServerThatReadsMarkup)
{
    auto request = billReminder();
    request.title = QStringLiteral(u"Listrik \u202E000.054");
    request.body = QStringLiteral(u"<a href=\"https://example.com\">Pay</a> & <img src=x>\u0007");
    request.actions.first().label = QStringLiteral(u"Mark\u200F paid");
    // The capability is added on the second pass only and stays in the list. The characters
    // U+202E, U+0007 and U+200F must be gone in both passes, while the escaping may appear only in
    // the second.
    for (const bool markup : {false, true}) {
        SCOPED_TRACE(markup ? "body markup" : "plain body");
        if (markup) server->capabilities.append(QStringLiteral("body-markup"));
        // A new poster in each pass meets the server with the capabilities it has at that point,
        // and starts with an empty delivered list.
        DesktopNotifications poster(appBus, QStringLiteral("Pennrook"), QStringLiteral("app.pennrook.desktop"), timers);
        ASSERT_TRUE(QCoro::waitFor(poster.post(request)));
        const auto& shown = server->shown.last();
        EXPECT_EQ(shown.summary, QStringLiteral("Listrik 000.054"));
        EXPECT_EQ(shown.body, markup ? QStringLiteral("&lt;a href=&quot;https://example.com&quot;&gt;Pay&lt;/a&gt; &amp; &lt;img src=x&gt;")
                                     : QStringLiteral("<a href=\"https://example.com\">Pay</a> & <img src=x>"));
        // Index 3 is the label of the second pair, after the default key, its empty label and the
        // action's key.
        EXPECT_EQ(shown.actions.value(3), QStringLiteral("Mark paid"));
        // What the application asked to show is kept as it was asked.
        EXPECT_EQ(poster.delivered().first().title, request.title);
    }
}

TEST_F(DesktopNotificationsTest, AnAnswerCountsOnlyFromTheServerThatGaveTheNumberAndOnlyForOurNumbers)
{
    ASSERT_TRUE(post(billReminder()));
    const uint ours = server->shown.first().id;
    QSignalSpy invoked(notifications.get(), &DesktopNotifications::actionInvoked);
    // The checks below expect that nothing happened, which proves something only once the signal
    // has arrived. The probe shows that it has.
    SignalProbe probe(appBus);

    // Another program on the bus pretends to be the server: broadcast, then sent to us directly.
    QDBusConnection rogue = bus.connect(QStringLiteral("rogue"));
    // The forgery copies the path, interface, member and a valid number, so only its sender tells
    // it from a real answer.
    QDBusMessage fake = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                                   QStringLiteral("org.freedesktop.Notifications"),
                                                   QStringLiteral("ActionInvoked"));
    fake << ours << QStringLiteral("pennrook.markPaid");
    ASSERT_TRUE(rogue.send(fake));
    ASSERT_TRUE(probe.waitFor(1));
    // A targeted signal is addressed to the application's unique name, so it is delivered without
    // depending on a subscription to its sender.
    QDBusMessage direct = QDBusMessage::createTargetedSignal(appBus.baseService(), QStringLiteral("/org/freedesktop/Notifications"),
                                                             QStringLiteral("org.freedesktop.Notifications"),
                                                             QStringLiteral("ActionInvoked"));
    direct << ours << QStringLiteral("pennrook.markPaid");
    ASSERT_TRUE(rogue.send(direct));
    ASSERT_TRUE(probe.waitFor(2));
    EXPECT_EQ(invoked.count(), 0);

    // The real server, for a number it never gave us (another application's notification).
    server->invoke(ours + 100, QStringLiteral("pennrook.markPaid"), false);
    // The sender is genuine this time, so the number alone has to rule the signal out.
    ASSERT_TRUE(probe.waitFor(3));
    EXPECT_EQ(invoked.count(), 0);

    // The real server, for ours (it closes the notification right after: heard from the start).
    QSignalSpy closed(notifications.get(), &DesktopNotifications::closed);
    server->invoke(ours, QStringLiteral("pennrook.markPaid"));
    ASSERT_TRUE(invoked.count() > 0 || invoked.wait(20000));
    ASSERT_EQ(invoked.count(), 1);
    // The signal hands back the original request. The payload was never sent to the server, so it
    // can only come from what the process kept.
    const auto request = invoked.first().at(0).value<NotificationRequest>();
    EXPECT_EQ(request.userInfo.value(QStringLiteral("itemKey")), QStringLiteral("bill:b1"));
    EXPECT_EQ(invoked.first().at(1).toString(), QStringLiteral("pennrook.markPaid"));

    // Closed by the server: the number is no longer ours, a late click is not taken.
    ASSERT_TRUE(closed.count() > 0 || closed.wait(20000));
    EXPECT_TRUE(notifications->delivered().isEmpty());
    server->invoke(ours, QStringLiteral("pennrook.markPaid"), false);
    // Five signals in all: two forged, one for an unknown number, the accepted one and this late
    // click. Waiting for four would return before the late one had arrived.
    ASSERT_TRUE(probe.waitFor(5));
    EXPECT_EQ(invoked.count(), 1);
}

// A server that keeps a notification after its action (a resident one) is asked to withdraw it:
// after Mark as Paid it would go on saying the bill is due.
TEST_F(DesktopNotificationsTest, AnAnsweredNotificationIsWithdrawn)
{
    ASSERT_TRUE(post(billReminder()));
    const uint ours = server->shown.first().id;
    QSignalSpy invoked(notifications.get(), &DesktopNotifications::actionInvoked);
    // The last argument keeps the server from closing the notification itself, so a close request
    // can come only from the layer under test.
    server->invoke(ours, QStringLiteral("pennrook.markPaid"), false);
    ASSERT_TRUE(invoked.count() > 0 || invoked.wait(20000));
    EXPECT_TRUE(testsupport::eventually([&] { return server->closeRequests.contains(ours); }));
}

TEST_F(DesktopNotificationsTest, ANewServerDoesNotInheritTheNumbersOfTheOldOne)
{
    ASSERT_TRUE(post(billReminder()));
    const uint ours = server->shown.first().id;
    QSignalSpy invoked(notifications.get(), &DesktopNotifications::actionInvoked);

    server->unpublish();
    FakeNotificationServer successor(bus.connect(QStringLiteral("successor")));
    ASSERT_TRUE(successor.publish());
    // The change of server is noticed through the event loop. Waiting for the delivered list to
    // empty makes sure the old numbers are forgotten before the successor uses one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return notifications->delivered().isEmpty(); }, 20000));

    SignalProbe probe(appBus);
    // The number and action would have been accepted from the old server, and the sender now holds
    // the service name; the click must still be ignored.
    successor.invoke(ours, QStringLiteral("pennrook.markPaid"), false);
    ASSERT_TRUE(probe.waitFor(1));
    EXPECT_EQ(invoked.count(), 0);
}

TEST_F(DesktopNotificationsTest, RemovesTheDeliveredNotificationsItIsAskedFor)
{
    auto admin = billReminder(QStringLiteral("pennrook.admin.1"));
    admin.userInfo = {{QStringLiteral("adminEvent"), QStringLiteral("true")}};
    ASSERT_TRUE(post(billReminder()));
    ASSERT_TRUE(post(admin));
    const uint adminNumber = server->shown[1].id;

    notifications->removeDelivered(
        [](const NotificationRequest& r) { return r.userInfo.contains(QStringLiteral("adminEvent")); });
    // The close request crosses the bus, so it reaches the server only after events have run.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server->closeRequests.isEmpty(); }, 20000));
    // Comparing the whole list also proves that the bill's notification was not asked to close.
    EXPECT_EQ(server->closeRequests, QList<uint>{adminNumber});
    ASSERT_EQ(notifications->delivered().size(), 1);
    EXPECT_EQ(notifications->delivered().first().identifier, QStringLiteral("pennrook.bill.b1"));
}

TEST_F(DesktopNotificationsTest, TheApplicationMayKeepANotificationBackAndAMissingServerIsAFailure)
{
    // The filter returns true for what may be shown. It stays set for the second half, where the
    // bill's identifier passes it, so that failure comes from the missing server.
    notifications->setPresentationFilter([](const NotificationRequest& r) { return !r.identifier.contains(u"admin"); });
    const auto kept = post(billReminder(QStringLiteral("pennrook.admin.2")));
    ASSERT_FALSE(kept);
    EXPECT_EQ(kept.error().kind, NotificationError::Kind::notShown);
    // A notice held back by the filter never reaches the server, and the caller is told so through
    // notShown instead of a success.
    EXPECT_TRUE(server->shown.isEmpty());

    server->unpublish();
    const auto nobody = post(billReminder());
    ASSERT_FALSE(nobody);
    EXPECT_EQ(nobody.error().kind, NotificationError::Kind::unavailable);
    EXPECT_TRUE(notifications->delivered().isEmpty());
}

TEST_F(DesktopNotificationsTest, ScheduledNotificationsWaitForTheirTime)
{
    // Times are taken from the manual clock, which moves only in advance(), so an hour passes
    // without real waiting.
    notifications->schedule(billReminder(), timers.now().addSecs(3600));
    notifications->schedule(billReminder(QStringLiteral("pennrook.bill.b2")), timers.now().addSecs(7200));
    EXPECT_EQ(notifications->pendingIdentifiers().size(), 2);

    timers.advance(std::chrono::minutes(59));
    EXPECT_TRUE(server->shown.isEmpty());
    notifications->removePending({QStringLiteral("pennrook.bill.b2")});
    // This brings the clock to 179 minutes, past both due times of 60 and 120. Only the removal
    // above keeps the second notice from being shown.
    timers.advance(std::chrono::hours(2));
    // The timer fires inside advance(), but the post it starts still needs the event loop to reach
    // the server and be recorded as delivered.
    ASSERT_TRUE(QTest::qWaitFor([&] { return notifications->delivered().size() == 1; }, 20000));
    ASSERT_EQ(server->shown.size(), 1);
    EXPECT_EQ(server->shown.first().summary, QStringLiteral("Electricity due tomorrow"));
    EXPECT_TRUE(notifications->pendingIdentifiers().isEmpty());
}

}  // namespace desktopNotificationsTest

#include "DesktopNotificationsTest.moc"
