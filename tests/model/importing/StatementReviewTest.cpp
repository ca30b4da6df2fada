// Review rows of a statement: what starts ticked, the amounts shown, and what each row imports as
// (the statement's own value unless the user typed another amount).

#include "model/importing/StatementReview.h"

#include "currency/FxRates.h"
#include "model/document/AppData.h"
#include "model/document/CreditLine.h"
#include "model/document/StateValidation.h"

#include <QtCore/QUuid>

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <random>

namespace statementReviewTest {

using namespace pennrook;
using namespace pennrook::model;
namespace SR = pennrook::model::importing;
using Parsed = importing::ParsedStatementRow;

// The fourth field stays empty, since these tests compare date, description, amount and card.
Parsed parsed(const char* date, const char* description, double amount, std::optional<QString> card = std::nullopt)
{
    return Parsed{QString::fromUtf8(date), QString::fromUtf8(description), amount, QString(), std::move(card)};
}

// `amount` is in rupiah. The currency amount is set only when given, because its absence matters:
// the duplicate search then has to convert the rupiah amount. The id is left unset, so tests that
// validate a document fill it in themselves.
Transaction existing(const char* date, const char* description, double amount, std::optional<double> currencyAmount = std::nullopt)
{
    Transaction t;
    t.date = QString::fromUtf8(date);
    t.description = QString::fromUtf8(description);
    t.amount = amount;
    if (currencyAmount) t.currencyAmount = *currencyAmount;
    return t;
}

// With no digits the line accepts rows of any card, and with no currency code its amounts are
// rupiah. The fixed id "visa" is the one the room tests look up, so a document with several cards
// must rename the others.
CreditLine card(std::optional<QString> last4 = std::nullopt, std::optional<QString> code = std::nullopt, QList<Transaction> transactions = {})
{
    CreditLine line;
    line.id = QStringLiteral("visa");
    line.last4 = std::move(last4);
    line.currency = std::move(code);
    line.transactions = TransactionList(std::move(transactions));
    return line;
}

// One rate, dated 2020-01-01, serves transactions from 2024 and 2025, because the lookup falls
// back to an earlier day when the asked one has no entry.
pennrook::currency::FxRates usdAt16000()
{
    pennrook::currency::FxRates rates;
    rates.days.insert(QStringLiteral("USD"), {pennrook::currency::FxDay{QStringLiteral("2020-01-01"), 16'000}});
    return rates;
}

// Row ids come from a counter that restarts at "1" on every call, so they are unique within one
// review but not between two. The counter is captured by reference, which is fine while makeRows
// runs, as it lives until this function returns.
QList<SR::StatementReviewRow> rowsFor(const QList<Parsed>& rows, const CreditLine& line, const SR::AmountContext& amounts = {},
                       const pennrook::currency::FxRates& rates = {})
{
    int next = 0;
    return SR::makeRows(rows, line, amounts, rates, [&] { return QString::number(++next); });
}

// A review in US dollars of a rupiah card: 1 USD = 16,000 IDR.
const SR::AmountContext kDollarDisplay{1.0 / 16'000, 1.0 / 16'000, QStringLiteral("USD")};

TEST(StatementReview, DuplicatesMatchDayAmountAndDescriptionOnce)
{
    const CreditLine line = card(std::nullopt, std::nullopt,
                                 {existing("2025-03-04", " Coffee Shop ", 150'000), existing("2025-03-06", "Refund", -50'000),
                                  existing("2025-03-07", "Shoes", 50'000)});
    // Each case searches with a single row against the untouched card, so a transaction matched in
    // one case is still there for the next. "A cent more" is 0.01 off and "a refund is no charge"
    // differs in sign only; both must fail to match.
    const struct {
        const char* name;
        Parsed row;
        bool duplicate;
    } cases[] = {
        {"case and outer blanks ignored", parsed("2025-03-04", "coffee shop", 150'000), true},
        {"inner blanks count", parsed("2025-03-04", "coffee  shop", 150'000), false},
        {"a day later", parsed("2025-03-05", "coffee shop", 150'000), false},
        {"a cent more", parsed("2025-03-04", "coffee shop", 150'000.01), false},
        {"a refund matches a payment", parsed("2025-03-06", "refund", -50'000), true},
        {"a refund is no charge", parsed("2025-03-07", "shoes", -50'000), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SR::duplicateIndices({c.row}, line, {}).contains(0), c.duplicate);
    }
    // Listed twice against one transaction: only the first is a duplicate.
    const Parsed twice = parsed("2025-03-04", "Coffee Shop", 150'000);
    // A match uses up its transaction, so two equal purchases on a statement are not both hidden
    // by one stored entry.
    EXPECT_EQ(SR::duplicateIndices({twice, twice}, line, {}), (QSet<qsizetype>{0}));

    // A card in its own currency (any letter case) compares in that currency.
    const CreditLine dollars = card(std::nullopt, QStringLiteral("usd"),
                                    {existing("2025-03-04", "Hotel", 200'000, 12.5), existing("2025-03-05", "Taxi", 200'000)});
    // The taxi has no dollar amount of its own and matches through the rate: 200,000 / 16,000 =
    // 12.5. The hotel carries its 12.5 directly. The code "usd" must find the rate stored under
    // "USD".
    EXPECT_EQ(SR::duplicateIndices({parsed("2025-03-04", "hotel", 12.5), parsed("2025-03-05", "taxi", 12.5)}, dollars, usdAt16000()),
              (QSet<qsizetype>{0, 1}));
}

// The rule the duplicate search keeps, written as the plain walk: each row in statement order takes
// the first transaction still left, in stored order, of its day, its amount (in the card's
// currency) and its description.
QSet<qsizetype> walkedDuplicates(const QList<Parsed>& rows, const CreditLine& line, const pennrook::currency::FxRates& rates)
{
    // Trimmed and upper-cased so that "usd" finds rates kept under "USD"; an empty code stands for
    // a rupiah card.
    const QString code = line.currency ? line.currency->trimmed().toUpper() : QString();
    // The order of these steps is part of the rule: a stored currency amount wins over conversion,
    // and the rate is that of the transaction's own day. When no positive rate is found the rupiah
    // amount is compared as it stands.
    const auto inCardCurrency = [&](const Transaction& t) {
        if (code.isEmpty()) return t.amount;
        // An own amount that is NaN or infinite is passed over, and the transaction is converted
        // like one without it.
        if (t.currencyAmount && std::isfinite(*t.currencyAmount)) return *t.currencyAmount;
        if (code == u"IDR") return t.amount;
        const auto rate = rates.rate(code, t.date);
        return rate && *rate > 0 ? t.amount / *rate : t.amount;
    };
    // A copy, so that removing matched transactions leaves the card itself unchanged.
    TransactionList left = line.transactions;
    QSet<qsizetype> out;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // Skipped before the search, so a row of another card neither counts as a duplicate nor
        // uses up a transaction that a later row could match.
        if (!SR::belongsToCard(rows[i].cardLast4, line)) continue;
        for (qsizetype c = 0; c < left.size(); ++c) {
            // A NaN difference fails the comparison, so amounts that are NaN match nothing, and
            // neither do two equal infinities, whose difference is NaN.
            if (left[c].date == rows[i].date && std::abs(inCardCurrency(left[c]) - rows[i].amount) < 0.000001
                && left[c].description.trimmed().toLower() == rows[i].description.trimmed().toLower()) {
                out.insert(i);
                // Removing the transaction shifts the later indices, so the inner loop has to stop
                // here. The next equal row then finds the next transaction in stored order, or
                // none.
                left.removeAt(c);
                break;
            }
        }
    }
    return out;
}

// Crowded days: many transactions of one day, description and nearly one amount, amounts a hair
// inside and outside the tolerance, large amounts whose neighbours lie more than the tolerance
// apart, amounts that are not numbers, rows of another card, and dollar cards with and without
// their own amounts. The indexed search finds exactly the rows the walk finds.
TEST(StatementReview, DuplicateSearchAgreesWithTheWalk)
{
    // The fixed seed makes the same build draw the same values on each run, so a failing round,
    // named in the trace, can be repeated.
    std::mt19937 random(20250304);
    const auto pick = [&](const auto& values) { return values[random() % std::size(values)]; };
    const char* days[] = {"2025-03-01", "2025-03-02", "2025-03-03"};
    const char* descriptions[] = {"Kopi", " kopi ", "KOPI", "Grab", "Grab  Car", ""};
    // 50,000 appears twice to make it more frequent and the days more crowded. Neighbouring
    // doubles lie about 0.002 apart at 9.5e12 and 0.125 apart at 1e15, both far more than the
    // tolerance of 0.000001.
    const double amounts[] = {50'000, 50'000, 12.5, -50'000, 0, 9'500'000'000'000.0, 1e15, 3.1};
    // Closeness does not carry over from one pair to the next: amounts 9.9e-7 above and below
    // 50,000 each match 50,000 but lie 1.98e-6 apart and do not match each other. Which
    // transaction a row takes can therefore change what is left for later rows, and the index must
    // choose as the walk does.
    const double offsets[] = {0, 0, 0, 4e-7, -4e-7, 9.9e-7, -9.9e-7, 1e-6, 1.5e-6, -3e-6, 0.01};
    const double odd[] = {std::nan(""), HUGE_VAL, -HUGE_VAL};
    const auto amount = [&] {
        if (random() % 40 == 0) return pick(odd);
        const double base = pick(amounts);
        // One draw in nine or so moves to the next larger double instead of adding an offset. At
        // 1e15 this matters, because adding 4e-7 or even 0.01 is lost in rounding and gives the
        // base again.
        return random() % 9 == 0 ? std::nextafter(base, HUGE_VAL) : base + pick(offsets);
    };
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        const int kind = round % 4;  // rupiah card, with last four digits, dollar card, dollar card without own amounts
        QList<Transaction> transactions;
        for (int t = 0; t < 150; ++t) {
            Transaction existingOne = existing(pick(days), pick(descriptions), amount());
            // About half the transactions of this kind keep no dollar amount, and no rates are
            // supplied for it either, so these are compared by their unconverted amount.
            if (kind == 2 && random() % 2 == 0) existingOne.currencyAmount = amount();
            transactions.append(existingOne);
        }
        const CreditLine line = card(kind == 1 ? std::optional<QString>(QStringLiteral("1234")) : std::nullopt,
                                     kind >= 2 ? std::optional<QString>(QStringLiteral("usd")) : std::nullopt, transactions);
        QList<Parsed> rows;
        for (int r = 0; r < 220; ++r) {
            Parsed row = parsed(pick(days), pick(descriptions), amount());
            // Roughly one row in five names a card. The digits exclude a row only in the kind
            // whose line has "1234"; the other lines accept both.
            if (random() % 5 == 0) row.cardLast4 = random() % 2 ? QStringLiteral("1234") : QStringLiteral("5678");
            // Transactions of this kind are converted before comparing, 50,000 becoming 3.125, so
            // rows drawn from the plain amounts would seldom match. Half of them are taken from
            // converted transactions to keep matches frequent.
            if (kind == 3 && random() % 2 == 0) row.amount = transactions[random() % transactions.size()].amount / 16'000;
            rows.append(row);
        }
        const pennrook::currency::FxRates rates = kind == 3 ? usdAt16000() : pennrook::currency::FxRates{};
        const QSet<qsizetype> expected = walkedDuplicates(rows, line, rates);
        EXPECT_EQ(SR::duplicateIndices(rows, line, rates), expected);
        // Agreement on an empty set would prove nothing, so every round must contain at least one
        // duplicate.
        EXPECT_GT(expected.size(), 0);
    }
}

// A row starts ticked when it belongs to the card and is no duplicate. A row that names no card
// counts as belonging, which is why "NO CARD" is ticked in all three cases, even for a line the
// statement does not name.
TEST(StatementReview, RowsOfOtherCardsAndDuplicatesStartUnticked)
{
    const QList<Parsed> statement{parsed("2024-01-05", "TOKO ABC", 45'000, "1234"), parsed("2024-01-06", "GRAB", 20'000, "5678"),
                                  parsed("2024-01-07", "NO CARD", 10'000), parsed("2024-01-08", "OLD", 5'000, "1234")};
    const struct {
        const char* name;
        CreditLine line;
        QList<bool> selected;
        QStringList cards;
    } cases[] = {
        {"the line's card", card("1234", std::nullopt, {existing("2024-01-08", "old", 5'000)}), {true, false, true, false}, {"1234", "5678"}},
        {"a card the statement does not name", card("9012"), {false, false, true, false}, {"1234", "5678"}},
        {"a line without digits", card(), {true, true, true, true}, {"1234", "5678"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<SR::StatementReviewRow> rows = rowsFor(statement, c.line);
        QList<bool> selected;
        for (const SR::StatementReviewRow& row : rows) selected.append(row.selected);
        EXPECT_EQ(selected, c.selected);
        const SR::ReviewSummary summary = SR::summary(rows);
        // The cards named by the statement, each once and whether or not its rows are ticked:
        // "1234" stands on two rows and is listed once.
        EXPECT_EQ(summary.cards, c.cards);
        EXPECT_EQ(summary.selected, c.selected.count(true));
        EXPECT_EQ(summary.allSelected, !c.selected.contains(false));
    }
    QList<SR::StatementReviewRow> all = rowsFor(statement, card());
    EXPECT_TRUE(SR::summary(all).allSelected);
    all[0].selected = false;
    EXPECT_FALSE(SR::summary(all).allSelected);
    // An empty review does not count as all selected, although no row in it is unticked.
    EXPECT_FALSE(SR::summary({}).allSelected);
}

TEST(StatementReview, AmountsShownAndImported)
{
    const struct {
        const char* name;
        CreditLine line;
        // In these cases the first number takes the card's amount to the displayed currency and
        // the second does the same for rupiah. A rupiah card shown in dollars uses 1/16,000 for
        // both, so 150,000 gives 9.375 and shows as "9.38"; a dollar card shown in dollars uses 1
        // for the first.
        SR::AmountContext amounts;
        double statement;
        std::optional<QString> typed;  // none: left as shown
        // The text after any edit. A refused entry such as "12,5" stays as typed even though it
        // imports as 0, while a typed minus sign is removed because the direction is kept in
        // isCharge.
        QString shown;
        double imported;  // IDR; 0 when it does not read
        // The amount in the card's own currency, present only for a card that has one. A typed 10
        // on the dollar card gives 10 here and 160,000 rupiah as the amount.
        std::optional<double> native;
    } cases[] = {
        {"rupiah shown as it is", card(), {}, 150'000, {}, "150000", 150'000, {}},
        {"a zero amount is a charge of 0", card(), {}, 0, {}, "0", 0, {}},
        // Shown in dollars rounded to cents, imported as the statement's rupiah, not 150,080.
        {"dollar display keeps the statement's rupiah", card(), kDollarDisplay, 150'000, {}, "9.38", 150'000, {}},
        {"160000 shows as 10 dollars", card(), kDollarDisplay, 160'000, {}, "10", 160'000, {}},
        {"a typed dollar amount is converted once", card(), kDollarDisplay, 150'000, "10", "10", 160'000, {}},
        {"typed grouped rupiah", card(), {}, 150'000, "50.000", "50.000", 50'000, {}},
        {"typed Indonesian decimals in dollars", card(), kDollarDisplay, 150'000, "1.234,56", "1.234,56", 1234.56 * 16'000, {}},
        {"ambiguous marks refused", card(), {}, 150'000, "12,5", "12,5", 0, {}},
        {"cents in rupiah refused", card(), {}, 150'000, "1.234,56", "1.234,56", 0, {}},
        {"a typed sign is the button's", card(), {}, 150'000, "-50000", "50000", 50'000, {}},
        {"beyond 1e15 refused", card(), {}, 150'000, "2000000000000000", "2000000000000000", 0, {}},
        {"own currency shown unconverted", card({}, "USD"), {1, 1.0 / 16'000, "USD"}, 12.345, {}, "12.35", 12.345 * 16'000, 12.345},
        {"own currency typed", card({}, "USD"), {1, 1.0 / 16'000, "USD"}, 12.345, "10", "10", 160'000, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const pennrook::currency::FxRates rates = usdAt16000();
        QList<SR::StatementReviewRow> rows = rowsFor({parsed("2024-01-05", "TOKO", c.statement)}, c.line, c.amounts, rates);
        ASSERT_EQ(rows.size(), 1);
        EXPECT_TRUE(rows[0].isCharge);
        // Calling this is what marks an amount as typed. Rows left alone keep the statement's
        // exact value, so it must not be called with the shown text just to fill the row.
        if (c.typed) SR::editAmount(rows[0], *c.typed);
        EXPECT_EQ(rows[0].amountText, c.shown);
        const QList<wallet::StatementRow> imported = SR::importRows(rows, c.line, c.amounts, rates);
        // A row whose amount was refused is still returned, with 0, instead of being dropped.
        ASSERT_EQ(imported.size(), 1);
        // Compared within a few units of the last place, because 1/16,000 has no exact binary form
        // and converting through it may round.
        EXPECT_DOUBLE_EQ(imported[0].amount, c.imported);
        EXPECT_EQ(imported[0].native.has_value(), c.native.has_value());
        // The check above does not stop the test, so both values must be present before either is
        // dereferenced.
        if (c.native && imported[0].native) {
            EXPECT_DOUBLE_EQ(*imported[0].native, *c.native);
        }
    }

    // A payment is shown without its sign; an unticked row is not imported.
    QList<SR::StatementReviewRow> rows = rowsFor({parsed("2024-01-05", "PAYMENT", -8), parsed("2024-01-06", "SKIPPED", 5)}, card());
    // The sign moves into isCharge, so -8 becomes a payment with the text "8".
    EXPECT_FALSE(rows[0].isCharge);
    EXPECT_EQ(rows[0].amountText, u"8");
    rows[1].selected = false;
    const QList<wallet::StatementRow> imported = SR::importRows(rows, card(), {}, {});
    ASSERT_EQ(imported.size(), 1);
    EXPECT_EQ(imported[0].description, u"PAYMENT");
    EXPECT_FALSE(imported[0].isCharge);
}

}  // namespace statementReviewTest

namespace statementReviewTest {

namespace {

// A card of `count` transactions, in a document of its own, and the same rows the import makes.
AppData documentWithCard(qsizetype count)
{
    // The ids run from "t-0" in every document made here, so cards taken from two calls carry the
    // same transaction ids until they are renamed.
    CreditLine line = card();
    line.dueDay = 15;
    QList<Transaction> transactions;
    transactions.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        Transaction t = existing("2025-03-01", "Kopi", 25'000);
        t.id = QStringLiteral("t-%1").arg(i);
        transactions.append(t);
    }
    line.transactions = TransactionList(std::move(transactions));
    return AppData::empty().withCreditLines({line});
}

}  // namespace

TEST(StatementReview, TheRoomLeftOnACardIsTheListsOrTheDocumentsWhicheverIsLess)
{
    // By the card's list.
    for (const qsizetype count : {qsizetype(0), qsizetype(19'990), StateValidation::maxListElements}) {
        SCOPED_TRACE(count);
        // A full list leaves 0.
        EXPECT_EQ(SR::statementRoom(documentWithCard(count), QStringLiteral("visa")), StateValidation::maxListElements - count);
    }
    // An id that matches no card leaves no room instead of raising an error.
    EXPECT_EQ(SR::statementRoom(documentWithCard(3), QStringLiteral("no-such")), 0);

    // By the document's values: other cards bring the document near its bound. The room is what a
    // statement of the widest rows may bring and still pass the document check; one row more fails.
    AppData big = documentWithCard(0);
    QList<CreditLine> lines = big.creditLines;
    // Cards are added until the document is within 150,000 values of its bound. That leaves some
    // room, but less than a whole list, so the bound on values decides the result and not the one
    // on the list.
    for (int c = 0; StateValidation::valueCount(big.withCreditLines(lines)) < StateValidation::maxValues - 150'000; ++c) {
        // Ten short of a full list, so that these cards stay within the list bound themselves.
        CreditLine other = documentWithCard(StateValidation::maxListElements - 10).creditLines.first();
        other.id = QStringLiteral("other-%1").arg(c);
        QList<Transaction> renamed;
        for (const Transaction& t : other.transactions) {
            Transaction copy = t;
            // Prefixed with the card's id, "t-0" becoming "other-0t-0", so transactions keep
            // distinct ids across the cards.
            copy.id = other.id + t.id;
            renamed.append(copy);
        }
        other.transactions = TransactionList(std::move(renamed));
        lines.append(other);
    }
    big = big.withCreditLines(lines);
    const qsizetype room = SR::statementRoom(big, QStringLiteral("visa"));
    // These two guard the setup: the last card added must not have used up the values, and the
    // list bound must not be the smaller one.
    ASSERT_GT(room, 0);
    ASSERT_LT(room, StateValidation::maxListElements);
    QList<Transaction> rows;
    // The `<=` is deliberate: it makes room + 1 rows, the last being the one that must no longer
    // fit.
    for (qsizetype i = 0; i <= room; ++i) {
        // Currency amount, creation time and category are all filled in, because optional fields
        // add to the values counted and a narrower row would let more than `room` pass.
        Transaction t = existing("2025-03-02", "A row of a long statement", 10'000, 1.5);
        // The row number is padded to twelve digits, giving an id of 36 characters: row 7 ends in
        // "000000000007".
        t.id = QStringLiteral("00000000-0000-0000-0000-%1").arg(i, 12, 10, QLatin1Char('0'));
        t.createdAt = QStringLiteral("2025-03-02T00:00:00Z");
        t.category = QStringLiteral("food");
        rows.append(t);
    }
    QList<CreditLine> withRows = big.creditLines;
    // Index 0 is the empty "visa" card, as the others were appended after it.
    withRows[0].transactions = TransactionList(rows.mid(0, room));
    const auto fits = StateValidation::validate(big.withCreditLines(withRows));
    EXPECT_TRUE(fits.has_value()) << fits.error().message().toStdString();
    withRows[0].transactions = TransactionList(rows);
    // Passing with `room` rows and failing with one more shows that the room is exact for such
    // rows, neither too generous nor too careful.
    EXPECT_FALSE(StateValidation::validate(big.withCreditLines(withRows)).has_value());
}

TEST(StatementReview, OnlyTheFirstTickedRowsThatFitStayTicked)
{
    const CreditLine line = card(QStringLiteral("1234"));
    QList<Parsed> rows;
    for (int i = 0; i < 8; ++i)
        rows.append(parsed("2025-03-02", "Shop", 1000 + i, i == 1 ? std::optional(QStringLiteral("5678")) : std::nullopt));
    auto review = SR::makeRows(rows, line, {}, pennrook::currency::FxRates{}, [] { return QUuid::createUuid().toString(); });
    ASSERT_FALSE(review[1].selected);  // another card's row
    // The limit counts ticked rows, not positions. Seven of the eight are ticked and four may
    // stay, so three are unticked, and that number is returned. The unticked row at index 1 takes
    // no room, which is why index 4 keeps its tick.
    EXPECT_EQ(SR::keepSelectedWithin(review, 4), 3);
    QList<bool> ticked;
    for (const auto& r : review) ticked.append(r.selected);
    EXPECT_EQ(ticked, (QList<bool>{true, false, true, true, true, false, false, false}));
    // Repeating the call with the same limit changes nothing, and a limit of 0 then clears the
    // remaining four.
    EXPECT_EQ(SR::keepSelectedWithin(review, 4), 0);
    EXPECT_EQ(SR::keepSelectedWithin(review, 0), 4);
    EXPECT_EQ(SR::summary(review).selected, 0);
}

}  // namespace statementReviewTest
