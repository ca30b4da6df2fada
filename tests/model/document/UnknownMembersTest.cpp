// A newer version of the app writes members this one does not know, at the top of the document and
// inside any record. They come back out exactly as they went in, through the reading and writing of
// the document and through the changes this version makes around them.

#include "model/ModelTestSupport.h"
#include "model/RecordFiller.h"

#include "model/assets/NetWorth.h"
#include "model/document/DocumentDelta.h"
#include "model/document/DocumentFields.h"
#include "model/document/RecordMerge.h"
#include "model/document/RecordPatch.h"
#include "currency/FxContext.h"
#include "platform/JsonReader.h"
#include "platform/JsonWriter.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <boost/json/value.hpp>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <type_traits>

namespace unknownMembersTest {

using namespace pennrook::model;
using namespace pennrook::platform;
using modeltest::decodeOrFail;
using modeltest::encodeOrFail;

namespace {

namespace json = boost::json;

template <class T>
concept HasFieldTable = requires { JsonFields<T>::fields; };

template <class T>
struct Unwrapped {
    using type = T;
};
template <class T>
struct Unwrapped<std::optional<T>> {
    using type = T;
};

// Adds a member of a newer version to every record's object in `value`, which holds a `T`, walking
// the records through their tables, so that every kind of record the document holds (and any added
// later) gets one, at every depth. `kinds` collects the records' type names.
class Seeder {
public:
    std::set<std::string> kinds;
    // Where in each record's object the newer version's members stand.
    enum class Place { last, first, middle } place = Place::last;

    template <class T>
    void seed(json::value& value, int depth)
    {
        using V = typename Unwrapped<T>::type;
        if (value.is_null()) return;
        if constexpr (std::is_same_v<V, TransactionList>) {
            for (json::value& e : value.as_array()) seed<Transaction>(e, depth + 1);
        } else if constexpr (IsList<V>::value) {
            for (json::value& e : value.as_array()) seed<typename IsList<V>::Element>(e, depth + 1);
        } else if constexpr (IsMap<V>::value) {
            for (auto& member : value.as_object()) seed<typename IsMap<V>::Value>(member.value(), depth + 1);
        } else if constexpr (std::is_same_v<V, GoalSource>) {
            add<V>(value.as_object(), depth);
        } else if constexpr (HasFieldTable<V>) {
            json::object& object = value.as_object();
            JsonFields<V>::fields.forEach([&](const auto& f) {
                using M = std::remove_cvref_t<decltype(std::declval<V&>().*f.member)>;
                const std::string key(f.key);
                if (json::value* member = object.if_contains(key)) seed<M>(*member, depth + 1);
            });
            add<V>(object, depth);
        }
    }

private:
    template <class T>
    struct IsList : std::false_type {};
    template <class E>
    struct IsList<QList<E>> : std::true_type {
        using Element = E;
    };
    template <class T>
    struct IsMap : std::false_type {};
    template <class K, class E>
    struct IsMap<QMap<K, E>> : std::true_type {
        using Value = E;
    };

