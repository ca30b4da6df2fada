// A program marks itself non-dumpable at start, unless the environment asks for a debugger session.

#include "platform/CoreDumps.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace coreDumpsTest {

namespace {

// The dumpable flag of a fresh process (a fork, so that this one stays as it is) after
// keepOutOfCoreDumps under PENNROOK_DUMPABLE=`value` (unset for none); -1 when the child failed.
int dumpableAfter(const char* value)
{
    // Set here, not in the child: it only reads (the test main puts the environment back).
    if (value) ::setenv("PENNROOK_DUMPABLE", value, 1);
    else ::unsetenv("PENNROOK_DUMPABLE");
    const pid_t child = ::fork();
    if (child == 0) {
        const bool kept = pennrook::platform::keepOutOfCoreDumps();
        const int dumpable = ::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0);
        // The answer says what it did.
        ::_exit(kept == (dumpable == 0) ? dumpable : 100);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

}  // namespace

TEST(CoreDumps, AProgramIsNonDumpableUnlessTheEnvironmentKeepsItForADebugger)
{
    struct Case {
        const char* value;
        int dumpable;
    };
    const Case cases[] = {{nullptr, 0}, {"1", 1}, {"0", 0}, {"", 0}, {"yes", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        EXPECT_EQ(dumpableAfter(c.value), c.dumpable);
    }
}

}  // namespace coreDumpsTest
