// The merged spending list: which records become rows, their re-valued amounts and native parts,
// the newest-first order, and the per-category totals.

#include "model/TestDocuments.h"
#include "model/calendar/DayNumbers.h"
#include "model/spending/SpendingDisplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace spendingListTest {

using namespace pennrook::model;
using namespace testdocs;
using pennrook::currency::FxRates;

namespace {

SpendingEntry entry(const char* id, const char* date, double amount, SpendingType type = SpendingType::expense)
{
    SpendingEntry e;
    e.id = QLatin1String(id);
    e.type = type;
    e.category = QStringLiteral("foods_dining");
    e.amount = amount;
    e.date = QLatin1String(date);
    return e;
}

Transaction charge(const char* id, const char* date, double amount, std::optional<QString> category = QStringLiteral("shopping"))
{
    Transaction t = tx(QLatin1String(id), QLatin1String(date), amount, std::move(category));
    t.description = QStringLiteral("Shop");
    return t;
}

const spending::SpendingDisplayEntry* row(const QList<spending::SpendingDisplayEntry>& rows, const QString& id)
{
    for (const auto& r : rows)
        if (r.id() == id) return &r;
    return nullptr;
}

// Main currency USD: today 16,000 IDR per USD, 15,500 on 1 March, EUR 17,000 on 1 March.
FxRates usdMain()
{
    FxRates r = rates({{"USD", 16'000}, {"EUR", 17'500}}, {{"USD", {{"2025-03-01", 15'500}}}, {"EUR", {{"2025-03-01", 17'000}}}});
    r.main = QStringLiteral("USD");
    return r;
}

// The list made the plain way: every record made into its own row, one stable sort by the rule
// (later date text first, then later creation stamp with none as ""), manual rows before card
// rows, each in stored order.
QList<spending::SpendingDisplayEntry> plainList(const AppData& d, const FxRates& rates)
{
    QList<spending::SpendingDisplayEntry> expected;
    for (const SpendingEntry& e : d.spendingEntries) expected.append(spending::entryRow(e, rates));
    for (const CreditLine& l : d.creditLines)
        for (const Transaction& t : l.transactions)
            if (t.category && t.category != u"credit_card_payment" && t.category != u"reward_redemption" && t.amount > 0)
                expected.append(spending::chargeRow(t, l, rates));
    std::stable_sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) {
        if (a.date() != b.date()) return a.date() > b.date();
        return a.createdAt().value_or(QString()) > b.createdAt().value_or(QString());
    });
    return expected;
}

}  // namespace

