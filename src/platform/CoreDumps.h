#pragma once

namespace pennrook::platform {

// Keeps what a program holds in memory out of core dumps and away from other processes of the
// session: the process is marked non-dumpable, so a crash writes no core file (even where the user
// enabled them) and no other process of the user may attach to it or read its memory. The app holds
// session tokens, the console's admin keys and card details; the reminders agent and the widget host
// hold the bills, balances and card endings they show. Call first thing in main().
//
// With PENNROOK_DUMPABLE=1 in the environment the process stays dumpable, for a session in the
// debugger. Whether the process is non-dumpable afterwards.
bool keepOutOfCoreDumps();

}  // namespace pennrook::platform
