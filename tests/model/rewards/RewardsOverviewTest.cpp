/*
 * Checks how the rewards overview picks the cards to show, orders them, sums them up and words its
 * texts. Cards pass through perkCards, then rewardCards, which attaches each card's figures and
 * days until its fee, and from there into the ordering and the summary. The figures come from a
 * lookup that the tests supply, so no purchases are needed and the questions asked can be counted.
 * A clock fixed on 10 March 2026 makes the day counts exact.
 */
#include "model/rewards/RewardsOverview.h"
#include "model/TestDocuments.h"
#include "locale/DateNames.h"
#include "locale/LanguageStore.h"
#include "locale/Localize.h"

#include <gtest/gtest.h>

namespace rewardsOverviewTest {

using namespace pennrook::model;
using namespace testdocs;
namespace RO = pennrook::model::rewards;

namespace {

const calendar::Clock kOverviewDay = calendar::Clock::atDay(QDate(2026, 3, 10));

// The defaults describe a card with no programme, no fee and no fee date, so each test names just
// what matters to it.
struct PerkCard {
    const char* id;
    bool points = false;
    std::optional<bool> cashback{};  // none: no programme; false: a programme switched off
    std::optional<double> fee{};
    std::optional<QDate> feeDue{};
};

CreditLine perkCard(const PerkCard& p)
{
    CreditLine l = line(QLatin1String(p.id));
    if (p.points) {
        l.pointsProgram = PointsProgram{};
        l.pointsProgram->enabled = true;
    }
    if (p.cashback) {
        l.cashbackProgram = CashbackProgram{};
        // A value of false still creates the programme, but switched off, so code that merely
        // checks whether one exists would be caught.
        l.cashbackProgram->enabled = *p.cashback;
    }
    l.annualFee = p.fee;
    if (p.feeDue) {
        // Only the month and the day are kept. The year given in a test has no effect, and the
        // next due date has to be worked out from the clock.
        l.annualFeeDueMonth = p.feeDue->month();
        l.annualFeeDueDay = p.feeDue->day();
    }
    return l;
}

// Figures looked up by card id, counting every question.
struct FixedFigures {
    QHash<QString, rewards::RewardFigures> byId;
    // Mutable because lookup() is const and its function still has to count.
    mutable int asked = 0;
    RO::FiguresOf lookup() const
    {
        // The function holds a pointer to this object, which must outlive it. A card without an
        // entry gets figures of 0.
        return [this](const CreditLine& line) {
            ++asked;
            return byId.value(line.id);
        };
    }
};

QStringList orderOf(const QList<RO::RewardCard>& cards)
{
    QStringList ids;
    for (const RO::RewardCard& c : cards) ids.append(c.line.id);
    return ids;
}

class RewardsOverviewTexts : public ::testing::Test {
protected:
    void SetUp() override { pennrook::locale::LanguageStore::shared().setLanguage(pennrook::locale::AppLanguage::en); }
};

}  // namespace

TEST(RewardsOverview, ListsCreditCardsThatEarnOrCarryAFee)
{
    AppData d;
    // A card is listed for points, for cashback or for a fee above 0. A fee of 0 or a programme
    // that is switched off is not enough.
    d.creditLines = {perkCard({"points", true}),
                     perkCard({"cashback", false, true}),
                     perkCard({"fee", false, std::nullopt, 500'000}),
                     perkCard({"feeZero", false, std::nullopt, 0}),
                     perkCard({"switchedOff", false, false}),
                     perkCard({"plain"})};
    CreditLine debit = perkCard({"debit", true, true, 100'000});
    // This card has both programmes and a fee, so only its type can keep it off the list.
    debit.type = CreditLineType::debitCard;
    CreditLine payLater = perkCard({"payLater", true});
    payLater.type = CreditLineType::paylater;
    CreditLine disabledPoints = perkCard({"disabledPoints"});
    // The programme exists but is not enabled, and so earns no place.
    disabledPoints.pointsProgram = PointsProgram{};
    d.creditLines += {debit, payLater, disabledPoints};

    const QList<CreditLine> perks = RO::perkCards(&d);
    QStringList ids;
    for (const CreditLine& l : perks) ids.append(l.id);
    EXPECT_EQ(ids, (QStringList{"points", "cashback", "fee"}));
    EXPECT_TRUE(RO::hasEarningCards(perks));
    // A card that is listed for its fee alone does not count as earning.
    EXPECT_FALSE(RO::hasEarningCards({perks[2]}));
    EXPECT_TRUE(RO::perkCards(nullptr).isEmpty());
}

TEST(RewardsOverview, OrderByFeeDateThenCashbackThenPoints)
{
    const QDate soon = kOverviewDay.today().addDays(5);
    const QDate later = kOverviewDay.today().addDays(40);
    const QList<CreditLine> perks = {
        perkCard({"pointsFew", true}),
        perkCard({"pointsMany", true}),
        perkCard({"cashbackSmall", false, true}),
        perkCard({"feeLater", true, std::nullopt, 100'000, later}),
        perkCard({"feeNoDate", true, std::nullopt, 100'000}),
        perkCard({"cashbackOff", true, false}),
        perkCard({"cashbackLarge", false, true}),
        perkCard({"cashbackLargeToo", false, true}),
        perkCard({"feeSoon", false, true, 100'000, soon}),
    };
    FixedFigures figures;
    // Each pair is points, then cashback. cashbackOff has the largest cashback figure, but its
    // programme is off, so it is placed by its 400 points. feeNoDate has a fee without a date and
    // is placed by its 2,000 points.
    figures.byId = {{"pointsFew", {10, 0}},         {"pointsMany", {900, 0}},       {"cashbackSmall", {0, 5'000}},
                    {"cashbackLarge", {0, 80'000}}, {"cashbackLargeToo", {0, 80'000}}, {"cashbackOff", {400, 999'999}},
                    {"feeNoDate", {2'000, 0}}};
    const QList<RO::RewardCard> cards = RO::rewardCards(perks, figures.lookup(), kOverviewDay);
    // Each card's figures are asked for once, however many comparisons the order makes.
    EXPECT_EQ(figures.asked, perks.size());
    // Fees with a date come first, at 5 and then 40 days. Cashback follows from the largest down,
    // then points. The two cards with an equal 80,000 keep their document order.
    EXPECT_EQ(orderOf(RO::orderedRewardCards(cards)),
              (QStringList{"feeSoon", "feeLater", "cashbackLarge", "cashbackLargeToo", "cashbackSmall", "feeNoDate",
                           "pointsMany", "cashbackOff", "pointsFew"}));
    // The ordering works from the figures already attached, so the count must not rise.
    EXPECT_EQ(figures.asked, perks.size());
    EXPECT_EQ(orderOf(cards).first(), QStringLiteral("pointsFew"));  // the document order stays as it was
}

TEST(RewardsOverview, DaysUntilFee)
{
    struct Case {
        PerkCard card;
        qint64 days;
    };
    // From 10 March to 9 April is 21 + 9 = 30 days. A fee due today counts 0, and one due
    // yesterday moves to next year, 364 days away. Without a fee above 0 the date is ignored.
    const Case cases[] = {
        {{"due30", false, std::nullopt, 1, QDate(2026, 4, 9)}, 30},
        {{"today", false, std::nullopt, 1, QDate(2026, 3, 10)}, 0},
        {{"passed", false, std::nullopt, 1, QDate(2026, 3, 9)}, 364},
        {{"noDate", false, std::nullopt, 1}, RO::kNoFeeDate},
        {{"zeroFee", false, std::nullopt, 0, QDate(2026, 3, 12)}, RO::kNoFeeDate},
        {{"noFee", true, std::nullopt, std::nullopt, QDate(2026, 3, 12)}, RO::kNoFeeDate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card.id);
        EXPECT_EQ(RO::daysUntilFee(perkCard(c.card), kOverviewDay), c.days);
    }
    // The limit of 30 days is included, and the value for "no date" must never look near.
    EXPECT_TRUE(RO::feeIsNear(30));
    EXPECT_FALSE(RO::feeIsNear(31));
    EXPECT_FALSE(RO::feeIsNear(RO::kNoFeeDate));
}

TEST(RewardsOverview, SummaryTotalsAndNearestFee)
{
    // zeroFee has the earliest date, but a fee of 0 must not make it the nearest. "first" and
    // "sameDay" share a date, to test a tie.
    const QList<CreditLine> perks = {
        perkCard({"noDate", true, std::nullopt, 300'000}),
        perkCard({"first", false, true, 150'000, QDate(2026, 6, 1)}),
        perkCard({"sameDay", false, true, 200'000, QDate(2026, 6, 1)}),
        perkCard({"zeroFee", false, false, 0, QDate(2026, 3, 11)}),
        perkCard({"points", true}),
    };
    FixedFigures figures;
    figures.byId = {{"first", {0, 1'000.5}}, {"sameDay", {0, 2'000.25}}, {"zeroFee", {0, 77}}, {"points", {5, 0}}};
    const RO::RewardsSummary s = RO::rewardsSummary(RO::rewardCards(perks, figures.lookup(), kOverviewDay));
    // 300,000 + 150,000 + 200,000 from three cards; a fee without a date still counts in the
    // total.
    EXPECT_DOUBLE_EQ(s.totalFees, 650'000);
    EXPECT_EQ(s.feeCards, 3);
    // 1,000.5 + 2,000.25. The 77 of zeroFee is left out because its cashback programme is off.
    EXPECT_DOUBLE_EQ(s.totalCashback, 3'000.75);
    EXPECT_EQ(s.cashbackCards, 2);
    ASSERT_TRUE(s.nearestFeeCard);
    // On equal dates the card that comes first in the list is kept.
    EXPECT_EQ(s.nearestFeeCard->id, QStringLiteral("first"));
    // From 10 March to 1 June: 21 + 30 + 31 + 1 days.
    EXPECT_EQ(s.nearestFeeDays, 83);

    // Fee cards without dates: the first one stands, and its days say "none".
    const RO::RewardsSummary undated = RO::rewardsSummary(RO::rewardCards({perks[0], perkCard({"alsoNoDate", true, std::nullopt, 1})},
                                                      figures.lookup(), kOverviewDay));
    ASSERT_TRUE(undated.nearestFeeCard);
    EXPECT_EQ(undated.nearestFeeCard->id, QStringLiteral("noDate"));
    EXPECT_EQ(undated.nearestFeeDays, RO::kNoFeeDate);
    const RO::RewardsSummary none = RO::rewardsSummary({});
    EXPECT_FALSE(none.nearestFeeCard);
    EXPECT_EQ(none.totalFees, 0);
}

TEST(RewardsOverview, CountedRedemptionsLeaveOutBalances)
{
    AppData d;
    RewardRedemption balance;
    balance.kind = RewardRedemptionKind::balance;
    // This is the latest date of the three, so a balance that slipped through would change both
    // the count and the latest date.
    balance.date = QStringLiteral("2026-12-31");
    RewardRedemption miles;
    miles.kind = RewardRedemptionKind::miles;
    miles.date = QStringLiteral("2026-02-01");
    RewardRedemption payment;
    payment.kind = RewardRedemptionKind::payment;
    payment.date = QStringLiteral("2026-02-14");
    d.rewardRedemptions = {balance};
    EXPECT_EQ(RO::redemptionsSeen(&d).count, 0);
    // With nothing counted there is no latest date at all, rather than an empty text.
    EXPECT_FALSE(RO::redemptionsSeen(&d).latestDate);
    // The payment is later than the miles but stands before them, so taking the last record of the
    // list would give the wrong date.
    d.rewardRedemptions = {balance, payment, miles};
    EXPECT_EQ(RO::redemptionsSeen(&d).count, 2);
    EXPECT_EQ(RO::redemptionsSeen(&d).latestDate, QStringLiteral("2026-02-14"));
    EXPECT_EQ(RO::redemptionsSeen(nullptr).count, 0);
}

TEST_F(RewardsOverviewTexts, SummaryAndRowTexts)
{
    using pennrook::locale::formatDayMonth;
    EXPECT_EQ(RO::perksCardCountText(1), QStringLiteral("From 1 card"));
    // Zero takes the plural form; only 1 is singular.
    EXPECT_EQ(RO::perksCardCountText(0), QStringLiteral("From 0 cards"));
    EXPECT_EQ(RO::perksCardCountText(3), QStringLiteral("From 3 cards"));

    CreditLine dated = perkCard({"dated", false, std::nullopt, 250'000, QDate(2026, 3, 20)});
    dated.bankName = QStringLiteral("BCA");
    // With a known date the text gives the day and the card's bank. Without one it falls back to
    // the number of fee cards, and with no card it says there are no fees.
    EXPECT_EQ(RO::nextFeeSummaryText(&dated, 10, 2), QStringLiteral("Next ") + formatDayMonth(3, 20) + QStringLiteral(" · BCA"));
    EXPECT_EQ(RO::nextFeeSummaryText(&dated, RO::kNoFeeDate, 2), QStringLiteral("From 2 cards"));
    EXPECT_EQ(RO::nextFeeSummaryText(nullptr, RO::kNoFeeDate, 0), QStringLiteral("No annual fees"));

    EXPECT_EQ(RO::dayMonthText(QStringLiteral("2025-03-07")), formatDayMonth(3, 7));
    // Only a full date is reformatted; a text that is not one comes back unchanged.
    EXPECT_EQ(RO::dayMonthText(QStringLiteral("2025-03")), QStringLiteral("2025-03"));
    EXPECT_EQ(RO::dayMonthText(QStringLiteral("yesterday")), QStringLiteral("yesterday"));

    const QString noFee = pennrook::locale::localize(u"cards.perksNoFee");
    EXPECT_EQ(RO::feeLine(perkCard({"none", true})), noFee);
    // A fee of 0 reads the same as no fee.
    EXPECT_EQ(RO::feeLine(perkCard({"zero", true, std::nullopt, 0})), noFee);
    EXPECT_TRUE(RO::feeLine(dated).endsWith(QStringLiteral(" · ") + formatDayMonth(3, 20)));
    // The separator appears only when a due date follows it.
    EXPECT_FALSE(RO::feeLine(perkCard({"undated", true, std::nullopt, 1})).contains(QStringLiteral(" · ")));

    EXPECT_EQ(RO::milesChipText({}), QString());
    EXPECT_EQ(RO::milesChipText({"A"}), QStringLiteral("A"));
    // Just the first name is shown, and the rest are counted.
    EXPECT_EQ(RO::milesChipText({"A", "B", "C"}), QStringLiteral("A +2"));
    CreditLine withMiles = perkCard({"miles", true});
    withMiles.milesPrograms = QList<CardMilesProgram>{{"1", "avios", 2}, {"2", "hilton_honors", 3}, {"3", "custom", 4}};
    // An id without a known programme, such as "custom", is used as its own name.
    EXPECT_EQ(RO::milesProgramNames(withMiles), (QStringList{"Avios", "Hilton Honors", "custom"}));
}

}  // namespace rewardsOverviewTest
