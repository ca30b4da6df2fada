/*
 * Reads, writes and extends the stored daily rates, and turns them and the current quotes into the
 * tables the shared rates use. Live quotes enter through record() and may replace the day's rate,
 * while fetched points enter through addPoints() and only fill gaps. Both report whether anything
 * changed. Day keys sort as text, and dayLists() relies on that to produce ordered lists.
 */
#include "currency/FxHistoryData.h"
#include "platform/JsonReader.h"

#include <cmath>
#include <iterator>

namespace pennrook::currency {

namespace {

// The prefix is matched in lower case only, though the code after it may be in either case.
bool isFxSymbol(const QString& symbol) { return symbol.startsWith(QLatin1String("fx:")); }

}  // namespace

namespace {

// Every currency's days. A rate beyond the double range (which no file can hold, and no read takes)
// is dropped as an unusable rate of that day only: the rest of the history stays.
struct FxDayRatesCodec {
    using Days = QMap<QString, double>;
    static std::expected<QMap<QString, Days>, platform::DecodeError> decode(const platform::JsonReader& r)
    {
        if (!r.isObject()) return std::unexpected(r.typeError("an object"));
        QMap<QString, Days> out;
        // The member callbacks return nothing, so the first error is kept here and later calls
        // return at once.
        std::optional<platform::DecodeError> failure;
        r.forEachMember([&](std::string_view code, const platform::JsonReader& days) {
            if (failure) return;
            if (!days.isObject()) {
                failure = days.typeError("an object");
                return;
            }
            // The entry is made before its rates are read, so a code whose rates are all dropped
            // stays with an empty map.
            Days& kept = out[QString::fromUtf8(code.data(), qsizetype(code.size()))];
            days.forEachMember([&](std::string_view day, const platform::JsonReader& rate) {
                if (failure) return;
                if (!rate.isNumber()) {
                    failure = rate.typeError("a number");
                    return;
                }
                if (const auto value = rate.toDouble()) kept.insert(QString::fromUtf8(day.data(), qsizetype(day.size())), *value);
            });
        });
        if (failure) return std::unexpected(std::move(*failure));
        return out;
    }
};

}  // namespace

std::expected<FxHistoryData, platform::DecodeError> FxHistoryData::decode(const platform::JsonReader& reader)
{
    platform::JsonObjectReader o(reader);
    FxHistoryData d;
    d.rates = o.required<QMap<QString, QMap<QString, double>>, FxDayRatesCodec>("rates");
    d.fetchedOn = o.required<QMap<QString, QString>>("fetchedOn");
    return o.finish(std::move(d));
}

void FxHistoryData::encode(platform::JsonWriter& w) const
{
    w.beginObject();
    w.field("rates", rates);
    w.field("fetchedOn", fetchedOn);
    w.endObject();
}

bool FxHistoryData::record(const FxQuoteMap& quotes, const QString& day)
{
    bool changed = false;
    for (auto it = quotes.cbegin(); it != quotes.cend(); ++it) {
        if (!isFxSymbol(it.key())) continue;
        if (!it->price || !isUsableRate(*it->price)) continue;
        const QString code = it.key().mid(3).toUpper();
        QMap<QString, double>& days = rates[code];
        const auto held = days.constFind(day);
        // An equal price is skipped so that repeating the same quotes returns false. A first quote
        // "fx:usd" of 16000 sets the USD rate for `day`; a later 16100 replaces it and returns
        // true.
        if (held != days.cend() && *held == *it->price) continue;
        days.insert(day, *it->price);
        changed = true;
    }
    return changed;
}

// `code` becomes the key exactly as given, while record() and the lookups in FxRates use upper
// case, so pass it in upper case. When two points fall on the same day, the first usable one
// stays.
bool FxHistoryData::addPoints(const QString& code, const QList<FxHistoryPoint>& points)
{
    bool changed = false;
    for (const FxHistoryPoint& p : points) {
        if (!isUsableRate(p.price)) continue;
        const QString day = p.date.left(10);
        // Looked up with constFind first, because `rates[code]` would create an empty entry even
        // for a point that is then skipped.
        const auto held = rates.constFind(code);
        if (held != rates.cend() && held->contains(day)) continue;
        rates[code].insert(day, p.price);
        changed = true;
    }
    return changed;
}

QHash<QString, QList<FxDay>> FxHistoryData::dayLists() const
{
    QHash<QString, QList<FxDay>> out;
    out.reserve(rates.size());
    for (auto it = rates.cbegin(); it != rates.cend(); ++it) {
        QList<FxDay> list;
        list.reserve(it->size());
        // A QMap walks its days in ascending text order, which is date order for day keys.
        for (auto d = it->cbegin(); d != it->cend(); ++d)
            if (isUsableRate(*d)) list.append(FxDay{d.key(), *d});
        // A code without a usable rate still gets an empty list, which the lookups in FxRates
        // treat as no history.
        out.insert(it.key(), std::move(list));
    }
    return out;
}

// Applies the same tests as record(), so a quote left out of the history is left out here too.
QHash<QString, double> todayRates(const FxQuoteMap& quotes)
{
    QHash<QString, double> out;
    for (auto it = quotes.cbegin(); it != quotes.cend(); ++it)
        if (isFxSymbol(it.key()) && it->price && isUsableRate(*it->price)) out.insert(it.key().mid(3).toUpper(), *it->price);
    return out;
}

}  // namespace pennrook::currency
