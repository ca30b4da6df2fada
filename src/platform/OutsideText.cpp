#include "platform/OutsideText.h"
#include "platform/JsonReader.h"

namespace pennrook::platform {

namespace {

// Line breaks of every kind: the carriage return is handled with the line feed that may follow it.
bool isLineBreak(char16_t c)
{
    return c == u'\n' || c == u'\r' || c == 0x0B || c == 0x0C || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// What a text of several lines keeps as it is: its own line ends (a file's "\r\n" is part of what a
// row's identity is worked out from) and tabs.
bool keptInLines(char16_t c) { return c == u'\n' || c == u'\r' || c == u'\t'; }

bool needsChange(char16_t c, bool lines)
{
    if (lines) return !keptInLines(c) && (isLineBreak(c) || isStrayControl(c));
    return isLineBreak(c) || isStrayControl(c);
}

QString plainOutside(const QString& text, bool lines)
{
    const qsizetype n = text.size();
    const QChar* chars = text.constData();
    qsizetype first = 0;
    while (first < n && !needsChange(chars[first].unicode(), lines)) ++first;
    // Nearly every text holds none of them: it is handed back as it is, without a copy.
    if (first == n) return text;
    const QChar lineBreak = lines ? QChar(u'\n') : QChar(u' ');
    QString out;
    out.reserve(n);
    out.append(QStringView(text).left(first));
    for (qsizetype i = first; i < n; ++i) {
        const char16_t c = chars[i].unicode();
        if (lines && keptInLines(c)) {
            out.append(QChar(c));
        } else if (isLineBreak(c)) {
            out.append(lineBreak);
            if (c == u'\r' && i + 1 < n && chars[i + 1] == u'\n') ++i;
        } else if (c == u'\t') {
            out.append(QChar(u' '));
        } else if (!isStrayControl(c)) {
            out.append(QChar(c));
        }
    }
    return out;
}

}  // namespace

bool isStrayControl(char32_t c)
{
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F)) return true;
    // The direction marks, embeddings, overrides and isolates; and the deprecated format controls
    // beside the isolates (shaping and digit selectors), which change how text is drawn too.
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x206F);
}

QString plainOutsideLine(const QString& text) { return plainOutside(text, false); }

QString plainOutsideLines(const QString& text) { return plainOutside(text, true); }

std::expected<QString, DecodeError> OutsideLineCodec::decode(const JsonReader& reader)
{
    auto text = reader.toString();
    if (!text) return text;
    return plainOutsideLine(*text);
}

std::expected<QString, DecodeError> OutsideLinesCodec::decode(const JsonReader& reader)
{
    auto text = reader.toString();
    if (!text) return text;
    return plainOutsideLines(*text);
}

}  // namespace pennrook::platform
