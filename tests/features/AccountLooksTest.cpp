// Each account keeps its own category looks on this computer. One account signs out, another signs
// in from the sign-in view, then the first again, as a person does: the entry sheet's chips and the
// Spending page show each account's own symbols, colours and names at once, without a restart.

#include "features/FeatureDocuments.h"
#include "features/login/LoginView.h"
#include "features/shell/RootView.h"
#include "features/shell/ShellTestSupport.h"
#include "features/transactions/CategoryDonutChart.h"
#include "features/transactions/TransactionsPage.h"
#include "interface/SignIn.h"
#include "model/categories/CategoryStyle.h"
#include "server/AuthService.h"
#include "ui/entry/EntryChips.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

namespace accountLooksTest {

using namespace shelltest;
using pennrook::app::Page;
using pennrook::features::LoginView;
using pennrook::features::RootView;
using pennrook::model::categories::CategoryKind;
namespace model = pennrook::model;
namespace ui = pennrook::ui;

namespace {

const QString kFood = QStringLiteral("foods_groceries");
const QString kTech = QStringLiteral("tech_electronics");

// How a category shows: in the entry sheet's chip (name, symbol, colour) and as its slice of the
// Spending page's chart (name, colour).
struct Shown {
    QString chipLabel;
    QString chipSymbol;
    ui::AdaptiveColor chipColor;
    QString sliceLabel;
    ui::AdaptiveColor sliceColor;
};

ui::AdaptiveColor paletteColor(int index)
{
    const model::categories::AdaptiveHex hex = model::categories::categoryPalette().at(index);
    return ui::adaptiveHexColor(hex.light, hex.dark);
}

ui::EntrySelectChip* visibleChip(const QString& key)
{
    for (QWidget* top : QApplication::topLevelWidgets())
        for (auto* chip : top->findChildren<ui::EntrySelectChip*>(QStringLiteral("category:") + key))
            if (chip->isVisible()) return chip;
    return nullptr;
}

class AccountLooks : public ShellTest {
protected:
    RootView* root() const { return window->rootView(); }
    LoginView* login() const { return qobject_cast<LoginView*>(root()->loginView()); }

