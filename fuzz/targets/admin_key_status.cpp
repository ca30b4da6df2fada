// The answer of "/api/auth/status" to an Admin API key, as the console reads it before it keeps
// the key: only a reply that says `isAdmin` is true lets the key in. The built-in app reads the same
// answer as the session's account; both readings must agree on whether it names an administrator.
// A reply that does not decode still gives the console's failure line.

#include "FuzzSupport.h"
#include "platform/JsonReader.h"

#include "app/admin/AdminAppConnection.h"
#include "server/Account.h"

using namespace pennrook;
using namespace pennrook::app::admin;

PENNROOK_FUZZ_TARGET(admin_key_status)(const uint8_t* data, size_t size)
{
    using namespace PENNROOK_FUZZ_FILE;
    fuzz::initialize();
    const QByteArray body = fuzz::bytesOf(data, size);
    const auto status = platform::decodeJson<AdminKeyStatus>(body);
    if (!status) {
        const AdminApp app{QStringLiteral("A1"), QStringLiteral("Other app"), QUrl(QStringLiteral("https://admin.example")), true};
        const AdminRequestError failure(AdminRemoteError{AdminRemoteError::Kind::server, QStringLiteral("Other app sent data this version can't read.")});
        PENNROOK_FUZZ_CHECK(!adminFailureText(failure, app).isEmpty());
        return 0;
    }
    PENNROOK_FUZZ_CHECK(status->admitsKey() == (status->isAdmin && *status->isAdmin));
    if (const auto account = platform::decodeJson<server::Account>(body))
        PENNROOK_FUZZ_CHECK(account->isAdmin == status->isAdmin);
    return 0;
}
