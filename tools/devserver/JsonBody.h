#pragma once

#include <QtCore/QByteArrayView>

#include <boost/json/value.hpp>

#include <optional>

namespace devserver {

// A request body as JSON; nullopt when it is not valid JSON. On its own, free of the server and
// its requests, so that the fuzz target can give it bytes. `storage` is where the tree's memory
// comes from (the default allocator unless given).
std::optional<boost::json::value> parseJsonBody(QByteArrayView bytes, boost::json::storage_ptr storage = {});

}  // namespace devserver
