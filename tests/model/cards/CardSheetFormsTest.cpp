/*
 * Checks how the card sheets turn stored figures into editable text and turn that text back into
 * values to save. The text may be rounded, so the forms must tell an untouched field from a typed
 * one. Parsing comes first, then the single-total form, then the limit form with its optional
 * points and cashback, and last the lookup of the paying card.
 */
#include "model/cards/CardSheetForms.h"
#include "model/TestDocuments.h"

#include <gtest/gtest.h>

namespace cardSheetFormsTest {

using namespace pennrook::model;
using namespace pennrook::model::cards;

TEST(CardSheetForms, PointsAreAPlainNumberNeverBelowZero)
{
    // An empty optional means the text is refused, which differs from reading zero. Repeated dots
    // pass as grouping when three digits follow each, so "1.250.000" is 1,250,000 while "1.2.3" is
    // refused.
    const std::pair<const char*, std::optional<double>> points[] = {
        {"1.5", 1.5}, {"1,250", 1250}, {"12,345.5", 12345.5}, {"-3", std::nullopt}, {"0x10", std::nullopt},
        {"inf", std::nullopt}, {"", std::nullopt}, {"-", std::nullopt}, {"1.2.3", std::nullopt}, {"1.250.000", 1'250'000},
    };
    for (const auto& [text, expected] : points) EXPECT_EQ(readPlainNumber(QLatin1String(text), pointsRule()), expected) << text;

    // The typed amount is divided by the rate in the second argument: 100 at 0.5 gives 200. A
    // well-formed number can still be refused for its size, as the last case shows.
    const auto dollars = pennrook::locale::AmountRule::nonNegative(2);
    EXPECT_EQ(readAmount(QStringLiteral("1,500,000.50"), 1, dollars), 1500000.5);
    EXPECT_EQ(readAmount(QStringLiteral("100"), 0.5, dollars), 200);
    EXPECT_EQ(readAmount(QStringLiteral("0x10"), 1, dollars), std::nullopt);
    EXPECT_EQ(readAmount(QStringLiteral("2,000,000,000,000,000"), 1, dollars), std::nullopt);
}

TEST(CardSheetForms, AnUntouchedTotalSavesTheExactStoredValue)
{
    // In the last case 1,000,000.004 / 16,000 is shown as 62.5, which would read back as 1,000,000
    // and lose the 0.004.
    const struct {
        TotalKind kind;
        double total;
        double rate;
        const char* text;
    } cases[] = {
        {TotalKind::points, 12345.5, 1, "12,345.5"},
        {TotalKind::signedMoney, -75000, 1, "-75,000"},
        {TotalKind::money, 1234.5678, 1, "1,234.57"},
        {TotalKind::signedMoney, 1'000'000.004, 1.0 / 16000, "62.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TotalForm f = TotalForm::open(c.kind, c.total, c.rate);
        EXPECT_EQ(f.text, QLatin1String(c.text));
        EXPECT_EQ(f.valueToSave(), c.total);  // not the rounded text read back
    }

    TotalForm balance = TotalForm::open(TotalKind::signedMoney, -75000, 1);
    balance.text = QStringLiteral("-80,000");
    EXPECT_EQ(balance.valueToSave(), -80000);
    // Cleared text gives no value at all, whereas a typed "0" is a real total of zero.
    balance.text.clear();
    EXPECT_FALSE(balance.valueToSave());
    balance.text = QStringLiteral("0");
    EXPECT_EQ(balance.valueToSave(), 0);

    TotalForm points = TotalForm::open(TotalKind::points, 0, 1);
    points.text = QStringLiteral("1.5");
    EXPECT_EQ(points.valueToSave(), 1.5);
}

TEST(CardSheetForms, TheRemainingLimitFollowsTheTotalUntilTyped)
{
    // The first two arguments are the used amount and the total, so the remaining limit opens at
    // 10,000,000 - 3,500,000 = 6,500,000.
    LimitForm f = LimitForm::open(3'500'000, 10'000'000, 1, std::nullopt, std::nullopt, 1);
    EXPECT_EQ(f.totalText, QStringLiteral("10,000,000"));
    EXPECT_EQ(f.remainingText, QStringLiteral("6,500,000"));
    auto untouched = f.toSave();
    ASSERT_TRUE(untouched);
    EXPECT_EQ(untouched->total, 10'000'000);
    EXPECT_EQ(untouched->remaining, 6'500'000);
    EXPECT_FALSE(untouched->points || untouched->cashback);

    f.setTotalText(QStringLiteral("20,000,000"));
    EXPECT_EQ(f.remainingText, QStringLiteral("16,500,000"));
    f.setRemainingText(QStringLiteral("17,000,000"));
    // The fraction is the used share by the typed figures: (20,000,000 - 17,000,000) / 20,000,000
    // = 0.15.
    EXPECT_DOUBLE_EQ(f.fraction(), 0.15);
    auto typed = f.toSave();
    EXPECT_EQ(typed->total, 20'000'000);
    EXPECT_EQ(typed->remaining, 17'000'000);

    // The used amount from opening still counts here: 21,000,000 - 3,500,000 = 17,500,000. The
    // 3,000,000 implied by the typed remaining is dropped.
    f.setTotalText(QStringLiteral("21,000,000"));  // the total takes the remaining back
    EXPECT_EQ(f.remainingText, QStringLiteral("17,500,000"));
    EXPECT_EQ(f.toSave()->remaining, 17'500'000);

    // A negative remaining would put the share above 1, and one larger than the total would put it
    // below 0; both are clamped. A zero total gives 0 instead of a division by zero.
    f.setRemainingText(QStringLiteral("-1,000"));
    EXPECT_DOUBLE_EQ(f.fraction(), 1);
    f.setRemainingText(QStringLiteral("30,000,000"));
    EXPECT_DOUBLE_EQ(f.fraction(), 0);
    f.setTotalText(QStringLiteral("0"));
    EXPECT_DOUBLE_EQ(f.fraction(), 0);
    f.setTotalText(QStringLiteral("abc"));
    EXPECT_FALSE(f.canSave());
}

TEST(CardSheetForms, PointsAndCashbackAreSentOnlyWhenChanged)
{
    LimitForm f = LimitForm::open(0, 1'000, 1, 12'500, 40'000, 1);
    f.showsPoints = true;
    EXPECT_FALSE(f.toSave()->points);  // shown but unchanged
    f.pointsText = QStringLiteral("13,000.5");
    EXPECT_EQ(f.toSave()->points, 13000.5);
    // Removing the points discards the typed 13,000.5 and restores the opening text, so the save
    // again carries no points.
    f.removePoints();
    EXPECT_EQ(f.pointsText, QStringLiteral("12,500"));
    EXPECT_FALSE(f.toSave()->points);

    // Once cashback is shown, unreadable text in it blocks the whole form, even though the total
    // is still valid.
    f.showsCashback = true;
    f.cashbackText = QStringLiteral("x");
    EXPECT_FALSE(f.canSave());
    f.cashbackText = QStringLiteral("50,000");
    EXPECT_EQ(f.toSave()->cashback, 50'000);
}

TEST(CardSheetForms, ThePayingCardIsTheRememberedOneWhileItExists)
{
    const QList<CreditLine> debit{testdocs::line(QStringLiteral("a"), CreditLineType::debitCard),
                                  testdocs::line(QStringLiteral("b"), CreditLineType::debitCard)};
    EXPECT_EQ(payingCard(QStringLiteral("b"), debit)->id, QStringLiteral("b"));
    // An id that matches no card gives an empty result, with no fallback to the first card in the
    // list.
    for (const char* source : {"other", "", "deleted"}) EXPECT_FALSE(payingCard(QLatin1String(source), debit));
}

}  // namespace cardSheetFormsTest
