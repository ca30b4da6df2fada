// What another start of the application sends the running one over its local socket: a framed
// list of arguments (links, files), read as the bytes arrive. A whole message gives the arguments
// it was written from, and writing them again gives the same bytes; a message cut short takes
// nothing from the connection. The arguments then go where the running application sends them:
// its own links are read for the place they name.

#include "FuzzSupport.h"

#include "app/AppLink.h"
#include "platform/SingleInstance.h"
#include "shared/SharedLinks.h"

#include <QtCore/QBuffer>

using namespace pennrook;

PENNROOK_FUZZ_TARGET(single_instance)(const uint8_t* data, size_t size)
{
    using namespace PENNROOK_FUZZ_FILE;
    fuzz::initialize();
    // The connection never holds more; the instance refuses a larger message unread.
    if (qint64(size) > platform::SingleInstance::kMaxMessageBytes) return 0;
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer connection(&bytes);
    if (!connection.open(QIODevice::ReadOnly)) fuzz::fail("cannot open the buffer");
    const platform::HandOverReading reading = platform::readHandOverMessage(connection);
    using State = platform::HandOverReading::State;
    if (reading.state == State::incomplete) PENNROOK_FUZZ_CHECK(connection.pos() == 0 && reading.arguments.isEmpty());
    if (reading.state != State::complete) return 0;
    PENNROOK_FUZZ_CHECK(platform::encodeHandOverMessage(reading.arguments) == bytes.left(qsizetype(connection.pos())));

    for (const QString& argument : reading.arguments) {
        const QUrl url(argument);
        if (const auto parts = app::appLinkParts(url, shared::sharedURLScheme())) (void)app::appLinkTarget(*parts);
    }
    return 0;
}
