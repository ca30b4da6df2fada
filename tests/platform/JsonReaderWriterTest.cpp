#include "platform/JsonReader.h"
#include "platform/JsonListInParallel.h"
#include "platform/JsonUnknownMembers.h"
#include "platform/JsonWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <thread>

using namespace pennrook::platform;

namespace {

enum class Shade { light, dark };

struct Item {
    QString id;
    double amount = 0;
    std::optional<QString> note;
    QList<qint64> counts;
    std::optional<Shade> shade;

    static std::expected<Item, DecodeError> decode(const JsonReader& r)
    {
        JsonObjectReader o(r);
        Item i;
        i.id = o.required<QString>("id");
        i.amount = o.required<double>("amount");
        i.note = o.optional<QString>("note");
        i.counts = o.optionalOr<QList<qint64>>("counts", {});
        i.shade = o.lenient<Shade>("shade");
        return o.finish(std::move(i));
    }
    void encode(JsonWriter& w) const
    {
        w.beginObject();
        w.field("id", id);
        w.field("amount", amount);
        w.optionalField("note", note);
        w.field("counts", counts);
        w.optionalField("shade", shade);
        w.endObject();
    }
    bool operator==(const Item&) const = default;
};

struct Box {
    QList<Item> items;
    QMap<QString, double> rates;
    static std::expected<Box, DecodeError> decode(const JsonReader& r)
    {
        JsonObjectReader o(r);
        Box b;
        b.items = o.required<QList<Item>>("items");
        b.rates = o.optionalOr<QMap<QString, double>>("rates", {});
        return o.finish(std::move(b));
    }
    void encode(JsonWriter& w) const
    {
        w.beginObject();
        w.field("items", items);
        w.field("rates", rates);
        w.endObject();
    }
    bool operator==(const Box&) const = default;
};

}  // namespace

template <>
struct pennrook::platform::JsonEnumTable<Shade> {
    static constexpr std::pair<Shade, std::string_view> entries[] = {{Shade::light, "light"}, {Shade::dark, "dark"}};
};

static QByteArray encoded(const auto& v)
{
    auto r = encodeJson(v);
    EXPECT_TRUE(r.has_value());
    return r ? *r : QByteArray();
}

