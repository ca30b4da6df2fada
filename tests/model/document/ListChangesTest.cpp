/*
 * Tests how two versions of a transaction list are compared by the equal records at their start
 * and end, and how cards, documents and shared storage build on that. A table of changes to ten
 * charges gives the expected ends, which must come out the same from the free functions and the
 * list itself, with a ListComparisons scope open or not. The scope tests count walks, so the order
 * of comparing, editing and letting go matters in them. The last test uses a JSON round trip to
 * get a document in separate storage, then checks by address what sharingEqualParts takes from the
 * one sent.
 */
#include "model/document/ListChanges.h"
#include "model/document/AppData.h"
#include "model/document/Transaction.h"
#include "platform/JsonReader.h"
#include "platform/JsonWriter.h"

#include <QtCore/QSet>

#include <gtest/gtest.h>

#include <functional>

namespace listChangesTest {

using namespace pennrook::model;

namespace {

// The id and the amount depend on n: charge(4) is "t-4" with amount 14. With n from 0 up no amount
// is below 10, so an edit that sets it to 0 or 1 is sure to make the record unequal.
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

// `change` takes its list by value, so a row can edit freely and the ten charges stay as they were
// for the next row.
struct Case {
    const char* name;
    std::function<TransactionList(TransactionList)> change;
    CommonEnds ends;  // of the ten charges and the change's result
};

// The prefix counts equal records from the start, the suffix those from the end that the prefix
// has not taken, so equal lists give {10, 0} and not {10, 10}. Editing index 4 leaves 0 to 3 and 5
// to 9 equal: {4, 5}. Removing index 6 leaves six before it and three after: {6, 3}. Edits at 2
// and 7 give {2, 2}; the equal records 3 to 6 between them count in neither end.
const QList<Case>& cases()
{
    // In the last row, record 5 is inserted again and the list has eleven records. The prefix
    // takes old records 0 to 5, which leaves four for the suffix, although a walk from the end
    // alone would match five.
    static const QList<Case> table = {
        {"the same list", [](TransactionList l) { return l; }, {10, 0}},
        {"an equal copy in storage of its own",
         [](TransactionList l) {
             // Built record by record, so the records are equal but the storage is not that of
             // `l`; the ends must then come from comparing values.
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
        const auto [prefix, suffix] = before.equalEnds(after);
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ((CommonEnds{prefix, suffix}), c.ends) << c.name;
        EXPECT_EQ(transactionEnds(before, after), c.ends) << c.name;  // no scope open: walked each time
        // Opened inside the loop, so a row starts with no answers kept from the row before.
        ListComparisons scope;
        EXPECT_EQ(transactionEnds(before, after), c.ends) << c.name;
    }
}

TEST(ListChanges, AScopeWalksEachPairOnceAndNeverAnswersForAListChangedSince)
{
    const TransactionList before = charges(10);
    TransactionList after = before;
    // `after` shared the storage of `before` until this edit; from here the two are separate and
    // comparing them takes a walk.
    after.edit(4, [&](auto& t) { t.amount = 99; });
    ListComparisons scope;
    EXPECT_EQ(transactionEnds(before, after), (CommonEnds{4, 5}));
    EXPECT_EQ(transactionEnds(before, after), (CommonEnds{4, 5}));
    // Two questions, one walk: the second answer came from the scope.
    EXPECT_EQ(scope.walks(), 1);
    // The other way round is another question.
    EXPECT_EQ(transactionEnds(after, before), (CommonEnds{4, 5}));
    EXPECT_EQ(scope.walks(), 2);

    // Edited where it stands after it was compared: the scope's copy keeps the old version, so the
    // edited list has storage of its own and is walked again.
    after.edit(8, [&](auto& t) { t.amount = 1; });
    // Indexes 4 and 8 now differ, so the suffix shrinks from five records to the single one at
    // index 9.
    EXPECT_EQ(transactionEnds(before, after), (CommonEnds{4, 1}));
    EXPECT_EQ(scope.walks(), 3);
    // A list made after another one was let go of is never taken for it: the scope holds every
    // list it compared, so no storage it knows is used again while it is open.
    {
        TransactionList once = before;
        once.edit(0, [&](auto& t) { t.amount = 0; });
        EXPECT_EQ(transactionEnds(before, once), (CommonEnds{0, 9}));
    }
    // Made after `once` is gone, with its edit at the other end: an answer kept for `once` would
    // show up here as {0, 9} instead of {9, 0}.
    TransactionList next = before;
    next.edit(9, [&](auto& t) { t.amount = 0; });
    EXPECT_EQ(transactionEnds(before, next), (CommonEnds{9, 0}));
    // Three walks up to the edit of `after`, one for `once` and one for `next`.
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
    // The results are dropped here and below because the walk counts are what is tested.
    transactionEnds(before, after);
    {
        ListComparisons inner;
        // The inner scope starts empty: it walks this pair itself although the outer one has
        // already done so, and then answers the repeat from its own copy.
        transactionEnds(before, after);
        transactionEnds(before, after);
        EXPECT_EQ(inner.walks(), 1);
    }
    transactionEnds(before, after);
    // Still 1: the inner scope's walk was not counted here, and the last question was answered
    // from what the outer scope had kept before the inner one opened.
    EXPECT_EQ(outer.walks(), 1);
}

// Uses operator== as the measure: sameCard, sameCards and sameDocument must agree with it for a
// card changed in its transactions, its own fields, both or neither, before and after the scope
// knows the ends of the transactions.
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
    // The rows separate the ways two cards can relate: same storage, equal records in other
    // storage, a difference at either end of the list, a different length, and a difference
    // outside the transactions. In the last row both differ, so equal fields or equal transactions
    // alone must not decide.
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
        // Index 1 is the edited card; the first one stays equal, so a list comparison has to get
        // past it to find the difference.
        c.edit(after[1]);
        const AppData was = AppData::empty().withCreditLines(before);
        const AppData is = AppData::empty().withCreditLines(after);
        ListComparisons scope;
        // Before the edited card's transactions are walked, and after: the walk answers then.
        for (int walked = 0; walked < 2; ++walked) {
            EXPECT_EQ(sameCard(before.at(1), after.at(1)), before.at(1) == after.at(1)) << c.name << walked;
            EXPECT_EQ(sameCards(before, after), before == after) << c.name << walked;
            EXPECT_EQ(sameDocument(was, is), was == is) << c.name << walked;
            // One card against two: an equal first card must not be enough.
            EXPECT_FALSE(sameCards(before, after.mid(0, 1))) << c.name;
            // `is` is const and stays without the bill, so the second pass starts from the same
            // document. The cards can be equal here while the documents still differ.
            EXPECT_EQ(sameDocument(was, is.withBills({Bill{}})), false) << c.name;
            // Gives the scope the ends for this pair at the end of the first pass, so the second
            // pass runs with them known.
            transactionEnds(before.at(1).transactions, after.at(1).transactions);
        }
        // Both passes together may cost one walk at most. Rows that leave the transactions in
        // shared storage, such as the changed limit, need none.
        EXPECT_LE(scope.walks(), 1) << c.name;
    }
}

namespace {

// A document as an answer from elsewhere holds it: read from its JSON, in storage of its own.
AppData readBack(const AppData& document)
{
    return pennrook::platform::decodeJson<AppData>(pennrook::platform::encodeJson(document).value()).value();
}

// How many transactions of `document` are records of `other`, not equal copies of them.
qsizetype recordsOf(const AppData& other, const AppData& document)
{
    // Holds plain addresses into `other`, which must therefore outlive the set. Both loops bind by
    // reference; a copied `t` would give the address of the copy.
    QSet<const Transaction*> theirs;
    for (const CreditLine& card : other.creditLines)
        for (const Transaction& t : card.transactions) theirs.insert(&t);
    qsizetype n = 0;
    for (const CreditLine& card : document.creditLines)
        for (const Transaction& t : card.transactions) n += theirs.contains(&t);
    return n;
}

CreditLine cardOf(const char* id, int transactions)
{
    CreditLine card;
    card.id = QString::fromUtf8(id);
    card.bankName = QStringLiteral("Bank");
    card.totalLimit = 1000;
    card.createdAt = QStringLiteral("2025-01-01T00:00:00Z");
    TransactionList list;
    for (int i = 0; i < transactions; ++i) {
        Transaction t = charge(i);
        // charge(i) alone would give both cards the ids "t-0" to "t-9". Decoding renames repeated
        // ids, so the document read back would no longer equal the one sent; the card's id in
        // front keeps them apart.
        t.id = QStringLiteral("%1-%2").arg(card.id).arg(i);
        list.append(t);
    }
    card.transactions = list;
    return card;
}

}  // namespace

TEST(ListChanges, AnAnswerHoldsTheStorageOfWhatWasSentWhereverTheyAreEqualAndEqualsItselfStill)
{
    // A long card over several blocks of transactions, a short one, and records of other kinds.
    AppData sent = AppData::empty().withCreditLines({cardOf("long", 600), cardOf("short", 10)});
    QList<Bill> bills;
    for (const char* id : {"water", "power", "phone"}) {
        Bill b;
        b.id = QString::fromUtf8(id);
        b.name = b.id;
        b.category = QStringLiteral("utilities");
        b.amount = 100;
        b.dueDay = 5;
        bills.append(b);
    }
    sent = sent.withBills(bills);
    QList<SpendingEntry> entries;
    for (int i = 0; i < 3; ++i) {
        SpendingEntry e;
        e.id = QStringLiteral("e-%1").arg(i);
        e.category = QStringLiteral("food");
        e.amount = 20.5 + i;
        e.date = QStringLiteral("2025-03-0%1").arg(i + 1);
        entries.append(e);
    }
    sent = sent.withSpendingEntries(entries);
    sent.mainCurrency = QStringLiteral("IDR");

    struct AnswerCase {
        const char* name;
        std::function<void(AppData&)> change;  // what the other side made of the document sent
        qsizetype sentRecords;                  // transactions of the result that are records sent
        bool cardsShared;                       // the result's list of cards is the one sent
        bool billsShared;
    };
    // Changes the long card, which is at index 0 in the documents sent, and puts the list of cards
    // back. The answer then has a list of its own, so these rows expect cardsShared to be false
    // even where most records are shared.
    const auto editLong = [](AppData& d, const std::function<void(TransactionList&)>& edit) {
        auto lines = d.creditLines;
        edit(lines[0].transactions);
        d = d.withCreditLines(lines);
    };
    // The document sent holds 600 + 10 = 610 transactions. Reordering the cards still expects 610,
    // so cards are not matched by position. A changed limit leaves that card's transactions
    // shared, and a changed bill leaves the cards shared.
    const AnswerCase cases[] = {
        {"equal throughout", [](AppData&) {}, 610, true, true},
        {"a partner's card after the cards sent",
         [](AppData& d) { d = d.withCreditLines(d.creditLines + QList{cardOf("partner", 5)}); }, 610, false, true},
        {"one transaction in the middle of the long card changed",
         [&](AppData& d) { editLong(d, [](TransactionList& l) { l.edit(300, [](auto& t) { t.amount = 1; }); }); }, 609,
         false, true},
        {"a transaction added at the end of the long card",
         [&](AppData& d) { editLong(d, [](TransactionList& l) { l.append(charge(900)); }); }, 610, false, true},
        {"the first transaction of the long card left out",
         [&](AppData& d) { editLong(d, [](TransactionList& l) { l.removeFirst(); }); }, 609, false, true},
        {"a transaction added and another changed far apart", [&](AppData& d) {
             // The insert at 10 moves old record 499 to index 500, where the edit hits it. Of the
             // 601 records, 10 before the insert and 100 after the edit are shared. The 490
             // between them are equal to records sent but stay in the answer's storage, hence 110,
             // plus 10 from the short card.
             editLong(d, [](TransactionList& l) {
                 l.insert(10, charge(901));
                 l.edit(500, [](auto& t) { t.description = QStringLiteral("Changed"); });
             });
         }, 110 + 10, false, true},
        {"the cards in the other order",
         [](AppData& d) { d = d.withCreditLines({d.creditLines.at(1), d.creditLines.at(0)}); }, 610, false, true},
        {"the short card left out", [](AppData& d) { d = d.withCreditLines(d.creditLines.mid(0, 1)); }, 600, false, true},
        {"a card's own field changed", [](AppData& d) {
             auto lines = d.creditLines;
             lines[1].totalLimit = 2000;
             d = d.withCreditLines(lines);
         }, 610, false, true},
        {"a bill's amount changed", [](AppData& d) {
             auto list = d.bills;
             list[1].amount = 120;
             d = d.withBills(list);
         }, 610, true, false},
        {"a partner's spending entry added", [](AppData& d) {
             auto list = d.spendingEntries;
             SpendingEntry e;
             e.id = QStringLiteral("partner-entry");
             e.category = QStringLiteral("food");
             e.date = QStringLiteral("2025-03-09");
             e.ownerAccountId = 7;
             list.append(e);
             d = d.withSpendingEntries(list);
         }, 610, true, true},
        {"the main currency changed", [](AppData& d) { d.mainCurrency = QStringLiteral("USD"); }, 610, true, true},
        {"nothing left", [](AppData& d) { d = AppData::empty(); }, 0, false, false},
    };
    for (const AnswerCase& c : cases) {
        AppData answer = readBack(sent);
        c.change(answer);
        // The starting condition: the answer holds no record of `sent`, so whatever is counted
        // below was put there by sharingEqualParts.
        ASSERT_EQ(recordsOf(sent, answer), 0) << c.name;
        // Kept before the move, since `answer` is not to be read after it.
        const AppData expected = answer;
        const AppData shared = sharingEqualParts(std::move(answer), sent);
        EXPECT_EQ(shared, expected) << c.name;
        // Taking over storage must not change how the result compares with the document sent,
        // whether that is equal or not.
        EXPECT_EQ(shared == sent, expected == sent) << c.name;
        EXPECT_EQ(recordsOf(sent, shared), c.sentRecords) << c.name;
        EXPECT_EQ(shared.creditLines.isSharedWith(sent.creditLines), c.cardsShared) << c.name;
        EXPECT_EQ(shared.bills.isSharedWith(sent.bills), c.billsShared) << c.name;
    }
}

}  // namespace listChangesTest
