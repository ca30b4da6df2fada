// The console's display currency: the price route's reply that brings the dollar quote, and the
// cached quote kept in the preferences (a file anyone can edit). The first byte picks the reader.
// What decodes is put through every amount text the console writes with it.

#include "FuzzSupport.h"
#include "platform/JsonReader.h"

#include "app/admin/AdminCurrencyStore.h"

#include <cmath>

using namespace pennrook;
using namespace pennrook::model::admin;

namespace PENNROOK_FUZZ_FILE {

void formatWith(const AdminExchangeQuote& quote)
{
    const AdminCurrencyDisplay dollars{AdminCurrency::usd, quote};
    for (double amount : {0.0, -1234.5, 1e18, std::nan("")}) {
        (void)dollars.format(amount, true);
        (void)dollars.formatCompact(amount);
        (void)dollars.formatOriginal(amount, QStringLiteral("USD"));
        const auto converted = dollars.convert(amount);
        PENNROOK_FUZZ_CHECK(!converted || quote.usdRate());
    }
    PENNROOK_FUZZ_CHECK(dollars.csvColumns().size() == 3);
}

}  // namespace PENNROOK_FUZZ_FILE

PENNROOK_FUZZ_TARGET(admin_currency)(const uint8_t* data, size_t size)
{
    using namespace PENNROOK_FUZZ_FILE;
    fuzz::initialize();
    if (size == 0) return 0;
    const QByteArray body = fuzz::bytesOf(data + 1, size - 1);
    if (data[0] % 2 == 0) {
        if (const auto reply = platform::decodeJson<app::admin::AdminCurrencyStore::Response>(body))
            for (const auto& quote : reply->quotes) formatWith(quote);
    } else if (const auto cache = platform::decodeJson<app::admin::AdminCurrencyStore::Cache>(body)) {
        PENNROOK_FUZZ_CHECK(cache->fetchedAt.isValid());
        formatWith(cache->quote);
    }
    return 0;
}
