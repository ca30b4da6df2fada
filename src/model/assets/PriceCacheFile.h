#pragma once

#include "model/assets/PriceRecords.h"

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QTimeZone>
#include <QtCore/QMap>

#include <optional>

namespace pennrook::model::assets {

// The price cache as it is stored: {"quotes": {symbol: quote}, "fetchedAt": seconds since
// 2001-01-01 00:00:00 UTC (only when known), "ignored": {asset id: token}}. The file is read whole:
// a missing "quotes" or "ignored", a wrong type or one malformed quote rejects all of it.
struct PriceCacheFile {
    QuoteMap quotes;
    std::optional<QDateTime> fetchedAt;
    QMap<QString, QString> ignored;

    static std::expected<PriceCacheFile, DecodeError> decode(const JsonReader& reader);
    void encode(JsonWriter& writer) const;
    bool operator==(const PriceCacheFile&) const = default;
};

// The reference date of the stored times.
QDateTime priceReferenceDate();

}  // namespace pennrook::model::assets
