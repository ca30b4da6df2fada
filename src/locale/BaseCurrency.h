#pragma once

#include <QtCore/QString>

namespace pennrook::locale {

// The currency every stored amount is kept in: the document's base, the display currency until the
// user picks another, and the currency the exchange rates are quoted against. Upper case.
const QString& baseCurrencyCode();

}  // namespace pennrook::locale
