/*
 * Counts failed checks in a process-wide atomic and logs each as a warning.
 */
#include "platform/SoftAssert.h"

#include <atomic>

namespace pennrook::platform {

Q_LOGGING_CATEGORY(lcSoftAssert, "pennrook.assert")

namespace {
std::atomic<int> failures{0};
}

void softAssertFailed(const char* condition, const char* file, int line)
{
    // Relaxed ordering is enough, since the counter publishes no other data.
    failures.fetch_add(1, std::memory_order_relaxed);
    qCWarning(lcSoftAssert, "check failed: %s (%s:%d)", condition, file, line);
}

int softAssertFailures()
{
    return failures.load(std::memory_order_relaxed);
}

}  // namespace pennrook::platform
