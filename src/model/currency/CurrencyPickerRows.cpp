/*
 * Supplies a currency picker with its lists, the rate text of a row and the quote symbols to
 * request, keeping nothing between calls. pickerSections draws on the lists built from the
 * document, while filteredCurrencies goes through the whole currency table; the `searching` flag
 * tells the page which of the two applies. pickerRate words a single code against the rates at
 * hand.
 */
#include "model/currency/CurrencyPickerRows.h"

#include "currency/ForeignMoney.h"
#include "currency/FxRates.h"
#include "locale/BaseCurrency.h"
#include "model/document/AppData.h"
#include "platform/TypedText.h"

#include <algorithm>

namespace pennrook::model::currency {

using pennrook::currency::Currency;

namespace {

}  // namespace

QList<Currency> filteredCurrencies(const QString& search, locale::AppLanguage language)
{
    const QString query = platform::trimmedSpacesAndTabs(search).toLower();
    if (query.isEmpty()) return Currency::all();
    QList<Currency> out;
    for (const Currency& c : Currency::all())
        if (c.code.toLower().contains(query) || c.name.toLower().contains(query) ||
            Currency::displayName(c.code, language).toLower().contains(query))
            out.append(c);
    return out;
}

PickerSections pickerSections(const std::optional<AppData>& document, const DisplayCodes& codes, const QStringList& added,
                              const QString& search)
{
    PickerSections s;
    s.searching = !search.isEmpty();
    s.yours = availableCurrencyCodes(document, codes, added);
    // From two codes on the suggestions stay empty. Codes already in `yours` are skipped, so no
    // currency shows in both sections.
    if (s.yours.size() < 2)
        for (const QString& c : suggestedCurrencyCodes(document, codes))
            if (!s.yours.contains(c)) s.suggestions.append(c);
    return s;
}

PickerRate pickerRate(const QString& code, const pennrook::currency::FxRates& rates, bool loadsRates, bool hasQuote)
{
    const QString& M = rates.main;
    if (code == M) return {};
    const auto rc = rates.currentRate(code);
    const auto rm = rates.currentRate(M);
    if (rc && rm) {
        // Both rates are base units per unit, so r is how many units of `code` one main unit buys:
        // main at 16000 and code at 100 give 160, main first. Main at 100 and code at 16000 give
        // 0.00625, so the text turns round and shows 160 the other way.
        const double r = *rm / *rc;
        QString text;
        if (r >= 1) {
            text = pennrook::currency::currencySymbol(M) + QStringLiteral("1 = ") + pennrook::currency::currencySymbol(code)
                   + pennrook::currency::formatAmountNumber(r, r >= 1000 ? 0 : 2);
        } else {
            const double q = *rc / *rm;
            text = pennrook::currency::currencySymbol(code) + QStringLiteral("1 = ") + pennrook::currency::currencySymbol(M)
                   + pennrook::currency::formatAmountNumber(q, q >= 1000 ? 0 : 2);
        }
        return {PickerRate::Kind::rate, text};
    }
    // While a quote may still arrive the row stays blank, so the hint does not flash up during
    // loading. With the quote there but no usable pair of rates, or with nothing to wait for, the
    // hint appears.
    if (loadsRates && Currency::hasSupportedRate(code.toUpper()) && !hasQuote) return {};
    return {PickerRate::Kind::setYourRate, {}};
}

QStringList pickerRateSymbols()
{
    QStringList symbols;
    for (const QString& code : Currency::supportedRateCodes())
        if (code != locale::baseCurrencyCode()) symbols.append(QStringLiteral("fx:") + code.toUpper());
    std::sort(symbols.begin(), symbols.end());
    return symbols;
}

}  // namespace pennrook::model::currency
