#pragma once

#include "platform/JsonCodec.h"

#include <functional>
#include <vector>

namespace pennrook::platform {
class JsonWriter;
}

namespace pennrook::model {

struct AppData;

// What one document changed from the one before it, in the document's own JSON form: one member per
// field that differs, under the field's own key. A list of records that carry an id says which ids
// left, which records were replaced in place and which were added where, each one that left or was
// replaced with where it stood ("removeAt", "putAt"); a card's transactions are looked into the same
// way, so an edit of one transaction among thousands says that one transaction. Any other field, and
// a stretch whose ids repeat, is written as the stretch that differs.
//
//   {"bills":{"remove":["b1"],"removeAt":[4],"put":[{…bill…}],"putAt":[0],"add":[{"at":0,"record":{…}}]},
//    "creditLines":{"put":[{"id":"c1","transactions":{"add":[{"at":0,"record":{…}}]}}]},
//    "netWorthHistory":{"splice":{"at":12,"remove":1,"insert":[{…}]}},
//    "mainCurrency":{"set":"USD"}, "featuredGoalId":{"unset":true}}
//
// Only what changed is written: the cost is that of the change, not of the document.
namespace DocumentDelta {

// Writes the change from `old` to `now` as one JSON object (`{}` when they are equal).
void write(platform::JsonWriter& writer, const AppData& old, const AppData& now);

// Where a delta finds the records it changes. As written: at the positions it names, which must
// hold them, for the document it was written from. By id: onto a document that may lack an earlier
// change (one that could not be read back), each record it removes or replaces is found by its id
// wherever it stands, one it adds goes to its position or the nearest one the list still has, and a
// stretch told by position alone (a list without ids) is refused, as it could land on other records.
enum class Placement { asWritten, byId };

// `base` with `delta` applied. A delta that does not fit `base` (an id it removes or replaces is not
// there, a position past the end, a value that does not read) is refused whole: nothing of it
// applies.
std::expected<AppData, platform::DecodeError> apply(const AppData& base, const platform::JsonReader& delta);
// `apply` onto `document` itself, which is left as it was when the delta is refused. The lists the
// delta changes are changed where they are: cheap when `document` alone holds them.
std::expected<void, platform::DecodeError> applyInPlace(AppData& document, const platform::JsonReader& delta,
                                                        Placement placement = Placement::asWritten);

// `applyInPlace` in two steps, for a caller that checks several deltas before it makes any of them:
// `prepare` reads and checks the delta against `document` and changes nothing; `apply` makes the
// change (to `document`, which must not have changed meanwhile).
class Prepared {
public:
    void apply() &&;

    struct Access {
        static Prepared make(std::vector<std::function<void()>> steps)
        {
            Prepared p;
            p.m_steps = std::move(steps);
            return p;
        }
    };

private:
    std::vector<std::function<void()>> m_steps;
};
std::expected<Prepared, platform::DecodeError> prepare(AppData& document, const platform::JsonReader& delta,
                                                       Placement placement = Placement::asWritten);

// `delta` made by id onto `document` one field at a time: the change of each field that fits it is
// made, that of any other field is left out (the document's fields hold records of their own, so
// each stands without the others). The number of fields left out.
qsizetype applyWhatFits(AppData& document, const platform::JsonReader& delta);

}  // namespace DocumentDelta

}  // namespace pennrook::model
