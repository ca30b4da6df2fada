#pragma once

#include "platform/JsonReader.h"
#include "platform/JsonWriter.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <expected>
#include <optional>

// The currency the console shows its money in: rupiah as the servers report it, or US dollars at
// the last rate the product's server quoted. Amount texts are fixed to US English whatever the
// user's locale, as the console's texts are.
namespace pennrook::model::admin {

using platform::DecodeError;
using platform::JsonReader;
using platform::JsonWriter;

enum class AdminCurrency { idr, usd };
QString rawText(AdminCurrency currency);                          // "IDR", "USD"
std::optional<AdminCurrency> adminCurrencyFromRaw(const QString& raw);  // exactly those two
QString adminCurrencyName(AdminCurrency currency);                // "Indonesian Rupiah", "US Dollar"

// A quote of the product's server; the console's is "fx:USD" in rupiah.
struct AdminExchangeQuote {
    QString symbol;
    std::optional<double> price;
    QString currency;
    QString source;
    std::optional<QString> asOf;
    QString status;  // "ok", or "stale" for the last available price; anything else is unusable

    // Rupiah per dollar, when the quote is one and usable.
    std::optional<double> usdRate() const;

    static std::expected<AdminExchangeQuote, DecodeError> decode(const JsonReader& reader);
    void encode(JsonWriter& writer) const;
    bool operator==(const AdminExchangeQuote&) const = default;
};

struct AdminCurrencyDisplay {
    AdminCurrency currency = AdminCurrency::idr;
    std::optional<AdminExchangeQuote> quote;

    QString code() const { return rawText(currency); }
    // The amount in the display currency ("1,234,568", "$75.97"), with " IDR"/" USD" when asked;
    // "—" when it cannot be shown. An amount charged in the display currency itself keeps its
    // exact figure instead of going through rupiah and back.
    QString format(std::optional<double> amountIDR, bool showsCode = false, std::optional<double> originalAmount = {},
                   const std::optional<QString>& originalCurrency = {}) const;
    // For charts and exports: the amount in the display currency, or nothing.
    std::optional<double> convert(std::optional<double> amountIDR) const;
    // The export columns "display_currency", "fx_idr_per_usd", "fx_as_of".
    QStringList csvColumns() const;
    // Axis labels of a value already in the display currency: "1.2K", "$15M", "$0.25".
    QString formatCompact(double value) const;
    // An amount in the currency it was charged in, as the display currency shows it when it can.
    std::optional<QString> formatOriginal(std::optional<double> amount, const std::optional<QString>& currencyCode) const;

    bool operator==(const AdminCurrencyDisplay&) const = default;
};

// The shortest decimal text that reads back to the same number, whole numbers with ".0" (16250.0).
QString adminShortestDecimal(double value);

}  // namespace pennrook::model::admin
