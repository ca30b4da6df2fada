#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

// Finding a fund's price per unit (NAV) in the text lines read from a picture of its price page.
// Pure; any thread.
namespace pennrook::model::assets {

// A price-like number token read with its separators worked out: "1.234,5678" and "1,234.5678" are
// 1234.5678, "1,234" and "1.234" are 1234, "12,5" is 12.5, "1.234.567" is 1234567. Nothing when
// the result is no number.
std::optional<double> parseNavNumber(const QString& token);

// The price-like numbers of one line in reading order. A number needs a "." or "," with one to
// four digits after the last one; dates ("16.12.2025", "2025.12.16", "16/12/25") are no numbers.
QList<double> navNumberCandidates(const QString& line);

// The NAV of a price page: the first number above 10 on a line labelled "NAV" or "NAB" (or on the
// line after it), else the first number from 100 up to 100,000 anywhere.
std::optional<double> extractNav(const QStringList& lines);

}  // namespace pennrook::model::assets
