#pragma once

// For the benches that link the application: the app model in demonstration mode, as the view
// benches open their pages on it. Header only, so the support library itself links no application.

#include "app/AppModel.h"
#include "platform/SecretStore.h"
#include "platform/SessionKeychain.h"
#include "platform/UserDefaults.h"
#include "server/APIClient.h"
#include "server/SessionStore.h"
#include "store/AppDataStore.h"
#include "store/StoreEffects.h"

#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>

#include <memory>

namespace pennrook::bench {

// The preferences the pages read and write (wallet style, chart mode, period) kept in a home of
// the benchmark's own, made once per run, never the user's.
inline void useOwnHome()
{
    static QTemporaryDir home;
    static const bool moved = [] {
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
            qputenv(name, home.path().toLocal8Bit());
        platform::UserDefaults::resetSharedSuites();
        return true;
    }();
    (void)moved;
}

// A store's outside effects with none of them: no widget snapshot, card art, category names or
// currencies applied beyond the store itself.
struct QuietStoreEffects final : store::StoreEffects {
    void scheduleWidgetSnapshot(const std::optional<model::AppData>&) override {}
    void clearWidgetSnapshot() override {}
    void prefetchCardArt(const QStringList&) override {}
    void resetCardArt(bool) override {}
    void setCategoryOverrides(const model::BuiltInCategoryOverrides&) override {}
    void applyDocumentCurrencies(const model::AppData&) override {}
};

// The app model over a private folder, a keychain in memory and a server that is never reached.
// A bench's setup derives from it, shows its document with `showDemo` and reaches it through
// `store()`.
struct DemoApp {
    explicit DemoApp(const QString& keychainName) : keychain{secrets, keychainName} {}

    // The demonstration store over the private folder.
    void showDemo() { model.showDemo(std::make_unique<store::AppDataStore>(client, model.storeEffects(), folder.path())); }
    store::AppDataStore& store() { return *model.store(); }

    QTemporaryDir folder;
    std::shared_ptr<platform::InMemorySecretStore> secrets = std::make_shared<platform::InMemorySecretStore>();
    platform::SessionKeychain keychain;
    server::APIClient client{QUrl(QStringLiteral("http://127.0.0.1:9")), keychain};
    server::SessionStore session{client};
    app::AppModel model{client, session, std::make_shared<QuietStoreEffects>()};
};

}  // namespace pennrook::bench
