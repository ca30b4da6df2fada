#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace pennrook::currency {

// The number of colours in the shared palette that marks currencies.
inline constexpr int kCurrencyPaletteSize = 8;

// A stable colour place for each code: nothing (the neutral ink) for the main currency; otherwise
// the place of the code in a list that starts with the pool (the user's currencies, without the
// main one) and goes on with the other codes in order, modulo the palette's size. So a currency
// keeps its colour wherever it appears as long as the user's list does not change.
QList<std::optional<int>> currencyColorSlots(const QStringList& codes, const QStringList& pool, const QString& main);

// The card colours of the holdings sheet, one "#RRGGBB" for both appearances.
const QStringList& currencyPalette();

}  // namespace pennrook::currency
