// An account document from outside (a pull, a cache, a backup): decoded, checked as JSON and
// validated, and its spending list built. A document that decodes must write and decode again to
// the same document.

#include "FuzzSupport.h"

#include "model/assets/PriceTexts.h"
#include "model/assets/Valuation.h"
#include "model/document/AppData.h"
#include "model/document/StateValidation.h"
#include "model/spending/SpendingDisplay.h"
#include "platform/JsonReader.h"
#include "platform/JsonWriter.h"

using namespace pennrook;

PENNROOK_FUZZ_TARGET(document)(const uint8_t* data, size_t size)
{
    using namespace PENNROOK_FUZZ_FILE;
    fuzz::initialize();
    const QByteArray bytes = fuzz::bytesOf(data, size);
    auto parsed = platform::JsonDocument::parse(bytes);
    if (!parsed) return 0;
    if (parsed->root().isObject()) {
        (void)model::StateValidation::checkDocument(parsed->root(), false);
        (void)model::StateValidation::checkDocument(parsed->root(), true);
    }

    auto document = parsed->decode<model::AppData>();
    if (!document) {
        (void)document.error().message();
        return 0;
    }
    if (auto valid = model::StateValidation::validate(*document); !valid) (void)valid.error().message();

    // The spending list reads every record's day and creation stamp in place, whatever they hold.
    (void)model::spending::displayEntries(*document, pennrook::currency::FxRates());

    // The assets' day keys as the valuation reads them: a bond's coupon periods are counted on
    // from its keys, whatever they hold.
    for (const model::Asset& asset : document->assets) {
        (void)model::assets::priceDayDate(asset.updatedAt);
        for (const QString& today : {asset.updatedAt, QStringLiteral("2025-06-15"), QStringLiteral("9999-12-31")}) {
            (void)model::assets::daysBetweenKeys(asset.updatedAt, today);
            if (asset.instrument) {
                (void)model::assets::bondValue(*asset.instrument, today, asset.value);
                (void)model::assets::depositValue(*asset.instrument, today, asset.value);
            }
        }
    }

    auto encoded = platform::encodeJson(*document);
    if (!encoded) return 0;  // a value that cannot be written (not finite) is the encoder's refusal
    auto again = platform::decodeJson<model::AppData>(*encoded);
    PENNROOK_FUZZ_CHECK(again.has_value());
    PENNROOK_FUZZ_CHECK(*again == *document);
    return 0;
}