TEST(JsonReader, ErrorsNameTheKeyPath)
{
    struct Case {
        const char* json;
        DecodeError::Kind kind;
        const char* path;
    };
    const Case cases[] = {
        {R"({"items":[{"id":"a","amount":1},{"id":"b"}]})", DecodeError::Kind::keyNotFound, "items[1].amount"},
        {R"({"items":[{"id":"a","amount":null}]})", DecodeError::Kind::valueNotFound, "items[0].amount"},
        {R"({"items":[{"id":"a","amount":"1"}]})", DecodeError::Kind::typeMismatch, "items[0].amount"},
        {R"({"items":[{"id":"a","amount":1,"counts":[1,2.5]}]})", DecodeError::Kind::dataCorrupted,
         "items[0].counts[1]"},
        {R"({"items":[{"id":"a","amount":1,"counts":[true]}]})", DecodeError::Kind::typeMismatch, "items[0].counts[0]"},
        {R"({"items":[{"id":7,"amount":1}]})", DecodeError::Kind::typeMismatch, "items[0].id"},
        {R"({"items":{}})", DecodeError::Kind::typeMismatch, "items"},
        {R"({"items":[],"rates":{"USD":"x"}})", DecodeError::Kind::typeMismatch, "rates.USD"},
        {R"([])", DecodeError::Kind::typeMismatch, ""},
        {R"({})", DecodeError::Kind::keyNotFound, "items"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const auto r = decodeJson<Box>(QByteArrayView(c.json));
        ASSERT_FALSE(r.has_value());
        EXPECT_EQ(r.error().kind, c.kind) << r.error().message().toStdString();
        EXPECT_EQ(r.error().path, QString::fromUtf8(c.path));
        if (*c.path) {
            EXPECT_TRUE(r.error().message().startsWith(QString::fromUtf8(c.path) + u':'));
        }
    }
}

TEST(JsonReader, SyntaxErrorsAreValuesNotExceptions)
{
    for (const char* bad : {"", "{", R"({"a":1,})", R"({"a":1} x)", "nul", "\"\xff\"", "[1,]"}) {
        SCOPED_TRACE(bad);
        const auto r = JsonDocument::parse(QByteArrayView(bad));
        ASSERT_FALSE(r.has_value());
        EXPECT_EQ(r.error().kind, DecodeError::Kind::syntax);
        EXPECT_FALSE(r.error().message().isEmpty());
    }
    // Deep nesting is refused rather than exhausting the stack.
    const QByteArray deep = QByteArray(100, '[') + QByteArray(100, ']');
    EXPECT_FALSE(JsonDocument::parse(deep).has_value());
}

TEST(JsonReader, RepeatedKeysTheLastOneWins)
{
    const auto doc = JsonDocument::parse(R"({"a":1,"b":{"c":true},"a":2,"d":[],"a":3})");
    ASSERT_TRUE(doc.has_value());
    EXPECT_EQ(doc->root().member("a").numberValue(), 3);
    EXPECT_EQ(doc->root().size(), 3);
    QList<std::string> keys;
    doc->root().forEachMember([&](std::string_view k, const JsonReader&) { keys.append(std::string(k)); });
    EXPECT_EQ(keys, (QList<std::string>{"b", "d", "a"}));
    using Counts = QMap<QString, qint64>;
    EXPECT_EQ(decodeJson<Counts>(R"({"x":1,"x":5})").value().value(QStringLiteral("x")), 5);
}

TEST(JsonReader, RepeatedKeysInALargeObjectTheLastOneWins)
{
    // Many keys alike in length and first character, with repeats of an early and of the last key.
    QByteArray json = "{";
    for (int i = 0; i < 100000; ++i) json += QStringLiteral("\"a%1\":%2,").arg(i, 6, 10, QLatin1Char('0')).arg(i).toLatin1();
    json += R"("a000007":-1,"a099999":-2,"a000007":-3})";
    const auto doc = JsonDocument::parse(json);
    ASSERT_TRUE(doc.has_value());
    const JsonReader root = doc->root();
    EXPECT_EQ(root.size(), 100000);
    EXPECT_EQ(root.member("a000007").numberValue(), -3);
    EXPECT_EQ(root.member("a099999").numberValue(), -2);
    EXPECT_EQ(root.member("a050000").numberValue(), 50000);

    qsizetype count = 0;
    std::string last;
    root.forEachMember([&](std::string_view k, const JsonReader&) {
        ++count;
        last = std::string(k);
    });
    EXPECT_EQ(count, 100000);
    EXPECT_EQ(last, "a000007");

    const auto values = decodeJson<QMap<QString, qint64>>(json);
    ASSERT_TRUE(values.has_value());
    EXPECT_EQ(values->size(), 100000);
    EXPECT_EQ(values->value(QStringLiteral("a000007")), -3);
    JsonObjectReader o(root);
    EXPECT_EQ(o.required<qint64>("a099999"), -2);
    EXPECT_EQ(o.required<qint64>("a000007"), -3);
}

TEST(JsonReader, IntegersMustBeExact)
{
    struct Case {
        const char* json;
        std::optional<qint64> expected;
    };
    const Case cases[] = {
        {"3", 3},
        {"-3", -3},
        {"3.0", 3},
        {"1e2", 100},
        {"9223372036854775807", std::numeric_limits<qint64>::max()},
        {"-9223372036854775808", std::numeric_limits<qint64>::min()},
        {"9223372036854775808", std::nullopt},
        // Just beyond the bounds: a double rounds them onto the bounds, but they do not fit.
        {"-9223372036854775809", std::nullopt},
        {"-9223372036854775808.5", std::nullopt},
        {"-9.223372036854775809e18", std::nullopt},
        {"9223372036854775807.0", std::nullopt},  // reads as 2^63
        {"-9.223372036854775808e18", std::numeric_limits<qint64>::min()},
        {"-92233720368547758080e-1", std::numeric_limits<qint64>::min()},
        {"9.3e18", std::nullopt},
        {"3.5", std::nullopt},
        {"3.0000000000000001", std::nullopt},  // not whole, though it reads as 3
        {"0.25e2", 25},
        {"-0.0", 0},
        {"1E+2", 100},
        {"\"3\"", std::nullopt},
        {"true", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const auto r = decodeJson<qint64>(QByteArrayView(c.json));
        ASSERT_EQ(r.has_value(), c.expected.has_value());
        if (c.expected) {
            EXPECT_EQ(*r, *c.expected);
        }
    }
    EXPECT_FALSE(decodeJson<int>("4294967296").has_value());
    EXPECT_EQ(decodeJson<int>("-7").value(), -7);
}

TEST(JsonReader, StrictScalarTypes)
{
    EXPECT_FALSE(decodeJson<bool>("1").has_value());
    EXPECT_FALSE(decodeJson<bool>("\"true\"").has_value());
    EXPECT_FALSE(decodeJson<QString>("1").has_value());
    EXPECT_FALSE(decodeJson<double>("\"1\"").has_value());
    EXPECT_FALSE(decodeJson<double>("null").has_value());
    EXPECT_EQ(decodeJson<double>("12").value(), 12.0);
    EXPECT_EQ(decodeJson<QString>(R"("Kopi \u00e9\ud83d\ude00\n")").value(), QStringLiteral("Kopi é😀\n"));
}

TEST(JsonReader, ANumberBeyondADoublesRangeIsRefusedWhereItIsRead)
{
    for (const char* text : {"100001e400", "-1e999", "1.8e308"}) {
        SCOPED_TRACE(text);
        const auto plain = decodeJson<double>(QByteArray(text));
        ASSERT_FALSE(plain.has_value());
        EXPECT_EQ(plain.error().kind, DecodeError::Kind::dataCorrupted);
        // In a record, the failure names where the number stands; in a map and beside a lenient
        // read, the same.
        const auto item = decodeJson<Item>(QByteArray(R"({"id":"a","amount":)") + text + "}");
        ASSERT_FALSE(item.has_value());
        EXPECT_EQ(item.error().path, QStringLiteral("amount"));
        EXPECT_FALSE(decodeJson<Box>(QByteArray(R"({"items":[],"rates":{"USD":)") + text + "}}").has_value());
        const auto document = JsonDocument::parse(QByteArray("[") + text + "]");
        ASSERT_TRUE(document.has_value());
        document->root().forEachElement([](const JsonReader& r) { EXPECT_EQ(json_detail::quietDouble(r), std::nullopt); });
    }
    // The largest and the smallest finite doubles still read.
    EXPECT_EQ(decodeJson<double>("1.7976931348623157e308").value(), std::numeric_limits<double>::max());
    EXPECT_EQ(decodeJson<double>("-1.7976931348623157e308").value(), -std::numeric_limits<double>::max());
}

TEST(JsonReader, OptionalNullAndLenientFields)
{
    const auto item = decodeJson<Item>(R"({"id":"a","amount":2,"note":null,"shade":"purple","extra":[1]})");
    ASSERT_TRUE(item.has_value()) << item.error().message().toStdString();
    EXPECT_FALSE(item->note.has_value());   // null reads as absent
    EXPECT_FALSE(item->shade.has_value());  // an unknown raw string in a lenient field is dropped
    EXPECT_TRUE(item->counts.isEmpty());

    // A present optional of the wrong type fails the record, unlike a lenient one.
    const auto bad = decodeJson<Item>(R"({"id":"a","amount":2,"note":5})");
    ASSERT_FALSE(bad.has_value());
    EXPECT_EQ(bad.error().path, QStringLiteral("note"));

    EXPECT_EQ(decodeJson<Item>(R"({"id":"a","amount":2,"shade":"dark"})")->shade, Shade::dark);
    EXPECT_EQ(fromRawString<Shade>(std::string_view("Dark")), std::nullopt);  // case-sensitive
    EXPECT_EQ(rawString(Shade::light), "light");
}

// A record read in order passes over the members its table does not name, wherever they stand, and
// says whether the one pass read it all; where it could not (a present member after one passed over
// that an earlier read missed), the record is read the general way, as before.
TEST(JsonReader, InReadOrderPassesOverMembersNoRowNames)
{
    const auto known = +[](std::string_view key) { return key == "id" || key == "note" || key == "amount"; };
    struct Case {
        const char* json;
        bool inOnePass;
        const char* passedOver;  // the members passed over, their keys joined
    };
    const Case cases[] = {
        {R"({"id":"a","note":"n","amount":1})", true, ""},
        {R"({"x":1,"id":"a","note":"n","amount":1})", true, "x"},
        {R"({"id":"a","note":"n","x":1,"y":[2],"amount":1})", true, "xy"},
        {R"({"id":"a","note":"n","amount":1,"x":1,"y":{}})", true, "xy"},
        {R"({"x":1,"id":"a","y":2,"note":"n","z":3,"amount":1,"w":4})", true, "xyzw"},
        // "note" is asked for while "x" stands before it, and looked past only once "amount" is.
        {R"({"id":"a","x":1,"note":"n","amount":1})", false, "x"},
        {R"({"id":"a","amount":1,"note":"n"})", false, ""},
    };
    for (const Case& c : cases) {
        const auto doc = JsonDocument::parse(QByteArray(c.json)).value();
        JsonObjectReader o(doc.root(), JsonObjectReader::InReadOrder{}, known);
        const QString id = o.required<QString>("id");
        const auto note = o.optional<QString>("note");
        const double amount = o.required<double>("amount");
        EXPECT_EQ(o.readAllInOrder(), c.inOnePass) << c.json;
        std::string passed;
        o.forEachPassedOver([&](std::string_view key, const JsonReader&) { passed += key; });
        if (c.inOnePass) {
            EXPECT_EQ(passed, c.passedOver) << c.json;
            EXPECT_EQ(id, QStringLiteral("a"));
            EXPECT_EQ(note, QStringLiteral("n")) << c.json;
            EXPECT_EQ(amount, 1.0);
        }
    }
}

// Kept members share the storage of the records read with them on one thread: each must stay as
// read while any value holds it, whichever others are gone and whether their thread still runs.
TEST(UnknownMembers, EachKeepsItsTextWhateverElseIsReleased)
{
    const auto textOf = [](int i) -> QByteArray {
        // Now and then one larger than the storage the others share, and some larger than a
        // thread's first blocks (the very first among them).
        const QByteArray value = i % 500 == 7 ? QByteArray(40000, 'x')
                                 : i % 97 == 0 ? QByteArray(5000 + i % 7, 'y')
                                               : QByteArray::number(i);
        return QByteArray("\"k") + QByteArray::number(i) + "\":\"" + value + '"';
    };
    constexpr int count = 6000;
    std::vector<UnknownMembers> kept(count);
    std::thread reader([&] {
        for (int i = 0; i < count; ++i) kept[size_t(i)] = UnknownMembers::fromWritten(textOf(i));
        // Released while the thread still places texts beside them.
        for (int i = 0; i < count; i += 3) kept[size_t(i)] = UnknownMembers();
    });
    reader.join();
    // The thread is gone; copies outlive the values they were made from.
    std::vector<UnknownMembers> copies;
    for (int i = 1; i < count; i += 3) copies.push_back(kept[size_t(i)]);
    for (int i = 0; i < count; i += 3) kept[size_t(i) + 1] = UnknownMembers();
    for (int i = 0; i < count; ++i) {
        if (i % 3 == 0) {
            EXPECT_TRUE(kept[size_t(i)].isEmpty());
            continue;
        }
        const UnknownMembers& m = i % 3 == 1 ? copies[size_t(i / 3)] : kept[size_t(i)];
        ASSERT_EQ(m.toObjectText(), '{' + textOf(i) + '}') << i;
    }
    EXPECT_EQ(UnknownMembers::fromWritten(textOf(5)), kept[5]);
    EXPECT_FALSE(UnknownMembers::fromWritten(textOf(6)) == kept[5]);
}

// A member copied as text alone is written as `copy` writes it inside an object.
TEST(JsonWriter, MembersCopiedAsTextReadAsCopiedOnes)
{
    const QByteArray object = R"({"plain":1,"q\"uote\\d":{"a":[true,null,[],{}],"":-0.0},"tab\t":"x\u0001\u00e9",)"
                              R"("big":18446744073709551615,"small":-9223372036854775808,"n":[1.5,1E2,1e300,-2.5e-300,)"
                              R"(12345678901234567890123],"empty":{}})";
    const auto doc = JsonDocument::parse(object).value();
    JsonWriter one;
    one.beginObject();
    doc.root().forEachMember([&](std::string_view key, const JsonReader& value) {
        one.key(key);
        one.copy(value);
    });
    one.endObject();
    const QByteArray expected = one.finish().value();
    JsonWriter text;
    bool first = true;
    doc.root().forEachMember([&](std::string_view key, const JsonReader& value) {
        EXPECT_TRUE(text.copiedMember(key, value, std::exchange(first, false)));
    });
    EXPECT_EQ('{' + text.writtenSoFar().toByteArray() + '}', expected);
    // A number that `copy` cannot write is left to it.
    const auto infinite = JsonDocument::parse(QByteArray(R"({"a":[1,1e400]})")).value();
    text.restart();
    EXPECT_FALSE(text.copiedMember("a", infinite.root().member("a"), true));
}

// Members a newer version wrote are written back in one piece, keys escaped as any key is.
TEST(JsonWriter, KeptMembersAreWrittenAsTheyWereRead)
{
    const QByteArray object = R"({"plain":1,"q\"uote\\d":{"a":[true,null]},"tab\t":"x"})";
    const auto doc = JsonDocument::parse(object).value();
    const UnknownMembers kept = UnknownMembers::fromObject(doc.root());
    ASSERT_EQ(kept.members().size(), size_t(3));
    EXPECT_EQ(kept.toObjectText(), object);
    // Beside members written one by one, and with a sink (which takes them one by one).
    JsonWriter w;
    w.beginObject();
    w.key("id");
    w.string("a");
    kept.write(w);
    w.endObject();
    EXPECT_EQ(w.finish().value(), QByteArray(R"({"id":"a",)") + object.mid(1));
}

