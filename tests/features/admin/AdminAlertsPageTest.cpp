// The console's alerts page over a real store reading a fake product server.

#include "features/admin/AdminConsoleTestSupport.h"

#include "features/admin/AdminAlertsPage.h"
#include "features/admin/AdminScaffold.h"
#include "features/admin/kit/AdminKitButtons.h"
#include "features/admin/kit/AdminKitInbox.h"
#include "platform/OutsideText.h"

namespace adminAlertsPageTest {

using namespace admintest;
using namespace pennrook::features::admin;
using featuretest::eventually;
using featuretest::run;

// Builds one alert as a JSON object. The texts go in unescaped, so a quote or a backslash in
// `title` would break the reply. `created` may be something other than a date, which one reply
// uses on purpose.
QByteArray alert(qint64 id, const char* destination, const char* title, bool read, const char* created = "2025-03-09T10:20:00Z")
{
    // The id fills %1 first; the four strings then fill %2 to %5 in a single pass, so a percent
    // sequence inside a title is not filled again.
    return QStringLiteral(R"({"id": %1, "data": {"title": "%2", "message": "A message long enough to wrap over more than one line of the card when the page is narrow.", "destination": "%3"}, "createdAt": "%4", "read": %5})")
        .arg(id)
        .arg(QString::fromLatin1(title), QString::fromLatin1(destination), QString::fromLatin1(created),
             read ? QStringLiteral("true") : QStringLiteral("false"))
        .toUtf8();
}

// The product server's alerts: a newest page with a cursor, an older page, the test and marking read.
struct AlertsServer {
    bool testFails = false;
    // Counts only the tests that were answered with success, as the failing answer returns before
    // the increment.
    int tests = 0;
    FakeApp::Answer operator()(const pennrook::app::admin::AdminConsoleRequest& r)
    {
        if (r.path == QLatin1String("/api/console/alerts/test")) {
            if (testFails) return {500, R"({"error": "Push is not set up."})"};
            ++tests;
            return {200, R"({"ok": true})"};
        }
        if (r.path != QLatin1String("/api/console/alerts")) return summaryOnly(r);
        // Marking read is acknowledged but not remembered: a later read would still list alerts 3
        // and 2 as unread.
        if (r.method == "PATCH") return {200, R"({"ok": true})"};
        // Any cursor gets this page. It has no nextCursor, which is how the client learns that
        // nothing older is left.
        if (r.query.contains(QStringLiteral("cursor")))
            return {200, "{\"notifications\": [" + alert(1, "revenue", "Trial started", true, "not a date") + "], \"unreadCount\": 1}"};
        return {200, "{\"notifications\": [" + alert(3, "users", "<b>New user</b>", false) + "," +
                         alert(2, "feedback", "New issue report", false) + "], \"unreadCount\": 2, \"nextCursor\": 2}"};
    }
};

class AdminAlertsPageView : public ConsoleViewTest {
protected:
    // Nothing may be left on its way when the fake server goes.
    void TearDown() override
    {
        // The console is null when a test ended before calling open().
        if (console) {
            // An EXPECT and not an ASSERT, because an ASSERT would return from here on a timeout
            // and skip the base class's TearDown.
            EXPECT_TRUE(eventually([&] { return console->builtIn->inFlight == 0; }));
        }
        ConsoleViewTest::TearDown();
    }
    // Tests pass this by std::ref, so the console calls this very object: a change of `testFails`
    // counts from the next request, and `tests` can be read back.
    AlertsServer server;
};

// An alert's title, message and subtitle carry what a customer or an app wrote (a feature request's
// text, a buyer's name): a right-to-left override in them must not turn the row's words around.
TEST_F(AdminAlertsPageView, AnAlertsTextsLoseTheirDirectionControls)
{
    const auto answer = [](const pennrook::app::admin::AdminConsoleRequest& r) -> FakeApp::Answer {
        if (r.path != QLatin1String("/api/console/alerts")) return summaryOnly(r);
        return {200, R"({"notifications": [{"id": 1, "data": {"title": "New request \u202Eeht\u202C",
            "subtitle": "from \u2067ann\u2069", "message": "Please add issue \u202Elive\nnext line\u200F",
            "destination": "feedback"}, "createdAt": "2025-03-09T10:20:00Z", "read": false}], "unreadCount": 1})"};
    };
    app::admin::AdminStore& store = open(answer);
    AdminAlertsPage page(bridge);
    page.resize(900, 800);
    page.show();
    run(store.refresh(AdminPage::alerts, false, false));
    auto* list = named<AdminInboxList>(&page, QStringLiteral("admin.alertList"));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->rows().size(), 1);
    const AdminInboxRow& row = list->rows()[0];
    // The controls go without a replacement and the letters keep their stored order: "eht" is not
    // turned into "the".
    EXPECT_EQ(row.title, QStringLiteral("New request eht"));
    EXPECT_EQ(row.body, QStringLiteral("Please add issue live\nnext line"));
    // The newline is let through because the message keeps its line break, as checked above.
    for (const QString& shown : {row.title, row.subtitle, row.body, row.meta, row.trailing})
        for (const QChar c : shown)
            EXPECT_TRUE(c == u'\n' || !pennrook::platform::isStrayControl(c.unicode())) << shown.toStdString();
}

