#include "platform/BinaryPropertyListReader.h"

#include <QtCore/QHash>

#include <bit>
#include <cstring>
#include <limits>

namespace pennrook::platform {

namespace {

// The layout: an 8-byte header, the objects, a table of their offsets, and a 32-byte trailer
// (6 unused bytes, the size of an offset, the size of an object reference, then three 8-byte
// big-endian numbers: the object count, the top object and where the offset table starts).
constexpr quint64 kHeaderSize = 8;
constexpr quint64 kTrailerSize = 32;

// Object markers, by their high four bits.
enum Marker : quint8 {
    singleton = 0x0,  // 0x00 null, 0x08 false, 0x09 true, 0x0F fill
    integer = 0x1,
    real = 0x2,
    date = 0x3,
    data = 0x4,
    asciiString = 0x5,
    utf16String = 0x6,
    uid = 0x8,
    array = 0xA,
    set = 0xC,
    dictionary = 0xD,
};

using Value = PropertyList::Value;

std::unexpected<PropertyListError> refuse(QString description)
{
    return std::unexpected(PropertyListError{QStringLiteral("Binary property list: ") + description});
}

class Reader {
public:
    explicit Reader(QByteArrayView bytes) : m_bytes(bytes) {}

    std::expected<PropertyList::Dictionary, PropertyListError> read()
    {
        const quint64 size = quint64(m_bytes.size());
        if (size < kHeaderSize + 1 + 1 + kTrailerSize) return refuse(QStringLiteral("too short"));
        if (std::memcmp(m_bytes.data(), "bplist00", kHeaderSize) != 0)
            return refuse(QStringLiteral("not the \"bplist00\" form"));

        const quint64 trailer = size - kTrailerSize;
        m_offsetSize = int(byteAt(trailer + 6));
        m_refSize = int(byteAt(trailer + 7));
        const quint64 objectCount = bigEndian(trailer + 8, 8);
        const quint64 topObject = bigEndian(trailer + 16, 8);
        m_offsetTable = bigEndian(trailer + 24, 8);
        if (m_offsetSize < 1 || m_offsetSize > 8 || m_refSize < 1 || m_refSize > 8)
            return refuse(QStringLiteral("offset or reference size out of range"));
        if (m_offsetTable < kHeaderSize + 1 || m_offsetTable >= trailer)
            return refuse(QStringLiteral("offset table outside the file"));
        // Written this way round so that a huge count cannot overflow the product.
        if (objectCount == 0 || objectCount > (trailer - m_offsetTable) / quint64(m_offsetSize))
            return refuse(QStringLiteral("object count does not fit the offset table"));
        m_objectCount = objectCount;
        if (topObject >= objectCount) return refuse(QStringLiteral("top object out of range"));

        const auto top = objectOffset(topObject);
        if (!top) return std::unexpected(top.error());
        return readDictionary(*top);
    }

private:
    quint8 byteAt(quint64 offset) const { return quint8(m_bytes[qsizetype(offset)]); }

    // `size` bytes at `offset`, which the caller has checked lie inside the file.
    quint64 bigEndian(quint64 offset, int size) const
    {
        quint64 v = 0;
        for (int i = 0; i < size; ++i) v = (v << 8) | byteAt(offset + quint64(i));
        return v;
    }

    // Whether `length` bytes from `offset` lie between the header and the offset table, where
    // objects live.
    bool inObjects(quint64 offset, quint64 length) const
    {
        return offset >= kHeaderSize && offset <= m_offsetTable && length <= m_offsetTable - offset;
    }

    std::expected<quint64, PropertyListError> objectOffset(quint64 ref) const
    {
        if (ref >= m_objectCount) return refuse(QStringLiteral("object reference out of range"));
        const quint64 offset = bigEndian(m_offsetTable + ref * quint64(m_offsetSize), m_offsetSize);
        if (!inObjects(offset, 1)) return refuse(QStringLiteral("object offset outside the objects"));
        return offset;
    }

