#pragma once

// How the account document's cards are kept once written (see EncodedCards): each card's text in
// runs of its transactions, the document's other members, and the table of the kept transaction
// ids. Shared by the files that write and check documents over what is kept; nothing else reads it.

#include "model/document/AppData.h"
#include "model/document/DocumentChecker.h"
#include "model/document/EncodedCards.h"

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace pennrook::model::StateValidation {

// Where one transaction's text lies in its run's text, and how many values it holds (its object
// and every value in it).
struct EncodedTransactionPiece {
    qsizetype begin = 0;
    qsizetype size = 0;
    qsizetype values = 0;
};

// A run of a card's transactions as written: their texts one after the other, separated by commas,
// with where each lies, how many values each holds and their ids. A card's versions share the runs
// an edit did not reach: an edit writes the run it falls in again, not the card.
struct EncodedTransactionRun {
    QByteArray bytes;
    std::vector<EncodedTransactionPiece> pieces;
    std::vector<checking::IdEntry> ids;  // one per piece, in order
    qsizetype values = 0;
};

// What the versions of one card written from each other have in common: the transaction ids they
// keep in the table of ids stay filed under it from version to version.
struct EncodedCardLineage {};

// How many transactions a run holds when it is written whole.
inline constexpr qsizetype kRunLength = 256;

struct EncodedCards::Card {
    using Run = EncodedTransactionRun;
    using Piece = EncodedTransactionPiece;

    CreditLine line;  // the card as it was written (sharing its storage, so that a match costs little)
    // Its text is `head`, its runs separated by commas, then `tail`: `head` ends with the "[" of its
    // transactions and `tail` begins with their "]".
    QByteArray head;
    QByteArray tail;
    std::vector<std::shared_ptr<const Run>> runs;
    std::vector<qsizetype> starts;  // the place of each run's first transaction
    checking::CardFacts facts;                // its transaction ids are those of the runs
    std::shared_ptr<const EncodedCardLineage> lineage;
    qsizetype size = 0;         // of the text
    qsizetype transactions = 0; // how many the runs hold

    // Which run holds transaction `k`.
    size_t runOf(qsizetype k) const
    {
        return size_t(std::upper_bound(starts.begin(), starts.end(), k) - starts.begin()) - 1;
    }
    // The run holding transaction `k`, and its place there.
    std::pair<const Run*, size_t> locate(qsizetype k) const
    {
        const size_t r = runOf(k);
        return {runs[r].get(), size_t(k - starts[r])};
    }
    const Piece& piece(qsizetype k) const
    {
        const auto [run, at] = locate(k);
        return run->pieces[at];
    }
    const checking::IdEntry& id(qsizetype k) const
    {
        const auto [run, at] = locate(k);
        return run->ids[at];
    }
    QByteArrayView text(qsizetype k) const
    {
        const auto [run, at] = locate(k);
        return QByteArrayView(run->bytes).sliced(run->pieces[at].begin, run->pieces[at].size);
    }
    // Whether every transaction of `line` has its piece and its id (a card of a document that passed).
    bool complete() const { return transactions == line.transactions.size(); }

    // `starts`, `transactions` and `size` from the runs.
    void count()
    {
        starts.clear();
        starts.reserve(runs.size());
        transactions = 0;
        size = head.size() + tail.size() + std::max<qsizetype>(qsizetype(runs.size()) - 1, 0);
        for (const auto& run : runs) {
            starts.push_back(transactions);
            transactions += qsizetype(run->pieces.size());
            size += run->bytes.size();
        }
    }

    // The text, shared piece by piece, through `share`; the commas between the runs through `emit`.
    void put(const auto& share, const auto& emit) const
    {
        share(head);
        for (size_t r = 0; r < runs.size(); ++r) {
            if (r > 0) emit(",");
            share(runs[r]->bytes);
        }
        share(tail);
    }
};

// Runs put together transaction by transaction, each one closed once it holds `kRunLength`. A run
// is given room for `bytesPerRun` at once: the text of a run is written without growing.
class RunsBuilder {
public:
    explicit RunsBuilder(qsizetype bytesPerRun) : m_bytesPerRun(bytesPerRun) {}

    void add(QByteArrayView text, qsizetype values, const checking::IdEntry& id)
    {
        start();
        if (!m_run->pieces.empty()) m_run->bytes.append(',');
        m_run->pieces.push_back({m_run->bytes.size(), text.size(), values});
        m_run->bytes.append(text);
        m_run->ids.push_back(id);
        m_run->values += values;
        if (qsizetype(m_run->pieces.size()) >= kRunLength) close();
    }
    // The transactions `from` to `to` of a run of an earlier version, copied.
    void add(const EncodedTransactionRun& run, size_t from, size_t to)
    {
        while (from < to) {
            start();
            const size_t room = size_t(kRunLength) - m_run->pieces.size();
            const size_t end = std::min(to, from + room);
            const auto& pieces = run.pieces;
            const qsizetype begin = pieces[from].begin;
            const qsizetype last = pieces[end - 1].begin + pieces[end - 1].size;
            if (!m_run->pieces.empty()) m_run->bytes.append(',');
            const qsizetype shift = m_run->bytes.size() - begin;
            m_run->bytes.append(QByteArrayView(run.bytes).sliced(begin, last - begin));
            for (size_t i = from; i < end; ++i) {
                m_run->pieces.push_back({pieces[i].begin + shift, pieces[i].size, pieces[i].values});
                m_run->values += pieces[i].values;
            }
            m_run->ids.insert(m_run->ids.end(), run.ids.begin() + qsizetype(from), run.ids.begin() + qsizetype(end));
            if (qsizetype(m_run->pieces.size()) >= kRunLength) close();
            from = end;
        }
    }
    // A run of an earlier version, shared as it is.
    void add(const std::shared_ptr<const EncodedTransactionRun>& run)
    {
        close();
        m_runs.push_back(run);
    }
    std::vector<std::shared_ptr<const EncodedTransactionRun>> take()
    {
        close();
        return std::move(m_runs);
    }

private:
    void start()
    {
        if (m_run) return;
        m_run = std::make_shared<EncodedTransactionRun>();
        m_run->bytes.reserve(m_bytesPerRun);
        m_run->pieces.reserve(size_t(kRunLength));
        m_run->ids.reserve(size_t(kRunLength));
    }
    void close()
    {
        if (m_run) m_runs.push_back(std::move(m_run));
    }

    qsizetype m_bytesPerRun;
    std::shared_ptr<EncodedTransactionRun> m_run;
    std::vector<std::shared_ptr<const EncodedTransactionRun>> m_runs;
};


// The document the members were written from (sharing its storage), and per member of its table
// in order: its text as written (key and value, empty for an absent one) and how many values it holds.
struct EncodedCards::Members {
    struct Member {
        QByteArray text;
        qsizetype values = 0;
    };
    AppData document;
    std::vector<Member> members;
};

// The transaction ids of the kept cards, each filed under its card's lineage, in one open-addressing
// table. The ids of a document that passed are distinct, so each id is there once; the table changes
// run by run as runs come and go, so that an edit of one card costs the runs it wrote again and not
// the card's other ids, nor the document's.
class EncodedCards::TransactionIds {
public:
    // The lineage of the kept card that holds `id`, if any.
    const EncodedCardLineage* owner(const checking::IdEntry& id) const
    {
        if (m_slots.empty()) return nullptr;
        for (size_t i = id.hash & mask();; i = (i + 1) & mask()) {
            const Slot& slot = m_slots[i];
            if (!slot.entry) return nullptr;
            if (slot.hash == id.hash && slot.entry->id == id.id) return slot.owner;
        }
    }

    void add(const Card& card)
    {
        for (const auto& run : card.runs) add(*run, card.lineage.get());
    }
    void remove(const Card& card)
    {
        for (const auto& run : card.runs) remove(*run);
    }
    void add(const EncodedTransactionRun& run, const EncodedCardLineage* owner)
    {
        reserve(run.ids.size());
        for (const checking::IdEntry& id : run.ids) insert(id, owner);
    }
    void remove(const EncodedTransactionRun& run)
    {
        for (const checking::IdEntry& id : run.ids) erase(id);
    }

    // Room for `extra` more ids.
    void reserve(size_t extra)
    {
        if ((m_used + extra) * 2 > m_slots.size()) grow(m_used + extra);
    }
    // After `reserve`.
    void insert(const checking::IdEntry& id, const EncodedCardLineage* owner)
    {
        size_t i = id.hash & mask();
        while (m_slots[i].entry) i = (i + 1) & mask();
        m_slots[i] = {id.hash, &id, owner};
        ++m_used;
    }
    // Takes out `id` (found by where it is kept, not by its text).
    void erase(const checking::IdEntry& id)
    {
        if (const auto i = slotOf(id)) {
            eraseSlot(*i);
            --m_used;
        }
    }

private:
    // The hash sits in the slot, so that probing reads the table alone.
    struct Slot {
        size_t hash = 0;
        const checking::IdEntry* entry = nullptr;
        const EncodedCardLineage* owner = nullptr;
    };

    size_t mask() const { return m_slots.size() - 1; }

    void grow(size_t needed)
    {
        size_t capacity = 64;
        while (capacity < needed * 2) capacity *= 2;
        std::vector<Slot> old = std::exchange(m_slots, std::vector<Slot>(capacity));
        for (const Slot& slot : old) {
            if (!slot.entry) continue;
            size_t i = slot.hash & mask();
            while (m_slots[i].entry) i = (i + 1) & mask();
            m_slots[i] = slot;
        }
    }

    std::optional<size_t> slotOf(const checking::IdEntry& id) const
    {
        if (m_slots.empty()) return std::nullopt;
        for (size_t i = id.hash & mask(); m_slots[i].entry; i = (i + 1) & mask())
            if (m_slots[i].entry == &id) return i;
        return std::nullopt;
    }

    // Linear probing keeps no tombstones: the entries after the hole that probed past it move back.
    void eraseSlot(size_t hole)
    {
        m_slots[hole] = {};
        for (size_t i = (hole + 1) & mask(); m_slots[i].entry; i = (i + 1) & mask()) {
            const size_t home = m_slots[i].hash & mask();
            // Whether `home` lies cyclically in (hole, i]: then the entry stays where it is.
            const bool stays = hole <= i ? (hole < home && home <= i) : (hole < home || home <= i);
            if (stays) continue;
            m_slots[hole] = std::exchange(m_slots[i], {});
            hole = i;
        }
    }

    std::vector<Slot> m_slots;
    size_t m_used = 0;
};

}  // namespace pennrook::model::StateValidation
