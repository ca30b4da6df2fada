#pragma once

#include <QtCore/QString>
#include <QtCore/QStringView>

#include <optional>

// Typed numbers of the asset sheets: the editable text of a stored amount in the display currency
// and its reading back by the one reading of typed amounts, and the locale-free decimal reading of
// numbers found in outside text. Pure; any thread. The display rate (display-currency units per
// IDR) is handed in; 1 means no conversion.
namespace pennrook::model::assets {

// A number as an amount field shows it: plain digits, "." before up to 10 decimals, no grouping;
// empty when not finite.
QString decimalInputText(double value);

// A whole number without grouping ("1500000"); otherwise four decimals with trailing zeros removed
// down to two ("1.50", "2.125", "123.4568").
QString assetNumberText(double value);

// A stored IDR amount as the text of an input field in the display currency (four decimals at
// most when converted); empty for no amount or one that is not above zero.
QString displayRateText(std::optional<double> amount, double displayRate);

// A typed amount read back into IDR: the current amount unchanged while the text is exactly what
// `displayRateText` wrote for it (so a converted amount survives untouched); else the one reading
// of typed amounts (a plain number above zero) divided by the rate. Nothing for text that does not
// read; `amountTextIssue` says why.
std::optional<double> parseAmountText(const QString& text, std::optional<double> current, double displayRate);
std::optional<QString> amountTextIssue(const QString& text, std::optional<double> current, double displayRate);

// A number as C's strtod reads it in the POSIX locale, the whole text consumed: sign, exponent, "inf"
// accepted; nothing for an empty text or one that starts with a control blank (tab, line feed, ...).
std::optional<double> readPosixNumber(QStringView text);

// A decimal text found in outside text (a fund price read from a picture), read as one number in
// the C locale after every "," became "." and every space was removed: sign, exponent, "inf"
// accepted; the whole text must be used. "1.250,5" does not read. Never for what a user types.
std::optional<double> readDecimalText(QStringView text);

}  // namespace pennrook::model::assets