    // The count of a data, text or container object at `offset`: its low four bits, or when they
    // are all set, the integer object that follows. Advances `offset` past what it read.
    std::expected<quint64, PropertyListError> countAt(quint64& offset) const
    {
        const quint8 low = byteAt(offset) & 0x0F;
        ++offset;
        if (low != 0x0F) return low;
        if (!inObjects(offset, 1)) return refuse(QStringLiteral("count outside the objects"));
        const quint8 marker = byteAt(offset);
        if (marker >> 4 != Marker::integer || (marker & 0x0F) > 3)
            return refuse(QStringLiteral("count is not a 1-, 2-, 4- or 8-byte integer"));
        const int size = 1 << (marker & 0x0F);
        if (!inObjects(offset + 1, quint64(size))) return refuse(QStringLiteral("count outside the objects"));
        const quint64 count = bigEndian(offset + 1, size);
        offset += 1 + quint64(size);
        return count;
    }

    std::expected<PropertyList::Dictionary, PropertyListError> readDictionary(quint64 offset)
    {
        if (byteAt(offset) >> 4 != Marker::dictionary) return refuse(QStringLiteral("the top object is not a dictionary"));
        const auto count = countAt(offset);
        if (!count) return std::unexpected(count.error());
        // Keys first, then values, one reference each.
        if (*count > m_offsetTable / quint64(2 * m_refSize) || !inObjects(offset, *count * quint64(2 * m_refSize)))
            return refuse(QStringLiteral("dictionary entries outside the objects"));

        PropertyList::Dictionary entries;
        const quint64 valuesOffset = offset + *count * quint64(m_refSize);
        for (quint64 i = 0; i < *count; ++i) {
            const quint64 keyRef = bigEndian(offset + i * quint64(m_refSize), m_refSize);
            const quint64 valueRef = bigEndian(valuesOffset + i * quint64(m_refSize), m_refSize);
            const auto key = scalar(keyRef);
            if (!key) return std::unexpected(key.error());
            const QString* text = std::get_if<QString>(&*key);
            if (!text) return refuse(QStringLiteral("a dictionary key is not a text"));
            if (entries.contains(*text)) return refuse(QStringLiteral("a dictionary key appears twice"));
            const auto value = scalar(valueRef);
            if (!value) return std::unexpected(value.error());
            entries.insert(*text, *value);
        }
        return entries;
    }

    // A key or value: decoded once per object, so a value shared by many entries is read once and
    // then shared (Qt's texts and bytes share their storage).
    std::expected<Value, PropertyListError> scalar(quint64 ref)
    {
        if (const auto it = m_decoded.constFind(ref); it != m_decoded.cend()) return *it;
        const auto offset = objectOffset(ref);
        if (!offset) return std::unexpected(offset.error());
        auto value = decodeScalar(*offset);
        if (value) m_decoded.insert(ref, *value);
        return value;
    }

