#include "model/goals/GoalForm.h"

#include "support/RecordPatchCases.h"
#include "model/document/RecordPatch.h"
#include "model/document/AppData.h"

#include "model/document/Asset.h"
#include "model/document/CreditLine.h"
#include "currency/MoneyText.h"

#include <gtest/gtest.h>

namespace goalFormTest {

using namespace pennrook::model;
namespace Form = pennrook::model::goals;
using pennrook::currency::MoneyDisplay;

namespace {

const MoneyDisplay kIdr{};  // IDR at rate 1
const goals::GoalMoment kMoment{QStringLiteral("2025-03-14T02:00:00Z"), QStringLiteral("2025-03-14"), QTimeZone::utc()};

// Ids in order of making, so a test can say which entry came first.
goals::GoalIdMaker countingIds()
{
    auto next = std::make_shared<int>(0);
    return [next] { return QStringLiteral("id%1").arg(++*next); };
}

Goal typedGoal(double stored, std::optional<QList<GoalEntry>> history = std::nullopt)
{
    Goal g;
    g.id = QStringLiteral("g1");
    g.name = QStringLiteral("Trip");
    g.targetAmount = 4'000'000;
    g.currentAmount = stored;
    g.createdAt = QStringLiteral("2025-01-02T10:00:00Z");
    g.ownerAccountId = 7;
    g.history = std::move(history);
    return g;
}

GoalEntry entry(const char* id, double change, GoalEntryKind kind = GoalEntryKind::add)
{
    return GoalEntry{QLatin1String(id), QStringLiteral("2025-02-01"), change, kind, std::nullopt, QStringLiteral("t")};
}

// The goal the document holds after a form opened on `opened` (in `money`) saved the fields of
// `draft` over `doc`, or why it saved nothing.
std::expected<Goal, SaveOverRecordError> savedOver(const AppData& doc, const Goal& opened, const Form::GoalDraft& draft,
                                                  const MoneyDisplay& money = kIdr)
{
    const auto edits = Form::goalFormEdits(opened, Form::draftFor(opened, money), draft, money);
    EXPECT_TRUE(edits);
    if (!edits) return std::unexpected(SaveOverRecordError::recordDeleted);
    const SaveOverRecord out = Form::savingGoalEdits(doc, opened.id, *edits, kMoment, countingIds());
    if (!out) return std::unexpected(out.error());
    EXPECT_EQ(out->goals.size(), doc.goals.size());
    for (const Goal& g : out->goals)
        if (g.id == opened.id) return g;
    ADD_FAILURE() << "the goal is gone";
    return std::unexpected(SaveOverRecordError::recordDeleted);
}

std::expected<Goal, SaveOverRecordError> savedOver(const Goal& opened, const Form::GoalDraft& draft, const MoneyDisplay& money = kIdr)
{
    AppData doc;
    doc.goals = {opened};
    return savedOver(doc, opened, draft, money);
}

}  // namespace

TEST(GoalForm, CanSaveNeedsANamePositiveTargetAndAChosenSourceThatExists)
{
    Asset gold;
    gold.id = QStringLiteral("gold");
    CreditLine debit;
    debit.id = QStringLiteral("d1");
    debit.type = CreditLineType::debitCard;
    CreditLine credit;
    credit.id = QStringLiteral("c1");
    const QList<CreditLine> cards = Form::debitCards({credit, debit});
    ASSERT_EQ(cards.size(), 1);

    struct Case {
        const char* name;
        const char* target;
        Form::GoalFormSource source;
        const char* chosen;  // asset or line id; nullptr for none
        bool canSave;
    };
    const Case cases[] = {
        {"Trip", "1,000,000", Form::GoalFormSource::manual, nullptr, true},
        {" \t", "1,000,000", Form::GoalFormSource::manual, nullptr, false},
        {"\n", "1,000,000", Form::GoalFormSource::manual, nullptr, true},  // only spaces and tabs are trimmed
        {"Trip", "0", Form::GoalFormSource::manual, nullptr, false},
        {"Trip", "-5", Form::GoalFormSource::manual, nullptr, false},
        {"Trip", "abc", Form::GoalFormSource::manual, nullptr, false},
        {"Trip", "", Form::GoalFormSource::manual, nullptr, false},
        {"Trip", "10", Form::GoalFormSource::asset, "gold", true},
        {"Trip", "10", Form::GoalFormSource::asset, nullptr, false},
        {"Trip", "10", Form::GoalFormSource::asset, "gone", false},
        {"Trip", "10", Form::GoalFormSource::debit, "d1", true},
        {"Trip", "10", Form::GoalFormSource::debit, "c1", false},  // a credit card is no choice
    };
    for (const Case& c : cases) {
        Form::GoalDraft d;
        d.name = QString::fromUtf8(c.name);
        d.targetText = QLatin1String(c.target);
        d.source = c.source;
        if (c.chosen) (c.source == Form::GoalFormSource::asset ? d.assetId : d.lineId) = QLatin1String(c.chosen);
        EXPECT_EQ(Form::canSaveGoal(d, {gold}, cards, kIdr), c.canSave) << c.name << " / " << c.target << " / " << c.chosen;
    }
}

TEST(GoalForm, AnUntouchedTargetIsKeptExactlyWhateverTheDisplayCurrency)
{
    const MoneyDisplay usd{QStringLiteral("USD"), 1.0 / 16'321.7};
    Goal g = typedGoal(0);
    g.targetAmount = 12'345'678.91;
    Form::GoalDraft d = Form::draftFor(g, usd);
    ASSERT_NE(Form::readGoalAmount(d.targetText, usd), g.targetAmount);  // a round trip would move it
    d.name = QStringLiteral("  Renamed ");
    const auto saved = savedOver(g, d, usd);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->targetAmount, g.targetAmount);
    EXPECT_EQ(saved->name, QStringLiteral("Renamed"));

    d.targetText = QStringLiteral("1,000");
    EXPECT_NEAR(savedOver(g, d, usd)->targetAmount, 16'321'700, 0.01);

    // Rupiah are typed whole: a stored target with cents is seeded as a text that does not read
    // back, and still stands while untouched.
    d = Form::draftFor(g, kIdr);
    ASSERT_FALSE(Form::readGoalAmount(d.targetText, kIdr));
    EXPECT_TRUE(Form::canSaveGoal(d, {}, {}, kIdr));
    d.name = QStringLiteral("Renamed");
    EXPECT_EQ(savedOver(g, d)->targetAmount, g.targetAmount);
    d.targetText = QStringLiteral("1,234,567.5");
    EXPECT_FALSE(Form::canSaveGoal(d, {}, {}, kIdr));
}

TEST(GoalForm, NewGoalsByTheirSource)
{
    Form::GoalDraft d;
    d.name = QStringLiteral("Fund");
    d.targetText = QStringLiteral("1,000,000");
    auto g = Form::goalRecord(d, kMoment, kIdr, countingIds());
    ASSERT_TRUE(g);
    EXPECT_EQ(g->id, QStringLiteral("id1"));
    EXPECT_EQ(g->targetAmount, 1'000'000);
    EXPECT_EQ(g->currentAmount, 0.0);  // an empty amount counts as 0
    EXPECT_FALSE(g->history.has_value());
    EXPECT_EQ(g->createdAt, kMoment.now);

    d.source = Form::GoalFormSource::debit;
    d.currentText = QStringLiteral("50");
    EXPECT_FALSE(Form::goalRecord(d, kMoment, kIdr, countingIds()));  // no card chosen
    d.lineId = QStringLiteral("d1");
    g = Form::goalRecord(d, kMoment, kIdr, countingIds());
    EXPECT_EQ(g->source, GoalSource::debitCard(QStringLiteral("d1")));
    EXPECT_FALSE(g->currentAmount.has_value());
}

TEST(GoalForm, EditingATypedGoalAlignsItsHistoryBeforeRecordingTheNewAmount)
{
    // No history: the stored amount becomes the start entry on the creation day, whatever the edit.
    Goal g = typedGoal(500'000);
    Form::GoalDraft d = Form::draftFor(g, kIdr);
    EXPECT_EQ(d.currentText, QStringLiteral("500,000"));
    d.name = QStringLiteral("Holiday");
    auto saved = savedOver(g, d);
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->history->size(), 1);
    EXPECT_EQ(saved->history->at(0).kind, GoalEntryKind::start);
    EXPECT_EQ(saved->history->at(0).change, 500'000);
    // Then the change of a retyped amount.
    d.currentText = QStringLiteral("600,000");
    saved = savedOver(g, d);
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->history->size(), 2);
    EXPECT_EQ(saved->history->at(0).kind, GoalEntryKind::start);
    EXPECT_EQ(saved->history->at(0).date, QStringLiteral("2025-01-02"));
    EXPECT_EQ(saved->history->at(0).change, 500'000);
    EXPECT_EQ(saved->history->at(1).change, 100'000);
    EXPECT_EQ(saved->currentAmount, 600'000.0);
    EXPECT_EQ(saved->ownerAccountId, 7);

    // A history short of the amount gets the gap, then the typed change.
    g = typedGoal(500'000, QList<GoalEntry>{entry("a", 450'000)});
    d = Form::draftFor(g, kIdr);
    d.currentText = QStringLiteral("700,000");
    saved = savedOver(g, d);
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->history->size(), 3);
    EXPECT_EQ(saved->history->at(1).change, 50'000);
    EXPECT_EQ(saved->history->at(2).change, 200'000);
    for (int i : {1, 2}) {
        EXPECT_EQ(saved->history->at(i).kind, GoalEntryKind::update);
        EXPECT_EQ(saved->history->at(i).date, kMoment.today);
        EXPECT_EQ(saved->history->at(i).createdAt, kMoment.now);
    }
    EXPECT_EQ(saved->currentAmount, 700'000.0);

    // An amount left as it was seeded is kept exactly and records nothing.
    g = typedGoal(100.4, QList<GoalEntry>{entry("a", 100.4)});
    d = Form::draftFor(g, kIdr);
    EXPECT_EQ(d.currentText, QStringLiteral("100.4"));
    d.name = QStringLiteral("Holiday");
    saved = savedOver(g, d);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->history, g.history);
    EXPECT_EQ(saved->currentAmount, 100.4);

    // Following an asset drops the amount and the history.
    d.source = Form::GoalFormSource::asset;
    d.assetId = QStringLiteral("gold");
    saved = savedOver(g, d);
    ASSERT_TRUE(saved);
    EXPECT_FALSE(saved->currentAmount.has_value());
    EXPECT_FALSE(saved->history.has_value());
    EXPECT_EQ(saved->createdAt, g.createdAt);
}

// A form opened on a typed goal, saved after money was added to it from elsewhere (a sync, another
// window): the save keeps the money and its entry, and a retyped amount is recorded against the
// amount stored now.
TEST(GoalForm, SavingAnOpenFormKeepsWhatReachedTheGoalMeanwhile)
{
    const Goal opened = typedGoal(500'000, QList<GoalEntry>{entry("a", 500'000, GoalEntryKind::start)});
    Goal meanwhile = opened;
    meanwhile.currentAmount = 600'000;
    meanwhile.history->append(entry("b", 100'000));
    meanwhile.ownerAccountId = 9;
    AppData doc;
    doc.goals = {meanwhile};

    struct Case {
        const char* name;
        QString currentText;
        double amount;
        QList<double> changes;
    };
    const Case cases[] = {
        {"amount left alone", QStringLiteral("500,000"), 600'000, {500'000, 100'000}},
        {"amount retyped", QStringLiteral("800,000"), 800'000, {500'000, 100'000, 200'000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Form::GoalDraft d = Form::draftFor(opened, kIdr);
        d.name = QStringLiteral("Holiday");
        d.currentText = c.currentText;
        const auto saved = savedOver(doc, opened, d);
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->name, QStringLiteral("Holiday"));
        EXPECT_EQ(saved->currentAmount, c.amount);
        EXPECT_EQ(saved->ownerAccountId, 9);
        QList<double> changes;
        for (const GoalEntry& e : saved->history.value_or(QList<GoalEntry>())) changes.append(e.change);
        EXPECT_EQ(changes, c.changes);
    }
}

namespace {

// A typed goal filled in every field; `other` differs from it in each (it follows an asset).
Goal filledGoal(bool other)
{
    // Either history adds up to the amount the form opened with.
    Goal g = typedGoal(500'000, QList<GoalEntry>{entry(other ? "b" : "a", 500'000, other ? GoalEntryKind::add : GoalEntryKind::start)});
    g.name = other ? QStringLiteral("House") : QStringLiteral("Trip");
    g.targetAmount = other ? 90'000'000 : 4'000'000;
    g.source = other ? GoalSource::asset(QStringLiteral("gold")) : GoalSource::manual();
    g.currentAmount = other ? 1 : 500'000;
    g.createdAt = other ? QStringLiteral("2025-02-02T10:00:00Z") : QStringLiteral("2025-01-02T10:00:00Z");
    g.ownerAccountId = other ? 9 : 7;
    return g;
}

}  // namespace

// Money added or taken out, an entry deleted, a new owner or a change on another device that
// reached the goal while its form was open stays through the save, which changes only what the
// user changed.
TEST(GoalForm, SavesOnlyWhatTheFormChanged)
{
    const Goal opened = filledGoal(false);
    testsupport::expectSavesOnlyTheEdit(testsupport::FormSaveCheck<Goal>{
        .opened = opened,
        .other = filledGoal(true),
        .save =
            [&](const Goal& inDocument, bool withEdit) {
                Goal neighbour = filledGoal(true);
                neighbour.id = QStringLiteral("g0");
                AppData doc;
                doc.goals = {neighbour, inDocument};
                Form::GoalDraft d = Form::draftFor(opened, kIdr);
                if (withEdit) d.name = QStringLiteral("Holiday");
                const auto saved = savedOver(doc, opened, d);
                return saved;
            },
        .edit = [](Goal& g) { g.name = QStringLiteral("Holiday"); },
        // A typed goal's amount moves with its history: an edit brings a history that does not add
        // up to the amount in line, so the amount cannot change alone. An amount and an entry
        // that came together stay (SavingAnOpenFormKeepsWhatReachedTheGoalMeanwhile).
        .fixed = {QStringLiteral("id"), QStringLiteral("currentAmount")},
        .wholeLists = {QStringLiteral("history")},
    });
}

TEST(GoalForm, AGoalDeletedWhileItsFormWasOpenIsNotBroughtBack)
{
    const Goal opened = filledGoal(false);
    Form::GoalDraft d = Form::draftFor(opened, kIdr);
    d.currentText = QStringLiteral("700,000");
    AppData doc;
    doc.goals = {filledGoal(true)};
    doc.goals[0].id = QStringLiteral("g0");
    const SaveOverRecord out = Form::savingGoalEdits(doc, opened.id, *Form::goalFormEdits(opened, Form::draftFor(opened, kIdr), d, kIdr),
                                                     kMoment, countingIds());
    ASSERT_FALSE(out);
    EXPECT_EQ(out.error(), SaveOverRecordError::recordDeleted);
}

}  // namespace goalFormTest
