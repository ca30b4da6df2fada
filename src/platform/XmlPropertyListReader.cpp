#include "platform/XmlPropertyListReader.h"

#include <QtCore/QXmlStreamReader>

#include <charconv>
#include <limits>
#include <optional>

namespace pennrook::platform {

namespace {

using XmlValue = PropertyList::Value;

std::unexpected<PropertyListError> refuseXml(QString description)
{
    return std::unexpected(PropertyListError{QStringLiteral("XML property list: ") + description});
}

// The number text without surrounding white space or a plus sign, in ASCII; empty when it holds
// anything else.
QByteArray numberText(const QString& text)
{
    QString trimmed = text.trimmed();
    if (trimmed.startsWith(u'+')) trimmed.remove(0, 1);
    for (const QChar c : trimmed)
        if (c.unicode() >= 0x80) return {};
    return trimmed.toLatin1();
}

std::expected<XmlValue, PropertyListError> integerOf(const QString& text)
{
    const QByteArray ascii = numberText(text);
    const char* first = ascii.constData();
    const char* last = first + ascii.size();
    const bool negative = first != last && *first == '-';
    const char* digits = negative ? first + 1 : first;
    int base = 10;
    if (last - digits > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        base = 16;
        digits += 2;
    }
    // Parsed without the sign, so that hexadecimal and decimal share the range check.
    quint64 magnitude = 0;
    const auto [end, ec] = std::from_chars(digits, last, magnitude, base);
    if (digits == last || ec != std::errc() || end != last) return refuseXml(QStringLiteral("an integer is not a number"));
    constexpr quint64 largest = quint64(std::numeric_limits<qint64>::max());
    if (negative ? magnitude > largest + 1 : magnitude > largest)
        return refuseXml(QStringLiteral("integer beyond 64 signed bits"));
    return negative ? qint64(0 - magnitude) : qint64(magnitude);
}

std::expected<XmlValue, PropertyListError> realOf(const QString& text)
{
    const QByteArray ascii = numberText(text);
    double value = 0;
    const auto [end, ec] = std::from_chars(ascii.constData(), ascii.constData() + ascii.size(), value);
    if (ascii.isEmpty() || ec != std::errc() || end != ascii.constData() + ascii.size())
        return refuseXml(QStringLiteral("a real is not a number, or out of range"));
    return value;
}

std::expected<XmlValue, PropertyListError> dataOf(const QString& text)
{
    QByteArray base64 = text.toLatin1();
    base64.removeIf([](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
    auto decoded = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return refuseXml(QStringLiteral("data is not Base64"));
    return std::move(*decoded);
}

// The encodings whose text reads back as it was written: Unicode's own forms, and the two
// single-byte sets that are subsets of it. Anything else the XML reader would decode through
// whatever converter the system offers; UTF-7's, for one, can give a key that is not even valid
// Unicode, which no property list writer keeps as it was read.
bool readableXmlEncoding(QStringView declared)
{
    if (declared.isEmpty()) return true;  // UTF-8, or a UTF-16/32 byte order mark the reader detects
    static constexpr QLatin1StringView kReadable[] = {
        QLatin1StringView("UTF-8"),    QLatin1StringView("UTF-16"),   QLatin1StringView("UTF-16LE"),
        QLatin1StringView("UTF-16BE"), QLatin1StringView("UTF-32"),   QLatin1StringView("UTF-32LE"),
        QLatin1StringView("UTF-32BE"), QLatin1StringView("US-ASCII"), QLatin1StringView("ISO-8859-1"),
    };
    for (const QLatin1StringView name : kReadable)
        if (declared.compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// Surrogates come in pairs, high then low, as the binary reader requires too.
bool validUtf16(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
        else if (text[i].isSurrogate()) return false;
    }
    return true;
}

class XmlReader {
public:
    explicit XmlReader(QByteArrayView bytes) : m_xml(bytes.toByteArray()) {}

    std::expected<PropertyList::Dictionary, PropertyListError> read()
    {
        if (!nextElement(u"plist")) return failure(QStringLiteral("no <plist> element"));
        if (!nextElement(u"dict")) return failure(QStringLiteral("the top object is not a dictionary"));

        PropertyList::Dictionary entries;
        for (;;) {
            if (!nextTag()) return failure(QStringLiteral("unfinished dictionary"));
            if (m_xml.isEndElement()) break;  // </dict>
            if (m_xml.name() != u"key") return failure(QStringLiteral("a dictionary entry does not start with <key>"));
            const auto key = elementText();
            if (!key) return std::unexpected(key.error());
            const QString& k = *key;
            if (entries.contains(k)) return refuseXml(QStringLiteral("a dictionary key appears twice"));
            if (!nextTag() || !m_xml.isStartElement()) return failure(QStringLiteral("a key without a value"));
            auto value = scalar();
            if (!value) return std::unexpected(value.error());
            entries.insert(k, std::move(*value));
        }
        if (!nextTag() || !m_xml.isEndElement()) return failure(QStringLiteral("more than one object in <plist>"));
        while (!m_xml.atEnd()) {
            m_xml.readNext();
            if (m_xml.isStartElement() || (m_xml.isCharacters() && !m_xml.isWhitespace()))
                return failure(QStringLiteral("content after the property list"));
        }
        if (m_xml.hasError()) return failure(QStringLiteral("not well-formed"));
        return entries;
    }

private:
    // The XML reader's own error when it has one, else `description`.
    std::unexpected<PropertyListError> failure(QString description) const
    {
        if (m_xml.hasError()) return refuseXml(m_xml.errorString());
        if (m_declaresEntities) return refuseXml(QStringLiteral("entity declarations are not read"));
        if (m_unreadableEncoding) return refuseXml(QStringLiteral("the encoding ") + *m_unreadableEncoding + QStringLiteral(" is not read"));
        return refuseXml(std::move(description));
    }

    // Moves to the next start or end tag, past white space, comments, processing instructions and
    // the document type; false at other text, at the end or on an error.
    bool nextTag()
    {
        while (!m_xml.atEnd()) {
            switch (m_xml.readNext()) {
            case QXmlStreamReader::StartElement:
            case QXmlStreamReader::EndElement: return true;
            case QXmlStreamReader::Characters:
                if (!m_xml.isWhitespace()) return false;
                break;
            case QXmlStreamReader::StartDocument:
                // Checked before any text is decoded in it.
                if (!readableXmlEncoding(m_xml.documentEncoding())) {
                    m_unreadableEncoding = m_xml.documentEncoding().toString();
                    return false;
                }
                break;
            case QXmlStreamReader::DTD:
                // Property lists declare no entities; one that does (an external one would read as
                // nothing) is not ours.
                if (!m_xml.entityDeclarations().isEmpty()) {
                    m_declaresEntities = true;
                    return false;
                }
                break;
            case QXmlStreamReader::EntityReference:  // an entity the document did not declare
            case QXmlStreamReader::Invalid: return false;
            default: break;
            }
        }
        return false;
    }

    bool nextElement(QStringView name) { return nextTag() && m_xml.isStartElement() && m_xml.name() == name; }

    // The text of the element just started, up to its end tag. Entities the document declares
    // are expanded by the XML reader; a reference it left unresolved, an element inside and
    // U+0000 are refused.
    std::expected<QString, PropertyListError> elementText()
    {
        QString text;
        for (;;) {
            switch (m_xml.readNext()) {
            case QXmlStreamReader::Characters: text += m_xml.text(); break;
            case QXmlStreamReader::EndElement:
                if (text.contains(QChar(0))) return refuseXml(QStringLiteral("a text holds U+0000"));
                if (!validUtf16(text)) return refuseXml(QStringLiteral("a text holds a lone surrogate"));
                return text;
            case QXmlStreamReader::Comment:
            case QXmlStreamReader::ProcessingInstruction: break;
            case QXmlStreamReader::StartElement: return refuseXml(QStringLiteral("an element inside a key or value"));
            case QXmlStreamReader::EntityReference: return refuseXml(QStringLiteral("an entity that is not declared"));
            default: return failure(QStringLiteral("unfinished element"));
            }
        }
    }

    std::expected<XmlValue, PropertyListError> scalar()
    {
        const QString name = m_xml.name().toString();
        if (name == u"dict" || name == u"array") return refuseXml(QStringLiteral("containers inside the dictionary are not read"));
        if (name == u"date") return refuseXml(QStringLiteral("dates are not read"));
        const bool boolean = name == u"true" || name == u"false";
        if (!boolean && name != u"integer" && name != u"real" && name != u"data" && name != u"string")
            return refuseXml(QStringLiteral("unknown element <") + name + u'>');
        const auto text = elementText();
        if (!text) return std::unexpected(text.error());
        if (boolean) {
            if (!text->isEmpty()) return refuseXml(QStringLiteral("a Boolean with content"));
            return name == u"true";
        }
        if (name == u"integer") return integerOf(*text);
        if (name == u"real") return realOf(*text);
        if (name == u"data") return dataOf(*text);
        return *text;
    }

    QXmlStreamReader m_xml;
    bool m_declaresEntities = false;
    std::optional<QString> m_unreadableEncoding;
};

}  // namespace

std::expected<PropertyList::Dictionary, PropertyListError> readXmlPropertyList(QByteArrayView bytes)
{
    if (bytes.size() > PropertyList::maxBytes) return refuseXml(QStringLiteral("too large"));
    return XmlReader(bytes).read();
}

}  // namespace pennrook::platform
