#pragma once

#include "currency/FxContext.h"
#include "model/document/AppData.h"
#include "model/document/SyncResponse.h"
#include "model/calendar/Clock.h"
#include "model/assets/NetWorth.h"
#include "platform/JsonReader.h"
#include "platform/SecretStore.h"
#include "platform/SessionKeychain.h"
#include "server/APIClient.h"
#include "server/Account.h"
#include "store/AppDataStore.h"
#include "store/CacheJournal.h"
#include "store/StoreEffects.h"
#include "support/Await.h"
#include "support/DevServerProcess.h"
#include "support/TempHome.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUuid>
#include <QtTest/QTest>

#include <boost/json/object.hpp>
#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace storetest {

using pennrook::model::AppData;
using pennrook::store::AppDataStore;

using testsupport::eventually;
using testsupport::run;

// A document with today's history entries recorded, as every commit and pull leaves it.
inline AppData recordedToday(const AppData& document)
{
    return pennrook::model::assets::recordingNetWorthSnapshot(
        document, pennrook::model::calendar::dayKey(pennrook::model::calendar::Clock::system().today()), std::nullopt,
        *pennrook::currency::FxContext::shared().snapshot());
}

// What the account's next start reads from its folder: the cache file and the edit journal beside it.
inline pennrook::store::CacheRestore storedCache(const QString& cacheFile)
{
    return pennrook::store::CacheJournal::peek(cacheFile, QFileInfo(cacheFile).dir().dirName());
}

// A document that differs from the empty one by its bills, named as given.
inline AppData withBills(std::initializer_list<const char*> ids, const AppData& base = AppData::empty())
{
    QList<pennrook::model::Bill> bills;
    for (const char* id : ids) {
        pennrook::model::Bill b;
        b.id = QString::fromUtf8(id);
        b.name = b.id;
        b.category = QStringLiteral("utilities");
        b.amount = 100;
        b.dueDay = 5;
        bills.append(b);
    }
    return base.withBills(bills);
}

inline QStringList billIds(const std::optional<AppData>& d)
{
    QStringList ids;
    if (d)
        for (const auto& b : d->bills) ids.append(b.id);
    return ids;
}

// A change that appends one bill.
inline AppDataStore::Change addBill(const char* id)
{
    return [id = QString::fromUtf8(id)](const AppData& d) {
        auto bills = d.bills;
        pennrook::model::Bill b;
        b.id = id;
        b.name = id;
        b.category = QStringLiteral("utilities");
        b.amount = 100;
        b.dueDay = 5;
        bills.append(b);
        return d.withBills(bills);
    };
}

// A change that removes the bill of that id.
inline AppDataStore::Change removingBill(const char* id)
{
    return [id = QString::fromUtf8(id)](const AppData& d) {
        auto bills = d.bills;
        bills.removeIf([&](const pennrook::model::Bill& b) { return b.id == id; });
        return d.withBills(bills);
    };
}

// Everything the store was asked to do is over: no commit, push, pull or revision check left running.
inline bool settled(const AppDataStore& store)
{
    return !store.isSaving() && !store.isCommitLocked() && !store.pushTask().isRunning() && !store.loadTask().isValid() &&
           !store.isCheckingServer();
}

// A file's bytes (none when it cannot be read), and bytes written as a file's whole content.
inline QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
inline void writeFileBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// What the store's user is told: its save error and each collision it asks about.
inline std::string told(const AppDataStore& store)
{
    return store.saveError() ? store.saveError()->toStdString() + " | " + store.syncCollisions().join(u" | ").toStdString()
                             : std::string("(nothing)");
}

inline std::string describe(const std::optional<QString>& text)
{
    return text ? text->toStdString() : std::string("(none)");
}

// A change that sets the amount of bill `id`.
inline AppDataStore::Change settingBillAmount(const char* id, double amount)
{
    return [id = QString::fromUtf8(id), amount](const AppData& d) {
        auto bills = d.bills;
        for (auto& b : bills)
            if (b.id == id) b.amount = amount;
        return d.withBills(bills);
    };
}

inline std::optional<double> billAmount(const std::optional<AppData>& d, const char* id)
{
    if (d)
        for (const auto& b : d->bills)
            if (b.id == QLatin1String(id)) return b.amount;
    return std::nullopt;
}

// What a store handed to the application's services, counted and kept for the test to read.
struct RecordingEffects final : pennrook::store::StoreEffects {
    int widgetSnapshots = 0;
    int widgetClears = 0;
    QList<QStringList> prefetched;
    QList<bool> cardArtResets;
    QList<pennrook::model::BuiltInCategoryOverrides> categoryOverrides;
    QList<AppData> currencyDocuments;

    void scheduleWidgetSnapshot(const std::optional<AppData>&) override { ++widgetSnapshots; }
    void clearWidgetSnapshot() override { ++widgetClears; }
    void prefetchCardArt(const QStringList& sources) override { prefetched.append(sources); }
    void resetCardArt(bool removeFromDisk) override { cardArtResets.append(removeFromDisk); }
    void setCategoryOverrides(const pennrook::model::BuiltInCategoryOverrides& overrides) override
    {
        categoryOverrides.append(overrides);
    }
    void applyDocumentCurrencies(const AppData& document) override { currencyDocuments.append(document); }
};

// One computer of the user: its own keychain, server client and account folder.
struct Device {
    std::shared_ptr<pennrook::platform::InMemorySecretStore> secrets =
        std::make_shared<pennrook::platform::InMemorySecretStore>();
    std::unique_ptr<pennrook::platform::SessionKeychain> keychain;
    std::unique_ptr<pennrook::server::APIClient> client;
    std::shared_ptr<RecordingEffects> effects = std::make_shared<RecordingEffects>();
    QTemporaryDir folder;

