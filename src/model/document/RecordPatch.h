#pragma once

// What a form changed in one record, taken row by row through the record's field table, and laid
// over the record as the document holds it when the save comes. A form builds the record twice at
// save time, from the state it opened with and from its state now, with the same context (rates,
// time, presets), so that nothing but the user's edits tells the two apart; whatever else reached
// the record while the form was open (a sync, the tray's quick entry, another page) stays, down to
// the elements of a list inside the record ("model/document/RecordMerge.h").

#include "model/document/RecordFields.h"
#include "model/document/RecordMerge.h"
#include "model/document/SaveOverRecord.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <expected>
#include <optional>
#include <type_traits>
#include <utility>

namespace pennrook::model {

namespace record_patch_detail {

using record_merge_detail::HasFieldTable;
using record_merge_detail::rowKey;

template <class T>
struct OptionalRecord : std::false_type {};
template <class T>
    requires HasFieldTable<T>
struct OptionalRecord<std::optional<T>> : std::true_type {};

// The dotted keys of the rows whose values differ, nested tables row by row.
template <class Record>
void collectChanges(const Record& a, const Record& b, const QString& prefix, QStringList& out)
{
    platform::JsonFields<Record>::fields.forEach([&](const auto& f) {
        using M = std::remove_cvref_t<decltype(a.*f.member)>;
        const QString key = rowKey(prefix, f);
        const M& x = a.*f.member;
        const M& y = b.*f.member;
        if constexpr (HasFieldTable<M>) {
            collectChanges(x, y, key + u'.', out);
        } else if constexpr (OptionalRecord<M>::value) {
            if (x && y)
                collectChanges(*x, *y, key + u'.', out);
            else if (x.has_value() != y.has_value())
                out.append(key);
        } else if (!(x == y)) {
            out.append(key);
        }
    });
}

}  // namespace record_patch_detail

template <class Record>
class RecordPatch {
public:
    // The fields whose values differ between the record the form's opening state makes and the one
    // its state makes now, compared row by row through the record's field table; a member that is
    // itself a record with a table (or an optional of one) is compared row by row too, a list whole.
    static RecordPatch between(const Record& opened, const Record& edited)
    {
        RecordPatch patch;
        record_patch_detail::collectChanges(opened, edited, QString(), patch.m_keys);
        patch.m_opened = opened;
        patch.m_edited = edited;
        return patch;
    }

    bool isEmpty() const { return m_keys.isEmpty(); }
    // The dotted keys of the changed rows, in the table's order ("pointsProgram.pointsPerAmount"); a
    // list's own key when anything in it changed.
    QStringList changedKeys() const { return m_keys; }
    // The document's record with the form's changes laid over it (`mergedRecord`): a row the user
    // changed takes the form's value, every other row stays as the document holds it, and a list
    // inside the record takes the user's changes element by element, so that an element added,
    // changed or removed meanwhile stays as it was made.
    Record appliedTo(const Record& current) const
    {
        QList<MergeCollision> replaced;
        return appliedTo(current, replaced);
    }
    // The same, telling where the form's change replaced one made meanwhile that the two could not
    // both hold (`replaced`: the collisions, each taken by the form).
    Record appliedTo(const Record& current, QList<MergeCollision>& replaced) const
    {
        if (m_keys.isEmpty()) return current;
        MergeChoices userFirst{MergeSide::mine, {}};
        Record out = mergedRecord(m_opened, m_edited, current, userFirst);
        replaced = std::move(userFirst.collisions);
        return out;
    }
    // Whether `held` is the record the form opened on (`isSameRecord`), not one made again under its id.
    bool isFor(const Record& held) const { return isSameRecord(m_opened, held); }

private:
    QStringList m_keys;
    Record m_opened{};
    Record m_edited{};
};

// The record of `list` whose `id` is `id` with the patch laid over it, the list otherwise as it is;
// `recordDeleted` when no record has that id any more, or the one that has it was made again since
// the form opened.
template <class Record, class List>
std::expected<List, SaveOverRecordError> patchedIn(const List& list, const QString& id, const RecordPatch<Record>& patch)
{
    List out = list;
    for (auto it = out.begin(); it != out.end(); ++it)
        if (it->id == id) {
            if (!patch.isFor(*it)) break;
            *it = patch.appliedTo(*it);
            return out;
        }
    return std::unexpected(SaveOverRecordError::recordDeleted);
}

}  // namespace pennrook::model
