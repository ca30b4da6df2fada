#include "model/document/AppData.h"
#include "model/loans/LoanPaymentsOfMonth.h"

#include <gtest/gtest.h>

namespace loanPaymentsOfMonthTest {

using namespace pennrook::model;
using MonthlyRow = loans::MortgageMonthlyRow;

namespace {

const calendar::Clock kLoanToday = calendar::Clock::atDay(QDate(2026, 4, 10));  // a Friday in a 30-day month

MonthlyRow loanMonthRow(qint64 month, const char* date, bool paid)
{
    MonthlyRow r;
    r.id = QStringLiteral("m") + QString::number(month);
    r.month = month;
    r.date = QString::fromLatin1(date);
    r.amount = 1'000;
    r.paid = paid;
    return r;
}

Mortgage loanMortgage(const char* id, qint64 dueDay, MortgagePaymentFrequency frequency = MortgagePaymentFrequency::monthly)
{
    Mortgage m;
    m.id = QString::fromLatin1(id);
    m.propertyName = m.id;
    m.remainingBalance = 1;
    m.monthlyInstallment = 700;
    m.dueDay = dueDay;
    m.paymentFrequency = frequency;
    return m;
}

}  // namespace

// Open and paid loan payments of this month, each case one mortgage with the rows given.
TEST(LoanPaymentsOfMonth, OpenAndPaidItemsOfThisMonth)
{
    using Days = QList<std::pair<QString, qint64>>;  // id, days left
    struct Case {
        const char* what;
        Mortgage mortgage;
        QList<MonthlyRow> rows;
        Days open;
        Days paid;
    };
    Mortgage paidOff = loanMortgage("off", 5);
    paidOff.remainingBalance = 0;
    const Case cases[] = {
        // An unpaid month of an earlier month is the loan's next due, overdue: listed as the
        // loan's page and the upcoming dues show it.
        {"only last month's row unpaid", loanMortgage("late", 5),
         {loanMonthRow(1, "2026-03-05", false), loanMonthRow(2, "2026-04-05", true)}, {{"late", -36}}, {{"late-m2", -5}}},
        {"this month's row open", loanMortgage("open", 5),
         {loanMonthRow(2, "2026-04-05", true), loanMonthRow(3, "2026-04-25", false)}, {{"open", 15}}, {{"open-m2", -5}}},
        {"no rows, due 31 in a 30-day month", loanMortgage("d31", 31), {}, {{"d31", 20}}, {}},
        {"no rows, due day passed", loanMortgage("d5", 5), {}, {}, {}},
        {"no rows, weekly, next weekday this month", loanMortgage("wk", 1, MortgagePaymentFrequency::weekly), {},
         {{"wk", 3}}, {}},
        {"paid off, a row paid ahead of its date", paidOff,
         {loanMonthRow(3, "2026-03-05", true), loanMonthRow(4, "2026-04-20", true), loanMonthRow(5, "2026-05-05", false)},
         {}, {{"off-m4", 10}}},
    };
    const auto idsAndDays = [](const QList<calendar::UpcomingItem>& items) {
        Days out;
        for (const calendar::UpcomingItem& i : items) out.append({i.id, i.daysLeft});
        return out;
    };
    for (const Case& c : cases) {
        AppData doc;
        doc.mortgages = {c.mortgage};
        const loans::LoanRowSources rows{[&](const Mortgage&) { return c.rows; },
                                  [](const Installment&) { return QList<loans::InstallmentMonthlyRow>(); }};
        EXPECT_EQ(idsAndDays(loans::loanDueItemsThisMonth(doc, rows, kLoanToday)), c.open) << c.what;
        EXPECT_EQ(idsAndDays(loans::paidLoanItemsThisMonth(doc, rows, kLoanToday)), c.paid) << c.what;
    }
}

// A month paid only by implication of the plan's balance is no paid payment, and, paid as the
// schedule gives it, no open one either; a row given as unpaid is open. Equal days put mortgages
// before plans.
TEST(LoanPaymentsOfMonth, ImpliedPaidMonthsAndTies)
{
    AppData doc;
    doc.mortgages = {loanMortgage("home", 20)};
    Installment plan;
    plan.id = QStringLiteral("tv");
    plan.name = QStringLiteral("TV");
    plan.remainingBalance = 1;
    doc.installments = {plan};
    loans::InstallmentMonthlyRow implied;
    implied.id = QStringLiteral("m2");
    implied.date = QStringLiteral("2026-04-20");
    implied.amount = 300;
    implied.impliedPaid = true;
    const loans::LoanRowSources rows{[](const Mortgage&) { return QList<MonthlyRow>{loanMonthRow(9, "2026-04-20", false)}; },
                              [&](const Installment&) { return QList<loans::InstallmentMonthlyRow>{implied}; }};
    const QList<calendar::UpcomingItem> open = loans::loanDueItemsThisMonth(doc, rows, kLoanToday);
    ASSERT_EQ(open.size(), 2);
    EXPECT_EQ(open[0].category, "Mortgage");
    EXPECT_EQ(open[1], (calendar::UpcomingItem{"tv", "TV", "Installment", 300, open[1].dueLabel, 10, std::nullopt}));
    implied.paid = true;
    EXPECT_TRUE(loans::paidLoanItemsThisMonth(doc, rows, kLoanToday).isEmpty());
    // As the schedule gives such a month (paid, by implication only): not open either.
    ASSERT_EQ(loans::loanDueItemsThisMonth(doc, rows, kLoanToday).size(), 1);
    EXPECT_EQ(loans::loanDueItemsThisMonth(doc, rows, kLoanToday)[0].id, QStringLiteral("home"));
}

}  // namespace loanPaymentsOfMonthTest
