/*
 * Builds the strings and hashes by which sheets and their targets are told apart. Identifiers are
 * escaped before they are joined with "-", and for a transaction target the kind decides which
 * fields count, in equality, hash and identity alike.
 */
#include "app/MacSheet.h"

namespace pennrook::app {

QString escapeIdentityPart(const QString& part)
{
    QString out;
    out.reserve(part.size());
    // A single pass, so the "%" an escape writes is not escaped again: "A-1%" becomes "A%2D1%25".
    for (const QChar c : part) {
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

size_t qHash(const TransactionTarget& target, size_t seed)
{
    // Hashes just the fields operator== compares for this kind, since equal targets must have
    // equal hashes to be found in a QHash. The leading 0 or 1 keeps the kinds apart.
    if (target.kind == TransactionTarget::Kind::manual) return qHashMulti(seed, 0, target.id);
    return qHashMulti(seed, 1, target.lineId, target.transactionId);
}

size_t qHash(const NewTransactionRequest& request, size_t seed)
{
    const QString type = request.type == model::SpendingType::income ? QStringLiteral("income") : QStringLiteral("expense");
    // The leading 1 separates a request whose line id is empty from one with no line at all.
    if (request.lineID) return qHashMulti(seed, 1, *request.lineID, type, request.isCardPayment);
    return qHashMulti(seed, 0, type, request.isCardPayment);
}

QString MacSheet::identity() const
{
    switch (kind) {
    case Kind::transaction: return QStringLiteral("transaction-") + target.identity();
    case Kind::editTransaction: return QStringLiteral("edit-") + target.identity();
    case Kind::newTransaction:
        // Line "A-1" with an expense that is no card payment gives "new-A%2D1-expense-false";
        // without a line it is "new---expense-false".
        return QStringLiteral("new-") + (request.lineID ? escapeIdentityPart(*request.lineID) : QStringLiteral("-")) +
               QLatin1Char('-') +
               (request.type == model::SpendingType::income ? QStringLiteral("income") : QStringLiteral("expense")) +
               QLatin1Char('-') + (request.isCardPayment ? QStringLiteral("true") : QStringLiteral("false"));
    case Kind::budgetCategory: return QStringLiteral("budget-") + escapeIdentityPart(key);
    case Kind::asset: return QStringLiteral("asset-") + escapeIdentityPart(key);
    case Kind::milesPrograms: return QStringLiteral("miles-") + escapeIdentityPart(key);
    }
    return {};
}

}  // namespace pennrook::app
