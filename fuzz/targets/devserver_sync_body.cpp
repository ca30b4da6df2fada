// The development server's reading of sync pushes, which may leave the base document unread: any
// bytes a client sends. Whatever it reads must be what the ordinary body reading gives, the part
// left unread included, and it may leave a part unread only when nothing checked of it is lost.

#include "FuzzSupport.h"

#include "JsonBody.h"

#include <boost/json/object.hpp>

namespace json = boost::json;

namespace PENNROOK_FUZZ_FILE {

// Every member named ownerAccountId holds an integer or null.
bool ownerMarksAreIntegers(const json::value& v)
{
    switch (v.kind()) {
    case json::kind::object:
        for (const auto& member : v.get_object()) {
            if (member.key() == "ownerAccountId" && !member.value().is_int64() && !member.value().is_null()) return false;
            if (!ownerMarksAreIntegers(member.value())) return false;
        }
        return true;
    case json::kind::array:
        for (const auto& element : v.get_array())
            if (!ownerMarksAreIntegers(element)) return false;
        return true;
    default: return true;
    }
}

}  // namespace PENNROOK_FUZZ_FILE

PENNROOK_FUZZ_TARGET(devserver_sync_body)(const uint8_t* data, size_t size)
{
    using namespace PENNROOK_FUZZ_FILE;
    pennrook::fuzz::initialize();
    const QByteArrayView bytes(data, qsizetype(size));
    const auto whole = devserver::parseJsonBody(bytes);
    const auto partly = devserver::parseJsonBodyLeavingUnread(bytes, "baseState", "ownerAccountId");
    PENNROOK_FUZZ_CHECK(whole.has_value() == partly.has_value());
    if (!partly) return 0;
    if (partly->unread.empty()) {
        PENNROOK_FUZZ_CHECK(partly->tree == *whole);
        return 0;
    }
    // The unread text lies inside the body and starts the member's value.
    PENNROOK_FUZZ_CHECK(partly->unread.data() >= bytes.data() &&
                        partly->unread.data() + partly->unread.size() == bytes.data() + bytes.size());
    PENNROOK_FUZZ_CHECK(whole->is_object() && partly->tree.is_object());
    const json::value* base = whole->get_object().if_contains("baseState");
    PENNROOK_FUZZ_CHECK(base && base->is_object());
    PENNROOK_FUZZ_CHECK(ownerMarksAreIntegers(*base));
    const json::object read = devserver::readUnreadMember(partly->unread);
    PENNROOK_FUZZ_CHECK(read == base->get_object());
    const json::value* placeholder = partly->tree.get_object().if_contains("baseState");
    PENNROOK_FUZZ_CHECK(placeholder && placeholder->is_object() && placeholder->get_object().empty());
    json::value completed = partly->tree;
    completed.get_object()["baseState"] = read;
    PENNROOK_FUZZ_CHECK(completed == *whole);
    return 0;
}
