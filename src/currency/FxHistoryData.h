#pragma once

#include "currency/FxQuotes.h"
#include "currency/FxRates.h"
#include "platform/JsonCodec.h"
#include "platform/JsonWriter.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>

#include <expected>

namespace pennrook::currency {

// One day of a currency's price history as the server sends it.
struct FxHistoryPoint {
    QString date;  // its first 10 characters are the day key
    double price = 0;
    bool operator==(const FxHistoryPoint&) const = default;
};

// The daily exchange-rate history: one rate (IDR per unit) per currency and day, and the day on
// which each currency's history was last fetched. Days are only ever added or overwritten by a
// newer quote of the same day; a fetched history never overwrites a day already known.
//
// Stored as "fx-history.json": {"rates": {code: {day: rate}}, "fetchedOn": {code: day}}, both
// required, written compact.
struct FxHistoryData {
    QMap<QString, QMap<QString, double>> rates;
    QMap<QString, QString> fetchedOn;

    static std::expected<FxHistoryData, platform::DecodeError> decode(const platform::JsonReader& reader);
    void encode(platform::JsonWriter& writer) const;
    bool operator==(const FxHistoryData&) const = default;

    // Today's "fx:" quotes recorded under `day` (a later price of the same day replaces the day's
    // rate). True when a rate changed.
    bool record(const FxQuoteMap& quotes, const QString& day);
    // The points of a fetched history of `code`, except those without a usable price and those of a
    // day already known. True when a rate was added.
    bool addPoints(const QString& code, const QList<FxHistoryPoint>& points);
    // Whether the history of `code` was fetched on `day` already.
    bool fetchedToday(const QString& code, const QString& day) const { return fetchedOn.value(code) == day; }

    // The rates as the shared rates hold their day lists (sorted, usable rates only).
    QHash<QString, QList<FxDay>> dayLists() const;
};

// Today's rates from the "fx:" quotes with a usable price: code (upper case) → IDR per unit.
QHash<QString, double> todayRates(const FxQuoteMap& quotes);

}  // namespace pennrook::currency
