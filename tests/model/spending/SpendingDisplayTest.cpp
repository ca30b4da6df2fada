// The merged spending list: manual entries and card charges net of reimbursement, newest first.

#include "model/spending/SpendingDisplay.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace spendingDisplayTest {

using namespace pennrook::model;

TEST(SpendingDisplay, MergesEntriesAndQualifyingChargesNewestFirst)
{
    AppData d;
    SpendingEntry lunch;
    lunch.id = QStringLiteral("m1");
    lunch.category = QStringLiteral("dining");
    lunch.amount = 100'000;
    lunch.reimbursedAmount = 30'000;
    lunch.date = QStringLiteral("2025-03-02");
    d.spendingEntries = {lunch};

    CreditLine card;
    card.id = QStringLiteral("L");
    card.bankName = QStringLiteral("BCA");
    const auto charge = [](const char* id, const char* date, double amount, std::optional<QString> category) {
        Transaction t;
        t.id = QString::fromUtf8(id);
        t.date = QString::fromUtf8(date);
        t.amount = amount;
        t.category = std::move(category);
        return t;
    };
    Transaction shared = charge("t1", "2025-03-02", 100'000, QStringLiteral("dining"));
    shared.reimbursedAmount = 30'000;
    Transaction refundedTooMuch = charge("t2", "2025-03-03", 100'000, QStringLiteral("dining"));
    refundedTooMuch.reimbursedAmount = 150'000;
    card.transactions = {shared, refundedTooMuch, charge("pay", "2025-03-04", 500'000, QStringLiteral("credit_card_payment")),
                         charge("refund", "2025-03-04", -20'000, QStringLiteral("dining")),
                         charge("nocat", "2025-03-04", 20'000, std::nullopt)};
    d.creditLines = {card};

    const pennrook::currency::FxRates rates;  // main IDR: every factor is 1
    const auto rows = spending::displayEntries(d, rates);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].id(), QStringLiteral("card-L-t2"));
    EXPECT_DOUBLE_EQ(rows[0].amount, 0);
    EXPECT_EQ(rows[1].id(), QStringLiteral("m1"));  // same day: the manual row first
    EXPECT_DOUBLE_EQ(rows[1].amount, 100'000);    // a manual entry is not netted
    EXPECT_EQ(rows[2].id(), QStringLiteral("card-L-t1"));
    EXPECT_DOUBLE_EQ(rows[2].amount, 70'000);
    EXPECT_EQ(rows[2].reimbursedAmount, 30'000);
    EXPECT_EQ(rows[2].source().name, QStringLiteral("BCA"));

    ExcludedCategories excluded{{QStringLiteral("dining")}, {}};
    EXPECT_TRUE(spending::countedEntries(rows, excluded).isEmpty());
    EXPECT_EQ(spending::countedEntries(rows, std::nullopt).size(), 3);
}

TEST(SpendingDisplay, RateFactorShowsTheRecordsWorthAtTodaysRate)
{
    pennrook::currency::FxRates rates;
    EXPECT_DOUBLE_EQ(spending::rateFactor(u"2025-03-01", rates, 155'000), 1);
    rates.main = QStringLiteral("USD");
    rates.today = {{QStringLiteral("USD"), 16'000}};
    rates.todayDate = QStringLiteral("2025-03-10");
    rates.days = {{QStringLiteral("USD"), {{QStringLiteral("2025-03-01"), 15'500}}}};
    // Recorded as 10 USD at 15,500: worth 160,000 today.
    EXPECT_DOUBLE_EQ(spending::rateFactor(u"2025-03-01", rates, 155'000) * 155'000, 160'000);
    // A record that carries its own amount in the main currency.
    EXPECT_DOUBLE_EQ(spending::rateFactor(u"2025-03-01", rates, 155'000, 10) * 155'000, 160'000);
}

TEST(SpendingDisplay, RowsCarryTheirDayOnlyForAPlainCalendarDate)
{
    const pennrook::currency::FxRates dayRates;
    CreditLine card;
    card.id = QStringLiteral("L");
    struct Case {
        const char* date;
        qint64 julianDay;
    };
    const Case cases[] = {
        {"2025-03-02", QDate(2025, 3, 2).toJulianDay()},
        {"2024-02-29", QDate(2024, 2, 29).toJulianDay()},
        {"2025-02-29", 0},  // no such day
        {"2025-13-01", 0},
        {"2025-03-02T10:00:00Z", 0},  // read from its text by those who need it
        {"2025-3-2", 0},
        {"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        SpendingEntry entry;
        entry.id = QStringLiteral("e");
        entry.amount = 1;
        entry.date = QString::fromUtf8(c.date);
        EXPECT_EQ(spending::entryRow(entry, dayRates).julianDay(), c.julianDay);
        Transaction charge;
        charge.id = QStringLiteral("t");
        charge.amount = 1;
        charge.date = QString::fromUtf8(c.date);
        EXPECT_EQ(spending::chargeRow(charge, card, dayRates).julianDay(), c.julianDay);
    }
}

// The rows of some days are the whole list's rows of the type on those days, in its order, and
// those whose date is no plain day; with a bound that is no day, every row of the type.
TEST(SpendingDisplay, TheRowsOfSomeDaysAreTheListsRowsOnThem)
{
    AppData d;
    const auto entry = [](const char* id, const char* date, SpendingType type, const char* createdAt = nullptr) {
        SpendingEntry e;
        e.id = QString::fromUtf8(id);
        e.type = type;
        e.category = QStringLiteral("dining");
        e.amount = 1'000;
        e.date = QString::fromUtf8(date);
        if (createdAt) e.createdAt = QString::fromUtf8(createdAt);
        return e;
    };
    d.spendingEntries = {entry("before", "2025-01-31", SpendingType::expense),
                         entry("first", "2025-02-01", SpendingType::expense, "2025-02-01T09:00:00Z"),
                         entry("income", "2025-02-10", SpendingType::income),
                         entry("odd", "2025-2-5", SpendingType::expense),
                         entry("noDay", "2025-02-30", SpendingType::expense),
                         entry("last", "2025-03-31", SpendingType::expense),
                         entry("after", "2025-04-01", SpendingType::expense)};
    CreditLine card;
    card.id = QStringLiteral("L");
    const auto charge = [](const char* id, const char* date, const char* createdAt = nullptr) {
        Transaction t;
        t.id = QString::fromUtf8(id);
        t.date = QString::fromUtf8(date);
        t.amount = 5'000;
        t.category = QStringLiteral("dining");
        if (createdAt) t.createdAt = QString::fromUtf8(createdAt);
        return t;
    };
    card.transactions = {charge("c-after", "2025-04-02"), charge("c-first", "2025-02-01", "2025-02-01T10:00:00Z"),
                         charge("c-mid", "2025-03-01"), charge("c-before", "2024-12-31")};
    d.creditLines = {card};

    const pennrook::currency::FxRates rates;
    const auto all = spending::displayEntries(d, rates);
    const auto idsOf = [](const QList<spending::SpendingDisplayEntry>& rows) {
        QStringList ids;
        for (const auto& row : rows) ids.append(row.id());
        return ids;
    };
    const struct {
        const char* name;
        spending::DisplayDays days;
        QStringList ids;
    } cases[] = {
        {"expenses of February and March",
         {QStringLiteral("2025-02-01"), QStringLiteral("2025-03-31"), SpendingType::expense},
         {"last", "card-L-c-mid", "card-L-c-first", "first", "odd", "noDay"}},
        {"income", {QStringLiteral("2025-02-01"), QStringLiteral("2025-03-31"), SpendingType::income}, {"income"}},
        {"a bound that is no day", {QStringLiteral("2025-02"), QStringLiteral("2025-03-31"), SpendingType::expense}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto rows = spending::displayEntries(d, rates, c.days);
        QList<spending::SpendingDisplayEntry> expected;
        for (const auto& row : all)
            if (row.type == c.days.type && (c.ids.isEmpty() || c.ids.contains(row.id()))) expected.append(row);
        EXPECT_EQ(rows, expected);
        if (!c.ids.isEmpty()) {
            QStringList sorted = idsOf(rows);
            QStringList wanted = c.ids;
            std::sort(sorted.begin(), sorted.end());
            std::sort(wanted.begin(), wanted.end());
            EXPECT_EQ(sorted, wanted);
        }
    }
}

}  // namespace spendingDisplayTest
