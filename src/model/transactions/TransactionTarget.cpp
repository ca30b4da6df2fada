/*
 * Gives a target a text identity, an equality and a hash, each of which looks at the kind first
 * and then only at that kind's ids.
 */
#include "model/transactions/TransactionTarget.h"

namespace pennrook::model::transactions {

QString escapeIdentityPart(const QString& part)
{
    QString out;
    out.reserve(part.size());
    for (const QChar c : part) {
        // Line "a-b" with transaction "c" gives "card-a%2Db-c", line "a" with "b-c" gives
        // "card-a-b%2Dc"; unescaped, both would read "card-a-b-c". Escaping "%" keeps a literal
        // "%2D" distinct, as "%252D".
        if (c == u'%') out += QStringLiteral("%25");
        else if (c == u'-') out += QStringLiteral("%2D");
        else out += c;
    }
    return out;
}

QString TransactionTarget::identity() const
{
    if (kind == Kind::manual) return QStringLiteral("manual-") + escapeIdentityPart(id);
    return QStringLiteral("card-") + escapeIdentityPart(lineId) + QLatin1Char('-') + escapeIdentityPart(transactionId);
}

bool TransactionTarget::operator==(const TransactionTarget& other) const
{
    if (kind != other.kind) return false;
    if (kind == Kind::manual) return id == other.id;
    return lineId == other.lineId && transactionId == other.transactionId;
}

// Must read the same fields as operator==, or equal targets could hash differently.
size_t qHash(const TransactionTarget& target, size_t seed)
{
    if (target.kind == TransactionTarget::Kind::manual) return qHashMulti(seed, 0, target.id);
    return qHashMulti(seed, 1, target.lineId, target.transactionId);
}

}  // namespace pennrook::model::transactions
