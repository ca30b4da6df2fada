/*
 * Saves and removes lots of a holding and keeps a purchase or sale that moves money through a
 * debit card in step with its transaction there. Lot and transaction point at each other by id, so
 * code that replaces one has to carry the link over or clear it. A save finds the card, updates
 * the transaction, adds an opening lot for units the lots do not explain, replays the lots into
 * new units and then revalues the holding. The functions work on copies and return new data; ids,
 * time, rates and valuation come in through the context.
 */
#include "model/assets/AssetTransferLots.h"

#include "model/document/AppData.h"
#include "model/document/RecordPatch.h"

#include "currency/FxRates.h"
#include "locale/BaseCurrency.h"
#include "locale/Localize.h"
#include "model/assets/AssetChanges.h"
#include "model/assets/LotReplay.h"
#include "model/document/CreditLineOperations.h"
#include "model/document/TransactionLinks.h"

#include <QtCore/QDate>
#include <QtCore/QUuid>

#include <cmath>

namespace pennrook::model::assets {

namespace {

// Units that differ by less than this are the same holding: replays add and subtract floats.
constexpr double kLotUnitsTolerance = 1e-9;

// Amounts reach the card with two decimals; rounding here keeps float remainders of units times
// price times rate out of them.
double roundedToCent(double value) { return std::round(value * 100.0) / 100.0; }

// A stored rate of zero or less counts as unset, which keeps it from wiping out an amount or
// becoming a divisor.
double lotRateOr(const std::optional<double>& rate, double fallback) { return rate && *rate > 0 ? *rate : fallback; }

qsizetype assetIndex(const AppData& data, const QString& id)
{
    for (qsizetype i = 0; i < data.assets.size(); ++i)
        if (data.assets.at(i).id == id) return i;
    return -1;
}

// An id that belongs to a line of another type gives -1 as well, and applyingTransferLot then
// saves the lot as one without a card.
qsizetype debitLineIndex(const QList<CreditLine>& lines, const std::optional<QString>& id)
{
    if (!id) return -1;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines.at(i).id == *id && lines.at(i).type == CreditLineType::debitCard) return i;
    return -1;
}

// Unlike debitLineIndex, this accepts a line of whatever type.
qsizetype lineIndex(const QList<CreditLine>& lines, const QString& id)
{
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines.at(i).id == id) return i;
    return -1;
}

// The replay also yields a cost, which is not used here; revalued asks for it with the holding's
// own fallback rate.
double replayedUnits(const QList<AssetLot>& lots)
{
    return lotTotals(lots, locale::baseCurrencyCode(), 1.0).units;
}

// The holding's new value after its units changed through a lot: a fresh valuation when prices
// give one; else, for a lot that moves money through a card, the old value per unit (or the lots'
// cost per unit) times the new units; else the value as it was.
Asset revalued(const Asset& before, Asset after, bool throughCard, const AssetChangeContext& context)
{
    // The valuation function may be unset and may give nothing for this holding. It is handed
    // `after`, so it sees the new units.
    if (context.valuation)
        if (const auto v = context.valuation(after)) return applyingValuation(*v, after, context.now);
    const double oldUnits = before.units.value_or(0);
    const double newUnits = after.units.value_or(0);
    // The holding goes back with its old value and time stamp when no card is involved or the
    // units differ by no more than replay rounding.
    if (!throughCard || std::fabs(newUnits - oldUnits) <= kLotUnitsTolerance) return after;
    double perUnit = 0;
    if (oldUnits > 0) {
        // Ten units worth 1,000,000 are 100,000 each, so buying five more through a card gives
        // 1,500,000. The value must be the one before the change, as `after` still carries it
        // beside the new units.
        perUnit = before.value / oldUnits;
    } else {
        // With nothing held before there is no old unit value, so the average cost of the lots
        // stands in. If they leave no units either, the value becomes 0.
        const auto totals = lotTotals(after.lots, locale::baseCurrencyCode(), lotFallbackRate(after));
        if (totals.units > 0) perUnit = totals.cost / totals.units;
    }
    return assetWithValue(after, std::max(0.0, std::round(newUnits * perUnit)), context.now);
}

