/*
 * Builds a fresh chain of objects for a test: the client and session, the app model over them, a
 * store in a temporary folder, and the context the screens take their parts from. A test puts its
 * document in with install, acts on a widget, calls settle, then reads the outcome through doc.
 * Stores reached through shared() belong to the whole process rather than to one test, so set-up
 * and tear-down put them back to a known state.
 */
#pragma once

// The category screens against a document in demonstration mode: every change is applied to the
// document in memory at once, nothing reaches a server.

#include "app/AppModel.h"
#include "features/categories/CategoryViewSupport.h"
#include "program/ModelContext.h"
#include "model/categories/CategoryLabels.h"
#include "model/categories/CategoryOverrideStores.h"
#include "platform/SecretStore.h"
#include "platform/SessionKeychain.h"
#include "server/APIClient.h"
#include "server/SessionStore.h"
#include "support/TempHome.h"
#include "locale/AmountDisplayStore.h"
#include "locale/LanguageStore.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

namespace categorytest {

using namespace pennrook;

inline model::SpendingEntry entry(const char* id, model::SpendingType type, const QString& category, double amount,
                                  const char* date = "2025-03-10")
{
    model::SpendingEntry e;
    e.id = QString::fromUtf8(id);
    e.type = type;
    e.category = category;
    e.amount = amount;
    e.date = QString::fromUtf8(date);
    return e;
}

class DemoDocumentTest : public testsupport::TempHomeTest {
protected:
    void SetUp() override
    {
        // The language is shared by the process and the tests compare English texts, so it is set
        // here whatever the previous test left behind.
        locale::LanguageStore::shared().setLanguage(locale::AppLanguage::en);
        locale::AmountDisplayStore::shared().setReduceMotion(true);
        model::categories::CategoryIconStore::shared().load();
        model::categories::CategoryColorStore::shared().load();
        // The client points at the local machine, so a stray request would not leave it.
        client = std::make_unique<server::APIClient>(QUrl(QStringLiteral("http://127.0.0.1:1")), keychain);
        session = std::make_unique<server::SessionStore>(*client);
        model = std::make_unique<app::AppModel>(*client, *session);
        // The store takes its effects from the model, so the model has to exist before the store
        // is built and handed over.
        model->showDemo(std::make_unique<store::AppDataStore>(*client, model->storeEffects(), folder.path()));
        context = std::make_unique<program::ModelContext>(*model);
    }
    void TearDown() override
    {
        model.reset();
        context.reset();
        // Runs the deletions queued with deleteLater now, so that no widget from this test is
        // deleted during the next one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        model::categories::CategoryOverridesStore::shared().setOverrides({});
        model::categories::CategoryIconStore::shared().load();
        model::categories::CategoryColorStore::shared().load();
    }

    void install(const model::AppData& document)
    {
        model->store()->replaceState(document);
        settle();
    }
    // The app's parts as the category screens are given them.
    features::categories::CategoryViewParts parts() const { return features::categories::categoryViewParts(*context); }
    // Dereferences without a check, so a document must be loaded. Take a copy to compare the state
    // before and after an action.
    const model::AppData& doc() const { return *model->store()->state(); }
    // The screens redraw once the event that changed the document has returned.
    static void settle()
    {
        // Handling one event may post another, so several passes let the follow-up work run too.
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }

    // The order of these members matters: the keychain is initialised from the secrets, and
    // destruction runs in reverse, so the session goes before the client it refers to.
    std::shared_ptr<platform::InMemorySecretStore> secrets = std::make_shared<platform::InMemorySecretStore>();
    platform::SessionKeychain keychain{secrets, QStringLiteral("test.categories.session")};
    QTemporaryDir folder;
    std::unique_ptr<server::APIClient> client;
    std::unique_ptr<server::SessionStore> session;
    std::unique_ptr<app::AppModel> model;
    std::unique_ptr<program::ModelContext> context;
};

}  // namespace categorytest
