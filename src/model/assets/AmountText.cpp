/*
 * Turns stored amounts into editable field text, and typed or found text back into numbers.
 * displayRateText writes through assetNumberText, and the reading compares against that same text
 * before it parses, so the two must stay in step. parseAmountText and amountTextIssue share one
 * reading and so agree on what is refused. Outside text takes a separate path, readDecimalText
 * into readPosixNumber, which knows neither a rate nor a current amount.
 */
#include "model/assets/AmountText.h"

#include "locale/NumberText.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>

namespace pennrook::model::assets {

namespace {

// The C locale, made once: strtod_l reads "." as the decimal point whatever the process locale.
locale_t amountTextCLocale()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return c;
}

double roundedToFourDecimals(double value) { return std::round(value * 10000.0) / 10000.0; }

}  // namespace

QString assetNumberText(double value)
{
    // The 9.2e18 bound keeps the cast inside qint64. A value such as 1.00001 is not whole, so it
    // goes on and ends as "1.00".
    if (std::isfinite(value) && value == std::round(value) && std::fabs(value) < 9.2e18)
        return QString::number(qint64(value));
    QString text = QString::asprintf("%.4f", value);
    const qsizetype point = text.indexOf(u'.');
    while (point >= 0 && text.endsWith(u'0') && text.size() - point - 1 > 2) text.chop(1);
    return text;
}

QString displayRateText(std::optional<double> amount, double displayRate)
{
    // Written as a negated comparison so that NaN gives an empty text too.
    if (!amount || !(*amount > 0)) return {};
    const bool converts = std::isfinite(displayRate) && displayRate > 0 && displayRate != 1.0;
    const double shown = converts ? roundedToFourDecimals(*amount * displayRate) : *amount;
    return assetNumberText(shown);
}

namespace {

std::expected<double, locale::AmountIssue> amountTextReading(const QString& text, std::optional<double> current,
                                                             double displayRate)
{
    // 12345 at rate 0.000065 shows as "0.8024", which divided back would give about 12344.6; the
    // match returns 12345. Without the test for above zero, an empty field would match a stored 0
    // and read as 0.
    if (current && *current > 0 && std::isfinite(*current) && text == displayRateText(current, displayRate))
        return *current;
    const bool converts = std::isfinite(displayRate) && displayRate > 0;
    return locale::readTypedAmount(text, converts ? displayRate : 1.0, locale::AmountRule::number(1e15, false));
}

}  // namespace

std::optional<double> parseAmountText(const QString& text, std::optional<double> current, double displayRate)
{
    const auto value = amountTextReading(text, current, displayRate);
    return value ? std::optional(*value) : std::nullopt;
}

std::optional<QString> amountTextIssue(const QString& text, std::optional<double> current, double displayRate)
{
    // This rule must stay equal to the one the reading used, or the message could describe other
    // limits.
    return locale::amountIssueMessage(amountTextReading(text, current, displayRate), locale::AmountRule::number(1e15, false));
}

std::optional<double> readPosixNumber(QStringView text)
{
    if (text.isEmpty()) return std::nullopt;
    const char16_t first = text.front().unicode();
    // strtod skips leading whitespace, so these are refused beforehand; a leading plain space
    // still passes.
    if (first == u'\t' || first == u'\n' || first == u'\v' || first == u'\f' || first == u'\r' || first == 0)
        return std::nullopt;
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar c : text) {
        // strtod in the C locale reads ASCII only; a NUL would end its reading early.
        if (c.unicode() == 0 || c.unicode() > 0x7F) return std::nullopt;
        bytes.append(char(c.unicode()));
    }
    char* end = nullptr;
    const double value = strtod_l(bytes.constData(), &end, amountTextCLocale());
    if (end != bytes.constData() + bytes.size()) return std::nullopt;
    return value;
}

std::optional<double> readDecimalText(QStringView text)
{
    QString normal = text.toString();
    normal.replace(u',', u'.');
    normal.remove(u' ');
    return readPosixNumber(normal);
}

QString decimalInputText(double value)
{
    if (!std::isfinite(value)) return {};
    QString text = QString::number(value, 'f', 10);
    if (text.contains(u'.')) {
        while (text.endsWith(u'0')) text.chop(1);
        if (text.endsWith(u'.')) text.chop(1);
    }
    // -1e-12 prints as "-0.0000000000" and is trimmed to "-0".
    if (text == u"-0") text = QStringLiteral("0");
    return text;
}

}  // namespace pennrook::model::assets
