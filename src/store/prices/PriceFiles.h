#pragma once

#include "platform/JsonCodec.h"

#include <QtCore/QByteArray>
#include <QtCore/QMap>
#include <QtCore/QString>

#include <optional>

namespace pennrook::store {

// "price-dismissals.json", the per-account file of the price changes the user dismissed.
struct PriceDismissals {
    QMap<QString, QString> ignored;
    static std::expected<PriceDismissals, platform::DecodeError> decode(const platform::JsonReader& reader);
    void encode(platform::JsonWriter& w) const;
    bool operator==(const PriceDismissals&) const = default;
};

// The bytes of one of the price files ("prices.json", "fx-history.json", "price-dismissals.json");
// none when there is no such file (or no path). A file that is there but cannot be read is set
// aside as the cache file is: the next save would replace it.
std::optional<QByteArray> readPriceFile(const QString& path);

// Sets aside a price file whose bytes did not decode, for the same reason: what it still holds (the
// user's dismissals, days of rates) can be recovered by hand, and the next save starts afresh.
void setAsideDamagedPriceFile(const QString& path);

// The file's decoded content; none when there is no file, or when it was damaged and went aside.
template <class T>
std::optional<T> readPriceFileAs(const QString& path)
{
    const auto bytes = readPriceFile(path);
    if (!bytes) return std::nullopt;
    auto decoded = platform::decodeJson<T>(*bytes);
    if (!decoded) {
        setAsideDamagedPriceFile(path);
        return std::nullopt;
    }
    return std::move(*decoded);
}

}  // namespace pennrook::store
