#pragma once

#include "model/document/AppDataFwd.h"
#include "model/document/RewardRedemption.h"
#include "model/document/SaveOverRecord.h"
#include "model/calendar/Clock.h"
#include "model/rewards/RewardRedemptions.h"
#include "model/transactions/ReimbursementLinks.h"

#include <QtCore/QString>

#include <memory>
#include <optional>

namespace pennrook::currency {
struct FxRates;
}

namespace pennrook::model::transactions {

enum class CardTransactionKind { charge, payment };

// What the card transaction form hands over when the user saves a charge or a payment.
struct CardTransactionDraft {
    CreditLine originalLine;  // the card the form was opened on (for an edit, the card holding it)
    std::optional<Transaction> existing;
    CreditLine selectedLine;  // the card the transaction is saved on
    CardTransactionKind kind = CardTransactionKind::charge;
    double amount = 0;  // as typed, without the admin fee
    QString description;
    QString date;
    std::optional<QString> category;
    std::optional<QString> subcategory;
    bool showPoints = false;
    std::optional<bool> earnsPointsOverride;
    std::optional<double> pointsOverride;
    bool doubledOverride = false;
    std::optional<QString> foreignCurrency;
    std::optional<double> foreignAmount;
    bool isOnline = false;
    std::optional<QString> fundedByDebitCard;
    std::optional<double> adminFee;
    std::optional<double> reimbursedAmount;
    std::optional<ReimbursementDestination> destination;
    RewardSource rewardSource = RewardSource::points;
    double rewardAmount = 0;
    std::optional<double> currencyAmount;
    // For an edit: the draft the form's opening state makes with the same inputs and rates. The save
    // changes only what differs between the two; without it, what differs from `existing`.
    std::shared_ptr<const CardTransactionDraft> opening;
};

// A save with every value that depends on the clock or on chance settled: the transaction as it
// will be stored, and the ids of whatever the change may have to create. Built once, before the
// save waits for its turn, so a save that waits stores what the user saw.
struct CardTransactionSave {
    double amount = 0;        // the draft's amount: what the funding line pays (no admin fee)
    double rewardAmount = 0;  // rewards to spend on a new charge; 0 otherwise
    Transaction transaction;
    std::optional<Transaction> existing;
    std::optional<Transaction> opened;  // an edit: the transaction the opening draft makes
    QString selectedLineId;
    QString openingLineId;
    std::optional<QString> fundingLineId;
    QString day;
    QString now;
    QString fundingText;  // "Payment to <bank> <product>" of the selected card
    std::optional<ReimbursementDestination> destination;
    // Whether the user picked another destination than the form opened with; if not, an edit keeps
    // the one the document holds for the transaction.
    bool destinationEdited = true;
    RewardSource rewardSource = RewardSource::points;
    QString newFundingTransactionId;
    NewPayback payback;
    rewards::RewardPaymentRecords rewardRecords;
};

CardTransactionSave prepareCardTransactionSave(const CardTransactionDraft& draft, const calendar::Clock& clock,
                                               locale::AppLanguage language);

// Places the saved transaction on its card and keeps what hangs on it in step: the mirror on the
// debit line that paid it, the payback of its reimbursed share, a plain asset it moved money into,
// and a new charge's payment with rewards.
//
// An edit changes only what the user changed (what differs between `opened` and `transaction`),
// over the transaction as the document holds it now: what reached it while the form was open (a
// billed mark, cashback settings, points set from the rewards page) stays.
//
// A moved transaction leaves every line that holds it, not only the one the form was opened on.
// Refused when the selected card is no longer in the document (the transaction has nowhere to go,
// and writing its mirror or taking it off its former card would leave half a save behind), and when
// an edited transaction has left the document: neither is brought back. A funding line that no
// longer exists gets no mirror, and the transaction is then saved unfunded rather than pointing at
// a line that is gone.
SaveOverRecord savingCardTransaction(const AppData& data, const CardTransactionSave& save,
                                     const pennrook::currency::FxRates& rates, const calendar::Clock& clock);

}  // namespace pennrook::model::transactions
