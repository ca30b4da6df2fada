// The typed JSON reader under every decoder of outside input: parse, read every value in every
// way a decoder may, and write the document again. What it writes must read back and write the
// same bytes a second time (a copy loses or changes nothing). A number beyond the double range reads
// as infinity, for validation to refuse, and is the one thing the writer may refuse. An object's
// members copied as text one by one (as a record keeps a newer version's) are the bytes `copy` writes.

#include "FuzzSupport.h"

#include "platform/JsonReader.h"
#include "platform/JsonWriter.h"

#include <cmath>
#include <utility>

using namespace pennrook::platform;

namespace PENNROOK_FUZZ_FILE {

void readEverything(const JsonReader& value, int depth)
{
    PENNROOK_FUZZ_CHECK(depth <= 70);
    (void)value.type();
    (void)value.toBool();
    (void)value.toInt64();
    (void)value.toInt();
    (void)value.toDouble();
    (void)value.exactInteger();
    (void)value.largeUnsigned();
    if (auto text = value.toString()) PENNROOK_FUZZ_CHECK(value.isString());
    else (void)text.error().message();
    (void)value.size();
    value.forEachElement([&](const JsonReader& element) { readEverything(element, depth + 1); });
    value.forEachMember([&](std::string_view key, const JsonReader& member) {
        PENNROOK_FUZZ_CHECK(!value.member(key).isMissing());
        readEverything(member, depth + 1);
    });
    (void)value.member("id").path();
    (void)value.at(0).path();
}

bool holdsNonFinite(const JsonReader& value)
{
    if (value.isNumber()) return !std::isfinite(value.numberValue());
    return !value.allElements([](const JsonReader& e) { return !holdsNonFinite(e); })
           || !value.allMembers([](std::string_view, const JsonReader& m) { return !holdsNonFinite(m); });
}

std::optional<QByteArray> written(const JsonReader& root, JsonWriter::KeyOrder order)
{
    JsonWriter w;
    w.copy(root, order);
    auto bytes = w.finish();
    if (!bytes) return std::nullopt;
    return *bytes;
}

}  // namespace PENNROOK_FUZZ_FILE

PENNROOK_FUZZ_TARGET(json_reader)(const uint8_t* data, size_t size)
{
    using namespace PENNROOK_FUZZ_FILE;
    pennrook::fuzz::initialize();
    auto document = JsonDocument::parse(pennrook::fuzz::bytesOf(data, size));
    if (!document) {
        (void)document.error().message();
        return 0;
    }
    readEverything(document->root(), 0);

    const bool nonFinite = holdsNonFinite(document->root());
    for (const auto order : {JsonWriter::KeyOrder::asRead, JsonWriter::KeyOrder::sorted}) {
        const auto once = written(document->root(), order);
        PENNROOK_FUZZ_CHECK(once.has_value() != nonFinite);
        if (!once) continue;
        auto again = JsonDocument::parse(*once);
        PENNROOK_FUZZ_CHECK(again.has_value());
        PENNROOK_FUZZ_CHECK(written(again->root(), order) == once);
    }

    if (document->root().isObject()) {
        JsonWriter members;
        bool first = true;
        const bool copied = document->root().allMembers([&](std::string_view key, const JsonReader& value) {
            return members.copiedMember(key, value, std::exchange(first, false));
        });
        PENNROOK_FUZZ_CHECK(copied != nonFinite);
        if (copied) {
            const QByteArray object = '{' + members.writtenSoFar().toByteArray() + '}';
            PENNROOK_FUZZ_CHECK(object == written(document->root(), JsonWriter::KeyOrder::asRead));
        }
    }
    return 0;
}
