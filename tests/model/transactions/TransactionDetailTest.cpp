// The transaction detail: the record a target names, its re-valued figures (the same as the spending
// list shows), its rows and the changes its sheet makes.

#include "currency/MoneyText.h"
#include "model/TestDocuments.h"
#include "model/categories/CategoryLabels.h"
#include "model/spending/SpendingDisplay.h"
#include "model/transactions/TransactionDetail.h"
#include "locale/LanguageStore.h"

#include <gtest/gtest.h>

namespace transactionDetailTest {

using namespace pennrook::model;
using namespace testdocs;
namespace Detail = pennrook::model::transactions;
using pennrook::currency::FxRates;
using Kind = Detail::TransactionDetailRow::Kind;

namespace {

// Puts the shared language store to English before each test. Calls such as transactionDetailRows
// and paybackChoices take no language argument, yet their text is compared with English strings.
class TransactionDetailTest : public ::testing::Test {
protected:
    void SetUp() override { pennrook::locale::LanguageStore::shared().setLanguage(pennrook::locale::AppLanguage::en); }
};

// Each purchase falls on 5 May 2025 and is described as "Dinner", which later checks on titles and
// dates rely on. Tests that need a transaction without a description call tx directly.
Transaction purchase(const char* id, double amount, std::optional<QString> category = QStringLiteral("foods_dining"))
{
    Transaction t = tx(QLatin1String(id), QStringLiteral("2025-05-05"), amount, std::move(category));
    t.description = QStringLiteral("Dinner");
    return t;
}

AppData documentWith(QList<CreditLine> lines, QList<SpendingEntry> entries = {})
{
    AppData d;
    d.creditLines = std::move(lines);
    d.spendingEntries = std::move(entries);
    return d;
}

// USD has a current rate of 16'000 and a dated one of 15'500 from 1 May, so a result tells which
// was used: 10 USD is 160'000 by the first and 155'000 by the second. EUR has a current rate but
// no dated one.
FxRates usdMain()
{
    FxRates r = rates({{"USD", 16'000}, {"EUR", 17'500}}, {{"USD", {{"2025-05-01", 15'500}}}});
    r.main = QStringLiteral("USD");
    return r;
}

QList<Kind> kinds(const QList<Detail::TransactionDetailRow>& rows)
{
    QList<Kind> out;
    for (const auto& r : rows) out << r.kind;
    return out;
}

// Returns a pointer into the given list, valid only while that list lives and is not changed, or
// null when no row has the kind. Tests use the null to check that a row is absent.
const Detail::TransactionDetailRow* rowOf(const QList<Detail::TransactionDetailRow>& rows, Kind kind)
{
    for (const auto& r : rows)
        if (r.kind == kind) return &r;
    return nullptr;
}

}  // namespace

TEST_F(TransactionDetailTest, CardRecordFollowsATransactionThatMoved)
{
    // The id "x" sits in both lines with different amounts, so a lookup by transaction id alone
    // could return the wrong record. "y" is in B only, as if it had moved there from A.
    const AppData d = documentWith({line("A", CreditLineType::creditCard, 0, {purchase("x", 1)}),
                                    line("B", CreditLineType::creditCard, 0, {purchase("x", 2), purchase("y", 3)})});
    const std::optional<AppData> doc = d;
    const auto at = [&](const char* lineId, const char* txId) {
        return Detail::cardRecord(doc, transactions::TransactionTarget::card(QLatin1String(lineId), QLatin1String(txId)));
    };
    EXPECT_EQ(at("B", "x")->second.amount, 2);  // the named line wins when it holds it
    EXPECT_EQ(at("gone", "x")->first.id, QStringLiteral("A"));  // else the first line that does
    EXPECT_EQ(at("A", "y")->first.id, QStringLiteral("B"));
    EXPECT_FALSE(at("A", "z"));
    // A manual target never matches a card transaction, even when the ids are equal. A document
    // that is not there gives no record either, as the next check shows.
    EXPECT_FALSE(Detail::cardRecord(doc, transactions::TransactionTarget::manual(QStringLiteral("x"))));
    EXPECT_FALSE(Detail::cardRecord(std::nullopt, transactions::TransactionTarget::card(QStringLiteral("A"), QStringLiteral("x"))));
    // The target itself is rewritten to the line that now holds the transaction, so a later change
    // made through it reaches B and not the old line A.
    EXPECT_EQ(Detail::resolvedTarget(doc, transactions::TransactionTarget::card(QStringLiteral("A"), QStringLiteral("y"))),
              transactions::TransactionTarget::card(QStringLiteral("B"), QStringLiteral("y")));
    // A target whose record is found nowhere gives no figures at all, not figures filled with
    // zeros.
    EXPECT_FALSE(Detail::transactionDetailFigures(doc, transactions::TransactionTarget::card(QStringLiteral("A"), QStringLiteral("z")), {}, pennrook::locale::AppLanguage::en, {}));
}

TEST_F(TransactionDetailTest, CardPurchasesPaymentsAndTitles)
{
    Transaction split = purchase("split", 100'000);
    split.reimbursedAmount = 30'000;
    split.reimbursedPending = true;
    // The friend's share is larger than the purchase. What is left to the user stops at 0 and does
    // not turn into -50'000.
    Transaction over = purchase("over", 100'000);
    over.reimbursedAmount = 150'000;
    Transaction payment = tx(QStringLiteral("pay"), QStringLiteral("2025-05-05"), -500'000,
                             QStringLiteral("credit_card_payment"));
    payment.fundedByDebitLineId = QStringLiteral("D");
    // A share on a payment makes no sense as a payback, so this value is there to be ignored: the
    // payment must show no reimbursement.
    payment.reimbursedAmount = 10;
    Transaction zero = purchase("zero", 0);
    Transaction bare = tx(QStringLiteral("bare"), QStringLiteral("2025-05-05"), 5'000);
    Transaction bareIn = tx(QStringLiteral("bareIn"), QStringLiteral("2025-05-05"), -5'000);
    CreditLine card = line("C", CreditLineType::creditCard, 0, {split, over, payment, zero, bare, bareIn});
    card.bankName = QStringLiteral("BCA");
    card.productName = QStringLiteral("Gold");
    PointsProgram points;
    points.enabled = true;
    points.pointsPerAmount = 1'000;
    points.pointsAwarded = 1;
    card.pointsProgram = points;
    CreditLine debit = line("D", CreditLineType::debitCard, 0, {purchase("onDebit", 10'000)});
    const std::optional<AppData> doc = documentWith({card, debit});
    // The result is dereferenced without a check, so the line and the id passed in have to exist
    // in the document built above.
    const auto detailOf = [&](const char* lineId, const char* id) {
        return *Detail::transactionDetailFigures(doc, transactions::TransactionTarget::card(QLatin1String(lineId), QLatin1String(id)), FxRates{}, pennrook::locale::AppLanguage::en, {});
    };

    const auto s = detailOf("C", "split");
    EXPECT_FALSE(s.isIncome);
    // The headline amount is the user's own part, 100'000 - 30'000 = 70'000, while the breakdown
    // text keeps both the full charge and the friend's share.
    EXPECT_EQ(s.amount, 70'000);
    ASSERT_TRUE(s.reimbursement);
    EXPECT_EQ(s.reimbursement->amount, 30'000);
    EXPECT_TRUE(s.reimbursement->isPending);
    EXPECT_EQ(s.breakdown, pennrook::currency::formatMoney(100'000) + QStringLiteral(" on the card \u00B7 ") +
                               pennrook::currency::formatMoney(30'000) + QStringLiteral(" from a friend"));
    EXPECT_EQ(s.cardLabel, QStringLiteral("Paid with"));
    // Points count on the full charge and not on the user's part: 100'000 / 1'000 * 1 = 100, where
    // 70'000 would have given 70.
    EXPECT_EQ(s.points, 100);
    EXPECT_EQ(s.title, QStringLiteral("Dinner"));
    EXPECT_EQ(detailOf("C", "over").amount, 0);

    const auto p = detailOf("C", "pay");
    EXPECT_TRUE(p.isIncome);
    // The stored amount is -500'000. The detail shows it without the sign, and isIncome carries
    // the direction.
    EXPECT_EQ(p.amount, 500'000);
    EXPECT_EQ(p.cardLabel, QStringLiteral("Card"));
    ASSERT_TRUE(p.paidFrom);
    EXPECT_EQ(p.paidFrom->id, QStringLiteral("D"));
    EXPECT_EQ(p.points, 0);
    EXPECT_FALSE(p.reimbursement);
    EXPECT_EQ(p.style.label, QStringLiteral("Payment"));
    EXPECT_FALSE(p.style.color);  // the accent

    const auto z = detailOf("C", "zero");
    // Zero falls on the income side, because only an amount above zero counts as a charge.
    EXPECT_TRUE(z.isIncome);
    EXPECT_FALSE(z.nativeText);
    EXPECT_FALSE(z.reimbursement);
    // No description, no category: a charge is named as the spending pages name it, money coming in
    // by its card.
    EXPECT_EQ(detailOf("C", "bare").title, QStringLiteral("Uncategorized"));
    EXPECT_EQ(detailOf("C", "bareIn").title, QStringLiteral("BCA Gold"));
    EXPECT_EQ(detailOf("D", "onDebit").points, 0);                      // points only on credit cards

    // A manual entry without a description is titled by its category.
    SpendingEntry plain;
    plain.id = QStringLiteral("m");
    plain.category = QStringLiteral("foods_dining");
    plain.amount = 1;
    plain.date = QStringLiteral("2025-05-05");
    const auto m = *Detail::transactionDetailFigures(documentWith({}, {plain}), transactions::TransactionTarget::manual(QStringLiteral("m")), FxRates{}, pennrook::locale::AppLanguage::en, {});
    EXPECT_EQ(m.title, categories::expenseCategoryLabel(QStringLiteral("foods_dining"), pennrook::locale::AppLanguage::en, {}));
    EXPECT_EQ(m.cardLabel, QStringLiteral("Deposit to"));
}

TEST_F(TransactionDetailTest, ShowsTheSameAmountAsTheSpendingList)
{
    // One rule values both: the figures of the list and of the detail agree for every record, in
    // every main currency (with "IDR", a record typed in IDR shows its stored amount in both).
    SpendingEntry idrTyped;
    // The stored amount and the typed one differ on purpose, 49'000 against 50'000, so the check
    // below can tell which of them is shown.
    idrTyped.id = QStringLiteral("idr");
    idrTyped.category = QStringLiteral("foods_dining");
    idrTyped.amount = 49'000;
    idrTyped.foreignCurrency = QStringLiteral("idr");
    idrTyped.foreignAmount = 50'000;
    idrTyped.date = QStringLiteral("2025-05-02");
    SpendingEntry tenUsd = idrTyped;
    tenUsd.id = QStringLiteral("usd");
    tenUsd.amount = 155'000;
    tenUsd.foreignCurrency = QStringLiteral("USD");
    tenUsd.foreignAmount = 10;
    // Copied from the USD entry, so it keeps the stored 155'000 and the date. Only the id, the
    // currency and the typed amount differ.
    SpendingEntry nineEur = tenUsd;
    nineEur.id = QStringLiteral("eur");
    nineEur.foreignCurrency = QStringLiteral("EUR");
    nineEur.foreignAmount = 9;
    Transaction onUsdCard = purchase("t", 155'000);
    onUsdCard.currencyAmount = 10;
    CreditLine usdCard = line("U", CreditLineType::creditCard, 0, {onUsdCard});
    usdCard.currency = QStringLiteral("usd");
    const std::optional<AppData> doc = documentWith({usdCard}, {idrTyped, tenUsd, nineEur});

    // The default rates and the USD ones take different paths through the valuation, so the same
    // records are compared under both.
    for (const FxRates& r : {FxRates{}, usdMain()}) {
        for (const auto& row : spending::displayEntries(*doc, r)) {
            // Leads from a row of the list back to the record behind it: card rows are named by
            // line and transaction, the others by the entry's own id.
            const transactions::TransactionTarget target =
                row.isCard() ? transactions::TransactionTarget::card(row.source().lineId, row.source().transactionId)
                             : transactions::TransactionTarget::manual(row.id());
            const auto d = Detail::transactionDetailFigures(doc, target, r, pennrook::locale::AppLanguage::en, {});
            ASSERT_TRUE(d) << row.id().toStdString();
            EXPECT_DOUBLE_EQ(d->amount, row.amount) << row.id().toStdString() << " in " << r.main.toStdString();
        }
    }
    EXPECT_EQ(Detail::transactionDetailFigures(doc, transactions::TransactionTarget::manual(QStringLiteral("idr")), FxRates{}, pennrook::locale::AppLanguage::en, {})->amount, 49'000);
    const auto usd = *Detail::transactionDetailFigures(doc, transactions::TransactionTarget::manual(QStringLiteral("usd")), usdMain(), pennrook::locale::AppLanguage::en, {});
    // With USD as the main currency the typed 10 USD is valued at the current rate, 10 * 16'000,
    // and the stored 155'000 is not used.
    EXPECT_DOUBLE_EQ(usd.amount, 160'000);
    EXPECT_FALSE(usd.nativeText);
    // The native text appears when the record's currency is not the main one. For EUR it adds
    // something, while for a USD record under a USD main it would repeat the amount.
    EXPECT_TRUE(Detail::transactionDetailFigures(doc, transactions::TransactionTarget::manual(QStringLiteral("eur")), usdMain(), pennrook::locale::AppLanguage::en, {})->nativeText);
    EXPECT_FALSE(Detail::transactionDetailFigures(doc, transactions::TransactionTarget::card(QStringLiteral("U"), QStringLiteral("t")), usdMain(), pennrook::locale::AppLanguage::en, {})->nativeText);
}

TEST_F(TransactionDetailTest, RowsShowWhatIsThere)
{
    Transaction t = purchase("t", 100'000);
    t.subcategory = QStringLiteral("Coffee");
    // A fee of zero is set but must not produce a row, which the exact list of kinds below checks.
    t.adminFee = 0;
    t.reimbursedAmount = 30'000;
    // The payback goes into the very line that holds the charge, so the row says "This card" and
    // not the name of the line.
    t.reimbursedToLineId = QStringLiteral("C");
    t.reimbursedDate = QStringLiteral("2025-05-05");
    t.createdAt = QStringLiteral("2025-05-05T14:30:00Z");
    CreditLine card = line("C", CreditLineType::creditCard, 0, {t});
    card.ownerAccountId = 9;
    const std::optional<AppData> doc = documentWith({card, line("D", CreditLineType::debitCard)});
    const transactions::TransactionTarget target = transactions::TransactionTarget::card(QStringLiteral("C"), QStringLiteral("t"));
    const auto d = *Detail::transactionDetailFigures(doc, target, FxRates{}, pennrook::locale::AppLanguage::en, {});

    Detail::TransactionDetailRowContext context;
    // The zone is fixed because the stamp is shown in it: 14:30Z reads 14:30 here, but would
    // shift, perhaps to another day, in the zone of the machine.
    context.zone = QTimeZone::utc();
    context.cardRecord = Detail::cardRecord(doc, target);
    auto rows = Detail::transactionDetailRows(d, context);
    // The whole list is compared, so order and absence count too. There is no date row because the
    // record was created on its own day, and no recordedBy row because no partner is set.
    EXPECT_EQ(kinds(rows), (QList<Kind>{Kind::category, Kind::card, Kind::reimbursed, Kind::receivedIn,
                                        Kind::billingStatus, Kind::added}));
    EXPECT_EQ(rowOf(rows, Kind::category)->value, categories::expenseCategoryLabel(QStringLiteral("foods_dining"), pennrook::locale::AppLanguage::en, {}) + QStringLiteral(" \u00B7 Coffee"));
    EXPECT_EQ(rowOf(rows, Kind::receivedIn)->value, QStringLiteral("This card \u00B7 5 May"));
    EXPECT_EQ(rowOf(rows, Kind::added)->value, QStringLiteral("Monday, 5 May 2025, 14:30"));
    EXPECT_FALSE(rowOf(rows, Kind::reimbursed)->pending);

    // With a partner: who recorded it; created another day: the date row too.
    context.partner = SyncPartnerRef{9, QStringLiteral("budi")};
    Detail::TransactionDetailFigures later = d;
    later.createdAt = QStringLiteral("2025-05-06T09:15:00Z");
    rows = Detail::transactionDetailRows(later, context);
    EXPECT_EQ(rowOf(rows, Kind::recordedBy)->value, QStringLiteral("budi"));
    EXPECT_EQ(rowOf(rows, Kind::date)->value, QStringLiteral("Monday, 5 May 2025"));
    EXPECT_EQ(rowOf(rows, Kind::added)->value, QStringLiteral("Tuesday, 6 May 2025, 09:15"));
    later.ownerAccountId.reset();
    // A stamp that cannot be read drops the added row but keeps the date row, so the day of the
    // transaction does not disappear along with it.
    later.createdAt = QStringLiteral("not a stamp");
    rows = Detail::transactionDetailRows(later, context);
    EXPECT_EQ(rowOf(rows, Kind::recordedBy)->value, QStringLiteral("You"));
    EXPECT_TRUE(rowOf(rows, Kind::date));
    EXPECT_FALSE(rowOf(rows, Kind::added));

    // A day that names no real day is shown as stored.
    later.date = QStringLiteral("2025-02-30");
    EXPECT_EQ(rowOf(Detail::transactionDetailRows(later, context), Kind::date)->value, QStringLiteral("2025-02-30"));
}

TEST_F(TransactionDetailTest, WhereAPaybackWent)
{
    CreditLine card = line("C", CreditLineType::debitCard);
    card.bankName = QStringLiteral("BCA");
    card.productName = QStringLiteral("Debit");
    CreditLine other = line("D", CreditLineType::debitCard);
    other.bankName = QStringLiteral("Jago");
    // With an empty product name the label is the bank alone, "Jago", with no trailing space
    // before the separator.
    other.productName = QString();
    struct Case {
        const char* name;
        std::optional<transactions::ReimbursementDestination> destination;
        std::optional<CreditLine> received;
        std::optional<QString> text;
    };
    const auto may5 = std::optional<QString>(QStringLiteral("2025-05-05"));
    // Text needs both a settled destination and, for a line, the line itself. A pending payback
    // has nowhere to name yet, and for a deleted line there is no name to show, so both give none
    // even though the date is set.
    const Case cases[] = {
        {"pending", transactions::ReimbursementDestination::pending(), {}, std::nullopt},
        {"cash", transactions::ReimbursementDestination::cash(), {}, QStringLiteral("Cash \u00B7 5 May")},
        {"this card", transactions::ReimbursementDestination::line(QStringLiteral("C")), card, QStringLiteral("This card \u00B7 5 May")},
        {"other line", transactions::ReimbursementDestination::line(QStringLiteral("D")), other, QStringLiteral("Jago \u00B7 5 May")},
        {"deleted line", transactions::ReimbursementDestination::line(QStringLiteral("gone")), {}, std::nullopt},
    };
    for (const Case& c : cases) {
        Detail::ReimbursementDetail r;
        r.line = card;
        r.destination = c.destination;
        r.receivedLine = c.received;
        r.date = may5;
        EXPECT_EQ(Detail::receivedInText(r, pennrook::locale::AppLanguage::en), c.text) << c.name;
    }

    // The chooser: every other debit line, then this card, then cash.
    Detail::ReimbursementDetail r;
    r.line = card;
    r.amount = 30'000;
    // The credit card K is passed in to show that it is not offered. The card of the charge stands
    // before the other debit line in the document, yet comes after it in the choices.
    const auto choices = Detail::paybackChoices(r, documentWith({line("K", CreditLineType::creditCard), card, other}));
    ASSERT_EQ(choices.size(), 3);
    EXPECT_EQ(choices[0].destination, transactions::ReimbursementDestination::line(QStringLiteral("D")));
    EXPECT_EQ(choices[0].meta, QStringLiteral("Balance +") + pennrook::currency::formatMoney(30'000));
    EXPECT_EQ(choices[1].destination, transactions::ReimbursementDestination::line(QStringLiteral("C")));
    EXPECT_EQ(choices[1].meta, QStringLiteral("Your friend paid BCA Debit directly"));
    EXPECT_EQ(choices[2].destination, transactions::ReimbursementDestination::cash());
    // With no other debit line, this card and cash are still offered, so the chooser is never
    // empty here.
    EXPECT_EQ(Detail::paybackChoices(r, documentWith({card})).size(), 2);

    EXPECT_EQ(Detail::pointsText(1234.5), QStringLiteral("+1,234.5 pts"));
    EXPECT_EQ(Detail::pointsText(1234), QStringLiteral("+1,234 pts"));
    // An infinite value has no digits to format, so a dash takes the place of the number while the
    // sign and the unit stay.
    EXPECT_EQ(Detail::pointsText(std::numeric_limits<double>::infinity()), QStringLiteral("+- pts"));
}

TEST_F(TransactionDetailTest, BillingMarksAreExplicitAndTouchOnlyTheNamedTransaction)
{
    // The id "t" is used in both lines, so marking by transaction id alone would also touch the
    // one in K. The line id has to match as well.
    const AppData d = documentWith({line("C", CreditLineType::creditCard, 0, {purchase("t", 1), purchase("u", 2)}),
                                    line("K", CreditLineType::creditCard, 0, {purchase("t", 3)})});
    const AppData billed = Detail::applyBilled(d, QStringLiteral("C"), QStringLiteral("t"), true);
    EXPECT_EQ(billed.creditLines[0].transactions[0].billed, std::optional(true));
    EXPECT_FALSE(billed.creditLines[0].transactions[1].billed);
    EXPECT_FALSE(billed.creditLines[1].transactions[0].billed);
    const AppData unbilled = Detail::applyBilled(billed, QStringLiteral("C"), QStringLiteral("t"), false);
    // Unbilled is stored as an explicit false, which differs from an empty value: empty means that
    // no mark was made, as on the untouched transactions above.
    EXPECT_EQ(unbilled.creditLines[0].transactions[0].billed, std::optional(false));  // not cleared
    // A line that does not exist leaves the document equal to the input, although "t" can be found
    // in other lines. Unlike cardRecord, this does not search further.
    EXPECT_EQ(Detail::applyBilled(d, QStringLiteral("none"), QStringLiteral("t"), true), d);
}

}  // namespace transactionDetailTest
