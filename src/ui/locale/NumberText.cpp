/*
 * Reads numbers out of bank messages and typed fields, regroups digits for display, and tidies or
 * matches the names that come with them. Message text goes through regexMatches to find
 * candidates, then parseGroupedNumber decides what the marks mean and strips them, and
 * parseCDecimal does the conversion. Typed text takes a shorter path, losing its commas before the
 * same parseCDecimal. A number that does not read is an empty optional, or is left out of a list.
 * The static patterns and the alias table are constant once built.
 */
#include "ui/locale/NumberText.h"

#include <QtCore/QRegularExpression>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace pennrook::locale {

namespace {

// QChar::isDigit would also accept digits of other scripts, which the subtraction of '0' and the
// Latin-1 conversion in parseCDecimal could not handle.
bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// The result is a view into the caller's text, so it must not outlive it; text made only of these
// characters gives an empty view.
QStringView trimmedOf(QStringView text, QStringView characters)
{
    qsizetype begin = 0, end = text.size();
    while (begin < end && characters.contains(text[begin])) ++begin;
    while (end > begin && characters.contains(text[end - 1])) --end;
    return text.sliced(begin, end - begin);
}

QString withoutMarks(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (c != u'.' && c != u',') out += c;
    return out;
}

}  // namespace

QString groupDigits(QStringView digits)
{
    QString out;
    out.reserve(digits.size() + digits.size() / 3);
    // The first group takes the remainder: seven digits give lead 1, so commas fall before indices
    // 1 and 4, while six give lead 0 and the i > 0 test keeps a comma off the front.
    const qsizetype lead = digits.size() % 3;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (i + 3 - lead) % 3 == 0) out += u',';
        out += digits[i];
    }
    return out;
}

