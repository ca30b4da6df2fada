/*
 * Converts the price cache between memory and its JSON form, with the fetch time stored as seconds
 * from one epoch that both directions share, so a saved time reads back as the same moment.
 */
#include "model/assets/PriceCacheFile.h"

#include "platform/JsonReader.h"
#include "platform/JsonWriter.h"

#include <cmath>

namespace pennrook::model::assets {

QDateTime priceReferenceDate() { return QDateTime(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc()); }

std::expected<PriceCacheFile, DecodeError> PriceCacheFile::decode(const JsonReader& reader)
{
    platform::JsonObjectReader o(reader);
    PriceCacheFile f;
    f.quotes = o.required<QMap<QString, Quote>>("quotes");
    // Rounding to whole milliseconds keeps a binary fraction from cutting one off; 1.5 seconds
    // lands 1500 ms past the epoch.
    if (const auto seconds = o.optional<double>("fetchedAt"))
        f.fetchedAt = priceReferenceDate().addMSecs(qint64(std::llround(*seconds * 1000.0)));
    f.ignored = o.required<QMap<QString, QString>>("ignored");
    return o.finish(std::move(f));
}

void PriceCacheFile::encode(JsonWriter& w) const
{
    w.beginObject();
    w.field("quotes", quotes);
    if (fetchedAt) w.field("fetchedAt", double(priceReferenceDate().msecsTo(*fetchedAt)) / 1000.0);
    w.field("ignored", ignored);
    w.endObject();
}

}  // namespace pennrook::model::assets
