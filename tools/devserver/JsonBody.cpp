#include "JsonBody.h"

#include <boost/json/basic_parser_impl.hpp>
#include <boost/json/parse.hpp>
#include <boost/json/parser.hpp>
#include <boost/json/value_stack.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace devserver {

namespace {

namespace json = boost::json;

// 1e400 parses as infinity, which has no JSON form: stored, it would read back as no document.
bool allNumbersFinite(const json::value& v)
{
    switch (v.kind()) {
    case json::kind::double_: return std::isfinite(v.get_double());
    case json::kind::array: return std::all_of(v.get_array().begin(), v.get_array().end(), allNumbersFinite);
    case json::kind::object:
        return std::all_of(v.get_object().begin(), v.get_object().end(),
                           [](const json::key_value_pair& member) { return allNumbersFinite(member.value()); });
    default: return true;
    }
}

// The room the parsers' own stacks start with, as json::parse gives its parser.
constexpr std::size_t kParserStackBytes = 4096;

// Builds the tree as json::parse does, event by event, except for the value of one member of the
// top-level object, which it only looks over (see parseJsonBodyLeavingUnread). Whatever it cannot
// vouch for sets `readWhole`, and the caller reads the body the ordinary way instead.
class PartialTreeBuilder {
public:
    static constexpr std::size_t max_object_size = json::object::max_size();
    static constexpr std::size_t max_array_size = json::array::max_size();
    static constexpr std::size_t max_key_size = json::string::max_size();
    static constexpr std::size_t max_string_size = json::string::max_size();

    PartialTreeBuilder(json::storage_ptr storage, unsigned char* stack, std::size_t stackSize,
                       std::string_view text, std::string_view member, std::string_view integerKey)
        : tree(json::storage_ptr(), stack, stackSize), m_text(text), m_member(member), m_integerKey(integerKey)
    {
        tree.reset(std::move(storage));
    }

    json::value_stack tree;
    bool readWhole = false;
    // Where the member's value starts, once it is being left unread.
    const char* unreadFrom = nullptr;

    bool on_document_begin(json::error_code&) { return true; }
    bool on_document_end(json::error_code&) { return true; }
    bool on_object_begin(json::error_code&)
    {
        if (m_skipDepth == 0 && std::exchange(m_memberValueNext, false)) m_skipDepth = m_depth + 1;
        else valueStarts(false);
        ++m_depth;
        return true;
    }
    bool on_object_end(std::size_t n, json::error_code&)
    {
        if (m_skipDepth == 0) tree.push_object(n);
        else if (m_skipDepth == m_depth) {
            // The member's value, as far as the tree goes.
            m_skipDepth = 0;
            tree.push_object(0);
        }
        --m_depth;
        return true;
    }
    bool on_array_begin(json::error_code&)
    {
        valueStarts(false);
        ++m_depth;
        return true;
    }
    bool on_array_end(std::size_t n, json::error_code&)
    {
        if (m_skipDepth == 0) tree.push_array(n);
        --m_depth;
        return true;
    }
    bool on_key_part(json::string_view s, std::size_t, json::error_code&)
    {
        if (m_skipDepth == 0) tree.push_chars(s);
        if (m_skipDepth != 0 || m_depth == 1) m_keyStart.append(s.data(), s.size());
        m_keyInParts = true;
        return true;
    }
    bool on_key(json::string_view s, std::size_t, json::error_code&)
    {
        // Names come whole unless they hold escapes; those are put together here.
        std::string_view name(s.data(), s.size());
        std::string whole;
        if (std::exchange(m_keyInParts, false)) {
            whole = std::exchange(m_keyStart, {});
            whole.append(s.data(), s.size());
            name = whole;
            if (m_skipDepth == 0 && m_depth == 1 && name == m_member) readWhole = true;
        }
        if (m_skipDepth != 0) {
            m_integerNext = name == m_integerKey;
            return true;
        }
        tree.push_key(s);
        if (m_depth == 1 && name == m_member) {
            if (m_memberSeen || unreadFrom) readWhole = true;
            m_memberSeen = true;
            m_memberValueNext = !readWhole && startOfValueAfter(s);
        }
        return true;
    }
    bool on_string_part(json::string_view s, std::size_t, json::error_code&)
    {
        valueStarts(false);
        if (m_skipDepth == 0) tree.push_chars(s);
        return true;
    }
    bool on_string(json::string_view s, std::size_t, json::error_code&)
    {
        valueStarts(false);
        if (m_skipDepth == 0) tree.push_string(s);
        return true;
    }
    bool on_number_part(json::string_view, json::error_code&) { return true; }
    bool on_int64(std::int64_t i, json::string_view, json::error_code&)
    {
        valueStarts(true);
        if (m_skipDepth == 0) tree.push_int64(i);
        return true;
    }
    bool on_uint64(std::uint64_t u, json::string_view, json::error_code&)
    {
        // Only integers beyond the signed range come as unsigned.
        valueStarts(false);
        if (m_skipDepth == 0) tree.push_uint64(u);
        return true;
    }
    bool on_double(double d, json::string_view, json::error_code&)
    {
        if (!std::isfinite(d)) readWhole = true;
        valueStarts(false);
        if (m_skipDepth == 0) tree.push_double(d);
        return true;
    }
    bool on_bool(bool b, json::error_code&)
    {
        valueStarts(false);
        if (m_skipDepth == 0) tree.push_bool(b);
        return true;
    }
    bool on_null(json::error_code&)
    {
        valueStarts(true);
        if (m_skipDepth == 0) tree.push_null();
        return true;
    }
    bool on_comment_part(json::string_view, json::error_code&) { return true; }
    bool on_comment(json::string_view, json::error_code&) { return true; }

private:
    // Every value but the member's own object passes here as it starts.
    void valueStarts(bool integerOrNull)
    {
        m_memberValueNext = false;
        if (std::exchange(m_integerNext, false) && !integerOrNull) readWhole = true;
    }

