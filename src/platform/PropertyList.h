#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QMap>
#include <QtCore/QString>

#include <optional>
#include <variant>

namespace pennrook::platform {

// Property lists, the format in which preference values travel in backups, read and written with
// libplist.
class PropertyList {
public:
    // A value of a dictionary entry. Kinds that preferences never hold (dates, lists, nested
    // dictionaries, uids) read as std::monostate.
    using Value = std::variant<std::monostate, bool, qint64, double, QString, QByteArray>;

    // Larger inputs are refused before parsing.
    static constexpr qsizetype maxBytes = 16 * 1024 * 1024;

    // Reads a property list of any form (binary or XML) whose top level is a dictionary; nothing
    // when the bytes are not one.
    static std::optional<QMap<QString, Value>> readDictionary(QByteArrayView bytes);

    // Writes a dictionary as a binary property list. std::monostate entries are left out.
    static QByteArray writeBinaryDictionary(const QMap<QString, Value>& entries);
};

}  // namespace pennrook::platform
