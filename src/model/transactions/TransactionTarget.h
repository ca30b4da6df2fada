#pragma once

#include <QtCore/QHash>
#include <QtCore/QString>

namespace pennrook::model::transactions {

// One existing transaction, as the transaction sheets name what they show: a manual spending
// entry, or a transaction on a card line.
struct TransactionTarget {
    enum class Kind { manual, card };
    Kind kind = Kind::manual;
    QString id;             // manual: the entry's id
    QString lineId;         // card
    QString transactionId;  // card

    static TransactionTarget manual(QString entryId) { return {Kind::manual, std::move(entryId), {}, {}}; }
    static TransactionTarget card(QString lineId, QString transactionId)
    {
        return {Kind::card, {}, std::move(lineId), std::move(transactionId)};
    }

    // "manual-" and the entry id, or "card-", the line id, "-" and the transaction id, each id with
    // its "%" and "-" escaped, so that no two targets share an identity.
    QString identity() const;
    // Only the fields of the target's kind count.
    bool operator==(const TransactionTarget& other) const;
};
size_t qHash(const TransactionTarget& target, size_t seed = 0);

// An identifier with "%" and "-" percent-escaped, so that a "-" between the parts of an identity
// never comes from an identifier.
QString escapeIdentityPart(const QString& part);

}  // namespace pennrook::model::transactions
