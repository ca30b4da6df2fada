#pragma once

#include "locale/BaseCurrency.h"
#include "model/document/RewardRedemption.h"
#include "model/spending/CardFormSeed.h"
#include "model/transactions/CardTransactionChanges.h"
#include "model/transactions/ReimbursementLinks.h"
#include "model/spending/TxMoney.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace pennrook::currency {
struct FxRates;
}

namespace pennrook::model::cards {

// Where the reimbursed share of a charge comes back.
struct PaybackChoice {
    enum class Kind { notYet, debit, thisCard, cash };
    Kind kind = Kind::notYet;
    QString lineId;  // debit only

    static PaybackChoice notYet() { return {Kind::notYet, {}}; }
    static PaybackChoice debit(QString id) { return {Kind::debit, std::move(id)}; }
    static PaybackChoice thisCard() { return {Kind::thisCard, {}}; }
    static PaybackChoice cash() { return {Kind::cash, {}}; }
    bool operator==(const PaybackChoice& other) const
    {
        return kind == other.kind && (kind != Kind::debit || lineId == other.lineId);
    }
};

// "Gold Card ••4821": the display name, and the last digits when the card has them.
QString maskedLabel(const CreditLine& line);

// The reimbursement destination a stored charge's fields imply.
std::optional<transactions::ReimbursementDestination> storedDestination(const Transaction& transaction);

// The card transaction form: one charge or payment on a card, new or edited, with its foreign
// amount, points, funding card, admin fee, reimbursed share and payment with rewards. Everything
// the sheet shows is derived here from the form's state, the document's lines and the rates.
//
// On a card with a currency of its own, every amount field is typed in that currency and read in it
// (at today's rate for what the form shows, at the rate of the transaction's day for what it
// saves); any other card's fields are display-currency money.
struct CardTransactionForm {
    // What the form reads besides its own state; the sheet fills it anew on every change.
    struct Inputs {
        QList<CreditLine> lines;  // the document's lines; empty while none is loaded
        QString displayCode = locale::baseCurrencyCode();
        double displayRate = 1;  // display units per base unit
        QDate today;
    };

    // Fixed when the form opens.
    CreditLine line;
    std::optional<Transaction> existing;

    transactions::CardTransactionKind kind = transactions::CardTransactionKind::charge;
    spending::TxMoney amount;
    QString selectedLineId;
    QString description;
    QDateTime date;
    std::optional<QString> category;
    std::optional<QString> subcategory;
    bool isForeign = false;
    QString foreignCurrency = QStringLiteral("USD");
    QString foreignAmountText;
    bool chargedEdited = false;
    bool isOnline = true;
    std::optional<bool> earnsPointsOverride;
    QString pointsOverrideText;
    bool doubledOverride = false;
    std::optional<QString> fundedByDebitLineId;
    spending::TxMoney adminFee;
    spending::TxMoney reimbursed;
    bool showAdminFee = false;
    bool showReimbursed = false;
    std::optional<PaybackChoice> paybackChoice = PaybackChoice::notYet();
    bool usePointsOrCashback = false;
    bool showPointsOptions = false;
    RewardSource rewardSource = RewardSource::cashback;
    QString rewardAmountText;

    static CardTransactionForm open(const CreditLine& line, const std::optional<Transaction>& existing, bool isPayment,
                                    const std::optional<spending::CardFormSeed>& seed, const Inputs& in,
                                    const pennrook::currency::FxRates& rates, const QDateTime& now);

    // ---- Cards
    QList<CreditLine> sameTypeLines(const Inputs& in) const;
    CreditLine selectedLine(const Inputs& in) const;
    QList<CreditLine> debitLines(const Inputs& in) const;
    // Debit lines (cash wallets included) where a payback can land: all but the selected card.
    QList<CreditLine> paybackLines(const Inputs& in) const;
    bool showsFunding(const Inputs& in) const;