TEST(JsonWriter, KeysInOrderOptionalsLeftOutListsAlwaysWritten)
{
    Box box;
    box.items = {Item{QStringLiteral("b"), 1500000.0, std::nullopt, {}, std::nullopt},
                 Item{QStringLiteral("a"), -0.5, QStringLiteral("x"), {1, 2}, Shade::dark}};
    box.rates.insert(QStringLiteral("USD"), 16250.25);
    EXPECT_EQ(encoded(box),
              R"({"items":[{"id":"b","amount":1500000,"counts":[]},)"
              R"({"id":"a","amount":-0.5,"note":"x","counts":[1,2],"shade":"dark"}],"rates":{"USD":16250.25}})");
    EXPECT_EQ(decodeJson<Box>(encoded(box)).value(), box);
}

TEST(JsonWriter, NumbersReadBackAsTheSameDouble)
{
    // Boost.JSON 1.81's own number reading is off by one unit in the last place for values like
    // these, which would make every save drift; the reader must give them back exactly.
    QList<double> values = {232288.19793392534, 104198.45151363891, 0.1, 1e-7,      123456789.125,
                            1e15,               -1e15,              5e-324, 1.7976931348623157e308,
                            9007199254740993.0, 2.5e20, -0.0};
    std::mt19937_64 gen(7);
    std::uniform_real_distribution<double> big(1, 1e9), rate(1000, 20000);
    for (int i = 0; i < 2000; ++i) values.append(std::round(big(gen)) / rate(gen));
    const auto doc = decodeJson<QList<double>>(encoded(values));
    ASSERT_TRUE(doc.has_value());
    ASSERT_EQ(doc->size(), values.size());
    for (qsizetype i = 0; i < values.size(); ++i)
        EXPECT_EQ((*doc)[i], values[i]) << "index " << i;

    const QList<double> shapes = {1500000.0, 2.0, -3.0, 0.25, 1e21};
    EXPECT_EQ(encoded(shapes), "[1500000,2,-3,0.25,1e+21]");
}

