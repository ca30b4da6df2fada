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

// A card's transactions, each one a shared record. A copy of the list shares every record with the
// original, and an edit copies the one record it changes: changing one transaction of a card of tens
// of thousands copies that transaction and the list's pointers, not every transaction's texts.
//
// Reads give `const Transaction&` and iteration is always const, so walking a card never copies a
// record. Writes go through the list (append, insert, replace, remove) or through `edit`, which gives
// the record at a place a copy of its own first when another list shares it. A reference from `edit`
// is the list's alone until the list is next copied or changed.
class TransactionList {
    struct Record : QSharedData {
        explicit Record(const Transaction& t) : value(t) {}
        explicit Record(Transaction&& t) : value(std::move(t)) {}
        Transaction value;
    };
    using Pointer = QExplicitlySharedDataPointer<Record>;
    using Pointers = QList<Pointer>;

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
        reference operator[](difference_type n) const { return m_at[n]->value; }

        const_iterator& operator++() { ++m_at; return *this; }
        const_iterator operator++(int) { auto was = *this; ++m_at; return was; }
        const_iterator& operator--() { --m_at; return *this; }
        const_iterator operator--(int) { auto was = *this; --m_at; return was; }
        const_iterator& operator+=(difference_type n) { m_at += n; return *this; }
        const_iterator& operator-=(difference_type n) { m_at -= n; return *this; }
        friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
        friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
        friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const_iterator a, const_iterator b) { return a.m_at - b.m_at; }
        friend bool operator==(const_iterator a, const_iterator b) { return a.m_at == b.m_at; }
        friend auto operator<=>(const_iterator a, const_iterator b) { return a.m_at <=> b.m_at; }

    private:
        friend class TransactionList;
        explicit const_iterator(const Pointer* at) : m_at(at) {}
        const Pointer* m_at = nullptr;
    };
    using iterator = const_iterator;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;
    using value_type = Transaction;
    using size_type = qsizetype;
    using difference_type = std::ptrdiff_t;
    using reference = const Transaction&;
    using const_reference = const Transaction&;

    TransactionList() = default;
    TransactionList(std::initializer_list<Transaction> transactions);
    template <std::input_iterator It, std::sentinel_for<It> End>
    TransactionList(It first, End last)
    {
        for (; first != last; ++first) append(*first);
    }
    // From a list built on its own (a form's, an import's, a test's): each transaction a record.
    explicit TransactionList(const QList<Transaction>& transactions);
    explicit TransactionList(QList<Transaction>&& transactions);

    qsizetype size() const { return m_records.size(); }
    qsizetype count() const { return m_records.size(); }
    qsizetype length() const { return m_records.size(); }
    bool isEmpty() const { return m_records.isEmpty(); }
    bool empty() const { return m_records.isEmpty(); }

    const Transaction& at(qsizetype i) const { return m_records.at(i)->value; }
    const Transaction& operator[](qsizetype i) const { return m_records.at(i)->value; }
    const Transaction& first() const { return m_records.first()->value; }
    const Transaction& last() const { return m_records.last()->value; }
    const Transaction& constFirst() const { return first(); }
    const Transaction& constLast() const { return last(); }
    const Transaction& front() const { return first(); }
    const Transaction& back() const { return last(); }
    Transaction value(qsizetype i) const { return i >= 0 && i < size() ? at(i) : Transaction{}; }
    Transaction value(qsizetype i, const Transaction& fallback) const { return i >= 0 && i < size() ? at(i) : fallback; }

    const_iterator begin() const { return const_iterator(m_records.constData()); }
    const_iterator end() const { return const_iterator(m_records.constData() + m_records.size()); }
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

    // Equal when they hold equal transactions in the same order; a record they share is not compared.
    bool operator==(const TransactionList& other) const;
    // Whether the two are one list, not copied apart since (equal without comparing a record).
    bool isSharedWith(const TransactionList& other) const { return m_records.isSharedWith(other.m_records); }
    // What the list's storage is known by: one list and its unchanged copies give the same.
    const void* storage() const { return m_records.constData(); }
    // Whether the transaction at `i` is the record at `j` of `other` (one record, so equal).
    bool sameRecord(qsizetype i, const TransactionList& other, qsizetype j) const
    {
        return m_records.at(i).data() == other.m_records.at(j).data();
    }

    // The transaction at `i`, to change in place: a copy of its own first when another list holds
    // the record, so no other list sees the change.
    Transaction& edit(qsizetype i);

    // Changes every transaction that `pick` takes with `change`, copying only the records it
    // changes; returns how many it took.
    template <class Pick, class Change>
    qsizetype editEach(Pick pick, Change change)
    {
        qsizetype taken = 0;
        for (qsizetype i = 0; i < size(); ++i) {
            if (!pick(at(i))) continue;
            change(edit(i));
            ++taken;
        }
        return taken;
    }

    // Puts `t` in the place of every transaction that `pick` takes; returns how many it took.
    template <class Pick>
    qsizetype replaceEach(Pick pick, const Transaction& t)
    {
        qsizetype taken = 0;
        for (qsizetype i = 0; i < size(); ++i) {
            if (!pick(at(i))) continue;
            replace(i, t);
            ++taken;
        }
        return taken;
    }

    void append(const Transaction& t) { m_records.append(Pointer(new Record(t))); }
    void append(Transaction&& t) { m_records.append(Pointer(new Record(std::move(t)))); }
    // Appends the records of `other`, shared.
    void append(const TransactionList& other) { m_records.append(other.m_records); }
    void push_back(const Transaction& t) { append(t); }
    void push_back(Transaction&& t) { append(std::move(t)); }
    TransactionList& operator+=(const Transaction& t) { append(t); return *this; }
    TransactionList& operator+=(Transaction&& t) { append(std::move(t)); return *this; }
    TransactionList& operator+=(const TransactionList& other) { append(other); return *this; }
    TransactionList& operator<<(const Transaction& t) { append(t); return *this; }
    void prepend(const Transaction& t) { m_records.prepend(Pointer(new Record(t))); }
    void prepend(Transaction&& t) { m_records.prepend(Pointer(new Record(std::move(t)))); }
    void insert(qsizetype i, const Transaction& t) { m_records.insert(i, Pointer(new Record(t))); }
    void insert(qsizetype i, Transaction&& t) { m_records.insert(i, Pointer(new Record(std::move(t)))); }
    void replace(qsizetype i, const Transaction& t) { m_records.replace(i, Pointer(new Record(t))); }
    void replace(qsizetype i, Transaction&& t) { m_records.replace(i, Pointer(new Record(std::move(t)))); }
    // Puts the record at `j` of `other` at `i`, shared.
    void replace(qsizetype i, const TransactionList& other, qsizetype j) { m_records.replace(i, other.m_records.at(j)); }
    void removeAt(qsizetype i) { m_records.removeAt(i); }
    void remove(qsizetype i, qsizetype n = 1) { m_records.remove(i, n); }
    void removeFirst() { m_records.removeFirst(); }
    void removeLast() { m_records.removeLast(); }
    Transaction takeAt(qsizetype i);
    template <class Predicate>
    qsizetype removeIf(Predicate pred)
    {
        return m_records.removeIf([&](const Pointer& p) { return pred(std::as_const(p->value)); });
    }
    void swapItemsAt(qsizetype i, qsizetype j) { m_records.swapItemsAt(i, j); }
    void move(qsizetype from, qsizetype to) { m_records.move(from, to); }
    void clear() { m_records.clear(); }
    void reserve(qsizetype n) { m_records.reserve(n); }
    qsizetype capacity() const { return m_records.capacity(); }
    void squeeze() { m_records.squeeze(); }
    // The transactions from `pos`, `n` of them (all to the end when -1), sharing their records.
    TransactionList mid(qsizetype pos, qsizetype n = -1) const;

    // The transactions that `pick` takes, in order, sharing their records.
    template <class Pick>
    TransactionList filtered(Pick pick) const
    {
        TransactionList out;
        for (const Pointer& p : m_records)
            if (pick(std::as_const(p->value))) out.m_records.append(p);
        return out;
    }

    // Orders the records by `less` over their transactions, keeping equal ones in their order.
    template <class Less>
    void stableSort(Less less)
    {
        std::stable_sort(m_records.begin(), m_records.end(),
                         [&](const Pointer& a, const Pointer& b) { return less(std::as_const(a->value), std::as_const(b->value)); });
    }

    // A list of copies, for a caller that needs contiguous transactions of its own.
    QList<Transaction> toList() const;

private:
    Pointers m_records;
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
