#pragma once

#include <QtCore/QHash>
#include <QtCore/QtGlobal>

#include <algorithm>
#include <limits>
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
    // The same records in another list: when this is the list `before` (the document before a new
    // one), `now` (the new document's, equal to it but read anew) takes its place, so that it is
    // found at a glance; any other list stays as it is.
    void follow(const T& before, const T& now)
    {
        if (list.isSharedWith(before)) list = now;
    }
};

// Results kept while everything they were worked out from stands. The key holds all of it: the
// document's lists as `SameList`s, and plain values (a day, a language, a rates snapshot's
// pointer, a fresh list that compares by its records) compared by value; its `operator==` compares
// the cheap parts first. At most `bound` results are kept, the one used longest ago going first
// past it. One thread only, like the pages that keep them; `clear` lets go of every result and of
// the lists its key holds. Kept results live in the account's `KeptResultsOwner`, so they go with
// the account's store.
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

    // The same, where `matches(key)` tells the kept key that stands for what is asked: the sources
    // compared where they stand, without a key made for the ask (on the paths asked many times a
    // redraw).
    template <typename Matches>
    const Value* findMatching(Matches&& matches)
    {
        const auto it = std::find_if(m_kept.begin(), m_kept.end(), [&](const Entry& e) { return matches(e.key); });
        if (it == m_kept.end()) return nullptr;
        std::rotate(it, it + 1, m_kept.end());
        return &m_kept.back().value;
    }

    // `find`, and on a hit the kept key becomes `key`: for a key that compares its lists by value
    // as well, sources equal to the kept ones but held in other lists (a document read anew) are
    // compared at a glance from then on, and the lists held before go. On a miss `key` stays as
    // it was.
    const Value* findAndTake(Key&& key)
    {
        const auto it = std::find_if(m_kept.begin(), m_kept.end(), [&](const Entry& e) { return e.key == key; });
        if (it == m_kept.end()) return nullptr;
        it->key = std::move(key);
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
    // Keeps the results for which `keep(key)` answers true, letting go of the others. `keep` may
    // write into the key what stands for the same sources (a list equal to the one held, that a
    // new document holds in its place), so that the next ask finds it at a glance.
    template <typename Keep>
    void keepIf(Keep&& keep)
    {
        std::erase_if(m_kept, [&](Entry& e) { return !keep(e.key); });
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

// The per-item form: one result for each item (a card, a plan, a list), found by the item's id and
// kept while the item's key stands, as a `KeptResults` of bound one would keep it for that item
// alone. An item asked for with another key is worked out again and replaces its old result. Past
// `bound` items the kept ones start over. A round of asks (a page asking for the items it shows)
// ends with `settle`, which lets go of the items not asked for since the round before. One thread
// only.
template <typename Id, typename Key, typename Value>
class KeptPerItem {
public:
    KeptPerItem() = default;
    explicit KeptPerItem(qsizetype bound) : m_bound(std::max<qsizetype>(bound, 1)) {}

    // The result kept for the item `id` when it was worked out from `key`; none otherwise.
    const Value* find(const Id& id, const Key& key)
    {
        const auto it = m_items.find(id);
        if (it == m_items.end() || !(it->key == key)) return nullptr;
        it->asked = true;
        return &it->value;
    }

    // The same, where `matches(key)` tells the kept key that stands for what is asked (the sources
    // compared where they stand, without a key made for the ask).
    template <typename Matches>
    const Value* findMatching(const Id& id, Matches&& matches)
    {
        const auto it = m_items.find(id);
        if (it == m_items.end() || !matches(std::as_const(it->key))) return nullptr;
        it->asked = true;
        return &it->value;
    }

    // Keeps `value` as the item's result, worked out from `key`.
    const Value& keep(const Id& id, Key key, Value value)
    {
        ++m_builds;
        auto it = m_items.find(id);
        if (it == m_items.end()) {
            if (m_items.size() >= m_bound) m_items.clear();
            it = m_items.insert(id, Entry{std::move(key), std::move(value), true});
        } else {
            *it = Entry{std::move(key), std::move(value), true};
        }
        return it->value;
    }

    // The item's result kept for `key`, else `make(key)`, kept. The reference lasts until the next
    // call.
    template <typename Make>
    const Value& get(const Id& id, Key key, Make&& make)
    {
        if (const Value* kept = find(id, key)) return *kept;
        Value value = std::forward<Make>(make)(std::as_const(key));
        return keep(id, std::move(key), std::move(value));
    }

    // Ends a round: the items not asked for (nor kept) since the last one go, each handed to
    // `letGo(key, value)` first (to be let go of where that costs nothing).
    template <typename LetGo>
    void settle(LetGo&& letGo)
    {
        for (auto it = m_items.begin(); it != m_items.end();) {
            if (std::exchange(it->asked, false)) {
                ++it;
                continue;
            }
            letGo(std::move(it->key), std::move(it->value));
            it = m_items.erase(it);
        }
    }
    void settle()
    {
        settle([](Key&&, Value&&) {});
    }

    // Keeps the items for which `keep(id, key)` answers true (see `KeptResults::keepIf`).
    template <typename Keep>
    void keepIf(Keep&& keep)
    {
        m_items.removeIf([&](auto item) { return !keep(item.key(), item.value().key); });
    }

    // How many results were worked out and kept (one found again counts nothing).
    int builds() const { return m_builds; }
    qsizetype size() const { return m_items.size(); }
    bool holds() const { return !m_items.isEmpty(); }
    qsizetype bound() const { return m_bound; }
    void clear() { m_items.clear(); }

private:
    struct Entry {
        Key key;
        Value value;
        bool asked = false;  // since the last `settle`
    };
    QHash<Id, Entry> m_items;
    qsizetype m_bound = std::numeric_limits<qsizetype>::max();
    int m_builds = 0;
};

}  // namespace pennrook::model
