#pragma once

#include "currency/MoneyText.h"
#include "model/document/Asset.h"
#include "model/assets/AssetPricing.h"
#include "model/assets/PriceRecords.h"
#include "model/assets/PriceReplies.h"
#include "model/assets/Valuation.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <optional>

namespace pennrook::model {
template <class Record>
class RecordPatch;
}  // namespace pennrook::model

// The one add and edit form of a holding as pure state: what it starts from, what it derives on
// every keystroke (the rate, the value in rupiah, the preview valuation), whether it can be saved,
// and the record a save writes. The sheet only holds a draft and shows these figures.
namespace pennrook::model::assets {

// ---- Instrument texts ----------------------------------------------------------------------------

// The short badge of an instrument ("BBCA", "BTC", "AU", "USD", ...); none for a coin without unit.
std::optional<QString> instrumentBadge(const AssetInstrument& instrument);

// ---- The form ----------------------------------------------------------------------------------

// A request to open the form for a new asset.
struct AssetAddTarget {
    QString category;
    bool startsInMarket = false;
    std::optional<InstrumentKind> kind;
    // "savings-false-", "stocks-true-stock_us".
    QString id() const;
    bool operator==(const AssetAddTarget&) const = default;
};

// What the user typed and chose.
struct AssetDraft {
    QString name;
    QString category = QStringLiteral("savings");
    QString valueText;
    QString notes;
    bool showsNotes = false;
    bool automatic = false;  // market mode
    QString currency;
    QString rateText;
    QString mainCurrency;  // the display currency when the form opened
    std::optional<AssetInstrument> instrument;
    QString unitsText;
    QString ratePctText;
    QDate startDate;
    bool hasMaturity = false;
    QDate maturityDate;
    qint64 couponMonths = 1;
    QString manualPriceText;
    QDate manualPriceDate;
    bool categoryTouched = false;
    std::optional<InstrumentKind> initialKind;
    bool operator==(const AssetDraft&) const = default;
};

// What the derived values read besides the draft, taken afresh for every reading.
struct AssetFormContext {
    pennrook::currency::MoneyDisplay display;
    QuoteMap quotes;
    OwnRates own;    // the user's own rates, which the figures take where set
    QString today;   // day key
    QDate todayDate;
    QStringList customCategories;
    // The edited asset as it was opened, and as the document holds it now (none when deleted).
    std::optional<Asset> asset;
    std::optional<Asset> currentAsset;
};

AssetDraft seedAssetDraft(const std::optional<Asset>& asset, const std::optional<AssetAddTarget>& target, const AssetFormContext& context);

bool showsRateRow(const AssetDraft& draft);
std::optional<double> typedRateIDR(const AssetDraft& draft, const AssetFormContext& context);
std::optional<double> currencyRateIDR(const AssetDraft& draft, const AssetFormContext& context);
std::optional<double> assetValueIDR(const AssetDraft& draft, const AssetFormContext& context);
QStringList assetCategoryChoices(const AssetDraft& draft, const AssetFormContext& context);
// The six quick category chips: the chosen key, then the first built-in keys that differ; while the
// row on show (`shown`) holds the chosen key, that row as it stands.
QStringList quickAssetCategories(const QString& category, const QStringList& shown = {});
bool isFormulaKind(const AssetDraft& draft);
std::optional<AssetInstrument> pricedInstrument(const AssetDraft& draft);
std::optional<Asset> previewAsset(const AssetDraft& draft, const AssetFormContext& context);
std::optional<Valuation> valuationPreview(const AssetDraft& draft, const AssetFormContext& context);
std::optional<Quote> currentQuote(const AssetDraft& draft, const AssetFormContext& context);
// The value the market section's hero shows: the preview's, else the fallback typed, else 0.
double previewAssetValue(const AssetDraft& draft, const AssetFormContext& context);

// Why a typed figure cannot be saved, in the words of its field: the value (and the rate of a
// foreign currency) of a typed holding; the units or principal, the rate, the hand-kept price and
// the value until a price arrives of a market holding. None while each reads or is still empty.
std::optional<QString> manualAssetIssue(const AssetDraft& draft, const AssetFormContext& context);
std::optional<QString> marketAssetIssue(const AssetDraft& draft, const AssetFormContext& context);
// A name, and every figure shown read by the one reading of typed amounts: a value never below
// zero, a rate above zero, units, a rate of 0 to 100 percent, a price above zero.
bool canSaveAsset(const AssetDraft& draft, const AssetFormContext& context);
// The record a save writes; none when the typed value does not allow a save. `now` stamps it and
// `newId` names a new asset.
std::optional<Asset> savedAsset(const AssetDraft& draft, const AssetFormContext& context, const QString& now,
                                const std::function<QString()>& newId);

// What the form changed of the holding it was opened on (`context.asset`): the record the fields
// as they opened (`opened`) make against the one the fields make now, both with `context` and
// `now`. None while the fields cannot be saved.
std::optional<RecordPatch<Asset>> assetFormEdits(const AssetDraft& opened, const AssetDraft& current, const AssetFormContext& context,
                                                 const QString& now);

// Takes over a hit of the instrument search: its instrument (a new hand-priced fund symbol for
// "fund:manual"), its name when none is typed, and its category unless the user chose one.
void applyPickedHit(AssetDraft& draft, const InstrumentHit& hit, const std::function<QString()>& newUuid);

// Texts of the market section.
// The unit word written after `count` units, in the form the language's rules choose for it.
QString assetUnitWord(const AssetDraft& draft, double count);
QString assetUnitsLabel(const AssetDraft& draft);
QString valuationCaption(const AssetDraft& draft, const AssetFormContext& context);

}  // namespace pennrook::model::assets
