// Compiled into every test program on its own, with that program's include roots: a layer's headers
// are visible exactly when the program links the layer, so each program keeps the shared stores of
// the layers it links and names nothing it cannot link.
#include "support/SharedState.h"

#if __has_include("platform/KeptCaches.h")
#define PENNROOK_KEEPS_PLATFORM 1
#include "platform/KeptCaches.h"
#endif

#if __has_include("locale/LanguageStore.h")
#define PENNROOK_KEEPS_LOCALE 1
#include "locale/AmountDisplayStore.h"
#include "locale/AppAppearance.h"
#include "locale/LanguageStore.h"
#include "locale/Localize.h"
#include "locale/TextSizeStore.h"
#endif

#if __has_include("currency/FxContext.h")
#define PENNROOK_KEEPS_CURRENCY 1
#include "currency/FxContext.h"
#include "currency/FxQuotes.h"
#endif

#if __has_include("model/categories/CategoryLabels.h")
#define PENNROOK_KEEPS_MODEL 1
#include "model/categories/CategoryLabels.h"
#include "model/assets/AssetChanges.h"
#include "model/categories/CategoryOverrideStores.h"
#include "model/document/TransactionLinks.h"
#endif

#if __has_include("server/LocalAccountStorage.h")
#define PENNROOK_KEEPS_SERVER 1
#include "server/LocalAccountStorage.h"
#include "server/SessionStore.h"
#endif

#if __has_include("store/AppDataStore.h")
#define PENNROOK_KEEPS_STORE 1
#include "store/AppDataStore.h"
#endif

#if __has_include("ui/Accent.h")
#define PENNROOK_KEEPS_UI 1
#include "ui/Accent.h"
#endif

#if __has_include("app/cardart/CardArtCache.h")
#define PENNROOK_KEEPS_APP 1
#include "app/AppModel.h"
#include "interface/NotificationRoute.h"
#include "app/cardart/CardArtCache.h"
#endif

#ifdef PENNROOK_HAS_PAGE_KIT
#define PENNROOK_KEEPS_PAGE_KIT 1
#include "ui/page/Registry.h"
#endif

#if __has_include("features/cards/StatementImportSheet.h")
#define PENNROOK_KEEPS_CARDS_AREA 1
#include "features/cards/StatementImportSheet.h"
#endif

#include <array>

namespace pennrook {}

