/*
 * Clears the calling process's dumpable flag with one prctl call, unless the environment opts out.
 */
#include "platform/CoreDumps.h"

#include <cstdlib>
#include <cstring>

#include <sys/prctl.h>

namespace pennrook::platform {

bool keepOutOfCoreDumps()
{
    const char* keep = std::getenv("PENNROOK_DUMPABLE");
    // Only exactly "1" opts out; "true" or "01" does not. False also means prctl failed.
    if (keep && std::strcmp(keep, "1") == 0) return false;
    return ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0;
}

}  // namespace pennrook::platform
