#pragma once

#include <QtCore/QLoggingCategory>

// A check of something that should always hold but that synchronised, restored or damaged data can
// still break. When it fails it logs the file and line and then runs the recovery action (usually a
// `return` of the unchanged value, a `continue` or a `break`); it never ends the user's session.
//
//   PENNROOK_ASSERT(index >= 0 && index < rows.size(), return std::nullopt);
//
// Tests can count the failures through softAssertFailures() to prove a recovery path was taken.
namespace pennrook::platform {

Q_DECLARE_LOGGING_CATEGORY(lcSoftAssert)

// Logs one failed check; counted for the tests.
void softAssertFailed(const char* condition, const char* file, int line);
// How many checks have failed since the program started.
int softAssertFailures();

}  // namespace pennrook::platform

// Written as an if/else rather than a do/while so that `break` and `continue` as the action reach
// the caller's loop.
#define PENNROOK_ASSERT(cond, action)                                          \
    if (cond) [[likely]] {                                                     \
    } else {                                                                   \
        ::pennrook::platform::softAssertFailed(#cond, __FILE__, __LINE__);     \
        action;                                                                \
    }
