#pragma once

#include "app/AppModel.h"
#include "platform/SecretStore.h"
#include "platform/SessionKeychain.h"
#include "program/ModelContext.h"
#include "server/APIClient.h"
#include "server/Account.h"
#include "server/SessionStore.h"
#include "store/AppDataStore.h"
#include "support/Await.h"
#include "support/DevServerProcess.h"
#include "support/TempHome.h"
#include "locale/LanguageStore.h"

#include <QCoro/QCoroTask>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <memory>

namespace sessiontest {

inline const QString kPassword = QStringLiteral("correct horse battery");

using testsupport::eventually;
using testsupport::run;

// A widget of the window tree by its object name (the first one, in tree order).
template <class T = QWidget>
T* find(QWidget* root, const QString& name)
{
    return root ? root->findChild<T*>(name) : nullptr;
}

// Clicks a button the way a person does: press and release on its middle.
inline void click(QWidget* widget)
{
    ASSERT_NE(widget, nullptr);
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

// The application's model against a development server in test mode, nobody signed in to begin
// with, and the area context the views are given over it.
class SessionTest : public testsupport::TempHomeTest {
protected:
    void SetUp() override
    {
        pennrook::locale::LanguageStore::shared().setLanguage(pennrook::locale::AppLanguage::en);
        server.setExtraArguments({QStringLiteral("--test-mode")});
        ASSERT_TRUE(server.start()) << server.error().toStdString();
        client = std::make_unique<pennrook::server::APIClient>(server.baseUrl(), keychain);
        session = std::make_unique<pennrook::server::SessionStore>(*client);
    }
    void TearDown() override
    {
        context.reset();
        model.reset();
        // A store let go of mid-pull still uses the client: it finishes before the client goes.
        EXPECT_TRUE(eventually([] { return pennrook::app::AppModel::retiringStores() == 0; }));
        QTest::qWait(1);
    }

    // Creates the model (reading the preferences now) and its area context.
    void openModel()
    {
        model = std::make_unique<pennrook::app::AppModel>(*client, *session);
        context = std::make_unique<pennrook::program::ModelContext>(*model);
    }
    // Signs in through the session directly (for tests about what follows the sign-in).
    void registerDirectly(const QString& email, const QString& username)
    {
        ASSERT_TRUE(run(session->registerAccount(email, username, kPassword)).has_value());
    }
    pennrook::store::AppDataStore* store() const { return model ? model->store() : nullptr; }
    // The first pull has ended (with the day's history it records pushed) and nothing waits.
    static bool settled(const pennrook::store::AppDataStore* s)
    {
        return s && s->state() && !s->loadTask().isRunning() && !s->isSaving() && !s->hasPendingChanges();
    }
    bool loaded() const { return settled(store()); }

    std::shared_ptr<pennrook::platform::InMemorySecretStore> secrets =
        std::make_shared<pennrook::platform::InMemorySecretStore>();
    pennrook::platform::SessionKeychain keychain{secrets, QStringLiteral("test.shell.session")};
    testsupport::DevServerProcess server;
    std::unique_ptr<pennrook::server::APIClient> client;
    std::unique_ptr<pennrook::server::SessionStore> session;
    std::unique_ptr<pennrook::app::AppModel> model;
    std::unique_ptr<pennrook::program::ModelContext> context;
};

}  // namespace sessiontest
