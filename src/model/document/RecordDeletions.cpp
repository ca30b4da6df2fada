/*
 * Each function returns a changed copy of the document and leaves the one passed in as it was. It
 * looks for the id first and, when found, hands a filtered copy of that one list to the document's
 * own `with...` call. A spending entry also takes its card deposit along, found through the ids
 * the entry carries.
 */
#include "model/document/RecordDeletions.h"

#include "model/document/AppData.h"
#include "model/document/TransactionLinks.h"

namespace pennrook::model {

namespace {

template <class T>
bool holdsId(const QList<T>& list, const QString& id)
{
    return std::any_of(list.cbegin(), list.cend(), [&](const T& r) { return r.id == id; });
}

template <class T>
QList<T> withoutId(QList<T> list, const QString& id)
{
    list.removeIf([&](const T& r) { return r.id == id; });
    return list;
}

}  // namespace

AppData deletingBill(const AppData& data, const QString& billId)
{
    return holdsId(data.bills, billId) ? data.withBills(withoutId(data.bills, billId)) : data;
}

AppData deletingAsset(const AppData& data, const QString& assetId)
{
    return holdsId(data.assets, assetId) ? data.withAssets(withoutId(data.assets, assetId)) : data;
}

AppData deletingGoal(const AppData& data, const QString& goalId)
{
    return holdsId(data.goals, goalId) ? data.withGoals(withoutId(data.goals, goalId)) : data;
}

AppData deletingSpendingEntry(const AppData& data, const QString& entryId)
{
    const auto entry = std::find_if(data.spendingEntries.cbegin(), data.spendingEntries.cend(),
                                    [&](const SpendingEntry& e) { return e.id == entryId; });
    if (entry == data.spendingEntries.cend()) return data;
    AppData out = data.withSpendingEntries(withoutId(data.spendingEntries, entryId));
    // Both ids are needed to find the deposit; an entry with only one of them goes alone. `entry`
    // points into `data`, which the removal above did not touch, so it can still be read here.
    if (entry->depositCreditLineId && entry->depositTransactionId)
        out = out.withCreditLines(TransactionLinks::removeCardTransaction(entry->depositTransactionId,
                                                                          entry->depositCreditLineId, data.creditLines));
    return out;
}

}  // namespace pennrook::model
