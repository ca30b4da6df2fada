#pragma once

#include "model/document/AppDataFwd.h"
#include "model/calendar/Clock.h"
#include "model/rewards/Rewards.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <limits>
#include <optional>

namespace pennrook::model::rewards {

// What the rewards page shows, worked out from the document: the credit cards that earn points or
// cashback or carry an annual fee, their order, the fee and cashback totals, the redemption count,
// and the short texts of its tiles and rows.
// The days of a card without a fee date: after every real date.
inline constexpr qint64 kNoFeeDate = std::numeric_limits<qint64>::max();

bool earnsPoints(const CreditLine& line);
bool earnsCashback(const CreditLine& line);
bool earnsRewards(const CreditLine& line);
bool hasAnnualFee(const CreditLine& line);

// The document's credit cards with an enabled programme or a fee above 0, in document order.
QList<CreditLine> perkCards(const AppData* data);
// Some card earns points or cashback (a fee alone does not count).
bool hasEarningCards(const QList<CreditLine>& cards);
// Whole days to the next fee date, or kNoFeeDate without a fee or without its month and day.
qint64 daysUntilFee(const CreditLine& line, const calendar::Clock& clock);
// A fee this near (or nearer) is drawn as a warning.
bool feeIsNear(qint64 days);

// One listed card with its figures, asked for once.
struct RewardCard {
    CreditLine line;
    RewardFigures figures;
    qint64 daysUntilFee = kNoFeeDate;
};
using FiguresOf = std::function<RewardFigures(const CreditLine&)>;
// The cards in document order, each card's figures asked of `figuresOf` exactly once.
QList<RewardCard> rewardCards(const QList<CreditLine>& perkCards, const FiguresOf& figuresOf, const calendar::Clock& clock);
// The same with every card's figures given at once, in the cards' order.
QList<RewardCard> rewardCards(const QList<CreditLine>& perkCards, const QList<RewardFigures>& figures,
                              const calendar::Clock& clock);
// The list order: nearer fee first; then cashback cards; then more cashback; then more points.
// Cards that compare equal keep their order.
QList<RewardCard> orderedRewardCards(QList<RewardCard> cards);

struct RewardsSummary {
    double totalFees = 0;
    int feeCards = 0;
    double totalCashback = 0;
    int cashbackCards = 0;
    std::optional<CreditLine> nearestFeeCard;
    qint64 nearestFeeDays = kNoFeeDate;
};
// Over the cards in document order: the first card with the fewest days wins a tie.
RewardsSummary rewardsSummary(const QList<RewardCard>& cards);

// The miles and payment redemptions (balance records do not count) and the latest of their days.
struct RedemptionsSeen {
    int count = 0;
    std::optional<QString> latestDate;
};
RedemptionsSeen redemptionsSeen(const AppData* data);

QString perksCardCountText(int count);
QString nextFeeSummaryText(const CreditLine* line, qint64 days, int count);
// "yyyy-MM-dd" as day and month; any other text as it is.
QString dayMonthText(const QString& date);
QString feeLine(const CreditLine& line);
// The names of the card's miles programmes in its order, unknown ones by their id.
QStringList milesProgramNames(const CreditLine& line);
// The first name, with " +n" for the others.
QString milesChipText(const QStringList& names);

}  // namespace pennrook::model::rewards
