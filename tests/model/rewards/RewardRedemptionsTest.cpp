/*
 * Checks turning reward points into miles or into a credit that pays a purchase, undoing both, and
 * the balances kept for loyalty programmes. Each operation takes a document and returns a changed
 * one, so a refusal is tested by comparing the result with the whole input. Most tests start from
 * cardWithPoints, whose card stands second in the document, which is why results are read from
 * creditLines[1]. A fixed clock supplies the creation times, so they can be compared as text.
 */
#include "model/rewards/RewardRedemptions.h"
#include "model/TestDocuments.h"
#include "locale/LanguageStore.h"

#include <QtCore/QRegularExpression>

#include <gtest/gtest.h>

namespace rewardRedemptionsTest {

using namespace pennrook::model;
using namespace testdocs;
namespace RR = pennrook::model::rewards;

namespace {

// Both the moment and the zone are UTC, so createdAt has one expected text, 2025-03-20T09:30:00Z,
// whatever zone the test machine uses.
const calendar::Clock at = calendar::Clock::fixed(QDateTime(QDate(2025, 3, 20), QTime(9, 30), QTimeZone::utc()), QTimeZone::utc());
const QString today = QStringLiteral("2025-03-20");

// A card holding `points` points (all of them a hand correction, so no purchase is needed).
AppData cardWithPoints(double points, std::optional<double> rupiahPerPoint = std::nullopt)
{
    CreditLine card = line("card", CreditLineType::creditCard, 0, {tx("paid", "2025-03-01", 20'000)});
    card.pointsProgram = PointsProgram{};
    card.pointsProgram->enabled = true;
    // The 20,000 purchase is far below the 1e12 that earns points, so the balance is the
    // adjustment alone. The capped redemption of exactly 12,000 relies on this.
    card.pointsProgram->pointsPerAmount = 1e12;
    card.pointsProgram->adjustment = points;
    card.pointsProgram->rupiahPerPoint = rupiahPerPoint;
    // One programme has a usable rate of 2.5 points per mile. The other has a rate of 0, by which
    // no amount can be divided, and serves the refused case.
    card.milesPrograms = QList<CardMilesProgram>{{"m1", "krisflyer", 2.5}, {"m2", "zero", 0}};
    AppData d;
    // The card comes after a plain line, so code that took the first line instead of looking up
    // the id would fail.
    d.creditLines = {line("other"), card};
    return d;
}

// A payment with points made now, in the language of the moment and without exchange rates.
AppData payWithPoints(const AppData& d, double amount)
{
    // The language is read at the moment of the call, so a test that depends on it must set it
    // before calling this helper.
    return RR::payWithReward(d, "card", "paid", RewardSource::points, today, amount,
                             RR::newRewardPaymentRecords(at, pennrook::locale::LanguageStore::shared().language()),
                             pennrook::currency::FxRates(), at);
}

RewardRedemption redemption(const char* id, RewardRedemptionKind kind, const char* catalog, std::optional<double> miles,
                            std::optional<QString> createdAt)
{
    RewardRedemption r;
    r.id = QLatin1String(id);
    r.kind = kind;
    r.catalogId = QLatin1String(catalog);
    r.miles = miles;
    r.createdAt = std::move(createdAt);
    return r;
}

}  // namespace

TEST(RewardRedemptions, RedeemingMiles)
{
    const AppData d = cardWithPoints(12'000);
    // At 2.5 points per mile, 5,000 points give 2,000 miles, and the correction falls from 12,000
    // to 7,000.
    const AppData redeemed = RR::redeemMiles(d, "card", RewardSource::points, "krisflyer", today, 5'000, at);
    ASSERT_EQ(redeemed.rewardRedemptions.size(), 1);
    const RewardRedemption& r = redeemed.rewardRedemptions[0];
    // The id must be an upper-case UUID without braces; lower-case digits or the braces QUuid
    // writes by default would not match.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"))
                    .match(r.id)
                    .hasMatch());
    EXPECT_EQ(r.kind, RewardRedemptionKind::miles);
    EXPECT_EQ(r.sourceAmount, 5'000);
    EXPECT_EQ(r.miles, std::optional(2'000.0));
    EXPECT_EQ(r.createdAt, std::optional<QString>("2025-03-20T09:30:00Z"));
    EXPECT_EQ(redeemed.creditLines[1].pointsProgram->adjustment, std::optional(7'000.0));
    // The other line must still share its list storage with the input. A needless deep copy would
    // compare equal in value but fail here.
    EXPECT_TRUE(redeemed.creditLines[0].transactions.isSharedWith(d.creditLines[0].transactions));

    // Asking for more than the card holds is not refused: 20,000 is cut to the 12,000 available.
    const AppData capped = RR::redeemMiles(d, "card", RewardSource::points, "krisflyer", today, 20'000, at);
    EXPECT_EQ(capped.rewardRedemptions[0].sourceAmount, 12'000);
    // With a balance of 0 there is nothing left after the cut, so no empty record is written.
    EXPECT_EQ(RR::redeemMiles(cardWithPoints(0), "card", RewardSource::points, "krisflyer", today, 10, at),
              cardWithPoints(0));
    struct Case {
        const char* line;
        RewardSource source;
        const char* catalog;
        double amount;
    };
    // Each row breaks one condition: a negative amount, a programme the card lacks, a rate of 0,
    // an unknown card, and a source for which the card has no programme.
    const Case unchanged[] = {{"card", RewardSource::points, "krisflyer", -300},
                              {"card", RewardSource::points, "unknown", 10},
                              {"card", RewardSource::points, "zero", 10},
                              {"nope", RewardSource::points, "krisflyer", 10},
                              {"card", RewardSource::cashback, "krisflyer", 10}};
    for (const Case& c : unchanged)
        EXPECT_EQ(RR::redeemMiles(d, c.line, c.source, c.catalog, today, c.amount, at), d) << c.catalog;
}

TEST(RewardRedemptions, PayingWithRewardsAndTakingItBack)
{
    // The language store is shared by the whole process. It is put back before the first
    // assertion, because a failed ASSERT leaves the test at once and would skip a later restore.
    auto& language = pennrook::locale::LanguageStore::shared();
    const auto previous = language.language();
    language.setLanguage(pennrook::locale::AppLanguage::en);
    const AppData d = cardWithPoints(1'500, 10);
    // 1,000 points at 10 rupiah each cover 10,000 of the 20,000 purchase and leave 500 of the
    // 1,500 points.
    const AppData paid = payWithPoints(d, 1'000);
    language.setLanguage(previous);

    const CreditLine& card = paid.creditLines[1];
    ASSERT_EQ(card.transactions.size(), 2);
    // The credit is placed ahead of the purchase it pays, so it is read at index 0.
    const Transaction& credit = card.transactions[0];
    EXPECT_TRUE(credit.id.startsWith(QStringLiteral("reward-payment-")));
    EXPECT_EQ(credit.amount, -10'000);
    EXPECT_EQ(credit.category, std::optional<QString>("reward_redemption"));
    // Both flags must hold an explicit false; an unset value would fail the comparison.
    EXPECT_EQ(credit.earnsPoints, std::optional(false));
    EXPECT_EQ(credit.earnsCashback, std::optional(false));
    EXPECT_EQ(credit.date, today);
    EXPECT_EQ(card.pointsProgram->adjustment, std::optional(500.0));
    const RewardRedemption& r = paid.rewardRedemptions[0];
    EXPECT_EQ(r.kind, RewardRedemptionKind::payment);
    EXPECT_EQ(r.coveredAmount, std::optional(10'000.0));
    EXPECT_EQ(r.transactionId, std::optional<QString>("paid"));
    // The record names both sides: the purchase that was paid and the credit that paid it.
    EXPECT_EQ(r.settlementTransactionId, std::optional(credit.id));

    // Deleting it gives the points back and takes the credit off the card.
    EXPECT_EQ(RR::removingRedemption(r, paid), d);
    // Without a rupiah value per point nothing happens; cashback needs none.
    EXPECT_EQ(payWithPoints(cardWithPoints(1'500), 10),
              cardWithPoints(1'500));
}

TEST(RewardRedemptions, DeletingFindsOlderPaymentCreditsByAmount)
{
    AppData d = cardWithPoints(0);
    CreditLine& card = d.creditLines[1];
    // The first credit differs from the covered amount by only 0.02 and comes first in the list,
    // so a loose match would remove the wrong one.
    card.transactions = {tx("near", today, -10'000.02, QStringLiteral("reward_redemption")),
                         tx("exact", today, -10'000, QStringLiteral("reward_redemption"))};
    // settlementTransactionId is left unset, so the credit has to be found through the card, the
    // date and the amount.
    RewardRedemption payment = redemption("p", RewardRedemptionKind::payment, "", std::nullopt, std::nullopt);
    // The helper always fills catalogId, even with an empty text, while this payment needs it
    // absent.
    payment.catalogId.reset();
    payment.lineId = QStringLiteral("card");
    payment.date = today;
    payment.sourceAmount = 1'000;
    payment.coveredAmount = 10'000;
    d.rewardRedemptions = {payment};
    const AppData removed = RR::removingRedemption(payment, d);
    ASSERT_EQ(removed.creditLines[1].transactions.size(), 1);
    EXPECT_EQ(removed.creditLines[1].transactions[0].id, "near");
    // The 1,000 points of sourceAmount return to an adjustment that was 0.
    EXPECT_EQ(removed.creditLines[1].pointsProgram->adjustment, std::optional(1'000.0));
    EXPECT_TRUE(removed.rewardRedemptions.isEmpty());

    // A miles record gives its points back but removes no transaction.
    RewardRedemption miles = payment;
    miles.kind = RewardRedemptionKind::miles;
    // The earlier removal returned a new document, so d still holds both credits here.
    d.rewardRedemptions = {miles};
    EXPECT_EQ(RR::removingRedemption(miles, d).creditLines[1].transactions.size(), 2);
    // A record no longer in the list changes nothing, even with its card there.
    RewardRedemption gone = miles;
    gone.id = QStringLiteral("gone");
    EXPECT_EQ(RR::removingRedemption(gone, d), d);
}

TEST(RewardRedemptions, LoyaltyBalances)
{
    AppData d;
    d = RR::setLoyaltyBalance(d, "hilton_honors", today, 40'000, at);
    // A second balance for the same programme replaces the first, so three calls leave two
    // records. The negative balance of the third call is stored as 0.
    d = RR::setLoyaltyBalance(d, "hilton_honors", today, 45'000, at);
    d = RR::setLoyaltyBalance(d, "ihg_one_rewards", today, -5, at);
    ASSERT_EQ(d.rewardRedemptions.size(), 2);
    EXPECT_EQ(d.rewardRedemptions[0].miles, std::optional(45'000.0));
    // A loyalty balance belongs to no card; a fixed line id stands in the place of one.
    EXPECT_EQ(d.rewardRedemptions[0].lineId, RR::loyaltyBalanceLineId);
    EXPECT_EQ(d.rewardRedemptions[1].miles, std::optional(0.0));
    EXPECT_EQ(RR::deleteLoyaltyBalance(d, "hilton_honors").rewardRedemptions.size(), 1);

    const QList<RewardRedemption> list{
        redemption("b", RewardRedemptionKind::balance, "hilton_honors", 40'000, QStringLiteral("2025-03-01T10:00:00Z")),
        redemption("m1", RewardRedemptionKind::miles, "hilton_honors", 2'000, QStringLiteral("2025-02-20T09:00:00Z")),
        redemption("m2", RewardRedemptionKind::miles, "hilton_honors", 3'000, QStringLiteral("2025-03-05T12:00:00Z")),
        redemption("m3", RewardRedemptionKind::miles, "hilton_honors", 500, std::nullopt),
        redemption("x", RewardRedemptionKind::miles, "marriott_bonvoy", 9'000, QStringLiteral("2025-03-05T12:00:00Z"))};
    // The count starts from the 40,000 balance and adds miles recorded after it: m2 gives 3,000.
    // m1 is older than the balance, m3 has no creation time and x belongs to another programme.
    EXPECT_EQ(RR::loyaltyBalance(list, "hilton_honors"), 43'000);
    // Without a balance record there is no starting point, so the programme's miles all count,
    // dated or not: 2,000 + 3,000 + 500.
    EXPECT_EQ(RR::loyaltyBalance(list.mid(1), "hilton_honors"), 5'500);
    QList<RewardRedemption> undated = list;
    undated[0].createdAt.reset();
    // A balance without a time cannot rule out older records, so m1 counts too: 40,000 + 2,000 +
    // 3,000. The undated m3 still stays out.
    EXPECT_EQ(RR::loyaltyBalance(undated, "hilton_honors"), 45'000);  // every dated record counts
}

// Points paid at a rate that takes their value past what an amount may be make no credit: the
// document could not keep it. At the bound itself the credit is made.
TEST(RewardRedemptions, APaymentWorthMoreThanAnAmountMayBeMakesNoCredit)
{
    // The bound applies to the value, not to the points. 5e14 at 2 and 1e15 at 1 both reach
    // exactly 1e15 and pass, while 9e14 at 2 makes 1.8e15 and is refused.
    const struct {
        double points, rupiahPerPoint;
        bool credited;
    } cases[] = {{9e14, 2, false}, {5e14, 2, true}, {1e15, 1, true}, {1e15, 1.5, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.points) + " at " + std::to_string(c.rupiahPerPoint));
        const AppData d = cardWithPoints(c.points, c.rupiahPerPoint);
        const AppData paid = payWithPoints(d, c.points);
        EXPECT_EQ(paid.creditLines[1].transactions.size(), d.creditLines[1].transactions.size() + (c.credited ? 1 : 0));
        if (!c.credited) {
            // A refused payment must not spend the points either, so the whole document is
            // compared.
            EXPECT_EQ(paid, d);
        }
    }
}

}  // namespace rewardRedemptionsTest