TEST(JsonWriter, NotFiniteNumbersFailWithTheirPath)
{
    Box box;
    box.items = {Item{QStringLiteral("a"), 1, {}, {}, {}}, Item{QStringLiteral("b"), std::nan(""), {}, {}, {}}};
    const auto r = encodeJson(box);
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error().path, QStringLiteral("items[1].amount"));

    box.items = {};
    box.rates.insert(QStringLiteral("JPY"), std::numeric_limits<double>::infinity());
    const auto r2 = encodeJson(box);
    ASSERT_FALSE(r2.has_value());
    EXPECT_EQ(r2.error().path, QStringLiteral("rates.JPY"));
}

TEST(JsonWriter, TextIsEscapedAndRoundTrips)
{
    const QString tricky = QStringLiteral("quote\" back\\ slash/ tab\t nl\n ctl\x01 é 漢字 😀");
    EXPECT_EQ(encoded(QStringLiteral("a\"b\\c\n\x01")), R"("a\"b\\c\n\u0001")");
    EXPECT_EQ(decodeJson<QString>(encoded(tricky)).value(), tricky);

    // A lone surrogate is not text; it must not produce invalid UTF-8 that no reader accepts.
    QString lone = QStringLiteral("x");
    lone.append(QChar(0xD800));
    const auto back = decodeJson<QString>(encoded(lone));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, QStringLiteral("x\uFFFD"));

    // Special characters at every position of a run, so no block of plain text hides one.
    for (const QChar special : {QChar(u'"'), QChar(u'\\'), QChar(u'\n'), QChar(0x1F), QChar(0xE9), QChar(0x6F22)}) {
        for (int at = 0; at < 20; ++at) {
            QString text(20, u'a');
            text[at] = special;
            const QByteArray json = encoded(text);
            EXPECT_EQ(decodeJson<QString>(json).value(), text) << at;
            EXPECT_EQ(json.count('"') - 2, special == u'"' ? 1 : 0);
        }
    }

    QMap<QString, bool> map;
    map.insert(QStringLiteral("ke\"y"), true);
    using BoolMap = QMap<QString, bool>;
    EXPECT_EQ(decodeJson<BoolMap>(encoded(map)).value(), map);
}