namespace testsupport {

namespace {

using SharedState::keep;
using SharedState::Restore;

// A store's value goes back through its setter, and only when it changed: the setters write the
// preference and tell their observers, as a change in the application would.
template <class Store, class Value>
Restore keepStoreValue(Store& store, Value (Store::*get)() const, void (Store::*set)(Value))
{
    Value before = (store.*get)();
    return [&store, get, set, before = std::move(before)] {
        if ((store.*get)() != before) (store.*set)(before);
    };
}

template <class Store, class Value>
Restore keepStoreValue(Store& store, Value (Store::*get)() const, void (Store::*set)(const Value&))
{
    Value before = (store.*get)();
    return [&store, get, set, before = std::move(before)] {
        if ((store.*get)() != before) (store.*set)(before);
    };
}

// A registry filled by assignment: the whole value goes back.
template <class Registry>
Restore keepRegistry(Registry& registry)
{
    return [&registry, before = registry] { registry = before; };
}

}  // namespace

void keepSharedStateOfLinkedLayers()
{
    using namespace pennrook;
#ifdef PENNROOK_KEEPS_PLATFORM
    // Added first, so emptied last, after the stores put back have drawn anything: a test finds
    // every picture and memo of the process to be made afresh, whatever ran before it.
    keep("the kept caches", [] { return Restore([] { platform::KeptCaches::shared().clear(); }); });
#endif

#ifdef PENNROOK_KEEPS_CURRENCY
    // Added before the display stores, so put back after them: the shared rates follow the display
    // currency, and the rates as they were are what counts.
    keep("the exchange rates", [] {
        return Restore([before = currency::FxContext::shared().rates()] {
            currency::FxContext::shared().update([&](const currency::FxRates&) { return before; });
        });
    });
    keep("the price quotes", [] {
        return Restore([before = currency::FxQuotes::shared().quotes()] {
            if (currency::FxQuotes::shared().quotes() != before) currency::FxQuotes::shared().setQuotes(before);
        });
    });
#endif

#ifdef PENNROOK_KEEPS_LOCALE
    keep("the language", [] {
        using locale::LanguageStore;
        return keepStoreValue(LanguageStore::shared(), &LanguageStore::language, &LanguageStore::setLanguage);
    });
    keep("the amount display", [] {
        using locale::AmountDisplayStore;
        AmountDisplayStore& s = AmountDisplayStore::shared();
        const Restore parts[] = {
            keepStoreValue(s, &AmountDisplayStore::showDecimals, &AmountDisplayStore::setShowDecimals),
            keepStoreValue(s, &AmountDisplayStore::colorCodeAmounts, &AmountDisplayStore::setColorCodeAmounts),
            keepStoreValue(s, &AmountDisplayStore::reduceMotion, &AmountDisplayStore::setReduceMotion),
            keepStoreValue(s, &AmountDisplayStore::currencyCode, &AmountDisplayStore::setCurrencyCode),
            keepStoreValue(s, &AmountDisplayStore::showCurrencySymbol, &AmountDisplayStore::setShowCurrencySymbol),
            keepStoreValue(s, &AmountDisplayStore::showsMainUnderAmounts, &AmountDisplayStore::setShowsMainUnderAmounts),
        };
        return Restore([parts] {
            for (const Restore& part : parts) part();
        });
    });
    keep("the text size", [] {
        using locale::TextSizeStore;
        return keepStoreValue(TextSizeStore::shared(), &TextSizeStore::preference, &TextSizeStore::setPreference);
    });
    keep("the appearance", [] {
        using locale::AppAppearanceStore;
        return keepStoreValue(AppAppearanceStore::shared(), &AppAppearanceStore::appearance,
                              &AppAppearanceStore::setAppearance);
    });
    keep("the missing-text observer", [] {
        const locale::MissingTextObserver before = locale::setMissingTextObserver(nullptr);
        locale::setMissingTextObserver(before);
        return Restore([before] { locale::setMissingTextObserver(before); });
    });
#endif

#ifdef PENNROOK_KEEPS_MODEL
    keep("the category renames", [] {
        using model::categories::CategoryOverridesStore;
        return keepStoreValue(CategoryOverridesStore::shared(), &CategoryOverridesStore::overrides,
                              &CategoryOverridesStore::setOverrides);
    });
    // The maps in memory; their preferences go back with the preference suite.
    keep("the category symbols", [] {
        using model::categories::CategoryIconStore;
        return keepStoreValue<CategoryIconStore, CategoryIconStore::Map>(
            CategoryIconStore::shared(), &CategoryIconStore::overrides, &CategoryIconStore::setOverrides);
    });
    keep("the category colours", [] {
        using model::categories::CategoryColorStore;
        return keepStoreValue<CategoryColorStore, CategoryColorStore::Map>(
            CategoryColorStore::shared(), &CategoryColorStore::overrides, &CategoryColorStore::setOverrides);
    });
    // What the asset area registers into the document's changes when the application starts.
    keep("the asset side of card movements", [] {
        return Restore([before = model::TransactionLinks::assetSide()] { model::TransactionLinks::setAssetSide(before); });
    });
    keep("the valuation side of asset changes", [] {
        return Restore([before = model::assets::valuationSide()] { model::assets::setValuationSide(before); });
    });
#endif

#ifdef PENNROOK_KEEPS_SERVER
    keep("the account folder removal", [] {
        return Restore([] { server::LocalAccountStorage::setFolderRemovalForTesting({}); });
    });
    keep("whether the signed-in account is an administrator", [] {
        return Restore([before = server::SessionStore::currentAccountIsAdmin()] {
            server::SessionStore::setCurrentAccountIsAdminForTesting(before);
        });
    });
#endif

#ifdef PENNROOK_KEEPS_STORE
    keep("whether new stores keep an edit journal", [] {
        return Restore([before = store::AppDataStore::editJournalByDefault()] {
            store::AppDataStore::setEditJournalByDefault(before);
        });
    });
#endif

#ifdef PENNROOK_KEEPS_UI
    keep("the accent", [] {
        using ui::AccentStore;
        return keepStoreValue(AccentStore::shared(), &AccentStore::choice, &AccentStore::setChoice);
    });
#endif

#ifdef PENNROOK_KEEPS_APP
    // Nothing routes outside a test, so the slot is empty before each one: a route a test left
    // waiting is dropped. (Looking into the slot would take the route out of it.)
    keep("the waiting route", [] {
        return Restore([wasEmpty = app::PendingRoute::shared().isEmpty()] {
            if (wasEmpty) app::PendingRoute::shared().take();
        });
    });
    // A data store let go of keeps using the client and keychain it was made with until it is
    // deleted; one a test leaves behind wakes up in a later test with them freed. Nothing can wait
    // for it here (the fixture is gone already), so the test that left it fails, by name.
    keep("the data stores let go of", [] {
        return Restore([before = app::AppModel::retiringStores()] {
            const int now = app::AppModel::retiringStores();
            if (now > before)
                ADD_FAILURE() << now - before << " data store(s) let go of by this test still exist after it: wait for "
                                                 "AppModel::retiringStores() to reach 0 before the client and keychain go";
        });
    });
    // The pictures in memory: a test that loads a picture must see it load, whatever loaded before.
    keep("the card pictures in memory", [] {
        return Restore([] {
            app::CardArtCache::shared().reset(false);
            app::CardArtCache::thumbnails().reset(false);
        });
    });
#endif

#ifdef PENNROOK_KEEPS_PAGE_KIT
    // The registry the views read: a test that makes another one active gets the one before back.
    keep("the active area registry", [] {
        const features::Registry* before = &features::Registry::active();
        return Restore([before] { features::Registry::activate(before); });
    });
#endif
#ifdef PENNROOK_KEEPS_CARDS_AREA
    keep("the statement readers", [] { return keepRegistry(features::StatementImportSheet::readers()); });
#endif
}

}  // namespace testsupport
