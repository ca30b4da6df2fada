#pragma once

#include <QtCore/QObject>

#include <functional>
#include <memory>
#include <unordered_map>

namespace pennrook::model {

// What each view last showed of the document, kept for it among the account's kept results so that
// the view keeps no copy of it. `since` takes a view and what it shows of the document now, and
// answers the revision of that value: the same while each value given equals the one before (by
// `same`, `==` unless told), a new one otherwise (and for a view it meets first). The newest value
// is kept in place of the one before in any case, so that the next comparison costs what the next
// change does (a document's lists share what an edit left). Revisions are told apart within one
// owner of kept results only (see its generation). An entry goes with its view. One thread only.
class ShownRevisions {
public:
    ShownRevisions() = default;
    ShownRevisions(const ShownRevisions&) = delete;
    ShownRevisions& operator=(const ShownRevisions&) = delete;

    template <typename Value, typename Same = std::equal_to<Value>>
    qint64 since(const QObject* view, Value shown, Same same = {})
    {
        Entry& entry = entryOf(view);
        const void* type = &kType<Value>;
        if (entry.type == type) {
            Value& held = *static_cast<Value*>(entry.value.get());
            if (!same(held, shown)) entry.since = ++m_revisions;
            held = std::move(shown);
        } else {
            entry.type = type;
            entry.value = std::make_shared<Value>(std::move(shown));
            entry.since = ++m_revisions;
        }
        return entry.since;
    }

    // How many views have a value kept.
    qsizetype views() const { return qsizetype(m_entries.size()); }

private:
    template <typename Value>
    static constexpr char kType = 0;

    struct Entry {
        const void* type = nullptr;
        std::shared_ptr<void> value;
        qint64 since = 0;
    };
    Entry& entryOf(const QObject* view);

    std::unordered_map<const QObject*, Entry> m_entries;
    qint64 m_revisions = 0;
    // The receiver of the views' destruction: the connections go with the owner.
    QObject m_views;
};

}  // namespace pennrook::model
