/*
 * Derives the text by which sheets are compared: a prefix for the kind, then whatever tells two
 * sheets of that kind apart.
 */
#include "interface/SheetRoute.h"

namespace pennrook::app {

using model::transactions::escapeIdentityPart;

QString SheetRoute::identity() const
{
    switch (kind) {
    case Kind::transaction: return QStringLiteral("transaction-") + target.identity();
    case Kind::editTransaction: return QStringLiteral("edit-") + target.identity();
    case Kind::newTransaction:
        // With no line, income and no card payment this gives "new---income-false"; a line named
        // "-" gives "new-%2D-income-false", so the two stay distinct. Any type other than income
        // is written as expense.
        return QStringLiteral("new-") + (request.lineID ? escapeIdentityPart(*request.lineID) : QStringLiteral("-")) +
               QLatin1Char('-') +
               (request.type == model::SpendingType::income ? QStringLiteral("income") : QStringLiteral("expense")) +
               QLatin1Char('-') + (request.isCardPayment ? QStringLiteral("true") : QStringLiteral("false"));
    case Kind::budgetCategory: return QStringLiteral("budget-") + escapeIdentityPart(key);
    case Kind::asset: return QStringLiteral("asset-") + escapeIdentityPart(key);
    case Kind::milesPrograms: return QStringLiteral("miles-") + escapeIdentityPart(key);
    // An empty key gives plain "redeem-", distinct from the sheet started from a particular card.
    case Kind::redeemMiles: return QStringLiteral("redeem-") + escapeIdentityPart(key);
    case Kind::loyaltyBalances: return QStringLiteral("loyalty");
    case Kind::redemptionHistory: return QStringLiteral("redemptions");
    }
    return {};
}

}  // namespace pennrook::app
