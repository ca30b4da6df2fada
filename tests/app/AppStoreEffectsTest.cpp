#include "app/AppStoreEffects.h"
#include "interface/CurrentChoices.h"
#include "locale/LanguageStore.h"

#include "app/AppModel.h"
#include "app/AppModelTestSupport.h"
#include "currency/FxContext.h"
#include "interface/WidgetSnapshotFeed.h"
#include "model/categories/CategoryLabels.h"
#include "locale/AmountDisplayStore.h"
#include "platform/SecretStore.h"
#include "platform/SessionKeychain.h"
#include "server/APIClient.h"
#include "server/SessionStore.h"
#include "store/AppDataStore.h"
#include "support/Await.h"
#include "support/TempHome.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace appStoreEffectsTest {

using pennrook::app::AppStoreEffects;
using pennrook::model::AppData;

namespace {

// The product's effects touch process-wide services; each case puts them back as it found them.
class ProductStoreEffects : public testsupport::TempHomeTest {
protected:
    void TearDown() override
    {
        pennrook::model::categories::CategoryOverridesStore::shared().setOverrides({});
        pennrook::locale::AmountDisplayStore::shared().setCurrencyCode(displayCurrency);
        pennrook::currency::FxContext::shared().update([](const pennrook::currency::FxRates& held) {
            auto next = held;
            next.own.clear();
            return next;
        });
    }

    AppStoreEffects effects;
    const QString displayCurrency = pennrook::locale::AmountDisplayStore::shared().currencyCode();
};

}  // namespace

TEST_F(ProductStoreEffects, TheCategoryRenamesReachTheSharedLabels)
{
    pennrook::model::BuiltInCategoryOverrides renames;
    renames.expense.insert(QStringLiteral("food"), QStringLiteral("Groceries"));
    effects.setCategoryOverrides(renames);
    EXPECT_EQ(pennrook::model::categories::CategoryOverridesStore::shared().overrides(), renames);
    EXPECT_EQ(pennrook::model::categories::expenseCategoryLabel(QStringLiteral("food"), pennrook::locale::LanguageStore::shared().language(), pennrook::app::currentCategoryLooks()), QStringLiteral("Groceries"));
}

TEST_F(ProductStoreEffects, TheDocumentsCurrenciesBecomeTheDisplayCurrencyAndTheOwnRates)
{
    auto& display = pennrook::locale::AmountDisplayStore::shared();
    auto& fx = pennrook::currency::FxContext::shared();
    display.setCurrencyCode(QStringLiteral("IDR"));

    AppData document = AppData::empty();
    document.mainCurrency = QStringLiteral("USD");
    document.currencyRates = QMap<QString, double>{{QStringLiteral("USD"), 16'000.0}};
    effects.applyDocumentCurrencies(document);
    EXPECT_EQ(display.currencyCode(), QStringLiteral("USD"));
    EXPECT_EQ(fx.rates().own, (QHash<QString, double>{{QStringLiteral("USD"), 16'000.0}}));

    // A main currency the table does not know is left alone; rates left out clear the own rates.
    document.mainCurrency = QStringLiteral("XQZ");
    document.currencyRates.reset();
    effects.applyDocumentCurrencies(document);
    EXPECT_EQ(display.currencyCode(), QStringLiteral("USD"));
    EXPECT_TRUE(fx.rates().own.isEmpty());
}

// The product's model lends its own effects to the widget export: the document changes of its stores
// reach the hooks handed in (nothing reaches a widget before). A model made with the caller's
// effects lends none.
TEST_F(ProductStoreEffects, TheProductModelsStoresReachTheWidgetHooksHandedToItsFeed)
{
    auto secrets = std::make_shared<pennrook::platform::InMemorySecretStore>();
    pennrook::platform::SessionKeychain keychain{secrets, QStringLiteral("test.widgetfeed.session")};
    // A store hands its documents on only while the session it was made in holds.
    keychain.hold().save(QStringLiteral("token"), pennrook::platform::SessionKeychain::kSessionToken);
    pennrook::server::APIClient client{QUrl(QStringLiteral("http://127.0.0.1:9")), keychain};
    pennrook::server::SessionStore session{client};
    QTemporaryDir folder;
    auto model = std::make_unique<pennrook::app::AppModel>(client, session);
    ASSERT_NE(model->widgetSnapshotFeed(), nullptr);

    auto store = std::make_unique<pennrook::store::AppDataStore>(client, model->storeEffects(), folder.path());
    store->replaceState(AppData::empty());  // no hooks yet: reaches no widget, and breaks nothing

    QList<std::optional<AppData>> scheduled;
    pennrook::app::WidgetSnapshotHooks hooks;
    hooks.schedule = [&](const std::optional<AppData>& document) { scheduled.append(document); };
    model->widgetSnapshotFeed()->setWidgetSnapshotHooks(std::move(hooks));

    model->showDemo(std::move(store));
    pennrook::model::Goal goal;
    goal.id = QStringLiteral("g1");
    goal.name = QStringLiteral("Holiday");
    goal.targetAmount = 5'000'000;
    EXPECT_TRUE(testsupport::run(model->saveGoal(goal)));
    const std::optional<AppData> last = scheduled.isEmpty() ? std::nullopt : scheduled.last();
    EXPECT_EQ(last ? last->goals.size() : -1, 1);

    pennrook::app::AppModel withOwnEffects(client, session, std::make_shared<apptest::RecordingEffects>());
    EXPECT_EQ(withOwnEffects.widgetSnapshotFeed(), nullptr);

    model.reset();
    // The demonstration store goes later, with the client it was made with.
    EXPECT_TRUE(QTest::qWaitFor([] { return pennrook::app::AppModel::retiringStores() == 0; }, 15000));
}

}  // namespace appStoreEffectsTest
