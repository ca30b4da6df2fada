/*
 * Shared support for tests of the application model: a fixture that starts a development server,
 * registers Ann and binds her data store, plus a second account to act beside her. SetUp leaves
 * the model idle, with its first edit saved, so a test starts from a settled document. Both
 * accounts talk to the same server but keep their tokens in separate secret stores. The fixture's
 * parts hold references to one another, so the order of creation and teardown matters.
 */
#pragma once

#include "app/AppModel.h"
#include "platform/JsonReader.h"
#include "platform/SecretStore.h"
#include "platform/SessionKeychain.h"
#include "server/APIClient.h"
#include "server/Account.h"
#include "server/SessionStore.h"
#include "store/StoreEffects.h"
#include "support/Await.h"
#include "support/CountingSecretStore.h"
#include "support/DevServerProcess.h"
#include "support/TempHome.h"
#include "locale/LanguageStore.h"

#include <QCoro/QCoroTask>
#include <QtCore/QUuid>
#include <QtTest/QTest>

#include <boost/json/object.hpp>
#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <gtest/gtest.h>

#include <memory>

namespace apptest {

using testsupport::run;

// Shared by every account here, which lets an OtherAccount sign in to Ann's account knowing only
// her email or username.
inline const QString kPassword = QStringLiteral("correct horse battery");

// Another account, driven over plain requests (one process can hold one signed-in session only).
struct OtherAccount {
    // Its own store, so saving this account's token cannot replace the one Ann's session uses.
    std::shared_ptr<pennrook::platform::InMemorySecretStore> secrets =
        std::make_shared<pennrook::platform::InMemorySecretStore>();
    pennrook::platform::SessionKeychain keychain{secrets, QStringLiteral("test.other.session")};
    pennrook::server::APIClient client;

    OtherAccount(const QUrl& server, const QString& email, const QString& username) : client(server, keychain)
    {
        signIn(QStringLiteral("/api/auth/register"), boost::json::object{{"email", email.toStdString()},
                                                                         {"username", username.toStdString()},
                                                                         {"password", kPassword.toStdString()},
                                                                         {"deviceName", "Other"},
                                                                         {"deviceId", "other-device"},
                                                                         {"client", "macos"}});
    }
    // A second computer of an existing account.
    OtherAccount(const QUrl& server, const QString& identifier) : client(server, keychain)
    {
        // The device id differs from the one used when registering, so the two sign-ins name
        // different devices.
        signIn(QStringLiteral("/api/auth/login"), boost::json::object{{"email", identifier.toStdString()},
                                                                      {"password", kPassword.toStdString()},
                                                                      {"deviceName", "Laptop"},
                                                                      {"deviceId", "laptop"}});
    }

    // Posts the fields to either endpoint and keeps the token from the reply in the keychain that
    // the client was built with, for use by call. A failed sign-in is recorded as a test failure
    // but does not throw, and no token is saved.
    void signIn(const QString& path, const boost::json::object& fields)
    {
        const std::string body = boost::json::serialize(fields);
        auto request = pennrook::server::APIRequest::post(path).unauthenticated();
        // Copies the bytes, so the request does not depend on the local string.
        request.body = QByteArray(body.data(), qsizetype(body.size()));
        auto reply = run(client.request<pennrook::server::LoginResponse>(std::move(request)));
        EXPECT_TRUE(reply && reply->token);
        if (reply && reply->token) keychain.hold().save(*reply->token, pennrook::platform::SessionKeychain::kSessionToken);
    }

    // Sends one request and returns its parsed JSON. A failed request is recorded as a test
    // failure and gives a JSON null, as does an empty body, so a caller that expects an object
    // must allow for null. A body that is not valid JSON makes the parse throw.
    boost::json::value call(const QByteArray& method, const QString& path, const QByteArray& body = {})
    {
        auto request = pennrook::server::APIRequest::make(method, path);
        if (!body.isEmpty()) request.body = body;
        auto reply = run(client.send(std::move(request)));
        EXPECT_TRUE(reply.has_value()) << (reply ? "" : reply.error().message().toStdString());
        if (!reply || reply->body.isEmpty()) return nullptr;
        return boost::json::parse(std::string_view(reply->body.constData(), size_t(reply->body.size())));
    }
};

// The card-art resets a model asked for; the other effects are not looked at by these tests.
struct RecordingEffects final : pennrook::store::StoreEffects {
    // One entry per reset, in order; the value tells whether the files on disk were to go too.
    QList<bool> cardArtResets;

