#include "model/assets/Valuation.h"

#include "locale/BaseCurrency.h"
#include "model/assets/PriceTexts.h"

#include <algorithm>
#include <cmath>

namespace pennrook::model::assets {

namespace {

const QString kFxPrefix = QStringLiteral("fx:");

bool usablePrice(const std::optional<double>& price) { return price && std::isfinite(*price) && *price > 0; }

QString heldCode(const AssetInstrument& instrument) { return instrument.symbol.mid(3).toUpper(); }

bool isDayBefore(QStringView a, QStringView b) { return a.compare(b) < 0; }

// A day key in the form the coupon search writes its periods in, "yyyy-MM-dd" of a real day from
// year 1 to 9999, held as numbers beside its text: moving it on by months costs no text made and
// no date read back, and it moves as `addMonthsToKey` moves its text.
struct PlainDay {
    int year = 0;
    int month = 0;
    int day = 0;
    char16_t text[10] = {};

    QStringView key() const { return QStringView(text, 10); }
    qint64 julianDay() const { return QDate(year, month, day).toJulianDay(); }
};

int monthLength(int year, int month)
{
    static constexpr int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : lengths[month - 1];
}

PlainDay plainDayOf(int year, int month, int day)
{
    PlainDay d{year, month, day, {}};
    const auto digits = [&](int at, int width, int value) {
        for (int i = width - 1; i >= 0; --i, value /= 10) d.text[at + i] = char16_t(u'0' + value % 10);
    };
    digits(0, 4, year);
    d.text[4] = u'-';
    digits(5, 2, month);
    d.text[7] = u'-';
    digits(8, 2, day);
    return d;
}

std::optional<PlainDay> plainDay(QStringView key)
{
    if (key.size() != 10 || key[4] != u'-' || key[7] != u'-') return std::nullopt;
    const auto number = [&](int at, int width) {
        int value = 0;
        for (int i = at; i < at + width; ++i) {
            const char16_t c = key[i].unicode();
            if (c < u'0' || c > u'9') return -1;
            value = value * 10 + (c - u'0');
        }
        return value;
    };
    const int year = number(0, 4);
    const int month = number(5, 2);
    const int day = number(8, 2);
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > monthLength(year, month)) return std::nullopt;
    return plainDayOf(year, month, day);
}

// `from` moved on by `months` (1 or more), as `addMonthsToKey` moves its text; nothing past year
// 9999, whose key would no longer be plain.
std::optional<PlainDay> plusMonths(const PlainDay& from, int months)
{
    const qint64 total = qint64(from.year) * 12 + (from.month - 1) + months;
    const qint64 year = total / 12;
    if (year > 9999) return std::nullopt;
    const int month = int(total % 12) + 1;
    return plainDayOf(int(year), month, std::min(from.day, monthLength(int(year), month)));
}

double accruedBondValue(double principal, double rate, int months, qint64 elapsed, qint64 length)
{
    return principal + principal * rate * (double(months) / 12.0) * (double(elapsed) / double(length));
}

// Coupon periods longer than this are searched key by key.
constexpr int kPlainCouponMonthsLimit = 1200;

// `bondValue` over a plain start key and a period of 1 to `kPlainCouponMonthsLimit` months, without
// a text per period; nothing when a period would end past year 9999.
std::optional<double> plainBondValue(const PlainDay& start, QStringView today, double principal, double rate, int months)
{
    PlainDay period = start;
    auto next = plusMonths(period, months);
    if (!next) return std::nullopt;
    // As the search by keys: a later key always differs from the one before, so it never stops early.
    for (int guard = 0; !isDayBefore(today, next->key()) && guard < 12 * 1000; ++guard) {
        auto after = plusMonths(*next, months);
        if (!after) return std::nullopt;
        period = *next;
        next = *after;
    }
    const qint64 length = std::max<qint64>(1, next->julianDay() - period.julianDay());
    const qint64 elapsed = std::clamp<qint64>(daysBetweenKeys(period.key(), today), 0, length);
    return accruedBondValue(principal, rate, months, elapsed, length);
}

}  // namespace

QString pricingTodayKey(const calendar::Clock& clock) { return calendar::dayKey(clock.today()); }

qint64 daysBetweenKeys(QStringView from, QStringView to)
{
    // Whole days between the two midnights (UTC, so every day is 86,400 seconds long).
    const auto a = priceDay(from);
    const auto b = priceDay(to);
    if (!a || !b) return 0;
    return a->daysTo(*b);
}

QString addMonthsToKey(QStringView key, int months)
{
    const auto read = priceDayDate(key);
    if (!read) return key.toString();
    // The day as written (before any roll-over), clamped to the target month below.
    const int day = key.mid(8, 2).toInt();
    const int month = key.mid(5, 2).toInt();
    const int year = key.mid(0, 4).toInt();
    const QDate first = QDate(year, 1, 1).addMonths(month - 1 + months);
    if (!first.isValid()) return key.toString();
    const int length = first.daysInMonth();
    return QString::asprintf("%04d-%02d-%02d", first.year(), first.month(), std::min(day, length));
}

