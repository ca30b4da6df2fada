#pragma once

// Two sides' changes of one record, made apart from a record both started from, put together row
// by row through the record's field table. A form's save is one use: it started from the record as
// the form opened on it, its side is what the user changed, and the other side is the document as
// the save finds it (another device, the tray, another page). Two devices' documents are another.
//
// Each row: a value only one side changed takes that side's; both changed it to the same value, it
// takes that; to different values, it is a collision. A nested record (or an optional one) is merged
// row by row, and so is every list inside a record, element by element. How a list merges follows
// from what it holds, as the tables say it:
//   - records whose table has an `id` row (miles programmes, lots, prepayments, a goal's entries, a
//     card's transactions): by id, each id added, changed or removed on either side, an element both
//     sides changed merged row by row in its turn. Order: the other side's, with this side's
//     additions after the element they follow here.
//   - records without an `id` row (a schedule's rate tiers), and values that are lists themselves:
//     element by element, by place, while neither side changed the length, or where one side only
//     appended or removed elements at the end and the other changed none of those it removed;
//     otherwise the whole list is a collision, whose choice takes that side's list as it stands.
//   - plain values (paid periods, ticked weeks, categories): as a set, each side's additions and
//     removals kept, never a collision. A record whose table holds a list of plain values in an order
//     that matters names its row in `ListsInOrder`, and that list merges by place instead.
//   - maps: by key, each key's value merged as a row of its type would be (a list of plain values as a set).
// The members a newer version wrote (`unknownMembers`) merge by key too, never as a collision.
// A collision takes the side `MergeChoices::onCollision` names and is listed; the two choices give
// the same record everywhere else.
//
// Which record a form's save lands on is `isSameRecord`, at the end.

#include "model/document/RecordFields.h"
#include "model/document/TransactionList.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <algorithm>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace pennrook::model {

// How a list inside a record merges, element by element.
enum class ListMergeRule {
    byId,        // records with an `id` row
    byPosition,  // records without one, lists of lists, or plain values named in `ListsInOrder`
    asSet,       // plain values
};

// The rows of `Record`'s table that hold plain values in an order that matters (by the row's key):
// they merge by place, not as a set. None does so far.
template <class Record>
struct ListsInOrder {
    static constexpr bool holds(std::string_view /*key*/) { return false; }
};

enum class MergeSide { mine, theirs };

// Where the two sides' changes met.
struct MergeCollision {
    enum class Kind {
        bothChanged,               // both changed the value, to different values
        bothAdded,                 // both added an element, a nested record or a map key, and they differ
        removedMineChangedTheirs,  // this side removed what the other changed
        changedMineRemovedTheirs,  // this side changed what the other removed
        bothResized,               // both changed the length of a list merged by place, differently
        lostToLength,              // no longer made: a list merged by place that cannot be put
                                   // together element by element collides whole (`bothChanged` or
                                   // `bothResized` at the list's key)
    };
    // The row's dotted key, an element's id or place (or a map's key) in brackets:
    // "bankName", "pointsProgram.adjustment", "milesPrograms[m2].unitsPerMile", "schedule.periods[1].rate".
    QString key;
    Kind kind = Kind::bothChanged;
    // For a value both changed (or both added): each side's, as compact JSON, when it is a plain
    // value or a list of them, or a list merged by place that collides whole (its elements, records
    // without ids such as rate tiers, as a JSON array, up to 20 of them): what a user is shown;
    // empty otherwise.
    QByteArray mineJson{};
    QByteArray theirsJson{};

    // Where and how; the values follow from the records merged.
    bool operator==(const MergeCollision& other) const { return key == other.key && kind == other.kind; }
};

// What a merge takes where the sides collide, and the collisions it met.
struct MergeChoices {
    MergeSide onCollision = MergeSide::mine;
    QList<MergeCollision> collisions;
};

