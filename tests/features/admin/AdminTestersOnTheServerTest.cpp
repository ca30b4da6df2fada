// The testers page over the development server's own replies (not hand-written ones): what a
// sign-up's details say, before and after it is marked added.

#include "features/admin/AdminConsoleTestSupport.h"

#include "features/admin/AdminTestersPage.h"
#include "features/admin/kit/AdminKitInfo.h"
#include "platform/JsonReader.h"
#include "support/DevServerProcess.h"
#include "ui/controls/ThemedLabel.h"

#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>

#include <QtWidgets/QAbstractButton>

namespace adminTestersOnTheServerTest {

using namespace admintest;
using namespace pennrook::features::admin;
using featuretest::eventually;
using featuretest::run;

class AdminTestersOnTheServer : public ConsoleViewTest {
protected:
    void SetUp() override
    {
        ConsoleViewTest::SetUp();
        devServer.setExtraArguments({QStringLiteral("--test-mode")});
        ASSERT_TRUE(devServer.start()) << devServer.error().toStdString();
        client = std::make_unique<server::APIClient>(devServer.baseUrl(), keychain);
        const auto made = platform::JsonDocument::parse(post("/api/test/admin-keys", {{"name", "testers"}}));
        ASSERT_TRUE(made.has_value());
        const QString key = made->root().member("key").toString().value_or(QString());
        ASSERT_FALSE(key.isEmpty());
        // The store reads the server as the console reads any app: with its admin key.
        auto requester = std::make_shared<app::admin::AdminRemoteClient>(
            app::admin::AdminApp{QStringLiteral("dev"), QStringLiteral("Development"), devServer.baseUrl(), true}, key);
        apps = std::make_unique<app::admin::AdminApps>(defaults, keys);
        store = std::make_unique<app::admin::AdminStore>(requester, *apps, app::admin::RemoteRequesterFactory{});
        bridge.attach(store.get());
    }
    void TearDown() override
    {
        bridge.attach(nullptr);
        store.reset();
        ConsoleViewTest::TearDown();
    }

    QByteArray post(const char* path, const boost::json::object& body)
    {
        auto request = server::APIRequest::post(QString::fromLatin1(path));
        const std::string text = boost::json::serialize(body);
        request.body = QByteArray(text.data(), qsizetype(text.size()));
        auto reply = run(client->send(std::move(request)));
        EXPECT_TRUE(reply.has_value()) << path;
        return reply ? reply->body : QByteArray();
    }

    // The values of the selected sign-up's facts, by their titles.
    static QMap<QString, QString> facts(const AdminTestersPage& page)
    {
        QMap<QString, QString> out;
        auto* card = page.findChild<AdminInfoCard*>(QStringLiteral("testers.detail.facts"));
        if (!card) return out;
        const QStringList titles{"Name", "Country", "Language", "Signed up", "Added", "Install email"};
        const auto values = card->findChildren<ui::ThemedLabel*>(QStringLiteral("admin.infoValue"));
        for (qsizetype i = 0; i < values.size() && i < titles.size(); ++i) out.insert(titles[i], values[i]->text());
        return out;
    }

    testsupport::DevServerProcess devServer;
    platform::SessionKeychain keychain{std::make_shared<platform::InMemorySecretStore>(), QStringLiteral("testers")};
    std::unique_ptr<server::APIClient> client;
    QTemporaryDir dir;
    platform::UserDefaults defaults{dir.path() + QStringLiteral("/defaults.json")};
    app::admin::AdminKeyStore keys{std::make_shared<platform::InMemorySecretStore>(), QStringLiteral("test.admin-apps")};
    std::unique_ptr<app::admin::AdminApps> apps;
    std::unique_ptr<app::admin::AdminStore> store;
};

TEST_F(AdminTestersOnTheServer, ASignUpShowsWhenItCameAndWhenItWasAdded)
{
    post("/api/test/testers", {{"email", "rina@mail.test"}, {"name", "Rina"}, {"country", "ID"}, {"language", "id"}});
    run(store->refresh(AdminPage::testers, false, false));
    AdminTestersPage page(bridge);
    ASSERT_EQ(page.rows().size(), 1);
    page.rows().front()->click();
    const QString dash = QStringLiteral("\u2014");
    auto before = facts(page);
    EXPECT_EQ(before.value("Name"), QStringLiteral("Rina"));
    EXPECT_NE(before.value("Signed up"), dash);
    EXPECT_FALSE(before.value("Signed up").isEmpty());
    EXPECT_EQ(before.value("Added"), QStringLiteral("Not yet"));

    auto* markAdded = page.findChild<QAbstractButton*>(QStringLiteral("testers.detail.markAdded"));
    ASSERT_NE(markAdded, nullptr);
    markAdded->click();
    ASSERT_TRUE(eventually([&] { return !page.isWorking() && !store->isRefreshing(); }));
    // What the page shows now, and what it shows once it has read the list afresh from the server.
    for (const bool reloaded : {false, true}) {
        SCOPED_TRACE(reloaded ? "read again" : "after the action");
        if (reloaded) run(store->refresh(AdminPage::testers, false, false));
        ASSERT_EQ(page.rows().size(), 1);
        page.rows().front()->click();
        const auto after = facts(page);
        EXPECT_NE(after.value("Added"), QStringLiteral("Not yet"));
        EXPECT_NE(after.value("Added"), dash);
        EXPECT_EQ(after.value("Signed up"), before.value("Signed up"));
    }
}

}  // namespace adminTestersOnTheServerTest
