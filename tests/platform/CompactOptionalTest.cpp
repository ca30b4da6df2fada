// The compact optionals stand in for std::optional in records read at thousands of call sites, so
// std::optional itself is the reference: every case is run through both and must agree.

#include "platform/CompactOptional.h"
#include "platform/JsonFields.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

using namespace pennrook::platform;

namespace {

std::uint64_t bitsOf(double v) { return std::bit_cast<std::uint64_t>(v); }

}  // namespace

TEST(CompactOptional, TextAgreesWithStdOptionalAndKeepsValueSemantics)
{
    const std::vector<std::optional<QString>> values = {
        std::nullopt, QString(), QStringLiteral(""), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("ab"),
    };
    for (const auto& a : values) {
        const OptionalText ca = a;
        SCOPED_TRACE(a ? ("\"" + a->toStdString() + "\"") : std::string("absent"));
        EXPECT_EQ(ca.has_value(), a.has_value());
        EXPECT_EQ(bool(ca), bool(a));
        EXPECT_EQ(std::optional<QString>(ca), a);
        EXPECT_EQ(ca.value_or(QStringLiteral("fallback")), a.value_or(QStringLiteral("fallback")));
        EXPECT_EQ(ca == std::nullopt, a == std::nullopt);
        if (a) {
            EXPECT_EQ(*ca, *a);
            EXPECT_EQ(ca->size(), a->size());
            EXPECT_EQ(ca.value(), a.value());
        } else {
            EXPECT_THROW((void)ca.value(), std::bad_optional_access);
        }
        for (const auto& b : values) {
            const OptionalText cb = b;
            EXPECT_EQ(ca == cb, a == b);
            EXPECT_EQ(ca != cb, a != b);
            EXPECT_EQ(ca == b, a == b);  // against std::optional, either way round
            EXPECT_EQ(b == ca, b == a);
            EXPECT_EQ(ca < cb, a < b);
            EXPECT_EQ(ca >= cb, a >= b);
            if (b) {
                EXPECT_EQ(ca == *b, a == *b);  // against a plain value
                EXPECT_EQ(*b != ca, *b != a);
            }
        }
    }

    // Copies share one text until one of them could change it.
    OptionalText original = QStringLiteral("shared");
    OptionalText copy = original;
    copy->append(QStringLiteral("+"));
    EXPECT_EQ(original, QStringLiteral("shared"));
    EXPECT_EQ(copy, QStringLiteral("shared+"));
    OptionalText assigned;
    assigned = original;
    *assigned = QStringLiteral("other");
    assigned.value().append(QStringLiteral("!"));
    EXPECT_EQ(original, QStringLiteral("shared"));
    EXPECT_EQ(assigned, QStringLiteral("other!"));

    // A reference handed out for changing keeps working on its own value, as it does in a
    // std::optional: copies made afterwards do not follow it, assignments do.
    OptionalText held = QStringLiteral("x");
    QString& ref = *held;
    const OptionalText later = held;
    ref += QStringLiteral("y");
    EXPECT_EQ(later, QStringLiteral("x"));
    EXPECT_EQ(held, QStringLiteral("xy"));
    held = QStringLiteral("z");
    EXPECT_EQ(ref, QStringLiteral("z"));
    held = later;
    EXPECT_EQ(ref, QStringLiteral("x"));
    held = OptionalText(QStringLiteral("w"));
    EXPECT_EQ(ref, QStringLiteral("w"));
    QString& placed = held.emplace(QStringLiteral("e"));
    const OptionalText afterEmplace = held;
    placed += QStringLiteral("f");
    EXPECT_EQ(afterEmplace, QStringLiteral("e"));
    EXPECT_EQ(held, QStringLiteral("ef"));

    // Assigning to a copy leaves the other alone; reset, nullopt and {} make it absent.
    OptionalText first = QStringLiteral("one");
    OptionalText second = first;
    second = QStringLiteral("two");
    EXPECT_EQ(first, QStringLiteral("one"));
    second = std::nullopt;
    EXPECT_FALSE(second.has_value());
    first = {};
    EXPECT_FALSE(first.has_value());
    OptionalText third = QStringLiteral("three");
    third.reset();
    EXPECT_EQ(third, std::nullopt);
    OptionalText source = QStringLiteral("moved");
    const OptionalText target = std::move(source);
    EXPECT_EQ(target, QStringLiteral("moved"));
}

