/*
 * Describes one small record by a table of field rules and checks how that table drives both
 * reading and writing. A codec for the record hands decodeJson and encodeJson over to decodeRecord
 * and encodeRecord, which work from the table. The tests run the same texts through the codec and
 * through decodeRecordInto, then check the written form and a read that leaves one key out.
 */
#include "platform/JsonFields.h"

#include <gtest/gtest.h>

using namespace pennrook::platform;

namespace {

// The last value has a text of its own and is also what unrecognised text reads as.
enum class Tone { warm, cool, unknown };

// The initial 7s differ from zero and from what shallow gives, so a result shows whether a member
// was left alone, replaced by its fallback or read.
struct Swatch {
    QString id;
    std::optional<qint64> count;
    QList<QString> tags;
    qint64 level = 7;      // a missing level keeps this
    qint64 depth = 7;      // a missing depth reads as 2
    std::optional<QString> label;
    Tone tone = Tone::warm;

    // Comparing whole records also catches a rule that changes a member other than its own.
    bool operator==(const Swatch&) const = default;
};

qint64 shallow() { return 2; }

}  // namespace

// The specializations stand before the tests because each must be declared before the first use
// that would instantiate it.
template <>
struct pennrook::platform::JsonEnumTable<Tone> {
    // Read in both directions: "cool" decodes to Tone::cool, and Tone::cool is written as "cool".
    static constexpr std::pair<Tone, std::string_view> entries[] = {
        {Tone::warm, "warm"}, {Tone::cool, "cool"}, {Tone::unknown, "unknown"}};
};

template <>
struct pennrook::platform::JsonFields<Swatch> {
    using R = Swatch;
    // Members are written in the order of these rows, though they may be read in any order. The
    // function given for depth supplies its value when the member is missing, null or unreadable,
    // so 1.5 gives 2, while label has none and ends up empty. The tone row accepts any text but
    // still refuses a number.
    static constexpr auto fields = JsonFieldTable{
        field::required("id", &R::id),
        field::optional("count", &R::count),
        field::orDefault("tags", &R::tags),
        field::orDefault("level", &R::level),
        field::lenient("depth", &R::depth, shallow),
        field::lenient("label", &R::label),
        field::orDefault<JsonEnumOr<Tone, Tone::unknown>>("tone", &R::tone),
    };
};

template <>
struct pennrook::platform::JsonCodec<Swatch> {
    static std::expected<Swatch, DecodeError> decode(const JsonReader& r) { return decodeRecord<Swatch>(r); }
    static void encode(JsonWriter& w, const Swatch& s) { encodeRecord(w, s); }
};

TEST(JsonFields, EachRuleReadsMissingNullAndWrongValuesItsOwnWay)
{
    struct Case {
        const char* json;
        const char* failurePath;  // nullptr: decodes
        // Not compared when failurePath is set, so failing cases leave it empty.
        Swatch expected;
    };
    const QString a = QStringLiteral("a");
    const Case cases[] = {
        {R"({"id":"a"})", nullptr, {a, {}, {}, 7, 2, {}, Tone::warm}},
        {R"({"id":"a","count":null,"tags":null,"level":null,"depth":null,"label":null,"tone":null})", nullptr,
         {a, {}, {}, 7, 2, {}, Tone::warm}},
        {R"({"id":"a","count":3,"tags":["x"],"level":1,"depth":9,"label":"L","tone":"cool"})", nullptr,
         {a, 3, {QStringLiteral("x")}, 1, 9, QStringLiteral("L"), Tone::cool}},
        // Lenient fields drop what they cannot read; a tolerant enumeration reads unknown text as its fallback.
        {R"({"id":"a","depth":"deep","label":5,"tone":"infrared"})", nullptr, {a, {}, {}, 7, 2, {}, Tone::unknown}},
        {R"({"id":"a","depth":1.5})", nullptr, {a, {}, {}, 7, 2, {}, Tone::warm}},
        // Keys out of the table's order, unknown or repeated (the later one wins) read as in order.
        {R"({"label":"L","id":"a","count":3})", nullptr, {a, 3, {}, 7, 2, QStringLiteral("L"), Tone::warm}},
        {R"({"id":"a","extra":1,"count":3})", nullptr, {a, 3, {}, 7, 2, {}, Tone::warm}},
        {R"({"id":"a","count":1,"count":3})", nullptr, {a, 3, {}, 7, 2, {}, Tone::warm}},
        {R"({"tone":"cool","count":"3","id":"a"})", "count", {}},
        // Every other rule fails the record at the key.
        {R"({"count":1})", "id", {}},
        {R"({"id":null})", "id", {}},
        {R"({"id":"a","count":"3"})", "count", {}},
        {R"({"id":"a","tags":"x"})", "tags", {}},
        {R"({"id":"a","level":1.5})", "level", {}},
        {R"({"id":"a","tone":3})", "tone", {}},
        {R"(["id"])", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const auto r = decodeJson<Swatch>(QByteArrayView(c.json));
        // Read in place into a new record, as a list that keeps its records where it makes them.
        const auto doc = JsonDocument::parse(c.json);
        ASSERT_TRUE(doc.has_value());
        Swatch inPlace{};
        // The result is the failure itself, so an empty optional means success, the reverse of the
        // expected that decodeJson returns.
        const std::optional<DecodeError> failure = decodeRecordInto(doc->root(), inPlace);
        if (c.failurePath) {
            ASSERT_FALSE(r.has_value());
            // An empty path means that the value as a whole was refused, as for the array ["id"],
            // which is no object.
            EXPECT_EQ(r.error().path, QString::fromUtf8(c.failurePath));
            ASSERT_TRUE(failure.has_value());
            EXPECT_EQ(failure->path, QString::fromUtf8(c.failurePath));
        } else {
            ASSERT_TRUE(r.has_value()) << r.error().message().toStdString();
            EXPECT_EQ(*r, c.expected);
            EXPECT_FALSE(failure.has_value());
            EXPECT_EQ(inPlace, c.expected);
        }
    }
}

TEST(JsonFields, WritesInTableOrderAndLeavesOutAbsentOptionals)
{
    // Without count and label their keys disappear, whereas the empty tags list is still written
    // as [].
    const Swatch bare{QStringLiteral("a"), {}, {}, 7, 2, {}, Tone::warm};
    EXPECT_EQ(encodeJson(bare).value(), R"({"id":"a","tags":[],"level":7,"depth":2,"tone":"warm"})");
    const Swatch full{QStringLiteral("a"), 3, {QStringLiteral("x")}, 1, 9, QStringLiteral("L"), Tone::cool};
    const QByteArray text = encodeJson(full).value();
    EXPECT_EQ(text, R"({"id":"a","count":3,"tags":["x"],"level":1,"depth":9,"label":"L","tone":"cool"})");
    EXPECT_EQ(decodeJson<Swatch>(text).value(), full);
}

TEST(JsonFields, OneKeyCanBeLeftForTheCaller)
{
    const auto doc = JsonDocument::parse(R"({"count":3,"id":5})");
    ASSERT_TRUE(doc.has_value());
    // The 5 would fail id as a wrong type, so success shows that the named key is passed over; id
    // keeps its initial empty text while count is still read.
    const auto r = decodeRecord<Swatch>(doc->root(), "id");
    ASSERT_TRUE(r.has_value()) << r.error().message().toStdString();
    EXPECT_EQ(r->id, QString());
    EXPECT_EQ(r->count, 3);
}
