#include "routes/SyncJson.h"

#include <bit>
#include <cstring>
#include <string_view>

namespace devserver::syncing {

namespace {

quint64 mixed(quint64 x)
{
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

// Most texts of a document are short (member names, ids, dates): they are taken eight bytes at a
// time, inline, which was half the cost of a fingerprint through the library's general hash.
quint64 fingerprintOfText(std::string_view text, quint64 kind)
{
    quint64 h = 0x9e3779b97f4a7c15ULL ^ (text.size() * 0xff51afd7ed558ccdULL);
    const char* p = text.data();
    std::size_t left = text.size();
    for (; left >= 8; p += 8, left -= 8) {
        quint64 word;
        std::memcpy(&word, p, 8);
        h = (h ^ word) * 0xbf58476d1ce4e5b9ULL;
        h ^= h >> 31;
    }
    if (left > 0) {
        quint64 word = 0;
        std::memcpy(&word, p, left);
        h = (h ^ word) * 0x94d049bb133111ebULL;
    }
    return mixed(h + kind);
}

}  // namespace

quint64 fingerprintOf(const json::object& o)
{
    // A sum, so that the order of the members does not count.
    quint64 sum = 0;
    for (const auto& member : o)
        if (!member.value().is_null())
            sum += mixed(fingerprintOfText(member.key(), 5) ^ (fingerprintOf(member.value()) * 0x9e3779b97f4a7c15ULL));
    return mixed(sum + 6);
}

quint64 fingerprintOf(const json::value& v)
{
    switch (v.kind()) {
    case json::kind::null: return mixed(1);
    case json::kind::bool_: return mixed(v.get_bool() ? 2 : 3);
    case json::kind::int64:
    case json::kind::uint64:
    case json::kind::double_: {
        // 2, 2u and 2.0 are one amount; so are 0.0 and -0.0.
        const double d = v.to_number<double>() + 0.0;
        return mixed(std::bit_cast<quint64>(d) + 4);
    }
    case json::kind::string: return fingerprintOfText(v.get_string(), 7);
    case json::kind::array: {
        quint64 h = mixed(v.get_array().size() + 8);
        for (const json::value& item : v.get_array()) h = mixed(h * 31 + fingerprintOf(item));
        return h;
    }
    case json::kind::object: return fingerprintOf(v.get_object());
    }
    return 0;
}

// Documents compared as they stand: a json::object passed where a json::value is taken would be
// copied whole into a temporary value first.
bool sameJson(const json::object& x, const json::object& y)
{
    for (const auto& [key, value] : x) {
        const json::value* other = y.if_contains(key);
        if (!other ? !value.is_null() : !sameJson(value, *other)) return false;
    }
    for (const auto& [key, value] : y)
        if (!x.contains(key) && !value.is_null()) return false;
    return true;
}

// JSON equality as a document means it: numbers by value (2 and 2.0 are the same amount), object
// keys in any order, and a member holding null alike to a missing one.
bool sameJson(const json::value& a, const json::value& b)
{
    if (a.is_number() && b.is_number()) {
        if (a.is_double() || b.is_double()) return a.to_number<double>() == b.to_number<double>();
        return a == b;
    }
    if (a.kind() != b.kind()) return false;
    if (a.is_array()) {
        const auto &x = a.get_array(), &y = b.get_array();
        if (x.size() != y.size()) return false;
        for (size_t i = 0; i < x.size(); ++i)
            if (!sameJson(x[i], y[i])) return false;
        return true;
    }
    if (a.is_object()) return sameJson(a.get_object(), b.get_object());
    return a == b;
}

}  // namespace devserver::syncing
