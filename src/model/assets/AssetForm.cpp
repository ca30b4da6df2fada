/*
 * Turns the text typed into an asset draft into a stored holding, and a stored holding back into
 * such text. Nothing is kept between calls: the draft and the context are passed in, and the text
 * is parsed anew whenever a figure is needed. `seedAssetDraft` opens the draft, the private
 * readings parse its fields, `valuationPreview` prices it, and the issue functions and
 * `figuresRead` judge it before `savedAsset` builds the record. `assetFormEdits` builds a record
 * from both the opened and the current draft and keeps the difference. Stored money is in the base
 * currency while typed money is in the display currency; `display.rate` is display units per base
 * unit, so seeding multiplies by it and reading divides.
 */
#include "model/assets/AssetForm.h"

#include "model/document/RecordPatch.h"

#include "locale/AssetPhrases.h"
#include "locale/BaseCurrency.h"
#include "locale/FigureTexts.h"
#include "locale/Localize.h"
#include "locale/NumberText.h"
#include "currency/TypedMoney.h"
#include "model/calendar/Clock.h"
#include "model/assets/AmountText.h"
#include "model/assets/AssetTexts.h"
#include "model/assets/PriceTexts.h"
#include "model/assets/Valuation.h"

#include <algorithm>
#include <cmath>

