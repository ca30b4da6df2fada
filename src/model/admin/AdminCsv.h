#pragma once

#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>

// The console's CSV exports. Every field is quoted, and a field that a spreadsheet would take for a
// formula (its first non-blank character is "=", "+", "-" or "@") gets an apostrophe in front, since
// country names, app titles and user texts come from servers and their users. A column the caller
// declares numeric is spared the apostrophe only for a field that really is a number, so "-12.5"
// stays a number there while "=cmd" in the same column is still guarded.
namespace pennrook::model::admin {

// One line, without its line end.
QString csvRow(const QStringList& fields, const QSet<int>& numericColumns = {});

// The header line (always guarded), then one line per row, each ended by CR LF.
QString csvDocument(const QStringList& header, const QList<QStringList>& rows, const QSet<int>& numericColumns = {});

}  // namespace pennrook::model::admin
