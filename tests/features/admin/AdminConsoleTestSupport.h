#pragma once

// The console's views over a real store that reads fake admin servers, in a model on demonstration
// data (which supplies the window's navigation, the change signals and the session).

#include "features/FeaturesTestSupport.h"

#include "app/admin/AdminFakeApps.h"
#include "app/admin/AdminConsoleBridge.h"

#include <QtWidgets/QAbstractButton>

namespace admintest {

using namespace pennrook;
using adminFakeApps::FakeApp;
using app::AdminPage;

inline FakeApp::Answer summaryOnly(const app::admin::AdminConsoleRequest& r)
{
    if (r.path == QLatin1String("/api/console/summary"))
        return {200, R"({"online": 2, "feedback": {"total": 9, "features": 2, "issues": 3, "completed": 4},
                         "errors": {"total": 20, "recent": 7, "client": 3, "daily": []},
                         "testers": {"total": 5, "new": 4, "added": 1, "emailed": 0, "needed": 12}})"};
    if (r.path == QLatin1String("/api/auth/status")) return {200, R"({"authenticated": true, "isAdmin": true})"};
    return {200, "{}"};
}

class ConsoleViewTest : public featuretest::SheetTest {
protected:
    void SetUp() override
    {
        SheetTest::SetUp();
        model->setDemoAdmin(true);
    }
    void TearDown() override
    {
        bridge.attach(nullptr);
        console.reset();
        SheetTest::TearDown();
    }
    // The console with the built-in app answering `answer`, and `remotes` more apps.
    app::admin::AdminStore& open(FakeApp::Answerer answer = summaryOnly, QStringList remotes = {},
                                 FakeApp::Answerer remoteAnswer = summaryOnly)
    {
        console = std::make_unique<adminFakeApps::Console>(answer);
        for (const QString& id : remotes) console->addRemote(id, remoteAnswer);
        app::admin::AdminStore& store = console->make();
        bridge.attach(&store);
        return store;
    }
    template <class W = QWidget>
    static W* named(QWidget* root, const QString& name)
    {
        return root->findChild<W*>(name);
    }

    app::WindowNavigation& navigation() { return *model; }
    app::AppEvents& events() { return *model; }
    app::SessionState& session() { return *model; }

    std::unique_ptr<adminFakeApps::Console> console;
    app::admin::AdminConsoleBridge bridge;
};

}  // namespace admintest