std::optional<double> parseCDecimal(QStringView text)
{
    // Checked by hand first: from_chars would also take "inf", "nan" and more.
    qsizetype i = 0;
    const qsizetype n = text.size();
    const bool negative = i < n && text[i] == u'-';
    if (i < n && (text[i] == u'-' || text[i] == u'+')) ++i;
    qsizetype digits = 0;
    // The power of ten of the first digit that is not 0, before the exponent; none while all are 0.
    std::optional<qint64> leadingPower;
    qint64 wholeDigits = 0;
    while (i < n && isAsciiDigit(text[i])) {
        if (!leadingPower && text[i] != u'0') leadingPower = -wholeDigits;  // made absolute below
        ++i, ++digits, ++wholeDigits;
    }
    // Only now is the count of whole digits known: for "0012" the 1 stored -2, and adding 4 - 1
    // gives 1, the power of ten of the 1 in 12.
    if (leadingPower) *leadingPower += wholeDigits - 1;
    if (i < n && text[i] == u'.') {
        ++i;
        qint64 place = -1;
        while (i < n && isAsciiDigit(text[i])) {
            if (!leadingPower && text[i] != u'0') leadingPower = place;
            ++i, ++digits, --place;
        }
    }
    if (digits == 0) return std::nullopt;
    qint64 exponent = 0;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        const bool negativeExponent = i < n && text[i] == u'-';
        if (i < n && (text[i] == u'-' || text[i] == u'+')) ++i;
        qsizetype exponentDigits = 0;
        while (i < n && isAsciiDigit(text[i])) {
            // Saturated: far beyond any double's range either way.
            exponent = std::min<qint64>(exponent * 10 + (text[i].unicode() - u'0'), 1'000'000'000);
            ++i, ++exponentDigits;
        }
        if (exponentDigits == 0) return std::nullopt;
        if (negativeExponent) exponent = -exponent;
    }
    if (i != n) return std::nullopt;

    QByteArray ascii = text.toLatin1();
    const char* first = ascii.constData();
    if (*first == '+') ++first;  // from_chars takes no plus sign
    double value = 0;
    // from_chars reports both extremes with one error code, so the leading power tells them apart:
    // "1e-400" gives 0 - 400, below zero, while "0.001e400" gives -3 + 400 and is refused.
    const auto [end, ec] = std::from_chars(first, ascii.constData() + ascii.size(), value);
    // from_chars leaves the value alone when it is out of range. A value too small for a double is
    // zero (with its sign), as strtod gives it; one too large is not finite and refused.
    if (ec == std::errc::result_out_of_range && leadingPower && *leadingPower + exponent < 0)
        return negative ? -0.0 : 0.0;
    if (ec != std::errc() || end != ascii.constData() + ascii.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

QString groupAmountInput(QStringView text)
{
    // Trimmed only to find the sign; the loop below reads the untrimmed text, since it drops
    // spaces anyway.
    const QStringView trimmed = trimmedOf(text, u" \t");
    const bool negative = trimmed.startsWith(u'-');
    QString whole, decimals;
    bool hasPoint = false;
    for (const QChar c : text) {
        if (c == u'.') {
            hasPoint = true;
        } else if (isAsciiDigit(c)) {
            (hasPoint ? decimals : whole) += c;
        }
    }
    const QString sign = negative ? QStringLiteral("-") : QString();
    // A lone "-" must survive, or a negative amount could not be typed from its first character; a
    // lone "." goes on and becomes "0.".
    if (whole.isEmpty() && !hasPoint) return sign;
    qsizetype zeros = 0;
    while (zeros < whole.size() && whole[zeros] == u'0') ++zeros;
    QStringView significant = QStringView(whole).sliced(zeros);
    QString out = sign + (significant.isEmpty() ? QStringLiteral("0") : groupDigits(significant));
    if (hasPoint) out += u'.' + decimals;
    return out;
}

QList<RegexMatch> regexMatches(const QString& pattern, const QString& text)
{
    // With this option \s and \b follow Unicode, but so would \d, so a pattern needs [0-9] to keep
    // to the digits parseCDecimal takes.
    const QRegularExpression re(pattern, QRegularExpression::UseUnicodePropertiesOption);
    if (!re.isValid()) return {};
    QList<RegexMatch> out;
    for (auto it = re.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        RegexMatch match;
        for (int i = 0; i <= re.captureCount(); ++i) match << m.captured(i);
        out << match;
    }
    return out;
}

std::optional<double> parseGroupedNumber(QStringView text)
{
    // A capture such as "50.000." can carry the full stop of its sentence, which must go before
    // the pattern looks at the last mark.
    const QStringView trimmed = trimmedOf(text, u".,");
    if (trimmed.isEmpty()) return std::nullopt;
    static const QString decimalPattern = QStringLiteral("^([0-9.,]+)([.,])([0-9]{2})$");
    const QList<RegexMatch> matches = regexMatches(decimalPattern, trimmed.toString());
    if (!matches.isEmpty()) {
        const QString& wholePart = matches[0][1];
        const QChar last = matches[0][2].at(0);
        const QChar other = last == u',' ? u'.' : u',';
        // "1.234,56" holds the other mark and "12.50" no earlier mark, so both have decimals; in
        // "1.234.56" the same mark repeats, so it falls through and reads as 123456.
        if (wholePart.contains(other) || !wholePart.contains(last)) {
            const double whole = parseCDecimal(withoutMarks(wholePart)).value_or(0);
            return whole + matches[0][3].toInt() / 100.0;
        }
    }
    // Every mark is a grouping mark.
    return parseCDecimal(withoutMarks(trimmed));
}

QList<double> currencyAmounts(const QString& message)
{
    static const QString pattern = QStringLiteral("(?i)(?:rp\\.?|idr|usd|sgd|myr|\\$)\\s*([0-9][0-9.,]*)");
    QList<double> out;
    for (const RegexMatch& m : regexMatches(pattern, message))
        if (const auto v = parseGroupedNumber(m[1])) out << *v;
    return out;
}

QList<double> plainAmounts(const QString& message)
{
    static const QString pattern =
        QStringLiteral("\\b([0-9]{1,3}(?:[.,][0-9]{3})+|[0-9]{3,})(?:[.,][0-9]{2})?\\b");
    QList<double> out;
    // Takes the whole match, because the decimals lie outside group 1; the lower limit then drops
    // matches such as "007", three digits long but worth 7.
    for (const RegexMatch& m : regexMatches(pattern, message))
        if (const auto v = parseGroupedNumber(m[0]); v && *v >= 100) out << *v;
    return out;
}

QString tidyMerchant(const QString& merchant)
{
    QString text = merchant.trimmed();
    text = trimmedOf(text, u".,;:-").toString();
    static const QRegularExpression runs(QStringLiteral("\\s{2,}"), QRegularExpression::UseUnicodePropertiesOption);
    text.replace(runs, QStringLiteral(" "));
    // Text equal to its own upper case has no small letters, so mixed case is left as written, and
    // short names such as "ABC" stay in capitals.
    if (text.size() < 5 || text != text.toUpper()) return text;
    // Title case: a letter after a space or a punctuation mark (not an apostrophe) starts a word.
    QString out = text.toLower();
    bool startOfWord = true;
    for (QChar& c : out) {
        // Digits count as part of a word, so "7DAYS" becomes "7days".
        if (c.isLetterOrNumber()) {
            if (startOfWord) c = c.toUpper();
            startOfWord = false;
        } else {
            startOfWord = c != u'\'' && c != u'’';
        }
    }
    return out;
}

std::optional<qsizetype> matchMessageCard(const std::optional<QString>& bankName, const std::optional<QString>& last4,
                                          bool preferDebit, std::span<const MessageCard> cards)
{
    const auto candidate = [](const MessageCard& c) {
        return !(c.type == MessageCardType::debitCard && c.cashWallet);
    };
    if (last4)
        for (size_t i = 0; i < cards.size(); ++i)
            if (candidate(cards[i]) && cards[i].last4 == *last4) return qsizetype(i);
    if (!bankName) return std::nullopt;

    const QString bank = bankName->toLower();
    static const QHash<QString, QString> aliases{
        {QStringLiteral("livin"), QStringLiteral("mandiri")},
        {QStringLiteral("brimo"), QStringLiteral("bri")},
        {QStringLiteral("jago"), QStringLiteral("jago")},
        {QStringLiteral("blu"), QStringLiteral("bca")},
    };
    const QString alias = aliases.value(bank, bank);
    QList<qsizetype> matches;
    for (size_t i = 0; i < cards.size(); ++i) {
        if (!candidate(cards[i])) continue;
        const QString name = (cards[i].bankName.toString() + u' ' + cards[i].productName.toString()).toLower();
        // The bank as given is tried beside its alias, so a card stored under the app's own name
        // is found too.
        if (name.contains(alias) || name.contains(bank)) matches << qsizetype(i);
    }
    if (matches.isEmpty()) return std::nullopt;
    const auto firstOfType = [&](MessageCardType type) -> std::optional<qsizetype> {
        for (const qsizetype i : matches)
            if (cards[size_t(i)].type == type) return i;
        return std::nullopt;
    };
    if (preferDebit)
        if (const auto debit = firstOfType(MessageCardType::debitCard)) return debit;
    if (const auto credit = firstOfType(MessageCardType::creditCard)) return credit;
    return matches.first();
}

std::optional<double> parseTypedNumber(const QString& text)
{
    QString plain = text;
    plain.remove(u',');
    return parseCDecimal(plain);
}

std::optional<double> parseTypedAmount(const QString& text, double divisor)
{
    const std::optional<double> value = parseTypedNumber(text);
    if (!value) return std::nullopt;
    const double quotient = *value / divisor;
    // A divisor of zero ends here too: the quotient is infinite, or not a number for 0 / 0.
    if (std::isnan(quotient) || std::fabs(quotient) > 1e15) return std::nullopt;
    return quotient;
}

}  // namespace pennrook::locale
