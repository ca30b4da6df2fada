// Reward redemptions, loyalty balances and a card's miles programmes.
#include "app/AppModel.h"
#include "app/NewRecordId.h"

#include "model/rewards/RewardRedemptions.h"
#include "model/rewards/RewardProgrammeChanges.h"

#include <cmath>

namespace pennrook::app {

using Change = store::AppDataStore::Change;

QCoro::Task<bool> AppModel::redeemMiles(QString lineId, model::RewardSource source, QString catalogId, double amount)
{
    // What the card holds is worked out when the change runs, on the day the operation started.
    const model::calendar::Clock clock = model::calendar::Clock::fixed(m_clock.now(), m_clock.timeZone());
    const model::rewards::NewRedemptionRecord record{newRecordId(), clock.nowStamp()};
    Change change = [lineId, source, catalogId, amount, record, clock](const model::AppData& d) {
        return model::rewards::redeemMiles(d, lineId, source, catalogId, model::calendar::dayKey(clock.today()), amount,
                                                     record, clock);
    };
    co_return co_await applyChange(std::move(change));
}

QCoro::Task<bool> AppModel::deleteRedemption(model::RewardRedemption redemption)
{
    Change change = [redemption](const model::AppData& d) { return model::rewards::removingRedemption(redemption, d); };
    co_return co_await applyChange(std::move(change));
}

QCoro::Task<bool> AppModel::setLoyaltyBalance(QString catalogId, double amount)
{
    // The sheets send what they could read; a balance is never negative or unreadable.
    const double kept = std::isfinite(amount) && amount > 0 ? amount : 0.0;
    const model::rewards::NewRedemptionRecord record{newRecordId(), m_clock.nowStamp()};
    Change change = [catalogId, kept, record, day = model::calendar::dayKey(m_clock.today())](const model::AppData& d) {
        return model::rewards::setLoyaltyBalance(d, catalogId, day, kept, record);
    };
    co_return co_await applyChange(std::move(change));
}

QCoro::Task<bool> AppModel::setLoyaltyBalances(QList<std::pair<QString, double>> balances)
{
    // Each balance gets its own record, stamped alike; the document takes them all in one commit so
    // that a refused or failed save leaves every programme as it was.
    struct Write {
        QString catalogId;
        double kept = 0;
        model::rewards::NewRedemptionRecord record;
    };
    QList<Write> writes;
    const QString stamp = m_clock.nowStamp();
    for (const auto& [catalogId, amount] : balances)
        writes.append({catalogId, std::isfinite(amount) && amount > 0 ? amount : 0.0, {newRecordId(), stamp}});
    Change change = [writes, day = model::calendar::dayKey(m_clock.today())](const model::AppData& d) {
        model::AppData next = d;
        for (const Write& w : writes) next = model::rewards::setLoyaltyBalance(next, w.catalogId, day, w.kept, w.record);
        return next;
    };
    co_return co_await applyChange(std::move(change));
}

QCoro::Task<bool> AppModel::deleteLoyaltyBalance(QString catalogId)
{
    Change change = [catalogId](const model::AppData& d) {
        return model::rewards::deleteLoyaltyBalance(d, catalogId);
    };
    co_return co_await applyChange(std::move(change));
}

QCoro::Task<RecordSaveResult> AppModel::saveMilesPrograms(model::CreditLine card, model::rewards::MilesSettings opened,
                                                          model::rewards::MilesSettings edited)
{
    RecordSaveChange change = [card, opened, edited](const model::AppData& d) {
        return model::rewards::settingMilesPrograms(d, card, opened, edited);
    };
    co_return co_await saveOverRecord(*this, std::move(change));
}

}  // namespace pennrook::app
