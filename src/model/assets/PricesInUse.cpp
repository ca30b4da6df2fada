#include "model/assets/PricesInUse.h"

#include "currency/Currency.h"
#include "currency/ForeignMoney.h"
#include "locale/Localize.h"
#include "model/assets/Valuation.h"

#include <algorithm>

namespace pennrook::model::assets {

namespace {

QString pricesInUseFxCode(const Quote& quote) { return quote.symbol.mid(3).toUpper(); }

QString pricesInUseLastPart(const QString& symbol)
{
    const QStringList parts = symbol.split(u':', Qt::SkipEmptyParts);
    return parts.isEmpty() ? QString() : parts.last();
}

}  // namespace

int quoteKindPosition(InstrumentKind kind)
{
    switch (kind) {
    case InstrumentKind::fx: return 0;
    case InstrumentKind::stockUs: return 1;
    case InstrumentKind::stockId: return 2;
    case InstrumentKind::crypto: return 3;
    case InstrumentKind::gold: return 4;
    case InstrumentKind::fund: return 5;
    case InstrumentKind::bond: return 6;
    case InstrumentKind::deposit: return 7;
    }
    return 9;
}

QString quoteLabel(const Quote& quote, const QList<Asset>& assets)
{
    if (quote.kind == InstrumentKind::fx) {
        const QString code = pricesInUseFxCode(quote);
        const pennrook::currency::Currency* found = pennrook::currency::Currency::lookup(code);
        return found ? found->name : code;
    }
    for (const Asset& a : assets)
        if (a.instrument && a.instrument->symbol == quote.symbol) return a.instrument->name;
    if (quote.name && !quote.name->isEmpty()) return *quote.name;
    return quote.symbol;
}

QList<Quote> quotesInUse(const QStringList& symbols, const QuoteMap& quotes, const QString& displayCode,
                         const QList<Asset>& assets)
{
    const QString display = displayCode.toUpper();
    const QString ownRate = QStringLiteral("fx:") + display;
    const QString dollar = QStringLiteral("fx:USD");
    QList<Quote> out;
    for (const QString& s : symbols) {
        const auto it = quotes.constFind(s);
        if (it == quotes.cend() || it->symbol == ownRate) continue;
        out.append(*it);
    }
    const bool hasDollar = std::any_of(out.cbegin(), out.cend(), [&](const Quote& q) { return q.symbol == dollar; });
    const bool hasUsStock = std::any_of(out.cbegin(), out.cend(), [](const Quote& q) { return q.kind == InstrumentKind::stockUs; });
    if (display != u"USD" && !hasDollar && hasUsStock && quotes.contains(dollar)) out.append(quotes.value(dollar));

    QList<std::pair<QString, Quote>> labelled;
    for (const Quote& q : out) labelled.append({quoteLabel(q, assets), q});
    std::stable_sort(labelled.begin(), labelled.end(), [](const auto& l, const auto& r) {
        const int a = quoteKindPosition(l.second.kind), b = quoteKindPosition(r.second.kind);
        if (a != b) return a < b;
        return QString::compare(l.first, r.first, Qt::CaseSensitive) < 0;
    });
    out.clear();
    for (const auto& [label, q] : labelled) out.append(q);
    return out;
}

QString cryptoTicker(const QString& symbol)
{
    static const QMap<QString, QString> tickers{
        {QStringLiteral("bitcoin"), QStringLiteral("BTC")},     {QStringLiteral("ethereum"), QStringLiteral("ETH")},
        {QStringLiteral("solana"), QStringLiteral("SOL")},      {QStringLiteral("tether"), QStringLiteral("USDT")},
        {QStringLiteral("binancecoin"), QStringLiteral("BNB")}, {QStringLiteral("ripple"), QStringLiteral("XRP")},
        {QStringLiteral("dogecoin"), QStringLiteral("DOGE")},   {QStringLiteral("cardano"), QStringLiteral("ADA")},
        {QStringLiteral("usd-coin"), QStringLiteral("USDC")},   {QStringLiteral("tron"), QStringLiteral("TRX")},
    };
    const QString id = pricesInUseLastPart(symbol).toLower();
    const auto it = tickers.constFind(id);
    return it != tickers.cend() ? *it : id.left(3).toUpper();
}

QString symbolTicker(const QString& symbol)
{
    QString last = pricesInUseLastPart(symbol);
    if (last.isEmpty()) last = symbol;
    const QStringList pieces = last.split(u'.', Qt::SkipEmptyParts);
    const QString head = pieces.isEmpty() ? last : pieces.first();
    return head.left(4).toUpper();
}

QString quoteTileText(const Quote& quote)
{
    switch (quote.kind) {
    case InstrumentKind::crypto: return cryptoTicker(quote.symbol);
    case InstrumentKind::gold: return QStringLiteral("AU");
    case InstrumentKind::fx: return pennrook::currency::currencySymbol(pricesInUseFxCode(quote));
    default: return symbolTicker(quote.symbol);
    }
}

QString quotePriceText(const Quote& quote, const QString& displayCode, const QuoteMap& quotes, const OwnRates& own,
                       const pennrook::currency::MoneyDisplay& display)
{
    if (!quote.price) return locale::localize(u"price.noPriceShort");
    const double price = *quote.price;
    const QString priceCurrency = quote.currency.isEmpty() ? QStringLiteral("IDR") : quote.currency.toUpper();
    switch (quote.kind) {
    case InstrumentKind::stockId:
    case InstrumentKind::stockUs: return pennrook::currency::formatNativeMoney(priceCurrency, price, display);
    case InstrumentKind::fx: break;
    default: {
        QString text = priceCurrency == u"IDR" ? pennrook::currency::formatMoney(price, display)
                                               : pennrook::currency::formatNativeMoney(priceCurrency, price, display);
        if (quote.kind == InstrumentKind::gold) text += QStringLiteral(" / g");
        return text;
    }
    }

    const QString c = pricesInUseFxCode(quote);
    const QString d = displayCode.toUpper();
    if (!(price > 0)) return QStringLiteral("-");
    const auto r = quoteFxRate(QStringLiteral("IDR"), d, quotes, own);
    const double a = r ? 1.0 / r->rate : 1.0;
    if (r && !(a > 0)) return QStringLiteral("-");
    QString text;
    const double x = a / price;
    if (x >= 1) {
        text = pennrook::currency::currencySymbol(d) + QStringLiteral("1 = ") + pennrook::currency::currencySymbol(c)
               + pennrook::currency::formatAmountNumber(x, x >= 1000 ? 0 : 2);
    } else {
        const double y = price / a;
        text = pennrook::currency::currencySymbol(c) + QStringLiteral("1 = ") + pennrook::currency::currencySymbol(d)
               + pennrook::currency::formatAmountNumber(y, y >= 1000 ? 0 : y >= 1 ? 2 : 4);
    }
    return text.isEmpty() ? QStringLiteral("-") : text;
}

}  // namespace pennrook::model::assets