namespace pennrook::model::assets {


namespace {

// The order matters: `assetCategoryChoices` lists the keys as they stand here, and
// `quickAssetCategories` fills its short row from the front, so moving a key changes which chips
// appear.
const QStringList& builtInAssetCategories()
{
    static const QStringList keys = {"cash",     "savings", "investment", "stock",     "bonds", "property",
                                     "vehicle",  "electronic", "gadget", "jewellery", "other"};
    return keys;
}

// The exact symbol of the search hit that stands for a fund priced by hand. It is not stored:
// `applyPickedHit` replaces it with the prefix below and a fresh id.
const QString kManualFundHit = QStringLiteral("fund:manual");
const QString kManualFundPrefix = QStringLiteral("fund:manual:");

// Spaces and tabs (any white space but line breaks) off both ends: a name keeps no stray blanks.
QString trimmedAssetName(const QString& text)
{
    // Line breaks are not blank here, so trimming stops at one. Text of spaces alone ends with
    // start equal to end and gives an empty name, which `canSaveAsset` refuses.
    const auto blank = [](QChar c) { return c.isSpace() && c != u'\n' && c != u'\r'; };
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && blank(text.at(start))) ++start;
    while (end > start && blank(text.at(end - 1))) --end;
    return text.mid(start, end - start);
}

// A date field's day, or `fallback` when the stored text is missing or is no day.
QDate storedDay(const std::optional<QString>& text, QDate fallback)
{
    if (!text) return fallback;
    // Text that has the right shape but is no calendar day, such as "2023-02-30", gives an invalid
    // date and so the fallback.
    const QDate day = QDate::fromString(*text, QStringLiteral("yyyy-MM-dd"));
    return day.isValid() ? day : fallback;
}

QString groupedText(const QString& text) { return locale::groupAmountInput(text); }

bool isFxHolding(const std::optional<Asset>& asset)
{
    return asset && asset->instrument && asset->instrument->kind == InstrumentKind::fx;
}

// The holding as the document has it now comes before the one the form opened with, so that
// changes made elsewhere meanwhile are not undone by a save. The pointer leads into `context` and
// is good for as long as that stands unchanged; it is null for a new asset.
const Asset* editedAsset(const AssetFormContext& context)
{
    if (context.currentAsset) return &*context.currentAsset;
    if (context.asset) return &*context.asset;
    return nullptr;
}

using Reading = std::expected<double, locale::AmountIssue>;

// For fields that may be left blank: an empty one passes, text that fails for another reason does
// not.
bool readsOrEmpty(const Reading& r) { return r || r.error() == locale::AmountIssue::empty; }

std::optional<double> valueOf(const Reading& r) { return r ? std::optional(*r) : std::nullopt; }

locale::AmountRule displayMoneyRule(const AssetFormContext& context) { return pennrook::currency::moneyRule(context.display.code); }

// A typed value in the display currency: below zero for a holding that is owed.
locale::AmountRule signedValueRule(const AssetFormContext& context) { return pennrook::currency::moneyRule(context.display.code, true); }

// A rate or a price: a plain number above zero.
locale::AmountRule priceRule() { return locale::AmountRule::number(1e15, false); }

// Whether a field of the draft still shows what the form opened with for the edited asset, so that
// it stands for the stored figure exactly.
bool untouched(const QString& text, QString AssetDraft::*field, const AssetDraft& draft, const AssetFormContext& context)
{
    // An empty field never counts as untouched, so clearing a field is read as empty rather than
    // as the stored figure.
    if (!context.asset || text.isEmpty()) return false;
    // Seeding again with the same context must give the same text, or an unedited field would look
    // edited. Currency and instrument are compared too, since the same digits mean another amount
    // once either changes. Example: 1,234,567 at a display rate of 1/16,000, shown as 77.16, would
    // read back as 1,234,560; an untouched field gives 1,234,567.
    const AssetDraft opened = seedAssetDraft(context.asset, std::nullopt, context);
    return text == opened.*field && draft.currency == opened.currency && draft.instrument == opened.instrument;
}

// The typed amount of a money field in the display currency, as a base amount.
Reading typedMoney(const QString& text, const AssetFormContext& context)
{
    return pennrook::currency::readMoneyInput(text, context.display, displayMoneyRule(context));
}

// The value field: units of the holding's own currency while the rate row shows, else money of the
// display currency as a base amount.
Reading valueReading(const AssetDraft& draft, const AssetFormContext& context)
{
    // The unit of the result depends on this flag: units of the holding's own currency when true,
    // base money when false. Callers that need base money have to check `showsRateRow` or go
    // through `assetValueIDR`.
    const bool own = showsRateRow(draft);
    // Both flags can be true together only for a currency holding, because another asset opens in
    // the display currency and a changed currency ends the untouched state. The stored units are
    // then what the field was seeded from.
    if (untouched(draft.valueText, &AssetDraft::valueText, draft, context))
        return own ? context.asset->units.value_or(0) : context.asset->value;
    if (own) return locale::readTypedAmount(draft.valueText, pennrook::currency::moneyRule(draft.currency));
    return pennrook::currency::readMoneyInput(draft.valueText, context.display, signedValueRule(context));
}

// The amount of a currency holding in its own currency: the value typed while the rate row shows,
// else the value typed in the display currency, which is the holding's.
double currencyUnits(const AssetDraft& draft, const AssetFormContext& context)
{
    if (showsRateRow(draft)) return valueReading(draft, context).value_or(0);
    // Here the field was seeded from the stored value, not from the units, so the stored units are
    // returned when there are any; otherwise the text is read.
    if (untouched(draft.valueText, &AssetDraft::valueText, draft, context) && context.asset->units) return *context.asset->units;
    // Read without the display rate: the display currency is the holding's own, so the typed
    // number already is the count of units.
    return locale::readTypedAmount(draft.valueText, signedValueRule(context)).value_or(0);
}

// The rate is typed in the display currency per unit of the holding's currency; `typedRateIDR`
// brings it to the base currency.
Reading rateReading(const AssetDraft& draft) { return locale::readTypedAmount(draft.rateText, priceRule()); }

Reading ratePctReading(const AssetDraft& draft) { return locale::readTypedAmount(draft.ratePctText, locale::AmountRule::number(100)); }

// Units of an instrument, or a bond's or deposit's principal in the display currency.
Reading unitsReading(const AssetDraft& draft, const AssetFormContext& context)
{
    // An untouched field gives the stored units in full precision. Without stored units the text
    // is parsed like any other.
    if (untouched(draft.unitsText, &AssetDraft::unitsText, draft, context) && context.asset->units) return *context.asset->units;
    // The units of a bond or deposit are money and are converted to the base currency; shares,
    // coins, grams and fund units are plain counts and must not be.
    if (isFormulaKind(draft)) return typedMoney(draft.unitsText, context);
    return locale::readTypedAmount(draft.unitsText, locale::AmountRule::number());
}

Reading manualPriceReading(const AssetDraft& draft, const AssetFormContext& context)
{
    if (untouched(draft.manualPriceText, &AssetDraft::manualPriceText, draft, context) && context.asset->manualPrice)
        return *context.asset->manualPrice;
    // The display rate goes along because the field was seeded through it: the text shows a
    // display price, while `manualPrice` is kept in the base currency.
    return locale::readTypedAmount(draft.manualPriceText, context.display.rate, priceRule());
}

// Spells out the same text as `kManualFundPrefix`; the two have to change together, or a fund's
// price would be saved without being checked.
bool handPriced(const AssetDraft& draft) { return draft.instrument && draft.instrument->symbol.startsWith(u"fund:manual:"); }

}  // namespace

// ---- Instrument texts ------------------------------------------------------------------------------