    void scheduleWidgetSnapshot(const std::optional<pennrook::model::AppData>&) override {}
    void clearWidgetSnapshot() override {}
    void prefetchCardArt(const QStringList&) override {}
    void resetCardArt(bool removeFromDisk) override { cardArtResets.append(removeFromDisk); }
    void setCategoryOverrides(const pennrook::model::BuiltInCategoryOverrides&) override {}
    void applyDocumentCurrencies(const pennrook::model::AppData&) override {}
};

// The application model signed in as Ann against a development server in test mode, with her data
// store bound; texts in English.
class AppModelTest : public testsupport::TempHomeTest {
protected:
    void SetUp() override
    {
        pennrook::locale::LanguageStore::shared().setLanguage(pennrook::locale::AppLanguage::en);
        // Must come before start, since the arguments are for the process it launches.
        server.setExtraArguments({QStringLiteral("--test-mode")});
        ASSERT_TRUE(server.start()) << server.error().toStdString();
        client = std::make_unique<pennrook::server::APIClient>(server.baseUrl(), keychain);
        session = std::make_unique<pennrook::server::SessionStore>(*client);
        auto registered = run(session->registerAccount(QStringLiteral("ann@example.com"), QStringLiteral("ann"), kPassword));
        ASSERT_TRUE(registered.has_value());
        ASSERT_TRUE(session->account());
        // The model gets references to the client and session but shares ownership of the effects,
        // so a test can still read what was recorded after the model is gone.
        model = std::make_unique<pennrook::app::AppModel>(*client, *session, effects);
        model->bindAccount();
        // The load has to finish before the wait below, which looks at the store's saving state.
        run(awaitBinding());
        // The first pull records today's history entries as an edit; let it reach the server.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !store().isSaving() && !store().hasPendingChanges(); }, 15000));
    }
    void TearDown() override
    {
        // Goes first, while the client, session and server it uses still exist; the members are
        // destroyed only after TearDown returns.
        model.reset();
        // A store let go of mid-pull still uses the client: it finishes before the client goes.
        EXPECT_TRUE(QTest::qWaitFor([] { return pennrook::app::AppModel::retiringStores() == 0; }, 15000));
    }

    QCoro::Task<> awaitBinding()
    {
        // Held in a local, so it lives in this coroutine's frame for as long as the wait lasts.
        const auto loading = model->bindingLoad();
        co_await loading;
    }
    // Dereferences without a check, so it may be called only while the model has a store, as it
    // does after SetUp.
    pennrook::store::AppDataStore& store() { return *model->store(); }
    // What the server's test outbox mailed to `address` last: the code.
    QString lastCodeFor(const QString& address)
    {
        // Each call registers a fresh account to read the outbox with, since a name can be
        // registered only once: the first call uses probe1, the second probe2.
        const int n = ++probes;
        OtherAccount probe{server.baseUrl(), QStringLiteral("probe%1@example.com").arg(n),
                           QStringLiteral("probe%1").arg(n)};
        const auto mail = probe.call("GET", QStringLiteral("/api/test/outbox"));
        QString code;
        // There is no break, so a later match overwrites an earlier one: with codes 111 and then
        // 222 for the address, 222 is returned. Mail to other addresses is skipped, and no match
        // gives an empty string.
        for (const auto& m : mail.as_object().at("mail").as_array())
            if (QString::fromUtf8(m.as_object().at("to").as_string().c_str()) == address)
                code = QString::fromUtf8(m.as_object().at("code").as_string().c_str());
        return code;
    }

    std::shared_ptr<pennrook::platform::InMemorySecretStore> secrets =
        std::make_shared<pennrook::platform::InMemorySecretStore>();
    // Counts what reaches the keyring (on the desktop, each call is a D-Bus round trip).
    std::shared_ptr<testsupport::CountingSecretStore> keyring =
        std::make_shared<testsupport::CountingSecretStore>(secrets);
    // Goes through the counting store, which wraps secrets, so a test can count the calls and
    // still look at what is stored underneath.
    pennrook::platform::SessionKeychain keychain{keyring, QStringLiteral("test.ann.session")};
    testsupport::DevServerProcess server;
    std::shared_ptr<RecordingEffects> effects = std::make_shared<RecordingEffects>();
    // These three are pointers because the server's address is known only once SetUp has started
    // it. Declared in order of dependence, they are destroyed in reverse: model, session, client.
    std::unique_ptr<pennrook::server::APIClient> client;
    std::unique_ptr<pennrook::server::SessionStore> session;
    std::unique_ptr<pennrook::app::AppModel> model;
    // Starts at zero for each test, as GoogleTest builds a new fixture every time.
    int probes = 0;
};

}  // namespace apptest