TEST(CompactOptional, DoubleHoldsEveryValueExactlyAndComparesLikeStdOptional)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    volatile double zero = 0;
    const std::vector<std::optional<double>> values = {
        std::nullopt,
        0.0,
        -0.0,
        1.5,
        -2.25e300,
        std::numeric_limits<double>::denorm_min(),
        inf,
        -inf,
        nan,
        -nan,
        zero / zero,  // what arithmetic makes
        inf - inf,
        std::bit_cast<double>(0x7FF8'0000'DEAD'BEEFull),  // a quiet NaN with a payload
        std::numeric_limits<double>::signaling_NaN(),
        std::bit_cast<double>(0x7FF5'AB5E'0000'0002ull),  // a neighbour of the absent pattern
    };
    for (const auto& a : values) {
        const OptionalDouble ca = a;
        SCOPED_TRACE(a ? std::to_string(bitsOf(*a)) : std::string("absent"));
        EXPECT_EQ(ca.has_value(), a.has_value());
        const std::optional<double> back = ca;
        ASSERT_EQ(back.has_value(), a.has_value());
        if (a) {
            EXPECT_EQ(bitsOf(*ca), bitsOf(*a));
            EXPECT_EQ(bitsOf(*back), bitsOf(*a));
            EXPECT_EQ(bitsOf(ca.value_or(7)), bitsOf(*a));
        } else {
            EXPECT_EQ(ca.value_or(7), 7);
            EXPECT_THROW((void)ca.value(), std::bad_optional_access);
        }
        for (const auto& b : values) {
            const OptionalDouble cb = b;
            EXPECT_EQ(ca == cb, a == b);
            EXPECT_EQ(ca != cb, a != b);
            EXPECT_EQ(ca == b, a == b);
            EXPECT_EQ(b == ca, b == a);
            EXPECT_EQ(ca < cb, a < b);
            EXPECT_EQ(ca <= cb, a <= b);
            EXPECT_EQ(ca > b, a > b);
            if (b) {
                EXPECT_EQ(ca == *b, a == *b);
                EXPECT_EQ(*b < ca, *b < a);
            }
        }
    }

    // The one pattern that stands for absent cannot be held as itself: it reads as a NaN, present.
    const OptionalDouble absentPattern = std::bit_cast<double>(OptionalDouble::absentBits);
    ASSERT_TRUE(absentPattern.has_value());
    EXPECT_TRUE(std::isnan(*absentPattern));

    OptionalDouble d;
    EXPECT_EQ(d, std::nullopt);
    d = 3;
    *d += 0.5;
    EXPECT_EQ(d, 3.5);
    d.emplace();
    EXPECT_EQ(d, 0.0);
    d = std::nullopt;
    EXPECT_FALSE(d.has_value());
}

namespace {

struct Tagged {
    QString id;
    OptionalText tag;
    OptionalDouble weight;
    bool operator==(const Tagged&) const = default;
};

}  // namespace

template <>
struct pennrook::platform::JsonFields<Tagged> {
    using R = Tagged;
    static constexpr auto fields = JsonFieldTable{
        field::required("id", &R::id),
        field::optional("tag", &R::tag),
        field::lenient("weight", &R::weight),
    };
};

template <>
struct pennrook::platform::JsonCodec<Tagged> {
    static std::expected<Tagged, DecodeError> decode(const JsonReader& r) { return decodeRecord<Tagged>(r); }
    static void encode(JsonWriter& w, const Tagged& t) { encodeRecord(w, t); }
};

TEST(CompactOptional, RecordsReadWithRepeatedTextsStaySeparateValues)
{
    const QByteArray json =
        R"([{"id":"1","tag":"food","weight":0.5},{"id":"2","tag":"food"},{"id":"3","weight":"heavy"},{"id":"4","tag":null,"weight":2.5}])";
    auto records = decodeJson<QList<Tagged>>(json);
    ASSERT_TRUE(records.has_value()) << records.error().message().toStdString();
    ASSERT_EQ(records->size(), 4);
    EXPECT_EQ((*records)[0].tag, QStringLiteral("food"));
    EXPECT_EQ((*records)[0].weight, 0.5);
    EXPECT_FALSE((*records)[2].tag.has_value());
    EXPECT_FALSE((*records)[2].weight.has_value());  // lenient: unreadable reads as absent
    EXPECT_FALSE((*records)[3].tag.has_value());

    // Records read with the same text share its store; changing one leaves the others.
    EXPECT_EQ(&*std::as_const((*records)[0].tag), &*std::as_const((*records)[1].tag));
    (*records)[0].tag->append(QStringLiteral("!"));
    EXPECT_EQ((*records)[1].tag, QStringLiteral("food"));
    const auto again = decodeJson<QList<Tagged>>(json);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ((*again)[0].tag, QStringLiteral("food"));

    // Written back as read: absent values left out, never null.
    auto out = encodeJson(*again);
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(*out, QByteArray(R"([{"id":"1","tag":"food","weight":0.5},{"id":"2","tag":"food"},{"id":"3"},{"id":"4","weight":2.5}])"));
}
