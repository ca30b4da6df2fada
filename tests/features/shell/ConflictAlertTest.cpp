// A second computer of the same account pushes first; this one's next edit conflicts, and the
// main window's alert offers Keep My Changes, Discard My Changes and Later.

#include "ShellTestSupport.h"

#include "features/shell/MainWindow.h"
#include "features/shell/RootView.h"
#include "server/AuthService.h"
#include "server/ServerMessages.h"

#include <QtCore/QUuid>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QMessageBox>

namespace conflictAlertTest {

using namespace shelltest;
using pennrook::features::MainWindow;
using pennrook::model::AppData;

namespace {

AppData withBill(const AppData& d, const char* id)
{
    auto bills = d.bills;
    pennrook::model::Bill b;
    b.id = QString::fromUtf8(id);
    b.name = b.id;
    b.category = QStringLiteral("housing_utilities");
    b.amount = 100;
    b.dueDay = 5;
    bills.append(b);
    return d.withBills(bills);
}

QStringList billIds(const std::optional<AppData>& d)
{
    QStringList ids;
    if (d)
        for (const auto& b : d->bills) ids.append(b.id);
    return ids;
}

class ConflictAlert : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        registerDirectly(QStringLiteral("ann@example.com"), QStringLiteral("ann"));
        openWindow();
        ASSERT_TRUE(eventually([&] { return main() && loaded(); }));
        // The other computer pulls only once this one's first pull has reached the server.
        // The other computer logs in as Ann and keeps a store of its own.
        otherClient = std::make_unique<pennrook::server::APIClient>(server.baseUrl(), otherKeychain);
        // Only the other computer's keychain learns of its session; this one's stays as it is.
        ASSERT_TRUE(run(pennrook::server::AuthService::login(*otherClient, QStringLiteral("ann"), kPassword)).has_value());
        theirs = std::make_unique<pennrook::store::AppDataStore>(*otherClient, model->storeEffects(), otherFolder.path());
        run(theirs->load());
        ASSERT_TRUE(theirs->state());
        // Both computers have settled (their first pulls record the day's history as an edit).
        ASSERT_TRUE(eventually([&] { return settled(theirs.get()) && loaded(); }))
            << "theirs saving " << theirs->isSaving() << " pending " << theirs->hasPendingChanges() << " error "
            << theirs->saveError().value_or(QString()).toStdString() << "; mine saving " << store()->isSaving()
            << " pending " << store()->hasPendingChanges() << " error " << store()->saveError().value_or(QString()).toStdString();
    }
    void TearDown() override
    {
        theirs.reset();
        ShellTest::TearDown();
    }
    MainWindow* main() const { return window->rootView()->mainWindow(); }

    // The other computer saves first; this one then edits its older copy.
    void makeConflict()
    {
        pennrook::store::AppDataStore::Change theirChange = [](const AppData& d) { return withBill(d, "theirs"); };
        ASSERT_TRUE(run(theirs->commit(std::move(theirChange))));
        ASSERT_TRUE(eventually([&] { return !theirs->isSaving() && !theirs->hasPendingChanges(); }))
            << theirs->saveError().value_or(QStringLiteral("(no save error)")).toStdString();
        pennrook::store::AppDataStore::Change mine = [](const AppData& d) { return withBill(d, "mine"); };
        ASSERT_TRUE(run(model->applyChange(std::move(mine))));
        ASSERT_TRUE(eventually([&] { return main()->alert() != nullptr && main()->alert()->isVisible(); }));
        EXPECT_TRUE(pennrook::server::ServerMessages::isSyncConflict(*store()->saveError()));
        EXPECT_EQ(main()->alert()->text(), QStringLiteral("Changed on Two Devices"));
        EXPECT_EQ(main()->alert()->buttons().size(), 3);
    }
    void choose(const char* button)
    {
        ASSERT_NE(main()->alert(), nullptr);
        click(main()->alert()->findChild<QAbstractButton*>(QString::fromUtf8(button)));
    }

    std::shared_ptr<pennrook::platform::InMemorySecretStore> otherSecrets =
        std::make_shared<pennrook::platform::InMemorySecretStore>();
    pennrook::platform::SessionKeychain otherKeychain{otherSecrets, QStringLiteral("test.other.session")};
    std::unique_ptr<pennrook::server::APIClient> otherClient;
    QTemporaryDir otherFolder;
    std::unique_ptr<pennrook::store::AppDataStore> theirs;
};

}  // namespace

TEST_F(ConflictAlert, KeepMyChangesSendsThisComputersDocument)
{
    makeConflict();
    choose("alert.keepMine");
    ASSERT_TRUE(eventually([&] { return !store()->isSaving() && !store()->hasPendingChanges() && !store()->saveError(); }));
    run(theirs->load());
    EXPECT_EQ(billIds(theirs->state()), QStringList{QStringLiteral("mine")});
    EXPECT_EQ(main()->alert(), nullptr);
}

TEST_F(ConflictAlert, DiscardMyChangesTakesTheServersDocument)
{
    makeConflict();
    choose("alert.discard");
    ASSERT_TRUE(eventually([&] { return billIds(store()->state()) == QStringList{QStringLiteral("theirs")}; }));
    EXPECT_FALSE(store()->hasPendingChanges());
    EXPECT_FALSE(store()->saveError());
}

TEST_F(ConflictAlert, LaterKeepsTheEditPendingAndSilencesTheSameConflict)
{
    makeConflict();
    choose("alert.later");
    EXPECT_FALSE(store()->saveError());
    EXPECT_EQ(store()->deferredConflictGeneration(), store()->mutationGeneration());
    EXPECT_TRUE(store()->hasPendingChanges());
    EXPECT_EQ(billIds(store()->state()), QStringList{QStringLiteral("mine")});
    ASSERT_TRUE(eventually([&] { return main()->alert() == nullptr; }));
}

TEST_F(ConflictAlert, AnotherSaveErrorHasOneOkButton)
{
    store()->setSaveError(QStringLiteral("<b>Disk</b> is full"));
    ASSERT_TRUE(eventually([&] { return main()->alert() != nullptr; }));
    EXPECT_EQ(main()->alert()->text(), QStringLiteral("Couldn't save"));
    EXPECT_EQ(main()->alert()->informativeText(), QStringLiteral("<b>Disk</b> is full"));
    EXPECT_EQ(main()->alert()->buttons().size(), 1);
    choose("alert.ok");
    EXPECT_FALSE(store()->saveError());
}

}  // namespace conflictAlertTest
