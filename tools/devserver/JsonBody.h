#pragma once

#include <QtCore/QByteArrayView>

#include <boost/json/value.hpp>

#include <optional>
#include <string_view>

namespace devserver {

// A request body as JSON; nullopt when it is not valid JSON. On its own, free of the server and
// its requests, so that the fuzz target can give it bytes. `storage` is where the tree's memory
// comes from (the default allocator unless given).
std::optional<boost::json::value> parseJsonBody(QByteArrayView bytes, boost::json::storage_ptr storage = {});

// A body read as parseJsonBody reads it (the same bodies accepted, the same tree), except that one
// object member of the top-level object may be left unread: a large part of the body that is often
// not needed at all. Its value in `tree` is then an empty object, and `unread` is the body's text
// from that value's first byte to the end of the body, for readUnreadMember.
//
// The member is left unread only when the rest of the tree cannot depend on it: the body is an
// object naming `member` once (without escapes in the name), its value is an object, no number
// anywhere in the body is out of range, and every member named `integerKey` inside that value
// holds an integer or null. Otherwise the whole body is read, and `unread` is empty.
struct PartlyReadBody {
    boost::json::value tree;
    std::string_view unread;
};
std::optional<PartlyReadBody> parseJsonBodyLeavingUnread(QByteArrayView bytes, std::string_view member,
                                                         std::string_view integerKey,
                                                         boost::json::storage_ptr storage = {});

// The member value a PartlyReadBody left unread, read as parseJsonBody would have read it.
boost::json::object readUnreadMember(std::string_view unread, boost::json::storage_ptr storage = {});

}  // namespace devserver
