// The document changes that reach the store through the application model: each builds its change
// from the values the screen captured and hands it to the commit (or, in demonstration mode,
// applies it to the document in memory).
#include "app/AppModel.h"

#include "model/transactions/TransactionLinks.h"
#include "model/RewardRedemptions.h"

#include <cmath>

namespace pennrook::app {

using Change = store::AppDataStore::Change;

QCoro::Task<bool> AppModel::setSharing(model::SharingCategory category, bool enabled)
{
    if (!canEdit() || !m_store) co_return false;
    if (m_isDemo) {
        if (!m_store->state()) co_return false;
        m_store->replaceState(m_store->state()->settingSharing(category, enabled));
        co_return true;
    }
    co_return co_await m_store->setSharing(category, enabled);
}

QCoro::Task<bool> AppModel::setExcludedCategories()
{
    co_return co_await resetExcludedCategories();
}

QCoro::Task<bool> AppModel::setCategoryCounted(QString category, model::SpendingType type, bool counted)
{
    Change change = [category, type, counted](const model::AppData& d) {
        const model::ExcludedCategories now = d.excludedCategories.value_or(model::ExcludedCategories{});
        const model::ExcludedCategories next = now.settingCounted(type, category, counted);
        return d.withExcludedCategories(next.expense, next.income);
    };
    co_return co_await applyChange(std::move(change));
}

QCoro::Task<bool> AppModel::updateAsset(model::Asset asset)
{
    Change change = [asset](const model::AppData& d) {
        QList<model::Asset> assets = d.assets;
        bool found = false;
        for (auto& a : assets)
            if (a.id == asset.id) {
                a = asset;
                found = true;
            }
        return found ? d.withAssets(assets) : d;
    };
    co_return co_await applyChange(std::move(change));
}

QCoro::Task<bool> AppModel::deleteCard(model::CreditLine line)
{
    Change change = [id = line.id](const model::AppData& d) { return model::TransactionLinks::deleteLine(id, d); };
    co_return co_await applyChange(std::move(change));
}

QCoro::Task<bool> AppModel::redeemMiles(QString lineId, model::RewardSource source, QString catalogId, QString date,
                                        double amount)
{
    Change change = [lineId, source, catalogId, date, amount, clock = m_clock](const model::AppData& d) {
        return model::RewardRedemptions::redeemMiles(d, lineId, source, catalogId, date, amount, clock);
    };
    co_return co_await applyChange(std::move(change));
}

QCoro::Task<bool> AppModel::deleteRedemption(model::RewardRedemption redemption)
{
    Change change = [redemption](const model::AppData& d) { return model::RewardRedemptions::remove(redemption, d); };
    co_return co_await applyChange(std::move(change));
}

QCoro::Task<bool> AppModel::setLoyaltyBalance(QString catalogId, QString date, double balance)
{
    // A negative or unreadable balance is kept as 0.
    const double kept = std::isnan(balance) || balance < 0 ? 0.0 : balance;
    Change change = [catalogId, date, kept, clock = m_clock](const model::AppData& d) {
        return model::RewardRedemptions::setLoyaltyBalance(d, catalogId, date, kept, clock);
    };
    co_return co_await applyChange(std::move(change));
}

QCoro::Task<bool> AppModel::deleteLoyaltyBalance(QString catalogId)
{
    Change change = [catalogId](const model::AppData& d) { return model::RewardRedemptions::deleteLoyaltyBalance(d, catalogId); };
    co_return co_await applyChange(std::move(change));
}

}  // namespace pennrook::app
