/*
 * Undoes a reward redemption on a copy of the document, leaving the one passed in unchanged. The
 * card is looked up by id, its programme adjustment takes the redeemed amount back, and a payment
 * also loses its settling transaction. The redemption record itself is dropped last, whether or
 * not the card was found.
 */
#include "model/document/RedemptionRemoval.h"

#include "model/document/AppData.h"

#include <algorithm>
#include <cmath>

namespace pennrook::model::rewards {

qsizetype lineIndex(const AppData& data, const QString& lineId)
{
    for (qsizetype i = 0; i < data.creditLines.size(); ++i)
        if (data.creditLines[i].id == lineId) return i;
    return -1;
}

CreditLine adjustedLine(const CreditLine& line, RewardSource source, double delta)
{
    CreditLine out = line;
    // A missing adjustment counts as 0: a delta of 500 gives 500, or 300 where the adjustment was
    // -200.
    if (source == RewardSource::points && out.pointsProgram)
        out.pointsProgram->adjustment = delta + line.pointsProgram->adjustment.value_or(0);
    else if (source == RewardSource::cashback && out.cashbackProgram)
        out.cashbackProgram->adjustment = delta + line.cashbackProgram->adjustment.value_or(0);
    return out;
}

AppData removingRedemption(const RewardRedemption& redemption, const AppData& data)
{
    const auto same = [&](const RewardRedemption& r) { return r.id == redemption.id; };
    // Without this check, removing the same redemption twice would give its amount back to the
    // card twice.
    if (std::none_of(data.rewardRedemptions.cbegin(), data.rewardRedemptions.cend(), same)) return data;

    AppData out = data;
    const qsizetype at = lineIndex(data, redemption.lineId);
    // With no such card, as for a loyalty balance record, only the redemption is removed.
    if (at >= 0) {
        const CreditLine& line = data.creditLines[at];
        CreditLine restored = adjustedLine(line, redemption.source, redemption.sourceAmount);
        std::optional<QString> settlement = redemption.settlementTransactionId;
        if (!settlement) {
            // Older payments did not record their credit: find it by day, category and amount.
            const double covered = redemption.coveredAmount.value_or(0);
            for (const Transaction& t : line.transactions) {
                // The credit carries the opposite sign, so 25 covered matches an amount of -25;
                // the first match wins.
                if (t.category == redemptionCategory && t.date == redemption.date && std::abs(covered + t.amount) < 0.01) {
                    settlement = t.id;
                    break;
                }
            }
        }
        if (redemption.kind == RewardRedemptionKind::payment && settlement)
            restored.transactions.removeIf([&](const Transaction& t) { return t.id == *settlement; });
        QList<CreditLine> lines = data.creditLines;
        lines[at] = restored;
        out = out.withCreditLines(lines);
    }
    QList<RewardRedemption> redemptions = data.rewardRedemptions;
    redemptions.removeIf(same);
    return out.withRewardRedemptions(redemptions);
}

}  // namespace pennrook::model::rewards
