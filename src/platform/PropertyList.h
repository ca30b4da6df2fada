#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QMap>
#include <QtCore/QString>

#include <expected>
#include <variant>

namespace pennrook::platform {

// Why bytes were not read as a property list: one line for logs.
struct PropertyListError {
    QString description;

    QString message() const { return description; }
    bool operator==(const PropertyListError&) const = default;
};

// Property lists, the format in which preference values travel in backups.
//
// Backups come from outside, so they are read by our own strict readers of the one shape a
// preference has: a dictionary of text keys whose values are Booleans, integers, reals, texts or
// bytes. Anything else (dates, lists, nested dictionaries, uids, a text holding U+0000, a reference
// or length that points outside the file) is refused with the reason. They are written with libplist.
class PropertyList {
public:
    using Value = std::variant<bool, qint64, double, QString, QByteArray>;
    using Dictionary = QMap<QString, Value>;

    // Larger inputs are refused before parsing.
    static constexpr qsizetype maxBytes = 16 * 1024 * 1024;

    // Reads a property list in binary ("bplist00") or XML form whose top level is such a dictionary.
    static std::expected<Dictionary, PropertyListError> readDictionary(QByteArrayView bytes);

    // Writes a dictionary as a binary property list.
    static QByteArray writeBinaryDictionary(const Dictionary& entries);
};

}  // namespace pennrook::platform
