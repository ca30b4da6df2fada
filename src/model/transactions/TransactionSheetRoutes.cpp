/*
 * Chooses the form for a new or an existing transaction by scanning the document's lists in order,
 * the first match deciding. For an edit, resolveEdit finds the record and hands a card transaction
 * to assetLink, whose answer sets the record's kind. Results are returned by value, so a caller
 * holding one does not see later changes to the document.
 */
#include "model/transactions/TransactionSheetRoutes.h"

#include "model/document/AppData.h"
#include "model/transactions/TransactionDetail.h"

namespace pennrook::model::transactions {

std::optional<CreditLine> newTransactionCardLine(const std::optional<AppData>& document,
                                                 const NewTransactionRequest& request,
                                                 const std::optional<QString>& switchedToCard)
{
    const QList<CreditLine> lines = document ? document->creditLines : QList<CreditLine>();
    if (switchedToCard) {
        for (const CreditLine& l : lines)
            if (l.id == *switchedToCard) return l;
        return std::nullopt;
    }
    if (request.lineID)
        for (const CreditLine& l : lines) {
            if (l.id != *request.lineID) continue;
            // Income into a debit line is a manual entry with that line as its deposit.
            if (request.type == SpendingType::income && l.type == CreditLineType::debitCard && !request.isCardPayment)
                return std::nullopt;
            return l;
        }
    // Also reached when the requested line id matches nothing: a card payment then still opens on
    // the first credit card, while other requests end with none.
    if (request.isCardPayment)
        for (const CreditLine& l : lines)
            if (l.type == CreditLineType::creditCard) return l;
    return std::nullopt;
}

std::optional<AssetLink> assetLink(const Transaction& t, const QList<Asset>& assets)
{
    if (t.assetId) {
        for (const Asset& a : assets) {
            if (a.id != *t.assetId) continue;
            // A link without a lot makes resolveEdit choose plain. A lot id that matches no lot
            // gives no link at all, so that transaction is classified as card instead.
            if (!t.assetLotId) return AssetLink{a, std::nullopt};
            for (const AssetLot& lot : a.lots.value_or(QList<AssetLot>()))
                if (lot.id == *t.assetLotId) return AssetLink{a, lot};
            return std::nullopt;
        }
        return std::nullopt;
    }
    // A category stops the search here, even if some lot names this transaction as its source.
    if (t.category) return std::nullopt;
    for (const Asset& a : assets)
        for (const AssetLot& lot : a.lots.value_or(QList<AssetLot>()))
            if (lot.fromTransactionId == t.id) return AssetLink{a, lot};
    return std::nullopt;
}

std::optional<EditRecord> resolveEdit(const TransactionTarget& target, const std::optional<AppData>& document)
{
    if (!document) return std::nullopt;
    EditRecord record;
    if (target.kind == TransactionTarget::Kind::manual) {
        for (const SpendingEntry& e : document->spendingEntries)
            if (e.id == target.id) {
                record.kind = EditRecord::Kind::manual;
                record.entry = e;
                return record;
            }
        return std::nullopt;
    }
    const auto found = transactions::cardRecord(document, target);
    if (!found) return std::nullopt;
    // Taken from the search result, not from the target, whose line id may be stale. Line and
    // transaction are filled before the kind is known, so a lot record carries them too.
    record.line = found->first;
    record.transaction = found->second;
    const auto link = assetLink(found->second, document->assets);
    if (!link) {
        record.kind = EditRecord::Kind::card;
    } else if (link->lot) {
        record.kind = EditRecord::Kind::lot;
        record.asset = link->asset;
        record.lot = *link->lot;
    } else {
        record.kind = EditRecord::Kind::plain;
        record.asset = link->asset;
    }
    return record;
}

}  // namespace pennrook::model::transactions
