#pragma once

#include "model/assets/PriceRecords.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

// The bodies of the price endpoints: "/api/prices", "/api/prices/history" and
// "/api/instruments/search". Unknown keys are skipped; a required key missing anywhere fails the
// whole reply.
namespace pennrook::model::assets {

// The body of a forced full refresh: {"symbols": [...]}.
struct PriceRefreshBody {
    QStringList symbols;
    void encode(JsonWriter& writer) const;
};

// {"quotes": [quote, ...]}; one malformed quote fails the whole reply.
struct QuotesResponse {
    QList<Quote> quotes;
    static std::expected<QuotesResponse, DecodeError> decode(const JsonReader& reader);
};

// One day of a symbol's price history; the date is kept as the server wrote it.
struct PriceHistoryPoint {
    QString date;
    double price = 0;
    static std::expected<PriceHistoryPoint, DecodeError> decode(const JsonReader& reader);
    bool operator==(const PriceHistoryPoint&) const = default;
};
// {"points": [{date, price}, ...]}
struct PriceHistoryResponse {
    QList<PriceHistoryPoint> points;
    static std::expected<PriceHistoryResponse, DecodeError> decode(const JsonReader& reader);
};

// One market instrument found by a search. Its identity in lists is symbol, "|" and name.
struct InstrumentHit {
    QString symbol;
    InstrumentKind kind = InstrumentKind::stockId;
    QString name;
    QString detail;
    std::optional<QString> currency;
    std::optional<QString> unit;
    std::optional<double> price;

    QString identity() const { return symbol + u'|' + name; }
    static std::expected<InstrumentHit, DecodeError> decode(const JsonReader& reader);
    bool operator==(const InstrumentHit&) const = default;
};
// {"hits": [hit, ...]}
struct InstrumentSearchResponse {
    QList<InstrumentHit> hits;
    static std::expected<InstrumentSearchResponse, DecodeError> decode(const JsonReader& reader);
};

}  // namespace pennrook::model::assets
