#include "model/transactions/CardTransactionChanges.h"

#include "model/document/CreditLineOperations.h"
#include "model/document/ListEdits.h"
#include "model/assets/PlainAssetTransfers.h"

#include "currency/FxRates.h"

namespace pennrook::model::transactions {

namespace {

bool lineHolds(const CreditLine& line, const QString& transactionId)
{
    return std::any_of(line.transactions.cbegin(), line.transactions.cend(),
                       [&](const Transaction& t) { return t.id == transactionId; });
}

bool anyLine(const QList<CreditLine>& lines, const QString& id)
{
    return std::any_of(lines.cbegin(), lines.cend(), [&](const CreditLine& l) { return l.id == id; });
}

// Applies `edit` to every transaction `transactionId` of every line `lineId`; lines without one
// keep their storage.
template <class F>
void editOn(QList<CreditLine>& lines, const QString& lineId, const QString& transactionId, F edit)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines.at(i).id != lineId || !lineHolds(lines.at(i), transactionId)) continue;
        lines[i].transactions.editEach([&](const Transaction& t) { return t.id == transactionId; }, edit);
    }
}

void removeFrom(QList<CreditLine>& lines, const QString& lineId, const QString& transactionId)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines.at(i).id != lineId || !lineHolds(lines.at(i), transactionId)) continue;
        lines[i].transactions.removeIf([&](const Transaction& t) { return t.id == transactionId; });
    }
}

Transaction outgoing(const QString& id, const CardTransactionSave& s, const std::optional<QString>& createdAt)
{
    Transaction t;
    t.id = id;
    t.date = s.day;
    t.createdAt = createdAt;
    t.description = s.fundingText;
    t.amount = s.amount;
    return t;
}

}  // namespace

CardTransactionSave prepareCardTransactionSave(const CardTransactionDraft& draft, const calendar::Clock& clock,
                                               locale::AppLanguage language)
{
    const std::optional<Transaction>& existing = draft.existing;
    const bool charge = draft.kind == CardTransactionKind::charge;
    CardTransactionSave s;
    s.now = clock.nowStamp();

    Transaction& t = s.transaction;
    t.id = existing ? existing->id : rewards::newRedemptionId();
    t.date = draft.date;
    t.createdAt = existing && existing->createdAt ? existing->createdAt : std::optional(s.now);
    t.description = draft.description;
    t.amount = charge ? draft.amount + draft.adminFee.value_or(0) : -draft.amount;
    // A money movement into an asset is no spending: it keeps no category.
    if (charge && !(existing && existing->assetId)) {
        t.category = draft.category;
        t.subcategory = draft.subcategory;
    }
    if (draft.showPoints) {
        t.earnsPoints = draft.earnsPointsOverride;
        t.pointsOverride = draft.pointsOverride;
        t.doubledOverride = draft.doubledOverride;
    }
    t.foreignCurrency = draft.foreignCurrency;
    if (draft.foreignCurrency) t.foreignAmount = draft.foreignAmount;
    t.channel = draft.isOnline ? QStringLiteral("online") : QStringLiteral("offline");
    t.fundedByDebitLineId = draft.fundedByDebitCard;
    t.adminFee = draft.adminFee;
    t.reimbursedAmount = draft.reimbursedAmount;
    t.currencyAmount = draft.currencyAmount;
    if (existing) {
        t.earnsCashback = existing->earnsCashback;
        t.cashbackOverride = existing->cashbackOverride;
        // The mirror stays the same transaction while the same line pays.
        if (draft.fundedByDebitCard && existing->fundedByDebitLineId == draft.fundedByDebitCard)
            t.fundedByDebitTransactionId = existing->fundedByDebitTransactionId;
        t.reimbursedPending = existing->reimbursedPending;
        t.reimbursedToLineId = existing->reimbursedToLineId;
        t.reimbursedTransactionId = existing->reimbursedTransactionId;
        t.reimbursedDate = existing->reimbursedDate;
        t.recordedByAccountId = existing->recordedByAccountId;
        t.captureSource = existing->captureSource;
        t.billed = existing->billed;
        t.assetId = existing->assetId;
        t.assetLotId = existing->assetLotId;
    }

    s.fundingText = QStringLiteral("Payment to ") + draft.selectedLine.bankName + u' ' + draft.selectedLine.productName;
    s.rewardAmount = charge && !existing ? draft.rewardAmount : 0;
    s.amount = draft.amount;
    s.existing = existing;
    s.selectedLineId = draft.selectedLine.id;
    s.openingLineId = draft.originalLine.id;
    s.fundingLineId = draft.fundedByDebitCard;
    s.day = draft.date;
    s.destination = draft.destination;
    s.rewardSource = draft.rewardSource;
    s.newFundingTransactionId = rewards::newRedemptionId();
    s.payback = {rewards::newRedemptionId(), s.now, language};
    s.rewardRecords = rewards::newRewardPaymentRecords(clock, language);
    return s;
}

