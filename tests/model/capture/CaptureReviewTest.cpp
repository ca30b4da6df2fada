#include "model/capture/CaptureReview.h"

#include "locale/LanguageStore.h"

#include <gtest/gtest.h>

namespace captureReviewTest {

using namespace pennrook::model;
namespace CR = pennrook::model::capture;
using pennrook::locale::AppLanguage;
using pennrook::locale::LanguageStore;

namespace {

capture::CapturedTransaction reviewCapture(SpendingType kind, std::optional<double> amount, std::optional<QString> lineId,
                                  std::optional<QString> category)
{
    capture::CapturedTransaction c;
    c.id = QStringLiteral("R1");
    c.source = capture::CaptureSource::bankSMS;
    c.kind = kind;
    c.amount = amount;
    c.lineId = std::move(lineId);
    c.category = std::move(category);
    return c;
}

struct EnglishTexts {
    EnglishTexts() { LanguageStore::shared().setLanguage(AppLanguage::en); }
};

}  // namespace

TEST(CaptureReview, ReadinessNeedsAPositiveAmountAndACardOrACategory)
{
    const std::optional<QString> card = QStringLiteral("bca");
    const std::optional<QString> food = QStringLiteral("food");
    struct Case {
        SpendingType kind;
        std::optional<double> amount;
        std::optional<QString> lineId, category;
        bool ready;
    } cases[] = {
        {SpendingType::expense, 50'000, card, std::nullopt, true},
        {SpendingType::expense, 50'000, std::nullopt, food, true},
        {SpendingType::income, 50'000, card, std::nullopt, true},  // the kind plays no part
        {SpendingType::expense, 50'000, std::nullopt, std::nullopt, false},
        {SpendingType::expense, 0, card, food, false},
        {SpendingType::expense, -5, card, food, false},
        {SpendingType::expense, std::nan(""), card, food, false},
        {SpendingType::expense, std::nullopt, card, food, false},
        // Beyond the bound of every typed amount: no form would take it, so neither does the inbox.
        {SpendingType::expense, 1e15, card, food, true},
        {SpendingType::expense, 1e18, card, food, false},
        {SpendingType::expense, HUGE_VAL, card, food, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CR::isReady(reviewCapture(c.kind, c.amount, c.lineId, c.category)), c.ready)
            << c.amount.value_or(-1) << " " << c.lineId.value_or(QString()).toStdString();
}

TEST(CaptureReview, TypedAmountsReadByTheOneReadingAndNothingElse)
{
    EXPECT_EQ(CR::amountFromText(QStringLiteral("1,250.50")), 1250.5);
    EXPECT_EQ(CR::amountFromText(QStringLiteral("150000")), 150000.0);
    EXPECT_EQ(CR::amountFromText(QStringLiteral("1.250.000")), 1250000.0);
    EXPECT_EQ(CR::amountFromText(QStringLiteral(" 12")), 12.0);  // blanks around the number aside
    EXPECT_EQ(CR::amountFromText(QStringLiteral("0")), 0.0);
    EXPECT_EQ(CR::amountFromText(QStringLiteral("-20")), -20.0);
    for (const char* refused : {"", "12 500", "1,5", "12,50", "1e5", "Rp 5", "1.2.3", "inf", "nan", ",", "0x10"})
        EXPECT_FALSE(CR::amountFromText(QString::fromLatin1(refused))) << refused;
    EXPECT_EQ(CR::amountInputText(12345.5), QStringLiteral("12,345.5"));
    EXPECT_EQ(CR::amountInputText(std::nullopt), QString());
}

TEST(CaptureReview, SavingNeedsAnAmountAndACategoryUnlessAnExpenseHasACard)
{
    const auto expenseWithCard = reviewCapture(SpendingType::expense, 1, QStringLiteral("bca"), std::nullopt);
    const auto incomeWithCard = reviewCapture(SpendingType::income, 1, QStringLiteral("bca"), std::nullopt);
    const auto cashWithCategory = reviewCapture(SpendingType::expense, 1, std::nullopt, QStringLiteral("food"));
    EXPECT_TRUE(CR::canSave(expenseWithCard, QStringLiteral("1,250.50")));
    EXPECT_FALSE(CR::asksForCategory(expenseWithCard));
    EXPECT_FALSE(CR::canSave(incomeWithCard, QStringLiteral("1,250.50")));
    EXPECT_TRUE(CR::asksForCategory(incomeWithCard));
    EXPECT_TRUE(CR::canSave(cashWithCategory, QStringLiteral("10")));
    for (const char* amount : {"0", "-10", "1 0", "", "1,000,000,000,000,001"})
        EXPECT_FALSE(CR::canSave(expenseWithCard, QString::fromLatin1(amount))) << amount;
    // Each refusal of a typed amount says why; nothing typed yet, or an amount that reads, says nothing.
    EXPECT_EQ(CR::amountProblem(QStringLiteral("1,000,000,000,000,001")),
              pennrook::locale::amountIssueText(pennrook::locale::AmountIssue::tooLarge));
    EXPECT_EQ(CR::amountProblem(QStringLiteral("0")), pennrook::locale::amountIssueText(pennrook::locale::AmountIssue::zero));
    EXPECT_EQ(CR::amountProblem(QString()), std::nullopt);
    EXPECT_EQ(CR::amountProblem(QStringLiteral("1,250.50")), std::nullopt);
}

TEST(CaptureReview, QrisAccountNumbersReadAsAPaymentEverythingElseAsWritten)
{
    EnglishTexts english;
    for (const QString& account : {QStringLiteral("PAN: 9360 0912 3456 7890"), QStringLiteral("Merchant PAN 936 009 123"),
                                   QStringLiteral("customerpan:1234\u2026"), QStringLiteral("  pan 12-34.56  ")}) {
        capture::CapturedTransaction c = reviewCapture(SpendingType::expense, 1, std::nullopt, std::nullopt);
        c.description = account;
        EXPECT_EQ(CR::displayTitle(c), QStringLiteral("QRIS payment")) << account.toStdString();
        EXPECT_EQ(CR::replacingQrisDescription(c).description, QStringLiteral("QRIS payment"));
    }
    for (const QString& text : {QStringLiteral("pan"), QStringLiteral("PAN 1234 Jakarta"), QStringLiteral("Panin 123"),
                                QStringLiteral("Toko PAN 123"), QStringLiteral(" Kopi Kenangan ")}) {
        capture::CapturedTransaction c = reviewCapture(SpendingType::expense, 1, std::nullopt, std::nullopt);
        c.description = text;
        EXPECT_EQ(CR::displayTitle(c), text.trimmed()) << text.toStdString();
        EXPECT_EQ(CR::replacingQrisDescription(c).description, text);
    }
    capture::CapturedTransaction blank = reviewCapture(SpendingType::expense, 1, std::nullopt, std::nullopt);
    blank.description = QStringLiteral("   ");
    EXPECT_EQ(CR::displayTitle(blank), QStringLiteral("Bank SMS"));
    EXPECT_EQ(CR::replacingQrisDescription(blank).description, QStringLiteral("   "));
}

TEST(CaptureReview, TimeLabelsNameTodayYesterdayOrTheDayInTheViewersZone)
{
    EnglishTexts english;
    const QTimeZone jakarta(7 * 3600);
    const auto seenOn = [&](int day, int hour = 22) { return QDateTime(QDate(2025, 3, day), QTime(hour, 0), jakarta); };
    EXPECT_EQ(CR::timeLabel(QStringLiteral("2025-03-05T14:07:09Z"), seenOn(5), jakarta, AppLanguage::en), QStringLiteral("Today 21:07"));
    EXPECT_EQ(CR::timeLabel(QStringLiteral("2025-03-05T14:07:09.250Z"), seenOn(5), jakarta, AppLanguage::en), QStringLiteral("Today 21:07"));
    EXPECT_EQ(CR::timeLabel(QStringLiteral("2025-03-05T14:07:09Z"), seenOn(6), jakarta, AppLanguage::en), QStringLiteral("Yesterday 21:07"));
    EXPECT_EQ(CR::timeLabel(QStringLiteral("2025-03-05T14:07:09Z"), seenOn(9), jakarta, AppLanguage::en), QStringLiteral("5 Mar 21:07"));
    // Five past midnight local time is still today, not yesterday in UTC.
    EXPECT_EQ(CR::timeLabel(QStringLiteral("2025-03-04T17:05:00Z"), seenOn(5, 9), jakarta, AppLanguage::en), QStringLiteral("Today 00:05"));
    EXPECT_EQ(CR::timeLabel(QStringLiteral("2025-03-05 14:07"), seenOn(5), jakarta, AppLanguage::en), QString());
    EXPECT_EQ(CR::timeLabel(QStringLiteral("yesterday"), seenOn(5), jakarta, AppLanguage::en), QString());
}

}  // namespace captureReviewTest