namespace record_merge_detail {

template <class T>
concept HasFieldTable = requires { platform::JsonFields<T>::fields; };

template <class T>
consteval bool tableHasId()
{
    bool has = false;
    platform::JsonFields<T>::fields.forEach([&](const auto& f) {
        if (f.key == std::string_view("id")) has = true;
    });
    return has;
}

template <class T>
concept RecordWithId = HasFieldTable<T> && tableHasId<T>() && requires(const T& e) {
    { e.id } -> std::convertible_to<QString>;
};

template <class T>
struct Optional : std::false_type {};
template <class T>
struct Optional<std::optional<T>> : std::true_type {
    using Value = T;
};

template <class T>
struct List : std::false_type {};
template <class E>
struct List<QList<E>> : std::true_type {
    using Element = E;
    static void append(QList<E>& out, const QList<E>& from, qsizetype i) { out.append(from.at(i)); }
    static void append(QList<E>& out, E&& e) { out.append(std::move(e)); }
    static void replace(QList<E>& out, qsizetype i, const QList<E>& from, qsizetype j) { out[i] = from.at(j); }
    static void replace(QList<E>& out, qsizetype i, E&& e) { out[i] = std::move(e); }
};
template <>
struct List<TransactionList> : std::true_type {
    using Element = Transaction;
    static void append(TransactionList& out, const TransactionList& from, qsizetype i) { out.appendFrom(from, i); }
    static void append(TransactionList& out, Transaction&& e) { out.append(std::move(e)); }
    static void replace(TransactionList& out, qsizetype i, const TransactionList& from, qsizetype j) { out.replace(i, from, j); }
    static void replace(TransactionList& out, qsizetype i, Transaction&& e) { out.replace(i, std::move(e)); }
};

template <class T>
struct Map : std::false_type {};
template <class K, class V>
struct Map<QMap<K, V>> : std::true_type {};

template <class T>
constexpr bool isPlain = std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, QString>;

template <class E>
constexpr ListMergeRule inferredRule(bool inOrder)
{
    if constexpr (RecordWithId<E>)
        return ListMergeRule::byId;
    else if constexpr (isPlain<E>)
        return inOrder ? ListMergeRule::byPosition : ListMergeRule::asSet;
    else
        return ListMergeRule::byPosition;
}

template <class Field>
QString rowKey(const QString& prefix, const Field& f)
{
    return prefix + QString::fromUtf8(f.key.data(), qsizetype(f.key.size()));
}

inline QString elementKey(const QString& key, const QString& at) { return key + u'[' + at + u']'; }

template <class K>
QString keyText(const K& k)
{
    if constexpr (std::is_same_v<K, QString>)
        return k;
    else
        return QString::number(k);
}

class Merger {
public:
    explicit Merger(MergeChoices& choices) : m_choices(choices) {}

    template <class Record>
    Record record(const Record& b, const Record& m, const Record& t, const QString& prefix)
    {
        Record out = t;
        platform::JsonFields<Record>::fields.forEach([&](const auto& f) {
            using M = std::remove_cvref_t<decltype(b.*f.member)>;
            const M& x = b.*f.member;
            const M& y = m.*f.member;
            if (y == x) return;
            out.*f.member = value(x, y, t.*f.member, rowKey(prefix, f), ListsInOrder<Record>::holds(f.key));
        });
        if constexpr (platform::KeepsUnknownMembers<Record>)
            out.unknownMembers = UnknownMembers::merged(b.unknownMembers, m.unknownMembers, t.unknownMembers);
        return out;
    }

    // A row's value; `inOrder` when the row is a list of plain values whose order matters.
    template <class T>
    T value(const T& b, const T& m, const T& t, const QString& key, bool inOrder)
    {
        if (m == b) return t;
        if (t == b || t == m) return m;
        if constexpr (HasFieldTable<T>) {
            return record(b, m, t, key + u'.');
        } else if constexpr (Optional<T>::value) {
            using V = typename Optional<T>::Value;
            if constexpr (HasFieldTable<V> || List<V>::value || Map<V>::value)
                return optional(b, m, t, key, inOrder);
            else
                return collided(m, t, key, MergeCollision::Kind::bothChanged);
        } else if constexpr (List<T>::value) {
            return list(b, m, t, key, inOrder);
        } else if constexpr (Map<T>::value) {
            return map(b, m, t, key);
        } else {
            return collided(m, t, key, MergeCollision::Kind::bothChanged);
        }
    }

private:
    template <class T>
    const T& collided(const T& m, const T& t, const QString& key, MergeCollision::Kind kind)
    {
        m_choices.collisions.append(MergeCollision{key, kind, shownJson(m), shownJson(t)});
        return m_choices.onCollision == MergeSide::mine ? m : t;
    }