    // The member's name as it stands in the text, followed by the colon, ahead of its value: where
    // the value starts. False when the name is not a piece of the text (the parser copied it).
    bool startOfValueAfter(json::string_view name)
    {
        const char* const end = m_text.data() + m_text.size();
        if (name.data() <= m_text.data() || name.data() + name.size() >= end || name.data()[-1] != '"') return false;
        const char* p = name.data() + name.size();
        if (*p++ != '"') return false;
        const auto blanks = [&] {
            while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')) ++p;
        };
        blanks();
        if (p == end || *p++ != ':') return false;
        blanks();
        if (p == end || *p != '{') return false;
        unreadFrom = p;
        return true;
    }

    std::string_view m_text;
    std::string_view m_member;
    std::string_view m_integerKey;
    int m_depth = 0;
    // The depth at which the member's value closes, while it is being looked over; 0 otherwise.
    int m_skipDepth = 0;
    bool m_memberValueNext = false;
    bool m_memberSeen = false;
    bool m_integerNext = false;
    bool m_keyInParts = false;
    std::string m_keyStart;
};

}  // namespace

std::optional<boost::json::value> parseJsonBody(QByteArrayView bytes, boost::json::storage_ptr storage)
{
    boost::system::error_code ec;
    boost::json::value v =
        boost::json::parse(boost::json::string_view(bytes.data(), size_t(bytes.size())), ec, std::move(storage));
    if (ec || !allNumbersFinite(v)) return std::nullopt;
    return v;
}

std::optional<PartlyReadBody> parseJsonBodyLeavingUnread(QByteArrayView bytes, std::string_view member,
                                                         std::string_view integerKey, json::storage_ptr storage)
{
    const std::string_view text(bytes.data(), size_t(bytes.size()));
    unsigned char stack[kParserStackBytes];
    json::basic_parser<PartialTreeBuilder> parser(json::parse_options(), storage, stack, sizeof(stack), text, member,
                                                  integerKey);
    json::error_code ec;
    // As json::parse: one value, and nothing but blanks after it.
    const std::size_t used = parser.write_some(false, text.data(), text.size(), ec);
    if (ec || used < text.size()) return std::nullopt;
    PartialTreeBuilder& built = parser.handler();
    if (built.readWhole) {
        auto whole = parseJsonBody(bytes, std::move(storage));
        if (!whole) return std::nullopt;
        return PartlyReadBody{std::move(*whole), {}};
    }
    PartlyReadBody out{built.tree.release(), {}};
    if (built.unreadFrom) out.unread = std::string_view(built.unreadFrom, size_t(text.data() + text.size() - built.unreadFrom));
    return out;
}

json::object readUnreadMember(std::string_view unread, json::storage_ptr storage)
{
    unsigned char stack[kParserStackBytes];
    json::parser parser(json::storage_ptr(), json::parse_options(), stack, sizeof(stack));
    parser.reset(storage);
    json::error_code ec;
    // The value ends before the end of the text: the parser stops there.
    parser.write_some(unread.data(), unread.size(), ec);
    if (ec) return json::object(std::move(storage));
    json::value v = parser.release();
    return v.is_object() ? std::move(v.get_object()) : json::object(std::move(storage));
}

}  // namespace devserver
