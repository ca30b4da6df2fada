#pragma once

#include "interface/RecordSave.h"

#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>
#include <utility>

namespace pennrook::model {
enum class RewardSource;
struct RewardRedemption;
struct CardMilesProgram;
struct CreditLine;
namespace rewards {
struct MilesSettings;
}
}  // namespace pennrook::model

namespace pennrook::app {

// What the rewards pages and sheets do: redemptions, loyalty balances and a card's miles programs.
class RewardActions {
public:
    virtual ~RewardActions() = default;

    virtual QCoro::Task<bool> redeemMiles(QString lineId, model::RewardSource source, QString catalogId,
                                          double amount) = 0;
    virtual QCoro::Task<bool> deleteRedemption(model::RewardRedemption redemption) = 0;
    virtual QCoro::Task<bool> setLoyaltyBalance(QString catalogId, double amount) = 0;
    // Several programmes' balances at once, as one change: all are written or none is.
    virtual QCoro::Task<bool> setLoyaltyBalances(QList<std::pair<QString, double>> balances) = 0;
    virtual QCoro::Task<bool> deleteLoyaltyBalance(QString catalogId) = 0;
    // The miles programmes sheet opened on `card` with `opened`: what the user changed of it, over the
    // card as the document holds it; refused when the card has gone.
    virtual QCoro::Task<RecordSaveResult> saveMilesPrograms(model::CreditLine card, model::rewards::MilesSettings opened,
                                                            model::rewards::MilesSettings edited) = 0;
};

}  // namespace pennrook::app
