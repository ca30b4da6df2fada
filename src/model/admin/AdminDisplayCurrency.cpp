/*
 * Turns amounts into console texts, chart values and export columns, in rupiah or in dollars.
 * AdminExchangeQuote::usdRate decides whether a quote counts, and convert, csvColumns and
 * formatOriginal ask it instead of judging the price themselves. format takes rupiah through
 * convert and then to the text of the display currency, while formatOriginal starts from the
 * charged currency and leaves to ICU what format cannot show. An amount that cannot be converted
 * becomes a dash or an empty optional, never a zero.
 */
#include "model/admin/AdminDisplayCurrency.h"

#include "model/admin/AdminDisplay.h"

#include <QtCore/QLocale>

#include <unicode/numberformatter.h>
#include <unicode/unistr.h>

#include <cmath>

namespace pennrook::model::admin {

using platform::JsonObjectReader;

namespace {

const QString kPlaceholder = QStringLiteral("—");

// Ties to even, as number formatters round by default.
QString rupiahText(double value)
{
    return adminUSEnglish().toString(qint64(std::nearbyint(value)));
}

QString dollarText(double value)
{
    // Rounds the magnitude and leaves the sign for later, so -75.966 gives 75.97 and then
    // "-$75.97".
    const double cents = std::nearbyint(std::abs(value) * 100.0) / 100.0;
    const QString digits = adminUSEnglish().toString(cents, 'f', 2);
    // The sign looks at the rounded cents: -0.004 rounds to 0 and reads "$0.00", not "-$0.00".
    return (value < 0 && cents > 0 ? QStringLiteral("-$") : QStringLiteral("$")) + digits;
}

QString fromIcu(const icu::UnicodeString& text)
{
    // The length is passed because getBuffer does not promise a terminating null. fromUtf16
    // copies, so the result outlives the ICU string.
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(text.getBuffer()), text.length());
}

std::optional<QString> icuFormat(const icu::number::LocalizedNumberFormatter& formatter, double value)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString text = formatter.formatDouble(value, status).toString(status);
    // ICU calls do nothing once the status holds a failure, so this one check covers both
    // formatting and conversion to text.
    if (U_FAILURE(status)) return std::nullopt;
    return fromIcu(text);
}

}  // namespace

QString rawText(AdminCurrency currency) { return currency == AdminCurrency::usd ? QStringLiteral("USD") : QStringLiteral("IDR"); }

std::optional<AdminCurrency> adminCurrencyFromRaw(const QString& raw)
{
    // Case matters here: "usd" gives nothing, unlike the charge currencies below, which are
    // upper-cased first.
    if (raw == QLatin1String("IDR")) return AdminCurrency::idr;
    if (raw == QLatin1String("USD")) return AdminCurrency::usd;
    return std::nullopt;
}

QString adminCurrencyName(AdminCurrency currency)
{
    return currency == AdminCurrency::usd ? QStringLiteral("US Dollar") : QStringLiteral("Indonesian Rupiah");
}

std::optional<double> AdminExchangeQuote::usdRate() const
{
    if (symbol != QLatin1String("fx:USD") || currency != QLatin1String("IDR")) return std::nullopt;
    if (status != QLatin1String("ok") && status != QLatin1String("stale")) return std::nullopt;
    // Callers divide by this rate, so a zero, negative, infinite or absent price must not get
    // through.
    if (!price || !std::isfinite(*price) || !(*price > 0)) return std::nullopt;
    return price;
}

std::expected<AdminExchangeQuote, DecodeError> AdminExchangeQuote::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    AdminExchangeQuote q;
    q.symbol = o.required<QString>("symbol");
    q.price = o.optional<double>("price");
    q.currency = o.required<QString>("currency");
    q.source = o.required<QString>("source");
    q.asOf = o.optional<QString>("asOf");
    // Any status text decodes; whether it makes the quote usable is judged later, in usdRate.
    q.status = o.required<QString>("status");
    return o.finish(std::move(q));
}

void AdminExchangeQuote::encode(JsonWriter& writer) const
{
    // Writes the keys that decode reads, so a key renamed here must be renamed there too.
    writer.beginObject();
    writer.field("symbol", symbol);
    writer.optionalField("price", price);
    writer.field("currency", currency);
    writer.field("source", source);
    writer.optionalField("asOf", asOf);
    writer.field("status", status);
    writer.endObject();
}

QString AdminCurrencyDisplay::format(std::optional<double> amountIDR, bool showsCode, std::optional<double> originalAmount,
                                     const std::optional<QString>& originalCurrency) const
{
    // The suffix carries its own space and follows the dash as well, as in "— USD".
    const QString suffix = showsCode ? u' ' + code() : QString();
    std::optional<double> value;
    // An original amount in the display currency needs no quote: 75.97 charged in "usd" shows as
    // "$75.97" even without a rate. A non-finite original falls back to the rupiah amount.
    if (originalCurrency && originalCurrency->toUpper() == code() && originalAmount && std::isfinite(*originalAmount))
        value = originalAmount;
    else
        value = convert(amountIDR);
    if (!value) return kPlaceholder + suffix;
    return (currency == AdminCurrency::usd ? dollarText(*value) : rupiahText(*value)) + suffix;
}

