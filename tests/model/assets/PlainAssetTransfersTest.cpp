/*
 * Checks how a transfer between a card line and a holding changes a document: recording it,
 * editing it, deleting it, and finding the holding that a card transaction belongs to. The
 * functions take a document and hand back a changed one, so a test can set input and result side
 * by side. The net amount, which is the card amount less its fee, is what moves the holding. Where
 * a call must do nothing, the whole document is compared, so a stray time stamp would show as
 * well.
 */
#include "model/assets/PlainAssetTransfers.h"

#include "model/TestDocuments.h"

#include <gtest/gtest.h>

namespace plainAssetTransfersTest {

using namespace pennrook::model;
using namespace pennrook::model::assets;
using testdocs::line;
using testdocs::tx;

namespace {

// Fixed, so the stamps a call writes can be compared exactly instead of against the clock.
const QString kNow = QStringLiteral("2025-03-15T08:30:00Z");

// Time and ids come in through the context, which keeps the results repeatable. The id is the same
// on every call; that is enough here because no document has more than one transfer recorded into
// it.
AssetChangeContext transferContext()
{
    AssetChangeContext c;
    c.now = kNow;
    c.newId = [] { return QStringLiteral("t-new"); };
    return c;
}

// The two line types matter: recording works on the debit card line and is refused on the credit
// card line.
AppData savings(double value)
{
    AppData d;
    d.creditLines = {line(QStringLiteral("debit"), CreditLineType::debitCard),
                     line(QStringLiteral("credit"), CreditLineType::creditCard)};
    Asset a = testdocs::asset(QStringLiteral("gold"), QStringLiteral("savings"), value);
    a.name = QStringLiteral("Savings");
    d.assets = {a};
    return d;
}

// The amount is what the card shows, fee included: plain(1'006'500, 6'500) stands for 1'000'000
// moved into the holding. No lot id is set here; tests that need a transaction tied to a lot add
// one.
Transaction plain(double amount, std::optional<double> fee)
{
    Transaction t = tx(QStringLiteral("t"), QStringLiteral("2025-03-01"), amount);
    t.adminFee = fee;
    t.assetId = QStringLiteral("gold");
    return t;
}

}  // namespace

TEST(PlainAssetTransfers, RecordingMovesValueByTheTypedAmount)
{
    struct Case {
        const char* name;
        double amount;
        std::optional<double> fee;
        const char* description;
        double cardAmount;
        std::optional<double> adminFee;
        double value;
    };
    // Each row starts from a holding of 5'000'000. Going in, the fee is added on the card but does
    // not reach the holding: 1'006'500 leaves the card and the value rises by 1'000'000. Going
    // out, the typed fee is dropped. Taking out 7'000'000 stops the value at 0 while the card
    // keeps the full amount. 10.125 is rounded to 10.13 before it is used on either side.
    const Case cases[] = {
        {"into the holding, fee on top", 1'000'000, 6'500, "Transfer to Savings", 1'006'500, 6'500, 6'000'000},
        {"out of the holding, no fee", -1'000'000, 6'500, "Transfer from Savings", -1'000'000, std::nullopt, 4'000'000},
        {"never below nothing", -7'000'000, std::nullopt, "Transfer from Savings", -7'000'000, std::nullopt, 0},
        {"to the cent", 10.125, std::nullopt, "Transfer to Savings", 10.13, std::nullopt, 5'000'010.13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AppData out = recordTransfer(c.fee, QStringLiteral("debit"), QStringLiteral("gold"), QStringLiteral("2025-03-01"),
                                           c.amount, savings(5'000'000), transferContext());
        const Transaction& t = testdocs::lineOf(out, "debit").transactions.first();
        EXPECT_EQ(t.description, QLatin1String(c.description));
        EXPECT_EQ(t.amount, c.cardAmount);
        EXPECT_EQ(t.adminFee, c.adminFee);
        EXPECT_EQ(t.assetId, QStringLiteral("gold"));
        EXPECT_FALSE(t.assetLotId);
        EXPECT_EQ(t.createdAt, kNow);
        // Adding cents to millions need not be exact in binary, so this comparison allows a few
        // units in the last place.
        EXPECT_DOUBLE_EQ(out.assets.first().value, c.value);
        EXPECT_EQ(out.assets.first().updatedAt, kNow);
    }
    const AppData d = savings(5'000'000);
    // An amount of 0, a credit card line and an unknown holding each leave the document equal to
    // the input.
    EXPECT_EQ(recordTransfer({}, QStringLiteral("debit"), QStringLiteral("gold"), QStringLiteral("2025-03-01"), 0, d, transferContext()), d);
    EXPECT_EQ(recordTransfer({}, QStringLiteral("credit"), QStringLiteral("gold"), QStringLiteral("2025-03-01"), 5, d, transferContext()), d);
    EXPECT_EQ(recordTransfer({}, QStringLiteral("debit"), QStringLiteral("none"), QStringLiteral("2025-03-01"), 5, d, transferContext()), d);
}

TEST(PlainAssetTransfers, EditsAndDeletesFollowTheNetAmount)
{
    const AppData d = savings(6'000'000);
    // The net goes from 1'000'000 to 1'500'000, so the holding gains the difference of 500'000 and
    // not the new amount.
    const AppData edited = adjustingPlainAsset(plain(1'006'500, 6'500), plain(1'506'500, 6'500), d, kNow);
    EXPECT_EQ(edited.assets.first().value, 6'500'000);
    EXPECT_EQ(edited.assets.first().updatedAt, kNow);
    // With no difference in the net, even updatedAt stays as it was.
    EXPECT_EQ(adjustingPlainAsset(plain(1'006'500, 6'500), plain(1'006'500, 6'500), d, kNow), d);
    Transaction mirror = plain(1'006'500, 6'500);
    // A lot id on the old transaction is enough to leave the holding alone, although the new one
    // has none and a different net.
    mirror.assetLotId = QStringLiteral("lot");
    EXPECT_EQ(adjustingPlainAsset(mirror, plain(2'000'000, 0), d, kNow), d);

    // Deleting gives back the net, 6'000'000 - 1'000'000, and leaves the fee out of it.
    const AppData undone = undoForDeletedTransaction(plain(1'006'500, 6'500), d, transferContext());
    EXPECT_EQ(undone.assets.first().value, 5'000'000);
    EXPECT_EQ(undone.assets.first().updatedAt, kNow);
    // Undoing 9'000'000 on a holding of 6'000'000 stops at 0 instead of going negative.
    EXPECT_EQ(undoForDeletedTransaction(plain(9'000'000, std::nullopt), d, transferContext()).assets.first().value, 0);
}

// An edit replaces the transfer the editor opened and moves the holding by the change; a transfer
// gone or changed elsewhere since is never overwritten.
TEST(PlainAssetTransfers, AnEditAppliesOnlyToTheTransferAsItWasOpened)
{
    AppData d = savings(6'000'000);
    const Transaction opened = plain(1'006'500, 6'500);
    // The opened transfer sits second, so the edit has to find it by itself and leave the
    // neighbour and the order as they are.
    d.creditLines[0].transactions = {tx(QStringLiteral("other"), QStringLiteral("2025-03-02"), 10), opened};
    Transaction after = plain(1'206'500, 6'500);
    after.description = QStringLiteral("Top up");

    const std::optional<AppData> edited = editingAssetTransfer(d, QStringLiteral("debit"), opened, after, kNow);
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->creditLines[0].transactions, (TransactionList{d.creditLines[0].transactions[0], after}));
    // The net rises from 1'000'000 to 1'200'000, which adds 200'000 to 6'000'000.
    EXPECT_EQ(edited->assets.first().value, 6'200'000);
    EXPECT_EQ(edited->assets.first().updatedAt, kNow);

    AppData changed = d;
    // The id still matches and just the description differs, so finding the transaction by id is
    // not enough to accept the edit.
    changed.creditLines[0].transactions.edit(1, [&](auto& t) { t.description = QStringLiteral("Edited elsewhere"); });
    AppData gone = d;
    gone.creditLines[0].transactions.removeLast();
    const struct {
        const char* name;
        AppData data;
        QString lineId;
    } refused[] = {
        {"changed elsewhere", changed, QStringLiteral("debit")},
        {"transaction gone", gone, QStringLiteral("debit")},
        {"line gone", d, QStringLiteral("missing")},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        // A refusal is nullopt and not an unchanged document, so the caller can tell it from a
        // save.
        EXPECT_EQ(editingAssetTransfer(c.data, c.lineId, opened, after, kNow), std::nullopt);
    }
}

TEST(PlainAssetTransfers, DeletedMirrorTakesOnlyItsOwnLot)
{
    AppData d = savings(1'000'000);
    AssetLot lot;
    lot.id = QStringLiteral("lot");
    lot.date = QStringLiteral("2025-03-01");
    lot.units = 10;
    lot.price = 100'000;
    lot.fromLineId = QStringLiteral("debit");
    lot.fromTransactionId = QStringLiteral("t");
    // The units equal those of the single lot, so removing the lot must bring them to 0.
    d.assets[0].units = 10;
    d.assets[0].lots = QList<AssetLot>{lot};
    Transaction mirror = plain(1'000'000, std::nullopt);
    mirror.assetLotId = QStringLiteral("lot");

    const AppData undone = undoForDeletedTransaction(mirror, d, transferContext());
    // The list of lots stays present and becomes empty.
    EXPECT_TRUE(undone.assets.first().lots->isEmpty());
    EXPECT_EQ(undone.assets.first().units, 0);

    // The lot names the transaction it came from. A transaction with another id may point at the
    // lot, yet deleting it must not take the lot away; nor does a lot id that is not found change
    // anything.
    Transaction other = mirror;
    other.id = QStringLiteral("another");
    EXPECT_EQ(undoForDeletedTransaction(other, d, transferContext()), d);
    Transaction gone = mirror;
    gone.assetLotId = QStringLiteral("gone");
    EXPECT_EQ(undoForDeletedTransaction(gone, d, transferContext()), d);
}

TEST(PlainAssetTransfers, LinksFromACardTransaction)
{
    AppData d = savings(0);
    AssetLot lot;
    lot.id = QStringLiteral("lot");
    lot.fromTransactionId = QStringLiteral("t");
    d.assets[0].lots = QList<AssetLot>{lot};

    Transaction t = plain(5, std::nullopt);
    // Without a lot id the link carries the holding alone.
    EXPECT_EQ(assetTransferLink(t, d.assets), (AssetTransferLink{d.assets[0], std::nullopt}));
    t.assetLotId = QStringLiteral("lot");
    EXPECT_EQ(assetTransferLink(t, d.assets), (AssetTransferLink{d.assets[0], lot}));
    // A lot id that is not found gives no link at all, not a link to the bare holding.
    t.assetLotId = QStringLiteral("gone");
    EXPECT_FALSE(assetTransferLink(t, d.assets));
    t.assetId = QStringLiteral("gone");
    EXPECT_FALSE(assetTransferLink(t, d.assets));

    // Without an asset id, a movement without category is found by the lot that names it.
    Transaction bare = tx(QStringLiteral("t"), QStringLiteral("2025-03-01"), 5);
    EXPECT_EQ(assetTransferLink(bare, d.assets), (AssetTransferLink{d.assets[0], lot}));
    // A category rules out the search by lot, even though the lot still names this transaction's
    // id.
    bare.category = QStringLiteral("Food");
    EXPECT_FALSE(assetTransferLink(bare, d.assets));
}

}  // namespace plainAssetTransfersTest