double bondValue(const AssetInstrument& instrument, QStringView today, double principal)
{
    const double rate = instrument.ratePct.value_or(0) / 100.0;
    if (!instrument.startDate || rate <= 0 || principal <= 0) return principal;
    if (instrument.maturityDate && !isDayBefore(today, *instrument.maturityDate)) return principal;
    const int months = instrument.couponMonths && *instrument.couponMonths > 1 ? int(*instrument.couponMonths) : 1;

    if (months >= 1 && months <= kPlainCouponMonthsLimit) {
        if (const auto start = plainDay(*instrument.startDate))
            if (const auto value = plainBondValue(*start, today, principal, rate, months)) return *value;
    }
    QString period = *instrument.startDate;
    QString next = addMonthsToKey(period, months);
    // A start date that does not read never moves on; the period search must still end, and such
    // a bond then counts no elapsed days and is worth its principal.
    for (int guard = 0; !isDayBefore(today, next) && guard < 12 * 1000; ++guard) {
        const QString after = addMonthsToKey(next, months);
        if (after == next) break;
        period = next;
        next = after;
    }
    const qint64 length = std::max<qint64>(1, daysBetweenKeys(period, next));
    const qint64 elapsed = std::clamp<qint64>(daysBetweenKeys(period, today), 0, length);
    return accruedBondValue(principal, rate, months, elapsed, length);
}

double depositValue(const AssetInstrument& instrument, QStringView today, double principal)
{
    const double rate = instrument.ratePct.value_or(0) / 100.0;
    if (!instrument.startDate || rate <= 0 || principal <= 0) return principal;
    const QStringView end =
        instrument.maturityDate && isDayBefore(*instrument.maturityDate, today) ? QStringView(*instrument.maturityDate) : today;
    const qint64 days = std::max<qint64>(0, daysBetweenKeys(*instrument.startDate, end));
    return principal + principal * rate * double(days) / 365.0;
}

OwnRates ownRatesOf(const std::optional<QMap<QString, double>>& currencyRates)
{
    OwnRates out;
    if (!currencyRates) return out;
    for (auto it = currencyRates->cbegin(); it != currencyRates->cend(); ++it) out.insert(it.key().toUpper(), it.value());
    return out;
}

namespace {

std::optional<double> ownRateOf(const QString& upperCode, const OwnRates& own)
{
    if (own.isEmpty()) return std::nullopt;
    const auto it = own.constFind(upperCode);
    if (it == own.cend() || !usablePrice(*it)) return std::nullopt;
    return *it;
}

}  // namespace

std::optional<QuoteRate> rateToIDR(const QString& code, const QuoteMap& quotes, const OwnRates& own)
{
    if (code == locale::baseCurrencyCode()) return QuoteRate{1.0, false};
    const QString upper = code.toUpper();
    if (const auto rate = ownRateOf(upper, own)) return QuoteRate{*rate, false};
    const auto it = quotes.constFind(kFxPrefix + upper);
    if (it == quotes.cend() || !usablePrice(it->price)) return std::nullopt;
    return QuoteRate{*it->price, it->isStale()};
}

std::optional<QuoteRate> quoteFxRate(const QString& from, const QString& to, const QuoteMap& quotes, const OwnRates& own)
{
    const QString f = from.toUpper();
    const QString t = to.toUpper();
    if (f == t) return QuoteRate{1.0, false};
    const auto a = rateToIDR(f, quotes, own);
    const auto b = rateToIDR(t, quotes, own);
    if (!a || !b) return std::nullopt;
    return QuoteRate{a->rate / b->rate, a->stale || b->stale};
}

double roundedForCurrency(double value, const QString& target)
{
    // Rupiah values are kept in whole rupiah; every other currency to the cent.
    const double factor = target.toUpper() == u"IDR" ? 1.0 : 100.0;
    return std::round(value * factor) / factor;
}

