#pragma once

#include "model/document/Transaction.h"

#include <QtCore/QExplicitlySharedDataPointer>
#include <QtCore/QList>
#include <QtCore/QSharedData>

#include <algorithm>
#include <compare>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <type_traits>
#include <utility>

namespace pennrook::model {

// A card's transactions, each one a shared record, held in shared blocks of a few hundred records.
// A copy of the list shares every block with the original, and a write copies only the block it
// changes (its record handles) and the records it changes: changing one transaction of a card of
// tens of thousands copies that transaction and one block of handles, and dropping an old version of
// the card releases one count per block, not one per transaction. A change to many transactions
// spread over the card (a rename) copies the handles of the blocks it touches and only the records
// it changes.
//
// Reads give `const Transaction&` and iteration is always const, so walking a card never copies
// anything. Writes go through the list (append, insert, replace, remove) or through `edit`,
// `editEach` and `replaceEach`, which give a block and a record a copy of their own first when
// another list shares them. A transaction to change in place is only ever handed to a function for
// the length of its call, so no reference to it outlives the write it was given for.
class TransactionList {
    struct Record : QSharedData {
        Record() = default;
        explicit Record(const Transaction& t) : value(t) {}
        explicit Record(Transaction&& t) : value(std::move(t)) {}
        Transaction value;
    };
    using Pointer = QExplicitlySharedDataPointer<Record>;
    using Block = QList<Pointer>;

public:
    // A block built whole (by reading, appending or rebuilding) holds this many; one that grows past
    // twice as many by inserts is split, and neighbours that fit in one after removals are joined.
    static constexpr qsizetype blockSize = 256;

private:
    static constexpr qsizetype largestBlock = 2 * blockSize;
    // Places are found through one entry per run of 64: the block holding the run's first place.
    static constexpr int runShift = 6;

public:
    class const_iterator {
    public:
        using iterator_concept = std::random_access_iterator_tag;
        using iterator_category = std::random_access_iterator_tag;
        using value_type = Transaction;
        using difference_type = std::ptrdiff_t;
        using pointer = const Transaction*;
        using reference = const Transaction&;

        const_iterator() = default;

        reference operator*() const { return (*m_at)->value; }
        pointer operator->() const { return &(*m_at)->value; }
        reference operator[](difference_type n) const { return m_list->at(m_i + n); }

        const_iterator& operator++()
        {
            ++m_i;
            if (++m_at == m_blockEnd) seat();
            return *this;
        }
        const_iterator operator++(int) { auto was = *this; ++*this; return was; }
        const_iterator& operator--()
        {
            --m_i;
            if (m_at != m_blockBegin && m_at) --m_at;
            else seat();
            return *this;
        }
        const_iterator operator--(int) { auto was = *this; --*this; return was; }
        const_iterator& operator+=(difference_type n) { m_i += n; seat(); return *this; }
        const_iterator& operator-=(difference_type n) { m_i -= n; seat(); return *this; }
        friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
        friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
        friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b) { return a.m_i - b.m_i; }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.m_i == b.m_i; }
        friend auto operator<=>(const const_iterator& a, const const_iterator& b) { return a.m_i <=> b.m_i; }