TEST(JsonWriter, TextOfEveryShortLengthIsWrittenAsItsUtf8Is)
{
    // Texts are written in runs of units with their ends handled apart: at every length up to a few
    // runs, with none or one special character at each place, a text must read exactly as its UTF-8
    // written through the byte path.
    const auto asUtf8 = [](const QString& text) {
        const QByteArray utf8 = text.toUtf8();
        JsonWriter w(64);
        w.string(std::string_view(utf8.constData(), size_t(utf8.size())));
        return w.finish().value();
    };
    for (int length = 0; length <= 26; ++length) {
        QString plain(length, u'a');
        for (int i = 0; i < length; ++i) plain[i] = QChar(u'a' + i % 26);
        EXPECT_EQ(encoded(plain), asUtf8(plain)) << length;
        for (const QChar special : {QChar(u'"'), QChar(u'\\'), QChar(u'\n'), QChar(0x1F), QChar(0x7F), QChar(0x80), QChar(0xE9), QChar(0x6F22)}) {
            for (int at = 0; at < length; ++at) {
                QString text = plain;
                text[at] = special;
                EXPECT_EQ(encoded(text), asUtf8(text)) << length << " at " << at << " U+" << std::hex << int(special.unicode());
            }
        }
    }
}

TEST(JsonWriter, GrowsFromASmallBufferAndWritesRawFragments)
{
    JsonWriter w(1);
    w.beginArray();
    for (int i = 0; i < 1000; ++i) w.value(QStringLiteral("0123456789"));
    w.raw(R"({"kept":true})");
    w.endArray();
    const auto out = w.finish();
    ASSERT_TRUE(out.has_value());
    const auto list = JsonDocument::parse(*out);
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(list->root().size(), 1001);
    EXPECT_TRUE(list->root().at(1000).member("kept").boolValue());
}

