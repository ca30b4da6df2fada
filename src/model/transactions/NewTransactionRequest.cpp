/*
 * Hashes the same three fields that equality compares, with a leading 1 or 0 to separate requests
 * with and without a line.
 */
#include "model/transactions/NewTransactionRequest.h"

namespace pennrook::model::transactions {

size_t qHash(const NewTransactionRequest& request, size_t seed)
{
    const QString type = request.type == SpendingType::income ? QStringLiteral("income") : QStringLiteral("expense");
    if (request.lineID) return qHashMulti(seed, 1, *request.lineID, type, request.isCardPayment);
    return qHashMulti(seed, 0, type, request.isCardPayment);
}

}  // namespace pennrook::model::transactions