    private:
        friend class TransactionList;
        const_iterator(const TransactionList* list, qsizetype i) : m_list(list), m_i(i) { seat(); }
        // Points at the place `m_i` afresh (nothing past the end).
        void seat()
        {
            if (m_i < 0 || m_i >= m_list->size()) {
                m_at = m_blockBegin = m_blockEnd = nullptr;
                return;
            }
            const qsizetype b = m_list->blockOf(m_i);
            const Block& block = m_list->m_blocks.at(b);
            m_blockBegin = block.constData();
            m_blockEnd = m_blockBegin + block.size();
            m_at = m_blockBegin + (m_i - m_list->m_starts.at(b));
        }
        const TransactionList* m_list = nullptr;
        qsizetype m_i = 0;
        const Pointer* m_at = nullptr;
        const Pointer* m_blockBegin = nullptr;
        const Pointer* m_blockEnd = nullptr;
    };
    using iterator = const_iterator;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;
    using value_type = Transaction;
    using size_type = qsizetype;
    using difference_type = std::ptrdiff_t;
    using reference = const Transaction&;
    using const_reference = const Transaction&;

    TransactionList() = default;
    TransactionList(const TransactionList&) = default;
    TransactionList(TransactionList&&) noexcept = default;
    TransactionList& operator=(const TransactionList&) = default;
    TransactionList& operator=(TransactionList&&) noexcept = default;
    ~TransactionList() { release(); }
    TransactionList(std::initializer_list<Transaction> transactions);
    template <std::input_iterator It, std::sentinel_for<It> End>
    TransactionList(It first, End last)
    {
        for (; first != last; ++first) append(*first);
    }
    // From a list built on its own (a form's, an import's, a test's).
    explicit TransactionList(const QList<Transaction>& transactions);
    explicit TransactionList(QList<Transaction>&& transactions);

    qsizetype size() const { return m_starts.isEmpty() ? 0 : m_starts.constLast(); }
    qsizetype count() const { return size(); }
    qsizetype length() const { return size(); }
    bool isEmpty() const { return m_blocks.isEmpty(); }
    bool empty() const { return m_blocks.isEmpty(); }

    const Transaction& at(qsizetype i) const
    {
        Q_ASSERT_X(i >= 0 && i < size(), "TransactionList::at", "index out of range");
        const qsizetype b = blockOf(i);
        return m_blocks.constData()[b].constData()[i - m_starts.constData()[b]]->value;
    }
    const Transaction& operator[](qsizetype i) const { return at(i); }
    const Transaction& first() const { return m_blocks.constFirst().constFirst()->value; }
    const Transaction& last() const { return m_blocks.constLast().constLast()->value; }
    const Transaction& constFirst() const { return first(); }
    const Transaction& constLast() const { return last(); }
    const Transaction& front() const { return first(); }
    const Transaction& back() const { return last(); }
    Transaction value(qsizetype i) const { return i >= 0 && i < size() ? at(i) : Transaction{}; }
    Transaction value(qsizetype i, const Transaction& fallback) const { return i >= 0 && i < size() ? at(i) : fallback; }

    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, size()); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }
    const_iterator constBegin() const { return begin(); }
    const_iterator constEnd() const { return end(); }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }
    const_reverse_iterator crbegin() const { return rbegin(); }
    const_reverse_iterator crend() const { return rend(); }

    qsizetype indexOf(const Transaction& t, qsizetype from = 0) const;
    bool contains(const Transaction& t) const { return indexOf(t) >= 0; }

    // Equal when they hold equal transactions in the same order; a block they share in the same
    // places, or a record they share, is not compared.
    bool operator==(const TransactionList& other) const;
    // Whether the two are one list, not copied apart since (equal without comparing a transaction).
    bool isSharedWith(const TransactionList& other) const { return m_blocks.isSharedWith(other.m_blocks); }
    // What the list's storage is known by: one list and its unchanged copies give the same.
    const void* storage() const { return m_blocks.constData(); }
    // Whether the transaction at `i` is the record at `j` of `other` (one record, so equal).
    bool sameRecord(qsizetype i, const TransactionList& other, qsizetype j) const { return &at(i) == &other.at(j); }
    // How many places at the start and at the end the two hold in blocks they share: equal without
    // being compared. What lies between may still be equal.
    std::pair<qsizetype, qsizetype> sharedEnds(const TransactionList& other) const;
    // How many places at the start, and then at the end (not overlapping those), hold equal
    // transactions in both: a record shared is equal without a look, the others are compared, each
    // asked for ahead of reaching it. For lists whose records lie apart (one read from elsewhere).
    std::pair<qsizetype, qsizetype> equalEnds(const TransactionList& other) const;

    // Hands `visit` each transaction in order without reading it or asking for its memory, for a
    // caller that needs only where the records lie.
    template <class Visit>
    void forEachPlace(Visit visit) const
    {
        for (const Block& block : m_blocks)
            for (const Pointer& p : block) visit(p->value);
    }

    // Hands `visit` each transaction in order, for a walk that reads one text of every record (its
    // id, say) and more only of a few: the record's line holding `text` is asked for `lineAhead`
    // records ahead of reaching it, and once that is in, `textAhead` records ahead, the first and
    // last characters of the text where `readsText(text)` says the visit will read them (a walk
    // that passes most records over on their texts' lengths asks for no more than it reads). A
    // visit that does little with each record wants them asked for further ahead. The records
    // ahead are asked for across the ends of blocks too, so a block's first records are not met
    // unasked for.
    template <qsizetype lineAhead = 32, qsizetype textAhead = 12, class Visit, class ReadsText>
    void forEachReadingText(QString Transaction::*text, Visit visit, ReadsText readsText) const
    {
        static_assert(textAhead < lineAhead, "a record's line is asked for before its text");
        const qsizetype blocks = m_blocks.size();
        for (qsizetype b = 0; b < blocks; ++b) {
            const Pointer* records = m_blocks.at(b).constData();
            const qsizetype n = m_blocks.at(b).size();
            const Pointer* next = b + 1 < blocks ? m_blocks.at(b + 1).constData() : nullptr;
            const qsizetype nextSize = next ? m_blocks.at(b + 1).size() : 0;
            const auto ahead = [&](qsizetype i) -> const Pointer* {
                if (i < n) return records + i;
                return i - n < nextSize ? next + (i - n) : nullptr;
            };
            for (qsizetype k = 0; k < n; ++k) {
                if (const Pointer* p = ahead(k + lineAhead)) __builtin_prefetch(&((*p)->value.*text));
                if (const Pointer* p = ahead(k + textAhead)) {
                    const QString& aheadText = (*p)->value.*text;
                    if (readsText(std::as_const(aheadText))) {
                        // An id of a few dozen characters usually ends on the next line of memory.
                        const QChar* chars = aheadText.constData();
                        __builtin_prefetch(chars);
                        if (aheadText.size() > 1) __builtin_prefetch(chars + aheadText.size() - 1);
                    }
                }
                visit(std::as_const(records[k]->value));
            }
        }
    }
    template <qsizetype lineAhead = 32, qsizetype textAhead = 12, class Visit>
    void forEachReadingText(QString Transaction::*text, Visit visit) const
    {
        forEachReadingText<lineAhead, textAhead>(text, visit, [](const QString&) { return true; });
    }

    // Whether `pick` takes any transaction: the walk asks for the records ahead of reading them.
    template <class Pick>
    bool anyOf(Pick pick) const
    {
        return std::any_of(m_blocks.cbegin(), m_blocks.cend(), [&](const Block& block) { return findIn(block, 0, pick) >= 0; });
    }

    // Changes the transaction at `i` with `change`, in a block and a record of the list's own (each
    // a copy first when another list shares it), so no other list sees the change. `change` must
    // not touch the list.
    template <class Change>
    void edit(qsizetype i, Change change)
    {
        Q_ASSERT_X(i >= 0 && i < size(), "TransactionList::edit", "index out of range");
        const qsizetype b = blockOf(i);
        change(ownRecord(ownBlock(b)[i - m_starts.at(b)]));
    }

    // Changes every transaction that `pick` takes with `change`, copying only the records it changes
    // and the handles of their blocks; returns how many it took. A block is read whole before its
    // handles are copied, so the copy finds every record's count already fetched.
    template <class Pick, class Change>
    qsizetype editEach(Pick pick, Change change)
    {
        qsizetype taken = 0;
        qsizetype places[largestBlock];
        for (qsizetype b = 0; b < m_blocks.size(); ++b) {
            const qsizetype n = takenIn(m_blocks.at(b), pick, places);
            if (n == 0) continue;
            taken += n;
            const Block& held = m_blocks.at(b);
            if (!held.isDetached()) {
                // Another list holds the block: a new one is made, sharing the records it keeps and
                // holding copies of those it changes (their own records are never shared).
                Block changed = changedCopy(held, places, n, change);
                ownBlock(b) = std::move(changed);
                continue;
            }
            Pointer* own = ownBlock(b).data();
            for (qsizetype i = 0; i < n; ++i) {
                if (i + 2 * copyAhead < n) fetchRecord(own[places[i + 2 * copyAhead]]);
                if (i + copyAhead < n) fetchTexts(own[places[i + copyAhead]]);
                change(ownRecord(own[places[i]]));
            }
        }
        return taken;
    }

    // Puts `t` in the place of every transaction that `pick` takes; returns how many it took.
    template <class Pick>
    qsizetype replaceEach(Pick pick, const Transaction& t)
    {
        return editEach(pick, [&](Transaction& held) { held = t; });
    }

    void append(const Transaction& t) { appendRecord(Pointer(new Record(t))); }
    void append(Transaction&& t) { appendRecord(Pointer(new Record(std::move(t)))); }
    // Appends a new transaction that `fill` fills in place, when `fill(Transaction&)` answers true
    // (nothing is appended otherwise): a list read from a document makes each record where it stays
    // instead of moving it there.
    template <class Fill>
    bool appendFilled(Fill fill)
    {
        Pointer p(new Record());
        if (!fill(p->value)) return false;
        appendRecord(std::move(p));
        return true;
    }
    // Appends the records of `other`, shared, and its blocks too where they are not joined to a
    // short last block of this list.
    void append(const TransactionList& other);
    // Appends the record at `j` of `other`, shared with it rather than copied.
    void appendFrom(const TransactionList& other, qsizetype j) { appendRecord(other.recordAt(j)); }
    void push_back(const Transaction& t) { append(t); }
    void push_back(Transaction&& t) { append(std::move(t)); }
    TransactionList& operator+=(const Transaction& t) { append(t); return *this; }
    TransactionList& operator+=(Transaction&& t) { append(std::move(t)); return *this; }
    TransactionList& operator+=(const TransactionList& other) { append(other); return *this; }
    TransactionList& operator<<(const Transaction& t) { append(t); return *this; }
    void prepend(const Transaction& t) { insert(0, Transaction(t)); }
    void prepend(Transaction&& t) { insert(0, std::move(t)); }
    void insert(qsizetype i, const Transaction& t) { insertRecord(i, Pointer(new Record(t))); }
    void insert(qsizetype i, Transaction&& t) { insertRecord(i, Pointer(new Record(std::move(t)))); }
    void replace(qsizetype i, const Transaction& t) { replaceRecord(i, Pointer(new Record(t))); }
    void replace(qsizetype i, Transaction&& t) { replaceRecord(i, Pointer(new Record(std::move(t)))); }
    // Puts the record at `j` of `other` at `i`, shared.
    void replace(qsizetype i, const TransactionList& other, qsizetype j) { replaceRecord(i, other.recordAt(j)); }
    void removeAt(qsizetype i) { remove(i, 1); }
    void remove(qsizetype i, qsizetype n = 1);
    void removeFirst() { remove(0); }
    void removeLast() { remove(size() - 1); }
    Transaction takeAt(qsizetype i);
    template <class Predicate>
    qsizetype removeIf(Predicate pred)
    {
        qsizetype removed = 0;
        for (qsizetype b = 0; b < m_blocks.size(); ++b) {
            if (findIn(m_blocks.at(b), 0, pred) < 0) continue;
            removed += ownBlock(b).removeIf([&](const Pointer& p) { return bool(pred(std::as_const(p->value))); });
        }
        if (removed > 0) settle(0);
        return removed;
    }
    void swapItemsAt(qsizetype i, qsizetype j);
    void move(qsizetype from, qsizetype to);
    void clear() { *this = TransactionList(); }
    void reserve(qsizetype n) { m_blocks.reserve((n + blockSize - 1) / blockSize); }
    qsizetype capacity() const { return m_blocks.capacity() * blockSize; }
    void squeeze() { m_blocks.squeeze(); }
    // The transactions from `pos`, `n` of them (all to the end when -1), sharing their records and
    // the blocks that lie whole inside them.
    TransactionList mid(qsizetype pos, qsizetype n = -1) const;

    // The transactions that `pick` takes, in order, sharing their records and the blocks it takes
    // whole.
    template <class Pick>
    TransactionList filtered(Pick pick) const
    {
        TransactionList out;
        for (const Block& block : m_blocks) {
            if (std::all_of(block.cbegin(), block.cend(), [&](const Pointer& p) { return bool(pick(std::as_const(p->value))); })) {
                out.appendBlock(block);
                continue;
            }
            for (const Pointer& p : block)
                if (pick(std::as_const(p->value))) out.appendRecord(p);
        }
        return out;
    }

    // Orders the records by `less` over their transactions, keeping equal ones in their order; a
    // list in order already is left as it is, sharing its blocks.
    template <class Less>
    void stableSort(Less less)
    {
        const auto ordered = [&](const Transaction& a, const Transaction& b) { return bool(less(a, b)); };
        if (std::is_sorted(begin(), end(), ordered)) return;
        QList<Pointer> all;
        all.reserve(size());
        for (const Block& block : std::as_const(m_blocks)) all.append(block);
        std::stable_sort(all.begin(), all.end(), [&](const Pointer& a, const Pointer& b) { return ordered(a->value, b->value); });
        TransactionList sorted;
        sorted.reserve(all.size());
        for (Pointer& p : all) sorted.appendRecord(std::move(p));
        *this = std::move(sorted);
    }

    // A list of copies, for a caller that needs contiguous transactions of its own.
    QList<Transaction> toList() const;