TEST(JsonWriter, ATextFarShorterThanItsStorageKeepsOnlyWhatItNeeds)
{
    // A text kept for long (a card's, a document's) must not carry the unused half of a doubled
    // buffer; one near the storage it was given keeps it, for that storage to be written again.
    constexpr qsizetype kText = 3 * 1024 * 1024;
    struct Case {
        const char* name;
        qsizetype reserve;
        qsizetype recycled;  // capacity of the storage handed in, 0 for none
        bool keepsStorage;
    };
    const Case cases[] = {
        {"grown from a small reserve", 64, 0, false},
        {"written into a reserve far too large", 4 * kText, 0, false},
        {"written into a recycled buffer far too large", 64, 4 * kText, false},
        {"within a recycled buffer", 64, kText + kText / 16, true},
    };
    const QString chunk(1000, QLatin1Char('x'));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray storage;
        if (c.recycled) storage.reserve(c.recycled);
        JsonWriter w(c.reserve, nullptr, std::move(storage));
        w.beginArray();
        while (w.size() < kText - 2000) w.value(chunk);
        w.endArray();
        const auto out = w.finish();
        ASSERT_TRUE(out.has_value());
        EXPECT_TRUE(out->startsWith("[\"xx") && out->endsWith("xx\"]"));
        const qsizetype unused = out->capacity() - out->size();
        if (c.keepsStorage) {
            EXPECT_GE(out->capacity(), kText);
        } else {
            EXPECT_LE(unused, 65536) << out->capacity() << " for " << out->size();
        }
    }
}

TEST(JsonWriter, TextsOfOneTypeLongAndShortInTurnsAreWrittenAsAloneAndKeepNoSlack)
{
    // Each text is reserved from the ones of its type written before: a short one after a long one
    // starts in far too much storage, a long one after a short one grows from too little. Either
    // must read exactly as the text written on its own, and neither may keep storage it does not
    // need (such texts are often kept).
    using Texts = QMap<QString, QList<QString>>;
    const QString chunk(1000, QLatin1Char('y'));
    const Texts longer = [&] {
        Texts made;
        for (int i = 0; i < 3000; ++i) made[QString::number(i)].append(chunk);
        return made;
    }();
    const Texts shorter{{QStringLiteral("k\"ey"), {QStringLiteral("a"), QStringLiteral("\u00e9\n")}}};
    const auto alone = [](const Texts& v) {
        JsonWriter w(64);
        w.value(v);
        return w.finish().value();
    };
    const QByteArray longText = alone(longer);
    const QByteArray shortText = alone(shorter);
    for (const Texts* v : {&longer, &shorter, &longer, &longer, &shorter, &shorter, &shorter, &longer}) {
        const bool isLong = v == &longer;
        SCOPED_TRACE(isLong ? "long" : "short");
        const auto out = encodeJson(*v);
        ASSERT_TRUE(out.has_value());
        EXPECT_EQ(*out, isLong ? longText : shortText);
        EXPECT_LE(out->capacity() - out->size(), qMax<qsizetype>(out->size() / 4, 65536));
    }
}

namespace {

// Every event as one line of text, to compare what two writers sent.
class RecordingSink final : public JsonEventSink {
public:
    QStringList events;
    void beginObject() override { events.append(QStringLiteral("{")); }
    void endObject() override { events.append(QStringLiteral("}")); }
    void beginArray() override { events.append(QStringLiteral("[")); }
    void endArray() override { events.append(QStringLiteral("]")); }
    void key(std::string_view k) override { events.append(u"key " + QString::fromUtf8(k.data(), qsizetype(k.size()))); }
    void null() override { events.append(QStringLiteral("null")); }
    void boolean(bool v) override { events.append(v ? QStringLiteral("true") : QStringLiteral("false")); }
    void integer(qint64 v) override { events.append(u"int " + QString::number(v)); }
    void number(double v) override { events.append(u"num " + QString::number(v, 'g', 17)); }
    void string(const QString& v) override { events.append(u"text " + v); }
    void string(std::string_view v) override { events.append(u"text " + QString::fromUtf8(v.data(), qsizetype(v.size()))); }
};

void writeSample(JsonWriter& w)
{
    w.beginObject();
    w.field("list", QList<QString>{QStringLiteral("a\"b"), QStringLiteral("é 😀")});
    w.key("raw");
    w.beginArray();
    w.raw(R"({"x":[1,2.5,"t"]})");
    w.raw("7");
    w.integer(8);
    w.raw("[]");
    w.endArray();
    w.field("big", 9.5e15);
    w.key("copied");
    w.copy(JsonDocument::parse(QByteArray(R"([18446744073709551615,null,false,{"k":"v"}])")).value().root());
    w.endObject();
}

}  // namespace

