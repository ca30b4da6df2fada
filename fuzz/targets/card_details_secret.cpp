// A card's full number, expiry and code as they come back from the desktop's secret store, where
// any program of the session can write them: only details the card details sheet would have saved
// come back, and they come back as they are stored.

#include "FuzzSupport.h"

#include "model/cards/SecureCardDetails.h"
#include "platform/JsonWriter.h"

using namespace pennrook;
using model::cards::SecureCardDetails;

PENNROOK_FUZZ_TARGET(card_details_secret)(const uint8_t* data, size_t size)
{
    using namespace PENNROOK_FUZZ_FILE;
    fuzz::initialize();
    const QByteArray secret = fuzz::bytesOf(data, size);
    const std::optional<SecureCardDetails> details = SecureCardDetails::fromSecret(secret);
    if (!details) return 0;
    PENNROOK_FUZZ_CHECK(secret.size() <= SecureCardDetails::kMaxSecretBytes);
    PENNROOK_FUZZ_CHECK(details->isValid());
    // Nothing but ASCII digits where the sheet keeps digits: what is shown and copied is what was typed.
    PENNROOK_FUZZ_CHECK(SecureCardDetails::keepDigits(details->number, SecureCardDetails::kNumberDigits) == details->number);
    PENNROOK_FUZZ_CHECK(SecureCardDetails::keepDigits(details->cvv, SecureCardDetails::kCvvDigits) == details->cvv);
    // What the app stores again reads back the same.
    const auto stored = platform::encodeJson(*details);
    PENNROOK_FUZZ_CHECK(stored.has_value());
    PENNROOK_FUZZ_CHECK(SecureCardDetails::fromSecret(*stored) == details);
    return 0;
}
