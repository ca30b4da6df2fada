/*
 * Prepares the redemption history for display: it filters out balance records, groups the rest by
 * day, sums them and words each row and its undo confirmation. Grouping and totals work on
 * whatever list they are handed, so the filter is meant to run first for the list on screen. The
 * row texts depend on the redemption's kind for what was gained and on its source for what was
 * spent. Card lookups go back to the document, where the card may no longer exist.
 */
#include "model/rewards/RedemptionHistory.h"

#include "currency/MoneyText.h"
#include "locale/Localize.h"
#include "model/document/AppData.h"
#include "model/document/CreditLineOperations.h"
#include "model/rewards/HotelLoyaltyProgram.h"
#include "model/rewards/LoyaltyFigures.h"
#include "model/rewards/RewardAmountText.h"

#include <algorithm>

namespace pennrook::model::rewards {

using locale::localize;

QList<RewardRedemption> visibleRedemptions(const std::optional<AppData>& data)
{
    QList<RewardRedemption> list;
    if (!data) return list;
    for (const RewardRedemption& r : data->rewardRedemptions)
        if (r.kind != RewardRedemptionKind::balance) list.append(r);
    return list;
}

QList<RedemptionDayGroup> redemptionDayGroups(const QList<RewardRedemption>& redemptions)
{
    QList<RedemptionDayGroup> groups;
    for (const RewardRedemption& r : redemptions) {
        // Groups are searched by date rather than compared with the last one, so the input need
        // not be sorted: days A, B, A give two groups, with both A items together in input order.
        auto group = std::find_if(groups.begin(), groups.end(), [&](const RedemptionDayGroup& g) { return g.date == r.date; });
        if (group == groups.end()) groups.append(RedemptionDayGroup{r.date, {r}});
        else group->items.append(r);
    }
    // The dates are compared as text, which matches calendar order because the year comes first
    // and the parts are zero-padded. Another date format would break the order.
    std::stable_sort(groups.begin(), groups.end(), [](const RedemptionDayGroup& a, const RedemptionDayGroup& b) { return a.date > b.date; });
    return groups;
}

RedemptionTotals redemptionTotals(const QList<RewardRedemption>& redemptions)
{
    RedemptionTotals t;
    for (const RewardRedemption& r : redemptions) {
        // The kind is tested along with the field, so a record adds to at most one total, and one
        // lacking its figure adds nothing. Balance records count towards neither, so the totals
        // are the same with or without the filter.
        if (r.kind == RewardRedemptionKind::miles && r.miles) t.miles += *r.miles;
        if (r.kind == RewardRedemptionKind::payment && r.coveredAmount) t.paid += *r.coveredAmount;
    }
    return t;
}

// Gives null when no card has the redemption's id. Otherwise the pointer refers into `data` and
// must not outlive it.
const CreditLine* redemptionLine(const AppData& data, const RewardRedemption& redemption)
{
    for (const CreditLine& l : data.creditLines)
        if (l.id == redemption.lineId) return &l;
    return nullptr;
}

QString redemptionTitleText(const RewardRedemption& redemption)
{
    switch (redemption.kind) {
    case RewardRedemptionKind::miles:
        // Without a programme id there is nothing to name, so the title is empty.
        if (!redemption.catalogId) return {};
        return localize(u"rewards.historyRedeemedTo", {{u"program", loyaltyProgramName(*redemption.catalogId)}});
    case RewardRedemptionKind::payment: return localize(u"rewards.historyPaidWithReward");
    case RewardRedemptionKind::balance: return localize(u"cards.balanceAdjustmentDesc");
    }
    // Reached just for a value outside the enumerators; without a default case the compiler can
    // still warn when a new kind is added.
    return {};
}

QString redemptionValueText(const RewardRedemption& redemption)
{
    switch (redemption.kind) {
    case RewardRedemptionKind::miles:
    {
        // The number is passed beside its formatted text, and a missing figure shows as 0.
        const double miles = redemption.miles.value_or(0);
        return localize(u"rewards.milesValue", {locale::LocalizeArg::figure(u"miles", miles, rewardFigureText(miles))});
    }
    case RewardRedemptionKind::payment: return pennrook::currency::formatMoney(redemption.coveredAmount.value_or(0));
    // A balance record keeps its figure in the miles field, although it is shown without the miles
    // wording.
    case RewardRedemptionKind::balance: return rewardFigureText(redemption.miles.value_or(0));
    }
    return {};
}

QString redemptionSpentText(const RewardRedemption& redemption)
{
    // Chosen by source, not kind, because either reward can pay for miles: cashback reads as
    // money, points as a plain figure.
    if (redemption.source == RewardSource::cashback)
        return localize(u"mac.rewardsCashbackAmount", {{u"amount", pennrook::currency::formatMoney(redemption.sourceAmount)}});
    return localize(u"mac.rewardsPointsAmount", {{u"amount", rewardFigureText(redemption.sourceAmount)}});
}

QString redemptionSymbol(const RewardRedemption& redemption)
{
    if (redemption.kind != RewardRedemptionKind::miles) return QStringLiteral("creditcard");
    // Just a programme found among the hotels gets the building. A miles redemption with a missing
    // or unknown id falls through to the aeroplane.
    if (redemption.catalogId && HotelLoyaltyProgram::find(*redemption.catalogId)) return QStringLiteral("building.2");
    return QStringLiteral("airplane");
}

QString redemptionUndoMessage(const AppData& data, const RewardRedemption& redemption)
{
    const CreditLine* card = redemptionLine(data, redemption);
    // With the card gone there is no name to put in the usual message, so a separate text is used
    // and the payment note is left out.
    if (!card) return localize(u"mac.rewardsUndoNoCard");
    QString message = localize(u"mac.rewardsUndoMessage", {{u"card", displayName(*card)}, {u"amount", redemptionSpentText(redemption)}});
    if (redemption.kind == RewardRedemptionKind::payment) message += u' ' + localize(u"mac.rewardsUndoPaymentNote");
    return message;
}

}  // namespace pennrook::model::rewards
