#pragma once

#include <QtCore/QtGlobal>

#include <algorithm>
#include <utility>
#include <vector>

namespace pennrook::model {

// A list held in a kept result's key, compared as the very list it is: two match when they share
// their storage (constant time, whatever their length), and an equal list made anew does not.
// Holding it keeps that storage alive, so it can never be reused for other rows and pass for the
// old list. `T` is a shared list with `isSharedWith` (a `QList`, a `TransactionList`).
template <typename T>
struct SameList {
    T list;
    bool operator==(const SameList& other) const { return list.isSharedWith(other.list); }
};

// Results kept while everything they were worked out from stands. The key holds all of it: the
// document's lists as `SameList`s, and plain values (a day, a language, a rates snapshot's
// pointer, a fresh list that compares by its records) compared by value; its `operator==` compares
// the cheap parts first. At most `bound` results are kept, the one used longest ago going first
// past it. One thread only, like the pages that keep them; `clear` lets go of every result and of
// the lists its key holds, which is what the end of a session asks of an area's kept results.
template <typename Key, typename Value>
class KeptResults {
public:
    KeptResults() = default;
    explicit KeptResults(qsizetype bound) : m_bound(std::max<qsizetype>(bound, 1)) {}

    // The result kept for `key`, now the most recently used; none when no kept key equals it.
    const Value* find(const Key& key)
    {
        const auto it = std::find_if(m_kept.begin(), m_kept.end(), [&](const Entry& e) { return e.key == key; });
        if (it == m_kept.end()) return nullptr;
        std::rotate(it, it + 1, m_kept.end());
        return &m_kept.back().value;
    }

    // Keeps `value` as worked out from `key`, letting go of the oldest result past the bound.
    const Value& keep(Key key, Value value)
    {
        ++m_builds;
        if (qsizetype(m_kept.size()) >= m_bound) m_kept.erase(m_kept.begin());
        m_kept.push_back(Entry{std::move(key), std::move(value)});
        return m_kept.back().value;
    }

    // The result kept for `key`, else `make(key)`, kept. The reference lasts until the next call.
    template <typename Make>
    const Value& get(Key key, Make&& make)
    {
        if (const Value* kept = find(key)) return *kept;
        Value value = std::forward<Make>(make)(std::as_const(key));
        return keep(std::move(key), std::move(value));
    }

    // Lets go of the results whose key `drop` picks (ones that can never be found again).
    template <typename Drop>
    void dropIf(Drop&& drop)
    {
        std::erase_if(m_kept, [&](const Entry& e) { return drop(e.key); });
    }

    // How many results were worked out and kept (one found again counts nothing).
    int builds() const { return m_builds; }
    qsizetype size() const { return qsizetype(m_kept.size()); }
    bool holds() const { return !m_kept.empty(); }
    qsizetype bound() const { return m_bound; }
    void clear() { m_kept.clear(); }

private:
    struct Entry {
        Key key;
        Value value;
    };
    std::vector<Entry> m_kept;  // most recently used last
    qsizetype m_bound = 1;
    int m_builds = 0;
};

}  // namespace pennrook::model
