#pragma once

#include "model/document/Asset.h"
#include "locale/AssetPhrases.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QTimeZone>

#include <optional>

// The small texts every asset screen shows: how long ago a price was taken, the unit word after a
// units amount, the units amount itself and a change in percent. Pure; any thread.
namespace pennrook::model::assets {

using PricingWords = locale::AssetPricingWords;

// Midnight UTC of a day key. Only the positions of year, month and day are read (the separators
// may be anything) and a month or day beyond its range rolls over: "2024-02-30" is 1 March 2024.
// Nothing for a text shorter than 10 characters or with a part that is no whole number.
std::optional<QDateTime> priceDayDate(QStringView key);
// The day of `priceDayDate`, read the same way.
std::optional<QDate> priceDay(QStringView key);

// How long ago a price time was: "never", "just now", "5 min ago", "today 09:05", "yesterday",
// "3 days ago" or a long date. A day key stands for local midnight of that day; any other text is
// read as an ISO 8601 date-time with a zone and is returned unchanged when it does not read.
QString priceUpdatedText(const std::optional<QString>& text, const PricingWords& words, const QDateTime& now,
                    const QTimeZone& zone = QTimeZone::systemTimeZone());

// The unit word after a units amount: the instrument's own unit, else by kind ("shares", "coins",
// "g", the fund word, the currency code of a currency holding); empty for bonds and deposits. A word
// takes the form the language's rules choose for `units` ("1 акция", "5 акций").
QString instrumentUnitLabel(const std::optional<AssetInstrument>& instrument, const PricingWords& words, double units);

// How many decimals a units amount has, 0 to 8.
int unitFractionDigits(double value);
// A units amount grouped with "," and exactly `digits` decimals; "-" when not finite, beyond 1e18,
// or with digits outside 0 to 8.
QString formatUnits(int digits, double value);
// A units amount with exactly the decimals it has.
QString formatUnits(double value);
// "+12.3%", "-7.0%", "+0.05%", "0.00%" for a percentage already multiplied by 100.
QString pricePercentText(double percent);

}  // namespace pennrook::model::assets