std::optional<QString> instrumentBadge(const AssetInstrument& instrument)
{
    // Nothing is returned for a crypto instrument whose unit is missing or blank; the other kinds
    // give a text. A stock symbol loses its prefix and exchange suffix: "stock:ABCD.JK" becomes
    // "ABCD".
    switch (instrument.kind) {
    case InstrumentKind::stockId:
    case InstrumentKind::stockUs: {
        QString symbol = instrument.symbol;
        return symbol.remove(QStringLiteral("stock:")).remove(QStringLiteral(".JK"));
    }
    case InstrumentKind::crypto: {
        if (!instrument.unit) return std::nullopt;
        const QString unit = instrument.unit->trimmed().toUpper();
        if (unit.isEmpty()) return std::nullopt;
        return unit;
    }
    case InstrumentKind::gold: return QStringLiteral("AU");
    case InstrumentKind::fund: return QStringLiteral("RD");
    // Skips the three characters of "fx:", so "fx:USD" gives "USD".
    case InstrumentKind::fx: return instrument.symbol.mid(3);
    case InstrumentKind::bond: return QStringLiteral("SBN");
    case InstrumentKind::deposit: return QStringLiteral("DEP");
    }
    return std::nullopt;
}

// ---- The form -------------------------------------------------------------------------------------

QString AssetAddTarget::id() const
{
    // Equal targets give equal ids. Without a kind the id ends in a dash, as in "cash-false-".
    return category + u'-' + (startsInMarket ? QStringLiteral("true") : QStringLiteral("false")) + u'-' +
           (kind ? platform::rawQString(*kind) : QString());
}

AssetDraft seedAssetDraft(const std::optional<Asset>& asset, const std::optional<AssetAddTarget>& target, const AssetFormContext& context)
{
    AssetDraft d;
    d.mainCurrency = context.display.code;
    // Today stands in all three date fields until a stored day replaces it, so a new draft holds
    // valid dates from the start.
    d.startDate = d.maturityDate = d.manualPriceDate = context.todayDate;
    const bool fx = isFxHolding(asset);
    d.currency = fx ? asset->priceCurrency() : context.display.code;
    // A rate is filled in just for a currency holding priced by hand. For one that follows quotes
    // the field stays empty, which lets `currencyRateIDR` go on to the quotes instead of freezing
    // an old rate.
    if (fx && asset->pricing == AssetPricingMode::manual && asset->manualPrice)
        d.rateText = decimalInputText(*asset->manualPrice * context.display.rate);

    if (!asset) {
        if (target) {
            d.category = target->category;
            // A target that starts in the market leaves the category open, so picking an
            // instrument may still set it. One that starts with a typed value counts as the user's
            // choice and is kept.
            d.categoryTouched = !target->startsInMarket;
            d.automatic = target->startsInMarket;
            d.initialKind = target->kind;
        }
        return d;
    }
    const Asset& a = *asset;
    d.name = a.name;
    d.category = a.category;
    // The text has to follow the same split as `valueReading`: units for a holding in a foreign
    // currency, base money shown in the display currency for the rest.
    d.valueText = groupedText(fx && d.currency != context.display.code
                                  ? decimalInputText(a.units.value_or(0))
                                  : pennrook::currency::moneyInputText(a.value, std::nullopt, context.display));
    d.notes = a.notes.value_or(QString());
    d.showsNotes = !d.notes.isEmpty();
    // A currency holding opens with a typed amount even when its rate comes from quotes, because
    // the rate row shows only while `automatic` is false.
    d.automatic = a.isAutoPriced() && a.instrument->kind != InstrumentKind::fx;
    d.instrument = a.instrument;
    const bool formula = a.instrument && (a.instrument->kind == InstrumentKind::bond ||
                                          a.instrument->kind == InstrumentKind::deposit);
    // Principal is seeded as display money and other units as a plain number, matching how
    // `unitsReading` parses them back. Missing units leave the field empty.
    if (a.units)
        d.unitsText = formula ? groupedText(pennrook::currency::moneyInputText(*a.units, std::nullopt, context.display))
                              : decimalInputText(*a.units);
    if (a.instrument) {
        if (a.instrument->ratePct) d.ratePctText = locale::trimmedNumberText(*a.instrument->ratePct);
        d.startDate = storedDay(a.instrument->startDate, context.todayDate);
        d.hasMaturity = a.instrument->maturityDate.has_value();
        d.maturityDate = storedDay(a.instrument->maturityDate, context.todayDate);
        // One month stands in for a missing coupon interval; `pricedInstrument` stores the
        // interval for bonds alone.
        d.couponMonths = a.instrument->couponMonths.value_or(1);
    }
    d.manualPriceText = displayRateText(a.manualPrice, context.display.rate);
    d.manualPriceDate = storedDay(a.manualPriceAt, context.todayDate);
    // A saved asset keeps its category when another instrument is picked for it.
    d.categoryTouched = true;
    return d;
}