    // A meal and a gadget bought today, so that both categories have a slice on the Spending page.
    void addTodaysSpending()
    {
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        pennrook::store::AppDataStore::Change change = [today](const model::AppData& d) {
            model::SpendingEntry meal = testlite::entry("meal", 85'000);
            meal.date = today;
            model::SpendingEntry gadget = testlite::entry("gadget", 1'250'000);
            gadget.category = kTech;
            gadget.date = today;
            model::AppData next = d.withSpendingEntries({meal, gadget});
            next.customCategories.expense = {kFood, kTech};
            return next;
        };
        ASSERT_TRUE(run(model->applyChange(std::move(change))));
        ASSERT_TRUE(eventually([&] { return loaded(); }));
    }
    void signOut()
    {
        // What was changed has reached the server first.
        ASSERT_TRUE(eventually([&] { return loaded(); }));
        model->signIn().signOut();
        ASSERT_TRUE(eventually([&] { return root()->screen() == RootView::Screen::login; }));
    }
    void logIn(const QString& name)
    {
        QTest::keyClicks(login()->field(LoginView::Field::email), name);
        QTest::keyClicks(login()->field(LoginView::Field::password), kPassword);
        QTest::keyClick(login()->field(LoginView::Field::password), Qt::Key_Return);
        ASSERT_TRUE(eventually([&] { return root()->screen() == RootView::Screen::main && loaded(); }));
    }

    Shown shown(const QString& key)
    {
        Shown out;
        model->setShowAddTransaction(true);
        EXPECT_TRUE(eventually([&] { return visibleChip(key) != nullptr; })) << key.toStdString();
        if (ui::EntrySelectChip* chip = visibleChip(key)) {
            out.chipLabel = chip->text();
            out.chipSymbol = chip->systemImage();
            out.chipColor = chip->color();
        }
        model->setShowAddTransaction(false);
        EXPECT_TRUE(eventually([&] { return visibleChip(key) == nullptr; }));

        model->showPage(Page::transactions);
        const auto slice = [&]() -> std::optional<pennrook::features::categories::DonutSlice> {
            auto* page = window->findChild<pennrook::features::transactions::TransactionsPage*>();
            if (!page || !page->isVisible() || !page->donut()) return std::nullopt;
            for (const auto& s : page->donut()->slices())
                if (s.id == key) return s;
            return std::nullopt;
        };
        EXPECT_TRUE(eventually([&] { return slice().has_value(); })) << key.toStdString();
        if (const auto s = slice()) {
            out.sliceLabel = s->label;
            out.sliceColor = s->color;
        }
        model->showPage(Page::creditCards);
        return out;
    }
    void expectShown(const QString& key, const QString& label, const QString& symbol, int colorIndex, const char* who)
    {
        const Shown s = shown(key);
        EXPECT_EQ(s.chipLabel, label) << who << " " << key.toStdString();
        EXPECT_EQ(s.chipSymbol, symbol) << who << " " << key.toStdString();
        EXPECT_EQ(s.chipColor, paletteColor(colorIndex)) << who << " " << key.toStdString();
        EXPECT_EQ(s.sliceLabel, label) << who << " " << key.toStdString();
        EXPECT_EQ(s.sliceColor, paletteColor(colorIndex)) << who << " " << key.toStdString();
    }
};

}  // namespace

TEST_F(AccountLooks, SigningOutInAsAnotherAndBackShowsEachAccountsOwnSymbolsColoursAndNames)
{
    // Bob signed up on this computer earlier, chose nothing and signed out.
    registerDirectly(QStringLiteral("bob@example.com"), QStringLiteral("bob"));
    pennrook::server::AuthService::logout(*client);
    session->signOutLocally();

    // Ann signs up and gives Food and Tech looks of her own.
    registerDirectly(QStringLiteral("ann@example.com"), QStringLiteral("ann"));
    openWindow();
    ASSERT_TRUE(eventually([&] { return root()->screen() == RootView::Screen::main && loaded(); }));
    addTodaysSpending();
    ASSERT_TRUE(run(model->renameBuiltInCategory(kFood, QStringLiteral("Meals"), CategoryKind::expense,
                                                 QStringLiteral("cart.fill"), 6)));
    ASSERT_TRUE(run(model->renameBuiltInCategory(kTech, QStringLiteral("Gadgets"), CategoryKind::expense,
                                                 QStringLiteral("headphones"), 1)));
    expectShown(kFood, QStringLiteral("Meals"), QStringLiteral("cart.fill"), 6, "Ann");
    expectShown(kTech, QStringLiteral("Gadgets"), QStringLiteral("headphones"), 1, "Ann");

    // Bob sees the built-in looks, not Ann's, and picks his own for Food.
    signOut();
    logIn(QStringLiteral("bob"));
    addTodaysSpending();
    const model::categories::CategoryLooks none;
    const auto builtIn = [&](const QString& key) {
        return model::categories::categoryStyle(model::SpendingType::expense, key, pennrook::locale::AppLanguage::en, none);
    };
    const int foodDefault = model::categories::categoryColorIndex(kFood, none);
    const int techDefault = model::categories::categoryColorIndex(kTech, none);
    ASSERT_NE(foodDefault, 6);
    ASSERT_NE(techDefault, 1);
    expectShown(kFood, builtIn(kFood).label, builtIn(kFood).systemImage, foodDefault, "Bob");
    expectShown(kTech, builtIn(kTech).label, builtIn(kTech).systemImage, techDefault, "Bob");
    ASSERT_TRUE(run(model->renameBuiltInCategory(kFood, QStringLiteral("Groceries"), CategoryKind::expense,
                                                 QStringLiteral("leaf.fill"), 0)));
    expectShown(kFood, QStringLiteral("Groceries"), QStringLiteral("leaf.fill"), 0, "Bob");

    // Ann again: hers, as she left them.
    signOut();
    logIn(QStringLiteral("ann"));
    expectShown(kFood, QStringLiteral("Meals"), QStringLiteral("cart.fill"), 6, "Ann again");
    expectShown(kTech, QStringLiteral("Gadgets"), QStringLiteral("headphones"), 1, "Ann again");

    // And Bob's are his.
    signOut();
    logIn(QStringLiteral("bob"));
    expectShown(kFood, QStringLiteral("Groceries"), QStringLiteral("leaf.fill"), 0, "Bob again");
}

}  // namespace accountLooksTest
