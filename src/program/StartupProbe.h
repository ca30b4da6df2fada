#pragma once

#include <functional>

namespace pennrook::features {
class AppWindow;
}
namespace pennrook::store {
class AppDataStore;
}

namespace pennrook::program {

// With PENNROOK_STARTUP_PROBE set in the environment, the program prints a line on its standard
// output when it has painted the main window for the first time, and one when it has painted it
// showing the account's document for the first time (times on CLOCK_MONOTONIC, in nanoseconds):
//   "pennrook-startup window-frame-ns=<time> screen=<progress|lock|main|login>"
//   "pennrook-startup document-frame-ns=<time> transactions=<count> from-cache=<0|1>"
// (from-cache: `fromCache` said the shown document was the one read from the cache file at start)
// so that the start-up benchmark can time a real start from outside, from the exec to those frames.
// With PENNROOK_FRAME_PROBE set, it also reads commands from its standard input and tells of every
// frame of the main window (the paints of its shown widgets in one pass of the event loop), times on CLOCK_MONOTONIC and
// the GUI thread's CPU time (CLOCK_THREAD_CPUTIME_ID), in nanoseconds:
//   "go <command object name>" (a command of the window, e.g. "command.page.bills", triggered as
//   its shortcut does) -> "pennrook-frame go ns=<time> cpu-ns=<cpu> known=<0|1>"
//   "cpu"                                                   -> "pennrook-frame cpu ns=<time> cpu-ns=<cpu> known=1"
//   "memory" -> "pennrook-frame memory ns=<time> heap-in-use=<bytes> heap-free=<bytes> heap-mapped=<bytes> widgets=<count>"
//   (the heap's blocks in use, its own mappings included; the free memory it keeps; the part of
//   the blocks in use that has mappings of its own; the widgets of the application)
//   "edit" (renames the first transaction of the account's first card: a benchmark's own account)
//          -> "pennrook-frame edit start-ns=<time> synced-ns=<time> flush-ns=<duration> installing-ns=<time>
//              end-ns=<time> saved=<0|1> push-out=<0|1>"
//   (from the command to the edit durable on this computer, its result back on the GUI thread and
//   the views told; flush-ns: how long the disk took to make its write durable, 0 when the edit
//   wrote nothing; push-out: a push was out when it was made)
//   "sync" -> "pennrook-frame sync ns=<time> saving=<0|1> pending=<0|1>"
//   (a push is out; edits wait to be pushed)
//   every frame -> "pennrook-frame paint start-ns=<time> end-ns=<time> cpu-ns=<cpu> widgets=<count> first=<widget>"
// (first: the class and name of the frame's first painted widget, the names of the widgets it sits
// in, and its size, as "<class>#<name><<parent name>… <width>x<height>").
// Without the variables nothing is installed and nothing changes.
// `store` gives the account's store, if any, for "edit" and "sync".
void installStartupProbe(features::AppWindow& window, std::function<bool()> fromCache,
                         std::function<store::AppDataStore*()> store);

}  // namespace pennrook::program
