// Two devices' documents merged from their common baseline: work on both sides is kept, the figures
// their operations move come out as if the operations had run one after the other, and only what
// truly collides is told, in the user's words.

#include "model/sync/CollisionText.h"
#include "model/sync/DocumentMerge.h"

#include "model/RecordFiller.h"
#include "support/HouseholdRecords.h"
#include "model/assets/AssetTransferLots.h"
#include "model/calendar/Clock.h"
#include "model/document/DocumentFields.h"
#include "model/goals/GoalChanges.h"
#include "model/loans/InstallmentSchedule.h"
#include "model/loans/MortgageChanges.h"
#include "model/loans/MortgageScheduleRows.h"
#include "locale/Localize.h"

#include <QtCore/QSet>
#include <QtCore/QTimeZone>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

namespace documentMergeTest {

using namespace pennrook::model;
using pennrook::model::sync::DocumentCollision;
using pennrook::model::sync::mergedDocuments;
namespace household = testsupport::household;

namespace {

// Builds a small household document, lets two copies of it change apart, and checks what
// `mergedDocuments` makes of baseline, mine and theirs. The operations are closures from document
// to document, so one can run on the baseline or on a document the other side has already changed,
// and that second run gives the expected result of a merge. Expected collisions are compared as
// the finished lines the user reads. The last test needs no document: it walks the record types'
// field tables and holds the merge's own tables of names against them. Clock and stamp are fixed,
// so nothing depends on the day the tests run.
const calendar::Clock kClock = calendar::Clock::atDay(QDate(2025, 6, 15), QTimeZone::utc());
// Lies on the day of `kClock`, in UTC. Both sides' operations are given this same moment, so a
// time they copy from it cannot differ between the devices and look like an edit.
const QString kStamp = QStringLiteral("2025-06-15T03:00:00Z");

// Tells a record from a plain value at compile time: a type without a `fields` table makes this
// false instead of failing to compile, which lets `Walker` ask it of every member type.
template <class T>
concept HasFieldTable = requires { pennrook::platform::JsonFields<T>::fields; };

// ---- The records of a small household ----------------------------------------------------------

loans::MortgageContext mortgageContext() { return {kStamp, {}, kClock}; }

AppData withHome(AppData d)
{
    // The loan goes in first because the schedule is saved onto the mortgage with the id "home",
    // which has to be in the document by then.
    d = loans::addingMortgage(d, household::homeLoan());
    return loans::savingMortgageSchedule(d, QStringLiteral("home"), QStringLiteral("2025-01-25"), 25, household::homeLoanTiers(),
                                         mortgageContext())
        .value();
}

AppData aHousehold()
{
    // One record in each list filled here, so the operations and checks can use `first()` and
    // index 0. A second plan or bill put in front would silently move them to another record.
    AppData d;
    d.installments = {household::phonePlan()};
    d.goals = {household::holidayGoal()};
    d.assets = {household::goldHolding()};
    d.bills = {household::electricityBill()};
    d.creditLines = {household::everydayCard({"taxi"})};
    return withHome(d);
}

// ---- Operations, as the app runs them ----------------------------------------------------------

using Operation = std::function<AppData(const AppData&)>;

Operation tickInstalmentMonth(int month)
{
    // The rows are worked out from the document passed in, not captured from the baseline, so a
    // tick laid over the other side's work starts from the balance found there. Months count from
    // 1 and rows from 0: month 3 is `rows.at(2)`.
    return [month](const AppData& d) {
        const auto rows = loans::installmentMonthlyRows(d.installments.first(), kClock);
        return loans::setInstallmentRowsPaid(rows.at(month - 1), QStringLiteral("phone"), d, kStamp, {}, kClock).value();
    };
}

Operation tickMortgageMonth(int month)
{
    // Schedule rows are addressed by id here, not by position: month 2 is the row "m2".
    return [month](const AppData& d) {
        return loans::togglingMortgageMonthPaid(d, QStringLiteral("home"), QStringLiteral("m%1").arg(month), false,
                                                mortgageContext())
            .value();
    };
}

Operation prepay(const char* id, double principal, const char* date)
{
    // The closure copies the `const char*` pointers, not the text, and runs after this function
    // has returned. Pass string literals, which live as long as the program; the same holds for
    // the other operations taking `const char*`.
    return [=](const AppData& d) {
        MortgagePrepayment p{QLatin1String(id), QLatin1String(date), principal, 0, 0, 0, MortgagePrepaymentEffect::lowerPayment, {}, {}};
        return loans::addingMortgagePrepayment(d, QStringLiteral("home"), p, mortgageContext()).value();
    };
}

Operation putIntoGoal(const char* entryId, double amount)
{
    return [=](const AppData& d) {
        const goals::GoalMoment moment{kStamp, QStringLiteral("2025-06-15"), QTimeZone::utc()};
        const goals::GoalMoney money{QStringLiteral("holiday"), GoalEntryKind::add, amount, QStringLiteral("2025-06-15"), {}};
        // The id maker returns the same id at each call, which suits a deposit that writes a
        // single entry. The two sides must pass different ids, or their deposits would be one
        // entry to the merge instead of two.
        return goals::recordingGoalMoney(d, money, moment, [id = QLatin1String(entryId)] { return QString(id); }).value();
    };
}

Operation buyGold(const char* lotId, double units)
{
    return [=](const AppData& d) {
        // The lot id is what keeps two purchases apart: both sides buy on the same day with the
        // same figures except the units.
        AssetLot lot{QLatin1String(lotId), QStringLiteral("2025-06-10"), AssetLotKind::buy, units, 1'000'000, {}, {}, {}, {}, {}, {}};
        assets::AssetChangeContext context;
        context.now = kStamp;
        return assets::applyingTransferLot(lot, std::nullopt, QStringLiteral("gold"), d, context);
    };
}

Operation renameBill(const char* name)
{
    return [=](const AppData& d) {
        AppData out = d;
        // Changes a copy, so the document passed in stays as it was; the baseline is shared by all
        // cases and relies on that.
        out.bills[0].name = QLatin1String(name);
        return out;
    };
}

Operation payBill(const char* period)
{
    return [=](const AppData& d) {
        AppData out = d;
        // A bill never paid may have no list at all, so an empty one is started. The period is
        // appended without looking for it first: paying one period twice would list it twice.
        QList<QString> paid = out.bills[0].paidPeriods.value_or(QList<QString>{});
        paid.append(QLatin1String(period));
        out.bills[0].paidPeriods = paid;
        return out;
    };
}

Operation addTransaction(const char* id, double amount)
{
    return [=](const AppData& d) {
        AppData out = d;
        Transaction t;
        t.id = QLatin1String(id);
        t.date = QStringLiteral("2025-06-14");
        t.description = QLatin1String(id);
        t.amount = amount;
        out.creditLines[0].transactions.append(t);
        return out;
    };
}

Operation addSubcategory(const char* name)
{
    return [=](const AppData& d) {
        AppData out = d;
        // `operator[]` creates the category's list when there is none, so the first name added
        // also adds the category.
        out.customSubcategories[QStringLiteral("foods_groceries")].append(QLatin1String(name));
        return out;
    };
}

// What a comparison of two documents should not read into: the order in which two sides' ticks
// and entries were put together.
AppData inOrder(AppData d)
{
    // Only the lists named here are sorted; a card's transactions and the records themselves stay
    // as the merge left them. An optional list that is absent stays absent, so it still differs
    // from an empty one.
    for (Mortgage& m : d.mortgages)
        if (m.schedule) std::sort(m.schedule->paidIds.begin(), m.schedule->paidIds.end());
    for (Installment& i : d.installments)
        if (i.schedulePaidIds) std::sort(i.schedulePaidIds->begin(), i.schedulePaidIds->end());
    for (Bill& b : d.bills)
        if (b.paidPeriods) std::sort(b.paidPeriods->begin(), b.paidPeriods->end());
    std::sort(d.spendingEntries.begin(), d.spendingEntries.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    for (Goal& g : d.goals)
        if (g.history) std::sort(g.history->begin(), g.history->end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    for (Asset& a : d.assets)
        if (a.lots) std::sort(a.lots->begin(), a.lots->end(), [](const auto& x, const auto& y) { return x.id < y.id; });
    for (auto& names : d.customSubcategories) std::sort(names.begin(), names.end());
    return d;
}

std::string describe(const QList<DocumentCollision>& collisions)
{
    std::string out;
    // Each collision is written as list/record/key, with a space after it. An empty result means
    // nothing collided.
    for (const auto& c : collisions) out += QString(c.list + u'/' + c.recordId + u'/' + c.at.key + u' ').toStdString();
    return out;
}

// Every row of the document's records, walked through the tables.
struct Walker {
    // The sets belong to the caller, which reads them after the walk. A key shared by several
    // records is held once in `keys` but once per place in `rows`: `amount` is one key, while
    // `bills.amount` and `creditLines.transactions.amount` are two rows.
    std::set<std::string>& rows;
    std::set<std::string>& keys;
    std::set<std::string>& lists;
    template <class T>
    struct Inner {
        using type = T;
    };
    // Takes off one `std::optional`, so an optional list or nested record is walked like one that
    // is always there.
    template <class T>
    struct Inner<std::optional<T>> {
        using type = T;
    };
    // Follows types, not data, so rows of empty lists and absent optionals are found too. The
    // descent ends because the records do not contain themselves; one holding a list of its own
    // type would recurse without end.
    template <class T>
    void walk(const std::string& prefix)
    {
        if constexpr (HasFieldTable<T>) {
            // `declval` only names the member's type here; no record is ever built.
            pennrook::platform::JsonFields<T>::fields.forEach([&](const auto& f) {
                using M = typename Inner<std::remove_cvref_t<decltype(std::declval<T&>().*f.member)>>::type;
                const std::string key(f.key);
                keys.insert(key);
                rows.insert(prefix + key);
                member<M>(prefix + key, key);
            });
        }
    }
    template <class M>
    void member(const std::string& path, const std::string& key)
    {
        // `TransactionList` is matched by name and its element type spelled out, so the walk does
        // not depend on it offering a `value_type` as the ordinary lists do.
        if constexpr (std::is_same_v<M, TransactionList>) {
            lists.insert(key);
            walk<Transaction>(path + ".");
        } else if constexpr (requires { typename M::value_type; } && !std::is_same_v<M, QString>) {
            using E = typename M::value_type;
            // A list of plain values, such as a bill's paid periods, stops here: its own row was
            // already noted by `walk`, and it has no rows inside.
            if constexpr (HasFieldTable<E>) {
                lists.insert(key);
                walk<E>(path + ".");
            }
        } else if constexpr (HasFieldTable<M>) {
            // A single nested record extends the path without counting as a list: the paid ids of
            // a mortgage's schedule become `mortgages.schedule.paidIds`.
            walk<M>(path + ".");
        }
    }
};

}  // namespace

// Operations on two devices that touch the same record, each moving a stored figure as a
// consequence: merged, the document is what running one after the other gives, and nothing is
// asked. A figure the merge's table missed would come out as one side's value.
TEST(DocumentMerge, ConcurrentOperationsComeOutAsIfRunOneAfterTheOther)
{
    struct Case {
        const char* what;
        Operation here, there;
    };
    // Both operations of a pair start from the same baseline, so a stored total differs on the two
    // sides. With 100,000 and 50,000 put into the goal, the merged amount has to rise by 150,000;
    // taking either side's figure would lose a deposit. Months, ids and periods differ within a
    // pair, so nothing truly collides.
    const Case cases[] = {
        {"two months of an instalment plan ticked", tickInstalmentMonth(1), tickInstalmentMonth(2)},
        {"two months of a mortgage ticked", tickMortgageMonth(1), tickMortgageMonth(2)},
        {"an extra payment and a ticked month", prepay("p1", 2'000'000, "2025-09-01"), tickMortgageMonth(1)},
        {"two extra payments", prepay("p1", 2'000'000, "2025-09-01"), prepay("p2", 1'000'000, "2025-10-01")},
        {"money put into a goal twice", putIntoGoal("e1", 100'000), putIntoGoal("e2", 50'000)},
        {"gold bought twice", buyGold("l1", 2), buyGold("l2", 3)},
        {"a bill renamed and paid", renameBill("Power"), payBill("2025-06-20")},
        {"a bill paid for two months", payBill("2025-05-20"), payBill("2025-06-20")},
        {"a transaction added on each", addTransaction("coffee", 30'000), addTransaction("lunch", 60'000)},
        {"a month ticked and a bill paid", tickInstalmentMonth(3), payBill("2025-06-20")},
        {"a subcategory added to one category on each", addSubcategory("Coffee"), addSubcategory("Market")},
    };
    const AppData base = aHousehold();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const AppData mine = c.here(base);
        const AppData theirs = c.there(base);
        // An operation that changed nothing would leave the merge with one side's work only, and
        // the case would pass without testing anything. `ASSERT` ends the whole test here, not
        // just this case.
        ASSERT_NE(mine, base);
        ASSERT_NE(theirs, base);
        // The yardstick is the second operation run on the first one's result, so its figures are
        // worked out by the same code the app uses.
        const AppData oneThenOther = c.there(mine);
        // The chosen side may only matter where something collides, so both choices must give the
        // same document here.
        for (const auto side : {MergeSide::mine, MergeSide::theirs}) {
            const auto merged = mergedDocuments(base, mine, theirs, side, kClock);
            EXPECT_TRUE(merged.collisions.isEmpty()) << describe(merged.collisions);
            EXPECT_EQ(inOrder(merged.document), inOrder(oneThenOther));
        }
        // The figures themselves, for a clear message when they differ.
        const auto merged = mergedDocuments(base, mine, theirs, MergeSide::mine, kClock).document;
        EXPECT_EQ(merged.installments.first().remainingBalance, oneThenOther.installments.first().remainingBalance);
        EXPECT_EQ(merged.installments.first().remainingMonths, oneThenOther.installments.first().remainingMonths);
        EXPECT_EQ(merged.mortgages.first().remainingBalance, oneThenOther.mortgages.first().remainingBalance);
        EXPECT_EQ(merged.goals.first().currentAmount, oneThenOther.goals.first().currentAmount);
        EXPECT_EQ(merged.assets.first().units, oneThenOther.assets.first().units);
        EXPECT_EQ(merged.assets.first().value, oneThenOther.assets.first().value);
    }
}

// Where both sides changed one thing differently, or one changed what the other deleted, the
// merge asks, naming the record, the field and both values; the rest is merged either way.
TEST(DocumentMerge, CollisionsAreToldInTheUsersWords)
{
    const AppData base = aHousehold();
    // Holds the baseline by reference and changes a copy, so each side of a case differs from the
    // baseline by its one edit alone.
    const auto edit = [&](std::function<void(AppData&)> change) {
        AppData out = base;
        change(out);
        return out;
    };
    struct Case {
        const char* what;
        AppData mine, theirs;
        QStringList lines;
    };
    // Each case makes one collision, so one line is expected. Amounts are grouped and keep their
    // fraction (720000.5 reads 720,000.5), typed text is quoted, a currency code is not, and a
    // switch reads On or Off. A changed transaction is named by this device's new text, "Cab". The
    // plan's balance, which merges quietly when ticks move it, is asked about here because it was
    // typed on both sides with no tick behind it.
    const Case cases[] = {
        {"the same field to different values", edit([](AppData& d) { d.bills[0].amount = 700'000; }),
         edit([](AppData& d) { d.bills[0].amount = 720'000.5; }),
         {QStringLiteral("Bills \u203A Electricity \u203A Amount: here 700,000, on the other device 720,000.5")}},
        {"an edit against a deletion", edit([](AppData& d) { d.bills[0].notes = QStringLiteral("Meter 5"); }),
         edit([](AppData& d) { d.bills.clear(); }),
         {QStringLiteral("Bills \u203A Electricity: here changed, on the other device deleted")}},
        {"a deletion against an edit", edit([](AppData& d) { d.bills.clear(); }),
         edit([](AppData& d) { d.bills[0].autoDebit = true; }),
         {QStringLiteral("Bills \u203A Electricity: here deleted, on the other device changed")}},
        {"a transaction inside a card",
         edit([](AppData& d) { d.creditLines[0].transactions.edit(0, [](Transaction& t) { t.description = QStringLiteral("Cab"); }); }),
         edit([](AppData& d) { d.creditLines[0].transactions.edit(0, [](Transaction& t) { t.description = QStringLiteral("Grab"); }); }),
         {QStringLiteral("Cards \u203A BCA Everyday \u203A Transactions \u203A Cab \u203A Description: here \u201CCab\u201D, "
                         "on the other device \u201CGrab\u201D")}},
        {"a setting of the document", edit([](AppData& d) { d.mainCurrency = QStringLiteral("USD"); }),
         edit([](AppData& d) { d.mainCurrency = QStringLiteral("SGD"); }),
         {QStringLiteral("Main currency: here USD, on the other device SGD")}},
        {"a switch", edit([](AppData& d) { d.creditLines[0].cashWallet = true; }),
         edit([](AppData& d) { d.creditLines[0].cashWallet = false; }),
         {QStringLiteral("Cards \u203A BCA Everyday \u203A Cash: here On, on the other device Off")}},
        {"a plan's balance typed on both", edit([](AppData& d) { d.installments[0].remainingBalance = 9'000'000; }),
         edit([](AppData& d) { d.installments[0].remainingBalance = 8'000'000; }),
         {QStringLiteral("Installment \u203A Phone \u203A Remaining Balance: here 9,000,000, on the other device 8,000,000")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto kept = mergedDocuments(base, c.mine, c.theirs, MergeSide::mine, kClock);
        const auto dropped = mergedDocuments(base, c.mine, c.theirs, MergeSide::theirs, kClock);
        // The question is put before the user chooses, so what collided must not depend on the
        // choice.
        EXPECT_EQ(kept.collisions, dropped.collisions);
        QStringList lines;
        // All three documents are passed in: in the deletion cases the bill is missing on one
        // side, yet the line still has to name it.
        for (const auto& line : sync::collisionLines(kept.collisions, base, c.mine, c.theirs)) lines.append(line.text());
        EXPECT_EQ(lines, c.lines);
        // Each choice is its side's document where the sides collide.
        EXPECT_EQ(inOrder(kept.document), inOrder(c.mine));
        // Whole documents can be compared because neither side did anything besides the colliding
        // edit. For an edit against a deletion, this means the bill stays gone when the other side
        // is chosen.
        EXPECT_EQ(inOrder(dropped.document), inOrder(c.theirs));
    }
}

// What the app writes for itself never asks: both devices' history of the same day, both refreshing
// a price, both bringing the category lists up to date.
TEST(DocumentMerge, WhatTheAppWritesForItselfNeverCollides)
{
    const AppData base = aHousehold();
    AppData mine = base;
    AppData theirs = base;
    // The days overlap on the 15th only: 14 and 15 here, 15 and 16 there. Joined by day they make
    // three points, with values 1, 3 and 4.
    mine.netWorthHistory = {{QStringLiteral("2025-06-14"), 1, {}, {}}, {QStringLiteral("2025-06-15"), 2, {}, {}}};
    theirs.netWorthHistory = {{QStringLiteral("2025-06-15"), 3, {}, {}}, {QStringLiteral("2025-06-16"), 4, {}, {}}};
    // Price, price time and update time change together on both sides. The other device's refresh
    // is an hour later, 02:00 against 01:00, so its 1,020,000 is expected.
    mine.assets[0].lastPrice = 1'010'000;
    mine.assets[0].lastPriceAt = QStringLiteral("2025-06-15T01:00:00Z");
    mine.assets[0].updatedAt = QStringLiteral("2025-06-15T01:00:00Z");
    theirs.assets[0].lastPrice = 1'020'000;
    theirs.assets[0].lastPriceAt = QStringLiteral("2025-06-15T02:00:00Z");
    theirs.assets[0].updatedAt = QStringLiteral("2025-06-15T02:00:00Z");
    // Here this device has the higher version, so the expected 3 cannot come from simply taking
    // the other side's bookkeeping throughout.
    mine.customCategories.spendingVersion = 3;
    theirs.customCategories.spendingVersion = 2;
    // Merged with this device as the chosen side, so the values expected from the other device
    // below also show that the choice does not decide them.
    const auto merged = mergedDocuments(base, mine, theirs, MergeSide::mine, kClock);
    EXPECT_TRUE(merged.collisions.isEmpty()) << describe(merged.collisions);
    // An `ASSERT`, because the checks below read three points by index.
    ASSERT_EQ(merged.document.netWorthHistory.size(), 3);
    EXPECT_EQ(merged.document.netWorthHistory[0].value, 1);
    EXPECT_EQ(merged.document.netWorthHistory[1].value, 3);  // the server's point for a day both wrote
    EXPECT_EQ(merged.document.netWorthHistory[2].value, 4);
    EXPECT_EQ(merged.document.assets[0].lastPrice, 1'020'000.0);
    EXPECT_EQ(merged.document.assets[0].updatedAt, QStringLiteral("2025-06-15T02:00:00Z"));
    EXPECT_EQ(merged.document.customCategories.spendingVersion, 3);
}

// The tables the merge keeps name rows the records have, and every row and list of every record
// of the document has its words for the alert, in both languages.
TEST(DocumentMerge, ItsTablesNameRealRowsAndEveryRowHasALabel)
{
    std::set<std::string> rows;      // "list.row" of the document's lists, and the document's own rows
    std::set<std::string> keys;      // every row key of every record
    std::set<std::string> lists;     // every key of a list of records
    Walker walker{rows, keys, lists};
    // The empty prefix leaves the document's own rows without a dot, as `mainCurrency`, while rows
    // of its lists start with the list's key. The checks below look names up in exactly that form.
    walker.walk<AppData>("");

    // The merge's tables hold names as text, so a misspelt or renamed row would still compile and
    // simply never match. Each figure has to exist as `list.figure`, and its list has to be a list
    // of records.
    for (const auto& f : sync::followingFigures()) {
        const std::string row = std::string(f.list) + "." + std::string(f.figure);
        EXPECT_TRUE(rows.contains(row)) << row << " is no row of the document";
        EXPECT_TRUE(lists.contains(std::string(f.list))) << f.list;
    }
    for (const auto& own : sync::ownBookkeeping()) {
        // An empty `list` stands for a row of the document itself, so it is looked up without a
        // dot.
        const std::string row = own.list.empty() ? std::string(own.row) : std::string(own.list) + "." + std::string(own.row);
        EXPECT_TRUE(rows.contains(row)) << row << " is no row of the document";
    }
    // Every row a collision can name has its label, in the words its form or page uses.
    std::set<std::string> labelled;
    for (const auto& l : sync::fieldLabels()) {
        labelled.insert(std::string(l.row));
        // A text counts as missing when `localize` gives back the key itself. Each language is
        // tried, so a text present in only one of them fails.
        for (const auto language : {pennrook::locale::AppLanguage(pennrook::locale::AppLanguage::en),
                                    pennrook::locale::AppLanguage(pennrook::locale::AppLanguage::id)})
            EXPECT_NE(pennrook::locale::localize(l.textKey, {}, language), QString::fromUtf16(l.textKey))
                << l.row << " is labelled by a text that is not there";
    }
    // Labels are looked up by the bare key, so one label serves every record that has a row of
    // that name. A new field in any record table fails here until it has a label; `id` alone is
    // exempt. `EXPECT` lets one run report all the missing ones.
    for (const std::string& key : keys) {
        if (key == "id") continue;
        EXPECT_TRUE(labelled.contains(key)) << "no label for " << key;
    }
}

}  // namespace documentMergeTest
