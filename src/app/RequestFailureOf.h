#pragma once

#include "interface/RequestFailure.h"

namespace pennrook::server {
class APIError;
}

namespace pennrook::app {

// A failed call to the server as the views receive it: the same kind, and the server's words (or
// the detail of what failed) as they came.
RequestFailure requestFailureOf(const server::APIError& error);

}  // namespace pennrook::app
