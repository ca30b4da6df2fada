// A second computer of the same account pushes first; this one's next edit merges with it and
// collides where both changed the same value, and the main window's alert names the collision and
// offers Keep My Changes, Discard My Changes and Later, for it alone.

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

AppData withRentAt(const AppData& d, double amount)
{
    auto bills = d.bills;
    for (auto& b : bills)
        if (b.id == QStringLiteral("rent")) b.amount = amount;
    return d.withBills(bills);
}

std::optional<double> rent(const std::optional<AppData>& d)
{
    if (d)
        for (const auto& b : d->bills)
            if (b.id == QStringLiteral("rent")) return b.amount;
    return std::nullopt;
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

    // Both computers hold the rent bill. The other one adds a bill and sets the rent to 200; this
    // one then adds its own bill and sets the rent to 300 in its older copy.
    void makeConflict()
    {
        pennrook::store::AppDataStore::Change addRent = [](const AppData& d) { return withBill(d, "rent"); };
        ASSERT_TRUE(run(theirs->commit(std::move(addRent))));
        ASSERT_TRUE(eventually([&] { return settled(theirs.get()); }));
        run(store()->load());
        ASSERT_EQ(billIds(store()->state()), QStringList{QStringLiteral("rent")});
        pennrook::store::AppDataStore::Change theirChange = [](const AppData& d) { return withRentAt(withBill(d, "theirs"), 200); };
        ASSERT_TRUE(run(theirs->commit(std::move(theirChange))));
        ASSERT_TRUE(eventually([&] { return !theirs->isSaving() && !theirs->hasPendingChanges(); }))
            << theirs->saveError().value_or(QStringLiteral("(no save error)")).toStdString();
        pennrook::store::AppDataStore::Change mine = [](const AppData& d) { return withRentAt(withBill(d, "mine"), 300); };
        ASSERT_TRUE(run(model->applyChange(std::move(mine))));
        ASSERT_TRUE(eventually([&] { return main()->alert() != nullptr && main()->alert()->isVisible(); }));
        EXPECT_TRUE(pennrook::server::ServerMessages::isSyncConflict(*store()->saveError()));
        EXPECT_EQ(main()->alert()->text(), QStringLiteral("Changed on Two Devices"));
        // The alert names what collides; the other computer's bill is merged in already.
        EXPECT_EQ(main()->alert()->informativeText(),
                  QStringLiteral("The same data was changed here and on another device. Which changes do you want to keep?\n\n"
                                 "Bills \u203A rent \u203A Amount: here 300, on the other device 200"));
        EXPECT_EQ(main()->alert()->buttons().size(), 3);
        EXPECT_EQ(billIds(store()->state()), (QStringList{QStringLiteral("rent"), QStringLiteral("mine"), QStringLiteral("theirs")}));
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

TEST_F(ConflictAlert, KeepMyChangesSendsThisComputersValueWhereTheyCollide)
{
    makeConflict();
    if (HasFatalFailure()) return;
    choose("alert.keepMine");
    ASSERT_TRUE(eventually([&] { return !store()->isSaving() && !store()->hasPendingChanges() && !store()->saveError(); }));
    run(theirs->load());
    EXPECT_EQ(billIds(theirs->state()), (QStringList{QStringLiteral("rent"), QStringLiteral("mine"), QStringLiteral("theirs")}));
    EXPECT_EQ(rent(theirs->state()), 300);
    EXPECT_EQ(theirs->state(), store()->state());
    EXPECT_EQ(main()->alert(), nullptr);
}

TEST_F(ConflictAlert, DiscardMyChangesTakesTheOtherValueWhereTheyCollideAndKeepsTheRest)
{
    makeConflict();
    if (HasFatalFailure()) return;
    choose("alert.discard");
    ASSERT_TRUE(eventually([&] { return rent(store()->state()) == 200 && settled(store()) && !store()->hasPendingChanges(); }));
    EXPECT_EQ(billIds(store()->state()), (QStringList{QStringLiteral("rent"), QStringLiteral("mine"), QStringLiteral("theirs")}));
    EXPECT_FALSE(store()->saveError());
    run(theirs->load());
    EXPECT_EQ(theirs->state(), store()->state());
}

TEST_F(ConflictAlert, LaterKeepsTheEditPendingAndSilencesTheSameConflict)
{
    makeConflict();
    if (HasFatalFailure()) return;
    choose("alert.later");
    EXPECT_FALSE(store()->saveError());
    EXPECT_EQ(store()->deferredConflictGeneration(), store()->mutationGeneration());
    EXPECT_TRUE(store()->hasPendingChanges());
    EXPECT_EQ(rent(store()->state()), 300);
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
