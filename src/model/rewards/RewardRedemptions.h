#pragma once

#include "model/document/AppDataFwd.h"
#include "model/document/RedemptionRemoval.h"
#include "model/calendar/Clock.h"
#include "locale/AppLanguage.h"

#include <QtCore/QList>
#include <QtCore/QString>

namespace pennrook::currency {
struct FxRates;
}

namespace pennrook::model::rewards {

// Spending a card's points or cashback and taking it back, and the hand-kept balances of loyalty
// programmes. Redemptions are created whole and deleted whole, never edited: spending lowers the
// card's reward balance through its programme's `adjustment`, and deleting the redemption raises it
// by the same amount.
//
// Every document operation returns the document unchanged when its condition is not met (unknown
// line, nothing to spend, no usable rate): amounts are clamped, never refused. Taking a redemption
// back (`remove`) lives with the document, which undoes it whenever its card transaction goes.
// The marker `lineId` of a hand-kept balance record (no card has it).
inline const QString loyaltyBalanceLineId = QStringLiteral("__loyalty_balance__");

// The card's spendable points or cashback as of today (0 without an enabled programme).
double availableReward(const CreditLine& line, RewardSource source, const calendar::Clock& clock = calendar::Clock::system());

// The id and creation stamp of a record a change writes, fixed before the change runs.
struct NewRedemptionRecord {
    QString id;
    QString createdAt;
};

// Converts up to `amount` of the card's rewards into a loyalty programme of the card. What the card
// holds is worked out on `data` at `clock`'s day, so a redemption never spends more than it has.
AppData redeemMiles(const AppData& data, const QString& lineId, RewardSource source, const QString& catalogId,
                    const QString& date, double amount, const calendar::Clock& clock = calendar::Clock::system());
AppData redeemMiles(const AppData& data, const QString& lineId, RewardSource source, const QString& catalogId,
                    const QString& date, double amount, const NewRedemptionRecord& record, const calendar::Clock& clock);
// The identities of what a payment with rewards writes, settled before the change runs so that a
// change waiting for its turn writes what the user saved.
struct RewardPaymentRecords {
    QString settlementId;  // "reward-payment-" + an upper-case UUID
    QString redemptionId;
    QString createdAt;
    locale::AppLanguage language = locale::AppLanguage::en;
};
RewardPaymentRecords newRewardPaymentRecords(const calendar::Clock& clock, locale::AppLanguage language);
// Pays (part of) a card transaction with rewards: a settling credit goes onto the card.
AppData payWithReward(const AppData& data, const QString& lineId, const QString& paidTransactionId, RewardSource source,
                      const QString& date, double amount, const RewardPaymentRecords& records,
                      const pennrook::currency::FxRates& rates, const calendar::Clock& clock);
// Replaces the hand-kept balance of a loyalty programme (never below 0).
AppData setLoyaltyBalance(const AppData& data, const QString& catalogId, const QString& date, double balance,
                          const calendar::Clock& clock = calendar::Clock::system());
AppData setLoyaltyBalance(const AppData& data, const QString& catalogId, const QString& date, double balance,
                          const NewRedemptionRecord& record);
AppData deleteLoyaltyBalance(const AppData& data, const QString& catalogId);
// The balance of a loyalty programme: the typed balance plus the miles redeemed into it after it was
// typed (all of them without a typed balance).
double loyaltyBalance(const QList<RewardRedemption>& redemptions, const QString& catalogId);
bool countsTowardBalance(const RewardRedemption& miles, const RewardRedemption* base);

// A new record identifier: a random UUID in upper case.
QString newRedemptionId();

}  // namespace pennrook::model::rewards
