#pragma once

#include "currency/FxContext.h"
#include "store/StoreTestSupport.h"
#include "store/prices/FxHistory.h"
#include "store/prices/PriceService.h"
#include "locale/AmountDisplayStore.h"

#include <boost/json/parse.hpp>

namespace storetest {

// A development server in test mode with one signed-in account, and a price service and rate
// history of their own (files in the test's home, rates in a context of their own).
class PricesTest : public SyncTest {
protected:
    void SetUp() override
    {
        server.setExtraArguments({QStringLiteral("--test-mode")});
        SyncTest::SetUp();
        pennrook::locale::AmountDisplayStore::shared().setCurrencyCode(QStringLiteral("IDR"));
        makeServices();
    }
    void TearDown() override
    {
        history.reset();
        prices.reset();
        pennrook::locale::AmountDisplayStore::shared().setCurrencyCode(QStringLiteral("IDR"));
        pennrook::currency::FxQuotes::shared().setQuotes({});
        SyncTest::TearDown();
    }

    QString pricesFile() const { return pennrook::store::PriceService::defaultCacheFile(); }
    QString historyFile() const { return pennrook::store::FxHistory::defaultFile(); }

    // A fresh start of the application: new services over the same files and a new rates context.
    void makeServices()
    {
        history.reset();
        prices.reset();
        context = std::make_unique<pennrook::currency::FxContext>();
        prices = std::make_unique<pennrook::store::PriceService>(*device->client, pricesFile(), nullptr,
                                                                  &pennrook::currency::FxQuotes::shared(), context.get());
        history = std::make_unique<pennrook::store::FxHistory>(*prices, *device->client, historyFile(), *context);
    }

    // A test route of the server ("quote", "fail", "malformed", "stale", "reset").
    void testRoute(const char* name, const boost::json::object& body = {})
    {
        auto request = pennrook::server::APIRequest::post(QStringLiteral("/api/test/prices/") + QString::fromUtf8(name));
        request.body = json(body);
        auto reply = run(device->client->send(std::move(request)));
        ASSERT_TRUE(reply.has_value()) << name << ": " << reply.error().message().toStdString();
    }
    // What clients asked the price routes so far.
    boost::json::array priceRequests()
    {
        auto reply = run(device->client->send(pennrook::server::APIRequest::get(QStringLiteral("/api/test/prices/requests"))));
        EXPECT_TRUE(reply.has_value());
        if (!reply) return {};
        return boost::json::parse(std::string_view(reply->body.constData(), size_t(reply->body.size())))
            .as_object()
            .at("requests")
            .as_array();
    }
    // The requests to one path.
    QList<boost::json::object> requestsTo(const char* path)
    {
        QList<boost::json::object> out;
        for (const auto& r : priceRequests())
            if (r.as_object().at("path").as_string() == path) out.append(r.as_object());
        return out;
    }
    static QStringList texts(const boost::json::value& list)
    {
        QStringList out;
        for (const auto& v : list.as_array()) out.append(QString::fromUtf8(v.as_string().data(), qsizetype(v.as_string().size())));
        return out;
    }

    // A store holding `document` (installed locally; nothing is pulled).
    std::unique_ptr<AppDataStore> storeWith(const AppData& document)
    {
        auto store = device->makeStore();
        run(store->awaitCacheRestore());
        store->replaceState(document);
        return store;
    }

    std::unique_ptr<pennrook::currency::FxContext> context;
    std::unique_ptr<pennrook::store::PriceService> prices;
    std::unique_ptr<pennrook::store::FxHistory> history;
};

}  // namespace storetest
