#include "model/bills/BillBrand.h"
#include "model/bills/BillsCalendar.h"
#include "model/bills/BillsHistory.h"
#include "model/categories/CategoryStyle.h"
#include "locale/DateNames.h"
#include "locale/FigureTexts.h"
#include "model/calendar/Clock.h"
#include "model/document/AppData.h"
#include "model/document/RecordDeletions.h"
#include "model/spending/SpendingDisplay.h"
#include "locale/LanguageStore.h"
#include "locale/Localize.h"
#include "sample/SampleDocument.h"

#include <gtest/gtest.h>

#include <QtCore/QHash>

#include <algorithm>
#include <functional>
#include <random>

namespace billsHistoryTest {

using namespace pennrook::model;
using pennrook::locale::AppLanguage;
using bills::BillsHistoryRecord;

namespace {

// Fixed so that results tied to the current month or to days left do not move with the machine's
// date. With 10 March 2026 the month list starts at "2026-03" and a bill due on the 12th has 2
// days left.
const calendar::Clock kHistoryToday = calendar::Clock::atDay(QDate(2026, 3, 10));

// Makes a record directly, without a document or a bill, for the tests of what is read from
// records. The period is taken as plain text and not checked, so a test can pass a malformed one
// such as "2025-03-". The brand is null.
BillsHistoryRecord paid(const char* category, double amount, const char* period, const char* name = "x")
{
    return {QString::fromLatin1(category), amount, QString::fromLatin1(period), QString::fromLatin1(name), nullptr,
            QStringLiteral("tag.fill")};
}

// The first function finds a brand for a name, the second tells whether recognition is switched
// off for a bill id. Here the first finds nothing, so records come out with a null brand whatever
// the second answers.
const bills::BillBrandLookup kNoBrands{[](const QString&) -> const bills::BillBrand* { return nullptr; },
                                [](const QString&) { return false; }};

// The periods are the bill's paid marks, and the history gives one record for each of them in this
// order. The name is a brand the catalogue knows, so a test can turn recognition on by passing
// another lookup, with the same bill.
Bill historyBill(const char* id, double amount, QList<QString> periods)
{
    Bill b;
    b.id = QString::fromLatin1(id);
    b.name = QStringLiteral("Netflix");
    b.category = QStringLiteral("subscriptions");
    b.amount = amount;
    b.dueDay = 5;
    b.paidPeriods = std::move(periods);
    return b;
}

// Gives each loan an empty schedule, so no loan can add a record. Tests that need loan rows pass
// their own sources instead.
const loans::LoanRowSources kNoLoanRows{[](const Mortgage&) { return QList<loans::MortgageMonthlyRow>{}; },
                                 [](const Installment&) { return QList<loans::InstallmentMonthlyRow>{}; }};

}  // namespace

// Each paid period counts with the amount its payment record holds, whether a manual entry or a
// card charge, so a later edit of the bill's amount leaves past totals alone; a period without a
// record counts at the bill's present amount.
TEST(BillsHistory, PaidPeriodsTakeTheirAmountFromThePaymentRecord)
{
    // The three periods cover the three sources of an amount: January has a manual entry, February
    // a card charge, March no record at all. The three amounts differ, so a mix-up of sources
    // shows.
    AppData d;
    d.bills = {historyBill("B", 150'000, {"2026-01-05", "2026-02-05", "2026-03-05"})};
    d.spendingEntries = {SpendingEntry{}};
    d.spendingEntries[0].id = QStringLiteral("bill-B-2026-01-05");
    d.spendingEntries[0].amount = 100'000;
    d.creditLines = {CreditLine{}};
    d.creditLines[0].transactions = {Transaction{}};
    // A line's transactions are changed through edit with an index and a function, unlike the
    // spending entries above, which are written to in place.
    d.creditLines[0].transactions.edit(0, [&](auto& t) { t.id = QStringLiteral("bill-B-2026-02-05"); });
    d.creditLines[0].transactions.edit(0, [&](auto& t) { t.amount = 120'000; });

    const QList<BillsHistoryRecord> records = bills::billsHistoryRecords(d, false, kNoLoanRows, {}, kNoBrands);
    ASSERT_EQ(records.size(), 3);
    EXPECT_EQ(records[0].amount, 100'000);
    EXPECT_EQ(records[1].amount, 120'000);
    EXPECT_EQ(records[2].amount, 150'000);
    EXPECT_EQ(records[2].periodId, "2026-03-05");
    EXPECT_EQ(records[2].name, "Netflix");
    EXPECT_EQ(records[2].category, "subscriptions");
    // A key of four digits asks for a whole year: 100'000 + 120'000 + 150'000 = 370'000.
    EXPECT_EQ(bills::billsPeriodSummary(records, QStringLiteral("2026"), AppLanguage::en).total, 370'000);

    // Brand recognition follows the lookup and its per-bill switch.
    const bills::BillBrand* netflix = bills::BillBrand::match(QStringLiteral("Netflix"));
    // An assertion that stops the test: if the catalogue did not know the name, the next
    // comparison would be null against null and pass without proving anything.
    ASSERT_NE(netflix, nullptr);
    const bills::BillBrandLookup catalogue{&bills::BillBrand::match, [](const QString&) { return false; }};
    EXPECT_EQ(bills::billsHistoryRecords(d, false, kNoLoanRows, {}, catalogue)[0].brand, netflix);
    // Recognition is switched off for the one bill id "B". The name still matches the catalogue,
    // so a null brand here can come only from the switch.
    const bills::BillBrandLookup off{&bills::BillBrand::match, [](const QString& id) { return id == u"B"; }};
    EXPECT_EQ(bills::billsHistoryRecords(d, false, kNoLoanRows, {}, off)[0].brand, nullptr);
}

// A period's payment record is the one whose id is exactly "bill-<bill id>-<period>", the last met
// when there are several (card charges before manual entries), however the ids look and whatever
// order the records and the marks are in.
TEST(BillsHistory, PaymentRecordsAreFoundByTheirExactIds)
{
    // Far longer than the other ids, to show that the length of a bill's id sets no limit on
    // finding its record.
    const QString longId(300, u'L');
    Bill longBill = historyBill("L", 5, {"2026-01-05"});
    longBill.id = longId;
    AppData d;
    // The first two ids have the same length and the same first and last four characters, so a
    // comparison of lengths and ends alone would confuse them. Two bills share the id "D", and
    // both must find the same payment. "2026-02-xx" is as long as a date but is none: a period is
    // matched as text.
    d.bills = {historyBill("abcdXXXX12345678", 1, {"2026-03-05", "2026-02-05", "2026-01-05"}),  // newest first
               historyBill("abcdYYYY12345678", 2, {"2026-01-05", "2026-02-05"}),  // the same ends as the first
               historyBill("D", 3, {"2026-01-05"}), historyBill("D", 4, {"2026-01-05", "2026-02-xx"}), longBill};
    const auto entry = [](const QString& id, double amount) {
        SpendingEntry e;
        e.id = id;
        e.amount = amount;
        return e;
    };
    // The last four entries are near misses that must pay nothing: a bill that does not exist, a
    // period not marked paid, one character too many at the end, and a bill id one character
    // short. Their amounts, 996 to 999, would stand out if one were taken.
    d.spendingEntries = {entry("bill-abcdXXXX12345678-2026-03-05", 30), entry("bill-abcdXXXX12345678-2026-01-05", 10),
                         entry("bill-abcdXXXX12345678-2026-02-05", 20), entry("bill-abcdYYYY12345678-2026-02-05", 201),
                         entry("bill-D-2026-01-05", 300), entry("bill-D-2026-01-05", 301),
                         entry("bill-D-2026-02-xx", 302), entry("bill-" + longId + "-2026-01-05", 500),
                         entry("bill-Z-2026-01-05", 999), entry("bill-abcdXXXX12345678-2026-01-06", 998),
                         entry("bill-abcdYYYY12345678-2026-01-05x", 997), entry("bill-abcdYYYY1234567-2026-01-05", 996)};
    d.creditLines = {CreditLine{}};
    d.creditLines[0].transactions = {Transaction{}};
    // The same id as the manual entry of 201. Both are met, the charge first, so the entry's 201
    // must replace the charge's 200.
    d.creditLines[0].transactions.edit(0, [&](auto& t) { t.id = QStringLiteral("bill-abcdYYYY12345678-2026-02-05"); });
    d.creditLines[0].transactions.edit(0, [&](auto& t) { t.amount = 200; });

    QList<double> amounts;
    for (const BillsHistoryRecord& r : bills::billsHistoryRecords(d, false, kNoLoanRows, {}, kNoBrands)) amounts.append(r.amount);
    // In the order of the bills, then of each bill's marks. 30, 20, 10 follow the first bill's
    // newest-first marks; 2 is the second bill's own amount, as only near misses exist for its
    // January; 301 comes twice because both "D" bills take the later of 300 and 301.
    EXPECT_EQ(amounts, (QList<double>{30, 20, 10, 2, 201, 301, 301, 302, 500}));
}

// Whatever order a bill's payment records stand in (oldest or newest first, shuffled, the same
// period recorded twice), each period takes the amount of the last record met with its id.
TEST(BillsHistory, PaymentRecordsInAnyOrderTheLastMetWins)
{
    // The bill itself costs 99, so 99 in the expected list means that no record was found for that
    // period. The bill's marks always run oldest first; only the order of the entries varies.
    struct Case {
        const char* what;
        QList<std::pair<const char*, double>> entries;  // period, amount, in list order
        QList<double> expected;                         // for the periods 01, 02, 03
    };
    // For example, "newest first, the newest twice" has 30 and then 31 for March, 2 for February
    // and nothing for January, which gives 99, 2, 31. A search that stopped at its first match
    // would give 30 for March.
    const QList<Case> cases = {
        {"oldest first", {{"01", 1}, {"02", 2}, {"03", 3}}, {1, 2, 3}},
        {"newest first", {{"03", 3}, {"02", 2}, {"01", 1}}, {1, 2, 3}},
        {"newest first, a period twice", {{"03", 3}, {"02", 20}, {"02", 21}, {"01", 1}}, {1, 21, 3}},
        {"newest first, the newest twice", {{"03", 30}, {"03", 31}, {"02", 2}}, {99, 2, 31}},
        {"oldest first, a period twice", {{"01", 10}, {"01", 11}, {"02", 2}}, {11, 2, 99}},
        {"shuffled, a period twice", {{"02", 20}, {"03", 3}, {"01", 1}, {"02", 21}}, {1, 21, 3}},
        {"one period only, three times", {{"02", 20}, {"02", 21}, {"02", 22}}, {99, 22, 99}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AppData d;
        d.bills = {historyBill("B", 99, {"2026-01-05", "2026-02-05", "2026-03-05"})};
        for (const auto& [period, amount] : c.entries) {
            SpendingEntry e;
            // The case holds only the month, so "02" becomes "bill-B-2026-02-05", which ends in
            // the period marked on the bill.
            e.id = QStringLiteral("bill-B-2026-%1-05").arg(QLatin1String(period));
            e.amount = amount;
            d.spendingEntries.append(e);
        }
        QList<double> amounts;
        for (const BillsHistoryRecord& r : bills::billsHistoryRecords(d, false, kNoLoanRows, {}, kNoBrands))
            amounts.append(r.amount);
        EXPECT_EQ(amounts, c.expected);
        // A new memo for each case, so its answer is worked out from this document and not left
        // over from the case before.
        bills::KeptBillsHistory memo;
        EXPECT_EQ(memo.records(d, false, kNoLoanRows, {}, kNoBrands), bills::billsHistoryRecords(d, false, kNoLoanRows, {}, kNoBrands));
    }
}

// On a book of tens of thousands of card charges, with years of payments in cards and manual
// entries in every order, the history and the page's memo both give each period the amount of the
// last record of its id (cards in order, then the manual entries), as a plain lookup by id does.
TEST(BillsHistory, LargeBookPaymentsAsAPlainLookupFindsThem)
{
    pennrook::sample::DocumentShape shape;
    shape.bills = 0;
    AppData d = pennrook::sample::generateDocument(shape);
    // A fixed seed, so runs with the same standard library build the same document and a failure
    // can be repeated.
    std::mt19937 random(7);
    QList<Bill> billList;
    QList<SpendingEntry> entries = d.spendingEntries;
    QList<CreditLine> lines = d.creditLines;
    for (int i = 0; i < 60; ++i) {
        Bill b = historyBill("", 1'000 + i, {});
        // From "bill0" to "bill2183", so one to four digits follow the word. The id itself begins
        // with "bill", which gives record ids such as "bill-bill37-2025-03-05".
        b.id = QStringLiteral("bill%1").arg(i * 37);  // ids of several lengths
        QList<QString> periods;
        // 48 months counting back from March 2025, so the marks reach April 2021 and start out
        // newest first.
        for (int back = 0; back < 48; ++back) {
            const QDate month = QDate(2025, 3, 5).addMonths(-back);
            periods.append(calendar::dayKey(month));
        }
        // The remainder of i by 4 picks the order: 0 leaves marks and records newest first, 1
        // turns both round, 2 shuffles both together, and 3 shuffles only the records, so that
        // their order no longer follows the marks.
        if (i % 4 == 1) std::reverse(periods.begin(), periods.end());
        if (i % 4 == 2) std::shuffle(periods.begin(), periods.end(), random);
        QList<QString> recorded = periods;
        if (i % 4 == 3) std::shuffle(recorded.begin(), recorded.end(), random);
        // Of the 48 periods, 7 are skipped (k = 3, 10, 17 and so on to 45). Periods 5, 16 and 27
        // are recorded twice; 38 would be too, but it is among those skipped. That leaves 41
        // periods with 44 records for each bill.
        for (qsizetype k = 0; k < recorded.size(); ++k) {
            if (k % 7 == 3) continue;  // no record: the bill's own amount
            const QString id = QStringLiteral("bill-") + b.id + QLatin1Char('-') + recorded[k];
            const double amount = 100 * i + k;
            const int times = k % 11 == 5 ? 2 : 1;  // some recorded twice
            for (int t = 0; t < times; ++t) {
                // Spreads the records over both kinds of list. The two records of a doubled period
                // have neighbouring sums, so they are either one entry and one charge, in either
                // order of making, or two charges, and never two entries.
                if ((i + k + t) % 3 == 0) {
                    SpendingEntry e;
                    e.id = id;
                    e.amount = amount + t;
                    // The + 1 lets an entry land at the end as well, and keeps the divisor above
                    // zero when the list is empty.
                    entries.insert(qsizetype(random() % quint32(entries.size() + 1)), e);
                } else {
                    Transaction charge;
                    charge.id = id;
                    // The half marks an amount as coming from a card, so a wrong result tells at
                    // once which kind of list it was taken from.
                    charge.amount = amount + 0.5 + t;
                    // Needs a generated document with at least one credit line, since the
                    // remainder is taken by their number.
                    CreditLine& line = lines[qsizetype(random() % quint32(lines.size()))];
                    line.transactions.insert(qsizetype(random() % quint32(line.transactions.size() + 1)), charge);
                }
            }
        }
        // The marks keep their own order even where the records were shuffled apart from them; the
        // expected list below is built in the order of the marks.
        b.paidPeriods = periods;
        billList.append(b);
    }
    d = d.withBills(billList).withSpendingEntries(entries).withCreditLines(lines);

    // The reference answer. Inserting a key again replaces its value, so walking the cards first
    // and the entries last leaves the last record met for every id, with a manual entry winning
    // over any charge.
    QHash<QString, double> byId;
    for (const CreditLine& line : d.creditLines)
        for (const Transaction& t : line.transactions) byId.insert(t.id, t.amount);
    for (const SpendingEntry& e : d.spendingEntries) byId.insert(e.id, e.amount);
    QList<BillsHistoryRecord> expected;
    for (const Bill& b : d.bills)
        for (const QString& period : *b.paidPeriods)
            expected.append({b.category, byId.value(QStringLiteral("bill-") + b.id + QLatin1Char('-') + period, b.amount),
                             period, b.name, nullptr, QString()});

    const QList<BillsHistoryRecord> records = bills::billsHistoryRecords(d, false, kNoLoanRows, {}, kNoBrands);
    // Stops here on a different length, as the loop below uses one index for both lists.
    ASSERT_EQ(records.size(), expected.size());
    for (qsizetype i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(i);
        // Compared field by field, because the expected records leave the icon empty while the
        // real ones carry the category's.
        EXPECT_EQ(records[i].periodId, expected[i].periodId);
        EXPECT_EQ(records[i].amount, expected[i].amount);
    }
    bills::KeptBillsHistory memo;
    EXPECT_EQ(memo.records(d, false, kNoLoanRows, {}, kNoBrands), records);
}

// The page's memo hands back the last records while the document's lists are unchanged, and builds
// them again when a payment, a bill, the loans switch or a bill's look changes.
TEST(BillsHistory, RecordsMemoFollowsWhatTheRecordsAreMadeOf)
{
    AppData d;
    d.bills = {historyBill("B", 150'000, {"2026-01-05", "2026-02-05"})};
    d.spendingEntries = {SpendingEntry{}};
    d.spendingEntries[0].id = QStringLiteral("bill-B-2026-01-05");
    d.spendingEntries[0].amount = 100'000;
    bills::KeptBillsHistory memo;
    const QList<BillsHistoryRecord> first = memo.records(d, false, kNoLoanRows, {}, kNoBrands);
    EXPECT_EQ(first, bills::billsHistoryRecords(d, false, kNoLoanRows, {}, kNoBrands));
    // Differs from d only in a list the history does not read. isSharedWith asks whether both
    // lists hold the same memory, which an equal list built again would fail; comparing the values
    // could not tell the two apart.
    const AppData untouched = d.withAssets({});
    EXPECT_TRUE(memo.records(untouched, false, kNoLoanRows, {}, kNoBrands).isSharedWith(first));

    // The edit is made on a copy of the list, so d keeps its 100'000. That is why asking with d
    // again below must bring back the first records and not the 90'000.
    QList<SpendingEntry> entries = d.spendingEntries;
    entries[0].amount = 90'000;
    const AppData edited = d.withSpendingEntries(entries);
    EXPECT_EQ(memo.records(edited, false, kNoLoanRows, {}, kNoBrands)[0].amount, 90'000);
    EXPECT_EQ(memo.records(d, false, kNoLoanRows, {}, kNoBrands), first) << "an equal document again";

    Mortgage home;
    home.id = QStringLiteral("home");
    home.propertyName = QStringLiteral("Home");
    AppData withLoan = d;
    withLoan.mortgages = {home};
    SpendingEntry payment;
    // A loan payment's record is named by the loan's id and the schedule row's id, here "home" and
    // "m1". Without it the paid row would not count in the history.
    payment.id = QStringLiteral("mortgage-home-m1");
    withLoan.spendingEntries.append(payment);
    loans::MortgageMonthlyRow row;
    row.id = QStringLiteral("m1");
    row.paid = true;
    row.date = QStringLiteral("2026-02-10");
    // Holds the row by reference, so changing the row's amount further down changes what this
    // source returns while the document stays the same. The memo has to notice that from the rows
    // alone.
    const loans::LoanRowSources rows{[&](const Mortgage&) { return QList{row}; },
                              [](const Installment&) { return QList<loans::InstallmentMonthlyRow>{}; }};
    // Two bill periods with loans off; the loan's paid row makes the third once they are on.
    EXPECT_EQ(memo.records(withLoan, false, rows, {}, kNoBrands).size(), 2);
    EXPECT_EQ(memo.records(withLoan, true, rows, {}, kNoBrands).size(), 3);
    row.amount = 5;
    // Loan records come after the bills' records, so the last one is the mortgage's.
    EXPECT_EQ(memo.records(withLoan, true, rows, {}, kNoBrands).last().amount, 5) << "new schedule rows";

    const bills::BillBrandLookup catalogue{&bills::BillBrand::match, [](const QString&) { return false; }};
    EXPECT_NE(memo.records(withLoan, true, rows, {}, catalogue)[0].brand, nullptr) << "brand switched back on";

    // A symbol chosen for the bills' category is a new look.
    categories::CategoryLooks looks;
    // The key holds the kind together with the category, so the symbol is chosen for the expense
    // category. Only the looks differ between the two asks below, and the second must not return
    // the icon kept from the first.
    looks.icons.insert(categories::categoryIconOverrideKey(categories::CategoryKind::expense, QStringLiteral("subscriptions")),
                       QStringLiteral("tv.fill"));
    EXPECT_EQ(memo.records(d, false, kNoLoanRows, {}, kNoBrands)[0].icon,
              categories::categoryIcon(categories::CategoryKind::expense, QStringLiteral("subscriptions"), {}));
    EXPECT_EQ(memo.records(d, false, kNoLoanRows, looks, kNoBrands)[0].icon, QStringLiteral("tv.fill"));
}

// The memo looks for payment records again only in the lists a change replaced; through a run of
// changes (to a card's charges, its line, the manual entries, the bills and their ids' lengths, the
// lines' order) each answer is the one worked out afresh.
TEST(BillsHistory, RecordsMemoFindsThePaymentsOfEveryChangedList)
{
    const auto charge = [](const char* id, double amount) {
        Transaction t;
        t.id = QString::fromLatin1(id);
        t.amount = amount;
        return t;
    };
    AppData d;
    d.bills = {historyBill("B", 150'000, {"2026-01-05", "2026-02-05", "2026-03-05"}),
               historyBill("Long", 40'000, {"2026-02-05"})};
    d.creditLines = {CreditLine{}, CreditLine{}};
    // The first charge has an id that is not in the form of a bill payment and stands ahead of one
    // that is, so payments are looked for among other records too.
    d.creditLines[0].transactions = {charge("plain-record-id-of-eighteen", 1), charge("bill-B-2026-01-05", 110'000)};
    d.creditLines[1].transactions = {charge("bill-Long-2026-02-05", 41'000)};
    d.spendingEntries = {SpendingEntry{}};
    d.spendingEntries[0].id = QStringLiteral("bill-B-2026-02-05");
    d.spendingEntries[0].amount = 120'000;
    const AppData start = d;

    // Each change is applied to the document the earlier ones left, so their order matters and the
    // positions they use hold only in this order.
    struct Change {
        const char* what;
        std::function<void(AppData&)> apply;
    };
    const QList<Change> changes = {
        {"a charge's amount on one card",
         [&](AppData& a) { a.creditLines[0].transactions.edit(1, [](Transaction& t) { t.amount = 111'000; }); }},
        {"a payment charged to the other card",
         [&](AppData& a) { a.creditLines[1].transactions.append(charge("bill-B-2026-03-05", 130'000)); }},
        {"a manual entry's amount",
         [&](AppData& a) {
             // Replaces the whole list through withSpendingEntries, where the card changes edit
             // the document's own lists in place; the memo must follow both ways.
             QList<SpendingEntry> entries = a.spendingEntries;
             entries[0].amount = 121'000;
             a = a.withSpendingEntries(entries);
         }},
        {"a bill paid for one more period", [&](AppData& a) { a.bills[1].paidPeriods->append(QStringLiteral("2026-03-05")); }},
        {"a bill whose id is of a new length",
         [&](AppData& a) {
             a.bills.append(historyBill("Eighteen", 9, {"2026-03-05"}));
             a.creditLines[0].transactions.append(charge("bill-Eighteen-2026-03-05", 8));
         }},
        {"a bill of that length whose record was there before",
         [&](AppData& a) { a.bills.append(historyBill("plain-reco", 7, {"2026-03-05"})); }},
        {"the lines in the other order", [&](AppData& a) { std::swap(a.creditLines[0], a.creditLines[1]); }},
        {"a line gone", [&](AppData& a) { a.creditLines.removeFirst(); }},
        {"a line's record renamed to another period",
         [&](AppData& a) { a.creditLines[0].transactions.edit(1, [](Transaction& t) { t.id = QStringLiteral("bill-B-2026-03-05"); }); }},
    };
    // As the store keeps it, told of each change as it is made (and letting go of the lists the
    // change replaced), and asked only.
    for (const bool told : {false, true}) {
        SCOPED_TRACE(told ? "told of each change" : "asked only");
        // Both rounds begin from the same document with an empty memo, so they go through the same
        // changes and neither can lean on what the other kept.
        d = start;
        bills::KeptBillsHistory memo;
        // Fills the memo before the first change, so that there is something kept that could be
        // out of date.
        EXPECT_EQ(memo.records(d, false, kNoLoanRows, {}, kNoBrands), bills::billsHistoryRecords(d, false, kNoLoanRows, {}, kNoBrands));
        for (const Change& change : changes) {
            SCOPED_TRACE(change.what);
            change.apply(d);
            // Told after the change and before the next ask. The round without this call shows
            // that the records come out right either way.
            if (told) memo.followDocument(d);
            EXPECT_EQ(memo.records(d, false, kNoLoanRows, {}, kNoBrands), bills::billsHistoryRecords(d, false, kNoLoanRows, {}, kNoBrands));
        }
        // The last change shows: the renamed record now pays March.
        const QList<BillsHistoryRecord> last = memo.records(d, false, kNoLoanRows, {}, kNoBrands);
        // Three periods of "B", two of "Long" and one for each of the two bills added on the way
        // make seven.
        ASSERT_EQ(last.size(), 7);
        // The charge of 130'000 for March left with the removed line. The remaining line's January
        // charge, raised to 111'000 by the first change, was then renamed to March, so March now
        // counts 111'000.
        EXPECT_EQ(last[2].amount, 111'000);
    }
}

// A paid mortgage row enters the history only if a payment with its id is recorded, and an
// instalment row only if its paid state is not merely implied. With loans switched off none of
// them appear.
TEST(BillsHistory, LoanRecordsOnlyWithLoansShown)
{
    AppData d;
    d.bills = {historyBill("B", 1, {"2026-03-05"})};
    Mortgage home;
    home.id = QStringLiteral("home");
    home.propertyName = QStringLiteral("Home");
    Installment plan;
    plan.id = QStringLiteral("plan");
    plan.name = QStringLiteral("Phone");
    d.mortgages = {home};
    d.installments = {plan};
    loans::MortgageMonthlyRow paidRow;
    paidRow.id = QStringLiteral("m2");
    paidRow.date = QStringLiteral("2026-02-12");
    paidRow.amount = 7'000;
    paidRow.paid = true;
    CreditLine card;
    card.id = QStringLiteral("card");
    Transaction payment;
    // Matches row "m2" alone. The charge is given no amount: the 7'000 expected below is that of
    // the schedule row.
    payment.id = QStringLiteral("mortgage-home-m2");
    card.transactions = {payment};
    d.creditLines = {card};
    // Paid before the loan was followed here: no payment of it was recorded, in spending or here.
    loans::MortgageMonthlyRow paidBefore = paidRow;
    paidBefore.id = QStringLiteral("m1");
    paidBefore.date = QStringLiteral("2026-01-12");
    // Two paid instalment rows that differ in how they became paid: the implied one must be left
    // out, the ticked one counted, though no payment is recorded for it.
    loans::InstallmentMonthlyRow implied;
    implied.paid = true;
    implied.impliedPaid = true;
    loans::InstallmentMonthlyRow ticked;
    ticked.date = QStringLiteral("2026-02-20");
    ticked.amount = 500;
    ticked.paid = true;
    // Three mortgage rows: one paid without a record, one paid with a record, and one left at its
    // defaults. Only the middle one may come through.
    const loans::LoanRowSources rows{[&](const Mortgage&) { return QList{paidBefore, paidRow, loans::MortgageMonthlyRow{}}; },
                              [&](const Installment&) { return QList{implied, ticked}; }};
    EXPECT_EQ(bills::billsHistoryRecords(d, false, rows, {}, kNoBrands).size(), 1);
    const QList<BillsHistoryRecord> records = bills::billsHistoryRecords(d, true, rows, {}, kNoBrands);
    // One bill period, one mortgage row and one instalment row, in that order.
    ASSERT_EQ(records.size(), 3);
    // The row's date becomes the period, and the property's name the record's name.
    EXPECT_EQ(records[1], (BillsHistoryRecord{"Mortgage", 7'000, "2026-02-12", "Home", nullptr, "house.fill"}));
    EXPECT_EQ(records[2], (BillsHistoryRecord{"Installment", 500, "2026-02-20", "Phone", nullptr, "clock.arrow.circlepath"}));
}

// Deleting a paid bill takes its payments out of Bills' history, and they stay in Spending: the
// confirmation says where they stay.
TEST(BillsHistory, ADeletedBillsPaymentsLeaveTheTotalPaidAndStayInSpending)
{
    AppData d;
    d.bills = {historyBill("B", 150'000, {"2026-01-05"})};
    d.spendingEntries = {SpendingEntry{}};
    d.spendingEntries[0].id = QStringLiteral("bill-B-2026-01-05");
    d.spendingEntries[0].amount = 150'000;
    d.spendingEntries[0].date = QStringLiteral("2026-01-05");
    d.spendingEntries[0].category = QStringLiteral("subscriptions");
    // Returns the changed document and leaves d as it was, so both can be compared side by side
    // below.
    const AppData deleted = deletingBill(d, QStringLiteral("B"));
    const struct {
        const char* what;
        const AppData& document;
        double totalPaid;
    } rows[] = {{"before", d, 150'000}, {"after the bill is deleted", deleted, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const auto records = bills::billsHistoryRecords(row.document, false, kNoLoanRows, {}, kNoBrands);
        // Records start from the bills' paid marks. Once the bill is gone nothing leads to its
        // entry, so the total drops from 150'000 to 0 although the entry is still in the document.
        EXPECT_EQ(bills::billsPeriodSummary(records, QStringLiteral("2026-01"), AppLanguage::en).total, row.totalPaid);
        const auto spending = spending::displayEntries(row.document, {});
        ASSERT_EQ(spending.size(), 1);
        EXPECT_EQ(spending.first().amount, 150'000);
    }
    // localize is given no language, so the shared one is set before the English text is compared.
    pennrook::locale::LanguageStore::shared().setLanguage(AppLanguage::en);
    EXPECT_EQ(pennrook::locale::localize(u"bills.deleteMessage"),
              QStringLiteral("The bill is removed from every device. Payments already recorded stay in Spending."));
}

// A summary covers one month or one year, chosen by the length of its key, and compares its total
// with the latest earlier period of the same kind that has records.
TEST(BillsHistory, PeriodSummaries)
{
    // January 2026 totals 400, February 100 and June 2025 200. The June record stands between
    // those of 2026, so the period before has to be found by its key and not by its place in the
    // list.
    const QList<BillsHistoryRecord> records{
        paid("food", 100, "2026-01-05"), paid("rent", 300, "2026-01-06"),
        paid("rent", 200, "2025-06-01"), paid("fun", 50, "2026-02-03"), paid("gym", 50, "2026-02-04"),
    };
    // An empty month after a paid one: nothing, and -100 % against it.
    const bills::BillsPeriodSummary empty = bills::billsPeriodSummary(records, QStringLiteral("2026-03"), AppLanguage::en);
    EXPECT_EQ(empty.total, 0);
    EXPECT_EQ(empty.count, 0);
    EXPECT_FALSE(empty.top);
    // Must hold before the two lines below read through it.
    ASSERT_TRUE(empty.change);
    EXPECT_EQ(empty.change->percent, -100);
    // A month of the same year is named without its year; compare "Jun 2025" further down.
    EXPECT_EQ(empty.change->period, "Feb");

    // Top ties go to the category met first.
    const bills::BillsPeriodSummary feb = bills::billsPeriodSummary(records, QStringLiteral("2026-02"), AppLanguage::en);
    EXPECT_EQ(feb.top, (bills::BillsPeriodSummary::Top{"fun", 50}));
    EXPECT_EQ(feb.count, 2);
    // From 400 in January to 100 in February: (100 - 400) / 400 = -75 %.
    EXPECT_EQ(feb.change, (bills::BillsPeriodSummary::Change{-75, "Jan"}));

    // January compares with the latest earlier month with records, June of the year before, and
    // names its year.
    const bills::BillsPeriodSummary jan = bills::billsPeriodSummary(records, QStringLiteral("2026-01"), AppLanguage::id);
    EXPECT_EQ(jan.top, (bills::BillsPeriodSummary::Top{"rent", 300}));
    // From 200 to 400 is +100 %. The expected name is made by the same date function, so this line
    // checks which month was chosen, and the next one its written form.
    EXPECT_EQ(jan.change, (bills::BillsPeriodSummary::Change{100, pennrook::locale::formatMonthYear(6, 2025, AppLanguage::id)}));
    EXPECT_EQ(bills::billsPeriodSummary(records, QStringLiteral("2026-01"), AppLanguage::en).change->period, "Jun 2025");

    const bills::BillsPeriodSummary year = bills::billsPeriodSummary(records, QStringLiteral("2026"), AppLanguage::en);
    // All records of 2026: 400 + 100 = 500. Against the 200 of 2025 that is +150 %.
    EXPECT_EQ(year.total, 500);
    EXPECT_EQ(year.change, (bills::BillsPeriodSummary::Change{150, "2025"}));

    // A previous period totalling 0 gives no change; the first period has none either.
    EXPECT_FALSE(bills::billsPeriodSummary({paid("a", 0, "2026-01-01"), paid("a", 5, "2026-02-01")},
                                     QStringLiteral("2026-02"), AppLanguage::en).change);
    EXPECT_FALSE(bills::billsPeriodSummary(records, QStringLiteral("2025-06"), AppLanguage::en).change);
}

// The list runs without gaps from the current month back to the month of the oldest record, newest
// first, and holds the current month even when there are no records.
TEST(BillsHistory, HistoryMonthsRunFromThisMonthBackAtMost240)
{
    EXPECT_EQ(bills::billsHistoryMonths({}, kHistoryToday), QList<QString>{"2026-03"});
    EXPECT_EQ(bills::billsHistoryMonths({paid("a", 1, "2027-01-01")}, kHistoryToday), QList<QString>{"2026-03"})
        << "future records add nothing";
    // January 2026 has no record of its own and is listed all the same.
    EXPECT_EQ(bills::billsHistoryMonths({paid("a", 1, "2025-12-31"), paid("a", 1, "2026-02-01")}, kHistoryToday),
              (QList<QString>{"2026-03", "2026-02", "2026-01", "2025-12"}));
    const QList<QString> long_ = bills::billsHistoryMonths({paid("a", 1, "2001-01-01")}, kHistoryToday);
    EXPECT_EQ(long_.size(), 240);
    EXPECT_EQ(long_.first(), "2026-03");
    // The current month counts as the first of the 240, so the last lies 239 months back: 19 years
    // and 11 months before March 2026 is April 2006.
    EXPECT_EQ(long_.last(), "2006-04");
}

// Each month back from this one is the key the month arithmetic gives, across the turn of a year,
// the turn of a century and the first months of the calendar.
TEST(BillsHistory, HistoryMonthsStepBackAsTheMonthKeysDo)
{
    // The second day is a 31st in January, so the very first step crosses into the year before and
    // a month must be stepped by month, not by day. The last two have years of fewer than four
    // digits, whose keys need leading zeros.
    const QDate days[] = {QDate(2026, 3, 10), QDate(2000, 1, 31), QDate(100, 2, 1), QDate(1, 12, 1)};
    for (const QDate& day : days) {
        SCOPED_TRACE(day.toString(Qt::ISODate).toStdString());
        const QList<QString> months =
            bills::billsHistoryMonths({paid("a", 1, "0000-01-01")}, calendar::Clock::atDay(day));
        // Guards the call to first() below.
        ASSERT_FALSE(months.isEmpty());
        EXPECT_EQ(months.first(), calendar::dayKey(day).left(7));
        // Each key is compared with the one before it moved back by one month, so a single wrong
        // step is caught where it happens, and the loop stops there.
        for (qsizetype i = 1; i < months.size(); ++i) ASSERT_EQ(months[i], pennrook::locale::shiftMonthKey(months[i - 1], -1)) << i;
    }
}

// This month's calendar groups bills and loan payments by day of the month. Within a day the
// unpaid come before the paid, and the chosen sort applies inside each group.
TEST(BillsHistory, CalendarOfThisMonth)
{
    const auto bill = [](const char* id, qint64 day, bool isPaid, double amount = 10) {
        Bill b = historyBill(id, amount, {});
        b.name = QString::fromLatin1(id);
        b.dueDay = day;
        // The mark has to be the bill's own due date in March, such as "2026-03-11", to count as
        // paid for this period.
        if (isPaid) b.paidPeriods = QList<QString>{calendar::dayKey(QDate(2026, 3, int(day)))};
        return b;
    };
    Bill yearly = bill("yearly", 11, false);
    yearly.frequency = BillFrequency::yearly;
    // Due on 11 September, so it must not show on 11 March beside the bills that share its day.
    yearly.dueMonth = 9;
    bills::BillsLoanPayment loan;
    loan.item = {QStringLiteral("home"), QStringLiteral("Home"), QStringLiteral("Mortgage"), 5, {}, 2, std::nullopt};
    loan.dueDate = QDate(2026, 3, 12);
    const QList<Bill> bills{bill("paid12", 12, true, 99), bill("tomorrow", 11, false), bill("two", 12, false, 1),
                            bill("paidTomorrow", 11, true), yearly};
    const bills::BillsCalendarEntry::Days days = bills::BillsCalendarEntry::currentMonth(
        bills, {loan}, bills::BillsSort::amount, kHistoryToday, AppLanguage::en, {}, QLocale(QLocale::English), kNoBrands);
    // Only days that have an entry get a key, in rising order.
    EXPECT_EQ(days.keys(), (QList<int>{11, 12}));
    ASSERT_EQ(days[11].size(), 2);
    // One day ahead of the fixed 10 March is written as a word here, not as a number of days.
    EXPECT_EQ(days[11][0].status, "Tomorrow");
    EXPECT_EQ(days[11][1].status, "Paid");
    ASSERT_EQ(days[12].size(), 3);
    // Unpaid before paid; within the unpaid, the amount order.
    EXPECT_EQ(days[12][0].id, "loan-home");
    EXPECT_EQ(days[12][0].icon, "house.fill");
    EXPECT_EQ(days[12][0].status, "2d left");
    EXPECT_EQ(days[12][1].id, "bill-two");
    EXPECT_EQ(days[12][2].id, "bill-paid12");
    EXPECT_TRUE(days[12][2].isPaid);
    EXPECT_TRUE(bills::BillsCalendarEntry::currentMonth({yearly}, {}, bills::BillsSort::dueDate, kHistoryToday, AppLanguage::en, {})
                    .isEmpty());
}

// An earlier month's calendar is made from records alone, so every entry in it is a payment and
// reads as paid.
TEST(BillsHistory, CalendarOfAnEarlierMonthFromRecords)
{
    // The day is read from what follows the month: "05" and "5" both give day 5, while "2025-03-"
    // has no day and is dropped. The April record belongs to another month.
    const QList<BillsHistoryRecord> records{paid("a", 1, "2025-03-05", "first"), paid("a", 2, "2025-04-05"),
                                paid("a", 3, "2025-03-5", "short"), paid("a", 4, "2025-03-"),
                                paid("a", 5, "2025-03-05", "second")};
    const bills::BillsCalendarEntry::Days days = bills::BillsCalendarEntry::fromRecords(records, QStringLiteral("2025-03"),
                                                                          AppLanguage::id);
    EXPECT_EQ(days.keys(), QList<int>{5});
    ASSERT_EQ(days[5].size(), 3);
    // The number in the id is the record's place in the whole list, counting those left out. Hence
    // 0, 2 and 4, which stay distinct even for records with equal content.
    EXPECT_EQ(days[5][0].id, "record-0");
    EXPECT_EQ(days[5][1].id, "record-2");
    EXPECT_EQ(days[5][1].name, "short");
    EXPECT_EQ(days[5][2].id, "record-4");
    EXPECT_EQ(days[5][2].status, "Lunas");
    EXPECT_TRUE(days[5][2].isPaid);
}

}  // namespace billsHistoryTest