// `mainCurrency` is the display currency noted when the draft was seeded, so the answer needs no
// context. A change here also changes what the value field's number means.
bool showsRateRow(const AssetDraft& draft) { return !draft.automatic && draft.currency != draft.mainCurrency; }

std::optional<double> typedRateIDR(const AssetDraft& draft, const AssetFormContext& context)
{
    const auto typed = rateReading(draft);
    if (!typed) return std::nullopt;
    // With 0.0001 display units per base unit, a typed rate of 1.25 becomes 1.25 / 0.0001 = 12,500
    // base units.
    return *typed / context.display.rate;
}

// The order is the rule: the base currency is worth 1 whatever was typed, then a readable typed
// rate, then the quotes. With none of them there is no rate, and a holding in the rate row cannot
// be saved.
std::optional<double> currencyRateIDR(const AssetDraft& draft, const AssetFormContext& context)
{
    if (draft.currency == locale::baseCurrencyCode()) return 1.0;
    if (const auto typed = typedRateIDR(draft, context)) return typed;
    if (const auto rate = quoteFxRate(draft.currency, locale::baseCurrencyCode(), context.quotes, context.own))
        return rate->rate;
    return std::nullopt;
}

std::optional<double> assetValueIDR(const AssetDraft& draft, const AssetFormContext& context)
{
    const auto rate = currencyRateIDR(draft, context);
    if (!rate) return std::nullopt;
    // A value that does not read counts as zero here, so callers that must tell the two apart
    // check `valueReading` themselves. The result is in whole base units: 10.5 units at 15,433
    // make 162,046.5, kept as 162,047.
    return pennrook::currency::roundHalfAwayFromZero(valueReading(draft, context).value_or(0) * *rate, 0);
}

QStringList assetCategoryChoices(const AssetDraft& draft, const AssetFormContext& context)
{
    QStringList out = builtInAssetCategories();
    out += context.customCategories;
    // A category found in neither list is still offered, so an asset's present category can be
    // shown as chosen.
    if (!out.contains(draft.category)) out.append(draft.category);
    return out;
}

QStringList quickAssetCategories(const QString& category, const QStringList& shown)
{
    // A chip chosen from the row on show keeps the row as it stands: a chip that jumped to the front
    // would leave the pointer over its neighbour.
    if (shown.contains(category)) return shown;
    // The chosen category leads and built-in ones follow until there are six. For "stock" the row
    // is stock, cash, savings, investment, bonds, property.
    QStringList out{category};
    for (const QString& key : builtInAssetCategories()) {
        if (out.size() >= 6) break;
        if (key != category) out.append(key);
    }
    return out;
}

bool isFormulaKind(const AssetDraft& draft)
{
    return draft.instrument &&
           (draft.instrument->kind == InstrumentKind::bond || draft.instrument->kind == InstrumentKind::deposit);
}

std::optional<AssetInstrument> pricedInstrument(const AssetDraft& draft)
{
    if (!draft.instrument) return std::nullopt;
    AssetInstrument out = *draft.instrument;
    // Other kinds carry no typed terms and pass through as they were picked.
    if (!isFormulaKind(draft)) return out;
    const auto rate = ratePctReading(draft);
    // A rate that is empty, unreadable or zero is stored as missing, not as 0.
    out.ratePct = rate && *rate > 0 ? std::optional(*rate) : std::nullopt;
    out.startDate = calendar::dayKey(draft.startDate);
    out.maturityDate = draft.hasMaturity ? std::optional<QString>(calendar::dayKey(draft.maturityDate)) : std::nullopt;
    out.couponMonths = out.kind == InstrumentKind::bond ? std::optional<qint64>(draft.couponMonths) : std::nullopt;
    return out;
}

// Builds a throwaway asset for pricing the draft, with the same units and price that `savedAsset`
// stores for a market holding; the two have to stay in step, or the saved value would differ from
// the one shown.
std::optional<Asset> previewAsset(const AssetDraft& draft, const AssetFormContext& context)
{
    if (!draft.automatic) return std::nullopt;
    const auto instrument = pricedInstrument(draft);
    if (!instrument) return std::nullopt;
    Asset a;
    // A new asset has no id until it is saved, so a fixed word takes its place and `newId` is not
    // used up by a preview.
    a.id = context.asset ? context.asset->id : QStringLiteral("draft");
    a.name = draft.name;
    a.category = draft.category;
    a.value = context.asset ? context.asset->value : 0;
    a.updatedAt = context.today;
    a.ownerAccountId = context.asset ? context.asset->ownerAccountId : std::nullopt;
    a.instrument = instrument;
    // A principal that does not read stays missing, while a count that does not read is priced as
    // zero units.
    if (isFormulaKind(draft)) a.units = valueOf(unitsReading(draft, context));
    else a.units = unitsReading(draft, context).value_or(0);
    a.pricing = AssetPricingMode::automatic;
    if (instrument->symbol.startsWith(kManualFundPrefix)) {
        a.manualPrice = valueOf(manualPriceReading(draft, context));
        a.manualPriceAt = calendar::dayKey(draft.manualPriceDate);
    }
    return a;
}