TEST(JsonWriter, TextAndEventsAtOnceMatchEachAlone)
{
    JsonWriter plain(16);
    writeSample(plain);
    RecordingSink alone;
    JsonWriter eventsOnly(&alone);
    writeSample(eventsOnly);

    // A buffer that held other text, smaller than what is written: none of it may show through.
    RecordingSink both;
    JsonWriter tee(8, &both, QByteArray(5, 'z'));
    writeSample(tee);
    const auto text = tee.finish();
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, plain.finish().value());
    EXPECT_EQ(both.events, alone.events);
}

TEST(JsonReader, SameValueComparesWhatWasWritten)
{
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    const Case cases[] = {
        {R"({"k":[1,"t",true,null,{"n":2.5}]})", R"({"k":[1,"t",true,null,{"n":2.5}]})", true},
        {R"("a\"b")", R"("a\"b")", true},
        {"1", "1.0", false},
        {"0.0", "-0.0", false},
        {R"({"a":1,"b":2})", R"({"b":2,"a":1})", false},
        {"[1,2]", "[1,2,3]", false},
        {"[[1],[2]]", "[[1],[3]]", false},
        {"[[1],2]", "[1,[2]]", false},
        {R"({"a":1,"a":2})", R"({"a":2})", false},
        {R"({"a":"x"})", R"({"b":"x"})", false},
        {"true", "false", false},
        {"{}", "[]", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        const auto doc = JsonDocument::parse(QByteArray(R"({"first":)") + c.a + R"(,"second":)" + c.b + "}");
        ASSERT_TRUE(doc.has_value());
        const JsonReader first = doc->root().member("first");
        const JsonReader second = doc->root().member("second");
        EXPECT_EQ(first.sameValue(second), c.same);
        EXPECT_EQ(second.sameValue(first), c.same);
        EXPECT_TRUE(first.sameValue(first));
    }
    const auto doc = JsonDocument::parse(QByteArray("[1]")).value();
    EXPECT_TRUE(doc.root().member("none").sameValue(doc.root().member("other")));
    EXPECT_FALSE(doc.root().sameValue(doc.root().member("none")));
}

// A list large enough to be decoded on several threads reads as it does in order: the same values
// (repeated texts included), and the error of the first element that fails, not of a later one that
// a thread of its own met first.
TEST(JsonReader, ALargeListDecodedInParallelReadsAsInOrder)
{
    using Rows = QList<QList<QString>>;
    const auto text = [](QList<int> broken) {
        QByteArray json = "[";
        for (int row = 0; row < 24; ++row) {
            json += row ? ",[" : "[";
            for (int i = 0; i < 5000; ++i) {
                if (i) json += ',';
                json += broken.contains(row) && i == 7 ? QByteArray("5") : "\"t" + QByteArray::number((row * 31 + i) % 90) + '"';
            }
            json += ']';
        }
        json += ']';
        return json;
    };
    const auto whole = JsonDocument::parse(text({})).value();
    ASSERT_GE(whole.root().span() / JsonListInParallel<QList<QString>>::minSpanPerThread, 2u);
    const Rows inOrder = JsonCodec<Rows>::decode(whole.root()).value();
    const auto parallel = JsonListInParallel<QList<QString>>::decode(whole.root());
    ASSERT_TRUE(parallel.has_value()) << parallel.error().message().toStdString();
    EXPECT_EQ(*parallel, inOrder);
    EXPECT_EQ(parallel->at(23).at(4999), QStringLiteral("t%1").arg((23 * 31 + 4999) % 90));

    for (const QList<int>& broken : {QList<int>{21}, QList<int>{2, 21}}) {
        SCOPED_TRACE(broken.first());
        const auto doc = JsonDocument::parse(text(broken)).value();
        const auto failed = JsonListInParallel<QList<QString>>::decode(doc.root());
        ASSERT_FALSE(failed.has_value());
        EXPECT_EQ(failed.error(), JsonCodec<Rows>::decode(doc.root()).error());
        EXPECT_EQ(failed.error().path, QStringLiteral("[%1][7]").arg(broken.first()));
    }
}

#if defined(Q_OS_LINUX)
// A decode leaves one of the cores the process may run on to the GUI thread (the machine may have
// more than the process is given), and still reads a large list as in order on however many it has.
TEST(JsonReader, ADecodeLeavesACoreOfThoseAllowedToTheGuiThread)
{
    cpu_set_t was;
    ASSERT_EQ(sched_getaffinity(0, sizeof was, &was), 0);
    std::vector<int> allowed;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &was)) allowed.push_back(cpu);
    QByteArray json = "[";
    for (int row = 0; row < 8; ++row) {
        json += row ? ",[" : "[";
        for (int i = 0; i < 5000; ++i) json += (i ? ",\"t" : "\"t") + QByteArray::number((row + i) % 50) + '"';
        json += ']';
    }
    json += ']';
    const auto doc = JsonDocument::parse(json).value();
    const auto inOrder = JsonCodec<QList<QList<QString>>>::decode(doc.root()).value();
    for (const size_t cores : {size_t(1), size_t(2), size_t(3), allowed.size()}) {
        if (cores > allowed.size()) continue;
        SCOPED_TRACE(cores);
        cpu_set_t some;
        CPU_ZERO(&some);
        for (size_t k = 0; k < cores; ++k) CPU_SET(allowed[k], &some);
        ASSERT_EQ(sched_setaffinity(0, sizeof some, &some), 0);
        EXPECT_EQ(json_detail::decodingThreads(), unsigned(std::max<size_t>(1, cores - 1)));
        const auto decoded = JsonListInParallel<QList<QString>>::decode(doc.root());
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(*decoded, inOrder);
        EXPECT_EQ(decodeJson<QList<QList<QString>>>(json).value(), inOrder);
    }
    ASSERT_EQ(sched_setaffinity(0, sizeof was, &was), 0);
}
#endif

