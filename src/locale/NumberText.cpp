#include "locale/NumberText.h"

#include "locale/Localize.h"
#include "platform/OutsideText.h"

#include <QtCore/QHash>
#include <QtCore/QRegularExpression>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace pennrook::locale {

namespace {

bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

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
    const qsizetype lead = digits.size() % 3;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (i + 3 - lead) % 3 == 0) out += u',';
        out += digits[i];
    }
    return out;
}

QString sanitizeAmountInput(QStringView text, int maxDecimals)
{
    constexpr qsizetype kWholeDigits = 15;
    QString whole;
    QString fraction;
    bool point = false;
    for (const QChar c : text) {
        const int digit = c.digitValue();
        if (c.isDigit() && digit >= 0 && digit <= 9) {
            if (!point && whole.size() < kWholeDigits) whole += QChar(u'0' + digit);
            else if (point && fraction.size() < maxDecimals) fraction += QChar(u'0' + digit);
        } else if (c == u'.' && !point && maxDecimals >= 1) {
            point = true;
        }
    }
    if (whole.isEmpty() && !point) return {};
    qsizetype zeros = 0;
    while (zeros < whole.size() && whole[zeros] == u'0') ++zeros;
    whole.remove(0, zeros);
    QString out = groupDigits(whole.isEmpty() ? QStringLiteral("0") : whole);
    if (point) out += u'.' + fraction;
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
    const auto [end, ec] = std::from_chars(first, ascii.constData() + ascii.size(), value);
    // from_chars leaves the value alone when it is out of range. A value too small for a double is
    // zero (with its sign), as strtod gives it; one too large is not finite and refused.
    if (ec == std::errc::result_out_of_range && leadingPower && *leadingPower + exponent < 0)
        return negative ? -0.0 : 0.0;
    if (ec != std::errc() || end != ascii.constData() + ascii.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

namespace {

bool isAmountBlank(QChar c) { return c == u' ' || c == u'\t' || c == QChar(0x00A0) || c == QChar(0x202F); }

QStringView trimmedAmount(QStringView text)
{
    qsizetype begin = 0, end = text.size();
    while (begin < end && isAmountBlank(text[begin])) ++begin;
    while (end > begin && isAmountBlank(text[end - 1])) --end;
    return text.sliced(begin, end - begin);
}

bool isAmountCharacter(QChar c) { return isAsciiDigit(c) || c == u'.' || c == u','; }

bool amountOnlyDigits(QStringView text) { return std::all_of(text.begin(), text.end(), isAsciiDigit); }

// Digits split by `mark` into a first group of one to three digits, not starting with 0, and
// further groups of exactly three: "1,250,000" with ",". The digits alone, or nothing.
std::optional<QString> amountGroupedDigits(QStringView text, QChar mark)
{
    const QList<QStringView> groups = text.split(mark);
    if (groups.size() < 2) return std::nullopt;
    const QStringView first = groups.first();
    if (first.isEmpty() || first.size() > 3 || first[0] == u'0' || !amountOnlyDigits(first)) return std::nullopt;
    QString digits = first.toString();
    for (qsizetype i = 1; i < groups.size(); ++i) {
        if (groups[i].size() != 3 || !amountOnlyDigits(groups[i])) return std::nullopt;
        digits += groups[i];
    }
    return digits;
}

// The whole and decimal digits of an unsigned amount text, or why it has none.
struct AmountDigits {
    QString whole;
    QString decimals;
};

std::expected<AmountDigits, AmountIssue> amountDigits(QStringView body, int decimalsAllowed)
{
    if (!std::all_of(body.begin(), body.end(), isAmountCharacter))
        return std::unexpected(AmountIssue::notANumber);
    if (!std::any_of(body.begin(), body.end(), isAsciiDigit)) return std::unexpected(AmountIssue::notANumber);
    const qsizetype dots = body.count(u'.');
    const qsizetype commas = body.count(u',');
    const bool commaAfterDot = dots > 0 && commas > 0 && body.lastIndexOf(u',') > body.lastIndexOf(u'.');
    const bool dotGroupsOnly = decimalsAllowed == 0 && dots == 1 && commas == 0 && amountGroupedDigits(body, u'.');
    if (dots >= 2 || commaAfterDot || dotGroupsOnly) {
        // "." groups, "," before the decimals.
        const qsizetype comma = body.indexOf(u',');
        const QStringView wholePart = comma < 0 ? body : body.first(comma);
        const QStringView decimalPart = comma < 0 ? QStringView() : body.sliced(comma + 1);
        const auto whole = amountGroupedDigits(wholePart, u'.');
        if (!whole || !amountOnlyDigits(decimalPart)) return std::unexpected(AmountIssue::grouping);
        return AmountDigits{*whole, decimalPart.toString()};
    }
    // The app's own way: "," groups, "." before the decimals.
    const qsizetype dot = body.indexOf(u'.');
    const QStringView wholePart = dot < 0 ? body : body.first(dot);
    const QStringView decimalPart = dot < 0 ? QStringView() : body.sliced(dot + 1);
    if (!amountOnlyDigits(decimalPart)) return std::unexpected(AmountIssue::grouping);
    if (!wholePart.contains(u',')) return AmountDigits{wholePart.toString(), decimalPart.toString()};
    const auto whole = amountGroupedDigits(wholePart, u',');
    if (!whole) return std::unexpected(AmountIssue::grouping);
    return AmountDigits{*whole, decimalPart.toString()};
}

// Whether a field's text is grouped as the field groups it: digits with at most one ".", and any
// "," in the whole part between groups of three.
bool isFieldGrouped(QStringView text)
{
    QStringView body = trimmedAmount(text);
    if (body.startsWith(u'-')) body = body.sliced(1);
    if (!std::all_of(body.begin(), body.end(), isAmountCharacter))
        return false;
    if (body.count(u'.') > 1) return false;
    const qsizetype point = body.indexOf(u'.');
    const QStringView wholePart = point < 0 ? body : body.first(point);
    if (point >= 0 && body.sliced(point + 1).contains(u',')) return false;
    return !wholePart.contains(u',') || amountGroupedDigits(wholePart, u',').has_value();
}

}  // namespace

QString groupAmountInput(QStringView text, QStringView previous)
{
    const QStringView trimmed = trimmedAmount(text);
    const bool negative = trimmed.startsWith(u'-');
    const QStringView body = negative ? trimmed.sliced(1) : trimmed;
    const QString sign = negative ? QStringLiteral("-") : QString();
    if (body.isEmpty()) return sign;
    if (!std::all_of(body.begin(), body.end(), isAmountCharacter))
        return text.toString();
    const qsizetype point = body.indexOf(u'.');
    if (body.count(u'.') > 1) return text.toString();
    const QStringView wholePart = point < 0 ? body : body.first(point);
    const QStringView decimals = point < 0 ? QStringView() : body.sliced(point + 1);
    if (decimals.contains(u',')) return text.toString();

    // Commas the field put in move with the digits: those of a grouped text that this edit added
    // no comma to. A comma the user typed stays until the text reads with it.
    qsizetype prefix = 0;
    while (prefix < text.size() && prefix < previous.size() && text[prefix] == previous[prefix]) ++prefix;
    qsizetype suffix = 0;
    while (suffix < text.size() - prefix && suffix < previous.size() - prefix &&
           text[text.size() - 1 - suffix] == previous[previous.size() - 1 - suffix])
        ++suffix;
    const bool typedComma = text.sliced(prefix, text.size() - prefix - suffix).contains(u',');
    const bool fieldCommas = !typedComma && isFieldGrouped(previous);
    if (!fieldCommas && wholePart.contains(u',') && !amountGroupedDigits(wholePart, u',')) return text.toString();

    QString whole;
    for (const QChar c : wholePart)
        if (c != u',') whole += c;
    qsizetype zeros = 0;
    while (zeros < whole.size() && whole[zeros] == u'0') ++zeros;
    const QStringView significant = QStringView(whole).sliced(zeros);
    const bool hasWhole = !whole.isEmpty() || point >= 0;
    QString out = sign;
    if (hasWhole) out += significant.isEmpty() ? QStringLiteral("0") : groupDigits(significant);
    if (point >= 0) out += u'.' + decimals.toString();
    return out;
}

QList<RegexMatch> regexMatches(const QString& pattern, const QString& text)
{
    // Compiled once per thread: messages are read in batches and every amount goes through here,
    // where compiling would cost many times the match.
    thread_local QHash<QString, QRegularExpression> compiled;
    auto found = compiled.constFind(pattern);
    if (found == compiled.constEnd()) {
        if (compiled.size() >= 64) compiled.clear();
        found = compiled.insert(pattern, QRegularExpression(pattern, QRegularExpression::UseUnicodePropertiesOption));
    }
    const QRegularExpression& re = *found;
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
    const QStringView trimmed = trimmedOf(text, u".,");
    if (trimmed.isEmpty()) return std::nullopt;
    static const QString decimalPattern = QStringLiteral("^([0-9.,]+)([.,])([0-9]{2})$");
    const QList<RegexMatch> matches = regexMatches(decimalPattern, trimmed.toString());
    if (!matches.isEmpty()) {
        const QString& wholePart = matches[0][1];
        const QChar last = matches[0][2].at(0);
        const QChar other = last == u',' ? u'.' : u',';
        if (wholePart.contains(other) || !wholePart.contains(last)) {
            const double whole = parseCDecimal(withoutMarks(wholePart)).value_or(0);
            return whole + matches[0][3].toInt() / 100.0;
        }
    }
    // Every mark is a grouping mark.
    return parseCDecimal(withoutMarks(trimmed));
}

std::optional<double> amountMultiplier(QStringView word)
{
    static constexpr std::pair<QStringView, double> kWords[] = {
        {u"rb", 1e3}, {u"ribu", 1e3}, {u"k", 1e3}, {u"thousand", 1e3},
        {u"jt", 1e6}, {u"juta", 1e6}, {u"m", 1e6}, {u"million", 1e6}};
    for (const auto& [name, factor] : kWords)
        if (word.compare(name, Qt::CaseInsensitive) == 0) return factor;
    return std::nullopt;
}

std::optional<double> multipliedAmount(QStringView number, QStringView word)
{
    const std::optional<double> factor = amountMultiplier(word);
    if (!factor) return std::nullopt;
    // Digits with at most one mark between them: no sign, no exponent.
    const qsizetype marks = number.count(u'.') + number.count(u',');
    if (number.isEmpty() || marks > 1 || !number.front().isDigit() || !number.back().isDigit()
        || !std::all_of(number.begin(), number.end(), [](QChar c) { return (c >= u'0' && c <= u'9') || c == u'.' || c == u','; }))
        return std::nullopt;
    QString decimal = number.toString();
    decimal.replace(u',', u'.');
    const std::optional<double> value = parseCDecimal(decimal);
    if (!value) return std::nullopt;
    return *value * *factor;
}

QList<double> currencyAmounts(const QString& message)
{
    // A currency word of its own (not the end of another word, as in "SHARP 100") or sign, then the
    // number, any marks after its last digit, and what runs on from that digit. Letters after a
    // mark begin a sentence ("Rp 50.000.Saldo"); letters or digits straight after the last digit
    // are the number's own: a multiplier ("Rp10rb", "IDR 1,5jt"), else a number the reader cannot
    // read whole ("IDR 1e400", "Rp 5.000x2"), which is no amount.
    // A multiplier written apart is a word of more than one letter ("Rp 2 juta"): "m" or "k" after a
    // space may begin another word ("Rp 5.000 m-banking").
    static const QString pattern = QStringLiteral(
        "(?i)(?:(?<!\\w)(?:rp\\.?|idr|usd|sgd|myr)|\\$)\\s*([0-9](?:[0-9.,]*[0-9])?)([.,]*)(\\w*)"
        "(?:\\s+(rb|ribu|jt|juta|thousand|million)(?!\\w))?");
    QList<double> out;
    for (const RegexMatch& m : regexMatches(pattern, message)) {
        const QString& number = m[1];
        const QString& marks = m[2];
        const QString& runOn = m[3];
        const QString& apart = m[4];
        std::optional<double> amount;
        if (!marks.isEmpty()) amount = parseGroupedNumber(QString(number + marks));
        else if (!runOn.isEmpty()) amount = multipliedAmount(number, runOn);
        else if (!apart.isEmpty()) amount = multipliedAmount(number, apart);
        else amount = parseGroupedNumber(number);
        if (amount) out << *amount;
    }
    return out;
}

QList<double> plainAmounts(const QString& message)
{
    // Only a number that stands whole: no letter, digit or grouped part of a longer number right
    // before or after it ("150.000e5", "1.234.567.8" are none).
    static const QString pattern = QStringLiteral(
        "(?<!\\w)(?<![0-9][.,])([0-9]{1,3}(?:[.,][0-9]{3})+|[0-9]{3,})(?:[.,][0-9]{2})?(?!\\w)(?![.,][0-9])");
    QList<double> out;
    for (const RegexMatch& m : regexMatches(pattern, message))
        if (const auto v = parseGroupedNumber(m[0]); v && *v >= 100) out << *v;
    return out;
}

QString tidyMerchant(const QString& merchant)
{
    QString text = platform::plainOutsideLine(merchant).trimmed();
    text = trimmedOf(text, u".,;:-").toString();
    static const QRegularExpression runs(QStringLiteral("\\s{2,}"), QRegularExpression::UseUnicodePropertiesOption);
    text.replace(runs, QStringLiteral(" "));
    if (text.size() < 5 || text != text.toUpper()) return text;
    // Title case: a letter after a space or a punctuation mark (not an apostrophe) starts a word.
    QString out = text.toLower();
    bool startOfWord = true;
    for (QChar& c : out) {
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

std::expected<double, AmountIssue> readTypedAmount(QStringView text, const AmountRule& rule)
{
    return readTypedAmount(text, 1.0, rule);
}

std::expected<double, AmountIssue> readTypedAmount(QStringView text, double divisor, const AmountRule& rule)
{
    const QStringView trimmed = trimmedAmount(text);
    const bool negative = trimmed.startsWith(u'-');
    const QStringView body = negative ? trimmed.sliced(1) : trimmed;
    if (body.isEmpty()) return std::unexpected(AmountIssue::empty);
    const auto digits = amountDigits(body, rule.decimals);
    if (!digits) return std::unexpected(digits.error());
    if (digits->decimals.size() > std::max(rule.decimals, 0)) return std::unexpected(AmountIssue::decimals);
    QString plain = (negative ? QStringLiteral("-") : QString()) + (digits->whole.isEmpty() ? QStringLiteral("0") : digits->whole);
    if (!digits->decimals.isEmpty()) plain += u'.' + digits->decimals;
    std::optional<double> value = parseCDecimal(plain);
    // Only digits get here: a number that does not come back finite is one far too large.
    if (!value) return std::unexpected(AmountIssue::tooLarge);
    if (*value < 0 && !rule.allowsNegative) return std::unexpected(AmountIssue::negative);
    if (*value == 0) value = 0.0;  // "-0" is nothing owed, not a negative zero in the document
    if (*value == 0 && !rule.allowsZero) return std::unexpected(AmountIssue::zero);
    const double quotient = *value / divisor;
    if (std::isnan(quotient)) return std::unexpected(AmountIssue::notANumber);
    if (!(std::fabs(quotient) <= rule.largest)) return std::unexpected(AmountIssue::tooLarge);
    return quotient;
}

AmountRule AmountRule::number(double largest, bool allowsZero)
{
    AmountRule rule = nonNegative(kPlainNumberDecimals);
    rule.largest = largest;
    rule.allowsZero = allowsZero;
    rule.kind = AmountKind::number;
    return rule;
}

AmountRule AmountRule::count(double largest, bool allowsZero)
{
    AmountRule rule = number(largest, allowsZero);
    rule.decimals = 0;
    rule.kind = AmountKind::count;
    return rule;
}

namespace {

// What the messages show as a number written the app's way.
QString amountExample(const AmountRule& rule)
{
    switch (rule.kind) {
    case AmountKind::money: return rule.decimals > 0 ? QStringLiteral("1,250,000.50") : QStringLiteral("1,250,000");
    case AmountKind::number: return QStringLiteral("7.25");
    case AmountKind::count: return QStringLiteral("12");
    }
    return QString();
}

// A field's own bound as the app writes it ("1,200", "100", "0.5").
QString boundText(double largest)
{
    if (largest == std::trunc(largest) && largest < 1e15) return groupDigits(QString::number(qint64(largest)));
    return QString::number(largest, 'g', 15);
}

}  // namespace

QString amountIssueText(AmountIssue issue, const AmountRule& rule)
{
    const bool money = rule.kind == AmountKind::money;
    const QString example = amountExample(rule);
    switch (issue) {
    case AmountIssue::empty: return QString();
    case AmountIssue::notANumber:
        return localize(money ? u"amount.notANumber" : u"amount.numberNotANumber", {{u"example", example}});
    case AmountIssue::grouping: return localize(u"amount.grouping", {{u"example", example}});
    case AmountIssue::decimals:
        if (rule.kind == AmountKind::count) return localize(u"amount.wholeNumber");
        if (rule.decimals <= 0) return localize(money ? u"amount.noDecimals" : u"amount.wholeNumber");
        return localize(u"amount.tooManyDecimals", {{u"count", qint64(rule.decimals)}});
    case AmountIssue::negative: return localize(u"amount.negative");
    case AmountIssue::tooLarge:
        if (!money && rule.largest < 1e15) return localize(u"amount.atMost", {{u"largest", boundText(rule.largest)}});
        return localize(money ? u"amount.tooLarge" : u"amount.numberTooLarge");
    case AmountIssue::zero: return localize(money ? u"amount.aboveZero" : u"amount.numberAboveZero");
    }
    return QString();
}

std::optional<QString> amountIssueMessage(const std::expected<double, AmountIssue>& reading, const AmountRule& rule)
{
    if (reading || reading.error() == AmountIssue::empty) return std::nullopt;
    return amountIssueText(reading.error(), rule);
}

std::optional<QString> fieldIssueMessage(QStringView fieldKey, const std::optional<QString>& issue)
{
    if (!issue) return std::nullopt;
    return labelledIssue(localize(fieldKey), issue);
}

std::optional<QString> labelledIssue(const QString& label, const std::optional<QString>& issue)
{
    if (!issue) return std::nullopt;
    return localize(u"common.fieldIssue", {{u"field", label}, {u"issue", *issue}});
}

std::optional<double> parseTypedNumber(QStringView text, const AmountRule& rule)
{
    const auto value = readTypedAmount(text, rule);
    return value ? std::optional<double>(*value) : std::nullopt;
}

std::optional<double> parseTypedAmount(QStringView text, double divisor, const AmountRule& rule)
{
    const auto value = readTypedAmount(text, divisor, rule);
    return value ? std::optional<double>(*value) : std::nullopt;
}

}  // namespace pennrook::locale