    // A value a user can be shown, as JSON: plain values, optional ones (null when absent) and lists
    // of plain values; nothing for records and larger lists.
    template <class T>
    static QByteArray shownJson(const T& v)
    {
        platform::JsonWriter w(64);
        if constexpr (isPlain<T>) {
            platform::JsonCodec<T>::encode(w, v);
        } else if constexpr (std::is_same_v<T, OptionalText> || std::is_same_v<T, OptionalDouble>) {
            if (v) w.value(*v);
            else w.null();
        } else if constexpr (Optional<T>::value) {
            using V = typename Optional<T>::Value;
            if constexpr (isPlain<V>) {
                if (v) platform::JsonCodec<V>::encode(w, *v);
                else w.null();
            } else {
                return {};
            }
        } else if constexpr (List<T>::value && !std::is_same_v<T, TransactionList>) {
            using E = typename List<T>::Element;
            if constexpr (isPlain<E> || (HasFieldTable<E> && !RecordWithId<E>)) {
                if (v.size() > 20) return {};
                platform::JsonCodec<T>::encode(w, v);
            } else {
                return {};
            }
        } else {
            return {};
        }
        auto text = w.finish();
        return text ? *text : QByteArray();
    }
    bool minePrevails() const { return m_choices.onCollision == MergeSide::mine; }

    // An element of a list merged by place, or a map's value: a record row by row, anything else whole.
    template <class E>
    E element(const E& b, const E& m, const E& t, const QString& key)
    {
        if (m == b) return t;
        if (t == b || t == m) return m;
        if constexpr (HasFieldTable<E>)
            return record(b, m, t, key + u'.');
        else
            return collided(m, t, key, MergeCollision::Kind::bothChanged);
    }

    // Each side changed the optional value, differently.
    template <class V>
    std::optional<V> optional(const std::optional<V>& b, const std::optional<V>& m, const std::optional<V>& t,
                              const QString& key, bool inOrder)
    {
        if constexpr (List<V>::value || Map<V>::value) {
            // An absent list (or map) merges as an empty one, and is absent after only when neither
            // side holds it.
            const V none{};
            V out = value(b.value_or(none), m.value_or(none), t.value_or(none), key, inOrder);
            if (m || t) return out;
            return std::nullopt;
        } else {
            if (b && m && t) return record(*b, *m, *t, key + u'.');
            using Kind = MergeCollision::Kind;
            if (!b) return collided(m, t, key, Kind::bothAdded);
            return collided(m, t, key, m ? Kind::changedMineRemovedTheirs : Kind::removedMineChangedTheirs);
        }
    }

    template <class L>
    L list(const L& b, const L& m, const L& t, const QString& key, bool inOrder)
    {
        using E = typename List<L>::Element;
        constexpr bool plain = isPlain<E>;
        const ListMergeRule rule = inferredRule<E>(inOrder);
        if constexpr (RecordWithId<E>) {
            if (rule == ListMergeRule::byId) return byId(b, m, t, key);
        }
        if constexpr (plain) {
            if (rule == ListMergeRule::asSet) return asSet(b, m, t);
        }
        return byPosition(b, m, t, key);
    }

