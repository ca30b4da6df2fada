#pragma once

#include "DevServer.h"

// The synthetic accounts of --console-demo-accounts come and go as people do: in each minute of the
// server's clock a few of those with a session are seen (which, a function of the account and the
// minute), so "online now", the last-seen times and the visit days stay alive for as long as the
// server runs, and the test clock moves them as it moves everything else.
namespace devserver {

// Brings the synthetic visits up to the clock's minute (at most the last few minutes, which are
// all "online" looks at); called before every console read. Nothing without synthetic accounts.
void seeDemoVisitors(DevServer& server);

}  // namespace devserver
