#pragma once

// Two devices' documents put together from the one both last agreed on: the baseline (`base`), the
// server's copy (`theirs`) and this device's, with the edits the server refused (`mine`).
//
// Each list of records merges record by record by id, each record row by row through its table
// ("model/document/RecordMerge.h"); the document's own settings the same way. Where both sides
// changed the same thing differently, or one side changed what the other deleted, that is a
// collision: the merge takes the side `onCollision` names and lists it; everything else holds both
// sides' work. Two rules come on top of the tables:
//   - A stored figure that follows from other fields of its record (a plan's remaining balance, which
//     each ticked month moves) is never merged as a value: it is worked out again from the merged
//     record, by the rule its operation uses (`followingFigures`).
//   - What the app writes for itself (the daily history of net worth, a holding's last price, the
//     category lists' markers) never collides, not even with a deletion: a record deleted on one
//     side stays deleted whatever the app wrote into it on the other. Written on one side alone, it
//     takes that side's value (a history's day included); on both, the newer or the server's
//     (`ownBookkeeping`).
// Members a newer version wrote are carried through, merged by key.

#include "model/document/AppData.h"
#include "model/document/RecordMerge.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <span>
#include <string_view>

namespace pennrook::model::calendar {
class Clock;
}

namespace pennrook::model::sync {

// One collision, placed in the document.
struct DocumentCollision {
    QString list;      // the document's member: a list of records ("bills") or a setting ("mainCurrency")
    QString recordId;  // the record of `list` it is in; empty for a setting
    // Where inside the record (empty when the record itself was deleted on one side and changed on
    // the other, or added on both), or the setting's own dotted key; its kind and the two values.
    MergeCollision at;
    // A record in doubt: this device holds it (pushed by a push whose answer never came, or made
    // since) and the server's copy does not, and nothing tells whether another device deleted it or
    // it never arrived. Told as such; keeping it is the safe answer.
    bool notOnServer = false;

    bool operator==(const DocumentCollision&) const = default;
};

struct MergedDocument {
    AppData document;
    QList<DocumentCollision> collisions;
};

MergedDocument mergedDocuments(const AppData& base, const AppData& mine, const AppData& theirs, MergeSide onCollision,
                               const calendar::Clock& clock);

// A stored figure and the rows of its record it follows from (dotted keys of the record's table).
struct FollowingFigure {
    std::string_view list;    // the document's list holding the record
    std::string_view figure;  // the stored figure
    std::string_view from;    // what moves it
    // Typed by the user too where nothing moves it (a holding without lots): both sides' values
    // collide, unless what it follows moved on both sides and the merge works it out.
    bool alsoTyped = false;
};
// Every stored figure the merge works out again rather than merging; nothing else is.
std::span<const FollowingFigure> followingFigures();

// A row the app writes for itself, which never collides: in a list's records (`list` and the row's
// dotted key), or a member of the document itself (`list` empty, `row` its dotted key).
struct OwnRow {
    std::string_view list;
    std::string_view row;
};
std::span<const OwnRow> ownBookkeeping();

}  // namespace pennrook::model::sync