    template <class L>
    L byPosition(const L& b, const L& m, const L& t, const QString& key)
    {
        const bool mineResized = m.size() != b.size();
        const bool theirsResized = t.size() != b.size();
        if (mineResized && theirsResized) {
            // Both removed the same elements at the end (or appended the same), one side doing
            // nothing else: the other side's edits of the places both hold stand, and its list is
            // the merge.
            const qsizetype held = std::min(b.size(), m.size());
            const auto onlyResized = [&](const L& side) {
                for (qsizetype i = 0; i < held; ++i)
                    if (!(side.at(i) == b.at(i))) return false;
                return true;
            };
            bool sameEnds = m.size() == t.size();
            for (qsizetype i = held; i < m.size() && sameEnds; ++i) sameEnds = m.at(i) == t.at(i);
            if (sameEnds && onlyResized(t)) return m;
            if (sameEnds && onlyResized(m)) return t;
            return collided(m, t, key, MergeCollision::Kind::bothResized);
        }
        // One side appended or removed at the end at most (else neither changed the length): the
        // places both still hold merge one by one, on that side's length.
        const L& resized = theirsResized || !mineResized ? t : m;
        const L& other = theirsResized || !mineResized ? m : t;
        const qsizetype held = std::min(b.size(), resized.size());
        // The resized side changed an element too, or put one in elsewhere than at the end.
        bool apart = false;
        for (qsizetype i = 0; i < held && resized.size() != b.size() && !apart; ++i) apart = !(b.at(i) == resized.at(i));
        // What the other side changed in the elements the resized one removed would be lost.
        for (qsizetype i = held; i < b.size() && !apart; ++i) apart = !(other.at(i) == b.at(i));
        if (apart) return collided(m, t, key, MergeCollision::Kind::bothChanged);
        L out = resized;
        for (qsizetype i = 0; i < held; ++i) {
            if (m.at(i) == b.at(i) || m.at(i) == t.at(i)) {
                if (&resized != &t) List<L>::replace(out, i, t, i);
                continue;
            }
            if (t.at(i) == b.at(i)) {
                if (&resized != &m) List<L>::replace(out, i, m, i);
                continue;
            }
            List<L>::replace(out, i, element(b.at(i), m.at(i), t.at(i), elementKey(key, QString::number(i))));
        }
        return out;
    }

    template <class L>
    static L asSet(const L& b, const L& m, const L& t)
    {
        using E = typename List<L>::Element;
        const QSet<E> base(b.cbegin(), b.cend());
        const QSet<E> mine(m.cbegin(), m.cend());
        QSet<E> held;
        L out;
        for (const E& e : t) {
            if (base.contains(e) && !mine.contains(e)) continue;  // removed on this side
            out.append(e);
            held.insert(e);
        }
        for (const E& e : m)
            if (!base.contains(e) && !held.contains(e)) {  // added on this side
                out.append(e);
                held.insert(e);
            }
        return out;
    }

    template <class L>
    static bool indexById(const L& list, QHash<QString, qsizetype>& index)
    {
        index.reserve(list.size());
        for (qsizetype i = 0; i < list.size(); ++i)
            if (index.contains(list.at(i).id))
                return false;
            else
                index.insert(list.at(i).id, i);
        return true;
    }

    // Whether the three lists hold the same ids at the same places, each id once (told by its hash:
    // two ids of one hash send the list the longer way). The common case: nothing was added,
    // removed or moved on either side.
    template <class L>
    static bool sameIdsInPlace(const L& b, const L& m, const L& t)
    {
        if (b.size() != m.size() || b.size() != t.size()) return false;
        std::vector<size_t> hashes;
        hashes.reserve(std::size_t(t.size()));
        for (qsizetype i = 0; i < t.size(); ++i) {
            const QString& id = t.at(i).id;
            if (!(b.at(i).id == id) || !(m.at(i).id == id)) return false;
            hashes.push_back(qHash(id));
        }
        std::sort(hashes.begin(), hashes.end());
        return std::adjacent_find(hashes.begin(), hashes.end()) == hashes.end();
    }

