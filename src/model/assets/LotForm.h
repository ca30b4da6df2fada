#pragma once

#include "currency/MoneyText.h"
#include "model/document/Asset.h"
#include "model/assets/PriceTexts.h"

#include <QtCore/QDate>
#include <QtCore/QString>

#include <optional>

namespace pennrook::model {
template <class Record>
class RecordPatch;
}  // namespace pennrook::model

// The purchase-lot form's figures: what it starts with for a lot, how it reads what is typed, its
// total in the display currency, when it may save and the lot it saves. Pure; the display settings,
// today and the price service's rate for the holding are handed in.
namespace pennrook::model::assets {

// What the form shows and edits of one lot.
struct LotDraft {
    AssetLotKind kind = AssetLotKind::buy;
    QString unitsText;
    QString priceText;
    QDate date;
    QString feeText;
    QString note;
    QString walletId;  // empty: another account
    bool showsFee = false;
    bool showsNote = false;
    bool operator==(const LotDraft&) const = default;
};

// What the form is opened for: the holding, the currency its unit price is typed in ("IDR" for
// rupiah), the lot edited (none for a new one) and the rate the price service values the holding
// at, when it does.
struct LotFormContext {
    Asset asset;
    QString currency;
    std::optional<AssetLot> lot;
    std::optional<double> valuationRate;
    pennrook::currency::MoneyDisplay display;
};

// The editable text of a number: whole numbers plain ("1500"), others with eight decimals less the
// trailing zeros beyond the second ("0.50", "1.25", "0.125").
QString editableNumberText(double value);
// The same in the app's number form, its whole part grouped ("9,250", "1,250.50"), as the form's
// fields show what they are given and what is typed.
QString lotNumberText(double value);

// A rupiah-priced hand-priced fund: its unit price is typed in the display currency.
bool isTypedInDisplayCurrency(const LotFormContext& form);

// The fields of the form as it opens.
LotDraft seedLotDraft(const LotFormContext& form, const QDate& today);

// The typed price per unit (0 when it does not read).
double lotPriceValue(const LotFormContext& form, const QString& priceText);
// IDR per unit of the price currency for this lot.
double lotFxRate(const LotFormContext& form);
// units × price × rate, plus the fee for a purchase or less it for a sale, in IDR.
double lotTotal(const LotFormContext& form, const LotDraft& draft);
// Units and a price above zero and a fee never below it, by the one reading of typed amounts (the
// edited lot's own figures while their texts are as the form wrote them); a sale into a listed
// wallet at most the units held.
bool lotCanSave(const LotFormContext& form, const LotDraft& draft);
// Why the units, the price or a sale cannot be saved, with the field's name; why the fee cannot.
std::optional<QString> lotIssue(const LotFormContext& form, const LotDraft& draft, const PricingWords& words);
std::optional<QString> lotFeeIssue(const LotFormContext& form, const LotDraft& draft);
// The caption under the total: "BBCA · 10 shares × Rp9,250", else "Total · BBCA".
QString lotSummaryText(const LotFormContext& form, const LotDraft& draft, const PricingWords& words);
// The label of the units row by the holding's kind: shares, coins, grams or units.
QString lotUnitsLabel(const std::optional<AssetInstrument>& instrument);
// The price text that copies a price into the form.
QString lotPriceInputText(const LotFormContext& form, double price);
// The lot the form saves; `newId` names a new lot, an edited one keeps its id and what the form
// does not show.
AssetLot buildLot(const LotFormContext& form, const LotDraft& draft, const QString& newId);
// What the form changed of the lot it was opened on: the lot of the fields as they opened
// (`opened`) against the lot of the fields now.
RecordPatch<AssetLot> lotFormEdits(const LotFormContext& form, const LotDraft& opened, const LotDraft& current);
// What saving the lot does to units entered by hand: the holding's units come from its lots, so
// units its lots never recorded give way to what they record, unless a card pays the lot (its
// save keeps them in an opening lot). "Units come from transactions from now on: the 500 shares
// entered by hand become 300 shares once this is saved."; nothing when no such units are there,
// a card pays the lot or its units do not read.
std::optional<QString> lotUnitsNotice(const LotFormContext& form, const LotDraft& draft, const PricingWords& words);

}  // namespace pennrook::model::assets
