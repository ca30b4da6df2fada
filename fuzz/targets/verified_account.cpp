// The server's answer that confirms the session ("/api/auth/status"), as the session keeps it: the
// account it names is remembered with the token's hash, so that the app can open that account's data
// while the server is out of reach. What decodes and is signed in comes back unchanged for the same
// token and for no other; it writes and reads back as the record kept; a reply that does not decode
// still says why.

#include "FuzzSupport.h"
#include "platform/JsonReader.h"
#include "JsonRoundTrip.h"

#include "server/APIError.h"
#include "platform/UserDefaults.h"
#include "server/LocalAccountStorage.h"

using namespace pennrook;
namespace Local = server::LocalAccountStorage;

PENNROOK_FUZZ_TARGET(verified_account)(const uint8_t* data, size_t size)
{
    using namespace PENNROOK_FUZZ_FILE;
    fuzz::initialize();
    auto reply = platform::decodeJson<server::Account>(fuzz::bytesOf(data, size));
    if (!reply) {
        PENNROOK_FUZZ_CHECK(!server::describeDecodingError(reply.error()).isEmpty());
        return 0;
    }
    PENNROOK_FUZZ_CHECK(fuzz::writesAndReadsBack(*reply));
    platform::UserDefaults::standard().remove(Local::kVerifiedAccountKey);
    const QString token = QStringLiteral("session-token");
    Local::rememberVerifiedAccount(*reply, token);
    if (!reply->authenticated) {
        // Only a signed-in account is kept.
        PENNROOK_FUZZ_CHECK(!Local::cachedAccount(token));
        return 0;
    }
    PENNROOK_FUZZ_CHECK(Local::cachedAccount(token) == *reply);
    PENNROOK_FUZZ_CHECK(!Local::cachedAccount(QStringLiteral("another-token")));
    const auto record = Local::verifiedAccount(token);
    PENNROOK_FUZZ_CHECK(record && record->tokenHash == Local::sha256Hex(token) && fuzz::writesAndReadsBack(*record));
    return 0;
}