    template <class V>
    void add(json::object& object, int depth)
    {
        static_assert(KeepsUnknownMembers<V>, "every record of the document keeps what a newer version wrote");
        kinds.insert(typeid(V).name());
        // A value of every JSON kind, nested, with text that needs escaping and a large number.
        json::object future;
        future["futureNote"] = json::value{{"depth", depth}, {"tags", json::array{"a\"b", 1.5, false, nullptr}},
                                           {"n", 9007199254740993LL}};
        future["futureFlag"] = true;
        const size_t at = place == Place::last ? object.size() : place == Place::first ? 0 : object.size() / 2;
        json::object placed;
        size_t i = 0;
        for (auto& member : object) {
            if (i++ == at)
                for (auto& f : future) placed[f.key()] = f.value();
            placed[member.key()] = member.value();
        }
        if (at == object.size())
            for (auto& f : future) placed[f.key()] = f.value();
        object = std::move(placed);
    }
};

QByteArray textOf(const json::value& v)
{
    const std::string s = json::serialize(v);
    return QByteArray(s.data(), qsizetype(s.size()));
}

json::value parsed(const QByteArray& text) { return json::parse(std::string_view(text.constData(), size_t(text.size()))); }

// A whole document filled through the tables, and the same with members of a newer version in
// every record.
struct Seeded {
    QByteArray plain;
    QByteArray text;
    std::set<std::string> kinds;
};
Seeded seededDocument(Seeder::Place place = Seeder::Place::last)
{
    modeltest::RecordFiller filler(true);
    const AppData filled = filler.make<AppData>();
    Seeded out;
    out.plain = encodeOrFail(filled);
    json::value doc = parsed(out.plain);
    Seeder seeder;
    seeder.place = place;
    seeder.seed<AppData>(doc, 0);
    out.text = textOf(doc);
    out.kinds = std::move(seeder.kinds);
    return out;
}

}  // namespace

TEST(UnknownMembers, EveryRecordOfTheDocumentKeepsWhatANewerVersionWroteThroughDecodeAndEncode)
{
    const Seeded seeded = seededDocument();
    // The document, its cards and transactions, programmes, schedules and tiers, lots, goals and
    // their sources and entries, and the settings' records, at least.
    EXPECT_GE(seeded.kinds.size(), size_t(20));

    const AppData document = decodeOrFail<AppData>(seeded.text);
    EXPECT_FALSE(document.unknownMembers.isEmpty());
    EXPECT_FALSE(document.creditLines.at(0).transactions.at(1).unknownMembers.isEmpty());
    EXPECT_FALSE(document.mortgages.at(0).schedule->periods.at(0).unknownMembers.isEmpty());
    EXPECT_FALSE(document.goals.at(0).source.unknownMembers.isEmpty());

    const QByteArray written = encodeOrFail(document);
    EXPECT_EQ(parsed(written), parsed(seeded.text));
    // The members this version knows keep their places; a newer version's follow them.
    EXPECT_TRUE(written.endsWith(R"("futureFlag":true})"));
    EXPECT_EQ(decodeOrFail<AppData>(written), document);
    EXPECT_NE(document, decodeOrFail<AppData>(seeded.plain));
}

// Wherever a newer version puts its members in a record (before the ones this version knows, among
// them or after them), the record reads the same, and its members are kept in the order read.
TEST(UnknownMembers, TheyReadTheSameWhereverTheyStandInTheRecord)
{
    const AppData last = decodeOrFail<AppData>(seededDocument(Seeder::Place::last).text);
    for (const Seeder::Place place : {Seeder::Place::first, Seeder::Place::middle}) {
        const AppData read = decodeOrFail<AppData>(seededDocument(place).text);
        EXPECT_EQ(read, last) << "placed " << int(place);
        EXPECT_EQ(encodeOrFail(read), encodeOrFail(last));
    }
}

// What this version changes in a record, or around it, leaves the newer version's members as they
// were: a form's save laid over the record, two sides merged, the daily history entries, and the
// journal's record of a change.
TEST(UnknownMembers, ChangesMadeAroundThemKeepThem)
{
    const AppData document = decodeOrFail<AppData>(seededDocument().text);
    const auto keptEverywhere = [&](const AppData& changed) {
        json::value now = parsed(encodeOrFail(changed));
        const json::value before = parsed(encodeOrFail(document));
        // Every newer member of the original is still where it was.
        std::function<void(const json::value&, const json::value&, std::string)> walk =
            [&](const json::value& a, const json::value& b, std::string at) {
                if (a.is_object() && b.is_object()) {
                    for (const auto& m : a.as_object()) {
                        const std::string key(m.key());
                        const json::value* there = b.as_object().if_contains(m.key());
                        if (key.rfind("future", 0) == 0) {
                            EXPECT_TRUE(there && *there == m.value()) << at << "." << key << " was lost";
                        } else if (there) {
                            walk(m.value(), *there, at + "." + key);
                        }
                    }
                } else if (a.is_array() && b.is_array()) {
                    // Elements are found by what names them (a list may have moved round them).
                    const auto name = [](const json::value& e) -> std::string {
                        if (!e.is_object()) return {};
                        std::string n;
                        for (const char* k : {"id", "date", "category", "label"})
                            if (const json::value* v = e.as_object().if_contains(k)) n += json::serialize(*v);
                        return n;
                    };
                    for (size_t i = 0; i < a.as_array().size(); ++i) {
                        const json::value& e = a.as_array()[i];
                        const json::value* match = i < b.as_array().size() ? &b.as_array()[i] : nullptr;
                        for (const json::value& other : b.as_array())
                            if (!name(e).empty() && name(other) == name(e)) match = &other;
                        if (match) walk(e, *match, at + "[" + std::to_string(i) + "]");
                    }
                }
            };
        walk(before, now, "");
    };

    // A form's save: the bill's name changed, its record built without them, laid over the stored one.
    {
        Bill opened = document.bills.at(0);
        opened.unknownMembers = {};
        Bill edited = opened;
        edited.name = QStringLiteral("Renamed");
        const auto patched = patchedIn(document.bills, document.bills.at(0).id, RecordPatch<Bill>::between(opened, edited));
        ASSERT_TRUE(patched.has_value());
        EXPECT_EQ(patched->at(0).name, QStringLiteral("Renamed"));
        keptEverywhere(document.withBills(*patched));
    }
    // Two sides merged, each having changed a field of the card and of one of its transactions.
    {
        AppData mine = document;
        mine.creditLines[0].bankName = QStringLiteral("Mine");
        AppData theirs = document;
        theirs.creditLines[0].transactions.edit(0, [](Transaction& t) { t.description = QStringLiteral("Theirs"); });
        MergeChoices choices;
        const CreditLine merged = mergedRecord(document.creditLines.at(0), mine.creditLines.at(0), theirs.creditLines.at(0), choices);
        EXPECT_TRUE(choices.collisions.isEmpty());
        EXPECT_EQ(merged.bankName, QStringLiteral("Mine"));
        EXPECT_EQ(merged.transactions.at(0).description, QStringLiteral("Theirs"));
        AppData out = document;
        out.creditLines[0] = merged;
        keptEverywhere(out);
    }
    // Today's history entries, as every start records them.
    {
        const AppData withToday = assets::recordingNetWorthSnapshot(document, QStringLiteral("2031-05-06"), std::nullopt,
                                                                    *pennrook::currency::FxContext::shared().snapshot());
        EXPECT_NE(withToday.netWorthHistory, document.netWorthHistory);
        keptEverywhere(withToday);
    }
    // The journal's delta of a change, applied to the document it was written from, and a change of
    // the top-level members themselves.
    {
        AppData changed = document;
        changed.mainCurrency = QStringLiteral("SGD");
        const std::optional<QByteArray> note = document.unknownMembers.find("futureNote");
        ASSERT_TRUE(note.has_value());
        const QByteArray other = QByteArrayLiteral(R"({"depth":1})");
        changed.unknownMembers = document.unknownMembers.with("futureNote", &other).with("futureOther", &*note);
        JsonWriter w;
        DocumentDelta::write(w, document, changed);
        const QByteArray delta = *w.finish();
        const auto parsedDelta = JsonDocument::parse(delta);
        ASSERT_TRUE(parsedDelta.has_value());
        const auto applied = DocumentDelta::apply(document, parsedDelta->root());
        ASSERT_TRUE(applied.has_value()) << applied.error().message().toStdString();
        EXPECT_EQ(*applied, changed);
        EXPECT_EQ(encodeOrFail(*applied), encodeOrFail(changed));
    }
}

// Members merge by key, never as a collision: what one side changed wins over the other's untouched.
TEST(UnknownMembers, MergeByKey)
{
    const auto members = [](std::initializer_list<std::pair<const char*, const char*>> pairs) {
        UnknownMembers out;
        for (const auto& [k, v] : pairs) out.append(QByteArray(k), QByteArray(v));
        return out;
    };
    const UnknownMembers base = members({{"a", "1"}, {"b", "2"}, {"c", "3"}});
    struct Case {
        const char* what;
        UnknownMembers mine, theirs, expected;
    };
    const Case cases[] = {
        {"only theirs changed", base, members({{"a", "9"}, {"b", "2"}, {"c", "3"}}), members({{"a", "9"}, {"b", "2"}, {"c", "3"}})},
        {"each changed another", members({{"a", "1"}, {"b", "7"}, {"c", "3"}}), members({{"a", "9"}, {"b", "2"}, {"c", "3"}}),
         members({{"a", "9"}, {"b", "7"}, {"c", "3"}})},
        {"mine removed one, theirs added one", members({{"a", "1"}, {"c", "3"}}), members({{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}}),
         members({{"a", "1"}, {"c", "3"}, {"d", "4"}})},
        {"both changed one: theirs", members({{"a", "5"}, {"b", "2"}, {"c", "3"}}), members({{"a", "6"}, {"b", "2"}, {"c", "3"}}),
         members({{"a", "6"}, {"b", "2"}, {"c", "3"}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(UnknownMembers::merged(base, c.mine, c.theirs), c.expected);
    }
}

}  // namespace unknownMembersTest