std::optional<Valuation> valuationPreview(const AssetDraft& draft, const AssetFormContext& context)
{
    // Nothing comes back for a typed value or without an instrument, so a result also tells
    // callers that the draft is a market one.
    const auto preview = previewAsset(draft, context);
    if (!preview) return std::nullopt;
    return assetValuation(*preview, context.quotes, context.own, context.today, locale::baseCurrencyCode());
}

std::optional<Quote> currentQuote(const AssetDraft& draft, const AssetFormContext& context)
{
    if (!draft.instrument || !draft.instrument->hasMarketPrice()) return std::nullopt;
    // The lookup key of a currency is upper-cased, so "fx:usd" is found as "fx:USD". Other symbols
    // are looked up exactly as they stand.
    const QString key = draft.instrument->kind == InstrumentKind::fx
                            ? QStringLiteral("fx:") + draft.instrument->symbol.mid(3).toUpper()
                            : draft.instrument->symbol;
    const auto it = context.quotes.constFind(key);
    if (it == context.quotes.cend()) return std::nullopt;
    return *it;
}

double previewAssetValue(const AssetDraft& draft, const AssetFormContext& context)
{
    // The market valuation comes first; the typed value counts just while there is none, and text
    // that does not read shows as zero.
    if (const auto v = valuationPreview(draft, context)) return v->value;
    return valueReading(draft, context).value_or(0);
}

std::optional<QString> manualAssetIssue(const AssetDraft& draft, const AssetFormContext& context)
{
    // Market drafts are judged by `marketAssetIssue`; the two functions never both report on one
    // draft.
    if (draft.automatic) return std::nullopt;
    const bool own = showsRateRow(draft);
    const locale::AmountRule valueRule = own ? pennrook::currency::moneyRule(draft.currency) : signedValueRule(context);
    // Checks run from the value to the rate to their product and stop at the first message, so the
    // product is looked at once its parts have been.
    if (auto issue = locale::amountIssueMessage(valueReading(draft, context), valueRule)) return issue;
    if (!own) return std::nullopt;
    // The base currency has a fixed rate of 1, so its rate field is not checked.
    if (draft.currency != locale::baseCurrencyCode())
        if (auto issue = locale::amountIssueMessage(rateReading(draft), priceRule()))
            return locale::labelledIssue(locale::localize(u"currency.rateRow", {{u"code", draft.currency}}), issue);
    // Each reads, but together they value the holding beyond what the account keeps.
    if (const auto value = assetValueIDR(draft, context); value && !(std::fabs(*value) <= 1e15))
        return locale::amountIssueText(locale::AmountIssue::tooLarge, valueRule);
    return std::nullopt;
}

std::optional<QString> marketAssetIssue(const AssetDraft& draft, const AssetFormContext& context)
{
    if (!draft.automatic || !draft.instrument) return std::nullopt;
    // The rule has to be the one `unitsReading` parses with, since the message is worded from it.
    const locale::AmountRule unitsRule = isFormulaKind(draft) ? displayMoneyRule(context) : locale::AmountRule::number();
    if (auto issue = locale::amountIssueMessage(unitsReading(draft, context), unitsRule))
        return locale::labelledIssue(assetUnitsLabel(draft), issue);
    if (isFormulaKind(draft))
        if (auto issue = locale::amountIssueMessage(ratePctReading(draft), locale::AmountRule::number(100)))
            return locale::fieldIssueMessage(u"price.ratePct", issue);
    if (handPriced(draft))
        if (auto issue = locale::amountIssueMessage(manualPriceReading(draft, context), priceRule()))
            return locale::fieldIssueMessage(u"price.manualNav", issue);
    // The typed value matters only while no valuation can be made. Once there is one, whatever
    // stands in that field raises no message.
    if (!valuationPreview(draft, context))
        if (auto issue = locale::amountIssueMessage(valueReading(draft, context), signedValueRule(context)))
            return locale::fieldIssueMessage(u"mac.valueUntilPriceArrives", issue);
    return std::nullopt;
}

