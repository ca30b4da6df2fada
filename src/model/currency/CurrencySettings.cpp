/*
 * Changes the currency settings by building a new document from the given one, which stays
 * untouched. The two setters pass through `copy`, and applyingExactCurrency ends in
 * withMainCurrency, so an actual conversion takes the same path. hasConvertibleRecords selects
 * records by the same ownership and currency tests as the conversion but looks at no rates, so a
 * true answer does not promise that every record found will be converted.
 */
#include "model/currency/CurrencySettings.h"

#include "currency/Currency.h"
#include "currency/FxRates.h"
#include "locale/BaseCurrency.h"
#include "model/document/AppData.h"

#include <cmath>

namespace pennrook::model::currency {

namespace {

bool isOwned(const std::optional<qint64>& owner, const std::optional<qint64>& accountId)
{
    // A record without an owner belongs to whoever asks. With no account id only such records
    // match, since a set owner never equals an absent id.
    return !owner || owner == accountId;
}

std::optional<double> usableRate(const std::optional<double>& r)
{
    // Zero, negative and NaN rates all fail `> 0` and become absent, which keeps convertedAmount
    // from dividing by them.
    return r && *r > 0 ? r : std::nullopt;
}

AppData copy(const AppData& data)
{
    AppData out = data;
    out.baseCurrency = AppData::baseCurrencyCode();
    return out;
}

}  // namespace

double convertedAmount(double amount, double rate, const QString& code)
{
    // Scaling before rounding keeps two decimals: 100000 at 16000 is 625 hundredths, so 6.25. For
    // a zero-decimal currency the scale is 1, and 12345 at 100 becomes 123.
    const double scale = pennrook::currency::Currency::zeroDecimalCodes().contains(code.toUpper()) ? 1 : 100;
    return std::round(scale * amount / rate) / scale;
}

AppData settingCurrencyRate(const AppData& data, const QString& code, std::optional<double> rate)
{
    QMap<QString, double> rates = data.currencyRates.value_or(QMap<QString, double>{});
    const QString key = code.toUpper();
    if (rate && std::isfinite(*rate) && *rate > 0)
        rates.insert(key, *rate);
    else
        rates.remove(key);
    AppData out = copy(data);
    out.currencyRates = rates.isEmpty() ? std::nullopt : std::optional(rates);
    return out;
}

AppData withMainCurrency(const AppData& data, const std::optional<QString>& code)
{
    AppData out = copy(data);
    out.mainCurrency = code ? std::optional(code->toUpper()) : std::nullopt;
    return out;
}

bool hasConvertibleRecords(const AppData& data, const QString& code, std::optional<qint64> accountId)
{
    if (code.toUpper() == locale::baseCurrencyCode()) return false;
    for (const CreditLine& l : data.creditLines)
        if (!l.currency && !l.sharedLimitGroupId && isOwned(l.ownerAccountId, accountId)) return true;
    for (const SpendingEntry& e : data.spendingEntries)
        if (!e.foreignCurrency && isOwned(e.ownerAccountId, accountId)) return true;
    for (const Budget& b : data.budgets)
        if (!b.currency && isOwned(b.ownerAccountId, accountId)) return true;
    return false;
}

AppData applyingExactCurrency(const AppData& data, const QString& code, const pennrook::currency::FxRates& rates,
                              std::optional<qint64> accountId)
{
    const QString c = code.toUpper();
    if (c == locale::baseCurrencyCode() || !rates.currentRate(c)) return data;

    QList<CreditLine> lines = data.creditLines;
    for (CreditLine& line : lines) {
        // A record that already carries a currency is left alone, so switching again to another
        // currency does not convert earlier amounts a second time.
        if (line.currency || line.sharedLimitGroupId || !isOwned(line.ownerAccountId, accountId)) continue;
        // The line takes the rate of its creation day. Without one the whole line is skipped, its
        // transactions included, so no transaction gets an amount while its line has no currency.
        const auto r = usableRate(rates.rate(c, line.createdAt));
        if (!r) continue;
        line.currency = c;
        line.currencyLimit = convertedAmount(line.totalLimit, *r, c);
        line.transactions.editEach([](const Transaction&) { return true; }, [&](Transaction& t) {
            // Each transaction is valued at its own day, not the line's. When that day has no rate
            // the amount is cleared, so no figure from elsewhere stands under the new currency.
            const auto dayRate = usableRate(rates.rate(c, t.createdAt ? *t.createdAt : t.date));
            t.currencyAmount = dayRate ? std::optional(convertedAmount(t.amount, *dayRate, c)) : std::nullopt;
        });
    }
    QList<SpendingEntry> entries = data.spendingEntries;
    for (SpendingEntry& e : entries) {
        if (e.foreignCurrency || !isOwned(e.ownerAccountId, accountId)) continue;
        const auto r = usableRate(rates.rate(c, e.createdAt ? *e.createdAt : e.date));
        if (!r) continue;
        e.foreignCurrency = c;
        e.foreignAmount = convertedAmount(e.amount, *r, c);
    }
    QList<Budget> budgets = data.budgets;
    // Budgets are converted at today's rate, looked up once for all of them; without it every
    // budget stays as it was.
    const auto todayRate = usableRate(rates.rate(c, rates.todayDate));
    for (Budget& b : budgets) {
        if (b.currency || !isOwned(b.ownerAccountId, accountId) || !todayRate) continue;
        b.currency = c;
        b.currencyAmount = convertedAmount(b.amount, *todayRate, c);
    }
    // The main currency changes even when some records were skipped for want of a rate on their
    // day.
    return withMainCurrency(data.withCreditLines(lines).withSpendingEntries(entries).withBudgets(budgets), c);
}

}  // namespace pennrook::model::currency
