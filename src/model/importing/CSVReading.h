#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUuid>

#include <expected>

class QByteArray;

// Reading a CSV file of spending entries into a table of text cells. What the columns mean is the
// mapping's business (CSVMapping.h).
namespace pennrook::model::importing {

// The one failure of reading and mapping a CSV file. The message is a fixed English text that the
// data-transfer section shows as it stands.
struct CSVFailure {
    QString message;
    bool operator==(const CSVFailure&) const = default;
};

// A read file: trimmed, non-empty headers (at least two) and the data rows in file order, each
// exactly as wide as the header, cells as split (not trimmed).
struct CSVTable {
    QUuid id;  // new on every read, so reading the same file twice presents the sheet again
    QStringList headers;
    QList<QStringList> rows;
};

inline constexpr qsizetype kLargestCSVFileBytes = 10'485'760;
// Header included.
inline constexpr qsizetype kLargestCSVRowCount = 50'001;

// Decodes the bytes (UTF-8, or UTF-16 after its byte-order mark), picks the delimiter ("," ";" or
// tab, or the one a "sep=" first line names), splits, and checks every row against the header.
std::expected<CSVTable, CSVFailure> read(const QByteArray& data);

// Splits decoded text at one delimiter with strict quoting: a quote opens a field only as its first
// character, and after the closing quote only spaces and tabs may come before the next delimiter or
// line end. Rows whose cells are all blank are dropped.
std::expected<QList<QStringList>, CSVFailure> splitRows(QStringView text, QChar delimiter);

}  // namespace pennrook::model::importing
