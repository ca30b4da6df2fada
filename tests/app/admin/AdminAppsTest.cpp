/*
 * Follows an administered app from the address typed for it to its stored entry and key. Addresses
 * go through normalizedBaseURL, the app list and the scope sit in UserDefaults under kAppsKey and
 * kScopeKey, and the keys sit apart from them in an AdminKeyStore. connectAdminApp joins the
 * parts: it asks the server through a requester made by a factory, and keeps the key and the app
 * once that check has passed. Some tests use the fakes of Console and FakeApp, others a Secret
 * Service or the development server. A second AdminApps over the same defaults shows what was
 * really stored.
 */
#include "AdminFakeApps.h"

#include "app/admin/AdminAppConnection.h"
#include "support/Await.h"
#include "support/DevServerProcess.h"
#include "support/PrivateSecretService.h"

#include <QtCore/QTimer>

#include <gtest/gtest.h>

namespace adminAppsTest {

using namespace adminFakeApps;
using testsupport::run;

TEST(AdminApps, AddressRule)
{
    struct Case {
        const char* typed;
        const char* address;  // nullptr: refused
    };
    const Case cases[] = {
        {"console.example.com", "https://console.example.com"},
        {"  https://console.example.com/ \n", "https://console.example.com"},
        {"https://Console.Example.com", "https://console.example.com"},
        {"http://console.example.com", nullptr},
        {"https://console.example.com:8443", nullptr},
        {"https://console.example.com/admin", nullptr},
        {"https://console.example.com/?a=1", nullptr},
        {"https://console.example.com/#top", nullptr},
        {"https://user@console.example.com", nullptr},
        {"ftp://console.example.com", nullptr},
        {"   ", nullptr},
        {"", nullptr},
        // This computer's development server over plain http, on any port.
        {"http://127.0.0.1:8765", "http://127.0.0.1:8765"},
        {"http://localhost:9000/", "http://localhost:9000"},
        {"http://[::1]:9000", "http://[::1]:9000"},
        {"http://127.0.0.1:8765/api", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const auto url = normalizedBaseURL(QString::fromUtf8(c.typed));
        if (!c.address) EXPECT_FALSE(url.has_value());
        else {
            // ASSERT rather than EXPECT, because the next line dereferences url.
            ASSERT_TRUE(url.has_value());
            EXPECT_EQ(url->toString(), QString::fromUtf8(c.address));
        }
    }
}

TEST(AdminApps, StoredListAndScope)
{
    struct Case {
        const char* stored;  // nullptr: nothing stored
        QStringList ids;
    };
    const Case cases[] = {
        {nullptr, {"pennrook"}},
        {R"([{"id": "A", "name": "Tamsel", "baseURL": "https://tamsel.example", "hasUsers": false}])", {"pennrook", "A"}},
        // An entry claiming the built-in id is dropped; the built-in app comes from code.
        {R"([{"id": "pennrook", "name": "Other", "baseURL": "https://x.example", "hasUsers": true}])", {"pennrook"}},
        // One bad entry (no "hasUsers", an address with a path) and the whole list is ignored.
        {R"([{"id": "A", "name": "A", "baseURL": "https://a.example", "hasUsers": true},
             {"id": "B", "name": "B", "baseURL": "https://b.example"}])", {"pennrook"}},
        {R"([{"id": "A", "name": "A", "baseURL": "https://a.example/steal", "hasUsers": true}])", {"pennrook"}},
        {R"(not json)", {"pennrook"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        // A new Console for each row, so that a list stored by one row is not found by the next.
        Console console({});
        // The bytes are written past AdminApps, which lets a row store a list that AdminApps
        // itself would not write, such as text that is not JSON.
        if (c.stored) console.defaults.setData(QString::fromLatin1(AdminApps::kAppsKey), QByteArray(c.stored));
        AdminApps apps(console.defaults, console.keys);
        QStringList ids;
        for (const auto& a : apps.apps()) ids << a.id;
        EXPECT_EQ(ids, c.ids);
        EXPECT_EQ(apps.scope(), QStringLiteral("all"));
        // The scope reads "all" even when the built-in app stands alone, but showsAllApps() needs
        // a second app: one id gives false, "pennrook" and "A" give true.
        EXPECT_EQ(apps.showsAllApps(), ids.size() > 1);
        EXPECT_TRUE(apps.current().isBuiltIn());
    }

    Console console({});
    console.addRemote(QStringLiteral("A"), {});
    // The scope is stored before AdminApps is made, so the new object has to take it up from the
    // defaults.
    console.defaults.setString(QString::fromLatin1(AdminApps::kScopeKey), QStringLiteral("A"));
    AdminApps apps(console.defaults, console.keys);
    EXPECT_EQ(apps.current().id, QStringLiteral("A"));
    EXPECT_FALSE(apps.showsAllApps());
    EXPECT_EQ(premiumLabel(apps.current()), QStringLiteral("Premium"));
    EXPECT_EQ(premiumLabel(AdminApp{QStringLiteral("T"), QStringLiteral("TamSel"), QUrl(QStringLiteral("https://t.example")), true}),
              QStringLiteral("Pro"));
    // No app has this id, so current() falls back to the built-in app. The stored scope stays "A":
    // setScope does not write this value to the defaults.
    apps.setScope(QStringLiteral("nobody"));
    EXPECT_TRUE(apps.current().isBuiltIn());
    EXPECT_EQ(console.defaults.stringValue(QString::fromLatin1(AdminApps::kScopeKey)), QStringLiteral("A"));
}

// Keys go to the desktop's Secret Service and nowhere else.
TEST(AdminApps, RemovingTheScopedAppDeletesItsKeyAndShowsAllApps)
{
    // Declared first and so destroyed last: the LibsecretStore below needs a running service for
    // as long as the test uses keys.
    testsupport::PrivateSecretService service;
    ASSERT_TRUE(service.isReady()) << service.error().toStdString();
    QTemporaryDir dir;
    pennrook::platform::UserDefaults defaults(dir.path() + QStringLiteral("/defaults.json"));
    AdminKeyStore keys(std::make_shared<pennrook::platform::LibsecretStore>(), QStringLiteral("test.admin-apps"));
    AdminApps apps(defaults, keys);
    const AdminApp second{QStringLiteral("B2"), QStringLiteral("Second"), QUrl(QStringLiteral("https://second.example")), true};
    ASSERT_TRUE(keys.save(second.id, QStringLiteral("k-1")).has_value());
    ASSERT_TRUE(keys.save(second.id, QStringLiteral("k-2")).has_value());  // replaced, not doubled
    EXPECT_EQ(keys.read(second.id).value(), QStringLiteral("k-2"));
    apps.append(second);
    // Makes the app about to be removed the scoped one, so that remove() has to move the scope as
    // well as drop the entry and the key.
    apps.selectScope(second.id);

    EXPECT_TRUE(run(apps.remove(second.id)));
    // Two layers are checked here: value() would throw if the read had failed, and the nullopt
    // inside it says the read worked and found no key.
    EXPECT_EQ(keys.read(second.id).value(), std::nullopt);
    EXPECT_EQ(apps.scope(), QStringLiteral("all"));
    EXPECT_EQ(defaults.stringValue(QString::fromLatin1(AdminApps::kScopeKey)), QStringLiteral("all"));
    EXPECT_EQ(apps.apps().size(), 1);
    EXPECT_FALSE(defaults.dataValue(QString::fromLatin1(AdminApps::kAppsKey))->contains("B2"));
    // No key lands in the preferences at any point.
    QFile file(defaults.filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("k-2"));

    // Removing the built-in app reports success and leaves it in the list, so the count stays at
    // 1.
    EXPECT_TRUE(run(apps.remove(QStringLiteral("pennrook"))));
    EXPECT_EQ(apps.apps().size(), 1);
}

// Runs connectAdminApp against one fake server that gives the same status and body to every
// request. The console comes first because apps is built over its defaults and keys, and both must
// outlive apps.
struct Connecting {
    Console console{{}};
    std::unique_ptr<AdminApps> apps;
    std::shared_ptr<FakeApp> server;
    QString keySent;

    explicit Connecting(QByteArray statusReply, int status = 200)
    {
        apps = std::make_unique<AdminApps>(console.defaults, console.keys);
        server = std::make_shared<FakeApp>(QStringLiteral("Checked"), [statusReply, status](const AdminConsoleRequest&) {
            return FakeApp::Answer{status, statusReply};
        });
    }
    // Blocks until the task has finished. Without a reconnect app a new one is added; with one,
    // that app gets the key from the draft.
    std::expected<AdminApp, QString> connect(AdminAppDraft draft, std::optional<AdminApp> reconnect = {},
                                             pennrook::platform::CancellationToken cancellation = {})
    {
        // The factory ignores which app is asked for and hands out the one server, noting the key
        // as connectAdminApp passes it on. It captures this and lives on the stack, which holds
        // because run() returns after the task is done.
        RemoteRequesterFactory factory = [this](const AdminApp&, const QString& key) -> std::shared_ptr<AdminRequesting> {
            keySent = key;
            return server;
        };
        return run(connectAdminApp(apps.get(), std::move(draft), std::move(reconnect), factory, std::move(cancellation)));
    }
};

TEST(AdminApps, ConnectingChecksTheKeyBeforeKeepingAnything)
{
    // The blanks around the name, the missing scheme and the line end after the key are
    // deliberate: the test expects "Tamsel" and "secret" back, so both are trimmed before they are
    // sent or stored.
    const AdminAppDraft draft{QStringLiteral(" Tamsel "), QStringLiteral("tamsel.example"), QStringLiteral("secret\n"), false};
    EXPECT_TRUE(draft.canSave());
    // A name or a key made of blanks counts as empty, so neither of these two drafts can be saved.
    EXPECT_FALSE((AdminAppDraft{QStringLiteral(" \t"), QStringLiteral("a.example"), QStringLiteral("k"), true}).canSave());
    EXPECT_FALSE((AdminAppDraft{QStringLiteral("A"), QStringLiteral("a.example"), QStringLiteral(" \n"), true}).canSave());

    {
        Connecting c(R"({"authenticated": true, "isAdmin": true})");
        const auto added = c.connect(draft);
        ASSERT_TRUE(added.has_value()) << added.error().toStdString();
        EXPECT_EQ(c.keySent, QStringLiteral("secret"));
        EXPECT_EQ(c.server->requests.front().path, QStringLiteral("/api/auth/status"));
        EXPECT_EQ(added->name, QStringLiteral("Tamsel"));
        // 36 characters is the length of a UUID written with its hyphens and without braces. The
        // next check holds its letters to upper case.
        EXPECT_EQ(added->id.size(), 36);
        EXPECT_EQ(added->id, added->id.toUpper());
        EXPECT_EQ(c.console.keys.read(added->id).value(), QStringLiteral("secret"));
        EXPECT_EQ(c.apps->apps().size(), 2);
        // Reads the list again from the same defaults, so the app is shown to be stored and not
        // just held in memory.
        AdminApps reread(c.console.defaults, c.console.keys);
        EXPECT_EQ(reread.apps().back(), *added);
    }
    // A false isAdmin and a missing one are treated alike: being authenticated is not enough to
    // keep the key.
    for (const char* reply : {R"({"isAdmin": false})", R"({"authenticated": true})"}) {
        Connecting c(reply);
        EXPECT_EQ(c.connect(draft).error(), QStringLiteral("Tamsel answered, but this key isn't an admin key."));
        EXPECT_EQ(c.console.secrets->itemCount(), 0);
        EXPECT_EQ(c.apps->apps().size(), 1);
    }
    {
        // The message names "Checked", the fake server's own name, and not the draft's "Tamsel": a
        // failed request keeps the error text of the requester.
        Connecting c({}, 502);
        EXPECT_EQ(c.connect(draft).error(), QStringLiteral("Checked answered 502."));
        EXPECT_EQ(c.apps->apps().size(), 1);
    }
    {
        // Without a keyring the key cannot be kept, and the app is not added without it.
        Connecting c(R"({"isAdmin": true})");
        // The server accepts the key here, so the failure comes from saving it. The key has to be
        // saved before the app is appended, or an entry without a key would stay in the list.
        c.console.secrets->setUnavailable(true);
        const auto failed = c.connect(draft);
        ASSERT_FALSE(failed.has_value());
        EXPECT_TRUE(failed.error().startsWith(QStringLiteral("No system keyring is available")));
        EXPECT_EQ(c.apps->apps().size(), 1);
        EXPECT_FALSE(c.console.defaults.contains(QString::fromLatin1(AdminApps::kAppsKey)));
    }
}

// The development server refuses a key it does not know (401). The sheet the key was typed in
// says so and asks for the key again, adding and reconnecting alike; it does not send the
// administrator to Settings › Apps, where the sheet already is.
TEST(AdminApps, ARefusedKeyIsToldInTheSheetItWasTypedIn)
{
    testsupport::DevServerProcess server;
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    Console console{{}};
    AdminApps apps(console.defaults, console.keys);
    // Uses the real client, so the refusal travels over HTTP and through the client's own error
    // handling before the sheet's message is made.
    const RemoteRequesterFactory real = [](const AdminApp& app, const QString& key) -> std::shared_ptr<AdminRequesting> {
        return std::make_shared<AdminRemoteClient>(app, key);
    };
    const AdminAppDraft draft{QStringLiteral("Tamsel"), server.baseUrl().toString(), QStringLiteral("pk_not_a_key_it_knows"), true};
    // The dereference relies on the address rule accepting plain http on this computer, whatever
    // the port.
    const AdminApp stored{QStringLiteral("T1"), QStringLiteral("Tamsel"), *normalizedBaseURL(server.baseUrl().toString()), true};
    // The first pass adds and the second reconnects "T1", an app that is not in the list. Neither
    // may store a key or an entry, so the counts stay at 0 and 1 throughout.
    for (const std::optional<AdminApp>& reconnect : {std::optional<AdminApp>(), std::optional<AdminApp>(stored)}) {
        SCOPED_TRACE(reconnect ? "reconnect" : "add");
        const auto refused = run(connectAdminApp(&apps, draft, reconnect, real, {}));
        ASSERT_FALSE(refused.has_value());
        EXPECT_EQ(refused.error(), QStringLiteral("Tamsel didn't accept this Admin API key. Check the key and try again."));
        EXPECT_EQ(console.secrets->itemCount(), 0);
        EXPECT_EQ(apps.apps().size(), 1);
    }
}

TEST(AdminApps, ASheetClosedDuringTheCheckKeepsNothing)
{
    Connecting c(R"({"isAdmin": true})");
    // The reply takes 50 ms and the cancellation comes after 10, so it falls while the check is
    // still waiting. The reply itself would have passed, which leaves the cancellation as the
    // reason nothing is kept.
    c.server->setDelay(50);
    pennrook::platform::CancellationSource closed;
    QTimer::singleShot(10, [&] { closed.cancel(); });
    const auto result = c.connect({QStringLiteral("Late"), QStringLiteral("late.example"), QStringLiteral("k"), true}, {},
                                  closed.token());
    EXPECT_FALSE(result.has_value());
    EXPECT_EQ(c.apps->apps().size(), 1);
    EXPECT_EQ(c.console.secrets->itemCount(), 0);
}

TEST(AdminApps, ReconnectingReplacesTheKeyAndTheBuiltInAppKeepsNothing)
{
    Connecting c(R"({"isAdmin": true})");
    const auto added = c.connect({QStringLiteral("Second"), QStringLiteral("second.example"), QStringLiteral("old"), true});
    ASSERT_TRUE(added.has_value());
    // The raw bytes of the list are kept for comparison, as reconnecting must change the key and
    // leave the stored entry exactly as it was.
    const auto before = c.console.defaults.dataValue(QString::fromLatin1(AdminApps::kAppsKey));

    // Name and address are empty because a reconnect takes them from the app passed in; the draft
    // supplies the key.
    ASSERT_TRUE(c.connect({{}, {}, QStringLiteral("new"), true}, *added).has_value());
    EXPECT_EQ(c.console.keys.read(added->id).value(), QStringLiteral("new"));
    EXPECT_EQ(c.apps->apps().size(), 2);
    EXPECT_EQ(c.console.defaults.dataValue(QString::fromLatin1(AdminApps::kAppsKey)), before);

    // The built-in app is read with the session: its check passes and nothing is written.
    const int items = c.console.secrets->itemCount();
    const AdminApp builtIn{QStringLiteral("pennrook"), QStringLiteral("Pennrook"), QUrl(QStringLiteral("http://127.0.0.1:8765")), true};
    ASSERT_TRUE(c.connect({{}, {}, QStringLiteral("any"), true}, builtIn).has_value());
    EXPECT_EQ(c.console.secrets->itemCount(), items);
    EXPECT_EQ(c.console.keys.read(QStringLiteral("pennrook")).value(), std::nullopt);
    EXPECT_EQ(c.console.defaults.dataValue(QString::fromLatin1(AdminApps::kAppsKey)), before);
}

}  // namespace adminAppsTest
