#include "JsonBody.h"

#include <boost/json/parse.hpp>

#include <algorithm>
#include <cmath>

namespace devserver {

namespace {

// 1e400 parses as infinity, which has no JSON form: stored, it would read back as no document.
bool allNumbersFinite(const boost::json::value& v)
{
    switch (v.kind()) {
    case boost::json::kind::double_: return std::isfinite(v.get_double());
    case boost::json::kind::array:
        return std::all_of(v.get_array().begin(), v.get_array().end(), allNumbersFinite);
    case boost::json::kind::object:
        return std::all_of(v.get_object().begin(), v.get_object().end(),
                           [](const boost::json::key_value_pair& member) { return allNumbersFinite(member.value()); });
    default: return true;
    }
}

}  // namespace

std::optional<boost::json::value> parseJsonBody(QByteArrayView bytes, boost::json::storage_ptr storage)
{
    boost::system::error_code ec;
    boost::json::value v =
        boost::json::parse(boost::json::string_view(bytes.data(), size_t(bytes.size())), ec, std::move(storage));
    if (ec || !allNumbersFinite(v)) return std::nullopt;
    return v;
}

}  // namespace devserver
