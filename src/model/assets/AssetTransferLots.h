#pragma once

#include "model/document/AppDataFwd.h"
#include "model/document/CreditLine.h"
#include "model/assets/AssetPricing.h"
#include "model/document/SaveOverRecord.h"
#include "locale/AppLanguage.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <optional>

namespace pennrook::model {
template <class Record>
class RecordPatch;
}  // namespace pennrook::model

namespace pennrook::currency {
struct FxRates;
}

// Purchase lots kept in step with the debit-card or cash-wallet transactions that pay for them: a
// lot paid through a card has a mirror transaction there ("Buy {name}", "Sell {name}"), and each
// points at the other. Saving, moving or removing a lot rebuilds, moves or removes its mirror, and
// the holding's units and value follow. Pure document changes; the caller commits the result.
namespace pennrook::model::assets {

// A fresh valuation of a holding from the cached prices; nothing when it cannot be valued.
using ValuationProvider = std::function<std::optional<Valuation>(const Asset&)>;

// What a change reads besides the document.
struct AssetChangeContext {
    QString now;  // ISO 8601 time stamp: `updatedAt` of a changed asset, `createdAt` of a new transaction
    // Values a changed holding; without it (or without a valuation) the stored value is rescaled.
    ValuationProvider valuation;
    // The rates that give a new transaction its amount in its card's own currency.
    std::shared_ptr<const pennrook::currency::FxRates> rates;
    locale::AppLanguage language;
    // A fresh record identifier (a new UUID when not set).
    std::function<QString()> newId;

    QString freshId() const;
};

// The base-currency amount a lot takes off its card (negative: puts on it), to the cent: units ×
// price at the lot's rate (else the asset's, else 1), plus the fee for a purchase, less it for a sale.
double lotCardAmount(const AssetLot& lot, const Asset& asset);
// The card transaction that mirrors a lot.
Transaction mirrorTransaction(const QString& id, const std::optional<QString>& createdAt, const AssetLot& lot,
                              const Asset& asset, locale::AppLanguage language);
// The transaction a lot names on the line it names, if both are there.
std::optional<Transaction> mirroredTransaction(const AssetLot& lot, const QList<CreditLine>& lines);
// The calendar day before a text's first ten characters read as a day; the text itself otherwise.
QString transferDayBefore(const QString& dayKey);
// A purchase dated the day before `date` that accounts for units the holding had before its lots
// recorded them; nothing when the lots already cover what is held.
std::optional<AssetLot> openingLot(const Asset& asset, const QString& date, const QList<AssetLot>& lots,
                                   const AssetChangeContext& context);
// The units a holding holds that its lots do not account for (typed by hand before its first lot,
// or since): 0 when its lots cover what it holds.
double unrecordedUnits(const Asset& asset);
// The units a holding has once `lot` is saved into it (in place of a lot of the same id): its lots
// replayed, after the opening lot a save through a card adds for its unrecorded units. Without a
// card, the unrecorded units give way to what the lots record.
double unitsAfterSaving(const Asset& asset, const AssetLot& lot, bool throughCard);
// The lot a money move between a card and a holding stands for: `amount` leaves the card for a
// purchase or reaches it for a sale, `fee` is the move's admin fee.
AssetLot transferLot(const Asset& asset, double amount, double fee, double units, bool isSell, const QString& date,
                     const AssetChangeContext& context);

// Saves a lot into asset `assetId` with its mirror on debit line `lineId` (none: no card), an
// opening lot where needed, and the holding's units and value recomputed.
AppData applyingTransferLot(const AssetLot& lot, const std::optional<QString>& lineId, const QString& assetId, const AppData& data,
              const AssetChangeContext& context);
// The lot form's save of an edited lot: what the form changed (`edits`) set on lot `lotId` as the
// holding `assetId` holds it when the save runs, then saved as `applyingTransferLot` saves it, with
// its mirror on the card it now names. A holding or lot deleted meanwhile is refused as such: the
// lot is not brought back.
SaveOverRecord savingLotEdits(const AppData& data, const QString& assetId, const QString& lotId, const RecordPatch<AssetLot>& edits,
                              const AssetChangeContext& context);
// The holding without a lot, its units and value recomputed.
Asset assetWithoutLot(const AssetLot& lot, const Asset& asset, const AssetChangeContext& context);
// Removes a lot with its mirror transaction.
AppData removingTransferLot(const QString& lotId, const QString& assetId, const AppData& data, const AssetChangeContext& context);
// Lots paid from or into a deleted line keep their units but lose their links to it.
AppData detachingTransferLine(const QString& lineId, const AppData& data);

// A copy of the asset with only its value and change time replaced.
Asset assetWithValue(const Asset& asset, double value, const QString& updatedAt);

}  // namespace pennrook::model::assets
