#pragma once

#include "DevServer.h"

#include <boost/json/object.hpp>

#include <optional>

namespace devserver {

// The closed test's counts, as the testers page and the console summary send them:
// {total, new, added (e-mailed ones included), emailed, needed}.
std::optional<boost::json::object> testerStats(DevServer& server);

}  // namespace devserver