    explicit Device(const QUrl& server, pennrook::server::APIClient::Timeouts timeouts = {})
    {
        keychain = std::make_unique<pennrook::platform::SessionKeychain>(
            secrets, QStringLiteral("test.%1.session").arg(QUuid::createUuid().toString(QUuid::Id128)));
        client = std::make_unique<pennrook::server::APIClient>(server, *keychain, pennrook::platform::AppVersionInfo::current(),
                                                               timeouts);
    }

    void signIn(const QString& token) { keychain->hold().save(token, pennrook::platform::SessionKeychain::kSessionToken); }
    void signOut() { keychain->hold().remove(pennrook::platform::SessionKeychain::kSessionToken); }
    QString cacheFile() const { return folder.filePath(QStringLiteral("cached_state.json")); }

    std::unique_ptr<AppDataStore> makeStore() { return std::make_unique<AppDataStore>(*client, effects, folder.path()); }
};

// `joiner`'s account joins the household of `inviter`'s, by an invite code as the app asks it.
inline void pairInHousehold(Device& inviter, Device& joiner)
{
    auto invite = run(inviter.client->send(pennrook::server::APIRequest::post(QStringLiteral("/api/household"))));
    ASSERT_TRUE(invite);
    const auto code = boost::json::parse(std::string_view(invite->body.constData(), size_t(invite->body.size())))
                          .at("invite").at("code").as_string();
    auto join = pennrook::server::APIRequest::post(QStringLiteral("/api/household/join"));
    join.body = QByteArray(R"({"code":")") + QByteArray(code.data(), qsizetype(code.size())) + "\"}";
    ASSERT_TRUE(run(joiner.client->send(std::move(join))));
}

// A development server with one registered account, signed in on a first device.
class SyncTest : public testsupport::TempHomeTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.start()) << server.error().toStdString();
        device = std::make_unique<Device>(server.baseUrl());
        token = registerAccount(QStringLiteral("ann@example.com"), QStringLiteral("ann"));
        device->signIn(token);
    }
    QString registerAccount(const QString& email, const QString& username)
    {
        const QByteArray body = json({{"email", email.toStdString()},
                                      {"username", username.toStdString()},
                                      {"password", "correct horse battery"},
                                      {"deviceName", "Test"},
                                      {"deviceId", QUuid::createUuid().toString().toStdString()},
                                      {"client", "macos"}});
        return signInRequest(QStringLiteral("/api/auth/register"), body);
    }
    // A second sign-in of the same account, as another computer makes it.
    QString logIn(const QString& identifier)
    {
        const QByteArray body = json({{"email", identifier.toStdString()},
                                      {"password", "correct horse battery"},
                                      {"deviceName", "Other"},
                                      {"deviceId", QUuid::createUuid().toString().toStdString()}});
        return signInRequest(QStringLiteral("/api/auth/login"), body);
    }
    static QByteArray json(const boost::json::object& o)
    {
        const std::string text = boost::json::serialize(o);
        return QByteArray(text.data(), qsizetype(text.size()));
    }
    QString signInRequest(const QString& path, const QByteArray& body)
    {
        auto request = pennrook::server::APIRequest::post(path).unauthenticated();
        request.body = body;
        auto reply = run(device->client->request<pennrook::server::LoginResponse>(std::move(request)));
        EXPECT_TRUE(reply.has_value()) << (reply ? "" : reply.error().message().toStdString());
        return reply && reply->token ? *reply->token : QString();
    }

    testsupport::DevServerProcess server;
    std::unique_ptr<Device> device;
    QString token;
};

// Two computers of one account, the desk (`device`) and the laptop, with a third client (`probe`)
// that stores and reads the server's document as another client would.
class TwoComputersTest : public SyncTest {
protected:
    void SetUp() override
    {
        SyncTest::SetUp();
        if (HasFatalFailure()) return;
        laptop = std::make_unique<Device>(server.baseUrl());
        laptop->signIn(logIn(QStringLiteral("ann")));
        probe = std::make_unique<Device>(server.baseUrl());
        probe->signIn(logIn(QStringLiteral("ann")));
    }
    // The document both start from, stored on the server over whatever it held.
    void storeOnServer(const QByteArray& documentJson)
    {
        auto put = pennrook::server::APIRequest::put(QStringLiteral("/api/sync"));
        put.body = "{\"state\":" + documentJson + ",\"baseRevisions\":{},\"keepMine\":true}";
        auto sent = run(probe->client->send(std::move(put)));
        ASSERT_TRUE(sent.has_value()) << sent.error().message().toStdString();
    }
    std::optional<pennrook::model::AppData> serverDocument()
    {
        auto reply = run(probe->client->request<pennrook::model::SyncResponse>(
            pennrook::server::APIRequest::get(QStringLiteral("/api/sync"))));
        EXPECT_TRUE(reply.has_value());
        return reply ? reply->state : std::nullopt;
    }
    // A store of `on`, loaded and settled with nothing to tell.
    std::unique_ptr<AppDataStore> start(Device& on)
    {
        auto store = on.makeStore();
        run(store->load());
        EXPECT_TRUE(eventually([&] { return settled(*store); }, 60000));
        EXPECT_FALSE(store->saveError()) << told(*store);
        return store;
    }

    std::unique_ptr<Device> laptop, probe;
};

}  // namespace storetest
