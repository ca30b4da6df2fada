/*
 * Works out the currency figures from a document and a set of rates, changing neither.
 * walletHoldings gathers the debit lines and their foreign totals once; holdingTotals and
 * heldCurrencyCount pass these on to assets::currencyTotals, and the resulting list is what
 * grandTotal and rateChange take. The overloads without wallets work them out first and then call
 * the others, so a caller that needs both answers should keep one WalletHoldings. An absent
 * document is read as one without lines or assets.
 */
#include "model/currency/CurrencyHoldings.h"

#include "currency/CurrencyPalette.h"
#include "currency/ForeignMoney.h"
#include "currency/FxRates.h"
#include "locale/BaseCurrency.h"
#include "model/document/CreditLineOperations.h"
#include "model/document/AppData.h"
#include "model/assets/AssetTexts.h"
#include "model/assets/CurrencyTotals.h"
#include "model/currency/CurrencyLists.h"

#include <algorithm>
#include <cmath>

namespace pennrook::model::currency {

using pennrook::currency::currencySymbol;
using pennrook::currency::formatAmountNumber;
using pennrook::currency::FxRates;

namespace {

bool isFxHolding(const Asset& asset) { return asset.instrument && asset.instrument->kind == InstrumentKind::fx; }

}  // namespace

QList<CreditLine> debitLines(const std::optional<AppData>& document)
{
    QList<CreditLine> out;
    if (!document) return out;
    for (const CreditLine& line : document->creditLines)
        if (line.type == CreditLineType::debitCard) out.append(line);
    return out;
}

// `code` must come in capitals, because only the line's side is converted: a line in "usd" is
// found for "USD", but asking for "usd" finds nothing.
QList<CreditLine> debitLinesIn(const std::optional<AppData>& document, const QString& code)
{
    QList<CreditLine> out;
    for (const CreditLine& line : debitLines(document))
        if (line.currency && line.currency->toUpper() == code) out.append(line);
    return out;
}

WalletHoldings walletHoldings(const std::optional<AppData>& document, const FxRates& rates)
{
    WalletHoldings out{debitLines(document), {}};
    out.foreign = foreignWalletTotals(out.lines, rates);
    return out;
}

QList<assets::CurrencyTotal> holdingTotals(const std::optional<AppData>& document, const FxRates& rates,
                                                 const QString& mainCode)
{
    return holdingTotals(document, walletHoldings(document, rates), rates, mainCode);
}

QList<assets::CurrencyTotal> holdingTotals(const std::optional<AppData>& document, const WalletHoldings& wallets,
                                           const FxRates& rates, const QString& mainCode)
{
    // This balance is summed over the lines in rates.main (or without a currency), while
    // currencyTotals receives it together with mainCode, so both must name the same currency.
    const double mainBalance = mainCurrencyWalletTotal(wallets.lines, rates);
    return assets::currencyTotals(document ? document->assets : QList<Asset>{}, wallets.foreign, mainCode, mainBalance);
}

qsizetype heldCurrencyCount(const std::optional<AppData>& document, const FxRates& rates, const QString& mainCode)
{
    return heldCurrencyCount(document, walletHoldings(document, rates), mainCode);
}

qsizetype heldCurrencyCount(const std::optional<AppData>& document, const WalletHoldings& wallets, const QString& mainCode)
{
    return assets::currencyTotals(document ? document->assets : QList<Asset>{}, wallets.foreign, mainCode, 0).size();
}

double grandTotal(const QList<assets::CurrencyTotal>& totals)
{
    double sum = 0;
    // The comparison also turns a NaN value into 0, so one unusable total can't spoil the sum.
    for (const auto& t : totals) sum += t.value > 0 ? t.value : 0;
    return sum;
}

QString holdingSharePercentText(double part, double total) { return assets::sharePercentText(part, total); }

// Colours go by place in `order`, not by place in `codes`, so an offered currency keeps its colour
// whichever others are held. With main IDR, available USD, EUR, IDR and codes IDR, EUR, THB,
// `order` is USD, EUR, THB: IDR gets the main card's colour, EUR palette entry 1 and THB entry 2.
// Past the end of the palette the colours start again from entry 0.
QStringList cardColorHexes(const QStringList& codes, const QString& mainCode, const QStringList& available)
{
    const QString main = mainCode.toUpper();
    QStringList order;
    for (const QString& c : available)
        if (c != main) order.append(c);
    for (const QString& c : codes)
        if (c != main && !order.contains(c)) order.append(c);
    const QStringList& palette = pennrook::currency::currencyPalette();
    QStringList out;
    for (const QString& c : codes) {
        if (c == main) {
            out.append(kMainCardHex);
            continue;
        }
        const qsizetype p = order.indexOf(c);
        out.append(palette.at(p < 0 ? 0 : p % palette.size()));
    }
    return out;
}

QList<HoldingItem> mainCardItems(const std::optional<AppData>& document, const FxRates& rates, const QString& code,
                                 const QString& displayCode, int count)
{
    QList<HoldingItem> items;
    if (!document) return items;
    for (const Asset& asset : document->assets)
        if (assets::effectiveCurrency(asset, displayCode) == code) items.append({asset.name, asset.value});
    for (const CreditLine& line : debitLines(document))
        if (!line.currency || line.currency->toUpper() == displayCode.toUpper())
            items.append({displayName(line), walletLineBalance(line, rates)});
    // Sorting has to come before the cut, so that the items dropped are the smallest. Equal values
    // keep the order they were appended in.
    std::stable_sort(items.begin(), items.end(), [](const HoldingItem& a, const HoldingItem& b) { return a.value > b.value; });
    if (items.size() > count) items.resize(count);
    return items;
}

std::optional<QString> cardRateText(const QString& code, const FxRates& rates)
{
    const auto r = rates.currentRate(code);
    const auto m = rates.currentRate(rates.main);
    if (!r || !m) return std::nullopt;
    // Written as a negated "above zero" so that a NaN rate ends here too, before either division.
    if (!(*r > 0) || !(*m > 0)) return QString();
    // `d` is how many units of `code` one unit of the main currency buys. With main USD at 16,000
    // and JPY at 105 it is 152.38, so the dollar leads the line. With main IDR at 1 and USD at
    // 16,000 it is far below 1, so the inverse `q`, 16,000, is shown and the dollar leads again.
    // From 1,000 on, decimals are dropped.
    const double d = *m / *r;
    if (d >= 1)
        return currencySymbol(rates.main) + QStringLiteral("1 = ") + currencySymbol(code)
               + formatAmountNumber(d, d >= 1000 ? 0 : 2);
    const double q = *r / *m;
    return currencySymbol(code) + QStringLiteral("1 = ") + currencySymbol(rates.main)
           + formatAmountNumber(q, q >= 1000 ? 0 : (q >= 1 ? 2 : 4));
}

bool hasOwnRate(const std::optional<AppData>& document, const QString& code)
{
    return document && document->currencyRates && document->currencyRates->contains(code.toUpper());
}

bool canChangeRate(const std::optional<AppData>& document, const QString& code, const QString& displayCode)
{
    if (code == locale::baseCurrencyCode()) return false;
    // debitLinesIn copes with an absent document, so the check for one is needed only before the
    // assets are read.
    if (!debitLinesIn(document, code).isEmpty()) return true;
    if (!document) return false;
    return std::any_of(document->assets.cbegin(), document->assets.cend(), [&](const Asset& a) {
        // Counting in `code` is not enough for an asset: it must also be an fx instrument.
        return isFxHolding(a) && assets::effectiveCurrency(a, displayCode) == code;
    });
}

QString periodStartDay(HoldingsHistoryPeriod period, const QString& today)
{
    // Cuts the text without checking it as a date, so `today` must begin with a four-digit year, a
    // dash and a two-digit month.
    const QString month = today.left(7);
    return period == HoldingsHistoryPeriod::yearly ? month.left(4) + QStringLiteral("-01-01") : month + QStringLiteral("-01");
}

RateChange rateChangePill(double change, const QString& moneyText)
{
    // Below half a hundredth either way a change is toned flat and loses its arrow, yet its text
    // still follows the sign: 0.004 gets a plus, -0.004 does not.
    const bool flat = std::fabs(change) < 0.005;
    RateChange out;
    out.change = change;
    if (change > 0) {
        out.pillText = moneyText.startsWith(u'-') ? moneyText : u'+' + moneyText;
        out.tone = flat ? ChangeTone::flat : ChangeTone::positive;
    } else {
        // No sign is added for a loss; the minus has to be in moneyText already.
        out.pillText = moneyText;
        out.tone = flat ? ChangeTone::flat : ChangeTone::negative;
    }
    out.arrow = !flat;
    return out;
}

std::optional<RateChange> rateChange(const QList<assets::CurrencyTotal>& totals, const FxRates& rates,
                                     const QString& startDay, const std::function<QString(double)>& format)
{
    QHash<QString, double> holdings;
    // Amounts, not values, are collected, because the gain is worked out afresh from the rates.
    // Codes that differ only in case add up under one key.
    for (const auto& t : totals) holdings[t.currency.toUpper()] += t.amount;
    const auto change = rates.rateChangeGain(holdings, startDay);
    if (!change) return std::nullopt;
    return rateChangePill(*change, format(*change));
}

CurrencyDetail currencyDetail(const std::optional<AppData>& document, const FxRates& rates, const QString& code,
                              const QString& displayCode)
{
    CurrencyDetail d;
    // Set before the early return, so the flag is right even without a document.
    d.isMain = code == displayCode;
    if (!document) return d;
    const QString display = displayCode.toUpper();

    for (const CreditLine& line : debitLines(document)) {
        const bool inMain = !line.currency || line.currency->toUpper() == display;
        const bool listed = d.isMain ? inMain : (line.currency && line.currency->toUpper() == code);
        if (!listed) continue;
        // A line without a currency, or without a current rate, gets 0 here, which makes the next
        // step use the base balance as the native one instead of dividing by zero. At a rate of
        // 16,000, a base balance of 1,600,000 becomes 100 native.
        const double r = line.currency ? rates.currentRate(line.currency->toUpper()).value_or(0) : 0;
        const double base = walletLineBalance(line, rates);
        const double native = r > 0 ? base / r : base;
        d.lines.append({line, base, native});
        d.baseTotal += base;
        d.nativeTotal += native;
    }
    for (const Asset& asset : document->assets) {
        if (assets::effectiveCurrency(asset, display) != code) continue;
        d.assets.append({asset, asset.nativeAmount()});
        d.baseTotal += asset.value;
        // An asset without a native amount still adds its value to baseTotal but nothing to
        // nativeTotal, so the two totals may cover different assets.
        d.nativeTotal += asset.nativeAmount().value_or(0);
    }
    // Only the assets are sorted; the wallet lines stay in document order.
    std::stable_sort(d.assets.begin(), d.assets.end(),
                     [](const DetailAsset& a, const DetailAsset& b) { return a.asset.value > b.asset.value; });
    return d;
}

}  // namespace pennrook::model::currency