namespace {

// Whether every figure shown reads, whatever the name.
bool figuresRead(const AssetDraft& draft, const AssetFormContext& context)
{
    if (draft.automatic) {
        if (!draft.instrument) return false;
        if (!readsOrEmpty(unitsReading(draft, context))) return false;
        if (isFormulaKind(draft) && !readsOrEmpty(ratePctReading(draft))) return false;
        if (handPriced(draft) && !readsOrEmpty(manualPriceReading(draft, context))) return false;
        // A valuation makes the typed value unnecessary; without one, the next line asks for a
        // value that reads.
        if (valuationPreview(draft, context)) return true;
        return valueReading(draft, context).has_value();
    }
    if (!valueReading(draft, context)) return false;
    if (showsRateRow(draft)) {
        // An empty rate is accepted because the quotes may supply one; the value worked out next
        // shows whether they did.
        if (!readsOrEmpty(rateReading(draft))) return false;
        const auto value = assetValueIDR(draft, context);
        // Two figures that each read can still multiply past the limit: 1e10 units at a rate of
        // 1e6 make 1e16, above 1e15. No rate at all also ends here as false.
        return value && std::isfinite(*value) && std::fabs(*value) <= 1e15;
    }
    return true;
}

}  // namespace

bool canSaveAsset(const AssetDraft& draft, const AssetFormContext& context)
{
    // The name is trimmed in the same way as `savedAsset` trims it, so a name of spaces alone does
    // not pass.
    return !trimmedAssetName(draft.name).isEmpty() && figuresRead(draft, context);
}

namespace {

// A currency holding as the currency section saves it: the amount in its own currency as units, at
// the typed rate, else one for rupiah, else the quotes.
void completeCurrencyHolding(Asset& r, const AssetDraft& draft, const AssetFormContext& context, const QString& now)
{
    AssetInstrument instrument;
    instrument.kind = InstrumentKind::fx;
    // The upper-case code matches the key under which `currentQuote` looks a currency up.
    instrument.symbol = QStringLiteral("fx:") + draft.currency.toUpper();
    instrument.name = draft.currency;
    r.instrument = instrument;
    r.units = currencyUnits(draft, context);
    r.fxRate = currencyRateIDR(draft, context);
    // A typed rate turns the holding to manual pricing, which is also what makes `seedAssetDraft`
    // show the rate again next time.
    if (const auto typed = typedRateIDR(draft, context)) {
        r.pricing = AssetPricingMode::manual;
        r.manualPrice = typed;
        r.manualPriceAt = context.today;
    } else if (draft.currency == locale::baseCurrencyCode()) {
        r.pricing = AssetPricingMode::manual;
        r.manualPrice = 1.0;
        r.manualPriceAt = context.today;
    } else {
        r.pricing = AssetPricingMode::automatic;
        // Runs after the units and the rate are set, since the valuation is worked out from `r`.
        // Without a valuation, `r` keeps the value `savedAsset` gave it.
        if (const auto v = assetValuation(r, context.quotes, context.own, context.today, locale::baseCurrencyCode()))
            r = applyingValuation(*v, r, now);
    }
}

}  // namespace

