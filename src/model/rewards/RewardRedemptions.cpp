/*
 * Spends a card's points or cashback and keeps typed loyalty balances, each as a function that
 * takes a document and returns a changed copy. A spend finds the card, caps the amount with
 * availableReward, lowers the card through adjustedLine and appends a redemption, so the card and
 * the record change in one returned document. Ids and stamps come in as records, or are made by
 * the overloads that take only a clock. loyaltyBalance later reads the same redemption list,
 * matching on catalogId and ordering by createdAt.
 */
#include "model/rewards/RewardRedemptions.h"

#include "model/document/StateValidation.h"

#include "model/rewards/Rewards.h"
#include "model/document/CreditLineOperations.h"
#include "model/document/AppData.h"
#include "locale/LanguageStore.h"
#include "locale/Localize.h"

#include "currency/FxRates.h"

#include <QtCore/QUuid>

#include <cmath>

namespace pennrook::model::rewards {

namespace {

// The amount actually taken: what was asked for (never below 0), at most what the card has.
double amountUsed(double requested, double available)
{
    // Asking for 500 with 320 available gives 320. A negative available amount or a NaN request
    // passes through, and callers stop both with their !(used > 0) test.
    const double asked = requested < 0 ? 0 : requested;
    return available < asked ? available : asked;
}

AppData replacingLine(const AppData& data, const QString& lineId, const CreditLine& line)
{
    QList<CreditLine> lines = data.creditLines;
    for (CreditLine& l : lines)
        if (l.id == lineId) l = line;
    return data.withCreditLines(lines);
}

// A new record of what was taken from a card (or, for a balance, from nowhere).
RewardRedemption newRedemption(RewardRedemptionKind kind, const QString& lineId, RewardSource source, double used,
                               const QString& date, const NewRedemptionRecord& record)
{
    // catalogId and miles stay unset here; the caller fills them in.
    RewardRedemption r;
    r.id = record.id;
    r.lineId = lineId;
    r.source = source;
    r.sourceAmount = used;
    r.date = date;
    r.createdAt = record.createdAt;
    r.kind = kind;
    return r;
}

bool isBalanceOf(const RewardRedemption& r, const QString& catalogId)
{
    // The kind test matters because miles records carry the same catalogId: without it, replacing
    // a typed balance would also delete the programme's redemptions.
    return r.kind == RewardRedemptionKind::balance && r.catalogId == catalogId;
}

}  // namespace

QString newRedemptionId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

double availableReward(const CreditLine& line, RewardSource source, const calendar::Clock& clock)
{
    if (source == RewardSource::points) {
        // This check cannot be left to earnedPoints, which still returns the adjustment when the
        // programme is disabled. Purchases not yet billed are left out of both figures.
        if (!line.pointsProgram || !line.pointsProgram->enabled) return 0;
        return earnedPoints(line, clock.today());
    }
    if (!line.cashbackProgram || !line.cashbackProgram->enabled) return 0;
    return earnedCashback(line, clock.today());
}

AppData redeemMiles(const AppData& data, const QString& lineId, RewardSource source, const QString& catalogId,
                    const QString& date, double amount, const calendar::Clock& clock)
{
    return redeemMiles(data, lineId, source, catalogId, date, amount, NewRedemptionRecord{newRedemptionId(), clock.nowStamp()}, clock);
}

AppData redeemMiles(const AppData& data, const QString& lineId, RewardSource source, const QString& catalogId,
                    const QString& date, double amount, const NewRedemptionRecord& record, const calendar::Clock& clock)
{
    const qsizetype at = lineIndex(data, lineId);
    if (at < 0) return data;
    const CreditLine& line = data.creditLines[at];
    const QList<CardMilesProgram> programmes = line.milesPrograms.value_or(QList<CardMilesProgram>{});
    const auto programme = std::find_if(programmes.cbegin(), programmes.cend(),
                                        [&](const CardMilesProgram& p) { return p.catalogId == catalogId; });
    if (programme == programmes.cend()) return data;
    const double unitsPerMile = programme->unitsPerMile;
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // rates, before the division below.
    if (!(unitsPerMile > 0)) return data;
    const double used = amountUsed(amount, availableReward(line, source, clock));
    if (!(used > 0)) return data;

    RewardRedemption r = newRedemption(RewardRedemptionKind::miles, lineId, source, used, date, record);
    r.catalogId = catalogId;
    // The rate divides: 1000 points at 2.5 units per mile give 400 miles. Fractions are kept.
    r.miles = used / unitsPerMile;
    QList<RewardRedemption> redemptions = data.rewardRedemptions;
    redemptions.append(r);
    // The earned sums start from or add the adjustment, so lowering it by the used amount is what
    // makes the next availableReward smaller.
    return replacingLine(data, lineId, adjustedLine(line, source, -used)).withRewardRedemptions(redemptions);
}

RewardPaymentRecords newRewardPaymentRecords(const calendar::Clock& clock, locale::AppLanguage language)
{
    // Filled by position: the settlement id comes before the redemption id, and both are strings,
    // so swapping them would still compile.
    return {QStringLiteral("reward-payment-") + newRedemptionId(), newRedemptionId(), clock.nowStamp(), language};
}

AppData payWithReward(const AppData& data, const QString& lineId, const QString& paidTransactionId, RewardSource source,
                      const QString& date, double amount, const RewardPaymentRecords& records,
                      const pennrook::currency::FxRates& rates, const calendar::Clock& clock)
{
    const qsizetype at = lineIndex(data, lineId);
    if (at < 0) return data;
    const CreditLine& line = data.creditLines[at];
    const double used = amountUsed(amount, availableReward(line, source, clock));
    if (!(used > 0)) return data;
    // Cashback is already money and counts one for one; points are converted, so 200 points at 50
    // per point cover 10000.
    double value = used;
    if (source == RewardSource::points) {
        const double perPoint = line.pointsProgram ? line.pointsProgram->rupiahPerPoint.value_or(0) : 0;
        if (!(perPoint > 0)) return data;
        value = used * perPoint;
    }
    // The credit is money on the card like any charge: a value past what an amount may be (points at
    // the bound times a rate above one) is no credit the document could keep.
    if (!(value > 0) || value > StateValidation::maxMagnitude) return data;

    Transaction credit;
    credit.id = records.settlementId;
    credit.date = date;
    credit.createdAt = records.createdAt;
    // The text is stored on the transaction in the language fixed in the records, whatever
    // language is active when the change runs.
    credit.description = locale::localize(u"rewards.payWithRewardDescription", {}, records.language);
    credit.amount = -value;
    credit.category = redemptionCategory;
    credit.earnsPoints = false;
    credit.earnsCashback = false;

    RewardRedemption r;
    r.id = records.redemptionId;
    r.lineId = lineId;
    r.source = source;
    // sourceAmount is in the reward's own unit, points or cashback, while coveredAmount below is
    // the money value.
    r.sourceAmount = used;
    r.date = date;
    r.createdAt = records.createdAt;
    r.kind = RewardRedemptionKind::payment;
    r.transactionId = paidTransactionId;
    r.coveredAmount = value;
    // Two transactions are linked: transactionId is the purchase being paid, this one the credit
    // created above.
    r.settlementTransactionId = credit.id;
    QList<RewardRedemption> redemptions = data.rewardRedemptions;
    redemptions.append(r);
    // The credit is added to the already lowered line; adding it to the original line would lose
    // the deduction.
    const CreditLine paid = addingTransaction(adjustedLine(line, source, -used), credit, rates);
    // Every line holding that id is the card: all of them change alike.
    QList<CreditLine> lines = data.creditLines;
    for (CreditLine& l : lines)
        if (l.id == lineId) l = paid;
    return data.withCreditLines(std::move(lines)).withRewardRedemptions(std::move(redemptions));
}

AppData setLoyaltyBalance(const AppData& data, const QString& catalogId, const QString& date, double balance,
                          const calendar::Clock& clock)
{
    return setLoyaltyBalance(data, catalogId, date, balance, NewRedemptionRecord{newRedemptionId(), clock.nowStamp()});
}

AppData setLoyaltyBalance(const AppData& data, const QString& catalogId, const QString& date, double balance,
                          const NewRedemptionRecord& record)
{
    QList<RewardRedemption> redemptions = data.rewardRedemptions;
    // Clearing before appending leaves exactly one typed balance per programme, even if several
    // were stored.
    redemptions.removeIf([&](const RewardRedemption& r) { return isBalanceOf(r, catalogId); });
    // The marker line id and a source amount of 0 show that no card was charged.
    RewardRedemption r =
        newRedemption(RewardRedemptionKind::balance, loyaltyBalanceLineId, RewardSource::points, 0, date, record);
    r.catalogId = catalogId;
    r.miles = balance < 0 ? 0 : balance;
    redemptions.append(r);
    return data.withRewardRedemptions(redemptions);
}

AppData deleteLoyaltyBalance(const AppData& data, const QString& catalogId)
{
    QList<RewardRedemption> redemptions = data.rewardRedemptions;
    // With the typed balance gone, miles redeemed before it count again in loyaltyBalance.
    redemptions.removeIf([&](const RewardRedemption& r) { return isBalanceOf(r, catalogId); });
    return data.withRewardRedemptions(redemptions);
}

bool countsTowardBalance(const RewardRedemption& miles, const RewardRedemption* base)
{
    if (!base) return true;
    // Compares creation stamps as text, so they must share a format that sorts by time. The
    // redemption's own date plays no part, so a backdated entry made later still counts. Equal
    // stamps do not count, and a miles record without a stamp counts only when there is no base.
    return base->createdAt.value_or(QString()) < miles.createdAt.value_or(QString());
}

double loyaltyBalance(const QList<RewardRedemption>& redemptions, const QString& catalogId)
{
    // The first matching balance in list order is the base.
    const auto base = std::find_if(redemptions.cbegin(), redemptions.cend(),
                                   [&](const RewardRedemption& r) { return isBalanceOf(r, catalogId); });
    const RewardRedemption* basePtr = base == redemptions.cend() ? nullptr : &*base;
    double sum = 0;
    for (const RewardRedemption& r : redemptions) {
        if (r.kind == RewardRedemptionKind::miles && r.catalogId == catalogId && countsTowardBalance(r, basePtr))
            sum += r.miles.value_or(0);
    }
    // With 5000 typed after a redemption of 400 and before one of 300, the result is 5300: the 400
    // is taken as already included.
    if (basePtr && basePtr->miles) sum += *basePtr->miles;
    return sum;
}

}  // namespace pennrook::model::rewards
