#include "server/ErrorReport.h"

#include <QtCore/QByteArray>
#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>

#include <initializer_list>

namespace pennrook::server {

void ErrorReport::encode(platform::JsonWriter& writer) const
{
    writer.beginObject();
    writer.field("source", source);
    writer.field("message", message);
    writer.field("context", context);
    writer.endObject();
}

namespace {

const QString kRedacted = QStringLiteral("[redacted]");

// \s then covers every Unicode space (no-break, em, ideographic...), not only ASCII's.
QRegularExpression pattern(const char* source, bool caseInsensitive = false)
{
    QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
    if (caseInsensitive) options |= QRegularExpression::CaseInsensitiveOption;
    return QRegularExpression(QString::fromLatin1(source), options);
}

// Rebuilds `text` with every match of `re` replaced by what `replacement` makes of it.
template <class F>
QString replaceEach(const QString& text, const QRegularExpression& re, F&& replacement)
{
    auto it = re.globalMatch(text);
    if (!it.hasNext()) return text;
    QString out;
    out.reserve(text.size());
    qsizetype last = 0;
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(text).mid(last, m.capturedStart() - last);
        out += replacement(m);
        last = m.capturedEnd();
    }
    out += QStringView(text).mid(last);
    return out;
}

// "newPassword", "new_password", "X-Api-Key", "APIKey" → lower-case words.
QStringList keyWords(const QString& key)
{
    QStringList words;
    QString current;
    const auto flush = [&] {
        if (!current.isEmpty()) words.append(current.toLower());
        current.clear();
    };
    for (qsizetype i = 0; i < key.size(); ++i) {
        const QChar c = key[i];
        if (!c.isLetterOrNumber()) {
            flush();
            continue;
        }
        if (c.isUpper() && !current.isEmpty()) {
            const QChar before = current.back();
            const bool acronymEnds = before.isUpper() && i + 1 < key.size() && key[i + 1].isLower();
            if (before.isLower() || before.isDigit() || acronymEnds) flush();
        }
        current += c;
    }
    flush();
    return words;
}

bool containsAny(const QString& haystack, std::initializer_list<const char*> needles)
{
    for (const char* n : needles)
        if (haystack.contains(QLatin1String(n))) return true;
    return false;
}

// An error or status code, which reports must keep: a domain and a number ("QNetworkReply 3",
// "NSURLErrorDomain -1009"), a negative number ("-1009") or an HTTP status ("500"). Confirmation
// codes are six digits or letters and digits, and PINs four or more digits.
bool looksLikeAnErrorCode(const QString& value)
{
    static const QRegularExpression errorCode = pattern(R"(^(?:[A-Za-z][\w.]*\s+-?[0-9]+|-[0-9]+|[0-9]{1,3})$)");
    return errorCode.match(value.trimmed()).hasMatch();
}

QString unquoted(const QString& value)
{
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

// ---- the rules of free text ----------------------------------------------------------------------

// The query and fragment of an address: absolute ones, relative ones beginning with "/", "./" or
// "../" where a word begins, and a bare "?name=value" query.
QString cutQueries(QString text)
{
    static const QRegularExpression userInfo = pattern(R"(\b([A-Za-z][A-Za-z0-9+.\-]*://)[^\s/?#@"'<>]+@)");
    static const QRegularExpression absolute =
        pattern(R"(\b([A-Za-z][A-Za-z0-9+.\-]*://[^\s?#"'<>]*)([?#])[^\s"'<>()\[\]{}]+)");
    static const QRegularExpression relative =
        pattern(R"((?<![^\s"'(<\[=,:])((?:\.{1,2})?/[^\s?#"'<>]*)([?#])[^\s"'<>()\[\]{}]+)");
    static const QRegularExpression bareQuery = pattern(R"((?<![^\s"'(<\[,:])\?[^\s"'<>()\[\]{}=?#]+=[^\s"'<>()\[\]{}]*)");
    text.replace(userInfo, QStringLiteral("\\1") + kRedacted + u'@');
    text.replace(absolute, QStringLiteral("\\1\\2") + kRedacted);
    text.replace(relative, QStringLiteral("\\1\\2") + kRedacted);
    text.replace(bareQuery, u'?' + kRedacted);
    return text;
}

// Basic credentials are base64 of "user:password"; only those go, so "Basic checks" stays.
bool isBasicCredential(const QString& candidate)
{
    const auto decoded = QByteArray::fromBase64Encoding(candidate.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    return decoded && decoded.decoded.contains(':');
}

// Authorization headers (any scheme), "Bearer" and "Basic" credentials, cookie headers.
QString cutCredentials(QString text)
{
    // White space of any kind, also written as an escape or a URL encoding.
    static const QRegularExpression header = pattern(
        R"(\b((?:proxy-)?authorization)(\s*[:=]\s*)(?:([A-Za-z][A-Za-z0-9_\-]*)(?:\s|%20|\\[tnr]|\+)+)?([^\s"'<>,;]+))",
        true);
    static const QRegularExpression bearer =
        pattern(R"(\b(bearer)(?:\s|%20|\\[tnr]|\+)+[^\s"'<>,;]+)", true);
    static const QRegularExpression basic =
        pattern(R"(\b(basic)((?:\s|%20|\\[tnr]|\+)+)([A-Za-z0-9+/_\-]{4,}={0,2})(?![A-Za-z0-9+/_\-=]))", true);
    static const QRegularExpression cookie = pattern(R"(\b((?:set-)?cookie)(\s*:\s*)[^\r\n"]+)", true);

    text = replaceEach(text, header, [](const QRegularExpressionMatch& m) -> QString {
        const QString scheme = m.captured(3);
        return m.captured(1) + m.captured(2) + (scheme.isEmpty() ? QString() : scheme + u' ') + kRedacted;
    });
    text.replace(bearer, QStringLiteral("\\1 ") + kRedacted);
    text = replaceEach(text, basic, [](const QRegularExpressionMatch& m) -> QString {
        if (!isBasicCredential(m.captured(3))) return m.captured(0);
        return m.captured(1) + u' ' + kRedacted;
    });
    text.replace(cookie, QStringLiteral("\\1\\2") + kRedacted);
    return text;
}

// Keys that their own rule above takes care of, scheme and all.
bool hasItsOwnRule(const QString& key)
{
    const QString k = key.toLower();
    return k.contains(QLatin1String("authorization")) || k.contains(QLatin1String("cookie"));
}

// Secret-named members of JSON written into a text, plain or itself escaped inside a string
// ({\"password\":\"...\"}): the value goes, the key and the quotes stay.
QString cutJsonMembers(QString text)
{
    static const QRegularExpression plain =
        pattern(R"rx("([^"\\]{1,64})"(\s*:\s*)("(?:[^"\\]|\\.)*"|-?[0-9][0-9.eE+\-]*))rx");
    static const QRegularExpression escaped =
        pattern(R"rx(\\"([^"\\]{1,64})\\"(\s*:\s*)(\\"(?:(?!\\").)*\\"|-?[0-9][0-9.eE+\-]*))rx");
    const auto cut = [](const QRegularExpressionMatch& m, const QString& quote) -> QString {
        const QString value = m.captured(3);
        QString bare = value;
        if (bare.startsWith(quote) && bare.endsWith(quote) && bare.size() >= 2 * quote.size())
            bare = bare.mid(quote.size(), bare.size() - 2 * quote.size());
        if (!keyNamesASecret(m.captured(1), bare)) return m.captured(0);
        return m.captured(0).left(m.capturedLength(0) - value.size()) + quote + kRedacted + quote;
    };
    text = replaceEach(text, plain, [&](const QRegularExpressionMatch& m) { return cut(m, QStringLiteral("\"")); });
    text = replaceEach(text, escaped, [&](const QRegularExpressionMatch& m) { return cut(m, QStringLiteral("\\\"")); });
    return text;
}

// "password=hunter2", "pin: 1234", "api_key = 'x'", form bodies "user=a&pwd=b".
QString cutKeyValues(QString text)
{
    static const QRegularExpression pair = pattern(
        R"rx((?<![A-Za-z0-9_\-.])([A-Za-z][A-Za-z0-9_.\-]*)(\s*[=:]\s*)("(?:[^"\\]|\\.)*"|'[^']*'|[^\s&,;"'<>()\[\]{}]+)(?=(\s+-?[0-9]+\b)?))rx");
    return replaceEach(text, pair, [](const QRegularExpressionMatch& m) -> QString {
        const QString key = m.captured(1);
        const QString value = m.captured(3);
        if (hasItsOwnRule(key) || value.contains(kRedacted)) return m.captured(0);
        // "code: QNetworkReply 3" is one error code spread over two words.
        if (!keyNamesASecret(key, unquoted(value) + m.captured(4))) return m.captured(0);
        const bool quoted = value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'');
        const QString replaced = quoted ? value.front() + kRedacted + value.front() : kRedacted;
        return key + m.captured(2) + replaced;
    });
}

// A random-looking base64 run: letters of both cases and digits, switching between them often.
// Words, camelCase names ("QNetworkAccessManager2") and paths ("/Users/Ann2/Library") switch in
// fewer than one pair in three; random base64 in about five pairs of eight.
bool looksRandom(QStringView run)
{
    bool upper = false, lower = false, digit = false;
    int alnum = 0, pairs = 0, switches = 0;
    int previousClass = -1;
    for (const QChar c : run) {
        int cls = -1;
        if (c >= u'A' && c <= u'Z') cls = 0, upper = true;
        else if (c >= u'a' && c <= u'z') cls = 1, lower = true;
        else if (c >= u'0' && c <= u'9') cls = 2, digit = true;
        if (cls < 0) {  // a separator: "/", "+", "-", "_", "="
            previousClass = -1;
            continue;
        }
        ++alnum;
        if (previousClass >= 0) {
            ++pairs;
            if (cls != previousClass) ++switches;
        }
        previousClass = cls;
    }
    return upper && lower && digit && alnum >= 20 && pairs > 0 && switches * 10 >= pairs * 4;
}

QString cutTokens(QString text)
{
    static const QRegularExpression jwt =
        pattern(R"(\beyJ[A-Za-z0-9_\-]+\.[A-Za-z0-9_\-]+(?:\.[A-Za-z0-9_\-]+)?)");
    // No word boundaries: "token_9f86...", "0x9f86..." and "abc9f86..." are caught as well.
    static const QRegularExpression hex = pattern(R"([0-9A-Fa-f]{16,})");
    static const QRegularExpression base64 =
        pattern(R"((?<![A-Za-z0-9+/_\-])[A-Za-z0-9+/_\-]{20,}={0,2}(?![A-Za-z0-9+/_\-=]))");
    // Mixed-case runs first, whole: the hexadecimal rule would leave their other letters behind.
    text.replace(jwt, kRedacted);
    text = replaceEach(text, base64, [](const QRegularExpressionMatch& m) -> QString {
        return looksRandom(m.capturedView(0)) ? kRedacted : m.captured(0);
    });
    text.replace(hex, kRedacted);
    return text;
}

}  // namespace

bool keyNamesASecret(const QString& key, const QString& value)
{
    const QStringList words = keyWords(key);
    const QString joined = words.join(QString());
    if (containsAny(joined, {"password", "passwd", "passphrase", "passcode", "pwd", "token", "secret",
                             "authorization", "cookie", "credential", "apikey", "privatekey", "accesskey",
                             "cardnumber", "cvv", "cvc"}))
        return true;
    for (const QString& w : words)
        if (w == u"pass" || w == u"pin" || w == u"pins" || w == u"otp" || w == u"totp" || w == u"csc") return true;

    // Confirmation, reset, invite and one-time codes. Status, error and other harmless codes keep
    // their value, and so does an error code under a plain "code" key.
    const bool codeLike = joined.endsWith(u"code") || joined.endsWith(u"codes") || words.contains(u"code") ||
                          words.contains(u"codes");
    if (!codeLike) return false;
    if (containsAny(joined, {"status", "error", "http", "response", "exit", "result", "reason", "country",
                             "currency", "language", "locale", "region", "postal", "postcode", "zip", "barcode",
                             "unicode", "encode", "decode", "opcode", "keycode", "charcode", "colorcode"}))
        return false;
    return !looksLikeAnErrorCode(value);
}

QString scrubSecrets(const QString& text)
{
    QString out = cutQueries(text);
    out = cutCredentials(std::move(out));
    out = cutJsonMembers(std::move(out));
    out = cutKeyValues(std::move(out));
    return cutTokens(std::move(out));
}

ErrorReport redactErrorReport(ErrorReport report)
{
    report.message = scrubSecrets(report.message);
    for (auto it = report.context.begin(); it != report.context.end(); ++it)
        it.value() = keyNamesASecret(it.key(), it.value()) ? kRedacted : scrubSecrets(it.value());
    return report;
}

}  // namespace pennrook::server
