#pragma once

#include "app/AppModel.h"
#include "currency/FxContext.h"
#include "model/AppData.h"
#include "platform/SecretStore.h"
#include "platform/SessionKeychain.h"
#include "program/ModelContext.h"
#include "server/APIClient.h"
#include "server/SessionStore.h"
#include "store/AppDataStore.h"
#include "store/StoreEffects.h"
#include "support/Await.h"
#include "support/TempHome.h"
#include "locale/AmountDisplayStore.h"
#include "locale/LanguageStore.h"

#include <QCoro/QCoroTask>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <memory>

namespace featuretest {

using namespace pennrook;

using testsupport::eventually;
using testsupport::run;

struct NoEffects final : store::StoreEffects {
    void scheduleWidgetSnapshot(const std::optional<model::AppData>&) override {}
    void clearWidgetSnapshot() override {}
    void prefetchCardArt(const QStringList&) override {}
    void resetCardArt(bool) override {}
    void setCategoryOverrides(const model::BuiltInCategoryOverrides&) override {}
    void applyDocumentCurrencies(const model::AppData&) override {}
};

// Sets the shared rates for a test and puts the previous ones back afterwards.
class ScopedRates {
public:
    explicit ScopedRates(currency::FxRates rates) : m_previous(currency::FxContext::shared().rates())
    {
        currency::FxContext::shared().update([&](const currency::FxRates&) { return rates; });
    }
    ~ScopedRates()
    {
        currency::FxContext::shared().update([this](const currency::FxRates&) { return m_previous; });
    }

private:
    currency::FxRates m_previous;
};

// Turns the app's reduce-motion preference on or off for a test and off again afterwards.
struct ScopedReduceMotion {
    explicit ScopedReduceMotion(bool on) { locale::AmountDisplayStore::shared().setReduceMotion(on); }
    ~ScopedReduceMotion() { locale::AmountDisplayStore::shared().setReduceMotion(false); }
};

// The application model in demonstration mode with a bound store holding a given document: what a
// sheet reads and what its actions change, without a server. Changes apply to the document at once.
class SheetTest : public testsupport::TempHomeTest {
protected:
    void SetUp() override
    {
        locale::LanguageStore::shared().setLanguage(locale::AppLanguage::en);
        model = std::make_unique<app::AppModel>(client, session, std::make_shared<NoEffects>());
        model->showDemo(std::make_unique<store::AppDataStore>(client, model->storeEffects(), folder.path()));
    }
    void TearDown() override
    {
        // Sheets close before the model goes.
        for (QWidget* w : QApplication::topLevelWidgets()) w->close();
        QCoreApplication::processEvents();
        m_context.reset();
        model.reset();
        // The store goes later; it must be gone before the client it was made with.
        EXPECT_TRUE(eventually([] { return app::AppModel::retiringStores() == 0; }));
    }
    store::AppDataStore& store() { return *model->store(); }
    // The model's parts as the registry hands them to the views.
    app::AreaContext& areaContext()
    {
        if (!m_context) m_context = std::make_unique<program::ModelContext>(*model);
        return *m_context;
    }
    void install(const model::AppData& document) { store().replaceState(document); }

    std::shared_ptr<platform::InMemorySecretStore> secrets = std::make_shared<platform::InMemorySecretStore>();
    platform::SessionKeychain keychain{secrets, QStringLiteral("test.features.session")};
    server::APIClient client{QUrl(QStringLiteral("http://127.0.0.1:9")), keychain};
    server::SessionStore session{client};
    QTemporaryDir folder;
    std::unique_ptr<app::AppModel> model;

private:
    std::unique_ptr<program::ModelContext> m_context;
};

}  // namespace featuretest