namespace {

std::optional<Valuation> anyValuation(const Asset& asset, const QuoteMap& quotes, const OwnRates& own, QStringView today,
                                      const QString& target)
{
    if (asset.pricing != AssetPricingMode::automatic || !asset.instrument) return std::nullopt;
    const AssetInstrument& instrument = *asset.instrument;
    const double units = asset.units.value_or(0);
    const QString T = target.toUpper();

    QString symbol;
    bool currencyHolding = false;
    switch (instrument.kind) {
    case InstrumentKind::bond:
    case InstrumentKind::deposit: {
        const double v = instrument.kind == InstrumentKind::bond ? bondValue(instrument, today, units)
                                                                 : depositValue(instrument, today, units);
        return Valuation{roundedForCurrency(v, T), 1.0, T, 1.0, today.toString(), std::nullopt, Valuation::Status::formula};
    }
    case InstrumentKind::fx:
        symbol = kFxPrefix + heldCode(instrument);
        currencyHolding = true;
        break;
    case InstrumentKind::fund:
        if (instrument.isHandPricedFund()) {
            if (!asset.manualPrice || !(*asset.manualPrice > 0)) return std::nullopt;
            return Valuation{roundedForCurrency(units * *asset.manualPrice, T), *asset.manualPrice, T, 1.0, asset.manualPriceAt,
                             std::nullopt, Valuation::Status::manual};
        }
        symbol = instrument.symbol;
        break;
    default: symbol = instrument.symbol; break;
    }

    const auto quote = quotes.constFind(symbol);
    const bool quoted = quote != quotes.cend() && usablePrice(quote->price);
    // Money held in a currency the user set a rate for is worth that rate, quoted or not.
    if (currencyHolding && ownRateOf(heldCode(instrument), own)) {
        const QString held = heldCode(instrument);
        const auto rate = quoteFxRate(held, T, quotes, own);
        if (!rate) return std::nullopt;
        Valuation v;
        v.value = roundedForCurrency(units * rate->rate, T);
        v.price = *ownRateOf(held, own);
        v.currency = held;
        v.fxRate = rate->rate;  // no market moment behind it: `priceAt` stays none
        v.status = rate->stale ? Valuation::Status::stale : Valuation::Status::ok;
        return v;
    }
    if (!quoted) return std::nullopt;
    const QString priceCurrency =
        currencyHolding ? heldCode(instrument)
                        : (quote->currency.isEmpty() ? locale::baseCurrencyCode() : quote->currency.toUpper());
    const auto rate = quoteFxRate(priceCurrency, T, quotes, own);
    if (!rate) return std::nullopt;
    const double p = currencyHolding ? 1.0 : *quote->price;
    Valuation v;
    v.value = roundedForCurrency(units * p * rate->rate, T);
    v.price = *quote->price;
    v.currency = priceCurrency;
    v.fxRate = rate->rate;
    v.priceAt = quote->asOf ? quote->asOf : quote->fetchedAt;
    v.changePct = quote->changePct;
    v.status = rate->stale || quote->isStale() ? Valuation::Status::stale : Valuation::Status::ok;
    return v;
}

}  // namespace

std::optional<Valuation> assetValuation(const Asset& asset, const QuoteMap& quotes, const OwnRates& own, QStringView today,
                                        const QString& target)
{
    // Prices and rates each within range can still multiply past it (a server's 1e300 for a price
    // and a rate): such a holding has no value to show, and an infinite one stored in the document
    // would stop every later write of it.
    auto valuation = anyValuation(asset, quotes, own, today, target);
    if (valuation && !(std::isfinite(valuation->value) && std::isfinite(valuation->fxRate) && valuation->fxRate > 0))
        return std::nullopt;
    return valuation;
}

QStringList refreshSymbols(const QList<Asset>& assets, const QString& target)
{
    const QString T = target.toUpper();
    QStringList out;
    const auto add = [&out](const QString& s) {
        if (!out.contains(s)) out.append(s);
    };
    for (const Asset& asset : assets) {
        if (asset.pricing != AssetPricingMode::automatic || !asset.instrument) continue;
        const AssetInstrument& instrument = *asset.instrument;
        if (!instrument.hasMarketPrice()) continue;
        if (instrument.kind == InstrumentKind::fx) {
            add(kFxPrefix + heldCode(instrument));
            if (T != locale::baseCurrencyCode()) add(kFxPrefix + T);
            continue;
        }
        add(instrument.symbol);
        const bool usStock = instrument.kind == InstrumentKind::stockUs;
        if (usStock && T != u"USD") add(QStringLiteral("fx:USD"));
        if (T != locale::baseCurrencyCode() && !(usStock && T == u"USD")) add(kFxPrefix + T);
    }
    return out;
}

QStringList missingFxSymbols(const QuoteMap& quotes, const QString& target)
{
    const QString T = target.toUpper();
    QStringList out;
    const auto addMissing = [&](const QString& code) {
        if (code == locale::baseCurrencyCode()) return;
        const QString key = kFxPrefix + code.toUpper();
        if (!quotes.contains(key) && !out.contains(key)) out.append(key);
    };
    for (const Quote& q : quotes) {
        const QString currency = q.kind == InstrumentKind::fx
                                     ? q.symbol.mid(3).toUpper()
                                     : (q.currency.isEmpty() ? locale::baseCurrencyCode() : q.currency.toUpper());
        if (currency == T) continue;
        addMissing(currency);
        addMissing(T);
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace pennrook::model::assets
