/*
 * Turns a holding and its figures into the short texts shown for it, without changing the holding.
 * The instrument's kind and symbol prefix sort holdings into formula-valued, hand-priced and
 * quoted ones, and that choice decides whether a quote is looked up, which figures a card lists
 * and how its subtitle reads. Formula holdings keep their principal in `units`, so there the units
 * are written as money. Dates go through one lenient parser, and a text without three numbers is
 * shown as given. Overloads without a money display take the current one and hand on to the full
 * version.
 */
#include "model/assets/AssetTexts.h"

#include "currency/Currency.h"
#include "currency/ForeignMoney.h"
#include "currency/FxRates.h"
#include "locale/DateNames.h"
#include "locale/Localize.h"

#include <cmath>

namespace pennrook::model::assets {

namespace {

// isHandPricedFund goes by this prefix alone, so a symbol that lacks it is looked up among the
// quotes.
const QString kFundManualPrefix = QStringLiteral("fund:manual:");

// Keeps a signed figure in its order inside right-to-left text.
QString isolated(const QString& text) { return QChar(0x2066) + text + QChar(0x2069); }

// "+" above zero, "-" below, nothing at zero, then the money text of the magnitude, isolated.
QString signedMoneyText(double amount, const pennrook::currency::MoneyDisplay& display)
{
    // The sign is written here and the magnitude formatted without one. Zero gets no sign, unlike
    // in gainText, where it gets a plus.
    const QString sign = amount > 0 ? QStringLiteral("+") : amount < 0 ? QStringLiteral("-") : QString();
    return isolated(sign + pennrook::currency::formatMoney(std::fabs(amount), display));
}

// The day parts of a date text: its first ten characters split at "-", empty pieces dropped,
// pieces that are no whole number dropped too.
QList<int> assetDateNumbers(const QString& date)
{
    QList<int> out;
    for (const QStringView piece : QStringView(date).left(10).split(u'-', Qt::SkipEmptyParts)) {
        qsizetype i = 0;
        bool negative = false;
        // Empty pieces were dropped by the split, so the first character exists. A minus is itself
        // a separator, which leaves a plus as the sign that can turn up here.
        if (piece[0] == u'+' || piece[0] == u'-') {
            negative = piece[0] == u'-';
            i = 1;
        }
        // A sign with no digits after it is no number.
        if (i == piece.size()) continue;
        qint64 value = 0;
        bool digits = true;
        for (; i < piece.size() && digits; ++i) {
            const QChar c = piece[i];
            digits = c >= u'0' && c <= u'9';
            value = value * 10 + (c.unicode() - u'0');
        }
        // A piece with a foreign character is left out whole: "2024-0x-05" gives 2024 and 5, and
        // callers that need three numbers then treat the text as no day.
        if (digits) out.append(int(negative ? -value : value));
    }
    return out;
}

bool isHandPricedFund(const std::optional<AssetInstrument>& instrument)
{
    // Looks at the symbol and not at the kind; assetCardStats therefore checks for a fund as well.
    return instrument && instrument->symbol.startsWith(kFundManualPrefix);
}

bool isFormulaKind(const std::optional<AssetInstrument>& instrument)
{
    // These two kinds are valued from their terms and have no market quote.
    return instrument && (instrument->kind == InstrumentKind::bond || instrument->kind == InstrumentKind::deposit);
}

// The leading hexadecimal digits of a colour text, "#" removed; 0 when there are none.
quint32 assetHexValue(const QString& hex)
{
    QString digits = hex.trimmed();
    digits.remove(u'#');
    quint64 value = 0;
    int count = 0;
    for (const QChar c : digits) {
        // QChar::isDigit also accepts digits of other scripts, so the bound of 128 keeps the
        // subtraction of '0' within 0 to 9.
        const int d = c.isDigit() && c.unicode() < 128 ? c.unicode() - u'0'
                      : (c >= u'a' && c <= u'f')         ? c.unicode() - u'a' + 10
                      : (c >= u'A' && c <= u'F')         ? c.unicode() - u'A' + 10
                                                         : -1;
        if (d < 0) break;
        if (++count > 16) return 0;  // beyond 64 bits nothing reads
        value = value * 16 + quint64(d);
    }
    // Keeps the low 24 bits, the last six digits read: "#FF112233" becomes 0x112233.
    return quint32(value & 0xFFFFFF);
}

QString upperFirst(QString text)
{
    // Indexing an empty string is not allowed, hence the test.
    if (!text.isEmpty()) text[0] = text[0].toUpper();
    return text;
}

// The cross rate of a currency holding against the main currency of the rates, the stronger one
// first; nothing without both rates.
std::optional<QString> crossRateText(const Asset& asset, const pennrook::currency::FxRates& rates)
{
    const auto own = asset.priceCurrencyRate();
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // rates; both rates serve as divisors below.
    if (!own || !(*own > 0)) return std::nullopt;
    const auto main = rates.currentRate(rates.main);
    if (!main || !(*main > 0)) return std::nullopt;
    const QString held = asset.priceCurrency();
    // Dividing the rates gives the held units that equal one main unit. With 16000 for the main
    // currency and 4000 for the held one that is 4, so the main currency comes first. With the two
    // swapped it is 0.25, and the text turns round to one held unit being 4 main units, which
    // avoids a small fraction.
    const double mainPerHeld = *main / *own;
    if (mainPerHeld >= 1) {
        return pennrook::currency::currencySymbol(rates.main) + QStringLiteral("1 = ") + pennrook::currency::currencySymbol(held)
               + pennrook::currency::formatAmountNumber(mainPerHeld, mainPerHeld >= 1000 ? 0 : 2);
    }
    const double heldPerMain = *own / *main;
    const int decimals = heldPerMain >= 1000 ? 0 : heldPerMain >= 1 ? 2 : 4;
    return pennrook::currency::currencySymbol(held) + QStringLiteral("1 = ") + pennrook::currency::currencySymbol(rates.main)
           + pennrook::currency::formatAmountNumber(heldPerMain, decimals);
}

}  // namespace

std::optional<Quote> quoteForAsset(const Asset& asset, const QuoteMap& quotes)
{
    // The instrument test has to come first, since the lines below read through the optional.
    if (!asset.instrument || isFormulaKind(asset.instrument) || isHandPricedFund(asset.instrument)) return std::nullopt;
    // Currency quotes are keyed by "fx:" and an upper-case code. The first three characters of the
    // symbol are cut and the prefix put back, so "fx:usd" finds "fx:USD". Other symbols are used
    // exactly as stored.
    const QString key = asset.instrument->kind == InstrumentKind::fx
                            ? QStringLiteral("fx:") + asset.instrument->symbol.mid(3).toUpper()
                            : asset.instrument->symbol;
    const auto it = quotes.constFind(key);
    if (it == quotes.cend()) return std::nullopt;
    return *it;
}

QString longDateText(const QString& date, const calendar::Clock& clock)
{
    const QList<int> n = assetDateNumbers(date);
    if (n.size() != 3) return date;
    // The numbers stand in the order year, month, day. The year is compared with the clock handed
    // in, so the text for one date changes when that clock enters a new year.
    if (n[0] == clock.today().year()) return locale::formatDayMonth(n[1], n[2]);
    return locale::formatDate(n[1], n[2], n[0]);
}

QString fullDateText(const QString& date, const PricingWords& words)
{
    const QList<int> n = assetDateNumbers(date);
    // `longDate` is a function the caller may leave unset, and calling an empty std::function
    // throws. It takes day, month and year, the reverse of the parsed order.
    if (n.size() != 3 || !words.longDate) return date;
    return words.longDate(n[2], n[1], n[0]);
}

QString assetPriceText(const QString& code, const Asset* asset, double price, const pennrook::currency::MoneyDisplay& display)
{
    // Tested before the currency code, so a hand-priced fund is shown as display money whatever
    // code came with it. `asset` may be null, which skips this case.
    if (asset && isHandPricedFund(asset->instrument)) return pennrook::currency::formatMoney(price, display);
    // An empty code stands for the base currency.
    const QString upper = code.isEmpty() ? locale::baseCurrencyCode() : code.toUpper();
    const QString base = locale::baseCurrencyCode();
    if (upper == base && display.code.toUpper() == base) return pennrook::currency::formatMoney(price, display);
    // The magnitude is tested before the currency, so 0.05 gets four decimals even in a
    // zero-decimal currency, where rounding to whole units would show 0. A price of exactly 0
    // follows the currency's own rule.
    const int decimals = price != 0 && std::fabs(price) < 1 ? 4 : pennrook::currency::Currency::isZeroDecimal(upper) ? 0 : 2;
    // Infinite, NaN and magnitudes above 1e18 show a dash after the symbol instead of a number.
    const QString number = std::isfinite(price) && std::fabs(price) <= 1e18
                               ? pennrook::currency::MoneyNumberFormatters::format(price, decimals)
                               : QStringLiteral("-");
    return pennrook::currency::currencySymbol(upper) + number;
}

QString assetPriceText(const QString& code, const Asset* asset, double price)
{
    return assetPriceText(code, asset, price, pennrook::currency::MoneyDisplay::current());
}

QString gainText(double amount, std::optional<double> percent, const pennrook::currency::MoneyDisplay& display)
{
    QString text = (amount < 0 ? QStringLiteral("-") : QStringLiteral("+")) + pennrook::currency::formatMoney(std::fabs(amount), display);
    // `percent` is in percent already, 5 for 5%. Without it the brackets are left out.
    if (percent) text += QStringLiteral(" (") + pricePercentText(*percent) + u')';
    return isolated(text);
}

QString gainText(double amount, std::optional<double> percent)
{
    return gainText(amount, percent, pennrook::currency::MoneyDisplay::current());
}

QString sharePercentText(double part, double total)
{
    // Also catches a NaN total, and keeps zero from being a divisor.
    if (!(total > 0)) return QStringLiteral("0%");
    const double p = part / total * 100.0;
    // The cast to qint64 below is undefined for infinity and NaN, so they leave here.
    if (!std::isfinite(p)) return QStringLiteral("-");
    // From 1 on the share is rounded to whole percents, so 2.5 shows "3%". Smaller shares,
    // negative ones included, keep one decimal: 0.04 shows "0.0%".
    if (p >= 1) return QString::number(qint64(std::round(p))) + u'%';
    return QString::asprintf("%.1f%%", p);
}

QString assetGroupCountText(int count)
{
    // Zero takes the plural text, as does a count above one.
    if (count == 1) return locale::localize(u"assets.groupCountOne");
    return locale::localize(u"assets.groupCountOther", {{u"count", qint64(count)}});
}

QString shadedHex(const QString& hex, int index, int count)
{
    // With a single item the division by `count - 1` below would be by zero.
    if (count < 2) return hex;
    // The factor is the part of each channel taken away, from 0 for the first item to 0.34 for the
    // last. Of three items the middle one loses 0.17, so a channel of 200 goes to 166, and the
    // last one's goes to 132.
    const double factor = double(index) * 0.34 / double(count - 1);
    const quint32 rgb = assetHexValue(hex);
    const auto channel = [factor](quint32 c) { return std::clamp(int(std::round(double(c) * (1.0 - factor))), 0, 255); };
    return QString::asprintf("#%02X%02X%02X", channel((rgb >> 16) & 0xFF), channel((rgb >> 8) & 0xFF), channel(rgb & 0xFF));
}

std::optional<CardChange> assetCardChange(const Asset& asset, const std::optional<Quote>& quote, double lotCost)
{
    // What the lots cost takes precedence over the quote. A value of 1050 over a cost of 1000
    // gives a ratio of 0.05, shown as 5 percent and up; no change counts as up too.
    if (lotCost > 0) {
        const double ratio = (asset.value - lotCost) / lotCost;
        return CardChange{pricePercentText(ratio * 100), ratio >= 0};
    }
    // The quote's change is a percentage already, so it is not multiplied by 100 as the ratio
    // above is.
    if (asset.pricing == AssetPricingMode::automatic && asset.instrument && quote && quote->changePct)
        return CardChange{pricePercentText(*quote->changePct), *quote->changePct >= 0};
    return std::nullopt;
}

QString assetUpdatedText(const Asset& asset, const PricingWords& words, const calendar::Clock& clock)
{
    // A holding that has no price time falls back on the time of its last change.
    return priceUpdatedText(asset.lastPriceAt ? asset.lastPriceAt : std::optional<QString>(asset.updatedAt), words,
                                     clock.now(), clock.timeZone());
}

QList<CardStat> assetCardStats(const Asset& asset, double lotCost, const PricingWords& words, const calendar::Clock& clock,
                               const pennrook::currency::MoneyDisplay& display)
{
    // Built once because two of the branches and the fallback end with it; the hand-priced fund
    // shows the time of its typed price instead.
    const CardStat updated{locale::localize(u"price.updated"), assetUpdatedText(asset, words, clock)};
    if (lotCost > 0) {
        // Rounded before the sign is chosen, so a gain of 0.3 shows as zero without a plus.
        const double gain = std::round(asset.value - lotCost);
        return {{locale::localize(u"price.cost"), pennrook::currency::formatMoney(lotCost, display)},
                {locale::localize(u"price.unrealized"), signedMoneyText(gain, display)},
                updated};
    }
    // The units are the principal, so value less units is what has been earned on top: 1020 on a
    // principal of 1000 shows +20.
    if (isFormulaKind(asset.instrument) && asset.units) {
        return {{locale::localize(u"price.principal"), pennrook::currency::formatMoney(*asset.units, display)},
                {upperFirst(locale::localize(u"price.couponNext")), signedMoneyText(asset.value - *asset.units, display)},
                updated};
    }
    if (asset.instrument && asset.instrument->kind == InstrumentKind::fund && isHandPricedFund(asset.instrument)
        && asset.manualPrice) {
        return {{locale::localize(u"price.manualNav"), pennrook::currency::formatMoney(*asset.manualPrice, display)},
                {locale::localize(u"price.units"), unitsText(asset, asset.units.value_or(0), words)},
                {locale::localize(u"price.updated"),
                 priceUpdatedText(asset.manualPriceAt, words, clock.now(), clock.timeZone())}};
    }
    return {updated};
}

QList<CardStat> assetCardStats(const Asset& asset, double lotCost, const PricingWords& words, const calendar::Clock& clock)
{
    return assetCardStats(asset, lotCost, words, clock, pennrook::currency::MoneyDisplay::current());
}

QString unitsText(const Asset& asset, double units, const PricingWords& words)
{
    // Whole amounts show no decimals; others show what unitFractionDigits reports, up to eight.
    const int digits = units == std::round(units) ? 0 : std::min(8, unitFractionDigits(units));
    const QString text = formatUnits(digits, units) + u' ' + instrumentUnitLabel(asset.instrument, words, units);
    // An instrument without a unit word would leave the joining space at the end.
    return text.trimmed();
}

QString assetCardSubtitle(const Asset& asset, const pennrook::currency::FxRates& rates, const PricingWords& words,
                          const calendar::Clock& clock, const pennrook::currency::MoneyDisplay& display)
{
    QStringList parts;
    if (asset.units && *asset.units > 0 && asset.instrument) {
        const double units = *asset.units;
        if (isFormulaKind(asset.instrument)) {
            parts.append(locale::localize(u"price.principal") + u' ' + pennrook::currency::formatMoney(units, display)
                         + QStringLiteral(" · ") + locale::localize(u"price.couponNext"));
        } else if (asset.instrument->kind == InstrumentKind::fx) {
            // Units of a currency holding are an amount of that currency, so no unit word or price
            // is shown.
            parts.append(pennrook::currency::formatMoneyInCurrency(asset.priceCurrency(), units));
            if (const auto cross = crossRateText(asset, rates)) parts.append(*cross);
        } else {
            // The last applied price goes before the typed one. The currency below is the one
            // stored with the last price, or the base currency when none is.
            const std::optional<double> price = asset.lastPrice ? asset.lastPrice : asset.manualPrice;
            if (!price) {
                parts.append(unitsText(asset, units, words));
            } else {
                parts.append(unitsText(asset, units, words) + QStringLiteral(" × ")
                             + assetPriceText(asset.lastPriceCurrency.value_or(locale::baseCurrencyCode()), &asset, *price,
                                              display));
            }
        }
    }
    // Reached without an instrument, or with units that are unset or not above zero, so the line
    // is not left blank.
    if (parts.isEmpty()) parts.append(assetUpdatedText(asset, words, clock));
    return parts.join(QStringLiteral(" · "));
}

QString assetCardSubtitle(const Asset& asset, const pennrook::currency::FxRates& rates, const PricingWords& words,
                          const calendar::Clock& clock)
{
    return assetCardSubtitle(asset, rates, words, clock, pennrook::currency::MoneyDisplay::current());
}

}  // namespace pennrook::model::assets
