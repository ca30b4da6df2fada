/*
 * Works out the rows of a currency settings page and the worked example beside them, from values
 * passed in. settingsCurrencies decides which codes get a row, settingsRate finds a row's rate in
 * base units, and settingsRateText turns that number into text against the main currency.
 * underAmountsExample stands apart and reads FxRates instead of the quotes.
 */
#include "model/currency/CurrencySettingsRows.h"

#include "currency/ForeignMoney.h"
#include "currency/FxRates.h"
#include "locale/BaseCurrency.h"
#include "model/assets/Valuation.h"
#include "model/document/AppData.h"

#include <algorithm>
#include <cmath>

namespace pennrook::model::currency {

namespace {

void appendRowOnce(QStringList& list, const QString& code)
{
    if (!list.contains(code)) list.append(code);
}

bool usable(const std::optional<double>& rate) { return rate && std::isfinite(*rate) && *rate > 0; }

}  // namespace

QStringList settingsCurrencies(const QStringList& holdingCodes, const QStringList& available, const QStringList& added,
                               const QString& displayCode)
{
    QStringList out;
    // The order of the three parts is the order of the rows, as a code keeps the place where it
    // first turns up.
    for (const QStringList* part : {&holdingCodes, &available, &added})
        for (const QString& code : *part) appendRowOnce(out, code);
    out.removeAll(displayCode);
    return out;
}

SettingsRate settingsRate(const std::optional<AppData>& document, const QString& code, const assets::QuoteMap& quotes)
{
    // The key is matched as spelled, and settingCurrencyRate stores upper-case keys, so `code` has
    // to come in upper case to find an own rate.
    if (document && document->currencyRates && document->currencyRates->contains(code))
        return {SettingsRateKind::own, document->currencyRates->value(code)};
    if (document) {
        QList<const Asset*> holdings;
        // mid(3) drops the three-character prefix of the symbol, as in "fx:EUR", leaving the code
        // to compare.
        for (const Asset& asset : document->assets)
            if (asset.instrument && asset.instrument->kind == InstrumentKind::fx
                && asset.instrument->symbol.mid(3).toUpper() == code)
                holdings.append(&asset);
        // The empty check matters: all_of is true for an empty list, and first() below needs an
        // element. One automatically priced holding is enough to pass on to the daily rate.
        const bool allByHand = !holdings.isEmpty() && std::all_of(holdings.cbegin(), holdings.cend(), [](const Asset* a) {
            return a->pricing == AssetPricingMode::manual;
        });
        // With several hand-priced holdings the first one's price speaks for the row; if it has
        // none, the daily rate is tried.
        if (allByHand && holdings.first()->manualPrice) return {SettingsRateKind::own, holdings.first()->manualPrice};
    }
    // An empty set of own rates is passed so that a rate labelled daily comes from the quotes
    // alone.
    if (const auto daily = assets::quoteFxRate(code, locale::baseCurrencyCode(), quotes, {}))
        return {SettingsRateKind::daily, daily->rate};
    return {SettingsRateKind::none, std::nullopt};
}

QString settingsRateText(const std::optional<double>& rate, const QString& code, const QString& mainCode,
                         const assets::QuoteMap& quotes, const assets::OwnRates& own)
{
    if (!rate) return QStringLiteral("-");
    const auto display = assets::quoteFxRate(locale::baseCurrencyCode(), mainCode, quotes, own);
    const double d = display ? display->rate : 1.0;
    // With the main currency at 0.0000625 per base unit, m is 16000. A code at 100 gives
    // mainInCode 160, main first; a code at 18000 gives about 0.89, so the other direction is
    // shown, 1.125.
    const double m = 1.0 / d;  // base units per main unit
    const double r = *rate;
    // Written as !(x > 0) so that NaN is turned away together with zero and negative rates.
    if (!(r > 0) || !(m > 0)) return {};
    using pennrook::currency::currencySymbol;
    using pennrook::currency::formatAmountNumber;
    const double mainInCode = m / r;
    if (mainInCode >= 1)
        return currencySymbol(mainCode) + QStringLiteral("1 = ") + currencySymbol(code)
               + formatAmountNumber(mainInCode, mainInCode >= 1000 ? 0 : 2);
    const double codeInMain = r / m;
    return currencySymbol(code) + QStringLiteral("1 = ") + currencySymbol(mainCode)
           + formatAmountNumber(codeInMain, codeInMain >= 1000 ? 0 : (codeInMain >= 1 ? 2 : 4));
}

UnderAmountsExample underAmountsExample(const QStringList& yours, const pennrook::currency::FxRates& rates)
{
    UnderAmountsExample example;
    for (const QString& code : yours) {
        if (code.toUpper() == locale::baseCurrencyCode()) continue;
        // Any of three sources counts as a rate: an own one, today's, or some entry among the past
        // days. A code known just from past days can therefore be chosen and still have no current
        // rate, which leaves its value at 0.
        const bool known = usable(rates.own.contains(code) ? std::optional(rates.own.value(code)) : std::nullopt)
                           || usable(rates.today.contains(code) ? std::optional(rates.today.value(code)) : std::nullopt)
                           || !rates.days.value(code).isEmpty();
        if (known) {
            example.code = code;
            break;
        }
    }
    if (example.code.isEmpty())
        example.code = rates.main.toUpper() == u"EUR" ? QStringLiteral("USD") : QStringLiteral("EUR");
    if (example.code.toUpper() == rates.main.toUpper()) {
        // The same currency on both sides needs no rate, so the amount carries over even when none
        // is known.
        example.main = example.native;
    } else {
        const auto native = rates.currentRate(example.code);
        const auto main = rates.currentRate(rates.main);
        // Goes through the base currency: 350 at 16000, with the main currency at 17500, is 320.
        // The check on *main prevents a division by zero.
        example.main = native && main && *main > 0 ? *native * example.native / *main : 0;
    }
    return example;
}

}  // namespace pennrook::model::currency