std::optional<Asset> savedAsset(const AssetDraft& draft, const AssetFormContext& context, const QString& now,
                                const std::function<QString()>& newId)
{
    // The figures are checked before anything is built, so a market count that falls back to zero
    // further down was left empty, not mistyped. The name is not checked here; `canSaveAsset` does
    // that.
    if (!figuresRead(draft, context)) return std::nullopt;
    const bool rateRow = showsRateRow(draft);
    // While the rate row shows, the field holds foreign units, which must not be taken for a base
    // value; `assetValueIDR` converts them instead.
    const auto parsed = rateRow ? std::nullopt : valueOf(valueReading(draft, context));
    const auto preview = valuationPreview(draft, context);
    if (draft.automatic) {
        // A market holding needs a valuation or a typed value to stand in until a price arrives.
        if (!preview && !parsed) return std::nullopt;
    } else if (rateRow) {
        if (!valueReading(draft, context)) return std::nullopt;
    } else if (!parsed) {
        return std::nullopt;
    }

    const QString notes = draft.notes.trimmed();
    const Asset* edited = editedAsset(context);
    // Lots are not edited on the form. They come from the holding as the document has it now when
    // it has any there, else from the one that was opened.
    std::optional<QList<AssetLot>> lots;
    if (context.currentAsset && context.currentAsset->lots) lots = context.currentAsset->lots;
    else if (context.asset) lots = context.asset->lots;

    Asset r;
    // `newId` is called just for a new asset; an edit keeps its id.
    r.id = context.asset ? context.asset->id : newId();
    r.name = trimmedAssetName(draft.name);
    r.category = draft.category;
    // For a rate row the converted amount is the value. Otherwise a market valuation goes before
    // the typed one.
    if (!draft.automatic && rateRow) r.value = assetValueIDR(draft, context).value_or(0);
    else if (preview) r.value = preview->value;
    else if (parsed) r.value = *parsed;
    else r.value = context.asset ? context.asset->value : 0;
    if (!notes.isEmpty()) r.notes = notes;
    r.updatedAt = now;
    // The owner is not on the form: it is taken as the document holds it now, as the lots are.
    r.ownerAccountId = edited ? edited->ownerAccountId : std::nullopt;

    const auto priced = pricedInstrument(draft);
    if (draft.automatic && priced) {
        r.instrument = priced;
        r.pricing = AssetPricingMode::automatic;
        r.lots = lots;
        // An empty principal is stored as missing, an empty count as zero, as in `previewAsset`.
        if (isFormulaKind(draft)) r.units = valueOf(unitsReading(draft, context));
        else r.units = unitsReading(draft, context).value_or(0);
        if (priced->symbol.startsWith(kManualFundPrefix)) {
            r.manualPrice = valueOf(manualPriceReading(draft, context));
            r.manualPriceAt = calendar::dayKey(draft.manualPriceDate);
        }
        // Comes last because it works from the finished record: units, pricing and a hand-set
        // price have to be in `r` already.
        if (preview) r = applyingValuation(*preview, r, now);
        return r;
    }
    if (!draft.automatic && rateRow) {
        completeCurrencyHolding(r, draft, context, now);
        r.lots = lots;
        return r;
    }
    if (context.asset && isFxHolding(*context.asset)) {
        // A currency holding saved in the main currency stays a currency holding: its lots' mirror
        // movements on the cards still point at it, and dropping them would orphan those.
        completeCurrencyHolding(r, draft, context, now);
        r.lots = lots;
        return r;
    }
    if (edited && edited->instrument) {
        // A market holding switched to a typed value keeps what it follows and its lots.
        r.instrument = edited->instrument;
        r.units = edited->units;
        r.lastPrice = edited->lastPrice;
        r.lastPriceCurrency = edited->lastPriceCurrency;
        r.lastPriceAt = edited->lastPriceAt;
        r.fxRate = edited->fxRate;
        r.manualPrice = edited->manualPrice;
        r.manualPriceAt = edited->manualPriceAt;
        r.lots = edited->lots;
        // Manual pricing keeps the typed value in force although the instrument is still attached.
        r.pricing = AssetPricingMode::manual;
    }
    return r;
}

std::optional<RecordPatch<Asset>> assetFormEdits(const AssetDraft& opened, const AssetDraft& current, const AssetFormContext& context,
                                                 const QString& now)
{
    // The id is irrelevant to the comparison: an edit takes the opened asset's, and without one
    // both builds get the same empty id.
    const auto noNewId = [] { return QString(); };
    // Both drafts go through `savedAsset` with the same context and `now`, so rounding, trimming
    // and fresh quotes fall on both sides alike and do not show up as edits.
    const std::optional<Asset> edited = savedAsset(current, context, now, noNewId);
    if (!edited) return std::nullopt;
    // Fields that did not read when the form opened are compared with the holding as it was opened.
    const std::optional<Asset> built = savedAsset(opened, context, now, noNewId);
    Asset before = built ? *built : context.asset.value_or(Asset{});
    // With equal stamps the passing of time is no difference, so an unchanged form gives an empty
    // patch.
    before.updatedAt = edited->updatedAt;
    RecordPatch<Asset> edits = RecordPatch<Asset>::between(before, *edited);
    // A save that changes something stamps the holding it changes.
    if (edits.isEmpty()) return edits;
    // Clearing the old stamp makes the second comparison find it changed, which puts the new one
    // into the patch beside the real edits.
    before.updatedAt.clear();
    return RecordPatch<Asset>::between(before, *edited);
}

