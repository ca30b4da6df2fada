#pragma once

#include "DevServer.h"

#include <boost/json/object.hpp>

#include <optional>

// The figures of the console's inboxes that the summary shows too (nullopt on a database failure).
namespace devserver {

// {total, features, issues, completed}
std::optional<boost::json::object> consoleFeedbackStats(DevServer& server);
// {total, recent (last 24 hours), client (reported by the apps), top?, daily (last 30 days)}
std::optional<boost::json::object> consoleErrorStats(DevServer& server);

}  // namespace devserver