std::optional<AppData> savingCardTransaction(const AppData& data, const CardTransactionSave& s,
                                             const pennrook::currency::FxRates& rates, const calendar::Clock& clock)
{
    Transaction t = s.transaction;
    if (!anyLine(data.creditLines, s.selectedLineId)) return std::nullopt;
    // What the form carries over from the transaction it was opened on without showing it is taken
    // as the document holds it now: it may have been marked billed while the form was open (a sync,
    // another window), and saving the transaction keeps that.
    if (s.existing)
        for (const CreditLine& line : data.creditLines) {
            const auto held = std::find_if(line.transactions.cbegin(), line.transactions.cend(),
                                           [&](const Transaction& h) { return h.id == t.id; });
            if (held == line.transactions.cend()) continue;
            t.billed = held->billed;
            t.earnsCashback = held->earnsCashback;
            t.cashbackOverride = held->cashbackOverride;
            break;
        }
    const bool moved = s.existing && s.selectedLineId != s.openingLineId;
    const bool placedAnew = !s.existing || moved;
    if (!placedAnew) {
        const bool stillThere = std::any_of(data.creditLines.cbegin(), data.creditLines.cend(), [&](const CreditLine& l) {
            return l.id == s.selectedLineId && lineHolds(l, t.id);
        });
        if (!stillThere) return data;
    }

    QList<CreditLine> lines = data.creditLines;
    // A moved transaction leaves wherever it is now: another device may have moved it since the
    // form opened, and an id may stand on one line only.
    if (moved)
        for (const CreditLine& line : data.creditLines) removeFrom(lines, line.id, t.id);

    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines.at(i).id != s.selectedLineId) continue;
        if (placedAnew) {
            lines[i].transactions = prepending(lines.at(i).transactions, fillCurrencyAmount(lines.at(i), t, rates));
        } else {
            // In place, as the form gave it: its stored currency amount is the form's to keep.
            lines[i].transactions.replaceEach([&](const Transaction& held) { return held.id == t.id; }, t);
        }
    }

    // The mirror on the debit line that paid it.
    bool refreshed = false;
    if (s.existing && s.existing->fundedByDebitLineId && s.existing->fundedByDebitTransactionId) {
        const QString& oldLine = *s.existing->fundedByDebitLineId;
        const QString& oldMirror = *s.existing->fundedByDebitTransactionId;
        const auto first = std::find_if(lines.cbegin(), lines.cend(), [&](const CreditLine& l) { return l.id == oldLine; });
        if (first != lines.cend() && lineHolds(*first, oldMirror)) {
            if (s.fundingLineId == oldLine) {
                const Transaction mirror = outgoing(oldMirror, s, s.existing->createdAt ? s.existing->createdAt : s.now);
                editOn(lines, oldLine, oldMirror, [&](Transaction& held) { held = mirror; });
                refreshed = true;
            } else {
                removeFrom(lines, oldLine, oldMirror);
            }
        }
    }
    if (!refreshed && s.fundingLineId) {
        if (anyLine(lines, *s.fundingLineId)) {
            const Transaction mirror = outgoing(s.newFundingTransactionId, s, s.now);
            for (qsizetype i = 0; i < lines.size(); ++i)
                if (lines.at(i).id == *s.fundingLineId) lines[i] = addingTransaction(lines.at(i), mirror, rates);
            editOn(lines, s.selectedLineId, t.id,
                   [&](Transaction& held) { held.fundedByDebitTransactionId = s.newFundingTransactionId; });
        } else {
            editOn(lines, s.selectedLineId, t.id, [](Transaction& held) {
                held.fundedByDebitLineId.reset();
                held.fundedByDebitTransactionId.reset();
            });
        }
    }

    const QString paybackDay = s.existing && s.existing->reimbursedDate ? *s.existing->reimbursedDate : s.day;
    lines = recordReimbursement(s.destination, t.id, s.selectedLineId, paybackDay, lines, s.payback, rates);
    AppData out = data.withCreditLines(std::move(lines));
    if (s.existing) out = assets::adjustingPlainAsset(*s.existing, t, out, s.now);
    if (s.rewardAmount > 0)
        out = rewards::payWithReward(out, s.selectedLineId, t.id, s.rewardSource, s.day, s.rewardAmount,
                                               s.rewardRecords, rates, clock);
    return out;
}

}  // namespace pennrook::model::transactions
