#pragma once

// What a form changed in one record, taken row by row through the record's field table, and laid
// over the record as the document holds it when the save comes. A form builds the record twice at
// save time, from the state it opened with and from its state now, with the same context (rates,
// time, presets), so that nothing but the user's edits tells the two apart; whatever else reached
// the record while the form was open (a sync, the tray's quick entry, another page) stays.

#include "model/document/RecordFields.h"
#include "model/document/SaveOverRecord.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <expected>
#include <optional>
#include <type_traits>
#include <utility>

namespace pennrook::model {

namespace record_patch_detail {

template <class T>
concept HasFieldTable = requires { platform::JsonFields<T>::fields; };

template <class T>
struct OptionalRecord : std::false_type {};
template <class T>
    requires HasFieldTable<T>
struct OptionalRecord<std::optional<T>> : std::true_type {};

template <class Field>
QString rowKey(const QString& prefix, const Field& f)
{
    return prefix + QString::fromUtf8(f.key.data(), qsizetype(f.key.size()));
}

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

inline bool anyUnder(const QStringList& keys, const QString& prefix)
{
    for (const QString& k : keys)
        if (k.startsWith(prefix)) return true;
    return false;
}

// Sets in `current` the changed rows of `edited`. A nested record the document no longer holds
// takes the form's whole: the user's edit was made on one, and the rest of it is what the form shows.
template <class Record>
void applyChanges(Record& current, const Record& edited, const QString& prefix, const QStringList& keys)
{
    platform::JsonFields<Record>::fields.forEach([&](const auto& f) {
        using M = std::remove_cvref_t<decltype(current.*f.member)>;
        const QString key = rowKey(prefix, f);
        M& into = current.*f.member;
        const M& from = edited.*f.member;
        if (keys.contains(key)) {
            into = from;
        } else if constexpr (HasFieldTable<M>) {
            if (anyUnder(keys, key + u'.')) applyChanges(into, from, key + u'.', keys);
        } else if constexpr (OptionalRecord<M>::value) {
            if (!from || !anyUnder(keys, key + u'.')) return;
            if (into)
                applyChanges(*into, *from, key + u'.', keys);
            else
                into = from;
        }
    });
}

}  // namespace record_patch_detail

template <class Record>
class RecordPatch {
public:
    // The fields whose values differ between the record the form's opening state makes and the one
    // its state makes now, compared row by row through the record's field table; a member that is
    // itself a record with a table (or an optional of one) is compared row by row too, lists and
    // plain values whole.
    static RecordPatch between(const Record& opened, const Record& edited)
    {
        RecordPatch patch;
        record_patch_detail::collectChanges(opened, edited, QString(), patch.m_keys);
        patch.m_edited = edited;
        return patch;
    }

    bool isEmpty() const { return m_keys.isEmpty(); }
    // The dotted keys of the changed rows, in the table's order ("pointsProgram.pointsPerAmount").
    QStringList changedKeys() const { return m_keys; }
    // The document's record with only the changed fields set to the form's values.
    Record appliedTo(const Record& current) const
    {
        Record out = current;
        if (!m_keys.isEmpty()) record_patch_detail::applyChanges(out, m_edited, QString(), m_keys);
        return out;
    }

private:
    QStringList m_keys;
    Record m_edited{};
};

// The record of `list` whose `id` is `id` with the patch laid over it, the list otherwise as it is;
// `recordDeleted` when no record has that id any more.
template <class Record, class List>
std::expected<List, SaveOverRecordError> patchedIn(const List& list, const QString& id, const RecordPatch<Record>& patch)
{
    List out = list;
    for (auto it = out.begin(); it != out.end(); ++it)
        if (it->id == id) {
            *it = patch.appliedTo(*it);
            return out;
        }
    return std::unexpected(SaveOverRecordError::recordDeleted);
}

}  // namespace pennrook::model
