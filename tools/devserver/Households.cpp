/*
 * Finds the other member of an account's household by joining the membership table to itself, so
 * an account that is alone in its household matches no row and gets nullopt, just like one with no
 * household.
 */
#include "Households.h"

namespace devserver {

std::optional<Household> householdOf(DevServer& server, qint64 accountId)
{
    auto q = server.query(QStringLiteral("SELECT h.id, h.created_at, other.account_id FROM household_members me"
                                         " JOIN households h ON h.id = me.household_id"
                                         " JOIN household_members other ON other.household_id = h.id"
                                         "  AND other.account_id <> me.account_id"
                                         " WHERE me.account_id = ?"),
                          {accountId});
    // A failed query and an empty result both end as nullopt, so callers can't tell them apart.
    if (!q || !q->next()) return std::nullopt;
    auto partner = findAccount(server, q->value(2).toLongLong());
    if (!partner) return std::nullopt;
    return Household{q->value(0).toLongLong(), q->value(1).toString(), std::move(*partner)};
}

}  // namespace devserver
