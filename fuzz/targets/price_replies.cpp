// The price server's replies as the price service reads them: the first byte picks the reply to
// "/api/prices" (quotes), "/api/prices/history" (a symbol's days) or "/api/instruments/search"; the
// rest is its body. What a reply brings goes where the app puts it: quotes into the price cache,
// which must write and read back unchanged, and into the value of a holding, which is a finite
// amount or none; a history into the chart's band and the exchange-rate history; a hit into the
// asset form.

#include "FuzzSupport.h"
#include "JsonRoundTrip.h"

#include "currency/FxHistoryData.h"
#include "model/assets/AssetForm.h"
#include "model/assets/HoldingDetail.h"
#include "model/assets/PriceCacheFile.h"
#include "model/assets/PriceReplies.h"
#include "model/assets/Valuation.h"

#include <cmath>

using namespace pennrook;
namespace assets = model::assets;

namespace PENNROOK_FUZZ_FILE {

using fuzz::decodedOrExplained;

void takeQuotes(const QByteArray& body)
{
    const auto reply = decodedOrExplained<assets::QuotesResponse>(body);
    if (!reply) return;
    assets::PriceCacheFile cache;
    for (const assets::Quote& quote : reply->quotes) cache.quotes.insert(quote.symbol, quote);
    PENNROOK_FUZZ_CHECK(fuzz::writesAndReadsBack(cache));
    // A holding of ten units of every instrument quoted, valued as the price review values it.
    for (const assets::Quote& quote : std::as_const(cache.quotes)) {
        model::Asset asset;
        asset.id = QStringLiteral("a1");
        asset.name = QStringLiteral("Holding");
        asset.category = QStringLiteral("investment");
        asset.instrument = model::AssetInstrument{};
        asset.instrument->kind = quote.kind;
        asset.instrument->symbol = quote.symbol;
        asset.units = 10;
        asset.pricing = model::AssetPricingMode::automatic;
        const auto valuation = assets::assetValuation(asset, cache.quotes, {}, u"2026-03-05", QStringLiteral("IDR"));
        if (!valuation) continue;
        PENNROOK_FUZZ_CHECK(std::isfinite(valuation->value) && std::isfinite(valuation->price));
        PENNROOK_FUZZ_CHECK(std::isfinite(valuation->fxRate) && valuation->fxRate > 0);
    }
}

void takeHistory(const QByteArray& body)
{
    const auto reply = decodedOrExplained<assets::PriceHistoryResponse>(body);
    if (!reply) return;
    const assets::PriceChartScale scale = assets::priceChartScale(reply->points);
    PENNROOK_FUZZ_CHECK(scale.lastIndex >= 1 && scale.lower() <= scale.upper());
    // The same days as a currency's history (as the rate history asks for "fx:" symbols).
    QList<currency::FxHistoryPoint> points;
    for (const assets::PriceHistoryPoint& p : reply->points) points.append({p.date, p.price});
    currency::FxHistoryData history;
    (void)history.addPoints(QStringLiteral("USD"), points);
    PENNROOK_FUZZ_CHECK(fuzz::writesAndReadsBack(history));
    const auto days = history.dayLists();
    for (auto it = days.cbegin(); it != days.cend(); ++it)
        for (qsizetype i = 0; i < it->size(); ++i) {
            PENNROOK_FUZZ_CHECK(std::isfinite(it->at(i).rate) && it->at(i).rate > 0);
            PENNROOK_FUZZ_CHECK(i == 0 || it->at(i - 1).date < it->at(i).date);
        }
}

void takeHits(const QByteArray& body)
{
    const auto reply = decodedOrExplained<assets::InstrumentSearchResponse>(body);
    if (!reply) return;
    for (const assets::InstrumentHit& hit : reply->hits) {
        PENNROOK_FUZZ_CHECK(hit.identity().startsWith(hit.symbol));
        // Picking the hit fills the form with its instrument and never leaves the category blank.
        assets::AssetDraft draft;
        assets::applyPickedHit(draft, hit, [] { return QStringLiteral("00000000-0000-0000-0000-000000000001"); });
        PENNROOK_FUZZ_CHECK(draft.instrument.has_value() && !draft.category.isEmpty());
        PENNROOK_FUZZ_CHECK(draft.instrument->symbol == hit.symbol || draft.instrument->symbol.startsWith(u"fund:manual:"));
    }
}

}  // namespace PENNROOK_FUZZ_FILE

PENNROOK_FUZZ_TARGET(price_replies)(const uint8_t* data, size_t size)
{
    using namespace PENNROOK_FUZZ_FILE;
    fuzz::initialize();
    if (size == 0) return 0;
    const QByteArray body = fuzz::bytesOf(data + 1, size - 1);
    switch (data[0] % 3) {
    case 0: takeQuotes(body); break;
    case 1: takeHistory(body); break;
    case 2: takeHits(body); break;
    }
    return 0;
}
