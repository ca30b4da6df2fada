#include "model/reminders/UpcomingDues.h"

#include "../TestDocuments.h"
#include "locale/DateNames.h"

#include <gtest/gtest.h>

namespace upcomingDuesTest {

using namespace pennrook::model;
using testdocs::line;

namespace {

// Tuesday.
const calendar::Clock kDuesToday = calendar::Clock::atDay(QDate(2026, 3, 10));
const pennrook::currency::FxRates kNoRates;

CreditLine dueLine(const char* id, CreditLineType type, qint64 dueDay)
{
    CreditLine l = line(QString::fromLatin1(id), type);
    l.dueDay = dueDay;
    return l;
}

Bill dueBill(const char* id, BillFrequency frequency, qint64 dueDay, double amount = 100)
{
    Bill b;
    b.id = QString::fromLatin1(id);
    b.name = b.id;
    b.frequency = frequency;
    b.dueDay = dueDay;
    b.amount = amount;
    return b;
}

struct IdAndDays {
    QString id;
    QString category;
    qint64 daysLeft;
    bool operator==(const IdAndDays&) const = default;
    friend std::ostream& operator<<(std::ostream& os, const IdAndDays& d)
    {
        return os << d.id.toStdString() << "/" << d.category.toStdString() << "/" << d.daysLeft;
    }
};

std::vector<IdAndDays> idsAndDays(const QList<calendar::UpcomingItem>& items)
{
    std::vector<IdAndDays> out;
    for (const calendar::UpcomingItem& i : items) out.push_back({i.id, i.category, i.daysLeft});
    return out;
}

// One record of every kind, due on different days and on the same day.
AppData duesDocument()
{
    AppData d;
    CreditLine gold = dueLine("gold", CreditLineType::creditCard, 12);
    gold.annualFee = 750'000;
    gold.annualFeeDueMonth = 3;
    gold.annualFeeDueDay = 12;
    // A shared limit whose first line is a pay-later line; the member due on the 20th comes soonest.
    CreditLine f5 = dueLine("f5", CreditLineType::paylater, 5);
    CreditLine f20 = dueLine("f20", CreditLineType::creditCard, 20);
    CreditLine f25 = dueLine("f25", CreditLineType::creditCard, 25);
    for (CreditLine* l : {&f5, &f20, &f25}) l->sharedLimitGroupId = QStringLiteral("fam");
    CreditLine later = dueLine("later", CreditLineType::paylater, 15);
    later.annualFee = 100;  // pay-later lines have no annual-fee due
    later.annualFeeDueMonth = 3;
    CreditLine debit = dueLine("debit", CreditLineType::debitCard, 1);
    debit.pointsProgram = PointsProgram{};
    debit.pointsProgram->manualExpiryDate = QStringLiteral("2026-03-17");
    debit.pointsProgram->manualExpiryAmount = 12'000;
    CreditLine plat = dueLine("plat", CreditLineType::creditCard, 5);
    plat.statementDay = 15;
    d.creditLines = {gold, f5, f20, f25, later, debit, plat};
    d.sharedLimitGroups = {SharedLimitGroup{QStringLiteral("fam"), QStringLiteral("Family"), 0, std::nullopt}};
    d.bills = {dueBill("water", BillFrequency::monthly, 13, 150'000)};

    Installment phone = testdocs::installment(QStringLiteral("phone"), 3'000'000);
    phone.name = QStringLiteral("Phone");
    phone.totalAmount = 3'000'000;
    phone.monthlyInstallment = 1'000'000;
    phone.remainingMonths = 3;
    phone.dueDay = 5;
    phone.firstPaymentMonth = QStringLiteral("2026-02");
    Installment done = phone;
    done.id = QStringLiteral("done");
    done.remainingBalance = 0;  // paid off: no due whatever its rows say
    d.installments = {phone, done};
    return d;
}

}  // namespace

// Every kind in one list: sorted by days left, equal days keeping the build order (card dues,
// statement closings, points, bills, loans), an annual fee ahead of its card's payment.
TEST(UpcomingDues, OneSortedListOfEveryKind)
{
    const QList<calendar::UpcomingItem> items = reminders::upcomingItems(duesDocument(), kNoRates, kDuesToday);
    EXPECT_EQ(idsAndDays(items), (std::vector<IdAndDays>{
                                     {"phone", "Installment", -33},
                                     {"gold-annual-fee", "credit_card", 2},
                                     {"gold", "credit_card", 2},
                                     {"water", "Bill", 3},
                                     {"later", "paylater", 5},
                                     {"plat-statement-closing", "StatementClosing", 5},
                                     {"debit-points-expiry", "PointsExpiry", 7},
                                     {"fam", "paylater", 10},
                                     {"plat", "credit_card", 26},
                                 }));
    const auto byId = [&](const char* id) {
        for (const calendar::UpcomingItem& i : items)
            if (i.id == QLatin1String(id)) return i;
        ADD_FAILURE() << id;
        return calendar::UpcomingItem{};
    };
    EXPECT_EQ(byId("gold-annual-fee").name, "Bank gold Annual Fee");
    EXPECT_EQ(byId("gold-annual-fee").amount, 750'000);
    EXPECT_EQ(byId("gold-annual-fee").dueLabel, pennrook::locale::formatDayMonth(3, 12));
    EXPECT_EQ(byId("gold").dueLabel, "Day 12");
    EXPECT_EQ(byId("fam").name, "Family");
    EXPECT_EQ(byId("fam").dueLabel, "Day 20") << "the chosen member's due day";
    EXPECT_EQ(byId("debit-points-expiry").amount, 12'000);
    EXPECT_EQ(byId("debit-points-expiry").name, "Bank debit Points Expiring");
    EXPECT_EQ(byId("plat-statement-closing").dueLabel, pennrook::locale::formatDayMonth(3, 15));
    EXPECT_EQ(byId("water").amount, 150'000);
    EXPECT_EQ(byId("phone").amount, 1'000'000);

    EXPECT_TRUE(reminders::upcomingItems(AppData{}, kNoRates, kDuesToday).isEmpty());

    // The payments alone: the same list, in the same order, without the two notices.
    QList<calendar::UpcomingItem> payments = items;
    payments.removeIf([](const calendar::UpcomingItem& i) {
        return i.category == calendar::UpcomingCategory::statementClosing || i.category == calendar::UpcomingCategory::pointsExpiry;
    });
    EXPECT_EQ(reminders::upcomingPayments(duesDocument(), kNoRates, kDuesToday), payments);
    EXPECT_EQ(payments.size(), items.size() - 2);
}

// A paid current statement (the one due next) removes a card's payment but not its annual fee; a
// group follows only its chosen member, so another member left unpaid does not bring the group's
// payment back.
TEST(UpcomingDues, PaidPeriodsAndSharedLimits)
{
    AppData d = duesDocument();
    d.creditLines[0].paidPeriods = QList<QString>{QStringLiteral("2026-03-12")};  // gold: due in two days
    d.creditLines[2].paidPeriods = QList<QString>{QStringLiteral("2026-03-20")};  // f20, the chosen member
    const QList<calendar::UpcomingItem> cards = reminders::cardDueItems(d.creditLines, d.sharedLimitGroups, kNoRates, kDuesToday);
    QStringList ids;
    for (const calendar::UpcomingItem& i : cards) ids.append(i.id);
    EXPECT_EQ(ids, (QStringList{"gold-annual-fee", "later", "plat"}));

    // Without its group record the group takes its first line's name.
    d.creditLines[2].paidPeriods.reset();
    d.sharedLimitGroups.clear();
    const QList<calendar::UpcomingItem> again = reminders::cardDueItems(d.creditLines, d.sharedLimitGroups, kNoRates, kDuesToday);
    ASSERT_EQ(again.size(), 4);
    EXPECT_EQ(again[1].id, "fam");
    EXPECT_EQ(again[1].name, "Bank f5");
}

// Day counts of each kind as today moves: a card statement paid ahead of its due day, statement
// closings that belong to the next payment, expiring points, and bills of each frequency.
TEST(UpcomingDues, DayCountsAsTodayMoves)
{
    CreditLine card20 = dueLine("c20", CreditLineType::creditCard, 20);
    card20.paidPeriods = QList<QString>{QStringLiteral("2026-03-20")};
    // Marked for the statement that fell due last month: it says nothing of the one due now.
    CreditLine lastMonth20 = card20;
    lastMonth20.paidPeriods = QList<QString>{QStringLiteral("2026-02-20")};
    CreditLine stmt25 = dueLine("s25", CreditLineType::creditCard, 10);
    stmt25.statementDay = 25;
    CreditLine stmt5 = dueLine("s5", CreditLineType::creditCard, 20);
    stmt5.statementDay = 5;
    CreditLine points = dueLine("pts", CreditLineType::creditCard, 1);
    points.pointsProgram = PointsProgram{};
    points.pointsProgram->manualExpiryDate = QStringLiteral("2026-03-10");
    Bill monthly31 = dueBill("m31", BillFrequency::monthly, 31);
    Bill monthly5 = dueBill("m5", BillFrequency::monthly, 5);
    Bill paid5 = monthly5;
    paid5.paidPeriods = QList<QString>{QStringLiteral("2026-03-05")};
    Bill weekly = dueBill("w1", BillFrequency::weekly, 1);

    const auto cardDays = [&](const CreditLine& l, QDate today) -> std::optional<qint64> {
        const auto items = reminders::cardDueItems({l}, {}, kNoRates, calendar::Clock::atDay(today));
        return items.isEmpty() ? std::nullopt : std::optional(items[0].daysLeft);
    };
    const auto statementDays = [&](const CreditLine& l, QDate today) -> std::optional<qint64> {
        const auto item = reminders::statementClosingItem(l, {l}, kNoRates, calendar::Clock::atDay(today));
        return item ? std::optional(item->daysLeft) : std::nullopt;
    };
    const auto pointsDays = [&](QDate today) -> std::optional<qint64> {
        const auto item = reminders::pointsExpiryItem(points, calendar::Clock::atDay(today));
        return item ? std::optional(item->daysLeft) : std::nullopt;
    };
    const auto billDays = [&](const Bill& b, QDate today) -> std::optional<qint64> {
        const auto items = reminders::billDueItems({b}, calendar::Clock::atDay(today));
        return items.isEmpty() ? std::nullopt : std::optional(items[0].daysLeft);
    };
    struct Case {
        const char* what;
        std::function<std::optional<qint64>()> days;
        std::optional<qint64> expected;
    };
    const Case cases[] = {
        {"card paid for the 20th, on the 1st", [&] { return cardDays(card20, {2026, 3, 1}); }, std::nullopt},
        {"... on the 19th", [&] { return cardDays(card20, {2026, 3, 19}); }, std::nullopt},
        {"... on the 20th, its due day", [&] { return cardDays(card20, {2026, 3, 20}); }, std::nullopt},
        {"... on the 21st the next statement is due", [&] { return cardDays(card20, {2026, 3, 21}); }, 30},
        {"card paid for last month's 20th, on the 1st", [&] { return cardDays(lastMonth20, {2026, 3, 1}); }, 19},
        {"statement 25 / due 10, on the 20th", [&] { return statementDays(stmt25, {2026, 3, 20}); }, 5},
        {"... on the 26th", [&] { return statementDays(stmt25, {2026, 3, 26}); }, std::nullopt},
        {"... on the 10th of next month", [&] { return statementDays(stmt25, {2026, 4, 10}); }, std::nullopt},
        {"... on the 11th of next month", [&] { return statementDays(stmt25, {2026, 4, 11}); }, 14},
        {"statement 5 / due 20, on the 3rd", [&] { return statementDays(stmt5, {2026, 3, 3}); }, 2},
        {"... on the 10th", [&] { return statementDays(stmt5, {2026, 3, 10}); }, std::nullopt},
        {"... on the 21st", [&] { return statementDays(stmt5, {2026, 3, 21}); }, 15},
        {"points expiring today", [&] { return pointsDays({2026, 3, 10}); }, 0},
        {"points expired yesterday", [&] { return pointsDays({2026, 3, 11}); }, std::nullopt},
        {"bill due 31st in a 30-day month", [&] { return billDays(monthly31, {2026, 4, 10}); }, 20},
        // Unpaid past its day, a bill is overdue until its period ends, as the bills page says.
        {"bill due 5th, unpaid, on the 10th", [&] { return billDays(monthly5, {2026, 3, 10}); }, -5},
        {"... paid for this period", [&] { return billDays(paid5, {2026, 3, 10}); }, std::nullopt},
        {"weekly bill due Monday, on a Monday", [&] { return billDays(weekly, {2026, 3, 9}); }, 0},
        {"... on a Tuesday, still unpaid", [&] { return billDays(weekly, {2026, 3, 10}); }, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(c.days(), c.expected) << c.what;
}

// Loans: the first unpaid schedule row, overdue when its month passed; a loan without rows counts
// to its next due day; a paid-off loan gives nothing.
TEST(UpcomingDues, LoanItems)
{
    Mortgage home;
    home.id = QStringLiteral("home");
    home.propertyName = QStringLiteral("Home");
    home.remainingBalance = 100;
    home.monthlyInstallment = 5'000;
    home.dueDay = 31;
    const calendar::UpcomingItem unscheduled = *reminders::mortgageDueItem(home, calendar::Clock::atDay(QDate(2026, 4, 10)));
    EXPECT_EQ(unscheduled.daysLeft, 20);
    EXPECT_EQ(unscheduled.dueLabel, "Day 31");
    EXPECT_EQ(unscheduled.category, "Mortgage");

    home.paymentFrequency = MortgagePaymentFrequency::weekly;
    home.dueDay = 1;
    EXPECT_EQ(reminders::mortgageDueItem(home, kDuesToday)->daysLeft, 6);
    EXPECT_EQ(reminders::mortgageDueItem(home, kDuesToday)->dueLabel, "Every Monday");

    AppData d;
    home.remainingBalance = 0;
    d.mortgages = {home};
    EXPECT_TRUE(reminders::upcomingItems(d, kNoRates, kDuesToday).isEmpty());
}

}  // namespace upcomingDuesTest