    template <class L>
    L byId(const L& b, const L& m, const L& t, const QString& key)
    {
        using E = typename List<L>::Element;
        using Kind = MergeCollision::Kind;
        if (sameIdsInPlace(b, m, t)) {
            // Each element merged with the ones at its place, as below, without a table of ids.
            L out = t;
            for (qsizetype i = 0; i < t.size(); ++i) {
                const E& be = b.at(i);
                const E& me = m.at(i);
                const E& te = t.at(i);
                if (me == be || me == te) continue;
                if (te == be)
                    List<L>::replace(out, i, m, i);
                else
                    List<L>::replace(out, i, record(be, me, te, elementKey(key, te.id) + u'.'));
            }
            return out;
        }
        QHash<QString, qsizetype> inBase;
        QHash<QString, qsizetype> inMine;
        QHash<QString, qsizetype> inTheirs;
        // Ids repeat only in damaged lists, where an element cannot be told by its id: such a list
        // merges whole.
        if (!indexById(b, inBase) || !indexById(m, inMine) || !indexById(t, inTheirs))
            return collided(m, t, key, Kind::bothChanged);

        // What stands at each kept place: an element of one side as it is, or one merged from both.
        struct Piece {
            const L* from = nullptr;
            qsizetype at = -1;
            std::optional<E> made;
        };
        std::vector<Piece> kept;
        kept.reserve(std::size_t(t.size()));
        bool onlyReplaced = true;  // every element of theirs stays at its place
        for (qsizetype i = 0; i < t.size(); ++i) {
            const E& te = t.at(i);
            const auto bAt = inBase.constFind(te.id);
            const auto mAt = inMine.constFind(te.id);
            const auto at = [&] { return elementKey(key, te.id); };
            Piece piece{&t, i, std::nullopt};
            if (bAt != inBase.cend()) {
                const E& be = b.at(*bAt);
                if (mAt == inMine.cend()) {
                    // Removed on this side; changed on the other, it is a collision.
                    bool removed = true;
                    if (!(te == be)) {
                        m_choices.collisions.append(MergeCollision{at(), Kind::removedMineChangedTheirs});
                        removed = minePrevails();
                    }
                    if (removed) {
                        onlyReplaced = false;
                        continue;
                    }
                } else {
                    const E& me = m.at(*mAt);
                    if (me == be || me == te) {
                        // The other side's as it is.
                    } else if (te == be) {
                        piece = Piece{&m, *mAt, std::nullopt};
                    } else {
                        piece = Piece{nullptr, -1, record(be, me, te, at() + u'.')};
                    }
                }
            } else if (mAt != inMine.cend() && !(m.at(*mAt) == te)) {
                // Added on both sides, differently.
                m_choices.collisions.append(MergeCollision{at(), Kind::bothAdded});
                if (minePrevails()) piece = Piece{&m, *mAt, std::nullopt};
            }
            kept.push_back(std::move(piece));
        }

        // This side's elements the other does not hold: added here, or changed here and removed there.
        // Each goes after the element it follows on this side that the outcome holds.
        std::vector<qsizetype> added;                // places in m, in m's order
        QHash<QString, qsizetype> follower;          // id in the outcome -> the first of m's additions after it
        std::optional<qsizetype> first;              // the first of m's additions when nothing precedes it
        std::optional<QString> anchor;
        for (qsizetype j = 0; j < m.size(); ++j) {
            const E& me = m.at(j);
            // Held by the other side, so placed above (an element removed there is not here).
            if (inTheirs.contains(me.id)) {
                anchor = me.id;
                continue;
            }
            const auto bAt = inBase.constFind(me.id);
            if (bAt != inBase.cend()) {
                // Removed on the other side.
                if (me == b.at(*bAt)) continue;
                m_choices.collisions.append(MergeCollision{elementKey(key, me.id), Kind::changedMineRemovedTheirs});
                if (!minePrevails()) continue;
            }
            if (anchor)
                follower.insert(*anchor, j);
            else
                first = j;
            added.push_back(j);
            anchor = me.id;
        }

        if (onlyReplaced && added.empty()) {
            L out = t;
            for (qsizetype i = 0; i < qsizetype(kept.size()); ++i) {
                Piece& p = kept[std::size_t(i)];
                if (p.made)
                    List<L>::replace(out, i, std::move(*p.made));
                else if (p.from != &t)
                    List<L>::replace(out, i, *p.from, p.at);
            }
            return out;
        }

        L out;
        const auto emitChain = [&](std::optional<qsizetype> next) {
            while (next) {
                List<L>::append(out, m, *next);
                const auto after = follower.constFind(m.at(*next).id);
                next = after == follower.cend() ? std::nullopt : std::optional(*after);
            }
        };
        emitChain(first);
        for (Piece& p : kept) {
            if (p.made) {
                const QString id = p.made->id;
                List<L>::append(out, std::move(*p.made));
                const auto after = follower.constFind(id);
                if (after != follower.cend()) emitChain(*after);
            } else {
                List<L>::append(out, *p.from, p.at);
                const auto after = follower.constFind(p.from->at(p.at).id);
                if (after != follower.cend()) emitChain(*after);
            }
        }
        return out;
    }

