#include "model/assets/PlainTransferEdit.h"

#include "currency/FxRates.h"
#include "model/cards/CreditLineOperations.h"

#include <cmath>

namespace pennrook::model::PlainTransferEdit {

bool movesIntoAsset(const Transaction& opened) { return opened.amount > 0; }

double storedFee(const Transaction& opened) { return opened.adminFee && *opened.adminFee >= 0 ? *opened.adminFee : 0; }

double movedAmount(const Transaction& opened) { return std::abs(opened.amount - storedFee(opened)); }

double assetRoom(const Transaction& opened, const Asset& asset) { return asset.value - (opened.amount - storedFee(opened)); }

bool canSave(const Transaction& opened, const Asset& asset, std::optional<double> typedAmount)
{
    if (!typedAmount || !(*typedAmount > 0)) return false;
    return opened.amount >= 0 || *typedAmount <= assetRoom(opened, asset);
}

Transaction edited(const Transaction& opened, const Asset& asset, double typedAmount, double fee, const QString& note,
                   const QString& day)
{
    const bool into = movesIntoAsset(opened);
    const double keptFee = into && fee > 0 ? fee : 0;
    Transaction t;
    t.id = opened.id;
    t.date = day;
    t.createdAt = opened.createdAt;
    t.description = note;
    t.amount = into ? typedAmount + keptFee : -typedAmount;
    if (keptFee > 0) t.adminFee = keptFee;
    t.recordedByAccountId = opened.recordedByAccountId;
    t.captureSource = opened.captureSource;
    t.assetId = asset.id;
    return t;
}

double lineBalance(const CreditLine& line, const currency::FxRates& rates)
{
    double limit = line.totalLimit;
    if (line.currency)
        if (const auto rate = rates.currentRate(line.currency->toUpper()))
            limit = limitInCardCurrency(line, rates) * *rate;
    return limit - totalAtCurrentRate(line, rates);
}

}  // namespace pennrook::model::PlainTransferEdit
