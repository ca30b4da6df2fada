#pragma once

// The console's store reading a development server in test mode with an admin key, as the console
// reads any app: the views' tests over the server's own replies rather than hand-written ones.

#include "features/admin/AdminConsoleTestSupport.h"

#include "platform/JsonReader.h"
#include "support/DevServerProcess.h"

#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>

#include <QtCore/QTemporaryDir>

#include <memory>

namespace admintest {

class ConsoleOnTheServer : public ConsoleViewTest {
protected:
    void SetUp() override
    {
        ConsoleViewTest::SetUp();
        devServer.setExtraArguments(serverArguments());
        ASSERT_TRUE(devServer.start()) << devServer.error().toStdString();
        client = std::make_unique<server::APIClient>(devServer.baseUrl(), keychain);
        adminKey = newAdminKey(*client);
        ASSERT_FALSE(adminKey.isEmpty());
        makeStore();
    }
    void TearDown() override
    {
        bridge.attach(nullptr);
        store.reset();
        ConsoleViewTest::TearDown();
    }

    // The server's arguments besides its port and folder.
    virtual QStringList serverArguments() const { return {QStringLiteral("--test-mode")}; }

    // A fresh store over the running server, as the console makes one when it opens; the apps
    // added to the registry are read with their keys as the console reads any other app.
    void makeStore()
    {
        bridge.attach(nullptr);
        store.reset();
        auto requester = std::make_shared<app::admin::AdminRemoteClient>(
            app::admin::AdminApp{QStringLiteral("dev"), QStringLiteral("Development"), devServer.baseUrl(), true}, adminKey);
        apps = std::make_unique<app::admin::AdminApps>(defaults, keys);
        store = std::make_unique<app::admin::AdminStore>(requester, *apps, app::admin::defaultRemoteRequesters());
        bridge.attach(store.get());
    }

    // An admin key made by the server `on` answers, through its test route.
    QString newAdminKey(server::APIClient& on)
    {
        auto request = server::APIRequest::make("POST", QStringLiteral("/api/test/admin-keys"));
        request.body = R"({"name": "console"})";
        auto reply = featuretest::run(on.send(std::move(request)));
        EXPECT_TRUE(reply.has_value());
        if (!reply) return {};
        const auto made = platform::JsonDocument::parse(reply->body);
        return made ? made->root().member("key").toString().value_or(QString()) : QString();
    }

    // The reply's body; a failed request is a test failure.
    QByteArray send(QByteArray method, const char* path, const boost::json::object& body, const QString& token = {})
    {
        auto request = server::APIRequest::make(std::move(method), QString::fromLatin1(path));
        const std::string text = boost::json::serialize(body);
        request.body = QByteArray(text.data(), qsizetype(text.size()));
        if (!token.isEmpty()) request.token = token;
        auto reply = featuretest::run(client->send(std::move(request)));
        EXPECT_TRUE(reply.has_value()) << path;
        return reply ? reply->body : QByteArray();
    }
    QByteArray post(const char* path, const boost::json::object& body, const QString& token = {})
    {
        return send("POST", path, body, token);
    }

    // Registers an account and returns its session token.
    QString registerAccount(const std::string& username)
    {
        const auto reply = platform::JsonDocument::parse(post("/api/auth/register", {{"email", username + "@mail.test"},
                                                                                       {"username", username},
                                                                                       {"password", "correct horse battery"},
                                                                                       {"deviceName", "Test"},
                                                                                       {"deviceId", username},
                                                                                       {"client", "ios"}}));
        const QString token = reply ? reply->root().member("token").toString().value_or(QString()) : QString();
        EXPECT_FALSE(token.isEmpty()) << username;
        return token;
    }

    testsupport::DevServerProcess devServer;
    platform::SessionKeychain keychain{std::make_shared<platform::InMemorySecretStore>(), QStringLiteral("console")};
    std::unique_ptr<server::APIClient> client;
    QString adminKey;
    QTemporaryDir dir;
    platform::UserDefaults defaults{dir.path() + QStringLiteral("/defaults.json")};
    app::admin::AdminKeyStore keys{std::make_shared<platform::InMemorySecretStore>(), QStringLiteral("test.admin-apps")};
    std::unique_ptr<app::admin::AdminApps> apps;
    std::unique_ptr<app::admin::AdminStore> store;
};

}  // namespace admintest
