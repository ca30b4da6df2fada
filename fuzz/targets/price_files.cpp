// The price files kept on this computer, as the price service and the rate history read them at
// start: the first byte picks "prices.json" (the quote cache), "fx-history.json" (daily rates) or
// "price-dismissals.json"; the rest is the file. What decodes writes and reads back unchanged; the
// rates taken from it are finite and above zero, and a history's days are in order.

#include "FuzzSupport.h"
#include "platform/JsonReader.h"
#include "JsonRoundTrip.h"

#include "currency/FxHistoryData.h"
#include "model/assets/PriceCacheFile.h"
#include "store/prices/PriceFiles.h"

#include <cmath>

using namespace pennrook;

namespace PENNROOK_FUZZ_FILE {

void readQuoteCache(const QByteArray& bytes)
{
    const auto file = platform::decodeJson<model::assets::PriceCacheFile>(bytes);
    if (!file) return;
    PENNROOK_FUZZ_CHECK(fuzz::writesAndReadsBack(*file));
    // As the price service hands the exchange-rate quotes on.
    currency::FxQuoteMap fx;
    for (const auto& quote : file->quotes)
        if (quote.symbol.startsWith(QLatin1String("fx:"))) fx.insert(quote.symbol, {quote.price, quote.status});
    for (const double rate : currency::todayRates(fx)) PENNROOK_FUZZ_CHECK(std::isfinite(rate) && rate > 0);
}

void readRateHistory(const QByteArray& bytes)
{
    const auto history = platform::decodeJson<currency::FxHistoryData>(bytes);
    if (!history) return;
    PENNROOK_FUZZ_CHECK(fuzz::writesAndReadsBack(*history));
    const auto days = history->dayLists();
    for (auto it = days.cbegin(); it != days.cend(); ++it)
        for (qsizetype i = 0; i < it->size(); ++i) {
            const currency::FxDay& day = it->at(i);
            PENNROOK_FUZZ_CHECK(std::isfinite(day.rate) && day.rate > 0);
            PENNROOK_FUZZ_CHECK(i == 0 || it->at(i - 1).date < day.date);
        }
}

void readDismissals(const QByteArray& bytes)
{
    if (const auto dismissals = platform::decodeJson<store::PriceDismissals>(bytes))
        PENNROOK_FUZZ_CHECK(fuzz::writesAndReadsBack(*dismissals));
}

}  // namespace PENNROOK_FUZZ_FILE

PENNROOK_FUZZ_TARGET(price_files)(const uint8_t* data, size_t size)
{
    using namespace PENNROOK_FUZZ_FILE;
    fuzz::initialize();
    if (size == 0) return 0;
    const QByteArray bytes = fuzz::bytesOf(data + 1, size - 1);
    switch (data[0] % 3) {
    case 0: readQuoteCache(bytes); break;
    case 1: readRateHistory(bytes); break;
    case 2: readDismissals(bytes); break;
    }
    return 0;
}
