#include "model/transactions/CardTransactionChanges.h"

#include "model/document/CreditLineOperations.h"
#include "model/document/RecordPatch.h"
#include "model/document/ListEdits.h"
#include "model/document/AppData.h"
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

// The mirror on the debit line that paid `paid`: what left the debit line, without an admin fee.
Transaction outgoing(const QString& id, const CardTransactionSave& s, const Transaction& paid,
                     const std::optional<QString>& createdAt)
{
    Transaction t;
    t.id = id;
    t.date = paid.date;
    t.createdAt = createdAt;
    t.description = s.fundingText;
    t.amount = paid.amount < 0 ? -paid.amount : paid.amount - paid.adminFee.value_or(0);
    return t;
}

// The transaction a draft makes. An edit starts from the transaction as the form opened on it, so
// that what the form does not show (its billed mark, cashback settings, reimbursement links, capture
// source, asset) is alike in the transactions made from the opening draft and from the draft now,
// and never part of what the save changes; every field the form shows is set, whatever it held.
Transaction transactionOf(const CardTransactionDraft& draft, const QString& now)
{
    const std::optional<Transaction>& existing = draft.existing;
    const bool charge = draft.kind == CardTransactionKind::charge;
    Transaction t = existing ? *existing : Transaction{};
    t.id = existing ? existing->id : rewards::newRedemptionId();
    t.date = draft.date;
    t.createdAt = existing && existing->createdAt ? existing->createdAt : std::optional(now);
    t.description = draft.description;
    t.amount = charge ? draft.amount + draft.adminFee.value_or(0) : -draft.amount;
    // A money movement into an asset is no spending: it keeps no category.
    const bool categorised = charge && !(existing && existing->assetId);
    t.category = categorised ? draft.category : std::nullopt;
    t.subcategory = categorised ? draft.subcategory : std::nullopt;
    t.earnsPoints = draft.showPoints ? draft.earnsPointsOverride : std::nullopt;
    t.pointsOverride = draft.showPoints ? draft.pointsOverride : std::nullopt;
    t.doubledOverride = draft.showPoints ? std::optional(draft.doubledOverride) : std::nullopt;
    t.foreignCurrency = draft.foreignCurrency;
    t.foreignAmount = draft.foreignCurrency ? draft.foreignAmount : std::nullopt;
    t.channel = draft.isOnline ? QStringLiteral("online") : QStringLiteral("offline");
    t.fundedByDebitLineId = draft.fundedByDebitCard;
    // The mirror stays the same transaction while the same line pays.
    if (!(existing && draft.fundedByDebitCard && existing->fundedByDebitLineId == draft.fundedByDebitCard))
        t.fundedByDebitTransactionId.reset();
    t.adminFee = draft.adminFee;
    t.reimbursedAmount = draft.reimbursedAmount;
    t.currencyAmount = draft.currencyAmount;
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
    s.transaction = transactionOf(draft, s.now);
    // Both made at this moment, so the clock moving on does not read as an edit.
    if (existing) s.opened = draft.opening ? transactionOf(*draft.opening, s.now) : *existing;

    s.fundingText = QStringLiteral("Payment to ") + draft.selectedLine.bankName + u' ' + draft.selectedLine.productName;
    s.rewardAmount = charge && !existing ? draft.rewardAmount : 0;
    s.amount = draft.amount;
    s.existing = existing;
    s.selectedLineId = draft.selectedLine.id;
    s.openingLineId = draft.originalLine.id;
    s.fundingLineId = draft.fundedByDebitCard;
    s.day = draft.date;
    s.destination = draft.destination;
    s.destinationEdited = !existing || !draft.opening || draft.opening->destination != draft.destination;
    s.rewardSource = draft.rewardSource;
    s.newFundingTransactionId = rewards::newRedemptionId();
    s.payback = {rewards::newRedemptionId(), s.now, language};
    s.rewardRecords = rewards::newRewardPaymentRecords(clock, language);
    return s;
}

