// The goal form, detail and money sheets as a user drives them: what Save allows, what a save
// stores, the pace and the actions a goal's source gives, deleting a recorded change, and money
// that no longer fits the goal when it is recorded.

#include "features/FeatureDocuments.h"
#include "features/FeaturesTestSupport.h"
#include "ui/entry/EntryHints.h"

#include "features/goals/GoalDetailSheet.h"
#include "features/goals/GoalFormSheet.h"
#include "features/goals/GoalHistoryRows.h"
#include "features/goals/GoalMoneySheet.h"
#include "currency/MoneyText.h"
#include "ui/Motion.h"
#include "ui/controls/Figures.h"
#include "ui/controls/GlassControls.h"
#include "ui/controls/Tiles.h"
#include "ui/entry/EntryFields.h"
#include "ui/entry/EntryRows.h"
#include "locale/Localize.h"

#include <QtCore/QVariantAnimation>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>

namespace goalSheetsTest {

using namespace featuretest;
using features::goals::GoalDetailSheet;
using features::goals::GoalFormSheet;
using features::goals::GoalMoneySheet;
using locale::localize;
using model::GoalEntry;
using model::GoalEntryKind;
namespace Form = model::goals;

namespace {

// Builds a goal and leaves its source at the default. Leaving out the history gives a goal with
// none at all, which is not the same as an empty list: the editing and take-out tests start from
// that state and expect the save to add a starting entry. The creation day, 2 January 2025, is the
// date one of them looks for on that entry.
model::Goal typed(const char* id, double target, double current, std::optional<QList<GoalEntry>> history = {})
{
    model::Goal g;
    g.id = QLatin1String(id);
    g.name = QStringLiteral("Trip");
    g.targetAmount = target;
    g.currentAmount = current;
    g.createdAt = QStringLiteral("2025-01-02T03:00:00Z");
    g.history = std::move(history);
    return g;
}

// The sign of the change is passed as it is and does not follow from the kind, so a take-out must
// be given a negative number. Every entry gets the same fixed timestamp, which leaves the date as
// what tells them apart in time.
GoalEntry recorded(const char* id, const char* date, double change, GoalEntryKind kind)
{
    return GoalEntry{QLatin1String(id), QLatin1String(date), change, kind, std::nullopt, QStringLiteral("2025-01-01T00:00:00Z")};
}

class GoalSheetsTest : public SheetTest {
protected:
    void SetUp() override
    {
        SheetTest::SetUp();
        // Today is pinned to 14 March 2025, so dates stamped on recorded money and the pace over
        // the months do not depend on the day the tests run.
        store().setDayClockForTesting(model::calendar::Clock::atDay(QDate(2025, 3, 14)));
    }
    // Looks the goal up afresh on each call, so a polling condition sees the state after a save.
    // An unknown id gives an empty goal instead of a crash, which lets such a condition simply
    // stay false until it times out. Do not hold the reference across a save or an install.
    const model::Goal& stored(const char* id = "g")
    {
        for (const auto& g : store().state()->goals)
            if (g.id == QLatin1String(id)) return g;
        static const model::Goal none;
        return none;
    }
    // The sheet deletes itself when it is closed, so the returned pointer must not be used after
    // that. A test that waits for the closing has to watch it through a QPointer.
    template <class Sheet>
    Sheet* shown(Sheet* s)
    {
        s->setAttribute(Qt::WA_DeleteOnClose);
        s->show();
        return s;
    }
};

}  // namespace

TEST_F(GoalSheetsTest, FormSavesANewGoalOnlyWithANameATargetAndItsChoice)
{
    model::Asset gold;
    gold.id = QStringLiteral("gold");
    gold.name = QStringLiteral("Gold");
    model::AppData d = testlite::withCategories();
    // The asset is built but left out of this first install, so the form opens on a document with
    // nothing to follow.
    install(d);
    GoalFormSheet* s = shown(new GoalFormSheet(*model, store(), std::nullopt));
    EXPECT_FALSE(s->canSave());
    // The target is filled in first, so that from here on the name alone decides: three spaces
    // count as no name.
    s->targetField()->setText(QStringLiteral("1,000,000"));
    s->nameField()->setText(QStringLiteral("   "));
    EXPECT_FALSE(s->canSave());
    s->nameField()->setText(QStringLiteral("  Fund "));
    EXPECT_TRUE(s->canSave());

    // Following an asset with no assets: nothing to choose, no Save.
    s->setSource(Form::GoalFormSource::asset);
    EXPECT_EQ(s->emptyChoiceText(), localize(u"assets.noAssetsYet"));
    EXPECT_FALSE(s->canSave());
    d.assets = {gold};
    // The sheet is already open here, so the choice must appear from the store's change and not
    // from building the form again.
    install(d);
    ASSERT_NE(s->choiceLabel(), nullptr);
    EXPECT_EQ(s->choiceLabel()->title(), localize(u"assets.chooseOne"));
    // The menu's first action is the one asset, and choosing it is what turns Save back on.
    s->choiceMenu()->actions().first()->trigger();
    EXPECT_EQ(s->choiceLabel()->title(), QStringLiteral("Gold"));
    EXPECT_TRUE(s->canSave());

    // Back to typed by hand: an empty amount saves as 0.
    s->setSource(Form::GoalFormSource::manual);
    // Saving closes the sheet, and closing deletes it, so the raw pointer may dangle by the time
    // of the last check. That check accepts either outcome: already deleted or merely hidden.
    QPointer<GoalFormSheet> alive(s);
    s->save();
    // The result of a save may arrive later, so the test polls the store instead of reading it
    // straight after the call.
    ASSERT_TRUE(eventually([&] { return store().state()->goals.size() == 1; }));
    const model::Goal saved = store().state()->goals.first();
    EXPECT_EQ(saved.name, QStringLiteral("Fund"));
    EXPECT_EQ(saved.targetAmount, 1'000'000);
    EXPECT_EQ(saved.source, model::GoalSource::manual());
    EXPECT_EQ(saved.currentAmount, 0.0);
    // A goal that starts at 0 has no starting amount to record, so it is stored without a history.
    EXPECT_FALSE(saved.history);
    // The id is generated and cannot be known beforehand; comparing it with its own upper case
    // shows that it holds no lower-case letters.
    EXPECT_EQ(saved.id, saved.id.toUpper());
    EXPECT_TRUE(eventually([&] { return !alive || !alive->isVisible(); }));
}

TEST_F(GoalSheetsTest, EditingOnlyTheNameKeepsTheTargetAndRecordsTheStartingAmount)
{
    model::AppData d = testlite::withCategories();
    // The three decimals are there to be lost: if the untouched target were rounded on its way
    // through the form, the exact comparison after the save would fail.
    d.goals = {typed("g", 1'234'567.891, 500'000)};
    install(d);
    GoalFormSheet* s = shown(new GoalFormSheet(*model, store(), d.goals[0]));
    s->nameField()->setText(QStringLiteral("Holiday"));
    s->save();
    ASSERT_TRUE(eventually([&] { return stored().name == QStringLiteral("Holiday"); }));
    EXPECT_EQ(stored().targetAmount, 1'234'567.891);
    // The goal had 500,000 but no history, so this edit writes the first entry, of kind start. It
    // is dated by the goal's creation and not by the pinned day in March.
    ASSERT_TRUE(stored().history);
    ASSERT_EQ(stored().history->size(), 1);
    EXPECT_EQ(stored().history->first().kind, GoalEntryKind::start);
    EXPECT_EQ(stored().history->first().date, QStringLiteral("2025-01-02"));
}

// A goal deleted while its form was open is not brought back: the save stores nothing, and the
// sheet stays open saying why.
TEST_F(GoalSheetsTest, EditingADeletedGoalSaysSoAndSavesNothing)
{
    model::AppData d = testlite::withCategories();
    d.goals = {typed("g", 1'000'000, 500'000)};
    install(d);
    GoalFormSheet* s = shown(new GoalFormSheet(*model, store(), d.goals[0]));
    // The form holds the goal it was opened with, while the store loses it. The save therefore has
    // to look at the store's present state to notice.
    d.goals.clear();
    install(d);
    s->nameField()->setText(QStringLiteral("Holiday"));
    s->save();
    const auto* issue = s->findChild<ui::EntryIssueLine*>(QStringLiteral("goalTargetIssue"));
    ASSERT_NE(issue, nullptr);
    ASSERT_TRUE(eventually([&] { return issue->text() == locale::localize(u"forms.recordDeleted"); }));
    EXPECT_TRUE(s->isVisible());
    EXPECT_TRUE(store().state()->goals.isEmpty());
}

TEST_F(GoalSheetsTest, MoneySheetRefusesTakingMoreThanTheGoalHolds)
{
    model::AppData d = testlite::withCategories();
    d.goals = {typed("g", 1'000'000, 500'000)};
    install(d);
    GoalMoneySheet* s = shown(new GoalMoneySheet(*model, store(), d.goals[0], GoalEntryKind::take));
    // One more than the 500,000 held. The amount itself is valid, so the warning comes from
    // comparing it with the goal.
    s->amountField()->setText(QStringLiteral("500,001"));
    EXPECT_TRUE(s->showsTooMuch());
    EXPECT_FALSE(s->canSave());
    s->amountField()->setText(QStringLiteral("0"));
    EXPECT_FALSE(s->canSave());
    // Taking out exactly what is held is allowed and empties the goal; the limit is inclusive.
    s->amountField()->setText(QStringLiteral("500,000"));
    EXPECT_FALSE(s->showsTooMuch());
    ASSERT_TRUE(s->canSave());
    s->noteField()->setText(QStringLiteral(" rent "));
    s->save();
    // An exact comparison works here because 500,000 minus 500,000 is exactly zero in floating
    // point.
    ASSERT_TRUE(eventually([&] { return stored().currentAmount == 0.0; }));
    const QList<GoalEntry> history = stored().history.value_or(QList<GoalEntry>());
    ASSERT_EQ(history.size(), 2);  // the starting amount, then the take-out
    // The user types a positive amount and the kind of the sheet turns it into a negative change.
    // The note loses its outer spaces, and the date is the pinned day.
    EXPECT_EQ(history[1].change, -500'000);
    EXPECT_EQ(history[1].note, QStringLiteral("rent"));
    EXPECT_EQ(history[1].date, QStringLiteral("2025-03-14"));
}

TEST_F(GoalSheetsTest, MoneyThatNoLongerFitsTheGoalKeepsTheSheetOpenWithItsInput)
{
    model::AppData d = testlite::withCategories();
    d.goals = {typed("g", 1'000'000, 500'000)};
    install(d);
    GoalMoneySheet* s = shown(new GoalMoneySheet(*model, store(), d.goals[0], GoalEntryKind::add));
    s->amountField()->setText(QStringLiteral("100,000"));
    ASSERT_TRUE(s->canSave());
    // Meanwhile the goal was switched to follow a card on another device.
    model::AppData moved = d;
    // The goal keeps its id and changes its source alone, so the save still finds it but can no
    // longer record typed money on it.
    moved.goals[0].source = model::GoalSource::debitCard(QStringLiteral("x"));
    install(moved);
    // The button does not react to the switch, so the refusal has to come from the save itself.
    ASSERT_TRUE(s->canSave());
    s->save();
    ASSERT_TRUE(eventually([&] { return !s->saving(); }));
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(s->amountField()->text(), QStringLiteral("100,000"));
    // The whole document is compared, so neither the amount, the history nor the new source may
    // have been touched by the refused save.
    EXPECT_EQ(*store().state(), moved);
    EXPECT_TRUE(s->findChild<ui::EntryIssueLine*>(QStringLiteral("goalMoneyIssue"))->isHidden());  // not deleted: no reason given
    s->close();
}

TEST_F(GoalSheetsTest, MoneyForAGoalDeletedMeanwhileSaysSoAndKeepsTheSheetOpen)
{
    model::AppData d = testlite::withCategories();
    d.goals = {typed("g", 1'000'000, 500'000)};
    install(d);
    GoalMoneySheet* s = shown(new GoalMoneySheet(*model, store(), d.goals[0], GoalEntryKind::add));
    s->amountField()->setText(QStringLiteral("100,000"));
    ASSERT_TRUE(s->canSave());
    // Meanwhile the goal was deleted on another device.
    model::AppData gone = d;
    gone.goals.clear();
    install(gone);
    // Clicking the button instead of calling the save directly also covers the connection between
    // the two.
    s->saveButton()->click();
    ASSERT_TRUE(eventually([&] { return !s->saving(); }));
    EXPECT_TRUE(s->isVisible());
    auto* issue = s->findChild<ui::EntryIssueLine*>(QStringLiteral("goalMoneyIssue"));
    ASSERT_NE(issue, nullptr);
    // Unlike the goal that changed its source, a deleted goal has a reason to show, so the line
    // becomes visible.
    EXPECT_FALSE(issue->isHidden());
    EXPECT_EQ(issue->text(), localize(u"forms.recordDeleted"));
    EXPECT_EQ(s->amountField()->text(), QStringLiteral("100,000"));
    EXPECT_EQ(*store().state(), gone);
    s->close();
}

TEST_F(GoalSheetsTest, DetailOfATypedGoalShowsItsPaceActionsAndDeletesARecordedChange)
{
    model::AppData d = testlite::withCategories();
    // The current amount matches the history: 1,000,000 + 500,000 - 200,000 = 1,300,000. The
    // entries are stored oldest first.
    d.goals = {typed("g", 4'000'000, 1'300'000,
                     QList<GoalEntry>{recorded("a", "2025-01-05", 1'000'000, GoalEntryKind::add),
                                      recorded("b", "2025-03-01", 500'000, GoalEntryKind::add),
                                      recorded("c", "2025-03-10", -200'000, GoalEntryKind::take)})};
    install(d);
    GoalDetailSheet* s = shown(new GoalDetailSheet(areaContext(), store(), QStringLiteral("g")));
    ASSERT_TRUE(s->estimateText());
    // The expected pace is the net 1,300,000 divided by 3, about 433,333 a month, with entries
    // dated from January to March. The text may go on after it, so the start alone is compared.
    EXPECT_TRUE(s->estimateText()->startsWith(
        localize(u"goal.perMonth", {{u"amount", currency::formatMoney(1'300'000.0 / 3)}})));
    EXPECT_EQ(s->actionNames(), (QStringList{"goalAddMoney", "goalTakeOut"}));
    ASSERT_NE(s->historyCard(), nullptr);
    EXPECT_EQ(s->historyCard()->rows().size(), 3);
    // The entry of 10 March is last in the stored list and first on the card, so the card shows
    // the newest first.
    EXPECT_EQ(s->historyCard()->rows().first().id, QStringLiteral("c"));
    EXPECT_TRUE(s->showsDeleteHint());

    // The entry at index 1 is the 500,000 added on 1 March. Removing it also takes its money back
    // out of the goal: 1,300,000 - 500,000 = 800,000.
    s->askDeleteEntry(d.goals[0].history->at(1));
    s->confirmDeleteEntry();
    ASSERT_TRUE(eventually([&] { return stored().currentAmount == 800'000.0; }));
    EXPECT_EQ(s->historyCard()->rows().size(), 2);
    // The deletion was confirmed by a direct call and not by the question's button, so the
    // question may still be open.
    if (s->openDialog()) s->openDialog()->close();

    // The goal goes elsewhere: the sheet empties and cannot edit.
    install(testlite::withCategories());
    EXPECT_FALSE(s->showsContent());
    EXPECT_FALSE(s->editButton()->isEnabled());
}

TEST_F(GoalSheetsTest, DetailActionsFollowTheGoalsSource)
{
    auto debit = [](const char* id) { return testlite::card(id, model::CreditLineType::debitCard); };
    model::CreditLine a = debit("A");
    // A positive charge is money leaving the card and a negative one is money coming in. The
    // goal's history turns the sign round, so -250,000 on the card becomes a change of +250,000.
    a.transactions = {testlite::charge("out", 90'000, "2025-03-01"), testlite::charge("in", -250'000, "2025-03-05")};
    model::Asset gold;
    gold.id = QStringLiteral("gold");
    gold.name = QStringLiteral("Gold");
    // A transfer needs a second debit card. With two others besides A, the test also fixes which
    // one is proposed.
    model::AppData d = testlite::withCategories({a, debit("B"), debit("C")});
    d.assets = {gold};
    model::Goal card = typed("card", 1'000'000, 0);
    card.source = model::GoalSource::debitCard(QStringLiteral("A"));
    model::Goal asset = typed("asset", 1'000'000, 0);
    asset.source = model::GoalSource::asset(QStringLiteral("gold"));
    d.goals = {card, asset};
    install(d);

    GoalDetailSheet* c = shown(new GoalDetailSheet(areaContext(), store(), QStringLiteral("card")));
    EXPECT_EQ(c->actionNames(), (QStringList{"goalTransferIn", "goalTransferOut"}));
    EXPECT_FALSE(c->estimateText());
    ASSERT_NE(c->historyCard(), nullptr);
    const auto rows = c->historyCard()->rows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].id, QStringLiteral("in"));  // newest first
    EXPECT_EQ(rows[0].change, 250'000);
    EXPECT_EQ(rows[0].systemImage, QStringLiteral("arrow.down.left"));
    EXPECT_EQ(rows[1].change, -90'000);
    c->openTransfer(true);
    ASSERT_TRUE(c->transferCards());
    // With true the money moves towards the goal: the pair starts at B, the first other debit card
    // in stored order, and ends at the goal's own card A.
    EXPECT_EQ(c->transferCards()->at(0).id, QStringLiteral("B"));
    EXPECT_EQ(c->transferCards()->at(1).id, QStringLiteral("A"));
    if (c->openDialog()) c->openDialog()->close();
    // The chosen pair lives as long as its dialog; closing that has to clear it.
    EXPECT_TRUE(eventually([&] { return !c->transferCards(); }));

    GoalDetailSheet* s = shown(new GoalDetailSheet(areaContext(), store(), QStringLiteral("asset")));
    // A goal that follows an asset offers no way to move money, so a hint naming the asset takes
    // the place of the actions, and there is no history card.
    EXPECT_TRUE(s->actionNames().isEmpty());
    EXPECT_EQ(s->actionHint(), localize(u"goal.followsAsset", {{u"name", QStringLiteral("Gold")}}));
    EXPECT_EQ(s->historyCard(), nullptr);

    // Only one debit card: no transfers.
    d.creditLines = {a};
    // The card goal's sheet is still open and must drop both transfer actions as soon as B and C
    // are gone.
    install(d);
    EXPECT_TRUE(c->actionNames().isEmpty());
}

TEST_F(GoalSheetsTest, DetailFiguresMoveToANewAmountInPlaceAndJumpWhenMotionIsReduced)
{
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "motion");
        // The setting lasts for one pass of the loop, so each pass opens its sheet under its own
        // motion setting.
        ScopedReduceMotion motion(reduced);
        model::AppData d = testlite::withCategories();
        d.goals = {typed("g", 4'000'000, 1'000'000)};
        install(d);
        GoalDetailSheet* s = shown(new GoalDetailSheet(areaContext(), store(), QStringLiteral("g")));
        ui::EntryHeroFigure* figure = s->currentFigure();
        ui::LineBar* bar = s->progressBar();
        EXPECT_FALSE(figure->animation()->isRunning());  // the first figures do not roll in
        // 1,000,000 of 4,000,000 is a quarter, and the bar stands there without having been
        // animated.
        EXPECT_EQ(bar->fraction(), 0.25);

        d.goals[0].currentAmount = 2'000'000;
        // The checks that follow do not wait, so the sheet has to take over the new state during
        // this call.
        install(d);
        // The same widgets carry the new state at once; only their drawing moves.
        ASSERT_EQ(s->currentFigure(), figure);
        ASSERT_EQ(s->progressBar(), bar);
        EXPECT_EQ(figure->text(), currency::formatMoney(2'000'000));
        // Of the 4,000,000, 2,000,000 are now saved and 2,000,000 are left, which puts the bar at
        // 0.5.
        EXPECT_EQ(s->progressText(), localize(u"assets.amountLeft", {{u"amount", currency::formatMoney(2'000'000)}}));
        EXPECT_EQ(bar->fraction(), 0.5);
        // Text and fraction are the same in both passes; whether the drawing is still on its way
        // to them is what reduced motion changes.
        EXPECT_EQ(figure->animation()->isRunning(), !reduced);
        ASSERT_NE(bar->motion(), nullptr);
        EXPECT_EQ(bar->motion()->isRunning(), !reduced);
        EXPECT_EQ(figure->animation()->timeline()->duration(), 300);
        EXPECT_EQ(bar->motion()->timeline()->duration(), 300);

        // Run to the end: the figures rest on the new amount.
        figure->animation()->timeline()->setCurrentTime(300);
        // Setting the timelines to their 300 ms end spares the test the real wait. In the reduced
        // pass nothing was running, and the resting state must come out the same.
        bar->motion()->timeline()->setCurrentTime(300);
        EXPECT_FALSE(figure->animation()->isRunning());
        EXPECT_FALSE(bar->motion()->isRunning());
        EXPECT_EQ(bar->motion()->progress(), 1.0);
        s->close();
    }
}

TEST_F(GoalSheetsTest, DetailFollowsTheTransactionSheetItOpenedUntilItCloses)
{
    model::CreditLine a = testlite::card("A", model::CreditLineType::debitCard);
    a.transactions = {testlite::charge("out", 90'000, "2025-03-01")};
    model::AppData d = testlite::withCategories({a});
    model::Goal card = typed("card", 1'000'000, 0);
    card.source = model::GoalSource::debitCard(QStringLiteral("A"));
    d.goals = {card};
    install(d);
    GoalDetailSheet* s = shown(new GoalDetailSheet(areaContext(), store(), QStringLiteral("card")));
    ASSERT_NE(s->historyCard(), nullptr);
    // Emits the card's own signal for its first row, standing in for a click on it.
    Q_EMIT s->historyCard()->rowActivated(0);
    ASSERT_TRUE(s->transaction());
    // The target names both the card and the charge, so the detail knows which transaction it is
    // showing.
    EXPECT_EQ(*s->transaction(), model::transactions::TransactionTarget::card(QStringLiteral("A"), QStringLiteral("out")));
    ASSERT_TRUE(s->openDialog());

    // While it is open the sheet opens nothing else.
    s->startEditing();
    EXPECT_FALSE(s->editing());

    // Closing clears the remembered transaction, possibly a little later. That editing works
    // afterwards shows it was the open dialog that blocked it before.
    s->openDialog()->close();
    EXPECT_TRUE(eventually([&] { return !s->transaction(); }));
    s->startEditing();
    EXPECT_TRUE(s->editing());
    if (s->openDialog()) s->openDialog()->close();
    s->close();
}

}  // namespace goalSheetsTest