void applyPickedHit(AssetDraft& draft, const InstrumentHit& hit, const std::function<QString()>& newUuid)
{
    AssetInstrument instrument;
    if (hit.symbol == kManualFundHit) {
        instrument.kind = InstrumentKind::fund;
        // Each pick gets its own symbol, so two funds priced by hand are never taken for the same
        // instrument.
        instrument.symbol = kManualFundPrefix + newUuid();
        instrument.name = hit.name;
        instrument.unit = QStringLiteral("unit");
    } else {
        instrument.kind = hit.kind;
        instrument.symbol = hit.symbol;
        instrument.name = hit.name;
        if (hit.unit) {
            instrument.unit = hit.unit;
        } else if (hit.kind == InstrumentKind::crypto) {
            // Without a unit on the hit, the first non-empty piece of its detail is used: "ABC ·
            // Coin" gives "ABC". If there is no such piece, the unit stays missing.
            for (const QString& piece : hit.detail.split(QStringLiteral(" \u00B7 ")))
                if (!piece.isEmpty()) {
                    instrument.unit = piece;
                    break;
                }
        }
    }
    draft.instrument = instrument;
    const auto blankOnly = [](const QString& s) {
        return std::all_of(s.cbegin(), s.cend(), [](QChar c) { return c == u' ' || c == u'\t'; });
    };
    // An empty name counts as blank too, so the hit's name fills it in; a name already typed is
    // kept.
    if (blankOnly(draft.name)) draft.name = hit.name;
    // From here on just the category is suggested, and a category that was chosen is not
    // overruled.
    if (draft.categoryTouched) return;
    switch (instrument.kind) {
    case InstrumentKind::stockId:
    case InstrumentKind::stockUs: draft.category = QStringLiteral("stock"); break;
    case InstrumentKind::crypto:
    case InstrumentKind::gold:
    case InstrumentKind::fund: draft.category = QStringLiteral("investment"); break;
    case InstrumentKind::fx: draft.category = QStringLiteral("cash"); break;
    case InstrumentKind::bond: draft.category = QStringLiteral("bonds"); break;
    case InstrumentKind::deposit: draft.category = QStringLiteral("savings"); break;
    }
}

// Empty without an instrument and for bonds and deposits, whose units are money and take no word.
// `count` picks the form of the translated words.
QString assetUnitWord(const AssetDraft& draft, double count)
{
    if (!draft.instrument) return {};
    const AssetInstrument& i = *draft.instrument;
    switch (i.kind) {
    case InstrumentKind::bond:
    case InstrumentKind::deposit: return {};
    case InstrumentKind::stockId:
    // The count's own word ("株", not the field's title "株数") in the count's form.
    case InstrumentKind::stockUs: return locale::unitWord(locale::assetPhrases(), u"price.unit.shares", count);
    case InstrumentKind::crypto:
        return i.unit ? i.unit->toUpper() : locale::unitWord(locale::assetPhrases(), u"price.unit.coins", count);
    case InstrumentKind::gold: return QStringLiteral("g");
    case InstrumentKind::fund: return locale::unitWord(locale::assetPhrases(), u"price.unit.fund", count);
    case InstrumentKind::fx: return i.symbol.mid(3);
    }
    return {};
}

QString assetUnitsLabel(const AssetDraft& draft)
{
    if (!draft.instrument) return locale::localize(u"price.units");
    switch (draft.instrument->kind) {
    case InstrumentKind::stockId:
    case InstrumentKind::stockUs: return locale::localize(u"price.unitsShares");
    case InstrumentKind::crypto: return locale::localize(u"price.unitsCoins");
    case InstrumentKind::gold: return locale::localize(u"price.unitsGrams");
    case InstrumentKind::fund: return locale::localize(u"price.unitsFund");
    case InstrumentKind::fx:
        // The currency code stands in brackets after the label, cut from a symbol such as
        // "fx:USD".
        return locale::localize(u"price.unitsAmount") + QStringLiteral(" (") + draft.instrument->symbol.mid(3) + u')';
    case InstrumentKind::bond:
    case InstrumentKind::deposit: return locale::localize(u"price.principal");
    }
    return {};
}

QString valuationCaption(const AssetDraft& draft, const AssetFormContext& context)
{
    const auto preview = valuationPreview(draft, context);
    // Without a valuation there is no price to show, so the general hint takes the caption's
    // place.
    if (!draft.instrument || !preview) return locale::localize(u"assets.marketHint");
    const QString dot = QStringLiteral(" \u00B7 ");
    if (isFormulaKind(draft))
        return locale::localize(u"price.principal") + u' ' +
               pennrook::currency::formatMoney(unitsReading(draft, context).value_or(0), context.display) + dot +
               locale::localize(u"price.formulaValue");
    const double units = unitsReading(draft, context).value_or(0);
    const bool whole = std::floor(units) == units;
    const QString unitsText =
        formatUnits(whole ? 0 : std::min(unitFractionDigits(units), 8), units);
    QString out = unitsText + u' ' + assetUnitWord(draft, units);
    // A currency amount already names its currency, so no price follows.
    if (draft.instrument->kind == InstrumentKind::fx) return out;
    // A fund's hand-set price is in the base currency and is formatted as money for display; other
    // prices are written with the currency their valuation names.
    const QString price = draft.instrument->symbol.startsWith(kManualFundPrefix)
                              ? pennrook::currency::formatMoney(preview->price, context.display)
                              : assetPriceText(preview->currency, nullptr, preview->price, context.display);
    return out + dot + price;
}

}  // namespace pennrook::model::assets
