#pragma once

// A document's cards checked and written by what an edit changed in their transactions, over their
// versions kept in EncodedCards: the transactions put in, written and checked on their own, and the
// runs the change did not reach shared with the earlier version.

#include "model/document/EncodedCardRuns.h"
#include "platform/JsonWriter.h"

#include <QtCore/QSet>
#include <QtCore/QString>

namespace pennrook::model::StateValidation::cardEdits {

using checking::DocumentChecker;

// Transactions written and checked on their own, as the whole check walks them: in a card's list.
// Each transaction's part of the check stands apart from the rest of its card and document but for
// its id, which the caller compares with the others.
class TransactionsOnTheirOwn {
public:
    struct Checked {
        QByteArray bytes;
        std::vector<EncodedTransactionPiece> pieces;
        std::vector<checking::IdEntry> ids;  // one per piece
        qsizetype values = 0;                // of them all
        QByteArrayView text(size_t i) const { return QByteArrayView(bytes).sliced(pieces[i].begin, pieces[i].size); }
    };

    TransactionsOnTheirOwn() : m_writer(4096, &m_checker)
    {
        m_writer.beginObject();
        m_writer.key("creditLines");
        m_writer.beginArray();
        m_mark = m_checker.mark();
        m_writer.beginObject();
        m_writer.field("id", QStringLiteral("c"));
        m_writer.key("transactions");
        m_writer.beginArray();
    }

    void add(const Transaction& t)
    {
        const qsizetype begin = m_writer.size() + (m_pieces.empty() ? 0 : 1);
        const qsizetype values = m_checker.valuesSoFar();
        t.encode(m_writer);
        m_pieces.push_back({begin, m_writer.size() - begin, m_checker.valuesSoFar() - values});
        m_values += m_pieces.back().values;
    }

    // None when one of them does not pass, or when they hold too many values for one list.
    std::optional<Checked> finish()
    {
        m_writer.endArray();
        m_writer.endObject();
        auto facts = m_checker.factsSince(m_mark);
        m_writer.endArray();
        m_writer.endObject();
        auto text = m_writer.finish();
        if (!facts || !m_checker.result() || !text || facts->transactionIds.size() != m_pieces.size()) return std::nullopt;
        return Checked{std::move(*text), std::move(m_pieces), std::move(facts->transactionIds), m_values};
    }

private:
    DocumentChecker m_checker{false};
    platform::JsonWriter m_writer;
    DocumentChecker::Mark m_mark;
    std::vector<EncodedTransactionPiece> m_pieces;
    qsizetype m_values = 0;
};

// Ids of transactions taken out of the kept cards, to know a new one that takes an id they left.
class LeavingIds {
public:
    void add(const checking::IdEntry& id)
    {
        m_ids.push_back(&id);
        if (m_ids.size() == kMany + 1)
            for (const checking::IdEntry* gone : m_ids) m_set.insert(gone->id);
        else if (m_ids.size() > kMany)
            m_set.insert(id.id);
    }
    bool contains(const checking::IdEntry& id) const
    {
        if (m_ids.size() > kMany) return m_set.contains(id.id);
        return std::any_of(m_ids.begin(), m_ids.end(),
                           [&](const checking::IdEntry* gone) { return gone->hash == id.hash && gone->id == id.id; });
    }

private:
    static constexpr size_t kMany = 16;  // past this many, they are looked up at once
    std::vector<const checking::IdEntry*> m_ids;
    QSet<QString> m_set;
};

// Whether two cards hold the same values but for their transactions.
bool sameButTransactions(const CreditLine& a, const CreditLine& b);

// A card that differs from its kept earlier version in its transactions alone, written from it:
// the runs its change did not reach are shared, the ones it reached are written again around it,
// and its new transactions are written and checked on their own. What it costs follows the change,
// not the card.
struct FollowedCard {
    std::shared_ptr<const EncodedCards::Card> card;
    const EncodedCards::Card* earlier = nullptr;
    // The earlier version's runs that the change reached, and the card's runs in their place.
    size_t firstRun = 0, endRun = 0;
    size_t newFirst = 0, newEnd = 0;
    LeavingIds removed;                     // the ids of the earlier transactions taken out
    std::vector<checking::IdEntry> freshIds;  // those of the transactions put in
    qsizetype copiedTransactions = 0;
};

// None when the card differs otherwise, or a transaction put in does not pass on its own (the card
// is then written whole, which finds what fails).
std::optional<FollowedCard> followEdit(const CreditLine& line, const std::shared_ptr<const EncodedCards::Card>& earlier);

}  // namespace pennrook::model::StateValidation::cardEdits
