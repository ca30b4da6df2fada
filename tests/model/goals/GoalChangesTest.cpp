/*
 * Tests the changes to a goal's money and the figures shown for goals. recordingGoalMoney and
 * removingGoalEntry take a document and return a changed one, or nothing when the change does not
 * apply, so the tests look at the returned document or at its absence. The helpers put the goal
 * under test at index 1 behind an unrelated one and fix the time and the ids, which lets whole
 * history entries be compared. The GoalFigures tests cover summaries, progress, a card goal's last
 * change and the cards offered for a transfer.
 */
#include "model/goals/GoalChanges.h"
#include "model/goals/GoalFigures.h"

#include "model/document/AppData.h"
#include "model/document/CreditLine.h"

#include <gtest/gtest.h>

namespace goalChangesTest {

using namespace pennrook::model;

namespace {

// Later than the 2025-03-10 that money() uses, so an entry's own day can be told from the moment
// it was recorded.
const goals::GoalMoment kMoment{QStringLiteral("2025-03-14T02:00:00Z"), QStringLiteral("2025-03-14"), QTimeZone::utc()};

goals::GoalIdMaker countingIds()
{
    // The counter is shared, so copies of the returned function carry on one count, while another
    // call to countingIds starts again at id1. The ids therefore show the order in which entries
    // were made.
    auto next = std::make_shared<int>(0);
    return [next] { return QStringLiteral("id%1").arg(++*next); };
}

AppData withGoal(Goal g)
{
    AppData d;
    Goal other;
    other.id = QStringLiteral("other");
    other.currentAmount = 1;
    // With the other goal first, code that changed the first goal instead of looking up the id
    // would be caught.
    d.goals = {other, std::move(g)};
    return d;
}

// No history (nullopt) and an empty history are different states here. `stored` need not match the
// sum of the entries; some tests leave a gap on purpose.
Goal typedGoal(double stored, std::optional<QList<GoalEntry>> history = std::nullopt)
{
    Goal g;
    g.id = QStringLiteral("g1");
    g.targetAmount = 1'000'000;
    g.currentAmount = stored;
    g.createdAt = QStringLiteral("2025-01-02T10:00:00Z");
    g.history = std::move(history);
    return g;
}

// The amount is given without a sign even when money is taken out; the kind decides the sign of
// the recorded change.
goals::GoalMoney money(GoalEntryKind kind, double amount, const char* note = "")
{
    return goals::GoalMoney{QStringLiteral("g1"), kind, amount, QStringLiteral("2025-03-10"), QString::fromUtf8(note)};
}

}  // namespace

TEST(GoalMoney, AddingToAGoalWithoutHistoryFirstRecordsWhatItHeld)
{
    const auto next = goals::recordingGoalMoney(withGoal(typedGoal(500'000)), money(GoalEntryKind::add, 100'000, "  bonus \n"),
                                         kMoment, countingIds());
    ASSERT_TRUE(next);
    const Goal& g = next->goals[1];
    EXPECT_EQ(g.currentAmount, 600'000.0);
    ASSERT_EQ(g.history->size(), 2);
    // The opening entry is dated the day the goal was created but stamped with the present moment.
    // With its 500,000 and the 100,000 after it, the history adds up to the stored 600,000.
    EXPECT_EQ(g.history->at(0), (GoalEntry{QStringLiteral("id1"), QStringLiteral("2025-01-02"), 500'000,
                                           GoalEntryKind::start, std::nullopt, kMoment.now}));
    // The note "  bonus \n" is stored trimmed.
    EXPECT_EQ(g.history->at(1), (GoalEntry{QStringLiteral("id2"), QStringLiteral("2025-03-10"), 100'000,
                                           GoalEntryKind::add, QStringLiteral("bonus"), kMoment.now}));
    EXPECT_EQ(next->goals[0], withGoal(typedGoal(0)).goals[0]);  // the others are untouched
}

TEST(GoalMoney, TakingOutFillsTheGapFirstAndNeverGoesBelowZero)
{
    // The entry explains 480,000 of the stored 500,000. The missing 20,000 is entered as an update
    // before the 50,000 is taken, so the history ends at 480,000 + 20,000 - 50,000 = 450,000, the
    // same as the goal.
    const GoalEntry held{QStringLiteral("h"), QStringLiteral("2025-02-01"), 480'000, GoalEntryKind::add, std::nullopt, {}};
    const auto next = goals::recordingGoalMoney(withGoal(typedGoal(500'000, QList<GoalEntry>{held})),
                                         money(GoalEntryKind::take, 50'000, " \n "), kMoment, countingIds());
    ASSERT_TRUE(next);
    const QList<GoalEntry>& h = *next->goals[1].history;
    ASSERT_EQ(h.size(), 3);
    EXPECT_EQ(h[1].kind, GoalEntryKind::update);
    EXPECT_EQ(h[1].change, 20'000);
    EXPECT_EQ(h[2].kind, GoalEntryKind::take);
    EXPECT_EQ(h[2].change, -50'000);
    EXPECT_FALSE(h[2].note.has_value());  // blank notes are no note
    EXPECT_EQ(next->goals[1].currentAmount, 450'000.0);

    // All of it may go; a cent more does not apply and changes nothing.
    const auto emptied = goals::recordingGoalMoney(withGoal(typedGoal(500'000)), money(GoalEntryKind::take, 500'000), kMoment,
                                            countingIds());
    ASSERT_TRUE(emptied);
    EXPECT_EQ(emptied->goals[1].currentAmount, 0.0);
    EXPECT_FALSE(goals::recordingGoalMoney(withGoal(typedGoal(500'000)), money(GoalEntryKind::take, 500'000.01), kMoment,
                                    countingIds()));
}

TEST(GoalMoney, MoneyThatNoLongerFitsTheStoredGoalIsNotApplied)
{
    Goal followsCard = typedGoal(0);
    // This goal's amount comes from a debit card, so there is no typed amount for the money to
    // change.
    followsCard.source = GoalSource::debitCard(QStringLiteral("d1"));
    struct Case {
        const char* what;
        AppData data;
        goals::GoalMoney money;
    };
    // The cases differ in what rules them out: taking 20 from 10, a goal that follows a card, a
    // document without goal g1, a zero amount, and NaN. NaN needs its own case because comparisons
    // such as amount <= 0 are false for it.
    const Case cases[] = {
        {"amount lowered meanwhile", withGoal(typedGoal(10)), money(GoalEntryKind::take, 20)},
        {"no longer typed", withGoal(followsCard), money(GoalEntryKind::add, 20)},
        {"goal gone", AppData{}, money(GoalEntryKind::add, 20)},
        {"nothing to add", withGoal(typedGoal(10)), money(GoalEntryKind::add, 0)},
        {"not a number", withGoal(typedGoal(10)), money(GoalEntryKind::add, std::nan(""))},
    };
    for (const Case& c : cases) EXPECT_FALSE(goals::recordingGoalMoney(c.data, c.money, kMoment, countingIds())) << c.what;
}

TEST(GoalMoney, StartDayIsTheLocalCreationDay)
{
    Goal g = typedGoal(300'000);
    g.createdAt = QStringLiteral("2025-03-04T23:30:00Z");  // 06:30 on the 5th in UTC+7
    // Only the zone differs from kMoment. 02:00 UTC is 09:00 on the same day in UTC+7, so `today`
    // is right in both.
    const goals::GoalMoment jakarta{kMoment.now, kMoment.today, QTimeZone(7 * 3600)};
    EXPECT_EQ(g.startDay(jakarta.zone), QStringLiteral("2025-03-05"));
    EXPECT_EQ(g.startDay(QTimeZone::utc()), QStringLiteral("2025-03-04"));
    // A goal without stored history is still shown with an opening entry. It must carry the same
    // day as the one written when money is first added, or the date would jump at that point.
    EXPECT_EQ(g.displayHistory(QStringLiteral("2025-03-14"), jakarta.zone).first().date, QStringLiteral("2025-03-05"));
    const auto next = goals::recordingGoalMoney(withGoal(g), money(GoalEntryKind::add, 1), jakarta, countingIds());
    EXPECT_EQ(next->goals[1].history->first().date, QStringLiteral("2025-03-05"));
}

TEST(GoalMoney, RemovingAnEntryMovesTheAmountBack)
{
    const GoalEntry added{QStringLiteral("a"), QStringLiteral("2025-02-01"), 500'000, GoalEntryKind::add, std::nullopt, {}};
    const auto next = goals::removingGoalEntry(withGoal(typedGoal(1'300'000, QList<GoalEntry>{added})), QStringLiteral("g1"),
                                        QStringLiteral("a"));
    ASSERT_TRUE(next);
    // The removed entry's 500,000 comes off the stored amount: 1,300,000 - 500,000 = 800,000. The
    // amount is not added up again from the history, which is now empty and would give 0.
    EXPECT_EQ(next->goals[1].currentAmount, 800'000.0);
    EXPECT_TRUE(next->goals[1].history->isEmpty());
    EXPECT_FALSE(goals::removingGoalEntry(AppData{}, QStringLiteral("g1"), QStringLiteral("a")));
}

TEST(GoalFigures, SummaryCountsEachGoalUpToItsTarget)
{
    auto goal = [](double target) {
        Goal g;
        g.targetAmount = target;
        return g;
    };
    struct Case {
        QList<double> targets;
        QList<double> currents;
        goals::GoalsSummary summary;
    };
    // In the first case 50 of 400 is 0.125, shown as 13 percent. In the second, 150 saved counts
    // only as 100 and leaves 0. In the third, -20 counts as 0 towards the target but leaves 120 to
    // save, not 100. A target of 0 gives a share of 0, with no division by zero.
    const Case cases[] = {
        {{100, 300}, {50, 0}, {50, 400, 50, 350, 0.125, 13, 2}},
        {{100}, {150}, {150, 100, 100, 0, 1, 100, 1}},
        {{100}, {-20}, {-20, 100, 0, 120, 0, 0, 1}},
        {{0}, {0}, {0, 0, 0, 0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        QList<Goal> goals;
        for (double t : c.targets) goals.append(goal(t));
        EXPECT_EQ(goals::goalsSummary(goals, c.currents), c.summary) << c.targets.first();
    }

    struct ProgressCase {
        double current, target;
        qint64 percent;
        bool reached;
    };
    // A single goal is capped at 100 percent but not raised to zero: -20 of 100 stays -20, unlike
    // in the summary. A goal with target 0 is not reached even though 0 >= 0, and 12.5 rounds up
    // to 13.
    for (const ProgressCase& c : {ProgressCase{150, 100, 100, true}, ProgressCase{-20, 100, -20, false},
                                  ProgressCase{0, 0, 0, false}, ProgressCase{12.5, 100, 13, false}}) {
        const goals::GoalProgress p = goals::goalProgress(c.current, c.target);
        EXPECT_EQ(p.percent, c.percent) << c.current;
        EXPECT_EQ(p.reached, c.reached) << c.current;
    }
}

TEST(GoalFigures, ACardGoalsLastChangeAndTransferCards)
{
    auto tx = [](const char* id, const char* date, const char* createdAt, double amount) {
        Transaction t;
        t.id = QLatin1String(id);
        t.date = QLatin1String(date);
        if (createdAt) t.createdAt = QLatin1String(createdAt);
        t.amount = amount;
        return t;
    };
    auto debit = [](const char* id) {
        CreditLine l;
        l.id = QLatin1String(id);
        l.type = CreditLineType::debitCard;
        return l;
    };
    CreditLine a = debit("A");
    // "old" has the greatest createdAt but an earlier date, so the date must be compared first. t2
    // and t3 tie on both, and t2 stands first. Its amount of -30 is money coming in, hence the
    // change of +30 expected below.
    a.transactions = {tx("old", "2025-01-01", "z", 5), tx("t1", "2025-03-01", "2025-03-01T09", 30),
                      tx("t2", "2025-03-01", "2025-03-01T10", -30), tx("t3", "2025-03-01", "2025-03-01T10", 99)};
    Goal g;
    g.source = GoalSource::debitCard(QStringLiteral("A"));
    // The greatest createdAt wins a day; on a full tie the earlier transaction stays.
    EXPECT_EQ(goals::goalLastChange(g, {a}), (goals::GoalChange{30, QStringLiteral("2025-03-01")}));
    // Day keys are ordered as texts, whatever they hold: a longer key after its prefix, and keys
    // differing past the surrogates as QString orders them.
    const QString pairs[][2] = {{QStringLiteral("2025-03-01"), QStringLiteral("2025-03-01 ")},
                                {QStringLiteral("2025-03-10"), QStringLiteral("2025-03-02")},
                                {QStringLiteral("2025-\uFF01"), QStringLiteral("2025-\U0001F600")},
                                {QStringLiteral("2025-\U0001F600"), QStringLiteral("2025-\uFF01")},
                                {QStringLiteral("2025-\u00E9"), QStringLiteral("2025-e")}};
    // The order is that of UTF-16 units: U+1F600 begins with the surrogate D83D, which sorts
    // before FF01 although its code point is higher. The two appear both ways round, so that list
    // position cannot decide the result.
    for (const auto& [first, second] : pairs) {
        CreditLine two = debit("A");
        Transaction earlier = tx("first", "", nullptr, 1);
        earlier.date = first;
        Transaction after = tx("second", "", nullptr, 2);
        after.date = second;
        two.transactions = {earlier, after};
        const QString later = QString::compare(second, first) > 0 ? second : first;
        EXPECT_EQ(goals::goalLastChange(g, {two})->date, later) << QString(first + u' ' + second).toStdString();
    }
    // Newest day first, although "old" stands first in the list. t1 leads its day despite the
    // later createdAt of t2 and t3, so this order differs from the pick goalLastChange makes.
    EXPECT_EQ(goals::goalCardHistory(a).first().id, QStringLiteral("t1"));
    EXPECT_EQ(goals::goalCardHistory(a).last().id, QStringLiteral("old"));

    const QList<CreditLine> lines = {a, debit("B"), debit("C")};
    auto ids = [](const std::optional<QList<CreditLine>>& cards) {
        QStringList out;
        for (const CreditLine& l : cards.value_or(QList<CreditLine>())) out.append(l.id);
        return out.join(u',');
    };
    // With true the goal's own card A takes second place behind the first other card; with false
    // it leads. The remaining cards keep their order.
    EXPECT_EQ(ids(goals::goalTransferCards(g, lines, true)), QStringLiteral("B,A,C"));
    EXPECT_EQ(ids(goals::goalTransferCards(g, lines, false)), QStringLiteral("A,B,C"));
    // With A as the only card there is no second one to move money to or from, so no list comes
    // back.
    EXPECT_FALSE(goals::goalTransferCards(g, {a}, true));
}

}  // namespace goalChangesTest
