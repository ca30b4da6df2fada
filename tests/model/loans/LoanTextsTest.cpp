/*
 * Checks the short texts shown for loans: due badges and statuses, formatted days, rate labels,
 * list subtitles and the "Month x of y" counter. Most tests run a table of inputs against the
 * exact words expected, mostly in English, with Indonesian where the language itself is the point.
 * Day counts, the leaving out of the year and the schedule rows are all read against one fixed
 * clock, and subtitle amounts go through one money display. The counter is tested twice, from real
 * schedule rows and from the loan's amounts alone.
 */
#include "model/loans/LoanTexts.h"

#include "model/loans/MortgageScheduleRows.h"

#include "currency/MoneyText.h"

#include "../TestDocuments.h"

#include <gtest/gtest.h>

namespace loanTextsTest {

using namespace pennrook::model;
using pennrook::locale::AppLanguage;

namespace {

// The expected texts depend on this day: day counts start from 15 June, and 2025 is the year that
// short dates leave out.
const calendar::Clock kClock = calendar::Clock::atDay(QDate(2025, 6, 15), QTimeZone("Asia/Jakarta"));
const pennrook::currency::MoneyDisplay kIdr;  // IDR, no symbol, no decimals

}  // namespace

TEST(LoanTexts, DayKeysDaysAndBadges)
{
    // No days means the key names no day. No badge also covers a day still ahead, which has a
    // status text but nothing to flag.
    struct Case {
        const char* key;
        std::optional<qint64> days;
        std::optional<loans::LoanDueBadge::Kind> badge;
        const char* status;
    };
    const Case cases[] = {
        {"2025-06-14", -1, loans::LoanDueBadge::Kind::overdue, "Overdue"},
        {"2025-06-15", 0, loans::LoanDueBadge::Kind::dueToday, "Due today"},
        {"2025-06-15T23:59:59", 0, loans::LoanDueBadge::Kind::dueToday, "Due today"},  // only the day counts
        {"2025-06-16", 1, std::nullopt, "1d left"},
        {"2026-06-15", 365, std::nullopt, "365d left"},
        {"2025-02-30", std::nullopt, std::nullopt, ""},
        {"soon", std::nullopt, std::nullopt, ""},
        {"", std::nullopt, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const QString key = QString::fromLatin1(c.key);
        EXPECT_EQ(loans::loanDaysUntil(key, kClock), c.days);
        const auto badge = loans::loanDueBadge(key, AppLanguage::en, kClock);
        // Lifting the kind out lets a missing badge and a wrong kind fail in the same comparison.
        EXPECT_EQ(badge ? std::optional(badge->kind) : std::nullopt, c.badge);
        // A badge carries the same words as the status; "1d left" is therefore checked on the
        // status alone.
        if (badge) {
            EXPECT_EQ(badge->text, QString::fromLatin1(c.status));
        }
        EXPECT_EQ(loans::loanDueStatusText(key, AppLanguage::en, kClock), QString::fromLatin1(c.status));
    }
    EXPECT_EQ(loans::loanDueStatusText(QStringLiteral("2025-06-14"), AppLanguage::id, kClock), QStringLiteral("Terlambat"));
}

TEST(LoanTexts, DatesInTheLanguage)
{
    // The year is dropped for a day in the clock's year and kept for any other, here 2024.
    EXPECT_EQ(loans::shortDayKeyText(QStringLiteral("2025-03-05"), AppLanguage::en, kClock), QStringLiteral("Mar 5"));
    EXPECT_EQ(loans::shortDayKeyText(QStringLiteral("2024-03-05"), AppLanguage::en, kClock), QStringLiteral("Mar 5, 2024"));
    EXPECT_EQ(loans::formatDayKey(QStringLiteral("2024-03-05T10:00:00"), QStringLiteral("yMMM"), AppLanguage::en),
              QStringLiteral("Mar 2024"));
    // Asks only that March and May read differently, so the locale's own spelling of month names
    // is not pinned.
    EXPECT_NE(loans::formatDayKey(QStringLiteral("2024-03-05"), QStringLiteral("MMM"), AppLanguage::id),
              loans::formatDayKey(QStringLiteral("2024-05-05"), QStringLiteral("MMM"), AppLanguage::id));
    // A key that names no day comes back whole.
    EXPECT_EQ(loans::formatDayKey(QStringLiteral("2024-13-05 later"), QStringLiteral("yMMMd"), AppLanguage::en),
              QStringLiteral("2024-13-05 later"));

    // k counts months from the start's month, beginning at 0, and may be negative. The day comes
    // from bankDay, not from the start.
    struct DueCase {
        const char* start;
        qint64 bankDay;
        qint64 k;
        const char* due;
    };
    // Day 31 is held to the month's length: one month after January 2024 gives 29 February,
    // thirteen months give 28 February 2025. From November 2024, k = 2 crosses into January 2025
    // and k = -11 goes back to December 2023. A start without a day gives an empty key.
    const DueCase dues[] = {
        {"2024-01-31", 31, 0, "2024-01-31"}, {"2024-01-31", 31, 1, "2024-02-29"}, {"2024-01-31", 31, 13, "2025-02-28"},
        {"2024-11-15", 20, 2, "2025-01-20"}, {"2024-11-15", 20, -11, "2023-12-20"}, {"2024-11", 20, 0, ""},
    };
    for (const DueCase& c : dues) {
        SCOPED_TRACE(c.k);
        MortgageSchedule s;
        s.startDate = QString::fromLatin1(c.start);
        s.bankDueDay = c.bankDay;
        EXPECT_EQ(loans::scheduleDueDayKey(s, c.k), QString::fromLatin1(c.due));
    }
}

TEST(LoanTexts, RateTypesAndListLines)
{
    // The 12 months and the amount of 1 are fillers; the label is chosen from the other three
    // values.
    const auto tier = [](const char* label, double rate, std::optional<MortgageRateType> type) {
        return MortgageSchedulePeriod{QLatin1String(label), 12, rate, 1, type};
    };
    // A stored type wins over the label. Without one, the label is searched regardless of case,
    // "floating" ahead of "fixed", and failing both the rate itself is shown.
    EXPECT_EQ(loans::ratePeriodTypeLabel(tier("Promo", 5, MortgageRateType::floating), AppLanguage::en), QStringLiteral("Floating rate"));
    EXPECT_EQ(loans::ratePeriodTypeLabel(tier("Fixed then FLOATING", 5, std::nullopt), AppLanguage::en), QStringLiteral("Floating rate"));
    EXPECT_EQ(loans::ratePeriodTypeLabel(tier("fixed 3 years", 5, std::nullopt), AppLanguage::en), QStringLiteral("Fixed rate"));
    // The expected rate sits between Unicode isolate marks, which keep the number and its percent
    // sign in order inside right-to-left text.
    EXPECT_EQ(loans::ratePeriodTypeLabel(tier("Promo", 6.25, std::nullopt), AppLanguage::en), QStringLiteral("\u20666.25%\u2069"));
    EXPECT_EQ(loans::ratePeriodTypeLabel(tier("Promo", 7, std::nullopt), AppLanguage::en), QStringLiteral("\u20667%\u2069"));

    Mortgage weekly;
    weekly.bankName = QStringLiteral("BCA");
    weekly.paymentFrequency = MortgagePaymentFrequency::weekly;
    weekly.weeklyInstallment = 250'000;
    weekly.remainingBalance = 1'000'000;
    // For a weekly loan dueDay is a weekday, with 1 for Monday and 7 for Sunday.
    weekly.dueDay = 1;
    EXPECT_EQ(loans::mortgageRowSubtitle(weekly, AppLanguage::en, kIdr, kClock),
              QString::fromUtf8("BCA \u00B7 250,000 \u00B7 Due Monday"));
    weekly.dueDay = 12;  // out of range: held to Sunday
    EXPECT_TRUE(loans::mortgageRowSubtitle(weekly, AppLanguage::en, kIdr, kClock).endsWith(QStringLiteral("Due Sunday")));

    Mortgage monthly;
    monthly.bankName = QStringLiteral("Mandiri");
    monthly.monthlyInstallment = 3'000'000;
    monthly.remainingBalance = 90'000'000;
    monthly.dueDay = 3;
    EXPECT_EQ(loans::mortgageRowSubtitle(monthly, AppLanguage::en, kIdr, kClock),
              QString::fromUtf8("Mandiri \u00B7 3,000,000 / mo \u00B7 Due Day 3"));
    // Once there is a schedule, its bank due day replaces the mortgage's own day 3.
    monthly.schedule = MortgageSchedule{};
    monthly.schedule->bankDueDay = 15;
    EXPECT_TRUE(loans::mortgageRowSubtitle(monthly, AppLanguage::en, kIdr, kClock).endsWith(QStringLiteral("Due Day 15")));

    Installment plan;
    // A provider of "-" counts as none: the subtitle starts with the amount, or with the card's
    // bank and product when a card is given. A real provider goes ahead of the card.
    plan.provider = QStringLiteral("-");
    plan.monthlyInstallment = 1'000'000;
    plan.dueDay = 5;
    EXPECT_EQ(loans::installmentRowSubtitle(plan, nullptr, AppLanguage::en, kIdr),
              QString::fromUtf8("1,000,000 / mo \u00B7 Due Day 5"));
    CreditLine card = testdocs::line(QStringLiteral("card"));
    card.bankName = QStringLiteral("BCA");
    card.productName = QStringLiteral("Everyday");
    EXPECT_EQ(loans::installmentRowSubtitle(plan, &card, AppLanguage::en, kIdr),
              QString::fromUtf8("BCA Everyday \u00B7 1,000,000 / mo \u00B7 Due Day 5"));
    plan.provider = QStringLiteral("Kredivo");
    EXPECT_TRUE(loans::installmentRowSubtitle(plan, &card, AppLanguage::en, kIdr).startsWith(QStringLiteral("Kredivo ")));
}

// The card's counter names the month due next among the schedule's months, the month the detail's
// "Next Payment" names, not the number of months paid.
TEST(LoanTexts, MonthCounterNamesTheMonthDueNext)
{
    struct Case {
        const char* name;
        double remaining;
        std::optional<QString> firstMonth;
        QList<QString> ticked;  // paid weeks
        const char* text;
    };
    const QList<QString> july = {QStringLiteral("2025-07-w1"), QStringLiteral("2025-07-w2"), QStringLiteral("2025-07-w3"),
                                 QStringLiteral("2025-07-w4")};
    // In the second case 3 of 12 million are repaid: July, the fourth month, by its ticks, and
    // April and May by the balance. June is due next, so the counter says 3 where paid months plus
    // one would say 4. With everything paid it stays at 12.
    const Case cases[] = {
        {"two months paid before tracking", 10'000'000, QStringLiteral("2025-04"), {}, "Month 3 of 12"},
        {"a later month ticked, an earlier one still due", 9'000'000, QStringLiteral("2025-04"), july, "Month 3 of 12"},
        {"no first month: the paid months lie before the next due", 1'000'000, std::nullopt, {}, "Month 12 of 12"},
        {"every month paid", 0, QStringLiteral("2025-04"), {}, "Month 12 of 12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Installment i;
        i.totalAmount = 12'000'000;
        i.remainingBalance = c.remaining;
        i.monthlyInstallment = 1'000'000;
        // The balances are whole millions, so the cast cuts nothing off: 10,000,000 gives 10
        // months.
        i.remainingMonths = qint64(c.remaining / 1'000'000);
        i.dueDay = 10;
        i.firstPaymentMonth = c.firstMonth;
        if (!c.ticked.isEmpty()) i.schedulePaidIds = c.ticked;
        const auto rows = loans::installmentMonthlyRows(i, kClock);
        EXPECT_EQ(loans::installmentMonthOfText(i, rows, AppLanguage::en), QString::fromLatin1(c.text));
    }
}

// Without schedule rows the counter falls back on the amounts.
TEST(LoanTexts, MonthCounter)
{
    struct Case {
        double total, remaining, monthly;
        qint64 remainingMonths;
        const char* text;
    };
    // Months paid are (total - remaining) / monthly, rounded, and the length is that plus
    // remainingMonths: 3 + 9 = 12. An installment of 0 gives 0 paid instead of dividing. With
    // 1e-300 the quotient is about 3e306, far beyond a 64-bit integer, so it is held to 1e15 and
    // the 9 months are added.
    const Case cases[] = {
        {12'000'000, 9'000'000, 1'000'000, 9, "Month 3 of 12"},
        {12'000'000, 9'000'000, 0, 9, "Month 0 of 9"},
        {3'000'000, 500'000, 1'000'000, 1, "Month 3 of 4"},  // 2.5 rounds away from zero
        {12'000'000, 9'000'000, 1e-300, 9, "Month 1000000000000000 of 1000000000000009"},
    };
    for (const Case& c : cases) {
        Installment i;
        i.totalAmount = c.total;
        i.remainingBalance = c.remaining;
        i.monthlyInstallment = c.monthly;
        i.remainingMonths = c.remainingMonths;
        EXPECT_EQ(loans::installmentMonthOfText(i, {}, AppLanguage::en), QString::fromLatin1(c.text));
    }
}

}  // namespace loanTextsTest