    std::expected<Value, PropertyListError> decodeScalar(quint64 offset) const
    {
        const quint8 marker = byteAt(offset);
        const quint8 low = marker & 0x0F;
        switch (marker >> 4) {
        case Marker::singleton:
            if (marker == 0x08) return false;
            if (marker == 0x09) return true;
            return refuse(QStringLiteral("null and fill objects are not read"));
        case Marker::integer: return integerAt(offset + 1, low);
        case Marker::real: return realAt(offset + 1, low);
        case Marker::data: {
            const auto count = countAt(offset);
            if (!count) return std::unexpected(count.error());
            if (!inObjects(offset, *count)) return refuse(QStringLiteral("data outside the objects"));
            return QByteArray(m_bytes.data() + offset, qsizetype(*count));
        }
        case Marker::asciiString: {
            const auto count = countAt(offset);
            if (!count) return std::unexpected(count.error());
            if (!inObjects(offset, *count)) return refuse(QStringLiteral("text outside the objects"));
            const QByteArrayView text = m_bytes.sliced(qsizetype(offset), qsizetype(*count));
            for (const char c : text) {
                if (c == 0) return refuse(QStringLiteral("a text holds U+0000"));
                if (quint8(c) >= 0x80) return refuse(QStringLiteral("an ASCII text holds a byte above 127"));
            }
            return QString::fromLatin1(text);
        }
        case Marker::utf16String: {
            const auto count = countAt(offset);
            if (!count) return std::unexpected(count.error());
            if (*count > m_offsetTable / 2 || !inObjects(offset, *count * 2))
                return refuse(QStringLiteral("text outside the objects"));
            return utf16At(offset, qsizetype(*count));
        }
        case Marker::date: return refuse(QStringLiteral("dates are not read"));
        case Marker::uid: return refuse(QStringLiteral("uids are not read"));
        case Marker::array:
        case Marker::set:
        case Marker::dictionary: return refuse(QStringLiteral("containers inside the dictionary are not read"));
        default: return refuse(QStringLiteral("unknown object marker"));
        }
    }

    // Integers of 1, 2 and 4 bytes are unsigned, of 8 bytes signed; 16-byte ones are read when
    // they fit 64 signed bits (the high half only extends the sign).
    std::expected<Value, PropertyListError> integerAt(quint64 offset, quint8 sizeExponent) const
    {
        if (sizeExponent > 4) return refuse(QStringLiteral("integer size out of range"));
        const int size = 1 << sizeExponent;
        if (!inObjects(offset, quint64(size))) return refuse(QStringLiteral("integer outside the objects"));
        if (size < 16) return qint64(bigEndian(offset, size));
        const quint64 high = bigEndian(offset, 8);
        const qint64 low = qint64(bigEndian(offset + 8, 8));
        if (high != (low < 0 ? std::numeric_limits<quint64>::max() : 0))
            return refuse(QStringLiteral("integer beyond 64 signed bits"));
        return low;
    }

    std::expected<Value, PropertyListError> realAt(quint64 offset, quint8 sizeExponent) const
    {
        if (sizeExponent == 2 && inObjects(offset, 4))
            return double(std::bit_cast<float>(quint32(bigEndian(offset, 4))));
        if (sizeExponent == 3 && inObjects(offset, 8)) return std::bit_cast<double>(bigEndian(offset, 8));
        return refuse(QStringLiteral("real of a size other than 4 or 8 bytes, or outside the objects"));
    }

    std::expected<Value, PropertyListError> utf16At(quint64 offset, qsizetype units) const
    {
        QString text(units, Qt::Uninitialized);
        char16_t* out = reinterpret_cast<char16_t*>(text.data());
        for (qsizetype i = 0; i < units; ++i) {
            const char16_t unit = char16_t(bigEndian(offset + 2 * quint64(i), 2));
            if (unit == 0) return refuse(QStringLiteral("a text holds U+0000"));
            out[i] = unit;
        }
        // Surrogates must come in pairs, high then low.
        for (qsizetype i = 0; i < units; ++i) {
            if (QChar::isHighSurrogate(out[i]) && i + 1 < units && QChar::isLowSurrogate(out[i + 1])) ++i;
            else if (QChar::isSurrogate(out[i])) return refuse(QStringLiteral("a text holds a lone surrogate"));
        }
        return text;
    }

    QByteArrayView m_bytes;
    int m_offsetSize = 0;
    int m_refSize = 0;
    quint64 m_objectCount = 0;
    quint64 m_offsetTable = 0;
    QHash<quint64, Value> m_decoded;
};

}  // namespace

std::expected<PropertyList::Dictionary, PropertyListError> readBinaryPropertyList(QByteArrayView bytes)
{
    if (bytes.size() > PropertyList::maxBytes) return refuse(QStringLiteral("too large"));
    return Reader(bytes).read();
}

}  // namespace pennrook::platform
