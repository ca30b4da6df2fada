// The body of a refusal, as the server client turns a reply outside 200-299 into the error the user
// reads: the first two bytes are the status, the rest the body. Whatever it holds, the message is a
// text without control or direction characters, and the server's mapping of known sentences reads it.

#include "FuzzSupport.h"

#include "locale/AppLanguage.h"
#include "platform/OutsideText.h"
#include "server/APIError.h"
#include "server/ServerMessages.h"

using namespace pennrook;

namespace PENNROOK_FUZZ_FILE {

bool withoutStrayControls(const QString& text)
{
    for (const char32_t c : text.toUcs4())
        if (platform::isStrayControl(c)) return false;
    return true;
}

}  // namespace PENNROOK_FUZZ_FILE

PENNROOK_FUZZ_TARGET(server_error_body)(const uint8_t* data, size_t size)
{
    using namespace PENNROOK_FUZZ_FILE;
    fuzz::initialize();
    if (size < 2) return 0;
    const int status = (int(data[0]) << 8) | int(data[1]);
    const server::APIError refusal = server::refusalOf(status, fuzz::bytesOf(data + 2, size - 2));
    PENNROOK_FUZZ_CHECK(refusal.is(server::APIError::Kind::server));
    for (const locale::AppLanguage language : {locale::AppLanguage::en, locale::AppLanguage::id}) {
        const QString shown = server::ServerMessages::localize(refusal.text(), language);
        PENNROOK_FUZZ_CHECK(withoutStrayControls(shown));
        (void)server::ServerMessages::isSyncConflict(refusal.text(), language);
        (void)server::ServerMessages::rewriteDate(refusal.text(), language);
    }
    PENNROOK_FUZZ_CHECK(withoutStrayControls(refusal.message()));
    if (const auto known = server::ServerMessages::match(refusal.text())) PENNROOK_FUZZ_CHECK(!known->key.isEmpty());
    return 0;
}
