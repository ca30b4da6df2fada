#pragma once

#include "model/document/CreditLine.h"
#include "model/document/EncodedText.h"
#include "model/document/StateValidation.h"

#include <QtCore/QByteArray>

#include <expected>
#include <memory>
#include <optional>
#include <vector>

namespace pennrook::model {

struct AppData;

namespace StateValidation {

// The JSON of the cards of the last document that `encodeValidated` below wrote and found valid,
// with what the check learnt from each card that matters beyond it (how many values it holds, its
// id, its transactions' ids), and likewise of the document's other members. A card holds nearly all
// of a document and an edit changes one card or one member, so the next document's unchanged parts
// are neither written nor walked again: their text is shared and their part of the check replayed.
// A card is kept in runs of its transactions (their texts, values and ids), so that a card changed
// in its transactions alone is written and checked where it changed: the runs an edit did not
// reach are shared with its version before.
// Used by one thread at a time.
class EncodedCards {
public:
    EncodedCards();
    ~EncodedCards();
    EncodedCards(EncodedCards&&) noexcept;
    EncodedCards& operator=(EncodedCards&&) noexcept;

    // How many cards, and how many of the document's other members, the last write took from here
    // rather than writing them.
    qsizetype reusedByLastWrite() const { return m_reused; }
    qsizetype membersReusedByLastWrite() const { return m_membersReused; }
    // How many transactions of the cards written anew the last write copied from their cards'
    // earlier versions.
    qsizetype transactionsReusedByLastWrite() const { return m_transactionsReused; }

    struct Card;
    struct Members;
    class TransactionIds;
    // The card kept for `line` at `position` of its document, if it is there unchanged.
    std::shared_ptr<const Card> find(const CreditLine& line, qsizetype position) const;
    // The card kept for a line of the same id as `line` (at `position` of its document first),
    // whatever else changed: its unchanged transactions need not be written again.
    std::shared_ptr<const Card> findEarlierVersion(const CreditLine& line, qsizetype position) const;

    // Whether the last check took the document by what it changed alone (see checkValidated).
    bool lastCheckTookChangeOnly() const { return m_changeOnly; }

private:
    friend std::expected<EncodedText, DocumentError> encodeValidatedInPieces(const AppData&, EncodedCards&);
    friend std::expected<qsizetype, DocumentError> checkValidated(const AppData&, EncodedCards&);
    // The document written over the kept cards into `out` (when there is one), its length, and
    // this document's cards kept in place of the ones before; none when it does not pass. The kept
    // texts stand in `out` shared, not copied.
    std::optional<qsizetype> write(const AppData& document, EncodedText* out);
    // The length of the text of `document` when it differs from the kept one only in some cards'
    // transactions and every transaction it put there passes on its own, checked against what was
    // kept (the count of values, the transaction ids): then it passes the whole check. None when it
    // differs otherwise or something of it does not pass (the whole check then says what).
    std::optional<qsizetype> checkChangedTransactions(const AppData& document);

    std::vector<std::shared_ptr<const Card>> m_cards;
    // The transaction ids of `m_cards`, each with the card that holds it.
    std::unique_ptr<TransactionIds> m_transactionIds;
    std::shared_ptr<const Members> m_members;
    // The kept document's count of values and the length of its text.
    qsizetype m_values = 0;
    qsizetype m_length = 0;
    bool m_changeOnly = false;
    qsizetype m_reused = 0;
    qsizetype m_membersReused = 0;
    qsizetype m_transactionsReused = 0;
};

// `encodeValidated` (same text, same failures) over the cards `cards` holds: an unchanged card's
// text, and an unchanged member's, is shared from there rather than written or copied, and this
// document's cards are kept there once it is found valid. After an edit, the text costs what the
// edit changed.
std::expected<EncodedText, DocumentError> encodeValidatedInPieces(const AppData& document, EncodedCards& cards);
// The same text in one piece, in `buffer`'s storage (no longer shared with anyone).
std::expected<QByteArray, DocumentError> encodeValidated(const AppData& document, qsizetype reserveBytes,
                                                         QByteArray buffer, EncodedCards& cards);

// The check of `encodeValidated` above (same failures), and the length of the text it would give,
// without writing the text: only the cards and members the document changed are written (and kept,
// so that writing this document later shares every card). What a commit does before its edit counts
// as saved; the whole text is made later, for the push.
//
// A document that is the kept one with some cards' transactions replaced, added or removed (an
// edit, an import) is checked by those transactions alone: each on its own, its id against the kept
// ids, the count of values and the lengths from what was kept. Nothing is kept of it: its push
// writes the cards it changed, copying their other transactions.
std::expected<qsizetype, DocumentError> checkValidated(const AppData& document, EncodedCards& cards);

}  // namespace StateValidation

}  // namespace pennrook::model