TEST(SpendingList, WhichRecordsBecomeRowsAndWhatTheyCarry)
{
    AppData d;
    SpendingEntry shared = entry("m1", "2025-03-02", 100'000);
    shared.reimbursedAmount = 30'000;
    shared.reimbursedPending = true;
    shared.adminFee = 2'500;
    SpendingEntry salary = entry("m2", "2025-03-01", 9'000'000, SpendingType::income);
    salary.reimbursedAmount = 10;
    salary.reimbursedPending = true;
    d.spendingEntries = {shared, salary};

    CreditLine card = line("L", CreditLineType::creditCard);
    card.bankName = QStringLiteral("BCA");
    card.productName = QString();
    card.ownerAccountId = 7;
    Transaction split = charge("t1", "2025-03-02", 100'000);
    split.reimbursedAmount = 30'000;
    split.reimbursedPending = true;
    Transaction overpaid = charge("t2", "2025-03-03", 100'000);
    overpaid.reimbursedAmount = 150'000;
    Transaction negativeShare = charge("t3", "2025-03-03", 40'000);
    negativeShare.reimbursedAmount = -5'000;
    card.transactions = {split,
                         overpaid,
                         negativeShare,
                         charge("pay", "2025-03-04", 500'000, QStringLiteral("credit_card_payment")),
                         charge("redeem", "2025-03-04", 50'000, QStringLiteral("reward_redemption")),
                         charge("nocat", "2025-03-04", 20'000, std::nullopt),
                         charge("zero", "2025-03-04", 0),
                         charge("refund", "2025-03-04", -20'000),
                         charge("nan", "2025-03-04", std::nan(""))};
    d.creditLines = {card};

    const auto rows = spending::displayEntries(d, FxRates{});
    ASSERT_EQ(rows.size(), 6);
    ASSERT_TRUE(row(rows, QStringLiteral("card-L-nocat")));  // a charge saved without a category
    EXPECT_EQ(row(rows, QStringLiteral("card-L-nocat"))->category(), QString());

    const auto* m1 = row(rows, QStringLiteral("m1"));
    ASSERT_TRUE(m1);
    EXPECT_EQ(m1->amount, 100'000);  // a manual entry is not netted
    EXPECT_EQ(m1->reimbursedAmount(), 30'000.0);
    EXPECT_EQ(m1->adminFee(), 2'500.0);
    EXPECT_TRUE(m1->reimbursedPending);
    EXPECT_TRUE(m1->source().isManual());
    EXPECT_FALSE(row(rows, QStringLiteral("m2"))->reimbursedPending);  // income never awaits a payback

    const auto* t1 = row(rows, QStringLiteral("card-L-t1"));
    ASSERT_TRUE(t1);
    EXPECT_EQ(t1->amount, 70'000);
    EXPECT_EQ(t1->reimbursedAmount(), 30'000.0);
    EXPECT_TRUE(t1->reimbursedPending);
    EXPECT_EQ(t1->type, SpendingType::expense);
    EXPECT_EQ(t1->ownerAccountId(), 7);
    EXPECT_EQ(t1->source(), spending::SpendingDisplayEntry::Source::card(QStringLiteral("BCA"), QStringLiteral("L"), QStringLiteral("t1")));
    EXPECT_EQ(t1->description(), QStringLiteral("Shop"));

    EXPECT_EQ(row(rows, QStringLiteral("card-L-t2"))->amount, 0);
    const auto* t3 = row(rows, QStringLiteral("card-L-t3"));
    EXPECT_EQ(t3->amount, 40'000);  // a negative share is not netted and not shown
    EXPECT_FALSE(t3->reimbursedAmount());
    EXPECT_FALSE(t3->reimbursedPending);

    EXPECT_TRUE(spending::displayEntries(AppData{}, FxRates{}).isEmpty());
}

TEST(SpendingList, NewestFirstIsStableAcrossKindsAndCreationStamps)
{
    AppData d;
    SpendingEntry late = entry("late", "2025-03-05", 1);
    late.createdAt = QStringLiteral("2025-03-05T10:00:00Z");
    SpendingEntry unstamped = entry("unstamped", "2025-03-05", 1);
    d.spendingEntries = {unstamped, entry("tieManual", "2025-03-01", 1), late};
    Transaction stamped = charge("stamped", "2025-03-05", 1);
    stamped.createdAt = QStringLiteral("2025-03-05T09:00:00Z");
    d.creditLines = {line("A", CreditLineType::creditCard, 0, {charge("tieA", "2025-03-01", 1)}),
                     line("B", CreditLineType::debitCard, 0, {charge("tieB", "2025-03-01", 1), stamped})};

    QStringList ids;
    for (const auto& r : spending::displayEntries(d, FxRates{})) ids << r.id();
    // Same day: later stamp first, an unstamped row after the stamped ones; ties keep manual rows
    // before card rows, each in stored order.
    EXPECT_EQ(ids, (QStringList{"late", "card-B-stamped", "unstamped", "tieManual", "card-A-tieA", "card-B-tieB"}));

    // Days of other forms among the stored ones: the order is still that of the texts.
    for (const char* odd : {"2025-3-5", "2025-03-02T23:00:00Z", "2025-03-0x", "", "2025-03-10 ", "２０２５-03-05"}) {
        AppData mixed = d;
        mixed.spendingEntries.append(entry("odd", odd, 1));
        const auto rows = spending::displayEntries(mixed, FxRates{});
        ASSERT_EQ(rows.size(), 7) << odd;
        EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end(), spending::newestFirst)) << odd;
        QStringList order;
        for (const auto& r : rows) order << r.id();
        order.removeOne(QStringLiteral("odd"));
        EXPECT_EQ(order, ids) << odd;
    }
}

// A larger generated document against an obviously correct ordering: every record made into its
// own row, one stable sort by the rule (later date text first, then later creation stamp with none
// as ""), manual rows before card rows, each in stored order. The document has dozens of rows on a
// few days and one or two on many others, lines stored in day order, in reverse and shuffled, missing, empty and odd stamps, stamps
// equal in their first seconds, charges that do not qualify, and records in several currencies.
// The order of two rows is that of their texts (later date, then later creation stamp, none as
// ""), whether their dates are days of the stored form, texts of that form that name no day, or
// other texts.
TEST(SpendingList, NewestFirstIsTheOrderOfTheTexts)
{
    QList<spending::SpendingDisplayEntry> rows;
    for (const char* date : {"2025-03-01", "2025-03-02", "2024-12-31", "2025-02-30", "2025-3-5", "2025-03-01T08:00:00Z", ""})
        for (const char* stamp : {"", "2025-03-01T10:00:00Z", "2025-03-02T09:00:00Z"}) {
            SpendingEntry e = entry("e", date, 10);
            if (*stamp) e.createdAt = QLatin1String(stamp);
            rows.append(spending::entryRow(e, {}));
        }
    for (const auto& a : rows)
        for (const auto& b : rows) {
            const bool later = a.date() != b.date() ? a.date() > b.date()
                                                    : a.createdAt().value_or(QString()) > b.createdAt().value_or(QString());
            EXPECT_EQ(spending::newestFirst(a, b), later)
                << a.date().toStdString() << " " << a.createdAt().value_or(QString()).toStdString() << " / "
                << b.date().toStdString() << " " << b.createdAt().value_or(QString()).toStdString();
        }
}

TEST(SpendingList, MatchesAPlainStableSortOnAGeneratedDocument)
{
    quint64 seed = 12345;
    const auto next = [&](int below) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return int((seed >> 33) % quint64(below));
    };
    const QStringList plainDays = {"2025-03-01", "2025-03-02", "2025-02-28", "2024-12-31", "2025-03-10", "2023-01-05",
                                   "2025-02-30" /* no such day, still of the plain form */};
    const QStringList oddDays = {"2025-3-5", "2025-03-02T08:00:00Z", "", "2025-03-01 ", "2025-03-0x"};
    const auto stampOf = [&](const QString& day) -> std::optional<QString> {
        switch (next(8)) {
        case 0: return std::nullopt;
        case 1: return QString();
        case 2: return QStringLiteral("yesterday");
        case 3: return day + QStringLiteral("T10:00:00Z");
        case 4: return day + QStringLiteral("T10:00:00.500Z");  // equal to the one above in its seconds
        case 5: return QStringLiteral("2025-03-01T%1:00:00Z").arg(next(24), 2, 10, QLatin1Char('0'));
        default: return day + QStringLiteral("T%1:%2:00Z").arg(next(24), 2, 10, QLatin1Char('0')).arg(next(60), 2, 10, QLatin1Char('0'));
        }
    };

    const auto generate = [&](bool oddDates) {
        const auto dayOf = [&] {
            if (oddDates && next(10) == 0) return oddDays[next(int(oddDays.size()))];
            if (next(3) == 0)  // a day of 2024 with a row or two
                return QStringLiteral("2024-%1-%2").arg(1 + next(12), 2, 10, QLatin1Char('0')).arg(1 + next(28), 2, 10, QLatin1Char('0'));
            return plainDays[next(int(plainDays.size()))];  // a day with dozens of rows
        };
        AppData d;
        for (int i = 0; i < 150; ++i) {
            SpendingEntry e;
            e.id = QStringLiteral("m%1").arg(i);
            e.type = next(5) == 0 ? SpendingType::income : SpendingType::expense;
            e.category = QStringLiteral("food");
            e.amount = 1000 + next(100000);
            e.date = dayOf();
            e.createdAt = stampOf(e.date);
            if (next(4) == 0) {
                e.foreignCurrency = next(2) ? QStringLiteral("eur") : QStringLiteral("USD");
                e.foreignAmount = next(200) - 50;
            }
            d.spendingEntries.append(e);
        }
        const char* currencies[] = {nullptr, "USD", "SGD", nullptr};
        for (int l = 0; l < 4; ++l) {
            CreditLine card = line(QStringLiteral("L%1").arg(l));
            if (currencies[l]) card.currency = QLatin1String(currencies[l]);
            for (int i = 0; i < 120; ++i) {
                Transaction t = tx(QStringLiteral("t%1").arg(i), dayOf(), 500 + next(50000), QStringLiteral("shopping"));
                t.createdAt = stampOf(t.date);
                if (next(12) == 0) t.category = QStringLiteral("credit_card_payment");
                if (next(15) == 0) t.amount = -t.amount;
                if (next(6) == 0) t.reimbursedAmount = next(1000);
                if (currencies[l] && next(2)) t.currencyAmount = t.amount / 16000;
                card.transactions.append(t);
            }
            const auto byDate = [](const Transaction& a, const Transaction& b) { return a.date < b.date; };
            if (l == 1) card.transactions.stableSort(byDate);
            if (l == 2) {
                QList<Transaction> sorted = card.transactions.toList();
                std::stable_sort(sorted.rbegin(), sorted.rend(), byDate);
                card.transactions = TransactionList(std::move(sorted));
            }
            d.creditLines.append(card);
        }
        return d;
    };

    FxRates usd = usdMain();
    for (const auto& [name, oddDates, rates] : {std::tuple{"plain days, main IDR", false, FxRates{}},
                                                std::tuple{"plain days, main USD", false, usd},
                                                std::tuple{"odd days among them, main USD", true, usd}}) {
        const AppData d = generate(oddDates);
        QList<spending::SpendingDisplayEntry> expected;
        for (const SpendingEntry& e : d.spendingEntries) expected.append(spending::entryRow(e, rates));
        for (const CreditLine& l : d.creditLines)
            for (const Transaction& t : l.transactions)
                if (t.category != u"credit_card_payment" && t.amount > 0)
                    expected.append(spending::chargeRow(t, l, rates));
        std::stable_sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) {
            if (a.date() != b.date()) return a.date() > b.date();
            return a.createdAt().value_or(QString()) > b.createdAt().value_or(QString());
        });

        const auto rows = spending::displayEntries(d, rates);
        QStringList ids, expectedIds;
        for (const auto& r : rows) ids << r.id();
        for (const auto& r : expected) expectedIds << r.id();
        ASSERT_EQ(ids, expectedIds) << name;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i], expected[i]) << name << " " << ids[i].toStdString();
            EXPECT_EQ(rows[i].julianDay(), calendar::plainDayNumber(rows[i].date())) << name;
        }
    }
}

// The list as one walk makes it (records read in the order they lie in memory, keys sorted, rows
// made from the figures kept of each record) against the plain way, on small and long documents:
// nothing, one row, many rows of one day, the edges of months and years, several currencies, a
// card with no programme, and thousands of records of several cards made in turn, so that they lie
// in memory in an order that is not the stored one.
TEST(SpendingList, IsTheListMadeOneRowAtATimeWhereverTheRecordsLie)
{
    quint64 seed = 67;
    const auto next = [&](int below) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return int((seed >> 33) % quint64(below));
    };
    const auto stampOf = [&](const QString& day) -> std::optional<QString> {
        switch (next(7)) {
        case 0: return std::nullopt;
        case 1: return QString();
        case 2: return day + QStringLiteral("T10:00:00Z");
        case 3: return day + QStringLiteral("T10:00:00.250Z");  // equal to the one above in its seconds
        case 4: return QStringLiteral("2024-12-31T23:59:59Z");
        default: return day + QStringLiteral("T%1:%2:00Z").arg(next(24), 2, 10, QLatin1Char('0')).arg(next(60), 2, 10, QLatin1Char('0'));
        }
    };
    const auto someEntry = [&](const QString& id, const QString& day) {
        SpendingEntry e;
        e.id = id;
        e.type = next(5) == 0 ? SpendingType::income : SpendingType::expense;
        e.category = QStringLiteral("foods_dining");
        e.amount = 1000 + next(100000);
        e.date = day;
        e.createdAt = stampOf(day);
        if (next(4) == 0) {
            e.foreignCurrency = next(2) ? QStringLiteral("eur") : QStringLiteral("USD");
            e.foreignAmount = next(200) - 50;
        }
        if (next(6) == 0) e.reimbursedAmount = next(500);
        if (next(7) == 0) e.adminFee = next(100);
        return e;
    };
    // `count` charges dealt to the lines in turn (each appended as it is made, so the cards'
    // records lie interleaved in memory), and `entries` manual entries, on days from `dayOf`.
    const auto document = [&](int count, int entries, const std::function<QString()>& dayOf) {
        AppData d;
        const char* currencies[] = {nullptr, "USD", "SGD", nullptr, "usd"};
        for (int l = 0; l < 20; ++l) {
            CreditLine card = line(QStringLiteral("L%1").arg(l), l % 5 == 3 ? CreditLineType::debitCard : CreditLineType::creditCard);
            if (currencies[l % 5]) card.currency = QLatin1String(currencies[l % 5]);
            card.ownerAccountId = l == 2 ? std::optional<qint64>(9) : std::nullopt;
            d.creditLines.append(card);
        }
        for (int i = 0; i < count; ++i) {
            CreditLine& card = d.creditLines[i % d.creditLines.size()];
            Transaction t = tx(QStringLiteral("t%1").arg(i), dayOf(), 500 + next(50000), QStringLiteral("shopping"));
            t.createdAt = stampOf(t.date);
            if (next(12) == 0) t.category = QStringLiteral("credit_card_payment");
            if (next(40) == 0) t.category = QStringLiteral("reward_redemption");
            if (next(15) == 0) t.amount = -t.amount;
            if (next(6) == 0) t.reimbursedAmount = next(1000);
            if (next(8) == 0) t.adminFee = next(100);
            if (next(5) == 0) t.recordedByAccountId = 41;
            if (card.currency && next(2)) t.currencyAmount = t.amount / 16000;
            card.transactions.append(t);
        }
        for (int i = 0; i < entries; ++i) d.spendingEntries.append(someEntry(QStringLiteral("m%1").arg(i), dayOf()));
        return d;
    };
    const QStringList edges = {"2024-02-28", "2024-02-29", "2024-03-01", "2024-12-31", "2025-01-01",
                               "2025-01-31", "2025-02-01", "2025-02-28", "2025-03-01", "2025-02-30"};
    const auto anyDay = [&] {
        return QStringLiteral("20%1-%2-%3").arg(20 + next(5)).arg(1 + next(12), 2, 10, QLatin1Char('0')).arg(1 + next(28), 2, 10, QLatin1Char('0'));
    };

    AppData oneEntry;
    oneEntry.spendingEntries = {entry("only", "2025-03-01", 10)};
    AppData oneCharge;  // a card with no programme of any kind
    oneCharge.creditLines = {line("plain", CreditLineType::creditCard, 0, {charge("c", "2025-03-01", 10)})};
    AppData oddDayAmongMany = document(3000, 300, anyDay);
    oddDayAmongMany.spendingEntries.append(entry("odd", "2025-3-5", 1));
    oddDayAmongMany.creditLines[1].transactions.append(charge("odd", "", 2));

    const struct Case {
        const char* name;
        AppData document;
    } cases[] = {
        {"nothing", AppData{}},
        {"one entry", oneEntry},
        {"one charge", oneCharge},
        {"sixty rows of one day", document(40, 20, [] { return QStringLiteral("2025-03-01"); })},
        {"the edges of months and years", document(200, 50, [&] { return edges[next(int(edges.size()))]; })},
        {"thousands of records of cards made in turn", document(6000, 800, anyDay)},
        {"a day of another form among thousands", oddDayAmongMany},
    };
    FxRates usd = usdMain();
    usd.today.insert(QStringLiteral("SGD"), 12'000);
    for (const Case& c : cases)
        for (const auto& [ratesName, rates] : {std::pair{"main IDR", FxRates{}}, std::pair{"main USD", usd}}) {
            SCOPED_TRACE(std::string(c.name) + ", " + ratesName);
            const auto rows = spending::displayEntries(c.document, rates);
            const auto expected = plainList(c.document, rates);
            QStringList ids, expectedIds;
            for (const auto& r : rows) ids << r.id();
            for (const auto& r : expected) expectedIds << r.id();
            ASSERT_EQ(ids, expectedIds);
            for (qsizetype i = 0; i < rows.size(); ++i) {
                ASSERT_EQ(rows[i], expected[i]) << ids[i].toStdString();
                EXPECT_EQ(rows[i].julianDay(), expected[i].julianDay()) << ids[i].toStdString();
                EXPECT_EQ(rows[i].cardName(), expected[i].cardName()) << ids[i].toStdString();
            }
        }
}

// Creation stamps of one day in every form, ordered as the list orders them (later text first,
// none as "") whatever their form: the plain ones by their numbers, and those that are nearly
// plain never taken for a number of the wrong size (each beside a plain stamp it would pass or
// fall behind if it were).
TEST(SpendingList, CreationStampsOfEveryFormOrderAsTheirTexts)
{
    const char16_t* stamps[] = {
        u"2025-03-05T10:00:00Z", u"2025-03-05T09:59:59Z", u"2025-03-05T10:00:00", u"2025-03-05T10:00:00.500Z",
        u"2025-03-05T10:00:0?Z", u"2025-03-05T10:00:11Z", u"2025-03-05T10:00:0/Z", u"2025-03-05T10:00:0:Z",
        u"2025-03-05T1\u0131:00:00Z", u"2025-03-05T12:00:00Z", u"2025-03-05T1\u0661:00:00Z", u"2025-03-05 10:00:00Z",
        u"2025-03-05T10-00-00Z", u"2025-03-05T10:00:0", u"2025-03-05T1:00:00Z", u"2025-03-0?T10:00:00Z",
        u"2025-03-04T23:59:59Z", u"\uFF12\uFF10\uFF12\uFF15-03-05T10:00:00Z", u"2025-13-45T99:99:99Z",
        u"9999-12-31T23:59:59Z", u"0000-00-00T00:00:00Z", u"yesterday", u"",
    };
    AppData d;
    CreditLine card = line(QStringLiteral("L"));
    int n = 0;
    const size_t count = std::size(stamps);
    for (int round = 0; round < 2; ++round)
        for (size_t i = 0; i < count; ++i) {
            // The second round in reverse, and every other stamp on a charge.
            const char16_t* s = stamps[round == 0 ? i : count - 1 - i];
            const QString id = QStringLiteral("r%1").arg(n++);
            if (n % 2) {
                SpendingEntry e = entry("", "2025-03-05", 10);
                e.id = id;
                e.createdAt = QString::fromUtf16(s);
                d.spendingEntries.append(e);
            } else {
                Transaction t = charge("", "2025-03-05", 10);
                t.id = id;
                t.createdAt = QString::fromUtf16(s);
                card.transactions.append(t);
            }
        }
    d.creditLines = {card};
    const auto rows = spending::displayEntries(d, FxRates{});
    const auto expected = plainList(d, FxRates{});
    QStringList ids, expectedIds;
    for (const auto& r : rows) ids << r.id();
    for (const auto& r : expected) expectedIds << r.id();
    EXPECT_EQ(ids, expectedIds);
}

// A stamp read against the day of its own record: the same stamps on records of several days
// (plain ones, one of no such date, and then one of another form too), so that a stamp starting
// with its record's day sits among stamps of the day before and after, on entries and on two cards.
TEST(SpendingList, AStampOrdersTheSameWhicheverDayItsRecordIsOn)
{
    const QStringList plainDays = {"2025-03-05", "2025-03-04", "2025-03-06", "2025-02-30", "2024-03-05"};
    const QStringList times = {"T10:00:00Z", "T23:59:59Z", "T00:00:00Z", "T10:00:00.5Z", "T1:00:00Z"};
    for (const bool withOtherForm : {false, true}) {
        QStringList days = plainDays;
        if (withOtherForm) days << QStringLiteral("2025-3-5");
        AppData d;
        CreditLine a = line(QStringLiteral("A"));
        CreditLine b = line(QStringLiteral("B"), CreditLineType::debitCard);
        int n = 0;
        for (const QString& day : days)
            for (const QString& stampDay : days)
                for (const QString& time : times) {
                    const QString id = QStringLiteral("r%1").arg(n++);
                    const std::optional<QString> stamp =
                        n % 7 == 0 ? std::nullopt : std::optional(stampDay + (n % 11 == 0 ? QString() : time));
                    if (n % 3 == 0) {
                        SpendingEntry e = entry("", "", 10);
                        e.id = id;
                        e.date = day;
                        e.createdAt = stamp;
                        d.spendingEntries.append(e);
                    } else {
                        Transaction t = charge("", "", 10);
                        t.id = id;
                        t.date = day;
                        t.createdAt = stamp;
                        (n % 3 == 1 ? a : b).transactions.append(t);
                    }
                }
        d.creditLines = {a, b};
        const auto rows = spending::displayEntries(d, FxRates{});
        const auto expected = plainList(d, FxRates{});
        QStringList ids, expectedIds;
        for (const auto& r : rows) ids << r.id();
        for (const auto& r : expected) expectedIds << r.id();
        ASSERT_EQ(ids, expectedIds) << withOtherForm;
        for (qsizetype i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i], expected[i]) << ids[i].toStdString();
    }
}

TEST(SpendingList, AmountsAreWorthTodayWhatTheRecordWasOnItsDay)
{
    struct Case {
        const char* name;
        FxRates rates;
        AppData document;
        QString id;
        double amount;
        std::optional<double> nativeAmount;
        std::optional<QString> nativeCurrency;
    };
    const auto withEntry = [](SpendingEntry e) {
        AppData d;
        d.spendingEntries = {e};
        return d;
    };
    const auto withCard = [](const char* currency, Transaction t) {
        AppData d;
        CreditLine l = line("C", CreditLineType::creditCard, 0, {t});
        l.currency = QLatin1String(currency);
        d.creditLines = {l};
        return d;
    };
    SpendingEntry tenUsd = entry("usd", "2025-03-01", 155'000);
    tenUsd.foreignCurrency = QStringLiteral("usd");
    tenUsd.foreignAmount = 10;
    SpendingEntry nineEur = entry("eur", "2025-03-01", 153'000);
    nineEur.foreignCurrency = QStringLiteral("EUR");
    nineEur.foreignAmount = -9;
    SpendingEntry plain = entry("plain", "2025-03-01", 155'000);
    Transaction usdCharge = charge("t", "2025-03-01", 155'000);
    usdCharge.currencyAmount = 10;
    Transaction sgdCharge = charge("s", "2025-03-01", 120'000);
    sgdCharge.currencyAmount = 10;
    sgdCharge.reimbursedAmount = 30'000;
    FxRates noUsdRate = usdMain();
    noUsdRate.today.clear();
    noUsdRate.days.clear();

    const Case cases[] = {
        {"main IDR: every amount as stored", FxRates{}, withEntry(tenUsd), "usd", 155'000, 10.0, QStringLiteral("USD")},
        {"typed in the main currency: its own amount now", usdMain(), withEntry(tenUsd), "usd", 160'000, {}, {}},
        {"typed in another currency: native part", usdMain(), withEntry(nineEur), "eur", 153'000.0 / 15'500 * 16'000,
         9.0, QStringLiteral("EUR")},
        {"no own currency: at the day's main rate", usdMain(), withEntry(plain), "plain", 160'000, {}, {}},
        {"card in the main currency", usdMain(), withCard("usd", usdCharge), "card-C-t", 160'000, {}, {}},
        {"card in another currency, netted", usdMain(), withCard("SGD", sgdCharge), "card-C-s",
         90'000.0 / 15'500 * 16'000, 7.5, QStringLiteral("SGD")},
        {"no rate of the main currency", noUsdRate, withEntry(plain), "plain", 155'000, {}, {}},
    };
    for (const Case& c : cases) {
        const auto rows = spending::displayEntries(c.document, c.rates);
        const auto* r = row(rows, c.id);
        ASSERT_TRUE(r) << c.name;
        EXPECT_NEAR(r->amount, c.amount, 1e-6) << c.name;
        EXPECT_EQ(r->nativeAmount().has_value(), c.nativeAmount.has_value()) << c.name;
        if (r->nativeAmount() && c.nativeAmount) {
            EXPECT_NEAR(*r->nativeAmount(), *c.nativeAmount, 1e-9) << c.name;
        }
        EXPECT_EQ(r->nativeCurrency(), c.nativeCurrency) << c.name;
    }
}

TEST(SpendingList, RateFactorIsNeverAnUnusableNumber)
{
    FxRates r = usdMain();
    EXPECT_EQ(spending::rateFactor(u"2025-03-01", r, 0), 1);
    EXPECT_EQ(spending::rateFactor(u"2025-03-01", r, 1e-310, 1e300), 1);  // would overflow
    EXPECT_EQ(spending::rateFactor(u"2025-03-01", r, 10, std::nan("")), 1);
    EXPECT_NEAR(spending::rateFactor(u"2025-03-01", r, 155'000) * 155'000, 160'000, 1e-6);
}

TEST(SpendingList, CategoryTotals)
{
    const auto rowOf = [](const char* category, double amount, SpendingType type = SpendingType::expense) {
        SpendingEntry e;
        e.category = QLatin1String(category);
        e.amount = amount;
        e.type = type;
        return spending::entryRow(e, {});
    };
    EXPECT_TRUE(spending::categoryTotals({}, SpendingType::expense).isEmpty());
    const QList<spending::SpendingDisplayEntry> rows = {rowOf("food", 10),  rowOf("rent", 50),
                                              rowOf("food", 30),  rowOf("gone", 5),
                                              rowOf("gone", -5),  rowOf("salary", 900, SpendingType::income),
                                              rowOf("fun", 40)};
    const auto totals = spending::categoryTotals(rows, SpendingType::expense);
    ASSERT_EQ(totals.size(), 3);
    EXPECT_EQ(totals[0], (spending::CategoryTotal{QStringLiteral("rent"), 50}));
    // Equal sums keep the order of first occurrence.
    EXPECT_EQ(totals[1], (spending::CategoryTotal{QStringLiteral("food"), 40}));
    EXPECT_EQ(totals[2], (spending::CategoryTotal{QStringLiteral("fun"), 40}));
    EXPECT_EQ(spending::categoryTotals(rows, SpendingType::income).size(), 1);
}

}  // namespace spendingListTest