std::optional<double> AdminCurrencyDisplay::convert(std::optional<double> amountIDR) const
{
    if (!amountIDR || !std::isfinite(*amountIDR)) return std::nullopt;
    // Rupiah passes through unchanged, so the quote matters for dollars alone.
    if (currency == AdminCurrency::idr) return amountIDR;
    const auto rate = quote ? quote->usdRate() : std::nullopt;
    if (!rate) return std::nullopt;
    // With a rate of 16250, 1,625,000 rupiah become 100 dollars.
    const double dollars = *amountIDR / *rate;
    // A very small rate can push the quotient past the range of a double, which counts as no
    // amount.
    if (!std::isfinite(dollars)) return std::nullopt;
    return dollars;
}

QStringList AdminCurrencyDisplay::csvColumns() const
{
    // Three entries come back in either case, so the export's columns stay aligned; rupiah leaves
    // the rate and its date empty.
    if (currency != AdminCurrency::usd || !quote) return {code(), QString(), QString()};
    const auto rate = quote->usdRate();
    return {code(), rate ? adminShortestDecimal(*rate) : QString(), quote->asOf.value_or(QString())};
}

QString AdminCurrencyDisplay::formatCompact(double value) const
{
    if (!std::isfinite(value)) return kPlaceholder;
    const bool usd = currency == AdminCurrency::usd;
    // Below one dollar a single decimal would lose cents: 0.25 needs both of its digits.
    const int maxFraction = usd && std::abs(value) < 1 ? 2 : 1;
    // Made once: preparing a formatter costs far more than formatting with it, and a page formats
    // dozens of amounts at every change. A formatter is safe to share between threads.
    static const auto compact = [](int fraction) {
        // No minimum of decimals, so 15,000,000 reads "15M" rather than "15.0M".
        return icu::number::NumberFormatter::withLocale(icu::Locale("en_US"))
            .notation(icu::number::Notation::compactShort())
            .precision(icu::number::Precision::minMaxFraction(0, fraction));
    };
    static const icu::number::LocalizedNumberFormatter oneDigit = compact(1), twoDigits = compact(2);
    const QString text = icuFormat(maxFraction == 2 ? twoDigits : oneDigit, value).value_or(QString::number(value));
    return usd ? u'$' + text : text;
}

std::optional<QString> AdminCurrencyDisplay::formatOriginal(std::optional<double> amount,
                                                            const std::optional<QString>& currencyCode) const
{
    if (!amount || !std::isfinite(*amount)) return std::nullopt;
    const QString given = currencyCode ? currencyCode->toUpper() : QString();
    // format expects rupiah, which this amount already is; a dollar display converts it, or shows
    // "— USD" without a usable rate.
    if (given == QLatin1String("IDR")) return format(amount, true);
    // IDR has returned above, so a match here means that both the charge and the display are in
    // dollars.
    if (given == code()) return dollarText(*amount) + QStringLiteral(" USD");
    // The display is rupiah here, so the dollars are first turned into the rupiah that format
    // takes: 10 at 16250 gives "162,500 IDR". Without a usable rate the amount stays in dollars
    // and goes to ICU below.
    if (given == QLatin1String("USD") && quote && quote->usdRate()) return format(*amount * *quote->usdRate(), true);
    if (!given.isEmpty()) {
        UErrorCode status = U_ZERO_ERROR;
        // A code that ICU rejects, such as one without exactly three letters, sets the status and
        // leads to the plain number with the code behind it.
        const icu::CurrencyUnit unit(icu::UnicodeString(reinterpret_cast<const char16_t*>(given.utf16()), int32_t(given.size())).getTerminatedBuffer(), status);
        if (U_SUCCESS(status)) {
            // This text follows the user's locale, unlike the US English ones around it.
            const auto formatter = icu::number::NumberFormatter::withLocale(
                                       icu::Locale(QLocale().name().toLatin1().constData()))
                                       .unit(unit);
            if (auto text = icuFormat(formatter, *amount)) return text;
        }
        return adminUSEnglish().toString(*amount, 'f', 2) + u' ' + given;
    }
    QString plain = adminUSEnglish().toString(*amount, 'f', 2);
    // Without a currency, decimals that say nothing are dropped: "12.00" gives "12", "12.50" gives
    // "12.5" and "12.34" stays.
    if (plain.endsWith(QLatin1String(".00"))) plain.chop(3);
    else if (plain.contains(u'.') && plain.endsWith(u'0')) plain.chop(1);
    return plain;
}

QString adminShortestDecimal(double value)
{
    // Plain digits wherever a spreadsheet reads them as they stand: every whole number a double
    // holds exactly (below 2^53) and fractions down to 0.0001. The shortest 'g' form would write a
    // round 100,000 rupiah as "1e+05". Beyond that range the exponent form is the shorter truth.
    const double magnitude = std::abs(value);
    const bool plain = value == 0 || (magnitude >= 1e-4 && magnitude < 9007199254740992.0);
    QString text = QString::number(value, plain ? 'f' : 'g', QLocale::FloatingPointShortest);
    // Whole numbers get ".0", so 100000 reads "100000.0"; exponent forms, infinities and NaN stay
    // as they are.
    if (std::isfinite(value) && !text.contains(u'.') && !text.contains(u'e')) text += QStringLiteral(".0");
    return text;
}

}  // namespace pennrook::model::admin
