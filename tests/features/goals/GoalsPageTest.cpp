// The goals page as a user sees and drives it: the invitation without goals, the summary over all
// goals, the cards in stored order with the new-goal tile last, a goal that follows a debit card
// moving with the card, and deleting a goal after the question.

#include "features/FeatureDocuments.h"
#include "features/FeaturesTestSupport.h"

#include "features/goals/GoalDetailSheet.h"
#include "features/goals/GoalsPage.h"
#include "currency/MoneyText.h"
#include "ui/layout/KitLayouts.h"
#include "locale/Localize.h"

#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

namespace goalsPageTest {

using namespace featuretest;
using features::goals::GoalsPage;
using locale::localize;

namespace {

// The name is the same as the id, so a list of the names shown can be read as the order of the
// goals.
model::Goal typed(const char* id, double target, double current)
{
    model::Goal g;
    g.id = QLatin1String(id);
    g.name = QLatin1String(id);
    g.targetAmount = target;
    g.currentAmount = current;
    g.createdAt = QStringLiteral("2025-01-01T00:00:00Z");
    return g;
}

// Reads the names from the cards on the page and not from the store, so it shows what the page has
// really built, in its order.
QStringList names(const GoalsPage& page)
{
    QStringList out;
    for (const auto* card : page.cards()) out.append(card->content().name);
    return out;
}

class GoalsPageTest : public SheetTest {
protected:
    void SetUp() override
    {
        SheetTest::SetUp();
        // Fixes today at 14 March 2025, after the dates of the charges used below.
        store().setDayClockForTesting(model::calendar::Clock::atDay(QDate(2025, 3, 14)));
    }
    // The caller owns the page, and it is gone when the test ends. It gets a size but is not
    // shown; a test that needs it visible shows it itself.
    std::unique_ptr<GoalsPage> page()
    {
        auto p = std::make_unique<GoalsPage>(*model, *model, *model, store(), areaContext());
        p->resize(1100, 800);
        return p;
    }
};

}  // namespace

TEST_F(GoalsPageTest, WithoutGoalsItInvitesToAddOne)
{
    // There are two ways to have no goals: no document at all, as here, and a document whose list
    // of goals is empty, as installed next. Both must lead to the invitation.
    store().replaceState(std::nullopt);
    auto p = page();
    EXPECT_TRUE(p->showsEmptyState());
    install(testlite::withCategories());
    EXPECT_TRUE(p->showsEmptyState());
    EXPECT_TRUE(p->cards().isEmpty());
    auto* add = p->findChild<QAbstractButton*>(QStringLiteral("addGoal"));
    ASSERT_NE(add, nullptr);
    add->click();
    // The button adds nothing itself: it asks the model for the goal form, which is what can be
    // checked here.
    EXPECT_EQ(model->addForm(), app::AddForm::goal);
}

TEST_F(GoalsPageTest, SummaryAndCardsFollowTheGoalsInStoredOrder)
{
    model::AppData d = testlite::withCategories();
    // The names run against the alphabet on purpose, so a page that sorted them would fail.
    d.goals = {typed("b", 100, 50), typed("a", 300, 0)};
    install(d);
    auto p = page();
    EXPECT_FALSE(p->showsEmptyState());
    EXPECT_EQ(names(*p), (QStringList{"b", "a"}));
    // 50 saved of 100 + 300 = 400 is 12.5%, which is shown rounded up to 13%.
    EXPECT_EQ(p->summaryPercentText(), QStringLiteral("13%"));
    // What is left is counted over all goals together: 400 - 50 = 350.
    EXPECT_EQ(p->summaryTrailingText(), localize(u"assets.amountLeft", {{u"amount", currency::formatMoney(350)}}));
    EXPECT_TRUE(p->summaryLine().endsWith(localize(u"mac.assetsGoalCountOther", {{u"count", QStringLiteral("2")}})));
    EXPECT_EQ(p->savedText(), currency::formatMoney(50));
    // The new-goal tile is the grid's last child.
    auto* grid = p->findChild<QWidget*>(QStringLiteral("goalsGrid"));
    ASSERT_NE(grid, nullptr);
    // The position is taken from the layout's count, so the check holds for whatever number of
    // cards comes before the tile.
    EXPECT_EQ(grid->layout()->itemAt(grid->layout()->count() - 1)->widget(), p->newGoalTile());
    p->newGoalTile()->click();
    EXPECT_EQ(model->addForm(), app::AddForm::goal);

    // Reached: the pill instead of a percentage and "Done"; only the target counts as covered.
    d.goals = {typed("b", 100, 150)};
    install(d);
    ASSERT_EQ(p->cards().size(), 1);
    EXPECT_TRUE(p->cards()[0]->content().reached);
    EXPECT_EQ(p->cards()[0]->content().trailingText, localize(u"common.done"));
    // 150 saved for a target of 100 would be 150%; the 50 above the target are left out.
    EXPECT_EQ(p->summaryPercentText(), QStringLiteral("100%"));
    EXPECT_EQ(p->summaryTrailingText(), localize(u"common.done"));
    EXPECT_TRUE(p->summaryLine().endsWith(localize(u"mac.assetsGoalCountOne")));
    // The cards have changed from two to one, and the tile must still come after them in the same
    // grid.
    EXPECT_EQ(grid->layout()->itemAt(grid->layout()->count() - 1)->widget(), p->newGoalTile());
}

TEST_F(GoalsPageTest, AGoalFollowingADebitCardMovesWithTheCardsBalance)
{
    model::CreditLine debit = testlite::card("D1", model::CreditLineType::debitCard);
    debit.transactions = {testlite::charge("t1", 2'000'000, "2025-03-01")};
    model::AppData d = testlite::withCategories({debit});
    model::Goal g = typed("Trip", 20'000'000, 0);
    // Clearing the typed amount leaves the card's balance as the goal's one source of money.
    g.currentAmount.reset();
    g.source = model::GoalSource::debitCard(QStringLiteral("D1"));
    d.goals = {g};
    install(d);
    auto p = page();
    ASSERT_EQ(p->cards().size(), 1);
    // The charge of 2,000,000 leaves 8,000,000, so the card from the test helper starts with
    // 10,000,000 available.
    EXPECT_EQ(p->cards()[0]->content().currentText, currency::formatMoney(8'000'000));
    EXPECT_FALSE(p->cards()[0]->content().changeIsPositive);  // spent from the card

    // Money into the card raises the goal and is its last change.
    d.creditLines[0].transactions.append(testlite::charge("t2", -5'000'000, "2025-03-10"));
    // The negative charge is money paid in: 8,000,000 + 5,000,000 = 13,000,000. Being dated after
    // the first charge, it also decides the direction of the last change.
    install(d);
    EXPECT_EQ(p->cards()[0]->content().currentText, currency::formatMoney(13'000'000));
    EXPECT_TRUE(p->cards()[0]->content().changeIsPositive);
    // The summary has to use the amount followed from the card as well, since the goal stores
    // none.
    EXPECT_EQ(p->savedText(), currency::formatMoney(13'000'000));
    EXPECT_EQ(p->cards()[0]->content().sourceIcon, QStringLiteral("creditcard"));
}

TEST_F(GoalsPageTest, DeletingAGoalAsksFirst)
{
    model::AppData d = testlite::withCategories();
    d.goals = {typed("keep", 100, 10), typed("drop", 100, 10)};
    install(d);
    auto p = page();
    QMenu* menu = p->cardMenu(d.goals[1]);
    QStringList titles;
    // Separators carry no text, so they are written as a bar to make their place part of the
    // comparison.
    for (QAction* a : menu->actions()) titles.append(a->isSeparator() ? QStringLiteral("|") : a->text());
    EXPECT_EQ(titles, (QStringList{localize(u"mac.edit"), "|", localize(u"bills.delete")}));

    p->askDelete(d.goals[1]);
    ASSERT_TRUE(p->deleting());
    // Cancelling forgets the pending deletion and leaves the store alone. The box may still be
    // open after this direct call, so it is closed, and its end awaited, before the question is
    // asked again.
    p->cancelDelete();
    EXPECT_FALSE(p->deleting());
    EXPECT_EQ(store().state()->goals.size(), 2);
    if (p->openDialog()) p->openDialog()->close();
    ASSERT_TRUE(eventually([&] { return !p->openDialog(); }));

    p->askDelete(d.goals[1]);
    auto* box = qobject_cast<QMessageBox*>(p->openDialog().data());
    ASSERT_NE(box, nullptr);
    // The question names the goal, so it is clear which of the two would go.
    EXPECT_EQ(box->text(), localize(u"mac.delete", {{u"value", QStringLiteral("drop")}}));
    // Answers the question by a direct call; the test after this one goes through the buttons.
    p->confirmDelete();
    ASSERT_TRUE(eventually([&] { return store().state()->goals.size() == 1; }));
    EXPECT_EQ(names(*p), QStringList{"keep"});
    box->close();
}

// The question's own buttons decide: cancel keeps the goal, the destructive button deletes it.
TEST_F(GoalsPageTest, TheQuestionsButtonsDecideTheDeletion)
{
    model::AppData d = testlite::withCategories();
    d.goals = {typed("keep", 100, 10), typed("drop", 100, 10)};
    install(d);
    auto p = page();
    // Each call opens a new question and returns its box, or null if the open dialog is of another
    // kind, which the callers check before using it.
    const auto ask = [&] {
        p->askDelete(d.goals[1]);
        return qobject_cast<QMessageBox*>(p->openDialog().data());
    };
    QMessageBox* box = ask();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->objectName(), QStringLiteral("goalDeleteConfirmation"));
    // The cancel button is found by its role and not by its label, so the test does not depend on
    // the language.
    for (QAbstractButton* button : box->buttons())
        if (box->buttonRole(button) == QMessageBox::RejectRole) button->click();
    ASSERT_TRUE(eventually([&] { return !p->openDialog(); }));
    EXPECT_FALSE(p->deleting());
    EXPECT_EQ(store().state()->goals.size(), 2);

    box = ask();
    ASSERT_NE(box, nullptr);
    // The destructive button is found by its object name. After the click the pending deletion
    // must be cleared as well, not just the goal removed.
    box->findChild<QPushButton*>(QStringLiteral("confirmDelete"))->click();
    ASSERT_TRUE(eventually([&] { return store().state()->goals.size() == 1; }));
    EXPECT_FALSE(p->deleting());
    EXPECT_EQ(names(*p), QStringList{"keep"});
}

TEST_F(GoalsPageTest, ACardOpensItsDetail)
{
    model::AppData d = testlite::withCategories();
    d.goals = {typed("g", 100, 10)};
    install(d);
    auto p = page();
    // This test clicks a card to open a window over the page, so the page itself is shown first.
    p->show();
    p->cards()[0]->click();
    ASSERT_TRUE(p->viewing());
    auto* detail = qobject_cast<features::goals::GoalDetailSheet*>(p->openDialog().data());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->goalID(), QStringLiteral("g"));
    detail->close();
    // The page remembers the viewed goal while its sheet is open; closing the sheet has to clear
    // that, possibly after a moment.
    EXPECT_TRUE(eventually([&] { return !p->viewing(); }));
}

}  // namespace goalsPageTest
