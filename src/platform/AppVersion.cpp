/*
 * Reads the version from build macros; one that is undefined or an empty text leaves its field
 * without a value.
 */
#include "platform/AppVersion.h"

namespace pennrook::platform {

AppVersionInfo AppVersionInfo::current()
{
    AppVersionInfo info;
#ifdef PENNROOK_VERSION
    if (QStringLiteral(PENNROOK_VERSION).size() > 0) info.shortVersion = QStringLiteral(PENNROOK_VERSION);
#endif
#ifdef PENNROOK_BUILD_NUMBER
    if (QStringLiteral(PENNROOK_BUILD_NUMBER).size() > 0) info.buildNumber = QStringLiteral(PENNROOK_BUILD_NUMBER);
#endif
    return info;
}

}  // namespace pennrook::platform
