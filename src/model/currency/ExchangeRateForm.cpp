/*
 * Drives a form where the user types an own exchange rate, from its first text to the changed
 * document. RateQuotes::from gathers the rates once, and the other steps share that value, so the
 * text shown and the text read back agree on their direction. Typed text becomes IDR per unit
 * before it is checked, and canSaveRate should be consulted before applyRate, which stores a given
 * rate without repeating the size check on the currency's holdings. applyRate then changes the
 * rate and the affected assets together.
 */
#include "model/currency/ExchangeRateForm.h"

#include "currency/Currency.h"
#include "currency/ForeignMoney.h"
#include "locale/BaseCurrency.h"
#include "model/currency/CurrencySettings.h"
#include "model/document/StateValidation.h"
#include "model/assets/Valuation.h"
#include "locale/Localize.h"
#include "locale/NumberText.h"

#include <cmath>
#include <limits>

namespace pennrook::model::currency {

using pennrook::currency::currencySymbol;
using pennrook::currency::formatAmountNumber;

namespace {

// The symbol's code is upper-cased but `code` is not, so callers must pass it in upper case to get
// a match.
bool isHoldingOf(const Asset& asset, const QString& code)
{
    return asset.instrument && asset.instrument->kind == InstrumentKind::fx && asset.instrument->symbol.mid(3).toUpper() == code;
}

// How a typed rate reads: a plain number, never below zero.
locale::AmountRule typedRateRule() { return locale::AmountRule::nonNegative(locale::kPlainNumberDecimals); }

// The typed rate in IDR per unit before any bound; zero or less stays as it is.
std::expected<double, locale::AmountIssue> typedRateInIdr(const QString& text, const RateQuotes& q)
{
    // Lifting the upper bound lets a huge number through the reader, so that rateFitsDocument
    // judges it in IDR and rateIssue can answer with its own message.
    locale::AmountRule unbounded = typedRateRule();
    unbounded.largest = std::numeric_limits<double>::infinity();
    const auto v = locale::readTypedAmount(text, unbounded);
    // Unreadable text keeps its issue for rateIssue, and zero leaves here before it could be
    // divided by.
    if (!v || !(*v > 0)) return v;
    // d is main-currency units per IDR. At 0.0000625, a typed 1.125 means 18000 IDR per unit;
    // typed the inverse way, 160 units to one main unit means (1 / 160) / 0.0000625 = 100 IDR.
    const double d = q.displayRate();
    return prefersInverseRate(q) ? (1.0 / *v) / d : *v / d;
}

bool keepableRateNumber(double v) { return std::isfinite(v) && std::fabs(v) <= StateValidation::maxMagnitude; }

// Whether the document can keep the rate and the values it gives the currency's holdings.
bool rateFitsDocument(double rate, const QString& code, const std::optional<AppData>& document)
{
    // The rate alone may fit while units times rate does not, so each holding's value is tried
    // with the same rounding applyRate uses. Missing units count as 0.
    if (!keepableRateNumber(rate)) return false;
    if (!document) return true;
    for (const Asset& a : document->assets)
        if (isHoldingOf(a, code) && !keepableRateNumber(std::round(a.units.value_or(0) * rate))) return false;
    return true;
}

}  // namespace

RateQuotes RateQuotes::from(const QString& code, const QString& displayCode, const assets::QuoteMap& quotes,
                            const assets::OwnRates& own)
{
    RateQuotes q;
    // Upper case here is what lets the later lookups in currencyRates and isHoldingOf match.
    q.code = code.toUpper();
    q.displayCode = displayCode;
    // The daily rate is read without own rates, so it stays a true quote to compare with or return
    // to; the main currency's rate does honour the user's own one.
    if (const auto d = assets::quoteFxRate(q.code, locale::baseCurrencyCode(), quotes, {})) q.daily = d->rate;
    if (const auto p = assets::quoteFxRate(locale::baseCurrencyCode(), displayCode, quotes, own)) q.displayPerIDR = p->rate;
    return q;
}

bool prefersInverseRate(const RateQuotes& q)
{
    if (q.code == q.displayCode) return false;
    // A unit worth less than a tenth of the main unit is typed the other way round: 100 IDR at
    // 0.0000625 is 0.00625, so the form asks for 160 per main unit. Without a quote the decimals
    // of the two currencies decide.
    if (q.daily) return q.displayRate() * *q.daily < 0.1;
    return pennrook::currency::Currency::isZeroDecimal(q.code)
           && !pennrook::currency::Currency::isZeroDecimal(q.displayCode.toUpper());
}

RateFormStart rateFormStart(const std::optional<AppData>& document, const RateQuotes& q)
{
    if (!document) return {};
    std::optional<double> own;
    if (document->currencyRates) {
        const auto it = document->currencyRates->constFind(q.code);
        if (it != document->currencyRates->cend()) own = *it;
    }
    // Hand-priced holdings are consulted only when the document has no own rate for the code.
    if (!own) {
        for (const Asset& a : document->assets) {
            if (!isHoldingOf(a, q.code) || a.pricing != AssetPricingMode::manual) continue;
            own = a.manualPrice;  // the first hand-priced holding decides, with or without a price
            if (!own) return {};
            break;
        }
    }
    if (!own) return {};
    // The reverse of typedRateInIdr, so it must choose the direction the same way: 18000 at
    // 0.0000625 shows 1.125, and 100 shows 1 / 0.00625 = 160.
    const double v = *own * q.displayRate();
    return RateFormStart{true, decimalInputText(prefersInverseRate(q) ? 1.0 / v : v)};
}

std::optional<double> parsedRate(const QString& text, const RateQuotes& q)
{
    const auto rate = typedRateInIdr(text, q);
    if (!rate || !(*rate > 0) || !keepableRateNumber(*rate)) return std::nullopt;
    return *rate;
}

std::optional<QString> rateIssue(const QString& text, const RateQuotes& q, const std::optional<AppData>& document)
{
    const auto rate = typedRateInIdr(text, q);
    if (!rate) return locale::amountIssueMessage(rate, typedRateRule());
    // A rate of zero gets no message, yet canSaveRate still refuses it because parsedRate returns
    // nothing.
    if (!(*rate > 0) || rateFitsDocument(*rate, q.code, document)) return std::nullopt;
    return locale::localize(u"currency.rateTooLarge");
}

std::optional<QString> dailyRateText(const RateQuotes& q)
{
    if (!q.daily) return std::nullopt;
    const double daily = *q.daily;
    // Absent means there is no quote at all; an empty string means a quote exists but cannot be
    // worded.
    if (!(daily > 0)) return QString();
    double p = 1;
    if (q.displayPerIDR) {
        if (!(*q.displayPerIDR > 0)) return QString();
        // p is IDR per main unit, so p / daily is how many units of the code one main unit buys:
        // 16000 / 100 = 160.
        p = 1.0 / *q.displayPerIDR;
    }
    const double units = p / daily;
    if (units >= 1)
        return currencySymbol(q.displayCode) + QStringLiteral("1 = ") + currencySymbol(q.code)
               + formatAmountNumber(units, units >= 1000 ? 0 : 2);
    const double worth = daily / p;
    return currencySymbol(q.code) + QStringLiteral("1 = ") + currencySymbol(q.displayCode)
           + formatAmountNumber(worth, worth >= 1000 ? 0 : (worth >= 1 ? 2 : 4));
}

bool canSaveRate(bool ownRate, const QString& rateText, const RateQuotes& q, const std::optional<AppData>& document)
{
    // Without an own rate the currency falls back to the daily one, so saving needs a quote to
    // fall back to.
    if (!ownRate) return q.daily.has_value();
    const auto rate = parsedRate(rateText, q);
    return rate && rateFitsDocument(*rate, q.code, document);
}

AppData applyRate(const AppData& document, const QString& code, std::optional<double> rate,
                  const assets::QuoteMap& quotes, const QString& today, const QString& now)
{
    // The rate goes into the document first, so that the own rates and nowRate taken from it below
    // already reflect the change or the removal.
    const AppData rated = settingCurrencyRate(document, code, rate);
    const assets::OwnRates own = assets::ownRatesOf(rated.currencyRates);
    const auto nowRate = assets::rateToIDR(code, quotes, own);
    QList<Asset> assets = rated.assets;
    for (Asset& a : assets) {
        if (!isHoldingOf(a, code)) {
            // A price in the currency, converted again at its rate now.
            const bool pricedInCode = a.pricing == AssetPricingMode::automatic && a.instrument && a.lastPriceCurrency
                                      && a.lastPriceCurrency->toUpper() == code.toUpper() && a.lastPrice && *a.lastPrice > 0;
            // Other assets priced in the currency keep their price and pricing mode; just the
            // converted value follows. 10 units at 5, with the rate at 18000, become 900000.
            // Without a rate, or with a value too large to keep, the asset stays exactly as it
            // was.
            if (!pricedInCode || !nowRate) continue;
            const double value = assets::roundedForCurrency(a.units.value_or(0) * *a.lastPrice * nowRate->rate,
                                                            locale::baseCurrencyCode());
            if (!keepableRateNumber(value)) continue;
            a.value = value;
            a.fxRate = nowRate->rate;
            a.updatedAt = now;
            continue;
        }
        // An own rate turns every holding of the currency into a hand-priced one, including those
        // priced automatically until now. The rate doubles as price and conversion rate because a
        // unit of the holding is a unit of the currency.
        if (rate) {
            a.pricing = AssetPricingMode::manual;
            a.manualPrice = *rate;
            a.fxRate = *rate;
            a.manualPriceAt = today;
            a.updatedAt = now;
            a.value = std::round(a.units.value_or(0) * *rate);
            continue;
        }
        // Removing the rate hands the holdings back to the quotes. The mode and the hand price are
        // reset before the valuation because `a` itself is passed to it.
        a.pricing = AssetPricingMode::automatic;
        a.manualPrice.reset();
        a.manualPriceAt.reset();
        // If no valuation can be made, the last value and conversion rate remain, though the
        // holding is already automatic.
        if (const auto v = assets::assetValuation(a, quotes, own, today, locale::baseCurrencyCode())) {
            a.value = v->value;
            a.lastPrice = v->price;
            a.lastPriceCurrency = v->currency;
            a.fxRate = v->fxRate;
            // A price without a time of its own is stamped with the moment of saving.
            a.lastPriceAt = v->priceAt ? *v->priceAt : now;
            a.updatedAt = now;
        }
    }
    return rated.withAssets(std::move(assets));
}

}  // namespace pennrook::model::currency
