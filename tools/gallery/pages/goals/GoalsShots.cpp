// The goals page without goals and with six (typed, following an asset and following debit cards),
// the goal form for a new and an edited goal, the detail of a typed goal with its pace and history
// and of a card goal with its transactions, and the money sheet adding and taking too much.

#include "gallery/Gallery.h"

#include "features/goals/GoalDetailSheet.h"
#include "features/goals/GoalFormSheet.h"
#include "features/goals/GoalMoneySheet.h"
#include "features/goals/GoalsPage.h"
#include "gallery/pages/OfflineStore.h"
#include "ui/entry/EntryFields.h"

#include <QtCore/QDate>

namespace pennrook::gallery::goalsShots {

namespace {

using model::AppData;
using model::Asset;
using model::CreditLine;
using model::CreditLineType;
using model::Goal;
using model::GoalEntry;
using model::GoalEntryKind;
using model::GoalSource;
using model::Transaction;

// Registers a set of screens as factories, all drawn from one sample household. Each factory goes
// through goalsFixture, which puts the shared store back to goalsHousehold before the page or
// sheet is made, so a shot does not depend on what an earlier one left behind. The sheets then
// reach their goal by id, either directly or through goalsStored. Those string ids also tie goals
// to cards and assets, so a renamed id has to change everywhere it is used. The static
// Registration at the end passes addGoalsShots on while the program's statics are initialised.
const QDate kGoalsToday(2025, 3, 14);

CreditLine goalsDebitCard(const char* id, const char* bank, const char* product, double limit)
{
    CreditLine l;
    l.id = QString::fromUtf8(id);
    l.type = CreditLineType::debitCard;
    l.bankName = QString::fromUtf8(bank);
    l.productName = QString::fromUtf8(product);
    l.last4 = QStringLiteral("0042");
    l.totalLimit = limit;
    l.dueDay = 1;
    l.createdAt = QStringLiteral("2024-01-01T00:00:00Z");
    return l;
}

Transaction goalsTransaction(const char* id, const char* description, double amount, const char* date)
{
    Transaction t;
    t.id = QString::fromUtf8(id);
    t.description = QString::fromUtf8(description);
    t.amount = amount;
    t.date = QString::fromUtf8(date);
    // The creation time is built from the same day, so date must be a plain yyyy-MM-dd for the
    // joined text to stay a valid timestamp.
    t.createdAt = QString::fromUtf8(date) + QStringLiteral("T09:00:00Z");
    t.category = QStringLiteral("transfer");
    return t;
}

// The sign of change carries the direction as well as kind: the sample data pairs add with
// positive amounts and take with negative ones, and nothing here checks that the two agree.
GoalEntry goalsEntry(const char* id, const char* date, double change, GoalEntryKind kind, const char* note = nullptr)
{
    GoalEntry e;
    e.id = QString::fromUtf8(id);
    e.date = QString::fromUtf8(date);
    e.change = change;
    e.kind = kind;
    if (note) e.note = QString::fromUtf8(note);
    e.createdAt = QString::fromUtf8(date) + QStringLiteral("T08:00:00Z");
    return e;
}

// A goal that follows a card or an asset is made without current, which leaves its typed amount
// unset. That differs from passing 0.0, which is a typed amount of nothing.
Goal goalsGoal(const char* id, const char* name, double target, GoalSource source, std::optional<double> current = {},
               QList<GoalEntry> history = {})
{
    Goal g;
    g.id = QString::fromUtf8(id);
    g.name = QString::fromUtf8(name);
    g.targetAmount = target;
    g.source = std::move(source);
    g.currentAmount = current;
    g.createdAt = QStringLiteral("2024-11-02T03:00:00Z");
    // An empty list leaves the field at its default instead of assigning an empty history.
    if (!history.isEmpty()) g.history = std::move(history);
    return g;
}

AppData goalsHousehold(int goals)
{
    CreditLine savings = goalsDebitCard("jago-savings", "Jago", "Kantong Rumah", 48'000'000);
    // Transfers into the pocket are negative and the deposit paid out of it is positive. The rows
    // run from newest to oldest.
    savings.transactions = {goalsTransaction("t1", "Transfer from BCA", -2'500'000, "2025-03-10"),
                            goalsTransaction("t2", "Transfer from BCA", -2'500'000, "2025-02-10"),
                            goalsTransaction("t3", "Notary deposit", 1'200'000, "2025-02-02"),
                            goalsTransaction("t4", "Transfer from BCA", -2'500'000, "2025-01-10")};
    CreditLine daily = goalsDebitCard("bca-daily", "BCA", "Tahapan", 12'000'000);
    CreditLine travel = goalsDebitCard("blu-travel", "blu", "Travel pocket", 9'500'000);
    travel.transactions = {goalsTransaction("v1", "Top up", -1'000'000, "2025-03-01")};
    Asset gold;
    gold.id = QStringLiteral("gold");
    gold.name = QStringLiteral("Antam gold 25 g");
    gold.category = QStringLiteral("gold");
    gold.value = 41'250'000;
    gold.updatedAt = QStringLiteral("2025-03-13T10:00:00Z");

    // The ids jago-savings and blu-travel, and gold on the asset, are the ones the goal sources
    // below refer to.
    AppData d = AppData::empty().withCreditLines({daily, savings, travel});
    d.assets = {gold};
    // The emergency goal's history adds up to its typed amount: 15,000,000 + 4,000,000 + 3,500,000
    // + 3,000,000 - 1,200,000 = 24,300,000. Nothing derives one from the other, so a changed entry
    // needs the total changed as well.
    const QList<Goal> all = {
        goalsGoal("emergency", "Emergency fund", 60'000'000, GoalSource::manual(), 24'300'000,
                  {goalsEntry("e1", "2024-11-02", 15'000'000, GoalEntryKind::start),
                   goalsEntry("e2", "2025-01-05", 4'000'000, GoalEntryKind::add, "Year-end bonus"),
                   goalsEntry("e3", "2025-02-03", 3'500'000, GoalEntryKind::add),
                   goalsEntry("e4", "2025-03-03", 3'000'000, GoalEntryKind::add),
                   goalsEntry("e5", "2025-03-09", -1'200'000, GoalEntryKind::take, "Car service")}),
        goalsGoal("house", "House down payment", 150'000'000, GoalSource::debitCard(QStringLiteral("jago-savings"))),
        goalsGoal("gold", "Wedding gold", 40'000'000, GoalSource::asset(QStringLiteral("gold"))),
        goalsGoal("japan", "Japan trip", 35'000'000, GoalSource::debitCard(QStringLiteral("blu-travel"))),
        goalsGoal("laptop", "New laptop", 22'000'000, GoalSource::manual(), 6'500'000),
        goalsGoal("school", "School fees", 18'000'000, GoalSource::manual(), 0.0),
    };
    // Takes goals from the front of the list, so 0 gives none and 6 gives them all. The order
    // above therefore decides which goals a smaller count would show.
    d.goals = all.mid(0, goals);
    return d;
}

struct GoalsFixture : OfflineModel {
    GoalsFixture() : OfflineModel(QStringLiteral("gallery.goals.session"))
    {
        // Pins the store's day to the date the sample data is written around, so the pictures do
        // not change with the machine's date.
        store.setDayClockForTesting(model::calendar::Clock::atDay(kGoalsToday));
        model.setDemo(true);
    }
};

// Every call replaces the whole state of the one shared store, including for widgets already built
// on it. Call it before making a widget, not while another shot's widget is still needed with
// different data.
GoalsFixture& goalsFixture(int goals)
{
    // Created on the first call and never deleted, so the model and store outlast every page and
    // sheet that was given them.
    static GoalsFixture* const f = new GoalsFixture;
    useRupiahRates(kGoalsToday, {{QStringLiteral("USD"), 16'250}});
    f->store.replaceState(goalsHousehold(goals));
    return *f;
}

QWidget* goalsPage(int goals)
{
    GoalsFixture& f = goalsFixture(goals);
    auto* p = new features::goals::GoalsPage(f.model, f.model, f.model, f.store, f.context);
    p->setMinimumHeight(1000);
    return p;
}

// Returns a copy, which stays valid after the store's state is replaced. An unknown id gives
// nullopt.
std::optional<Goal> goalsStored(GoalsFixture& f, const char* id)
{
    for (const Goal& g : f.store.state()->goals)
        if (g.id == QLatin1String(id)) return g;
    return std::nullopt;
}

void addGoalsShots(Registry& registry)
{
    const QSize size(1320, 1060);
    const QString area = QStringLiteral("goals");
    const QString page = QStringLiteral("page");
    registry.addScreen(area, page, QStringLiteral("empty"), size, [] { return goalsPage(0); });
    registry.addScreen(area, page, QStringLiteral("six"), size, [] { return goalsPage(6); });
    registry.addScreen(area, page, QStringLiteral("six-rightToLeft"), size, [] { return goalsPage(6); }).direction =
        Qt::RightToLeft;

    const QString form = QStringLiteral("form");
    registry.addScreen(area, form, QStringLiteral("new"), QSize(), [] {
        GoalsFixture& f = goalsFixture(6);
        return static_cast<QWidget*>(new features::goals::GoalFormSheet(f.model, f.store, std::nullopt));
    });
    registry.addScreen(area, form, QStringLiteral("edit-debit-card"), QSize(), [] {
        GoalsFixture& f = goalsFixture(6);
        // The form takes an optional goal, and nullopt is what the new shot passes, so the id must
        // be found here for the form to open as an edit.
        return static_cast<QWidget*>(new features::goals::GoalFormSheet(f.model, f.store, goalsStored(f, "house")));
    });

    const QString detail = QStringLiteral("detail");
    registry.addScreen(area, detail, QStringLiteral("typed"), QSize(), [] {
        GoalsFixture& f = goalsFixture(6);
        return static_cast<QWidget*>(new features::goals::GoalDetailSheet(f.context, f.store, QStringLiteral("emergency")));
    });
    registry.addScreen(area, detail, QStringLiteral("debit-card"), QSize(), [] {
        GoalsFixture& f = goalsFixture(6);
        return static_cast<QWidget*>(new features::goals::GoalDetailSheet(f.context, f.store, QStringLiteral("house")));
    });
    registry.addScreen(area, detail, QStringLiteral("asset"), QSize(), [] {
        GoalsFixture& f = goalsFixture(6);
        return static_cast<QWidget*>(new features::goals::GoalDetailSheet(f.context, f.store, QStringLiteral("gold")));
    });

    const QString money = QStringLiteral("money");
    registry.addScreen(area, money, QStringLiteral("add"), QSize(), [] {
        GoalsFixture& f = goalsFixture(6);
        // The lookup is dereferenced directly, so the id has to be one of the goals that
        // goalsFixture(6) loads.
        auto* sheet = new features::goals::GoalMoneySheet(f.model, f.store, *goalsStored(f, "emergency"), GoalEntryKind::add);
        sheet->amountField()->setText(QStringLiteral("2,500,000"));
        return static_cast<QWidget*>(sheet);
    });
    registry.addScreen(area, money, QStringLiteral("take-too-much"), QSize(), [] {
        GoalsFixture& f = goalsFixture(6);
        auto* sheet = new features::goals::GoalMoneySheet(f.model, f.store, *goalsStored(f, "laptop"), GoalEntryKind::take);
        // The laptop goal holds 6,500,000, so taking 7,000,000 asks for 500,000 more than is
        // there.
        sheet->amountField()->setText(QStringLiteral("7,000,000"));
        return static_cast<QWidget*>(sheet);
    });
}

const Registration registration(addGoalsShots);

}  // namespace

}  // namespace pennrook::gallery::goalsShots