    // ---- Currencies and amounts
    QString cardCurrency(const Inputs& in) const;
    QString entryCurrency(const Inputs& in) const;
    bool isForeignCharge() const { return kind == transactions::CardTransactionKind::charge && isForeign; }
    bool foreignAmountMissing() const;
    // A field's base amount for what the form shows: the stored amount while untouched, else its
    // text in the card's own currency at today's rate, or display-currency money.
    std::optional<double> moneyValue(const spending::TxMoney& money, const Inputs& in, const pennrook::currency::FxRates& rates) const;
    // Why a typed amount field does not read (never below zero, with its currency's decimals), the
    // first in the sheet's order; fields still as the form filled them are not read.
    std::optional<QString> amountIssue(const Inputs& in, const pennrook::currency::FxRates& rates) const;
    double chargeTotal(const Inputs& in, const pennrook::currency::FxRates& rates) const;
    double yourShare(const Inputs& in, const pennrook::currency::FxRates& rates) const;
    std::optional<QString> rateText(const Inputs& in, const pennrook::currency::FxRates& rates) const;

    // ---- Points
    bool showsPoints(const Inputs& in) const;
    bool reachesPointStep(const Inputs& in, const pennrook::currency::FxRates& rates) const;
    bool categoryDoubles(const Inputs& in) const;
    double estimatedPoints(const Inputs& in, const pennrook::currency::FxRates& rates) const;
    std::optional<double> typedPoints() const;
    double pointsToEarn(const Inputs& in, const pennrook::currency::FxRates& rates) const;
    QString pointsLabel(const Inputs& in, const pennrook::currency::FxRates& rates) const;
    QString doubleHintKey(const Inputs& in) const;
    bool earnsPointsState(const Inputs& in, const pennrook::currency::FxRates& rates) const;
    bool doublePointsState(const Inputs& in) const;

    // ---- Paying with rewards
    double pointsAvailable(const Inputs& in) const;
    double cashbackAvailable(const Inputs& in) const;
    bool canPayWithPoints(const Inputs& in) const;
    bool canPayWithCashback(const Inputs& in) const;
    bool offersRewardPayment(const Inputs& in) const;
    double rewardAvailable(const Inputs& in) const;
    std::optional<double> typedRewardAmount(const Inputs& in) const;
    double rewardPaymentValue(const Inputs& in) const;
    double rewardAmountToUse(const Inputs& in) const;
    void setUsePointsOrCashback(const Inputs& in, bool on);
    void setRewardSource(RewardSource source);

    // ---- Reimbursement
    bool hasReimbursedShare(const Inputs& in, const pennrook::currency::FxRates& rates) const;
    std::optional<transactions::ReimbursementDestination> reimbursementDestination() const;

    // ---- Validity
    bool descriptionMissing() const;
    // The description field is ringed in amber once an amount is typed and no description is.
    bool outlinesDescription(const Inputs& in, const pennrook::currency::FxRates& rates) const;
    // The key of the warning under the form, empty for none.
    QString warningKey(const Inputs& in, const pennrook::currency::FxRates& rates) const;
    bool canSave(const Inputs& in, const pennrook::currency::FxRates& rates) const;

    // ---- Reactions
    // Refills the charged amount from the foreign amount until the user types it.
    void recomputeCharged(const Inputs& in, const pennrook::currency::FxRates& rates);
    // A currency picked for the typed amount; true when a quote refresh for it is worth asking.
    bool pickCurrency(const Inputs& in, const QString& code, const pennrook::currency::FxRates& rates);
    void selectLine(const Inputs& in, const QString& id, const pennrook::currency::FxRates& rates);
    void setForeignAmountText(const Inputs& in, const QString& text, const pennrook::currency::FxRates& rates);
    // The charged-to-card row: the typed figure stays from now on.
    void setChargedText(const QString& text);

    // What the save hands to the model; none while the form cannot be saved.
    std::optional<transactions::CardTransactionDraft> draft(const Inputs& in, const pennrook::currency::FxRates& rates) const;
};

// An amount typed in another currency than the display one, in the display currency at today's
// rate (the caption under the amount): none when the currencies agree, when nothing above 0 is
// typed, or while the rate is unknown.
std::optional<double> typedAmountInDisplay(const QString& typed, const QString& code, const QString& displayCode,
                                           const pennrook::currency::FxRates& rates);

// The decimals of a points balance offered to pay with: none for whole points, else one.
int rewardPointsDecimals(double points);

}  // namespace pennrook::model::cards
