#include "JsonBody.h"

#include <boost/json/parse.hpp>

namespace devserver {

std::optional<boost::json::value> parseJsonBody(QByteArrayView bytes)
{
    boost::system::error_code ec;
    boost::json::value v = boost::json::parse(boost::json::string_view(bytes.data(), size_t(bytes.size())), ec);
    if (ec) return std::nullopt;
    return v;
}

}  // namespace devserver