private:
    qsizetype blockOf(qsizetype i) const
    {
        const qsizetype* starts = m_starts.constData();
        qsizetype b = m_runs.constData()[i >> runShift];
        while (starts[b + 1] <= i) ++b;
        return b;
    }
    // Block `b`, a copy of the list's own first when another list shares it (its handles copied).
    Block& ownBlock(qsizetype b) { return m_blocks[b]; }
    // The record `p` points to, a copy of its own first when another block shares it.
    static Transaction& ownRecord(Pointer& p)
    {
        if (p->ref.loadRelaxed() != 1) p.detach();
        return p->value;
    }
    const Pointer& recordAt(qsizetype i) const
    {
        const qsizetype b = blockOf(i);
        return m_blocks.at(b).at(i - m_starts.at(b));
    }
    // Records sit apart on the heap, so a walk asks for each one well ahead of reading it. A
    // record's reference count and its category share the record's first line, which is all that
    // picking by category (the walk that reads most records) and copying a block's handles touch.
    // Category texts are shared by every record that names them, so they are already at hand.
    static constexpr qsizetype recordAhead = 16;
    [[gnu::always_inline]] static void fetchAhead(const Pointer* records, qsizetype k, qsizetype n)
    {
        if (k + recordAhead < n) __builtin_prefetch(records[k + recordAhead].data());
    }
    // The first place from `k` in `block` whose transaction `pick` takes, or -1.
    template <class Pick>
    static qsizetype findIn(const Block& block, qsizetype k, Pick& pick)
    {
        const Pointer* records = block.constData();
        for (const qsizetype n = block.size(); k < n; ++k) {
            fetchAhead(records, k, n);
            if (pick(std::as_const(records[k]->value))) return k;
        }
        return -1;
    }
    // Writes the places in `block` whose transaction `pick` takes into `places`; returns how many.
    template <class Pick>
    static qsizetype takenIn(const Block& block, Pick& pick, qsizetype* places)
    {
        const Pointer* records = block.constData();
        qsizetype taken = 0;
        for (qsizetype k = 0, n = block.size(); k < n; ++k) {
            fetchAhead(records, k, n);
            if (pick(std::as_const(records[k]->value))) places[taken++] = k;
        }
        return taken;
    }
    // A copy of `block` with the records at the `n` places in `places` (in order) copied and changed
    // by `change`, and every other record shared.
    template <class Change>
    static Block changedCopy(const Block& block, const qsizetype* places, qsizetype n, Change& change)
    {
        const Pointer* records = block.constData();
        const qsizetype size = block.size();
        Block out(size);
        Pointer* to = out.data();
        qsizetype k = 0;
        for (qsizetype i = 0; i < n; ++i) {
            if (i + 2 * copyAhead < n) fetchRecord(records[places[i + 2 * copyAhead]]);
            if (i + copyAhead < n) fetchTexts(records[places[i + copyAhead]]);
            for (const qsizetype at = places[i]; k < at; ++k) to[k] = records[k];
            to[k] = Pointer(new Record(records[k]->value));
            change(to[k]->value);
            ++k;
        }
        for (; k < size; ++k) to[k] = records[k];
        return out;
    }
    // Asks for what copying the record `p` reads: its lines, and once they are in, its texts' counts.
    static constexpr qsizetype copyAhead = 3;
    static void fetchRecord(const Pointer& p);
    static void fetchTexts(const Pointer& p);
    // Lets go of the records of the blocks only this list holds, asking for each ahead of reaching
    // it: a document that gives way is let go of record by record, and each record sits apart.
    void release() noexcept;
    void appendRecord(Pointer p);
    void insertRecord(qsizetype i, Pointer p);
    void replaceRecord(qsizetype i, Pointer p);
    // Appends `block` shared, or into the last block when both fit in one.
    void appendBlock(const Block& block);
    // After writes from block `b` on: drops empty blocks, splits ones grown too long, joins
    // neighbours that fit in one, and finds every place again.
    void settle(qsizetype b);
    // Finds the places again from block `b` on.
    void index(qsizetype b);

    QList<Block> m_blocks;                // never an empty one
    QList<qsizetype> m_starts;            // each block's first place, and the size after the last
    QList<qint32> m_runs;                 // for each run of 64 places, the block holding its first
};

// The list the document keeps records of `T` in: a card's transactions are shared records.
template <class T>
using RecordList = std::conditional_t<std::is_same_v<T, Transaction>, TransactionList, QList<T>>;

// `list` with `item` put first, in a block of exactly the size needed (as `prepending` for a QList).
TransactionList prepending(const TransactionList& list, Transaction item);

}  // namespace pennrook::model

template <>
struct pennrook::platform::JsonCodec<pennrook::model::TransactionList> {
    static std::expected<pennrook::model::TransactionList, DecodeError> decode(const JsonReader& r);
    static void encode(JsonWriter& w, const pennrook::model::TransactionList& list);
};