const pennrook::currency::FxRates& ratesOf(const AssetChangeContext& context)
{
    // Static because a reference is returned: a local empty table would be gone before the caller
    // read it.
    static const pennrook::currency::FxRates kNoRates;
    return context.rates ? *context.rates : kNoRates;
}

}  // namespace

QString AssetChangeContext::freshId() const
{
    // `newId` lets the caller decide the ids; without it a random UUID is written in upper case
    // without braces.
    return newId ? newId() : QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

Asset assetWithValue(const Asset& asset, double value, const QString& updatedAt)
{
    Asset out = asset;
    out.value = value;
    out.updatedAt = updatedAt;
    return out;
}

double lotCardAmount(const AssetLot& lot, const Asset& asset)
{
    // The lot's own rate goes first, then the holding's, then 1.
    const double fx = lotRateOr(lot.fxRate, lotRateOr(asset.fxRate, 1.0));
    const double gross = lot.units * lot.price * fx;
    const double fee = lot.fee && *lot.fee >= 0 ? *lot.fee : 0;
    // Money spent is positive on the card and money received negative. Ten units at 100 with a fee
    // of 5 make 1005 for a purchase and -995 for a sale, as the fee adds to the one and shrinks
    // the other. A negative fee was taken as 0 above.
    return roundedToCent(lot.type == AssetLotKind::buy ? gross + fee : -(gross - fee));
}

// Builds the card's side of a lot with links back to the holding and the lot. The opposite links,
// from the lot to card and transaction, are set by applyingTransferLot. Id and creation time are
// passed in so that an edit can keep the old ones.
Transaction mirrorTransaction(const QString& id, const std::optional<QString>& createdAt, const AssetLot& lot,
                              const Asset& asset, locale::AppLanguage language)
{
    const bool buy = lot.type == AssetLotKind::buy;
    Transaction t;
    t.id = id;
    t.date = lot.date;
    t.createdAt = createdAt;
    t.description = locale::localize(buy ? u"assetTransfer.buyDescription" : u"assetTransfer.sellDescription",
                                     {{u"name", asset.name}}, language);
    t.amount = lotCardAmount(lot, asset);
    // A sale's fee is already out of what reaches the card; only a purchase charges it on top.
    if (buy && lot.fee && *lot.fee > 0) t.adminFee = lot.fee;
    t.assetId = asset.id;
    t.assetLotId = lot.id;
    return t;
}

std::optional<Transaction> mirroredTransaction(const AssetLot& lot, const QList<CreditLine>& lines)
{
    // Both links are needed: the line to search and the transaction to find in it. A card or
    // transaction that no longer exists also gives none, and the save then creates a new
    // transaction.
    if (!lot.fromLineId || !lot.fromTransactionId) return std::nullopt;
    const qsizetype at = lineIndex(lines, *lot.fromLineId);
    if (at < 0) return std::nullopt;
    for (const Transaction& t : lines.at(at).transactions)
        if (t.id == *lot.fromTransactionId) return t;
    return std::nullopt;
}

QString transferDayBefore(const QString& dayKey)
{
    // Reads the first ten characters, so a time after the day does no harm: "2024-03-01T08:00"
    // gives "2024-02-29". A text that is no day comes back as it was.
    const QDate day = QDate::fromString(dayKey.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!day.isValid()) return dayKey;
    const QDate before = day.addDays(-1);
    return before.isValid() ? before.toString(QStringLiteral("yyyy-MM-dd")) : dayKey;
}

namespace {

// What `lots` leave unaccounted of the units held, when that is more than rounding.
double unrecordedBy(const Asset& asset, const QList<AssetLot>& lots)
{
    const double held = asset.units.value_or(0);
    if (held <= 0) return 0;
    // Holding 12 units with lots that explain 10 leaves 2 unrecorded. Lots that explain more than
    // is held count as nothing missing.
    const double covered = lots.isEmpty() ? 0 : replayedUnits(lots);
    const double missing = held - covered;
    // The tolerance grows with the holding, since float error does too, and does not fall below
    // the fixed one for small holdings.
    const double tolerance = std::max(held * kLotUnitsTolerance, kLotUnitsTolerance);
    return missing > tolerance ? missing : 0;
}

}  // namespace

double unrecordedUnits(const Asset& asset) { return unrecordedBy(asset, asset.lots.value_or(QList<AssetLot>{})); }

// Tells the units a save would leave without making it, so it has to follow the same steps as
// applyingTransferLot. With 10 units held and no lots, a sale of 4 through a card first gets an
// opening lot of 10 and ends at 6.
double unitsAfterSaving(const Asset& asset, const AssetLot& lot, bool throughCard)
{
    QList<AssetLot> lots = asset.lots.value_or(QList<AssetLot>{});
    // As the save does: the opening lot is worked out on the lots as they were before it.
    if (throughCard)
        if (const double missing = unrecordedBy(asset, lots); missing > 0) {
            // Price and note are left out because the units alone are read from this replay.
            AssetLot opening;
            opening.date = transferDayBefore(lot.date);
            opening.type = AssetLotKind::buy;
            opening.units = missing;
            lots.append(opening);
        }
    // A lot with the same id is an edit and takes the old one's place; appending it would count
    // its units twice.
    const auto place = std::find_if(lots.begin(), lots.end(), [&](const AssetLot& l) { return l.id == lot.id; });
    if (place != lots.end()) *place = lot;
    else lots.append(lot);
    return replayedUnits(lots);
}

// Gives units held without a lot a purchase of their own, so that a replay does not lose them.
// `lots` must be the list before the new lot joins it, as the gap is measured against the units
// held until now.
std::optional<AssetLot> openingLot(const Asset& asset, const QString& date, const QList<AssetLot>& lots,
                                   const AssetChangeContext& context)
{
    const double held = asset.units.value_or(0);
    const double missing = unrecordedBy(asset, lots);
    if (!(missing > 0)) return std::nullopt;

    // `held` is above zero here, because unrecordedBy reports nothing missing otherwise.
    const double perUnit = asset.value / held;
    const double fx = lotRateOr(asset.fxRate, 1.0);
    AssetLot lot;
    lot.id = context.freshId();
    // Dated a day ahead of the lot being saved, so that the units exist before that lot sells or
    // adds to them.
    lot.date = transferDayBefore(date);
    lot.type = AssetLotKind::buy;
    lot.units = missing;
    if (asset.instrument && asset.instrument->kind == InstrumentKind::fx) {
        // One unit of a currency costs 1 in that currency, so the whole unit value goes into the
        // rate.
        lot.price = 1;
        lot.fxRate = perUnit;
    } else {
        // The unit value is in the base currency and the lot's price in the holding's. A value of
        // 1,600,000 for 10 units at a rate of 16,000 gives a price of 10, and the rate is stored
        // beside it to lead back to 160,000.
        lot.price = perUnit / fx;
        if (asset.priceCurrency() != locale::baseCurrencyCode()) lot.fxRate = fx;
    }
    lot.note = locale::localize(u"assetTransfer.openingLot", {}, context.language);
    return lot;
}

// Works backwards from the money moved to a unit price, so that lotCardAmount arrives at the right
// figure. A sale of 500 with a fee of 20 has a gross of 520 and puts 500 on the card; a purchase
// with the same figures has a gross of 500 and charges 520.
AssetLot transferLot(const Asset& asset, double amount, double fee, double units, bool isSell, const QString& date,
                     const AssetChangeContext& context)
{
    // A sale releases the fee as well, so that `amount` itself reaches the card.
    const double gross = isSell ? amount + fee : amount;
    AssetLot lot;
    lot.id = context.freshId();
    lot.date = date;
    lot.type = isSell ? AssetLotKind::sell : AssetLotKind::buy;
    lot.units = units;
    if (fee > 0) lot.fee = fee;
    if (asset.instrument && asset.instrument->kind == InstrumentKind::fx) {
        lot.price = 1;
        // Without units there is nothing to divide by, so the rate stays unset.
        if (units > 0) lot.fxRate = gross / units;
    } else {
        const double fx = lotRateOr(asset.fxRate, 1.0);
        // When no rate is stored below, lotCardAmount falls back on the holding's rate, the one
        // divided by here, so the amount still comes out the same.
        lot.price = units > 0 ? gross / units / fx : 0;
        if (asset.priceCurrency() != locale::baseCurrencyCode()) lot.fxRate = fx;
    }
    return lot;
}

// Applies the edits to the lot as the data holds it now, so fields they do not touch keep their
// present values. The result goes through the ordinary save on the card the edited lot names.
SaveOverRecord savingLotEdits(const AppData& data, const QString& assetId, const QString& lotId, const RecordPatch<AssetLot>& edits,
                              const AssetChangeContext& context)
{
    const qsizetype at = assetIndex(data, assetId);
    if (at < 0) return std::unexpected(SaveOverRecordError::recordDeleted);
    const Asset& asset = data.assets.at(at);
    if (asset.lots)
        for (const AssetLot& held : *asset.lots)
            if (held.id == lotId) {
                // Edits that do not belong to this lot end the search and are answered like a
                // deleted record.
                if (!edits.isFor(held)) break;
                const AssetLot saved = edits.appliedTo(held);
                return applyingTransferLot(saved, saved.fromLineId, assetId, data, context);
            }
    return std::unexpected(SaveOverRecordError::recordDeleted);
}

// Saves a new or edited lot together with its card transaction, opening lot, units and value.
// `lineId` decides the card; the links inside `lot` are overwritten or cleared. An unknown holding
// gives the data back unchanged.
AppData applyingTransferLot(const AssetLot& lot, const std::optional<QString>& lineId, const QString& assetId, const AppData& data,
              const AssetChangeContext& context)
{
    const qsizetype at = assetIndex(data, assetId);
    if (at < 0) return data;
    const Asset& asset = data.assets.at(at);
    const qsizetype card = debitLineIndex(data.creditLines, lineId);
    std::optional<AssetLot> existing;
    if (asset.lots)
        for (const AssetLot& l : *asset.lots)
            if (l.id == lot.id) {
                existing = l;
                break;
            }
    // Looked up from the stored lot, not the incoming one, because the stored links show where the
    // transaction is now.
    const std::optional<Transaction> old = existing ? mirroredTransaction(*existing, data.creditLines) : std::nullopt;

    AssetLot saved = lot;
    QList<CreditLine> lines;
    if (card < 0) {
        // A lot that no longer goes through a card must not leave its earlier transaction behind,
        // nor keep links to it.
        lines = existing ? TransactionLinks::removeCardTransaction(existing->fromTransactionId, existing->fromLineId,
                                                                   data.creditLines)
                         : data.creditLines;
        saved.fromLineId.reset();
        // Clearing both ids together keeps a lot from naming a transaction without its card.
        saved.fromTransactionId.reset();
    } else if (old && existing->fromLineId == data.creditLines.at(card).id) {
        // Same card: the mirror keeps its identity, creation time and place in the card's list.
        lines = data.creditLines;
        // The old id and creation time go in, so the replacement below is the same entry with new
        // figures.
        const Transaction rebuilt = mirrorTransaction(old->id, old->createdAt, lot, asset, context.language);
        TransactionList& held = lines[card].transactions;
        for (qsizetype k = 0; k < held.size(); ++k)
            if (held[k].id == old->id) {
                held.replace(k, rebuilt);
                break;
            }
        saved.fromLineId = lines.at(card).id;
        saved.fromTransactionId = old->id;
    } else {
        // Here the lot is new to this card, or its old transaction is gone. An earlier one is
        // removed first, so that a move to another card does not leave two.
        lines = existing ? TransactionLinks::removeCardTransaction(existing->fromTransactionId, existing->fromLineId,
                                                                   data.creditLines)
                         : data.creditLines;
        const QString cardId = data.creditLines.at(card).id;
        // Found again by id, as `card` is a position in the list before the removal.
        const qsizetype target = lineIndex(lines, cardId);
        Transaction t = mirrorTransaction(context.freshId(), context.now, lot, asset, context.language);
        // Has to run before the transaction is put in the list, since the list takes a copy.
        t = fillCurrencyAmount(lines.at(target), t, ratesOf(context));
        lines[target].transactions.prepend(t);
        saved.fromLineId = cardId;
        saved.fromTransactionId = t.id;
    }

    QList<AssetLot> lots = asset.lots.value_or(QList<AssetLot>{});
    if (card >= 0)
        if (auto opening = openingLot(asset, lot.date, lots, context)) lots.append(*opening);
    const auto place = std::find_if(lots.begin(), lots.end(), [&](const AssetLot& l) { return l.id == saved.id; });
    if (place != lots.end())
        *place = saved;
    else
        lots.append(saved);

    Asset changed = asset;
    // Must come before the next line, which moves the list away.
    changed.units = replayedUnits(lots);
    changed.lots = std::move(lots);
    // A lot taken off its card still counts as going through one, so its change of units changes
    // the value too.
    const bool throughCard = card >= 0 || (existing && existing->fromLineId);
    changed = revalued(asset, std::move(changed), throughCard, context);

    QList<Asset> assets = data.assets;
    assets[at] = std::move(changed);
    return data.withCreditLines(std::move(lines)).withAssets(std::move(assets));
}

// Gives the holding as it stands once the lot is gone; the card's transaction is not touched here.
Asset assetWithoutLot(const AssetLot& lot, const Asset& asset, const AssetChangeContext& context)
{
    QList<AssetLot> lots = asset.lots.value_or(QList<AssetLot>{});
    lots.removeIf([&](const AssetLot& l) { return l.id == lot.id; });
    Asset changed = asset;
    if (lots.isEmpty()) {
        // With no lots left a replay would say zero, though the holding may have units that were
        // not recorded. The lot's own effect is undone instead: from 10 units, removing a purchase
        // of 4 leaves 6 and removing a sale of 4 gives 14, with 0 as the floor.
        const double signedUnits = lot.type == AssetLotKind::buy ? lot.units : -lot.units;
        changed.units = std::max(0.0, asset.units.value_or(0) - signedUnits);
    } else {
        changed.units = replayedUnits(lots);
    }
    changed.lots = std::move(lots);
    return revalued(asset, std::move(changed), lot.fromLineId.has_value(), context);
}

AppData removingTransferLot(const QString& lotId, const QString& assetId, const AppData& data, const AssetChangeContext& context)
{
    return deletingLot(data, assetId, lotId, context.now,
                                     [&context](const AssetLot& lot, const Asset& asset, const QString&) {
                                         // The time passed to the callback goes unused, because
                                         // assetWithoutLot takes it from the context.
                                         return assetWithoutLot(lot, asset, context);
                                     });
}

AppData detachingTransferLine(const QString& lineId, const AppData& data)
{
    // A lot without a card has an empty optional, which does not equal an id.
    const auto paidFrom = [&](const AssetLot& l) { return l.fromLineId == lineId; };
    QList<Asset> assets = data.assets;
    bool changed = false;
    for (qsizetype i = 0; i < data.assets.size(); ++i) {
        const auto& lots = data.assets.at(i).lots;
        // Skipping here avoids the writable access below, which would make the shared list copy
        // itself for nothing.
        if (!lots || std::none_of(lots->cbegin(), lots->cend(), paidFrom)) continue;
        for (AssetLot& l : *assets[i].lots)
            if (paidFrom(l)) {
                // Just the links go: units, price, value and time stamp stay, so the lot lives on
                // as one without a card.
                l.fromLineId.reset();
                l.fromTransactionId.reset();
            }
        changed = true;
    }
    // Without a match the data is returned as it came.
    return changed ? data.withAssets(std::move(assets)) : data;
}

}  // namespace pennrook::model::assets
