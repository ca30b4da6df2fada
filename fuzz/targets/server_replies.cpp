// The server's replies as the client decodes them. The first byte picks the reply, the rest is its
// body; a body that does not decode must still give a describable error.

#include "FuzzSupport.h"

#include "interface/AccountNotification.h"
#include "interface/AccountRecords.h"
#include "model/document/SyncResponse.h"
#include "model/cards/SecureCardDetails.h"
#include "platform/JsonReader.h"
#include "server/APIClient.h"
#include "server/APIError.h"
#include "server/Account.h"
#include "store/SyncMessages.h"

using namespace pennrook;

namespace PENNROOK_FUZZ_FILE {

// Turns a body into a Reply, or into nullopt once the decoding error has proved to have a
// non-empty description. That check runs in here, so callers may drop the result.
template <class Reply>
std::optional<Reply> decode(const QByteArray& body)
{
    auto decoded = platform::decodeJson<Reply>(body);
    if (!decoded) {
        PENNROOK_FUZZ_CHECK(!server::describeDecodingError(decoded.error()).isEmpty());
        return std::nullopt;
    }
    return std::move(*decoded);
}

}  // namespace PENNROOK_FUZZ_FILE

PENNROOK_FUZZ_TARGET(server_replies)(const uint8_t* data, size_t size)
{
    using namespace PENNROOK_FUZZ_FILE;
    fuzz::initialize();
    // An empty input has no byte to pick a reply with: data[0] would read past the end and size -
    // 1 would wrap round to a huge length. A single byte is enough and gives an empty body.
    if (size == 0) return 0;
    const QByteArray body = fuzz::bytesOf(data + 1, size - 1);
    // The remainder maps any first byte to a case from 0 to 13, so 20 picks case 6. A new case
    // needs a larger divisor to be reached, which also changes what bytes from 14 up pick.
    switch (data[0] % 14) {
    case 0: decode<server::ErrorBody>(body); break;
    case 1: decode<server::OkResponse>(body); break;
    case 2: decode<server::Account>(body); break;
    case 3: decode<server::LoginResponse>(body); break;
    case 4: decode<QList<app::AccountNotification>>(body); break;
    case 5: decode<model::cards::SecureCardDetails>(body); break;
    case 6: decode<model::SyncResponse>(body); break;
    case 7:
        // The one reply used after decoding: its time text is also parsed, with the result
        // dropped.
        if (const auto reply = decode<store::PushResponse>(body)) (void)store::parseServerTime(reply->updatedAt);
        break;
    case 8: decode<QList<app::AccountSession>>(body); break;
    case 9: decode<app::HouseholdInfo>(body); break;
    case 10: decode<app::PendingInvite>(body); break;
    case 11: decode<app::HouseholdPartner>(body); break;
    case 12: decode<model::SyncRevisions>(body); break;
    case 13: decode<server::Ack>(body); break;
    }
    return 0;
}