SaveOverRecord savingCardTransaction(const AppData& data, const CardTransactionSave& s,
                                     const pennrook::currency::FxRates& rates, const calendar::Clock& clock)
{
    Transaction t = s.transaction;
    if (!anyLine(data.creditLines, s.selectedLineId)) return std::unexpected(SaveOverRecordError::recordDeleted);
    // An edit is the user's changes over the transaction as the document holds it now, wherever it
    // stands; what hangs on it (its mirror, its payback, its asset) is taken from there too.
    std::optional<Transaction> held;
    if (s.existing) {
        for (const CreditLine& line : data.creditLines) {
            const auto found = std::find_if(line.transactions.cbegin(), line.transactions.cend(),
                                            [&](const Transaction& h) { return h.id == t.id; });
            if (found == line.transactions.cend()) continue;
            held = *found;
            break;
        }
        // One made again under the id since the form opened is another transaction.
        if (!held || !isSameRecord(*s.existing, *held)) return std::unexpected(SaveOverRecordError::recordDeleted);
        t = RecordPatch<Transaction>::between(s.opened.value_or(*s.existing), s.transaction).appliedTo(*held);
    }
    // Moved by the user, or by another device since the form opened: it goes to the card the form
    // shows, from wherever it is now. A new one is on no card yet: its card is not searched for it.
    const auto onSelected = [&] {
        return std::any_of(data.creditLines.cbegin(), data.creditLines.cend(),
                           [&](const CreditLine& l) { return l.id == s.selectedLineId && lineHolds(l, t.id); });
    };
    const bool moved = held && (s.selectedLineId != s.openingLineId || !onSelected());
    const bool placedAnew = !held || moved;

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
            lines[i].transactions.replaceEach([&](const Transaction& stored) { return stored.id == t.id; }, t);
        }
    }

    // The mirror on the debit line that paid it, as the saved transaction says: the form's funding
    // line if the user changed it, else the one the document holds.
    const std::optional<QString> fundingLine = t.fundedByDebitLineId;
    bool refreshed = false;
    if (held && held->fundedByDebitLineId && held->fundedByDebitTransactionId) {
        const QString& oldLine = *held->fundedByDebitLineId;
        const QString& oldMirror = *held->fundedByDebitTransactionId;
        const auto first = std::find_if(lines.cbegin(), lines.cend(), [&](const CreditLine& l) { return l.id == oldLine; });
        if (first != lines.cend() && lineHolds(*first, oldMirror)) {
            if (fundingLine == oldLine) {
                const Transaction mirror = outgoing(oldMirror, s, t, held->createdAt ? held->createdAt : s.now);
                editOn(lines, oldLine, oldMirror, [&](Transaction& stored) { stored = mirror; });
                refreshed = true;
            } else {
                removeFrom(lines, oldLine, oldMirror);
            }
        }
    }
    if (!refreshed && fundingLine) {
        if (anyLine(lines, *fundingLine)) {
            const Transaction mirror = outgoing(s.newFundingTransactionId, s, t, s.now);
            for (qsizetype i = 0; i < lines.size(); ++i)
                if (lines.at(i).id == *fundingLine) lines[i] = addingTransaction(lines.at(i), mirror, rates);
            editOn(lines, s.selectedLineId, t.id,
                   [&](Transaction& stored) { stored.fundedByDebitTransactionId = s.newFundingTransactionId; });
        } else {
            editOn(lines, s.selectedLineId, t.id, [](Transaction& stored) {
                stored.fundedByDebitLineId.reset();
                stored.fundedByDebitTransactionId.reset();
            });
        }
    }

    const QString paybackDay = held && held->reimbursedDate ? *held->reimbursedDate : s.day;
    const std::optional<ReimbursementDestination> destination =
        held && !s.destinationEdited ? reimbursementDestination(t) : s.destination;
    lines = recordReimbursement(destination, t.id, s.selectedLineId, paybackDay, lines, s.payback, rates);
    AppData out = data.withCreditLines(std::move(lines));
    if (held) out = assets::adjustingPlainAsset(*held, t, out, s.now);
    if (s.rewardAmount > 0)
        out = rewards::payWithReward(out, s.selectedLineId, t.id, s.rewardSource, s.day, s.rewardAmount,
                                               s.rewardRecords, rates, clock);
    return out;
}

}  // namespace pennrook::model::transactions
