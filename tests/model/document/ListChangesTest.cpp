#include "model/document/ListChanges.h"
#include "model/document/AppData.h"
#include "model/document/Transaction.h"

#include <gtest/gtest.h>

#include <functional>

namespace listChangesTest {

using namespace pennrook::model;

namespace {

Transaction charge(int n)
{
    Transaction t;
    t.id = QStringLiteral("t-%1").arg(n);
    t.date = QStringLiteral("2025-03-01");
    t.description = QStringLiteral("Shop");
    t.amount = 10 + n;
    return t;
}

TransactionList charges(int count)
{
    TransactionList list;
    for (int i = 0; i < count; ++i) list.append(charge(i));
    return list;
}

struct Case {
    const char* name;
    std::function<TransactionList(TransactionList)> change;
    CommonEnds ends;  // of the ten charges and the change's result
};

const QList<Case>& cases()
{
    static const QList<Case> table = {
        {"the same list", [](TransactionList l) { return l; }, {10, 0}},
        {"an equal copy in storage of its own",
         [](TransactionList l) {
             TransactionList copy;
             for (const Transaction& t : l) copy.append(t);
             return copy;
         },
         {10, 0}},
        {"the first edited", [](TransactionList l) { l.edit(0, [&](auto& t) { t.description = QStringLiteral("Edited"); }); return l; }, {0, 9}},
        {"one in the middle edited", [](TransactionList l) { l.edit(4, [&](auto& t) { t.amount = 99; }); return l; }, {4, 5}},
        {"the last edited", [](TransactionList l) { l.edit(9, [&](auto& t) { t.billed = true; }); return l; }, {9, 0}},
        {"one added in the middle", [](TransactionList l) { l.insert(3, charge(40)); return l; }, {3, 7}},
        {"one added at the end", [](TransactionList l) { l.append(charge(41)); return l; }, {10, 0}},
        {"one removed", [](TransactionList l) { l.removeAt(6); return l; }, {6, 3}},
        {"two apart edited", [](TransactionList l) {
             l.edit(2, [&](auto& t) { t.amount = 1; });
             l.edit(7, [&](auto& t) { t.amount = 1; });
             return l;
         }, {2, 2}},
        {"all removed", [](TransactionList) { return TransactionList(); }, {0, 0}},
        // A record repeated next to itself: the ends do not overlap.
        {"a neighbour's twin added", [](TransactionList l) { l.insert(5, l.at(5)); return l; }, {6, 4}},
    };
    return table;
}

}  // namespace

TEST(ListChanges, TheEndsAreWhereBothVersionsHoldEqualRecords)
{
    const TransactionList before = charges(10);
    for (const Case& c : cases()) {
        const TransactionList after = c.change(before);
        EXPECT_EQ(commonEnds(before, after), c.ends) << c.name;
        EXPECT_EQ(transactionEnds(before, after), c.ends) << c.name;  // no scope open: walked each time
        ListComparisons scope;
        EXPECT_EQ(transactionEnds(before, after), c.ends) << c.name;
    }
}

TEST(ListChanges, AScopeWalksEachPairOnceAndNeverAnswersForAListChangedSince)
{
    const TransactionList before = charges(10);
    TransactionList after = before;
    after.edit(4, [&](auto& t) { t.amount = 99; });
    ListComparisons scope;
    EXPECT_EQ(transactionEnds(before, after), (CommonEnds{4, 5}));
    EXPECT_EQ(transactionEnds(before, after), (CommonEnds{4, 5}));
    EXPECT_EQ(scope.walks(), 1);
    // The other way round is another question.
    EXPECT_EQ(transactionEnds(after, before), (CommonEnds{4, 5}));
    EXPECT_EQ(scope.walks(), 2);

    // Edited where it stands after it was compared: the scope's copy keeps the old version, so the
    // edited list has storage of its own and is walked again.
    after.edit(8, [&](auto& t) { t.amount = 1; });
    EXPECT_EQ(transactionEnds(before, after), (CommonEnds{4, 1}));
    EXPECT_EQ(scope.walks(), 3);
    // A list made after another one was let go of is never taken for it: the scope holds every
    // list it compared, so no storage it knows is used again while it is open.
    {
        TransactionList once = before;
        once.edit(0, [&](auto& t) { t.amount = 0; });
        EXPECT_EQ(transactionEnds(before, once), (CommonEnds{0, 9}));
    }
    TransactionList next = before;
    next.edit(9, [&](auto& t) { t.amount = 0; });
    EXPECT_EQ(transactionEnds(before, next), (CommonEnds{9, 0}));
    EXPECT_EQ(scope.walks(), 5);

    // Shared storage and empty lists are answered without a walk.
    EXPECT_EQ(transactionEnds(before, before), (CommonEnds{10, 0}));
    EXPECT_EQ(transactionEnds(before, {}), (CommonEnds{0, 0}));
    EXPECT_EQ(scope.walks(), 5);
}

TEST(ListChanges, AnInnerScopeIsUsedWhileOpenAndTheOuterOneAfter)
{
    const TransactionList before = charges(10);
    TransactionList after = before;
    after.edit(1, [&](auto& t) { t.amount = 0; });
    ListComparisons outer;
    transactionEnds(before, after);
    {
        ListComparisons inner;
        transactionEnds(before, after);
        transactionEnds(before, after);
        EXPECT_EQ(inner.walks(), 1);
    }
    transactionEnds(before, after);
    EXPECT_EQ(outer.walks(), 1);
}

TEST(ListChanges, CardsAndDocumentsCompareAsTheirEqualityDoesWithTheWalkOrWithout)
{
    CreditLine card;
    card.id = QStringLiteral("card");
    card.bankName = QStringLiteral("Bank");
    card.totalLimit = 1000;
    card.transactions = charges(10);
    CreditLine other = card;
    other.id = QStringLiteral("other");
    const QList<CreditLine> before = {card, other};
    struct CardCase {
        const char* name;
        std::function<void(CreditLine&)> edit;
    };
    const CardCase cardCases[] = {
        {"left as it was", [](CreditLine&) {}},
        {"its transactions copied", [](CreditLine& l) {
             TransactionList copy;
             for (const Transaction& t : l.transactions) copy.append(t);
             l.transactions = copy;
         }},
        {"its last transaction edited", [](CreditLine& l) { l.transactions.edit(9, [&](auto& t) { t.amount = 1; }); }},
        {"its first transaction edited", [](CreditLine& l) { l.transactions.edit(0, [&](auto& t) { t.amount = 1; }); }},
        {"a transaction added", [](CreditLine& l) { l.transactions.append(charge(30)); }},
        {"its limit changed", [](CreditLine& l) { l.totalLimit = 5; }},
        {"its limit changed and a transaction edited", [](CreditLine& l) {
             l.totalLimit = 5;
             l.transactions.edit(3, [&](auto& t) { t.amount = 1; });
         }},
    };
    for (const CardCase& c : cardCases) {
        QList<CreditLine> after = before;
        c.edit(after[1]);
        const AppData was = AppData::empty().withCreditLines(before);
        const AppData is = AppData::empty().withCreditLines(after);
        ListComparisons scope;
        // Before the edited card's transactions are walked, and after: the walk answers then.
        for (int walked = 0; walked < 2; ++walked) {
            EXPECT_EQ(sameCard(before.at(1), after.at(1)), before.at(1) == after.at(1)) << c.name << walked;
            EXPECT_EQ(sameCards(before, after), before == after) << c.name << walked;
            EXPECT_EQ(sameDocument(was, is), was == is) << c.name << walked;
            EXPECT_FALSE(sameCards(before, after.mid(0, 1))) << c.name;
            EXPECT_EQ(sameDocument(was, is.withBills({Bill{}})), false) << c.name;
            transactionEnds(before.at(1).transactions, after.at(1).transactions);
        }
        EXPECT_LE(scope.walks(), 1) << c.name;
    }
}

}  // namespace listChangesTest