    template <class M>
    M map(const M& b, const M& m, const M& t, const QString& key)
    {
        using Kind = MergeCollision::Kind;
        M out = t;
        const auto visit = [&](const auto& k) {
            const QString at = elementKey(key, keyText(k));
            const auto bAt = b.constFind(k);
            const auto mAt = m.constFind(k);
            const auto tAt = t.constFind(k);
            const bool inBase = bAt != b.cend();
            const bool inMine = mAt != m.cend();
            const bool inTheirs = tAt != t.cend();
            if (inBase && inMine && *mAt == *bAt) return;
            if (!inBase && !inMine) return;
            if (!inMine) {
                // Removed on this side.
                if (inTheirs && !(*tAt == *bAt)) {
                    m_choices.collisions.append(MergeCollision{at, Kind::removedMineChangedTheirs});
                    if (!minePrevails()) return;
                }
                out.remove(k);
            } else if (!inBase) {
                using V = std::remove_cvref_t<decltype(*mAt)>;
                if (inTheirs && !(*tAt == *mAt)) {
                    // Two lists (or maps) added under one key merge as from an empty one.
                    if constexpr (List<V>::value || Map<V>::value) {
                        out.insert(k, value(V{}, *mAt, *tAt, at, false));
                        return;
                    }
                    m_choices.collisions.append(MergeCollision{at, Kind::bothAdded});
                    if (!minePrevails()) return;
                }
                out.insert(k, *mAt);
            } else if (!inTheirs) {
                m_choices.collisions.append(MergeCollision{at, Kind::changedMineRemovedTheirs});
                if (minePrevails()) out.insert(k, *mAt);
            } else {
                out.insert(k, value(*bAt, *mAt, *tAt, at, false));
            }
        };
        for (auto it = b.cbegin(); it != b.cend(); ++it) visit(it.key());
        for (auto it = m.cbegin(); it != m.cend(); ++it)
            if (!b.contains(it.key())) visit(it.key());
        return out;
    }

    MergeChoices& m_choices;
};

}  // namespace record_merge_detail

// `theirs` with what `mine` changed against `base` laid over it, through the record's table as above.
template <class Record>
Record mergedRecord(const Record& base, const Record& mine, const Record& theirs, MergeChoices& choices)
{
    if (mine == base) return theirs;
    if (theirs == base || theirs == mine) return mine;
    return record_merge_detail::Merger(choices).record(base, mine, theirs, QString());
}

// The same for one list, merged as a row of its kind would be (`inOrder`: a list of plain values
// whose order matters), for lists that are not a record's row (the document's own lists of records).
template <class List>
List mergedList(const List& base, const List& mine, const List& theirs, MergeChoices& choices, const QString& key,
                bool inOrder = false)
{
    return record_merge_detail::Merger(choices).value(base, mine, theirs, key, inOrder);
}

// The rule a list of `Element`s merges by.
template <class Element>
constexpr ListMergeRule listMergeRule(bool inOrder = false)
{
    return record_merge_detail::inferredRule<Element>(inOrder);
}

// Whether `held`, the record the document holds under the id of `openedOn`, is the record `openedOn`
// was, rather than one made again under that id after it was deleted. A record whose table keeps
// when it was made (`createdAt`) is another one when both carry that stamp and the stamps differ; a
// record without one is told by its id alone: the app makes each such id fresh, so it comes back
// only as the same record (restored from a backup, or kept by another device). Records whose ids are
// made from what they stand for (the payment of a bill's month) all keep the stamp.
template <class Record>
bool isSameRecord(const Record& openedOn, const Record& held)
{
    bool same = true;
    platform::JsonFields<Record>::fields.forEach([&](const auto& f) {
        using M = std::remove_cvref_t<decltype(openedOn.*f.member)>;
        if (f.key != std::string_view("createdAt")) return;
        const M& a = openedOn.*f.member;
        const M& b = held.*f.member;
        if constexpr (requires { a.has_value(); }) {
            if (a.has_value() && b.has_value() && !(a == b)) same = false;
        } else if constexpr (std::is_same_v<M, QString>) {
            if (!a.isEmpty() && !b.isEmpty() && a != b) same = false;
        }
    });
    return same;
}

}  // namespace pennrook::model
