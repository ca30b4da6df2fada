// Which form the new- and edit-transaction sheets show for a request or a target.

#include "model/TestDocuments.h"
#include "model/transactions/TransactionSheetRoutes.h"

#include <gtest/gtest.h>

namespace transactionSheetRoutesTest {

using namespace pennrook::model;
using namespace testdocs;
namespace Routes = pennrook::model::transactions;

namespace {

// The order matters: the debit card comes first, so a fallback that took the first stored line
// instead of the first credit card would be caught. The id "credit" is stored twice on purpose, as
// a credit card and then as a paylater line, to show which one a lookup by id returns.
AppData cards()
{
    AppData d;
    d.creditLines = {line("debit", CreditLineType::debitCard), line("credit", CreditLineType::creditCard),
                     line("credit2", CreditLineType::creditCard), line("credit", CreditLineType::paylater)};
    return d;
}

// Lets the tables below write nullptr for "no value". A null pointer becomes nullopt, which is not
// the same as an optional holding an empty string, so tables must not use "" to mean none.
std::optional<QString> opt(const char* s) { return s ? std::optional<QString>(QLatin1String(s)) : std::nullopt; }

}  // namespace

TEST(TransactionSheetRoutes, NewTransactionPicksTheCardFormOrTheEntryForm)
{
    using T = SpendingType;
    struct Case {
        const char* name;
        const char* lineID;
        T type;
        bool payment;
        // The card picked while the sheet is open. When it is set it replaces the request's own
        // line; it is not a mere preference beside it.
        const char* switched;
        const char* card;  // none: the entry form
    };
    // For the debit card the payment flag decides between two otherwise equal requests: income
    // with payment false gives the entry form, income with payment true gives the card form. A
    // payment whose line is absent or unknown falls back to the first credit card, while a plain
    // expense with an unknown line does not. A switch to a card that no longer exists ends at the
    // entry form, even though the request's line "credit" is still there.
    const Case cases[] = {
        {"plain expense", nullptr, T::expense, false, nullptr, nullptr},
        {"a credit card's charge", "credit", T::expense, false, nullptr, "credit"},
        {"income into a debit card is an entry", "debit", T::income, false, nullptr, nullptr},
        {"a payment into a debit card", "debit", T::income, true, nullptr, "debit"},
        {"an expense on a debit card", "debit", T::expense, false, nullptr, "debit"},
        {"income on a credit card is a charge", "credit", T::income, false, nullptr, "credit"},
        {"a payment without a line: the first credit card", nullptr, T::expense, true, nullptr, "credit"},
        {"an unknown line", "nope", T::expense, false, nullptr, nullptr},
        {"an unknown line, a payment", "nope", T::expense, true, nullptr, "credit"},
        {"switched to a card", nullptr, T::expense, false, "credit2", "credit2"},
        {"switched to a card that has gone", "credit", T::expense, false, "gone", nullptr},
    };
    const std::optional<AppData> doc = cards();
    for (const Case& c : cases) {
        // The braces fill the request in the order line id, type, payment flag; the switched card
        // is a separate argument.
        const auto line = Routes::newTransactionCardLine(doc, {opt(c.lineID), c.type, c.payment}, opt(c.switched));
        // Both sides are optionals, so a missing card and a wrong card fail the same comparison,
        // and an absent line is never dereferenced.
        EXPECT_EQ(line ? std::optional(line->id) : std::nullopt, opt(c.card)) << c.name;
        // Two lines share the id "credit": the first in stored order is the one.
        if (line && line->id == u"credit") {
            // The id check above would pass for the paylater line too; the type is what tells the
            // two apart.
            EXPECT_EQ(line->type, CreditLineType::creditCard) << c.name;
        }
    }
    // No document: the entry form whatever the request; no credit card: the entry form too.
    EXPECT_FALSE(Routes::newTransactionCardLine(std::nullopt, {opt("credit"), T::expense, true}, std::nullopt));
    // The fallback for a payment looks for a credit card, so a debit card standing alone must not
    // be taken in its place.
    AppData debitOnly;
    debitOnly.creditLines = {line("debit", CreditLineType::debitCard)};
    EXPECT_FALSE(Routes::newTransactionCardLine(debitOnly, {std::nullopt, T::expense, true}, std::nullopt));
}

// Builds one document in which the records differ by a single property at a time, then checks the
// kind that resolveEdit gives and the credit line it finds the record on.
TEST(TransactionSheetRoutes, EditSheetClassifiesTheRecord)
{
    AppData d;
    SpendingEntry e;
    e.id = QStringLiteral("entry");
    d.spendingEntries = {e};

    // An existing asset and no lot id: this is what makes a record plain.
    Transaction plainMove = tx(QStringLiteral("plain"), QStringLiteral("2025-01-01"), 100);
    plainMove.assetId = QStringLiteral("gold");
    Transaction lotBuy = tx(QStringLiteral("lot"), QStringLiteral("2025-01-01"), 100);
    lotBuy.assetId = QStringLiteral("stock");
    lotBuy.assetLotId = QStringLiteral("L1");
    // A copy of the lot purchase, so its asset still exists and just the lot id leads nowhere. It
    // must come out as an ordinary card record, not as plain.
    Transaction missingLot = lotBuy;
    missingLot.id = QStringLiteral("missingLot");
    missingLot.assetLotId = QStringLiteral("L9");
    Transaction deletedAsset = plainMove;
    deletedAsset.id = QStringLiteral("deletedAsset");
    deletedAsset.assetId = QStringLiteral("gone");
    // Carries neither asset nor lot id. It is tied to a lot from the other side, through the lot's
    // fromTransactionId set below.
    Transaction byLotSource = tx(QStringLiteral("bySource"), QStringLiteral("2025-01-01"), 100);
    // The same tie as the record before, but with a category of its own. The category wins, so
    // this one is edited as a card record.
    Transaction byLotSourceWithCategory = tx(QStringLiteral("bySourceCat"), QStringLiteral("2025-01-01"), 100,
                                             QStringLiteral("shopping"));
    d.creditLines = {line("A", CreditLineType::debitCard, 0,
                          {plainMove, lotBuy, missingLot, deletedAsset, byLotSource, byLotSourceWithCategory}),
                     line("B", CreditLineType::creditCard, 0, {tx(QStringLiteral("moved"), QStringLiteral("2025-01-01"), 5)})};
    Asset gold = asset(QStringLiteral("gold"), QStringLiteral("gold"), 1);
    Asset stock = asset(QStringLiteral("stock"), QStringLiteral("stocks"), 1);
    AssetLot l1;
    l1.id = QStringLiteral("L1");
    AssetLot fromCard;
    fromCard.id = QStringLiteral("L2");
    fromCard.fromTransactionId = QStringLiteral("bySource");
    AssetLot fromCardToo = fromCard;
    fromCardToo.fromTransactionId = QStringLiteral("bySourceCat");
    stock.lots = QList<AssetLot>{l1, fromCard, fromCardToo};
    d.assets = {gold, stock};

    using K = Routes::EditRecord::Kind;
    // An empty kind means that the target must resolve to nothing; a null lineId means that the
    // line is not checked.
    struct Case {
        transactions::TransactionTarget target;
        std::optional<K> kind;
        const char* lineId;
    };
    // The record "moved" is stored on line B but is asked for once through a line that does not
    // exist and once through A. Both must end at B: the transaction id finds the record, even when
    // the line id in the target is out of date.
    const Case cases[] = {
        {transactions::TransactionTarget::manual(QStringLiteral("entry")), K::manual, nullptr},
        {transactions::TransactionTarget::manual(QStringLiteral("deleted")), std::nullopt, nullptr},
        {transactions::TransactionTarget::card(QStringLiteral("A"), QStringLiteral("plain")), K::plain, "A"},
        {transactions::TransactionTarget::card(QStringLiteral("A"), QStringLiteral("lot")), K::lot, "A"},
        {transactions::TransactionTarget::card(QStringLiteral("A"), QStringLiteral("missingLot")), K::card, "A"},
        {transactions::TransactionTarget::card(QStringLiteral("A"), QStringLiteral("deletedAsset")), K::card, "A"},
        {transactions::TransactionTarget::card(QStringLiteral("A"), QStringLiteral("bySource")), K::lot, "A"},
        {transactions::TransactionTarget::card(QStringLiteral("A"), QStringLiteral("bySourceCat")), K::card, "A"},
        {transactions::TransactionTarget::card(QStringLiteral("stale"), QStringLiteral("moved")), K::card, "B"},
        {transactions::TransactionTarget::card(QStringLiteral("A"), QStringLiteral("moved")), K::card, "B"},
        {transactions::TransactionTarget::card(QStringLiteral("A"), QStringLiteral("nothing")), std::nullopt, nullptr},
    };
    for (const Case& c : cases) {
        const auto r = Routes::resolveEdit(c.target, d);
        // Must be an ASSERT: it leaves the test on a mismatch, so past this point the result and
        // the expected kind are either both present or both absent, and the dereferences below
        // hold.
        ASSERT_EQ(r.has_value(), c.kind.has_value()) << c.target.identity().toStdString();
        if (!r) continue;
        EXPECT_EQ(r->kind, *c.kind) << c.target.identity().toStdString();
        if (c.lineId) {
            EXPECT_EQ(r->line.id, QLatin1String(c.lineId)) << c.target.identity().toStdString();
        }
    }
    // The loop has already asserted that this target resolves, so the result can be dereferenced
    // here. The lot handed over has to be the one that the record's assetLotId names.
    EXPECT_EQ(Routes::resolveEdit(transactions::TransactionTarget::card(QStringLiteral("A"), QStringLiteral("lot")), d)->lot.id,
              QStringLiteral("L1"));
    EXPECT_FALSE(Routes::resolveEdit(transactions::TransactionTarget::manual(QStringLiteral("entry")), std::nullopt));
}

}  // namespace transactionSheetRoutesTest
