#pragma once

#include <functional>

namespace pennrook::features {
class AppWindow;
}

namespace pennrook::program {

// With PENNROOK_STARTUP_PROBE set in the environment, the program prints a line on its standard
// output when it has painted the main window for the first time, and one when it has painted it
// showing the account's document for the first time (times on CLOCK_MONOTONIC, in nanoseconds):
//   "pennrook-startup window-frame-ns=<time> screen=<progress|lock|main|login>"
//   "pennrook-startup document-frame-ns=<time> transactions=<count> from-cache=<0|1>"
// (from-cache: `fromCache` said the shown document was the one read from the cache file at start)
// so that the start-up benchmark can time a real start from outside, from the exec to those frames.
// Without the variable nothing is installed and nothing changes.
void installStartupProbe(features::AppWindow& window, std::function<bool()> fromCache);

}  // namespace pennrook::program
