#pragma once

#include "model/importing/CSVReading.h"
#include "model/document/SpendingEntry.h"

#include <QtCore/QMap>

namespace pennrook::currency {
struct FxRates;
}
namespace pennrook::model {
struct AppData;
}

// Giving a read CSV table's columns their meaning and turning its rows into spending entries.
namespace pennrook::model::importing {

// The field keys a column can be mapped to, in the order they are suggested.
const QStringList& fieldKeys();
// Per field key, the normalized header names that suggest it, best first.
const QList<std::pair<QString, QStringList>>& headerAliases();

// How the user says the file is to be read.
struct CSVOptions {
    QMap<QString, int> columns;  // field key -> column index; an absent key is not mapped
    QString dateOrder;           // "ymd", "mdy", or day first for anything else
    QString decimal;             // "." (groups of ","), or "," (groups of ".") for anything else
    QString currency;            // of rows without a currency cell
    double rate = 0;             // IDR per unit of `currency` when no rate is known for it
    QString main;                // the display currency when the options were made
    bool operator==(const CSVOptions&) const = default;
};

// The entries a table makes, and the rows it left out.
struct CSVPreview {
    QList<SpendingEntry> entries;
    int transfers = 0;
    int duplicates = 0;
};

// The columns named by their headers, and the date order and decimal mark the file's own cells use
// (see `suggestedDateOrder`, `suggestedDecimal`).
CSVOptions suggestedOptions(const CSVTable& table, const QString& mainCode);

// The date order under which the most date cells of the first rows read: day first before month
// first when both read as many ("03/04/2025"), year first when every date begins with its year.
QString suggestedDateOrder(const CSVTable& table, const QMap<QString, int>& columns);
// The decimal mark under which the most amount cells of the first rows read. When both read as
// many, a mark followed by exactly three digits is taken for grouping: "125.000" is 125,000 (a
// money amount of three decimals is rare), "1,000" is 1,000; with neither, ".".
QString suggestedDecimal(const CSVTable& table, const QMap<QString, int>& columns);

// What one choice of a format makes of the file: a cell of the mapped column (the first whose
// readings differ between the choices, else the first that is not empty) and its reading under the
// choice; none when nothing is mapped or no cell is filled.
struct DateSample {
    QString cell;
    std::optional<QString> day;  // "yyyy-MM-dd"; none when the cell does not read
};
struct AmountSample {
    QString cell;
    std::optional<double> amount;  // none when the cell does not read
};
std::optional<DateSample> dateSample(const CSVTable& table, const QMap<QString, int>& columns, const QString& dateOrder);
std::optional<AmountSample> amountSample(const CSVTable& table, const QMap<QString, int>& columns, const QString& decimal);

// Only "a"-"z" and "0"-"9" of the text, in order; callers lower-case first.
QString normalizedHeader(QStringView text);

// The trimmed cell of the column mapped to `key`, or empty text.
QString field(const QString& key, const QMap<QString, int>& columns, const QStringList& row);

// An amount cell in the chosen style: grouping in threes only, at most six decimals, "(…)" for a
// negative. Currency signs and letters are refused, never skipped.
std::expected<double, CSVFailure> parseAmount(QStringView cell, const QString& decimal);

// "yyyy-MM-dd" of a date cell: year-first dates in any order, else day or month first as chosen.
// Only real calendar days of 1900 to 2200.
std::expected<QString, CSVFailure> parseDate(QStringView cell, const QString& dateOrder);

// 16 lower-case hexadecimal digits of 64-bit FNV-1a over the length-prefixed parts.
QString entryId(const QStringList& parts);

// The new entries of a table. The first row that cannot be read fails the whole preview with its
// row number (the header is row 1). `rates` is one copy of the shared rates for the whole run.
std::expected<CSVPreview, CSVFailure> preview(const CSVTable& table, const CSVOptions& options,
                                              const QList<SpendingEntry>& existing, const pennrook::currency::FxRates& rates);

// The document with the entries it does not hold yet appended, and their category and subcategory
// names added to the custom lists, built-in keys as well as the user's own names.
AppData merge(const QList<SpendingEntry>& entries, const AppData& document);

}  // namespace pennrook::model::importing
