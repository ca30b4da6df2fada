#pragma once

#include "app/AppModel.h"
#include "currency/FxContext.h"
#include "ui/page/CurrencyViewContext.h"
#include "gallery/pages/QuietStoreEffects.h"
#include "platform/SecretStore.h"
#include "platform/SessionKeychain.h"
#include "program/ModelContext.h"
#include "server/APIClient.h"
#include "server/SessionStore.h"
#include "store/AppDataStore.h"
#include "store/prices/PriceService.h"
#include "model/calendar/Clock.h"

#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>

#include <memory>

namespace pennrook::gallery {

// A store for pictures that reaches nothing outside: its client's server answers nobody, the
// session lives in memory, the cache folder is a temporary one and the effects are quiet. A page
// fills it with its own generated document.
struct OfflineStore {
    explicit OfflineStore(const QString& keychainService) : keychain(secrets, keychainService) {}

    std::shared_ptr<platform::InMemorySecretStore> secrets = std::make_shared<platform::InMemorySecretStore>();
    platform::SessionKeychain keychain;
    server::APIClient client{QUrl(QStringLiteral("http://127.0.0.1:9")), keychain};
    QTemporaryDir folder;
    std::shared_ptr<QuietStoreEffects> effects = std::make_shared<QuietStoreEffects>();
    store::AppDataStore store{client, effects, folder.path()};
};

// The same with a model to hand to the sheets (not bound to the store: the sheets are given both).
struct OfflineModel : OfflineStore {
    using OfflineStore::OfflineStore;

    server::SessionStore session{client};
    app::AppModel model{client, session, effects};
    // The model's parts as the registry hands them to the views.
    program::ModelContext context{model};
};

// The same with a price service, for the views that read rates and quotes through one.
struct OfflinePrices : OfflineStore {
    using OfflineStore::OfflineStore;

    store::PriceService prices{client, QString()};

    features::CurrencyViewContext context()
    {
        features::CurrencyViewContext c;
        c.store = &store;
        c.priceService = &prices;
        return c;
    }
};

// The shared rates a page's pictures are drawn with: rupiah shown, and today's rates as of `today`.
inline void useRupiahRates(const QDate& today, QHash<QString, double> todays)
{
    currency::FxContext::shared().update([&](const currency::FxRates& held) {
        currency::FxRates r = held;
        r.main = QStringLiteral("IDR");
        r.todayDate = model::calendar::dayKey(today);
        r.today = todays;
        return r;
    });
}

}  // namespace pennrook::gallery
