// A loan's next due, and an unpaid bill's, read the same on every page that shows them: the loan's
// own page (its first unpaid row) or the bills page's status, the bills page's list and badge, the
// upcoming dues (Due soon, which keeps the items within a week), the payments the widget is
// written from, the due reminders and net worth.

#include "model/loans/LoanNextDue.h"

#include "../reminders/ReminderTestSupport.h"
#include "model/assets/NetWorth.h"
#include "model/bills/BillStatus.h"
#include "model/bills/BillsHistory.h"
#include "model/bills/BillsDue.h"
#include "model/bills/BillsLoanPayment.h"
#include "model/calendar/DueDates.h"
#include "model/loans/MortgageChanges.h"
#include "model/loans/MortgageDetailFigures.h"
#include "model/reminders/DueReminders.h"

#include <gtest/gtest.h>

#include <functional>

namespace loanNextDueTest {

using namespace pennrook::model;
using namespace remindertest;

namespace {

// The 2nd of January 2027, noon: the 5th of January is three days ahead.
const calendar::Clock kToday = clockAt(QDate(2027, 1, 2), 12);

// A mortgage of 5,000,000 a month without interest, due on the 5th, its schedule entered today as
// beginning in March 2021, with `remaining` typed as owed today.
AppData mortgageEnteredToday(double original, double remaining)
{
    Mortgage m;
    m.id = QStringLiteral("home");
    m.propertyName = QStringLiteral("Home");
    m.originalLoan = original;
    m.remainingBalance = remaining;
    m.monthlyInstallment = 5'000'000;
    m.tenorMonths = 240;
    m.dueDay = 5;
    AppData d;
    d.mortgages = {m};
    const loans::MortgageContext context{QStringLiteral("2027-01-02T12:00:00Z"), {}, kToday};
    const auto saved = loans::savingMortgageSchedule(d, m.id, QStringLiteral("2021-03-05"), 5,
                                                     {{QStringLiteral("Fixed"), 240, 0, 5'000'000, MortgageRateType::fixed}}, context);
    EXPECT_TRUE(saved);
    return saved.value_or(d);
}

AppData phoneBill(qint64 dueDay, bool paid)
{
    Bill b;
    b.id = QStringLiteral("phone");
    b.name = QStringLiteral("Phone");
    b.amount = 300'000;
    b.dueDay = dueDay;
    if (paid) b.paidPeriods = QList<QString>{QStringLiteral("2027-01-%1").arg(dueDay, 2, 10, QLatin1Char('0'))};
    AppData d;
    d.bills = {b};
    return d;
}

// What Bills' history (its total paid) counts of the mortgage.
double mortgagePaidInHistory(const AppData& doc)
{
    const loans::LoanRowSources sources{[](const Mortgage& m) { return loans::mortgageMonthlyRows(m, kToday); },
                                        [](const Installment& i) { return loans::installmentMonthlyRows(i, kToday); }};
    const bills::BillBrandLookup noBrands{[](const QString&) -> const bills::BillBrand* { return nullptr; },
                                          [](const QString&) { return false; }};
    double sum = 0;
    for (const auto& r : bills::billsHistoryRecords(doc, true, sources, {}, noBrands))
        if (r.category == QLatin1String("Mortgage")) sum += r.amount;
    return sum;
}

QString dayOf(qint64 daysLeft) { return calendar::dayKey(calendar::addingDays(kToday.today(), daysLeft)); }

}  // namespace

TEST(LoanNextDue, EveryPlaceShowsTheSameDue)
{
    struct Case {
        const char* name;
        std::function<AppData()> document;
        const char* id;
        const char* due;         // the due every place shows, "" for none
        qint64 daysLeft;         // negative: overdue
        const char* reminderAt;  // the due reminder's moment, "" for none
        int overdueBadge;        // the bills badge
        double debt;             // what net worth counts of the loan
    };
    const Case cases[] = {
        // 70 months due before today count as paid, the balance typed stays what is owed.
        {"a mortgage entered years in", [] { return mortgageEnteredToday(800'000'000, 400'000'000); }, "home", "2027-01-05", 3,
         "2027-01-04T09:00:00Z", 0, 400'000'000},
        // Nothing repaid of what was lent: its first month, years ago, is overdue everywhere, and
        // reminded of the next morning.
        {"a mortgage that owes all it was lent", [] { return mortgageEnteredToday(400'000'000, 400'000'000); }, "home",
         "2021-03-05", -2129, "2027-01-03T09:00:00Z", 0, 400'000'000},
        // An unpaid bill past its day is overdue until its month ends.
        {"a bill unpaid past its day", [] { return phoneBill(1, false); }, "phone", "2027-01-01", -1, "2027-01-03T09:00:00Z", 1, 0},
        {"a bill due ahead", [] { return phoneBill(5, false); }, "phone", "2027-01-05", 3, "2027-01-04T09:00:00Z", 0, 0},
        {"a bill paid for its month", [] { return phoneBill(1, true); }, "phone", "", 0, "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AppData doc = c.document();
        const QString id = QString::fromLatin1(c.id);
        const QStringList expected = *c.due ? QStringList{QString::fromLatin1(c.due)} : QStringList{};

        // The loan's page and the bills page's status.
        QStringList page;
        if (!doc.mortgages.isEmpty()) {
            const auto rows = loans::mortgageMonthlyRows(doc.mortgages.first(), kToday);
            if (const auto next = loans::nextMortgageRow(rows)) page.append(next->date);
            const auto due = loans::mortgageNextDue(doc.mortgages.first(), rows, kToday);
            ASSERT_TRUE(due);
            EXPECT_EQ(due->date, page.value(0));
        } else if (const bills::BillPeriod period = bills::billPeriod(doc.bills.first(), kToday); !period.paid) {
            page.append(calendar::dayKey(period.due));
            EXPECT_EQ(period.daysLeft, c.daysLeft);
        }
        EXPECT_EQ(page, expected);

        // Due soon, the widget's payments, the bills page's loan rows.
        const Rebuild rebuild(doc, remindersOn(1), kToday);
        for (const auto& list : {rebuild.upcoming, reminders::upcomingPayments(doc, rebuild.rates, kToday)}) {
            QStringList dues;
            for (const auto& item : list)
                if (item.id == id) {
                    dues.append(dayOf(item.daysLeft));
                    EXPECT_EQ(item.daysLeft, c.daysLeft);
                }
            EXPECT_EQ(dues, expected);
        }
        if (!doc.mortgages.isEmpty()) {
            const loans::LoanRowSources sources{[](const Mortgage& m) { return loans::mortgageMonthlyRows(m, kToday); },
                                                [](const Installment& i) { return loans::installmentMonthlyRows(i, kToday); }};
            QStringList listed;
            for (const auto& p : bills::BillsLoanPayment::all(doc, sources, kToday)) listed.append(p.rowDate.value_or(QString()));
            EXPECT_EQ(listed, expected);
        }
        EXPECT_EQ(bills::overdueBillCount(doc.bills, kToday), c.overdueBadge);

        QStringList reminders;
        for (const auto& r : reminders::dueReminders(rebuild.context()))
            if (r.id == reminders::reminderPrefix + QStringLiteral("due.") + id) reminders.append(r.fireAt.toUTC().toString(Qt::ISODate));
        EXPECT_EQ(reminders, *c.reminderAt ? QStringList{QString::fromLatin1(c.reminderAt)} : QStringList{});

        EXPECT_EQ(assets::mortgageDebt(doc), c.debt);
    }
}

// The months before the balance's day count as paid without lowering it again: nothing of them is
// spent now, the next month's tick lowers the balance by that month alone, and untick it back.
TEST(LoanNextDue, AMortgageEnteredYearsInPaysOnFromTheBalanceTyped)
{
    const AppData doc = mortgageEnteredToday(800'000'000, 400'000'000);
    const Mortgage& home = doc.mortgages.first();
    const auto rows = loans::mortgageMonthlyRows(home, kToday);
    ASSERT_EQ(rows.size(), 150);  // 750 million at 5 million a month; the later months owe nothing
    qsizetype paid = 0;
    for (const auto& r : rows) paid += r.paid;
    EXPECT_EQ(paid, 70);  // March 2021 to December 2026
    EXPECT_EQ(rows[69].balance, 400'000'000);
    EXPECT_EQ(rows[70].date, QStringLiteral("2027-01-05"));
    EXPECT_EQ(loans::mortgageOpeningBalance(home), 750'000'000);
    EXPECT_TRUE(spending::displayEntries(doc, {}).isEmpty());
    EXPECT_EQ(mortgagePaidInHistory(doc), 0);

    const loans::MortgageContext context{QStringLiteral("2027-01-02T12:00:00Z"), {}, kToday};
    const auto ticked = loans::togglingMortgageMonthPaid(doc, home.id, rows[70].id, false, context);
    ASSERT_TRUE(ticked);
    EXPECT_EQ(ticked->mortgages.first().remainingBalance, 395'000'000);
    EXPECT_EQ(spending::displayEntries(*ticked, {}).size(), 1);
    EXPECT_EQ(mortgagePaidInHistory(*ticked), 5'000'000);
    const auto unticked = loans::togglingMortgageMonthPaid(*ticked, home.id, rows[70].id, true, context);
    ASSERT_TRUE(unticked);
    EXPECT_EQ(unticked->mortgages.first().remainingBalance, 400'000'000);
    EXPECT_TRUE(spending::displayEntries(*unticked, {}).isEmpty());

    // A loan owed more than it was lent, by the months worked back: the earliest repaid less.
    const AppData capped = mortgageEnteredToday(600'000'000, 400'000'000);
    EXPECT_EQ(loans::mortgageOpeningBalance(capped.mortgages.first()), 600'000'000);
    EXPECT_EQ(capped.mortgages.first().remainingBalance, 400'000'000);
    const auto cappedRows = loans::mortgageMonthlyRows(capped.mortgages.first(), kToday);
    const auto december = std::find_if(cappedRows.cbegin(), cappedRows.cend(), [](const auto& r) { return r.month == 70; });
    ASSERT_NE(december, cappedRows.cend());
    EXPECT_TRUE(december->paid);
    EXPECT_EQ(december->balance, 400'000'000);
}

}  // namespace loanNextDueTest
