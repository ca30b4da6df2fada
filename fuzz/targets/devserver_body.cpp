// The development server's reading of request bodies: any bytes a client sends. What parses is
// read as the routes read it (members by type) and written again.

#include "FuzzSupport.h"

#include "JsonBody.h"

#include <QtCore/QString>

#include <boost/json/serialize.hpp>

namespace json = boost::json;

namespace PENNROOK_FUZZ_FILE {

void walk(const json::value& v, int depth)
{
    PENNROOK_FUZZ_CHECK(depth <= 64);
    switch (v.kind()) {
    case json::kind::object:
        for (const auto& member : v.get_object()) {
            PENNROOK_FUZZ_CHECK(v.get_object().if_contains(member.key()) != nullptr);
            walk(member.value(), depth + 1);
        }
        break;
    case json::kind::array:
        for (const auto& element : v.get_array()) walk(element, depth + 1);
        break;
    case json::kind::string: (void)QString::fromUtf8(v.get_string().data(), qsizetype(v.get_string().size())); break;
    case json::kind::double_: (void)v.to_number<double>(); break;
    default: break;
    }
}

}  // namespace PENNROOK_FUZZ_FILE

PENNROOK_FUZZ_TARGET(devserver_body)(const uint8_t* data, size_t size)
{
    using namespace PENNROOK_FUZZ_FILE;
    pennrook::fuzz::initialize();
    const auto body = devserver::parseJsonBody(QByteArrayView(data, qsizetype(size)));
    if (!body) return 0;
    walk(*body, 0);
    (void)json::serialize(*body);
    return 0;
}
