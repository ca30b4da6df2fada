/*
 * Keeps a card's transactions and a holding's value in step when money moves between them.
 * Recording writes the transaction and moves the value; editing replaces the transaction and moves
 * the value by the difference; undoing a deletion handles the holding's side only and leaves the
 * card's list alone. The plain-transfer paths measure the move as the amount less the fee, so that
 * an edit or undo works from the same figure as the recording. The document passed in is never
 * modified: a changed copy comes back, or the same content when there is nothing to do.
 */
#include "model/assets/PlainAssetTransfers.h"

#include "currency/FxRates.h"
#include "locale/Localize.h"
#include "model/document/AppData.h"
#include "model/document/CreditLineOperations.h"

#include <algorithm>
#include <cmath>

namespace pennrook::model::assets {

namespace {

// The part of a transaction that reaches the holding, with its sign: 102.5 with a fee of 2.5 gives
// 100, and -40 without a fee gives -40. A negative fee counts as none.
double net(const Transaction& t)
{
    const double fee = t.adminFee && *t.adminFee >= 0 ? *t.adminFee : 0;
    return t.amount - fee;
}

qsizetype indexOfAsset(const QList<Asset>& assets, const QString& id)
{
    for (qsizetype i = 0; i < assets.size(); ++i)
        if (assets.at(i).id == id) return i;
    return -1;
}

// Expects `at` to be a valid index, so callers look the holding up first. The floor applies to the
// resulting value, not to the change: 30 with a change of -50 becomes 0.
AppData movingValue(const AppData& data, qsizetype at, double change, const QString& stamp)
{
    QList<Asset> assets = data.assets;
    assets[at] = assetWithValue(assets.at(at), std::max(0.0, assets.at(at).value + change), stamp);
    return data.withAssets(std::move(assets));
}

}  // namespace

AppData recordTransfer(const std::optional<double>& adminFee, const QString& lineId, const QString& assetId,
                       const QString& date, double amount, const AppData& data, const AssetChangeContext& context)
{
    if (amount == 0 || std::isnan(amount)) return data;
    const qsizetype at = indexOfAsset(data.assets, assetId);
    if (at < 0) return data;
    // Both the id and the type must match; a line with the right id that is not a debit card
    // leaves the document unchanged.
    qsizetype card = -1;
    for (qsizetype i = 0; i < data.creditLines.size() && card < 0; ++i)
        if (data.creditLines.at(i).id == lineId && data.creditLines.at(i).type == CreditLineType::debitCard) card = i;
    if (card < 0) return data;

    const bool into = amount > 0;
    // Money taken out of a holding carries no admin fee: the fee belongs to the card's side only.
    const double fee = into && adminFee && *adminFee > 0 ? *adminFee : 0;
    const Asset& asset = data.assets.at(at);
    Transaction t;
    t.id = context.freshId();
    t.date = date;
    t.createdAt = context.now;
    t.description = locale::localize(into ? u"assetTransfer.toDescription" : u"assetTransfer.fromDescription",
                                     {{u"name", asset.name}}, context.language);
    // The card is charged the fee on top: 100 into the holding with a fee of 2.5 is stored as
    // 102.5, while 40 taken out is stored as -40. Rounding to two decimals comes before the
    // holding moves, so both sides use the rounded figure.
    t.amount = std::round((into ? amount + fee : amount) * 100.0) / 100.0;
    if (fee > 0) t.adminFee = fee;
    t.assetId = asset.id;
    // Stands in when the context has no rates, so fillCurrencyAmount can be called either way.
    static const pennrook::currency::FxRates kNoTransferRates;
    t = fillCurrencyAmount(data.creditLines.at(card), t, context.rates ? *context.rates : kNoTransferRates);

    QList<CreditLine> lines = data.creditLines;
    lines[card].transactions.prepend(t);
    // The fee is subtracted again here because it never reaches the holding: 102.5 on the card
    // adds 100 to the value.
    return movingValue(data.withCreditLines(std::move(lines)), at, t.amount - fee, context.now);
}

AppData adjustingPlainAsset(const Transaction& before, const Transaction& after, const AppData& data,
                            const QString& stamp)
{
    if (before.assetLotId || !before.assetId) return data;
    const double change = net(after) - net(before);
    // A NaN has to stop here: std::max(0.0, NaN) yields 0, so movingValue would otherwise wipe out
    // the holding's value.
    if (change == 0 || std::isnan(change)) return data;
    // The holding is the one `before` names; a different link in `after` is not followed. Going
    // from 102.5 with a fee of 2.5 to 153 with a fee of 3 adds 150 - 100 = 50.
    const qsizetype at = indexOfAsset(data.assets, *before.assetId);
    return at < 0 ? data : movingValue(data, at, change, stamp);
}

std::optional<AppData> editingAssetTransfer(const AppData& data, const QString& lineId, const Transaction& before,
                                       const Transaction& after, const QString& stamp)
{
    qsizetype at = -1;
    for (qsizetype i = 0; i < data.creditLines.size() && at < 0; ++i)
        if (data.creditLines.at(i).id == lineId) at = i;
    if (at < 0) return std::nullopt;
    const TransactionList& stored = data.creditLines.at(at).transactions;
    const auto found = std::find_if(stored.cbegin(), stored.cend(), [&](const Transaction& t) { return t.id == before.id; });
    // The whole record is compared, not just its id, so the change of net amount is worked out
    // from what is really stored.
    if (found == stored.cend() || !(*found == before)) return std::nullopt;
    QList<CreditLine> lines = data.creditLines;
    for (CreditLine& line : lines) {
        if (line.id != lineId) continue;
        // Matches on the id of `after`, which must therefore be the id of `before`; editedTransfer
        // carries it over.
        line.transactions.replaceEach([&](const Transaction& t) { return t.id == after.id; }, after);
    }
    return adjustingPlainAsset(*found, after, data.withCreditLines(std::move(lines)), stamp);
}

AppData undoForDeletedTransaction(const Transaction& transaction, const AppData& data, const AssetChangeContext& context)
{
    const auto found = assetTransferLink(transaction, data.assets);
    if (!found) return data;
    // The link holds copies of the holding and lot, so the position in the document has to be
    // found again by id.
    const qsizetype at = indexOfAsset(data.assets, found->asset.id);
    if (at < 0) return data;
    if (found->lot) {
        // Only the lot's own mirror takes the lot along; a stale reference leaves it in place.
        if (found->lot->fromTransactionId != transaction.id) return data;
        QList<Asset> assets = data.assets;
        assets[at] = assetWithoutLot(*found->lot, found->asset, context);
        return data.withAssets(std::move(assets));
    }
    // The sign is reversed: deleting a transfer of 100 into the holding takes 100 out, and
    // deleting one of -40 puts 40 back.
    return movingValue(data, at, -net(transaction), context.now);
}

std::optional<AssetTransferLink> assetTransferLink(const Transaction& transaction, const QList<Asset>& assets)
{
    if (!transaction.assetId) return linkByLotReference(transaction, assets);
    const qsizetype at = indexOfAsset(assets, *transaction.assetId);
    if (at < 0) return std::nullopt;
    const Asset& asset = assets.at(at);
    if (!transaction.assetLotId) return AssetTransferLink{asset, std::nullopt};
    // A lot id that cannot be found gives no link at all. Returning the holding without a lot
    // would make undoForDeletedTransaction treat the transaction as a plain transfer and move the
    // value.
    if (!asset.lots) return std::nullopt;
    for (const AssetLot& lot : *asset.lots)
        if (lot.id == *transaction.assetLotId) return AssetTransferLink{asset, lot};
    return std::nullopt;
}

// Searches from the lot's side, for transactions that carry no holding id. The first match in
// document order wins, and a transaction with a category is ruled out before the search.
std::optional<AssetTransferLink> linkByLotReference(const Transaction& transaction, const QList<Asset>& assets)
{
    if (transaction.category) return std::nullopt;
    for (const Asset& asset : assets) {
        if (!asset.lots) continue;
        for (const AssetLot& lot : *asset.lots)
            if (lot.fromTransactionId == transaction.id) return AssetTransferLink{asset, lot};
    }
    return std::nullopt;
}

}  // namespace pennrook::model::assets
