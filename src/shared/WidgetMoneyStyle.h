#pragma once

#include "platform/JsonCodec.h"

#include <QtCore/QString>

#include <expected>
#include <optional>

namespace pennrook::platform {
class JsonWriter;
}

namespace pennrook::shared {

// How the widgets print amounts: the same texts on the desktop and in the application's preview.
// Digits are ASCII, "," groups thousands and "." separates decimals in every language; hiding
// amounts is the caller's business, these always print.
struct WidgetMoneyStyle {
    // Put before the digits (after a minus sign); empty when the user switched symbols off.
    QString symbol;
    bool showDecimals = true;
    // Base currency to display currency; absent means 1.
    std::optional<double> conversionRate;

    // "-Rp1,234,567.89": the converted amount, grouped, two decimals or whole units. "-" alone for
    // an amount that is not finite or reaches 9e18 once converted.
    QString format(double amount) const;
    // "Rp12.3K": the converted amount scaled to K, M or B with one decimal below 100 of the unit,
    // whole otherwise; `showDecimals` plays no part.
    QString compactFormat(double amount) const;

    bool operator==(const WidgetMoneyStyle&) const = default;

    static std::expected<WidgetMoneyStyle, platform::DecodeError> decode(const platform::JsonReader& reader);
    void encode(platform::JsonWriter& writer) const;
};

}  // namespace pennrook::shared
