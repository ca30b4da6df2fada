/*
 * Picks the credit cards worth listing out of the document and turns them into rows, totals and
 * short texts. `perkCards` selects them, `rewardCards` joins each with its figures and the days to
 * its fee, and `orderedRewardCards` and `rewardsSummary` then work from those rows alone. Nothing
 * is kept between calls, and rows hold their own card values, so they must be made again after the
 * document changes. A missing fee date travels along as `kNoFeeDate`, which sorts after real
 * dates.
 */
#include "model/rewards/RewardsOverview.h"

#include "currency/MoneyText.h"
#include "locale/DateNames.h"
#include "locale/Localize.h"
#include "model/rewards/MilesProgramOption.h"
#include "model/calendar/DueDates.h"
#include "model/document/AppData.h"

#include <algorithm>

namespace pennrook::model::rewards {

using locale::localize;

bool earnsPoints(const CreditLine& line) { return line.pointsProgram && line.pointsProgram->enabled; }
bool earnsCashback(const CreditLine& line) { return line.cashbackProgram && line.cashbackProgram->enabled; }
bool earnsRewards(const CreditLine& line) { return earnsPoints(line) || earnsCashback(line); }
// An absent fee and a fee of 0 both count as no fee here, though the catalogue tells them apart.
bool hasAnnualFee(const CreditLine& line) { return line.annualFee && *line.annualFee > 0; }

QList<CreditLine> perkCards(const AppData* data)
{
    QList<CreditLine> list;
    if (!data) return list;
    for (const CreditLine& line : data->creditLines)
        if (line.type == CreditLineType::creditCard && (earnsRewards(line) || hasAnnualFee(line))) list.append(line);
    return list;
}

bool hasEarningCards(const QList<CreditLine>& cards)
{
    return std::any_of(cards.begin(), cards.end(), [](const CreditLine& line) { return earnsRewards(line); });
}

qint64 daysUntilFee(const CreditLine& line, const calendar::Clock& clock)
{
    if (!hasAnnualFee(line) || !line.annualFeeDueMonth || !line.annualFeeDueDay) return kNoFeeDate;
    return calendar::daysUntilYearly(*line.annualFeeDueMonth, *line.annualFeeDueDay, clock);
}

bool feeIsNear(qint64 days) { return days <= 30; }

QList<RewardCard> rewardCards(const QList<CreditLine>& perkCards, const FiguresOf& figuresOf, const calendar::Clock& clock)
{
    QList<RewardCard> list;
    list.reserve(perkCards.size());
    for (const CreditLine& line : perkCards) list.append({line, figuresOf(line), daysUntilFee(line, clock)});
    return list;
}

QList<RewardCard> rewardCards(const QList<CreditLine>& perkCards, const QList<RewardFigures>& figures,
                              const calendar::Clock& clock)
{
    // Figures are matched to cards by index alone, so both lists must have the same length and
    // order. The assertion is compiled out of release builds.
    Q_ASSERT(figures.size() == perkCards.size());
    QList<RewardCard> list;
    list.reserve(perkCards.size());
    for (qsizetype i = 0; i < perkCards.size(); ++i) list.append({perkCards[i], figures[i], daysUntilFee(perkCards[i], clock)});
    return list;
}

QList<RewardCard> orderedRewardCards(QList<RewardCard> cards)
{
    // The figures travel with the cards, so a comparison reads them instead of working them out:
    // a card's figures walk all its transactions.
    std::stable_sort(cards.begin(), cards.end(), [](const RewardCard& a, const RewardCard& b) {
        // Cards without a fee date share `kNoFeeDate`, so they tie here and are ordered by the
        // keys below.
        if (a.daysUntilFee != b.daysUntilFee) return a.daysUntilFee < b.daysUntilFee;
        const bool aCashback = earnsCashback(a.line);
        const bool bCashback = earnsCashback(b.line);
        if (aCashback != bCashback) return aCashback;
        // Both cards have cashback here, so points are not compared, even for cards that earn
        // both.
        if (aCashback) return a.figures.totalCashback > b.figures.totalCashback;
        return a.figures.totalPoints > b.figures.totalPoints;
    });
    return cards;
}

RewardsSummary rewardsSummary(const QList<RewardCard>& cards)
{
    RewardsSummary s;
    for (const RewardCard& card : cards) {
        if (earnsCashback(card.line)) {
            s.totalCashback += card.figures.totalCashback;
            ++s.cashbackCards;
        }
        // Cashback is added before this skip, so cards without a fee still count toward it.
        if (!hasAnnualFee(card.line)) continue;
        s.totalFees += *card.line.annualFee;
        ++s.feeCards;
        // The first fee card is taken even without a date, since `kNoFeeDate` is not less than
        // itself. With days 12, 5 and 5, the second card is kept.
        if (!s.nearestFeeCard || card.daysUntilFee < s.nearestFeeDays) {
            s.nearestFeeCard = card.line;
            s.nearestFeeDays = card.daysUntilFee;
        }
    }
    return s;
}

RedemptionsSeen redemptionsSeen(const AppData* data)
{
    RedemptionsSeen seen;
    if (!data) return seen;
    for (const RewardRedemption& r : data->rewardRedemptions) {
        if (r.kind == RewardRedemptionKind::balance) continue;
        ++seen.count;
        // Dates are compared as text, which matches calendar order for zero-padded "yyyy-MM-dd".
        if (!seen.latestDate || r.date > *seen.latestDate) seen.latestDate = r.date;
    }
    return seen;
}

QString perksCardCountText(int count)
{
    if (count == 1) return localize(u"cards.perksFromCardsOne");
    return localize(u"cards.perksFromCardsOther", {{u"count", qint64(count)}});
}

QString nextFeeSummaryText(const CreditLine* line, qint64 days, int count)
{
    // A nearest card may lack a date; the text then falls back to the card count, or to the
    // no-fees text when the count is 0.
    if (line && days != kNoFeeDate && line->annualFeeDueMonth && line->annualFeeDueDay)
        return localize(u"cards.perksNextFee",
                        {{u"date", locale::formatDayMonth(int(*line->annualFeeDueMonth), int(*line->annualFeeDueDay))},
                         {u"bank", line->bankName}});
    if (count != 0) return perksCardCountText(count);
    return localize(u"cards.perksNoFees");
}

QString dayMonthText(const QString& date)
{
    QList<int> numbers;
    for (const QString& piece : date.split(u'-', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = piece.toInt(&ok);
        if (ok) numbers.append(n);
    }
    // "2025-03-09" gives 2025, 3 and 9, of which the last two are used; "2025-03" gives two
    // numbers and is returned unchanged.
    if (numbers.size() != 3) return date;
    return locale::formatDayMonth(numbers[1], numbers[2]);
}

QString feeLine(const CreditLine& line)
{
    if (!hasAnnualFee(line)) return localize(u"cards.perksNoFee");
    const QString amount = pennrook::currency::formatMoney(*line.annualFee);
    if (line.annualFeeDueMonth && line.annualFeeDueDay)
        return localize(u"cards.perksFeeLine",
                        {{u"amount", amount},
                         {u"date", locale::formatDayMonth(int(*line.annualFeeDueMonth), int(*line.annualFeeDueDay))}});
    return localize(u"cards.perksFeeOnly", {{u"amount", amount}});
}

QStringList milesProgramNames(const CreditLine& line)
{
    QStringList names;
    if (line.milesPrograms)
        for (const CardMilesProgram& program : *line.milesPrograms) names.append(milesProgramName(program.catalogId));
    return names;
}

QString milesChipText(const QStringList& names)
{
    if (names.isEmpty()) return {};
    if (names.size() == 1) return names.first();
    // Three names give the first one followed by " +2".
    return names.first() + QStringLiteral(" +") + QString::number(names.size() - 1);
}

}  // namespace pennrook::model::rewards
