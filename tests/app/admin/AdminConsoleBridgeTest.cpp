// The console bridge the views hold for the whole run, over a store that is made and dropped.

#include "AdminFakeApps.h"

#include "app/admin/AdminConsoleBridge.h"
#include "app/admin/AdminInboxLoader.h"
#include "app/admin/AdminOpenConsole.h"
#include "app/admin/AdminReportsLoader.h"
#include "app/admin/AdminTestersLoader.h"
#include "interface/AdminGrowthAccess.h"
#include "interface/AdminUsersAccess.h"
#include "model/admin/AdminAccounts.h"
#include "support/Await.h"

#include <gtest/gtest.h>

#include <concepts>

namespace adminConsoleBridgeTest {

using namespace adminFakeApps;
using pennrook::app::AdminConsoleAccess;
using pennrook::app::AdminGrowthAccess;
using pennrook::app::AdminPage;
using pennrook::app::AdminUsersAccess;
using testsupport::run;

// One summary and one user give the open console something to show. Other paths also get a 200, so
// no request fails because of its status.
FakeApp::Answer answer(const AdminConsoleRequest& r)
{
    if (r.path == QLatin1String("/api/console/summary")) return {200, R"({"online": 2})"};
    if (r.path == QLatin1String("/api/console/users")) return {200, R"({"users": [{"id": 1, "username": "ann"}]})"};
    return {200, R"({"ok": true})"};
}

// What the views hear from the console bridge and its growth and users bridges, in order.
class Heard {
public:
    // Connects in the constructor, so a Heard records what is sent after it was made. Signals sent
    // by an earlier attach() are not in its list.
    explicit Heard(AdminConsoleBridge& bridge)
    {
        // The base reference is needed for hear(): it deduces Sender from the pointer and from the
        // signal, and a pointer to the bridge class would give two different types and not
        // compile.
        AdminConsoleAccess& console = bridge;
        hear(&console, &AdminConsoleAccess::openChanged, "open");
        hear(&console, &AdminConsoleAccess::dataChanged, "data");
        hear(&console, &AdminConsoleAccess::failuresChanged, "failures");
        hear(&console, &AdminConsoleAccess::actionErrorChanged, "actionError");
        hear(&console, &AdminConsoleAccess::progressChanged, "progress");
        hear(&console, &AdminConsoleAccess::appsChanged, "apps");
        hear(&console, &AdminConsoleAccess::alertsChanged, "alerts");
        hear(&console, &AdminConsoleAccess::feedbackChanged, "feedback");
        hear(&console, &AdminConsoleAccess::errorsChanged, "errors");
        hear(&console, &AdminConsoleAccess::periodChanged, "period");
        AdminGrowthAccess& growth = bridge.growth();
        hear(&growth, &AdminGrowthAccess::downloadsChanged, "growth.downloads");
        hear(&growth, &AdminGrowthAccess::retentionChanged, "growth.retention");
        hear(&growth, &AdminGrowthAccess::figuresChanged, "growth.figures");
        hear(&growth, &AdminGrowthAccess::testersChanged, "growth.testers");
        AdminUsersAccess& users = bridge.users();
        hear(&users, &AdminUsersAccess::openChanged, "users.open");
        hear(&users, &AdminUsersAccess::usersChanged, "users.users");
        hear(&users, &AdminUsersAccess::accountsChanged, "users.accounts");
    }
    // Hands over the names and leaves the list empty, so each call covers just the signals since
    // the call before.
    QStringList take() { return std::exchange(m_names, {}); }

private:
    template <class Sender>
    void hear(Sender* sender, void (Sender::*signal)(), const char* name)
    {
        // m_context is the receiver, so the connections end when this object does, even if the
        // bridge lives on.
        QObject::connect(sender, signal, &m_context, [this, name] { m_names << QString::fromLatin1(name); });
    }
    QObject m_context;
    QStringList m_names;
};

// The lists are compared with their order: the users bridge speaks first, then growth, and the
// console's own "open" comes last, when both parts have already been told. Attaching a store and
// letting go of a living one both send this list.
const QStringList kEverythingChanged{"users.open",     "growth.downloads", "growth.retention",
                                     "growth.figures", "growth.testers",   "open"};

// Everything a closed console answers: nothing loaded, and actions that refuse or do nothing,
// none of them reaching a server.
void expectClosed(AdminConsoleBridge& bridge)
{
    EXPECT_FALSE(bridge.isOpen());
    // Values that are loaded from a server have no value here, while the page, the app and the
    // period still have a usable fallback, so a view can read them without asking first whether
    // the console is open.
    EXPECT_EQ(bridge.summary(), std::nullopt);
    EXPECT_EQ(bridge.currentPage(), AdminPage::revenue);
    EXPECT_EQ(bridge.currentAppId(), pennrook::model::admin::builtInAppId());
    EXPECT_TRUE(bridge.apps().isEmpty());
    EXPECT_FALSE(bridge.queueStats().unreadAlerts.has_value());
    EXPECT_TRUE(bridge.period().isAllTime());
    EXPECT_EQ(bridge.revenueFigures(), pennrook::model::admin::RevenueFigures());
    // The address rule needs no store, so a typed address can be judged while the console is
    // closed.
    EXPECT_TRUE(bridge.acceptsAddress(QStringLiteral("admin.example")));
    run(bridge.refresh(AdminPage::overview, false, false));
    EXPECT_FALSE(run(bridge.sendTestAlert()));
    // Removing an app answers true with nothing to remove, unlike the test alert above and the
    // deletions below, which answer false.
    EXPECT_TRUE(run(bridge.removeApp(QStringLiteral("A"))));
    const auto connected = run(bridge.connectApp({QStringLiteral("A"), QStringLiteral("a.example"), QStringLiteral("k")},
                                                 std::nullopt, {}));
    ASSERT_FALSE(connected.has_value());
    // An empty error marks a connection that did not happen but has no message to show.
    EXPECT_TRUE(connected.error().isEmpty());

    AdminGrowthAccess& growth = bridge.growth();
    EXPECT_EQ(growth.downloads(), std::nullopt);
    EXPECT_TRUE(growth.overviewRolling());
    EXPECT_TRUE(growth.testers().isEmpty());
    run(growth.loadMoreTesters());
    EXPECT_FALSE(run(growth.deleteTester(1)));

    AdminUsersAccess& users = bridge.users();
    EXPECT_FALSE(users.isOpen());
    EXPECT_TRUE(users.users().isEmpty());
    pennrook::model::admin::AdminUser ann;
    // This is the id of the user the fake server lists, so the refusal comes from the console
    // being closed and not from an unknown user.
    ann.id = 1;
    EXPECT_FALSE(users.canChange(ann));
    EXPECT_FALSE(run(users.deleteUser(ann)));
    run(users.reloadUsers());
}

TEST(AdminConsoleBridge, AnswersAsClosedBeforeItsStoreAndOnceTheStoreGoes)
{
    AdminConsoleBridge bridge;
    expectClosed(bridge);

    Console console(answer);
    AdminStore& store = console.make();
    Heard heard(bridge);
    bridge.attach(&store);
    EXPECT_EQ(heard.take(), kEverythingChanged);
    // Attaching the store that is already followed must stay silent, or the views would reload for
    // nothing.
    bridge.attach(&store);
    EXPECT_TRUE(heard.take().isEmpty());

    // Over the store it answers from the store.
    ASSERT_TRUE(bridge.isOpen());
    EXPECT_TRUE(bridge.users().isOpen());
    run(bridge.refresh(AdminPage::users, false, false));
    ASSERT_TRUE(bridge.summary().has_value());
    EXPECT_EQ(bridge.summary(), store.summary());
    // An open console counts 0 unread alerts, whereas the closed one gives no count at all.
    EXPECT_EQ(bridge.queueStats().unreadAlerts, 0);
    ASSERT_EQ(bridge.users().users().size(), 1);
    EXPECT_EQ(bridge.users().users()[0].username, QStringLiteral("ann"));
    EXPECT_EQ(bridge.currentPage(), AdminPage::users);
    ASSERT_EQ(bridge.apps().size(), 1);
    EXPECT_TRUE(bridge.apps()[0].builtIn);
    // Drops the signals of the refresh, so that the next take() shows what the end of the store
    // sends and nothing else.
    heard.take();

    // Dropped without a word to the bridge: the views hear that the console closed, and whatever
    // they ask or start now stays here.
    const auto asked = console.builtIn->requests.size();
    // This destroys the store under the bridge. The reference named store must not be used from
    // here on.
    console.store.reset();
    // Shorter than kEverythingChanged: when the store goes by itself, just the two open signals
    // are sent, and the growth bridge says nothing.
    EXPECT_EQ(heard.take(), (QStringList{"users.open", "open"}));
    expectClosed(bridge);
    EXPECT_EQ(console.builtIn->requests.size(), asked);
    // The bridge has already let go of the dead store, so this changes nothing and must send
    // nothing.
    bridge.attach(nullptr);
    EXPECT_TRUE(heard.take().isEmpty());

    // A console made again is followed again; told to let go of it, the bridge closes.
    AdminStore& again = console.make();
    bridge.attach(&again);
    EXPECT_EQ(heard.take(), kEverythingChanged);
    EXPECT_TRUE(bridge.isOpen());
    // The new store has loaded nothing yet, and the summary of the dropped one must not show
    // through the bridge.
    EXPECT_EQ(bridge.summary(), std::nullopt);
    bridge.attach(nullptr);
    EXPECT_EQ(heard.take(), kEverythingChanged);
    expectClosed(bridge);
    // The store is still alive after the bridge let go of it, so a connection left in place would
    // be heard here.
    Q_EMIT again.summaryChanged();
    EXPECT_TRUE(heard.take().isEmpty());
}

// Each change the store and its loaders tell reaches the views as the signals they listen to.
TEST(AdminConsoleBridge, RepeatsEveryChangeOfTheStoreToTheViews)
{
    Console console(answer);
    AdminStore& store = console.make();
    AdminConsoleBridge bridge;
    bridge.attach(&store);
    // Made after attach(), so the first row does not start with the signals of the opening.
    Heard heard(bridge);
    AdminApps& apps = store.apps();
    AdminInboxLoader& inbox = store.inbox();
    AdminReportsLoader& reports = store.reports();
    AdminTestersLoader& testers = store.testers();
    // The rows emit the signals directly and change no data, so they test the wiring alone and
    // send no request. One change can reach several views: "period" must be heard as data, then
    // period, then growth.figures, in that order.
    const struct {
        const char* change;
        std::function<void()> tell;
        QStringList heard;
    } cases[] = {
        {"summary", [&] { Q_EMIT store.summaryChanged(); }, {"data"}},
        {"users", [&] { Q_EMIT store.usersChanged(); }, {"users.users", "growth.figures"}},
        {"revenue", [&] { Q_EMIT store.revenueChanged(); }, {"data", "growth.figures"}},
        {"daily", [&] { Q_EMIT store.dailyChanged(); }, {"data", "growth.figures"}},
        {"period", [&] { Q_EMIT store.periodChanged(); }, {"data", "period", "growth.figures"}},
        {"failures", [&] { Q_EMIT store.failuresChanged(); }, {"failures"}},
        {"action error", [&] { Q_EMIT store.actionErrorChanged(); }, {"actionError"}},
        {"progress", [&] { Q_EMIT store.progressChanged(); }, {"users.users", "progress"}},
        {"accounts", [&] { Q_EMIT store.accountsChanged(); }, {"users.accounts"}},
        {"apps", [&] { Q_EMIT apps.appsChanged(); }, {"apps"}},
        {"scope", [&] { Q_EMIT apps.scopeChanged(); }, {"apps"}},
        {"samples", [&] { Q_EMIT apps.fixtureChanged(); }, {"apps"}},
        {"alerts", [&] { Q_EMIT inbox.alertsChanged(); }, {"alerts", "data"}},
        {"feedback", [&] { Q_EMIT inbox.feedbackChanged(); }, {"feedback", "data"}},
        {"errors", [&] { Q_EMIT inbox.errorsChanged(); }, {"errors", "data"}},
        {"downloads", [&] { Q_EMIT reports.downloadsChanged(); }, {"growth.downloads"}},
        {"a country", [&] { Q_EMIT reports.countryDownloadsChanged(); }, {"growth.downloads"}},
        {"retention", [&] { Q_EMIT reports.retentionChanged(); }, {"growth.retention"}},
        {"unavailable", [&] { Q_EMIT reports.growthUnavailableChanged(); }, {"growth.downloads", "growth.retention"}},
        {"rolling", [&] { Q_EMIT reports.overviewRollingChanged(); }, {"growth.figures"}},
        {"testers", [&] { Q_EMIT testers.testersChanged(); }, {"growth.testers"}},
        {"more testers", [&] { Q_EMIT testers.loadingMoreChanged(); }, {"growth.testers"}},
    };
    for (const auto& c : cases) {
        c.tell();
        // Reading straight after the emit works because these objects share one thread, where Qt
        // calls the slots before the emit returns.
        EXPECT_EQ(heard.take(), c.heard) << c.change;
    }
}

// The same value read two ways (types that cannot be compared are only read).
template <class T>
void expectSame(const T& read, const T& expected, const char* name)
{
    // The constexpr test drops the comparison at compile time; with a plain if, a type without ==
    // would not compile. The value has been read by then in any case, as it is an argument.
    if constexpr (std::equality_comparable<T>) {
        EXPECT_EQ(read, expected) << name;
    }
}

// Every value in the value lists: the open console has a reader for each, and the bridge over its
// store gives what the console gives; the closed bridge gives each value's fallback.
TEST(AdminConsoleBridge, GivesEveryValueOfTheConsoleItFollows)
{
    using namespace pennrook;
    using namespace pennrook::app;
    AdminConsoleBridge bridge;
// The value lists call this once per entry with the type, the name and the parts of the fallback.
// The last are variadic because a fallback may hold commas or be empty; an empty one gives Type{}.
#define PENNROOK_TEST_FALLBACK(Type, name, ...) expectSame<Type>(values.name(), Type{__VA_ARGS__}, #name);
    {
        // The macro text refers to a variable called values, so every block declares one under
        // that name, with its own braces to keep them apart.
        const AdminConsoleValues& values = bridge;
        PENNROOK_ADMIN_CONSOLE_VALUES(PENNROOK_TEST_FALLBACK)
    }
    {
        const AdminGrowthValues& values = bridge.growth();
        PENNROOK_ADMIN_GROWTH_VALUES(PENNROOK_TEST_FALLBACK)
    }
    {
        const AdminUsersValues& values = bridge.users();
        PENNROOK_ADMIN_USERS_VALUES(PENNROOK_TEST_FALLBACK)
    }
#undef PENNROOK_TEST_FALLBACK

    Console console(answer);
    AdminStore& store = console.make();
    bridge.attach(&store);
    // Loads data first, so that the comparison below is not made between two consoles that hold
    // nothing.
    run(bridge.refresh(AdminPage::users, false, false));
    // A second console over the same store, asked directly. Both read one state, so any difference
    // comes from the bridge.
    const std::unique_ptr<AdminConsoleAccess> open = openAdminConsole(store);
// Checks by name that the open console has a reader for the value, then compares what the bridge
// gives with what that console gives. It needs both values and from in scope.
#define PENNROOK_TEST_SAME(Type, name, ...)                                        \
    EXPECT_TRUE(static_cast<bool>(from.readers().name)) << "no reader for " #name; \
    expectSame<Type>(values.name(), from.name(), #name);
    {
        const AdminConsoleValues& values = bridge;
        const AdminConsoleValues& from = *open;
        PENNROOK_ADMIN_CONSOLE_VALUES(PENNROOK_TEST_SAME)
    }
    {
        const AdminGrowthValues& values = bridge.growth();
        const AdminGrowthValues& from = open->growth();
        PENNROOK_ADMIN_GROWTH_VALUES(PENNROOK_TEST_SAME)
    }
    {
        const AdminUsersValues& values = bridge.users();
        const AdminUsersValues& from = open->users();
        PENNROOK_ADMIN_USERS_VALUES(PENNROOK_TEST_SAME)
    }
#undef PENNROOK_TEST_SAME
    // Shows that the comparison ran over an open console with a loaded user; two sets of fallbacks
    // would have matched as well.
    EXPECT_TRUE(bridge.isOpen());
    EXPECT_EQ(bridge.users().users().size(), 1);
}

}  // namespace adminConsoleBridgeTest