TEST_F(AdminAlertsPageView, TheHistoryItsUnreadMarksAndOlderPages)
{
    app::admin::AdminStore& store = open(std::ref(server));
    AdminAlertsPage page(bridge);
    page.resize(900, 800);
    page.show();
    auto* list = named<AdminInboxList>(&page, QStringLiteral("admin.alertList"));
    auto* markRead = named<QAbstractButton>(&page, QStringLiteral("admin.markShownRead"));
    auto* older = named<QAbstractButton>(&page, QStringLiteral("admin.loadOlderAlerts"));
    ASSERT_TRUE(list && markRead && older);
    // Nothing loaded: the empty state, no list, nothing to mark.
    EXPECT_TRUE(named<QWidget>(&page, QStringLiteral("admin.alertsEmpty"))->isVisible());
    EXPECT_FALSE(list->isVisible());
    EXPECT_FALSE(older->isVisible());
    EXPECT_FALSE(markRead->isEnabled());
    EXPECT_TRUE(console->builtIn->requests.isEmpty());  // the page itself loads nothing

    run(store.refresh(AdminPage::alerts, false, false));
    ASSERT_TRUE(list->isVisible());
    EXPECT_FALSE(named<QWidget>(&page, QStringLiteral("admin.alertsEmpty"))->isVisible());
    ASSERT_EQ(list->rows().size(), 2);
    const AdminInboxRow& first = list->rows()[0];
    EXPECT_EQ(first.title, QStringLiteral("<b>New user</b>"));  // shown as it came, never as markup
    // Alert 3 has the destination "users" and alert 2 "feedback", and each row gets its own
    // symbol.
    EXPECT_EQ(first.symbol, QStringLiteral("person.badge.plus"));
    EXPECT_TRUE(first.unread);
    EXPECT_FALSE(first.trailing.isEmpty());
    EXPECT_EQ(list->rows()[1].symbol, QStringLiteral("bubble.left"));
    EXPECT_GT(list->rowRect(1).top(), list->rowRect(0).top());
    EXPECT_TRUE(markRead->isEnabled());
    EXPECT_FALSE(named<QWidget>(&page, QStringLiteral("admin.sampleCaption"))->isVisible());

    ASSERT_TRUE(older->isVisible());
    older->click();
    // The older page is added to the two rows shown, not put in their place: 2 + 1 = 3, with alert
    // 1 last.
    ASSERT_TRUE(eventually([&] { return list->rows().size() == 3; }));
    EXPECT_EQ(list->rows()[2].symbol, QStringLiteral("clock"));
    EXPECT_TRUE(list->rows()[2].trailing.isEmpty());  // no time for a date it cannot read
    EXPECT_FALSE(older->isVisible());

    markRead->click();
    ASSERT_TRUE(eventually([&] { return !markRead->isEnabled(); }));
    // The PATCH reply holds no alerts and the server would still call these unread, so the rows'
    // read state cannot come from a reload.
    for (const auto& row : list->rows()) EXPECT_FALSE(row.unread);
    // Alert 1 came already read, so its id is left out. This also needs the PATCH to be the last
    // request sent.
    EXPECT_EQ(console->builtIn->requests.back().body, QByteArray(R"({"ids":[3,2]})"));
}

TEST_F(AdminAlertsPageView, TheTestAlertSaysWhetherTheServerSentIt)
{
    open(std::ref(server));
    AdminAlertsPage page(bridge);
    auto* test = named<ui::PNCapsuleButton>(&page, QStringLiteral("admin.testAlert"));
    ASSERT_NE(test, nullptr);
    test->click();
    // Checked before the event loop is run again by the wait below.
    EXPECT_FALSE(test->isEnabled());  // while it runs
    ASSERT_TRUE(eventually([&] { return page.testSent(); }));
    EXPECT_TRUE(test->isEnabled());
    EXPECT_EQ(test->label(), AdminAlertsPage::testTitle(true));
    EXPECT_EQ(server.tests, 1);
    // The test reloads the newest page.
    EXPECT_EQ(named<AdminInboxList>(&page, QStringLiteral("admin.alertList"))->rows().size(), 2);

    server.testFails = true;
    test->click();
    // The first click left testSent() true. Waiting for isUpdating() to end as well makes sure the
    // second attempt is over before the label and error are read.
    ASSERT_TRUE(eventually([&] { return !page.testSent() && !page.isUpdating(); }));
    EXPECT_EQ(test->label(), AdminAlertsPage::testTitle(false));
    // The "error" text of the 500 reply reaches the bridge and the page's banner word for word.
    EXPECT_EQ(bridge.actionError(), QStringLiteral("Push is not set up."));
    EXPECT_EQ(page.scaffold()->actionErrorBanner()->text(), QStringLiteral("Push is not set up."));
}

TEST_F(AdminAlertsPageView, SampleAlertsCarryTheirCaptionAndCannotBeMarked)
{
    app::admin::AdminStore& store = open(std::ref(server));
    run(store.refresh(AdminPage::alerts, false, false));
    // Set after a real load and before the page exists, so the page has to read the sample state
    // as it is built. The same load enables the mark button in the history test, so it is this
    // switch that disables it here.
    store.setFixture(true);
    AdminAlertsPage page(bridge);
    page.show();
    EXPECT_TRUE(named<QWidget>(&page, QStringLiteral("admin.sampleCaption"))->isVisible());
    EXPECT_FALSE(named<QAbstractButton>(&page, QStringLiteral("admin.markShownRead"))->isEnabled());
}

}  // namespace adminAlertsPageTest
