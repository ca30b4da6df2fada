/*
 * Installs small documents in a store, asks for the figures kept of them, and compares the answers
 * with expected values or with the model's plain functions run on the same input. The fixture pins
 * the day and asks through the store's kept() owner, so an answer depends on the document last
 * installed, the day clock and, for card figures, the shared exchange rates. Most tests ask once
 * to fill what is kept, change one of those inputs, then ask again. Where it matters that nothing
 * was worked out twice, they compare build counts or check that two lists share their data. The
 * loan rows at the end are tested on an object of their own, without a store.
 */
#include "StoreTestSupport.h"

// The figures of the card lines, rewards, loans and bills the pages keep of the store's document,
// found again while it stands and worked out again for what an installed document changed.

#include "currency/FxContext.h"
#include "model/bills/BillsHistory.h"
#include "model/categories/CategoryLooks.h"
#include "model/cards/KeptLineFigures.h"
#include "model/document/CreditLineOperations.h"
#include "model/document/KeptResultsOwner.h"
#include "model/loans/KeptLoanRows.h"
#include "model/rewards/KeptRewardFigures.h"

namespace keptFiguresTest {

using namespace storetest;
using pennrook::model::AppData;
using pennrook::model::calendar::Clock;
using pennrook::model::CreditLine;
using pennrook::model::CreditLineType;
using pennrook::model::Transaction;
using pennrook::model::TransactionList;

namespace {

// Leaves billed and category unset, so whether such a charge is unbilled is decided by its date
// and amount alone. Tests that need the flag or a category set it on the returned value.
Transaction charge(const char* id, const QString& date, double amount = 50)
{
    Transaction t;
    t.id = QString::fromUtf8(id);
    t.date = date;
    t.description = QStringLiteral("Shop");
    t.amount = amount;
    return t;
}

// Cards made here differ only in id, type and transactions. The limit of 10'000 is what the
// remaining amounts are reckoned from: a charge of 400 leaves 9'600. The statement day is what the
// cut-off follows, so a test that changes it moves charges between billed and unbilled.
CreditLine card(const char* id, CreditLineType type, QList<Transaction> transactions)
{
    CreditLine l;
    l.id = QString::fromUtf8(id);
    l.type = type;
    l.bankName = QStringLiteral("Bank");
    l.productName = QStringLiteral("Card");
    l.totalLimit = 10'000;
    l.dueDay = 10;
    l.statementDay = 25;
    l.transactions = TransactionList(std::move(transactions));
    return l;
}

class DerivedFigures : public testsupport::TempHomeTest {
protected:
    void SetUp() override
    {
        device.signIn(QStringLiteral("token"));
        store = device.makeStore();
        // Pins today, so that the cut-offs and fixed dates in the tests give the same answers
        // whatever day they run on. A test that needs a later day sets the clock again on the same
        // store, keeping what was already worked out.
        store->setDayClockForTesting(Clock::atDay(QDate(2025, 3, 10)));
    }
    // Asked as the pages ask: of the store's document, its day and the shared rates.
    bool isUnbilled(const QString& line, const QString& transaction)
    {
        // The document is passed as the store holds it, at the moment of asking. Nothing is cached
        // in the fixture, so a stale answer can only come from what is kept.
        return store->kept().of<pennrook::model::cards::KeptLineFigures>().isUnbilled(store->state(), line, transaction,
                                                                                     store->dayClock());
    }
    pennrook::model::CreditLineFigures creditLineFigures()
    {
        // Takes a fresh snapshot of the rates at each call, which is how a change of rates reaches
        // figures that were already kept.
        return store->kept().of<pennrook::model::cards::KeptLineFigures>().figures(
            store->state(), pennrook::currency::FxContext::shared().snapshot(), store->dayClock());
    }
    // Handed out by reference so that a test can read builds() from the same object that served
    // its figures.
    pennrook::model::rewards::KeptRewardFigures& rewards() { return store->kept().of<pennrook::model::rewards::KeptRewardFigures>(); }
    QList<pennrook::model::bills::BillsHistoryRecord> billsPaidRecords(bool includeLoans)
    {
        // The history takes the document itself, not an optional, so it can't be asked without
        // one. This guard is what gives the empty list once the store's document has been taken
        // away.
        if (!store->state()) return {};
        return store->kept().of<pennrook::model::bills::KeptBillsHistory>().records(
            *store->state(), includeLoans,
            store->kept().of<pennrook::model::loans::KeptLoanRows>().sources(store->dayClock()), {});
    }
    // Declared before the store that is made from it: members are destroyed in reverse order, so
    // the store goes first.
    Device device{QUrl(QStringLiteral("http://127.0.0.1:1"))};
    std::unique_ptr<AppDataStore> store;
};

}  // namespace

// Each charge isolates one rule. Dates are given as offsets from the cut-off, so the table below
// holds without spelling out which date the cut-off is.
TEST_F(DerivedFigures, UnbilledChargesFollowTheCutOffAndTheBilledFlag)
{
    const QDate today(2025, 3, 10);
    // An empty card will do, since only its statement day and type are wanted here and they match
    // those of the card installed below.
    const auto cutoffText = pennrook::model::statementCutoff(card("cc", CreditLineType::creditCard, {}), today);
    // Stops the test before the optional is read on the next line.
    ASSERT_TRUE(cutoffText);
    const QDate cutoff = QDate::fromString(*cutoffText, Qt::ISODate);
    auto day = [&](int offset) { return pennrook::model::calendar::dayKey(cutoff.addDays(offset)); };

    Transaction before = charge("before", day(-5));
    // The cut-off day itself belongs to the closed statement: offset 0 is billed, offset 1 is the
    // first unbilled day.
    Transaction onCutoff = charge("onCutoff", day(0));
    Transaction after = charge("after", day(1));
    Transaction markedOpen = charge("markedOpen", day(-30));
    // An explicit flag wins over the date, both ways: this charge is 30 days before the cut-off
    // and still unbilled, while the one marked billed is dated after it and is not.
    markedOpen.billed = false;
    Transaction markedBilled = charge("markedBilled", day(1));
    markedBilled.billed = true;
    // Dated after the cut-off like the plain charge that does count, so only the amount can keep
    // this one and the zero one out.
    Transaction refund = charge("refund", day(1), -20);
    Transaction zero = charge("zero", day(1), 0);
    Transaction instalment = charge("instalment", day(1));
    // With the date and amount of an ordinary unbilled charge, the category alone excludes it.
    instalment.category = QStringLiteral("installment_payment");
    const CreditLine credit = card("cc", CreditLineType::creditCard,
                                   {before, onCutoff, after, markedOpen, markedBilled, refund, zero, instalment});
    // The same kind of charge on a debit card, where the card's type is the only reason for it not
    // to be unbilled.
    const CreditLine debit = card("dc", CreditLineType::debitCard, {charge("debit", day(1))});
    store->replaceState(AppData::empty().withCreditLines({credit, debit}));

    // The last row asks for an id that no charge has: the answer is a plain false, not an error.
    const struct {
        const char* line;
        const char* transaction;
        bool unbilled;
    } cases[] = {{"cc", "before", false},       {"cc", "onCutoff", false},     {"cc", "after", true},
                 {"cc", "markedOpen", true},    {"cc", "markedBilled", false}, {"cc", "refund", false},
                 {"cc", "zero", false},         {"cc", "instalment", false},   {"dc", "debit", false},
                 {"cc", "nonexistent", false}};
    for (const auto& c : cases)
        EXPECT_EQ(isUnbilled(QString::fromUtf8(c.line), QString::fromUtf8(c.transaction)), c.unbilled)
            << c.transaction;
}

TEST_F(DerivedFigures, UnbilledMarksFollowEditsOfTheCardsAndLaterDays)
{
    // One day before the pinned day. The charge carries no flag, so its mark comes from the date
    // until the edit below sets one.
    const QString yesterday = pennrook::model::calendar::dayKey(QDate(2025, 3, 9));
    CreditLine credit = card("cc", CreditLineType::creditCard, {charge("t", yesterday)});
    store->replaceState(AppData::empty().withCreditLines({credit}));
    EXPECT_TRUE(isUnbilled(QStringLiteral("cc"), QStringLiteral("t")));

    // Edits the test's own card. The store sees the change only when a document holding it is
    // installed on the next line.
    credit.transactions.edit(0, [&](auto& t) { t.billed = true; });
    store->replaceState(AppData::empty().withCreditLines({credit}));
    EXPECT_FALSE(isUnbilled(QStringLiteral("cc"), QStringLiteral("t")));

    // Resetting the flag is not the same as setting it to false: the date decides again, which is
    // why the later day below can turn the answer to billed.
    credit.transactions.edit(0, [&](auto& t) { t.billed.reset(); });
    store->replaceState(AppData::empty().withCreditLines({credit}));
    EXPECT_TRUE(isUnbilled(QStringLiteral("cc"), QStringLiteral("t")));
    // Once a later day's cut-off has passed the charge, the answer of that day says billed.
    store->setDayClockForTesting(Clock::atDay(QDate(2025, 4, 30)));
    // No document was installed since the last question, only the clock moved, so marks kept
    // without regard to the day would still say unbilled.
    EXPECT_FALSE(isUnbilled(QStringLiteral("cc"), QStringLiteral("t")));
}

// The marks of a card read for a document before are taken over only while nothing they were found
// from changed: after every change each charge is marked as the card's cut-off of the day marks it.
TEST_F(DerivedFigures, UnbilledMarksOfEachCardFollowItsOwnChanges)
{
    const QDate today(2025, 3, 10);
    // Installs the cards and compares each answer with one worked out here from the model's own
    // functions. Because the store is the same through the whole test, every call after the first
    // starts from marks kept for the previous list of cards.
    const auto expectMarks = [&](const QList<CreditLine>& lines, const char* when) {
        store->replaceState(AppData::empty().withCreditLines(lines));
        for (const CreditLine& line : lines)
            for (const Transaction& t : line.transactions) {
                bool marked = false;  // a charge of any card with this id marks it
                // Cards can share an id, and the question names only the id, so the expected mark
                // is gathered over the cards with that id which hold the charge. Debit cards add
                // nothing to it.
                for (const CreditLine& same : lines)
                    if (same.id == line.id && same.type == CreditLineType::creditCard && same.transactions.contains(t))
                        marked = marked || pennrook::model::isUnbilled(t, same, pennrook::model::statementCutoff(same, today));
                EXPECT_EQ(isUnbilled(line.id, t.id), marked) << when << ": " << line.id.toStdString() << " " << t.id.toStdString();
            }
    };
    CreditLine first = card("a", CreditLineType::creditCard,
                            {charge("a1", QStringLiteral("2025-03-01")), charge("a2", QStringLiteral("2025-02-20"))});
    CreditLine second = card("b", CreditLineType::creditCard,
                             {charge("b1", QStringLiteral("2025-03-05")), charge("b2", QStringLiteral("2025-02-26"))});
    expectMarks({first, second}, "first document");
    // Only the second card changes here. The first one's marks may be taken over, and both are
    // checked.
    second.transactions.edit(0, [](auto& t) { t.billed = true; });
    expectMarks({first, second}, "a charge of the other card marked billed");
    // The transaction list stays untouched, so a comparison of the lists alone would wrongly keep
    // the old marks.
    first.statementDay = 1;  // the same transactions, another cut-off
    expectMarks({first, second}, "another statement day");
    // Turning the card into a debit card must clear its marks, and turning it back must bring them
    // back, with the transactions the same throughout.
    first.type = CreditLineType::debitCard;
    expectMarks({first, second}, "a card become a debit card");
    first.type = CreditLineType::creditCard;
    expectMarks({first, second}, "a credit card again");
    expectMarks({first}, "the other card taken away");
    // Asked directly because the loops above go over the cards passed in, and this card is no
    // longer among them.
    EXPECT_FALSE(isUnbilled(QStringLiteral("b"), QStringLiteral("b2")));
    // Shares its id with the first card but not its charge, so the marks of both have to be found
    // under "a".
    CreditLine twin = card("a", CreditLineType::creditCard, {charge("t1", QStringLiteral("2025-03-07"))});
    expectMarks({first, twin}, "two cards with one id");
    expectMarks({}, "no cards");
}

// A card of many charges edited a few at a time is followed without reading it all again: its
// marks after each edit are the ones read afresh, also when one id is on several of its charges.
TEST_F(DerivedFigures, UnbilledMarksFollowEditsOfAFewChargesOfALongCard)
{
    const QDate today(2025, 3, 10);
    // The expected marks are gathered in a first pass and compared in a second, since a later
    // charge with the same id can still turn an earlier one's answer to true.
    const auto expectMarks = [&](const CreditLine& line, const char* when) {
        store->replaceState(AppData::empty().withCreditLines({line}));
        const std::optional<QString> cutoff = pennrook::model::statementCutoff(line, today);
        QHash<QString, bool> marked;  // any charge with the id marks it
        for (const Transaction& t : line.transactions) marked[t.id] = marked.value(t.id) || pennrook::model::isUnbilled(t, line, cutoff);
        for (const Transaction& t : line.transactions)
            EXPECT_EQ(isUnbilled(line.id, t.id), marked.value(t.id)) << when << ": " << t.id.toStdString();
        // Checks that an id the card never had stays unmarked after each edit. The id "gone2" used
        // further down is a different one.
        EXPECT_FALSE(isUnbilled(line.id, QStringLiteral("gone"))) << when;
    };
    QList<Transaction> charges;
    for (int i = 0; i < 900; ++i) {
        // Held in a variable so that the bytes constData() points to are still there while
        // charge() copies them.
        const QByteArray id = "c" + QByteArray::number(i);
        // The dates run through 68 days and start over: index 67 gives 2025-03-09, index 68 is
        // back at 2025-01-01. Neighbours in the list therefore differ in date, and the list is not
        // in date order.
        charges.append(charge(id.constData(), QDate(2025, 1, 1).addDays(i % 68).toString(Qt::ISODate)));
    }
    CreditLine line = card("cc", CreditLineType::creditCard, charges);
    expectMarks(line, "the card read whole");
    const qsizetype late = 67;  // 2025-03-09, after the cut-off
    // Makes sure the charge edited next really is unbilled, as marking it billed would otherwise
    // change nothing.
    ASSERT_TRUE(isUnbilled(QStringLiteral("cc"), QStringLiteral("c67")));
    line.transactions.edit(late, [](auto& t) { t.billed = true; });
    expectMarks(line, "a late charge marked billed");
    line.transactions.edit(600, [](auto& t) { t.date = QStringLiteral("2025-03-09"); });
    expectMarks(line, "an early charge moved after the cut-off");
    // Index 601 takes the id of index 600, and 602 does so too, with a late date. Three charges
    // now answer to "c600", while "c601" and "c602" are gone from the card.
    line.transactions.edit(601, [](auto& t) { t.id = QStringLiteral("c600"); });
    line.transactions.edit(602, [](auto& t) { t.id = QStringLiteral("c600"); t.date = QStringLiteral("2025-03-08"); });
    expectMarks(line, "two charges given the id of an unbilled one");
    // "c600" must stay unbilled: index 600 no longer counts, but index 602, dated 2025-03-08,
    // still does. Dropping the id when one of its charges is billed would be wrong.
    line.transactions.edit(600, [](auto& t) { t.billed = true; });
    expectMarks(line, "one of three charges of one id billed");
    // Takes index 602 out of "c600", whose mark now rests on 600 and 601 alone. Under its new id
    // the charge is a refund, which isn't unbilled however late its date.
    line.transactions.edit(602, [](auto& t) { t.id = QStringLiteral("gone2"); t.amount = -5; });
    expectMarks(line, "the last unbilled of them a refund under another id");
    // The first and last positions are edited in one step, so the changed stretch spans the whole
    // list although only two charges differ.
    line.transactions.edit(0, [](auto& t) { t.date = QStringLiteral("2025-03-10"); });
    line.transactions.edit(899, [](auto& t) { t.date = QStringLiteral("2025-03-10"); });
    expectMarks(line, "charges at both ends");
}

TEST_F(DerivedFigures, CardFiguresFollowEditsOfTheCardsButNotOfOtherRecords)
{
    CreditLine credit = card("cc", CreditLineType::creditCard, {charge("t", QStringLiteral("2025-03-01"), 400)});
    store->replaceState(withBills({"a"}).withCreditLines({credit}));
    // The limit of 10'000 less the charge of 400.
    EXPECT_DOUBLE_EQ(creditLineFigures().byID.value(QStringLiteral("cc")).remaining, 9'600);

    // One more bill and the same card: the figure must come out the same for a document that
    // differs only elsewhere.
    store->replaceState(withBills({"a", "b"}).withCreditLines({credit}));
    EXPECT_DOUBLE_EQ(creditLineFigures().byID.value(QStringLiteral("cc")).remaining, 9'600);

    credit.transactions.append(charge("u", QStringLiteral("2025-03-02"), 100));
    store->replaceState(withBills({"a", "b"}).withCreditLines({credit}));
    // 10'000 less 400 and 100. The figure kept for the earlier document would still read 9'600.
    EXPECT_DOUBLE_EQ(creditLineFigures().byID.value(QStringLiteral("cc")).remaining, 9'500);

    store->replaceState(std::nullopt);
    // Without a document there are no cards, and the figures of the last one must not linger.
    EXPECT_TRUE(creditLineFigures().byID.isEmpty());
}

// The rewards page asks for every card's figures at once: the kept ones are handed back, the rest
// worked out (side by side when there are many purchases), and each is the card's own figures for
// the store's day, in the order asked, through edits of one card and a new day.
TEST_F(DerivedFigures, RewardFiguresOfAllCardsAtOnceAreEachCardsFiguresOfTheDay)
{
    QList<CreditLine> cards;
    // Six cards of 700 purchases make 4'200, meant to be enough for the work to be shared out.
    for (int c = 0; c < 6; ++c) {
        QList<Transaction> purchases;
        // Four purchases fall on each day: indexes 0 to 3 on 2025-03-10, and so on back to 174
        // days earlier for index 699.
        for (int i = 0; i < 700; ++i)
            purchases.append(charge(qPrintable(QStringLiteral("t%1").arg(i)),
                                    pennrook::model::calendar::dayKey(QDate(2025, 3, 10).addDays(-i / 4)), 10.07 + i % 113));
        CreditLine line = card(qPrintable(QStringLiteral("cc%1").arg(c)), CreditLineType::creditCard, purchases);
        line.pointsProgram = pennrook::model::PointsProgram{};
        line.pointsProgram->enabled = true;
        // Points and cap differ from card to card, so figures handed back in the wrong order would
        // not match the card at their position.
        line.pointsProgram->pointsPerAmount = 7 + c;
        line.cashbackProgram = pennrook::model::CashbackProgram{};
        line.cashbackProgram->enabled = c % 2 == 0;
        line.cashbackProgram->ratePercent = 1.25;
        line.cashbackProgram->monthlyCap = 30 + c;
        cards.append(line);
    }
    // Checks the list against the plain function for each card, then asks for the card by itself,
    // which must agree with its place in the list. A failing ASSERT leaves only this lambda, and
    // the test goes on after it.
    auto expectEachCardsOwn = [&](const QList<CreditLine>& asked, QDate day) {
        const QList<pennrook::model::rewards::RewardFigures> figures = rewards().of(asked, store->dayClock());
        ASSERT_EQ(figures.size(), asked.size());
        for (qsizetype i = 0; i < asked.size(); ++i) {
            SCOPED_TRACE(asked[i].id.toStdString());
            EXPECT_EQ(figures[i], pennrook::model::rewards::rewardFigures(asked[i], day));
            EXPECT_EQ(rewards().of(asked[i], store->dayClock()), figures[i]);
        }
    };
    store->replaceState(AppData::empty().withCreditLines(cards));
    {
        SCOPED_TRACE("nothing kept");
        expectEachCardsOwn(cards, QDate(2025, 3, 10));
    }
    {
        SCOPED_TRACE("all kept, asked in another order");
        // A part of the cards in a shuffled order: results must follow the order asked, not the
        // order in which they were kept or stand in the document.
        expectEachCardsOwn({cards[4], cards[1], cards[5], cards[0]}, QDate(2025, 3, 10));
    }
    cards[2].transactions.append(charge("late", QStringLiteral("2025-03-10"), 999.99));
    // Cashback was on for cards with an even number only, so switching it on for card 3 is a real
    // change, with its purchases left as they were.
    cards[3].cashbackProgram->enabled = true;
    store->replaceState(AppData::empty().withCreditLines(cards));
    {
        SCOPED_TRACE("two cards changed");
        // Read before asking, so the difference counts just what this change caused. Builds go up
        // by one per card worked out: cards 2 and 3 add two, and the single questions inside the
        // check add none.
        const int builds = rewards().builds();
        expectEachCardsOwn(cards, QDate(2025, 3, 10));
        EXPECT_EQ(rewards().builds(), builds + 2) << "the cards the change left as they were keep their figures";
    }
    store->setDayClockForTesting(Clock::atDay(QDate(2025, 3, 20)));
    {
        SCOPED_TRACE("a later day");
        expectEachCardsOwn(cards, QDate(2025, 3, 20));
    }
}

TEST_F(DerivedFigures, NewExchangeRatesRevalueTheCardFiguresAndAreCounted)
{
    // A reference to the device's own counter, so it can be set back below and read after the
    // rates change.
    int& scheduled = device.effects->widgetSnapshots;
    CreditLine credit = card("cc", CreditLineType::creditCard, {charge("t", QStringLiteral("2025-03-01"), 400)});
    credit.currency = QStringLiteral("USD");
    store->replaceState(AppData::empty().withCreditLines({credit}));
    // Set back after the install, so that the 1 expected later stands for the rates alone.
    scheduled = 0;
    (void)creditLineFigures();
    const auto& kept = store->kept().of<pennrook::model::cards::KeptLineFigures>();
    // Taken after a first question has filled the figures. The next question, with the same
    // document, day and rates, must leave the count as it is.
    const int builds = kept.builds();
    (void)creditLineFigures();
    EXPECT_EQ(kept.builds(), builds);
    // The update works on a copy of the rates and returns it changed. No document is installed
    // here, so the rates are the only reason for the figures to be made again.
    pennrook::currency::FxContext::shared().update([](pennrook::currency::FxRates r) {
        r.own.insert(QStringLiteral("USD"), 16'000);
        return r;
    });
    EXPECT_EQ(store->fxRevision(), 1);
    EXPECT_EQ(scheduled, 1);
    (void)creditLineFigures();
    EXPECT_EQ(kept.builds(), builds + 1) << "worked out again at the new rates";
}

// The bills page's paid history is kept by the store across the page's visits: handed back as it
// was after a change that leaves the payments alone, made again after one that touches them.
TEST_F(DerivedFigures, BillsPaidRecordsAreKeptUntilWhatTheyAreMadeOfChanges)
{
    AppData data = withBills({"power"});
    // Marks the period as paid, which also gives the optional list a value. The edits below append
    // to it without checking.
    data.bills[0].paidPeriods = QList<QString>{QStringLiteral("2025-02-05")};
    pennrook::model::SpendingEntry payment;
    // The payment is matched to the bill's period by this id, made of the bill's id and the
    // period. A card's charge with an id of the same form is matched in the same way further down.
    payment.id = QStringLiteral("bill-power-2025-02-05");
    payment.category = QStringLiteral("utilities");
    payment.amount = 80;
    payment.date = QStringLiteral("2025-02-05");
    data = data.withSpendingEntries({payment});
    store->replaceState(data);

    // Reduces the records to period and amount, so the expected lists stay short and other fields
    // don't enter the comparison.
    const auto amounts = [](const QList<pennrook::model::bills::BillsHistoryRecord>& records) {
        QList<std::pair<QString, double>> out;
        for (const auto& r : records) out.append({r.periodId, r.amount});
        return out;
    };
    using Amounts = QList<std::pair<QString, double>>;
    // Kept in a variable so that its data lives on for the check below that the very same list is
    // handed back.
    const auto first = billsPaidRecords(false);
    EXPECT_EQ(amounts(first), (Amounts{{"2025-02-05", 80}}));

    // A change elsewhere in the document: the very same list.
    AppData other = data;
    other.featuredGoalId = QStringLiteral("goal");
    store->replaceState(other);
    // Stronger than equal contents: a list made again with the same records would fail here.
    EXPECT_TRUE(billsPaidRecords(false).isSharedWith(first));

    const struct {
        const char* change;
        // Takes the document by value, so a case changes its own copy and the next one starts from
        // the same data.
        std::function<AppData(AppData)> edit;
        Amounts expected;
    } cases[] = {
        {"the payment's amount",
         [](AppData d) {
             QList<pennrook::model::SpendingEntry> entries = d.spendingEntries;
             entries[0].amount = 95;
             return d.withSpendingEntries(entries);
         },
         {{"2025-02-05", 95}}},
        {"a period marked paid",
         [](AppData d) {
             QList<pennrook::model::Bill> bills = d.bills;
             // This period has no payment entry, so its record shows 100 instead of a paid amount.
             bills[0].paidPeriods->append(QStringLiteral("2025-03-05"));
             return d.withBills(bills);
         },
         {{"2025-02-05", 80}, {"2025-03-05", 100}}},
        {"the bill gone", [](AppData d) { return d.withBills({}); }, {}},
        {"a period paid on a card",
         [](AppData d) {
             QList<pennrook::model::Bill> bills = d.bills;
             bills[0].paidPeriods->append(QStringLiteral("2025-03-05"));
             return d.withBills(bills).withCreditLines(
                 {card("cc", CreditLineType::creditCard, {charge("bill-power-2025-03-05", QStringLiteral("2025-03-05"), 70)})});
         },
         {{"2025-02-05", 80}, {"2025-03-05", 70}}},
    };
    for (const auto& c : cases) {
        // Goes back to the common document and asks once, so each case tests the step from a
        // filled history to a changed one, not a first build.
        store->replaceState(data);
        (void)billsPaidRecords(false);
        store->replaceState(c.edit(data));
        EXPECT_EQ(amounts(billsPaidRecords(false)), c.expected) << c.change;
    }

    // From a card's charge to the charge changed, to the card gone: each list a change replaces is
    // read again.
    AppData charged = cases[3].edit(data);
    store->replaceState(charged);
    EXPECT_EQ(amounts(billsPaidRecords(false)), (Amounts{{"2025-02-05", 80}, {"2025-03-05", 70}}));
    QList<CreditLine> lines = charged.creditLines;
    lines[0].transactions.edit(0, [](pennrook::model::Transaction& t) { t.amount = 75; });
    store->replaceState(charged.withCreditLines(lines));
    EXPECT_EQ(amounts(billsPaidRecords(false)), (Amounts{{"2025-02-05", 80}, {"2025-03-05", 75}}));
    // The period is still marked paid on the bill, so its record stays. Only the amount goes from
    // the charge's 75 back to 100.
    store->replaceState(charged.withCreditLines({}));
    EXPECT_EQ(amounts(billsPaidRecords(false)), (Amounts{{"2025-02-05", 80}, {"2025-03-05", 100}}));

    store->replaceState(std::nullopt);
    EXPECT_TRUE(billsPaidRecords(false).isEmpty());
}

}  // namespace keptFiguresTest

namespace keptFiguresTest {

// A plan without a first month starts at its next due date, so its rows depend on the day: the
// cache must not hand yesterday's rows out, nor the rows of the plan as it was before an edit.
TEST(InstallmentRowsCache, FollowsThePlanAndTheDay)
{
    // No first month is set, which is what ties the rows to the day they are asked for.
    pennrook::model::Installment plan;
    plan.id = QStringLiteral("phone");
    plan.totalAmount = 3'000'000;
    plan.remainingBalance = 3'000'000;
    plan.monthlyInstallment = 1'000'000;
    plan.remainingMonths = 3;
    plan.dueDay = 15;
    pennrook::model::loans::KeptLoanRows caches;
    const Clock march = Clock::atDay(QDate(2025, 3, 10));
    const auto first = caches.installmentRows(plan, march);
    // Three payments of 1'000'000 cover the balance of 3'000'000. The ASSERT also guards the
    // reading of the first row.
    ASSERT_EQ(first.size(), 3);
    EXPECT_EQ(first.first().date, QStringLiteral("2025-03-15"));
    EXPECT_EQ(caches.installmentRows(plan, march), first);

    // The edited plan keeps its id, so rows looked up by id alone would be those of the old plan.
    pennrook::model::Installment edited = plan;
    edited.monthlyInstallment = 1'500'000;
    // 3'000'000 at 1'500'000 a month is paid off in two rows, even though remainingMonths still
    // says 3.
    EXPECT_EQ(caches.installmentRows(edited, march).size(), 2);

    // The same plan, ten days later: on 20 March the 15th has passed, so the first row moves to 15
    // April.
    const auto april = caches.installmentRows(edited, Clock::atDay(QDate(2025, 3, 20)));
    EXPECT_EQ(april.first().date, QStringLiteral("2025-04-15"));
}

}  // namespace keptFiguresTest
