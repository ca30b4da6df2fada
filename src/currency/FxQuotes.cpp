/*
 * Converts between currencies by way of their IDR prices and holds the current quote set. The free
 * functions work on whichever quotes they are given, while FxQuotes adds a cache of display rates
 * that lasts until the quotes change.
 */
#include "currency/FxQuotes.h"

#include "currency/FxRates.h"
#include "locale/BaseCurrency.h"
#include "locale/SharedStore.h"

namespace pennrook::currency {

std::optional<QuotedRate> rateToIDR(const QString& code, const FxQuoteMap& quotes)
{
    const QString c = code.toUpper();
    if (c == locale::baseCurrencyCode()) return QuotedRate{1.0, false};
    const auto it = quotes.constFind(QStringLiteral("fx:") + c);
    if (it == quotes.cend() || !it->price || !isUsableRate(*it->price)) return std::nullopt;
    return QuotedRate{*it->price, it->status == u"stale"};
}

std::optional<QuotedRate> fxRate(const QString& source, const QString& target, const FxQuoteMap& quotes)
{
    const QString s = source.toUpper();
    const QString t = target.toUpper();
    // Equal codes need no quote, so this comes before the lookups that could fail.
    if (s == t) return QuotedRate{1.0, false};
    const auto from = rateToIDR(s, quotes);
    const auto to = rateToIDR(t, quotes);
    if (!from || !to) return std::nullopt;
    // With EUR at 17600 and USD at 16000, EUR to USD is 17600 / 16000 = 1.1.
    return QuotedRate{from->rate / to->rate, from->stale || to->stale};
}

FxQuotes::FxQuotes(QObject* parent) : QObject(parent) {}

FxQuotes& FxQuotes::shared() { return locale::sharedStore<FxQuotes>(); }

void FxQuotes::setQuotes(FxQuoteMap quotes)
{
    if (quotes == m_quotes) return;
    m_quotes = std::move(quotes);
    // Cleared before the signal, so that a slot calling idrTo() gets the new rates.
    m_idrTo.clear();
    Q_EMIT quotesChanged();
}

std::optional<double> FxQuotes::idrTo(const QString& code) const
{
    const auto it = m_idrTo.constFind(code);
    if (it != m_idrTo.cend()) return *it;
    std::optional<double> rate;
    if (const auto r = fxRate(locale::baseCurrencyCode(), code, m_quotes)) rate = r->rate;
    // A missing rate is cached too, so a code without a quote is not worked out again for each
    // amount.
    m_idrTo.insert(code, rate);
    return rate;
}

}  // namespace pennrook::currency

#include "moc_FxQuotes.cpp"