// Lists of the top-level object decoded while the text is parsed read exactly as when decoded
// afterwards: the same values (also when the parsed nodes outgrow their first block while threads
// read them), the later of two lists under one key, the error and path of the first element that
// fails, and a text that breaks off is refused as it always was. A list shorter than one batch is
// left to the usual decoding.
TEST(JsonReader, ListsDecodedWhileParsingReadAsDecodedAfterwards)
{
    using Row = QList<QString>;
    using Early = JsonListInParallel<Row>;
    const JsonEarlyList early[] = {{"rows", &Early::earlyList}, {"cells", &Early::earlyList}};
    const auto list = [](int rows, int columns, int broken, int salt) -> QByteArray {
        QByteArray json = "[";
        for (int row = 0; row < rows; ++row) {
            json += row ? ",[" : "[";
            for (int i = 0; i < columns; ++i) {
                if (i) json += ',';
                json += row == broken && i == columns / 2 ? QByteArray("5")
                                                          : "\"t" + QByteArray::number((row * 31 + i + salt) % 90) + '"';
            }
            json += ']';
        }
        return json + ']';
    };
    // "cells" holds two values per three or four bytes: far more than the nodes first set aside.
    const auto text = [&](int broken) -> QByteArray {
        return "{\"head\":1,\"rows\":" + list(40, 2000, broken, 0) + ",\"small\":" + list(3, 3, -1, 0)
               + ",\"cells\":" + list(60000, 1, -1, 0) + ",\"rows\":" + list(30, 2000, broken, 7) + ",\"tail\":[1]}";
    };
    const auto decodeBoth = [&](const QByteArray& json, std::string_view key) {
        const auto plain = JsonDocument::parse(json).value();
        const auto withEarly = JsonDocument::parse(json, JsonDocument::maxDepth, early).value();
        const auto expected = JsonCodec<QList<Row>>::decode(plain.root().member(key));
        const auto got = Early::decode(withEarly.root().member(key));
        EXPECT_EQ(got.has_value(), expected.has_value());
        if (got && expected) {
            EXPECT_EQ(*got, *expected);
        }
        if (!got && !expected) {
            EXPECT_EQ(got.error(), expected.error());
        }
        return got;
    };

    const QByteArray good = text(-1);
    for (const std::string_view key : {"rows", "cells", "small"}) {
        SCOPED_TRACE(key);
        const auto doc = JsonDocument::parse(good, JsonDocument::maxDepth, early).value();
        // Decoded while parsing, except the short list; and taken only once.
        EXPECT_EQ(json_detail::claimEarlyList(doc.root().member(key), typeid(Row)) != nullptr, key != "small");
        EXPECT_EQ(json_detail::claimEarlyList(doc.root().member(key), typeid(Row)), nullptr);
        EXPECT_TRUE(decodeBoth(good, key).has_value());
    }
    EXPECT_EQ(decodeBoth(good, "rows")->size(), 30);  // the later "rows"
    EXPECT_EQ(decodeBoth(good, "rows")->at(29).at(1999), QStringLiteral("t%1").arg((29 * 31 + 1999 + 7) % 90));

    const auto failed = decodeBoth(text(12), "rows");
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(failed.error().path, QStringLiteral("rows[12][1000]"));

    const QByteArray cut = good.left(good.size() - 40000);
    const auto refused = JsonDocument::parse(cut, JsonDocument::maxDepth, early);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error(), JsonDocument::parse(cut).error());
}
