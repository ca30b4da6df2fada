/*
 * Checks how the month's bills and loan payments become the ordered rows of one list. Small
 * builders make bills and loan rows around a fixed day, a fixture supplies one mortgage and one
 * instalment plan, and the results are reduced to id lists so that one comparison covers both
 * membership and order. The tests build on each other: sorting bills alone, merging them with loan
 * payments, deriving those payments from schedule rows, then the full pipeline with its filters.
 * The rest covers the stored loans switch, the day-to-date helper and the option titles.
 */
#include "model/bills/BillsLoanPayment.h"
#include "model/bills/BillsOrdering.h"
#include "model/bills/BillsSections.h"
#include "model/document/AppData.h"
#include "platform/UserDefaults.h"

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace billsListsTest {

using namespace pennrook::model;
using MonthlyRow = loans::MortgageMonthlyRow;

namespace {

// Every days-left figure, paid state and "this month" below counts from this day, so moving it
// changes most expected lists. A due day of 7 is 3 days overdue, 10 is today and 20 is 10 days
// ahead.
const calendar::Clock kListsToday = calendar::Clock::atDay(QDate(2026, 3, 10));
// Passed explicitly where order matters, so that name sorting does not depend on the locale of the
// machine running the tests.
const QLocale kListsLocale(QLocale::English, QLocale::UnitedStates);

// The id doubles as the name, so tests that sort by name can be read from the ids alone. The
// default category is the one the pipeline table filters on.
Bill listBill(const char* id, qint64 dueDay, double amount, bool paid = false, const char* category = "utilities")
{
    Bill b;
    b.id = QString::fromLatin1(id);
    b.name = b.id;
    b.category = QString::fromLatin1(category);
    b.amount = amount;
    b.dueDay = dueDay;
    // A bill counts as paid through a period key, not a flag: the key is its due date in March
    // 2026, the month of the fixed clock. A paid bill therefore needs a dueDay from 1 to 31, or
    // the date is invalid.
    if (paid) b.paidPeriods = QList<QString>{calendar::dayKey(QDate(2026, 3, int(dueDay)))};
    return b;
}

QStringList billIds(const QList<Bill>& bills)
{
    QStringList out;
    for (const Bill& b : bills) out.append(b.id);
    return out;
}

QStringList rowIds(const QList<bills::BillsPayableRow>& rows)
{
    QStringList out;
    for (const bills::BillsPayableRow& r : rows) out.append(r.id());
    return out;
}

// The row id is built from the month number, so month 14 gives "m14", the id the loan payment
// tests look for.
MonthlyRow mortgageRow(qint64 month, const char* date, double amount, bool paid)
{
    MonthlyRow r;
    r.id = QStringLiteral("m") + QString::number(month);
    r.month = month;
    r.date = QString::fromLatin1(date);
    r.amount = amount;
    r.paid = paid;
    return r;
}

// An implied row is one paid only according to the plan's balance. It still needs paid set as
// well, since the two flags are stored independently here.
loans::InstallmentMonthlyRow planRow(const char* id, const char* date, double amount, bool paid, bool implied = false)
{
    loans::InstallmentMonthlyRow r;
    r.id = QString::fromLatin1(id);
    r.date = QString::fromLatin1(date);
    r.amount = amount;
    r.paid = paid;
    r.impliedPaid = implied;
    return r;
}

// A document with one mortgage ("home", this month's row m14 on the 12th) and one plan ("phone",
// this month on the 20th); the row sources stand in for the store's caches.
struct LoanFixture {
    // The loans live here and their schedule rows in the two hashes below, joined by loan id. A
    // test can change either side separately, for example clearing the rows while the plan stays.
    AppData data;
    QHash<QString, QList<MonthlyRow>> mortgageRows;
    QHash<QString, QList<loans::InstallmentMonthlyRow>> planRows;

    LoanFixture()
    {
        Mortgage home;
        home.id = QStringLiteral("home");
        home.propertyName = QStringLiteral("Home");
        // The balance must be above zero for the mortgage to have a due payment; a later test sets
        // it to 0 to make the payment disappear.
        home.remainingBalance = 500'000'000;
        Installment phone;
        phone.id = QStringLiteral("phone");
        phone.name = QStringLiteral("Phone");
        phone.remainingBalance = 3'000'000;
        data.mortgages = {home};
        data.installments = {phone};
        // One row before, one in and one after the current month, so picking the wrong month shows
        // up. Tests change these rows by position: index 0 is February and index 1 is March, so
        // the order must stay.
        mortgageRows[home.id] = {mortgageRow(13, "2026-02-12", 7'000'000, true),
                                 mortgageRow(14, "2026-03-12", 7'000'000, false),
                                 mortgageRow(15, "2026-04-12", 7'000'000, false)};
        planRows[phone.id] = {planRow("m3", "2026-03-20", 1'000'000, false), planRow("m4", "2026-04-20", 1'000'000, false)};
    }
    loans::LoanRowSources sources() const
    {
        // Both callbacks capture this, so the fixture must outlive the returned sources. They look
        // rows up when called, which lets a test edit the hashes between calls, and an unknown
        // loan id yields an empty list.
        return {[this](const Mortgage& m) { return mortgageRows.value(m.id); },
                [this](const Installment& i) { return planRows.value(i.id); }};
    }
};

}  // namespace

// The due-date order under every sort: unpaid first, most overdue first; amount and name then
// reorder stably over it.
TEST(BillsLists, SortedBillsAndTheirTies)
{
    // Three bills share the amount 100 and two share day 20, so both sorts have ties to settle.
    // "later" stands before "sameDayA" in the input and keeps that place in the due-date order.
    const QList<Bill> bills{
        listBill("paidBig", 5, 900, true), listBill("later", 20, 100), listBill("overdue", 7, 100),
        listBill("today", 10, 300), listBill("sameDayA", 20, 50), listBill("paidSmall", 1, 100, true),
    };
    EXPECT_EQ(billIds(bills::sortedBills(bills, bills::BillsSort::dueDate, kListsToday, kListsLocale)),
              (QStringList{"overdue", "today", "later", "sameDayA", "paidSmall", "paidBig"}));
    // The amount sort overrides the paid-first rule; equal amounts stay unpaid-first.
    EXPECT_EQ(billIds(bills::sortedBills(bills, bills::BillsSort::amount, kListsToday, kListsLocale)),
              (QStringList{"paidBig", "today", "overdue", "later", "paidSmall", "sameDayA"}));

    // The ids run against the alphabet on purpose: "b" comes first in the input, so expecting b
    // before a shows that the tie is not settled by id. "Água" has to sort as an A; by plain code
    // point it would come after both other names.
    QList<Bill> named{listBill("b", 20, 1), listBill("a", 20, 1), listBill("c", 7, 1)};
    named[0].name = QStringLiteral("netflix");
    named[1].name = QStringLiteral("Netflix");
    named[2].name = QStringLiteral("Água");
    EXPECT_EQ(billIds(bills::sortedBills(named, bills::BillsSort::name, kListsToday, kListsLocale)), (QStringList{"c", "b", "a"}))
        << "names equal but for case keep the due-date order";
    EXPECT_TRUE(bills::sortedBills({}, bills::BillsSort::name, kListsToday).isEmpty());
}

// Unlike sortedBills, the merge gives paid rows no separate place: "paidEarly" on day 11 leads the
// due-date order ahead of the unpaid rent on day 12.
TEST(BillsLists, PayableRowsMergeBillsAndLoansByTheSortKeyAlone)
{
    const LoanFixture f;
    const QList<bills::BillsLoanPayment> loans = bills::BillsLoanPayment::all(f.data, f.sources(), kListsToday);
    ASSERT_EQ(loans.size(), 2);
    const QList<Bill> bills{listBill("rent", 12, 7'000'000), listBill("paidEarly", 11, 50, true),
                            listBill("gym", 20, 1'000'000)};
    // Same day: the bill before the loan; paid and unpaid rows mix by their key.
    EXPECT_EQ(rowIds(bills::payableRows(bills, loans, bills::BillsSort::dueDate, kListsToday, kListsLocale)),
              (QStringList{"bill-paidEarly", "bill-rent", "loan-home", "bill-gym", "loan-phone"}));
    EXPECT_EQ(rowIds(bills::payableRows(bills, loans, bills::BillsSort::amount, kListsToday, kListsLocale)),
              (QStringList{"bill-rent", "loan-home", "bill-gym", "loan-phone", "bill-paidEarly"}));
    // Loan names start with a capital and bill names do not, so this order (gym, Home, paidEarly,
    // Phone, rent) holds only if case is ignored.
    EXPECT_EQ(rowIds(bills::payableRows(bills, loans, bills::BillsSort::name, kListsToday, kListsLocale)),
              (QStringList{"bill-gym", "loan-home", "bill-paidEarly", "loan-phone", "bill-rent"}));
    EXPECT_EQ(rowIds(bills::payableRows({}, loans, bills::BillsSort::dueDate, kListsToday)), (QStringList{"loan-home", "loan-phone"}));
    EXPECT_TRUE(bills::payableRows({}, {}, bills::BillsSort::amount, kListsToday).isEmpty());
}

// This month's mortgage row unpaid is a due payment with the loan's id; once paid it leaves the
// due list and comes back among the paid ones as "<id>-m<month>", so the two rows never share an id.
TEST(BillsLists, LoanPaymentsOfThisMonthUnpaidThenPaid)
{
    LoanFixture f;
    QList<bills::BillsLoanPayment> due = bills::BillsLoanPayment::all(f.data, f.sources(), kListsToday);
    ASSERT_EQ(due.size(), 2);
    // The label is copied from the result itself, so its wording is not checked here. The 2 is the
    // days left, from the 10th to the 12th.
    EXPECT_EQ(due[0].item, (calendar::UpcomingItem{"home", "Home", "Mortgage", 7'000'000, due[0].item.dueLabel, 2, std::nullopt}));
    EXPECT_EQ(due[0].kind, bills::BillsLoanPayment::Kind::mortgage);
    EXPECT_EQ(due[0].mortgageRowId, std::optional<QString>("m14"));
    EXPECT_EQ(due[0].rowDate, std::optional<QString>("2026-03-12"));
    EXPECT_EQ(due[0].dueDate, QDate(2026, 3, 12));
    EXPECT_FALSE(due[0].isPaid);
    EXPECT_EQ(due[1].kind, bills::BillsLoanPayment::Kind::installment);
    EXPECT_EQ(due[1].installmentRow->id, "m3");
    EXPECT_TRUE(bills::BillsLoanPayment::paidThisMonth(f.data, f.sources(), kListsToday).isEmpty());
    // Taken now because due is reassigned below, and the paid row's id must later be compared with
    // this one.
    const QString unpaidRowId = bills::BillsPayableRow{due[0]}.id();

    f.mortgageRows[QStringLiteral("home")][1].paid = true;
    f.planRows[QStringLiteral("phone")][0].paid = true;
    f.planRows[QStringLiteral("phone")][0].impliedPaid = true;  // paid only by the plan's balance
    due = bills::BillsLoanPayment::all(f.data, f.sources(), kListsToday);
    EXPECT_TRUE(due.isEmpty()) << "the plan's month counts as paid for the due list";
    const QList<bills::BillsLoanPayment> paid = bills::BillsLoanPayment::paidThisMonth(f.data, f.sources(), kListsToday);
    ASSERT_EQ(paid.size(), 1) << "an implied-paid month is no paid payment";
    EXPECT_EQ(paid[0].item.id, "home-m14");
    EXPECT_EQ(paid[0].loanId, "home");
    EXPECT_EQ(paid[0].mortgageRowId, std::optional<QString>("m14"));
    EXPECT_TRUE(paid[0].isPaid);
    EXPECT_NE(bills::BillsPayableRow{paid[0]}.id(), unpaidRowId);
    EXPECT_EQ(bills::BillsPayableRow{paid[0]}.id(), "loan-home-m14");

    // A paid-off mortgage has no due payment, but this month's paid row still shows.
    f.data.mortgages[0].remainingBalance = 0;
    // The March row m14 becomes unpaid again and m13 moves to 2 March as a paid row. The zero
    // balance alone must keep m14 off the due list, while m13 becomes this month's paid payment, 8
    // days back from the 10th.
    f.mortgageRows[QStringLiteral("home")][1].paid = false;
    f.mortgageRows[QStringLiteral("home")][0].date = QStringLiteral("2026-03-02");
    EXPECT_TRUE(bills::BillsLoanPayment::all(f.data, f.sources(), kListsToday).isEmpty());
    const QList<bills::BillsLoanPayment> earlier = bills::BillsLoanPayment::paidThisMonth(f.data, f.sources(), kListsToday);
    ASSERT_EQ(earlier.size(), 1);
    EXPECT_EQ(earlier[0].item.id, "home-m13");
    EXPECT_EQ(earlier[0].item.daysLeft, -8);
    EXPECT_EQ(earlier[0].dueDate, QDate(2026, 3, 2));

    // A plan without schedule rows is listed when its due day falls in this month, without rows.
    f.planRows.clear();
    // With no rows to read, the day and the amount come from the plan itself: day 25 falls in
    // March after the 10th, and 400 is its monthly instalment.
    f.data.installments[0].dueDay = 25;
    f.data.installments[0].monthlyInstallment = 400;
    due = bills::BillsLoanPayment::all(f.data, f.sources(), kListsToday);
    ASSERT_EQ(due.size(), 1);
    EXPECT_EQ(due[0].item.amount, 400);
    // Without a schedule row these optionals stay empty, so callers have to test them before
    // reading.
    EXPECT_FALSE(due[0].installmentRow);
    EXPECT_FALSE(due[0].rowDate);
    // The document's loans drive the list: rows that the sources could still supply produce
    // nothing when no loan asks for them.
    EXPECT_TRUE(bills::BillsLoanPayment::all(AppData{}, f.sources(), kListsToday).isEmpty());
}

TEST(BillsLists, RowIdsAreDistinctByKind)
{
    // Both objects carry the same raw id "x"; only the kind prefix keeps their rows apart in a
    // merged list.
    bills::BillsLoanPayment loan;
    loan.item.id = QStringLiteral("x");
    Bill bill;
    bill.id = QStringLiteral("x");
    EXPECT_EQ(bills::BillsPayableRow{bill}.id(), "bill-x");
    EXPECT_EQ(bills::BillsPayableRow{loan}.id(), "loan-x");
}

// The main column's pipeline: the paid filter, the chosen day, the chosen category and the loans
// switch, as one table over one document.
TEST(BillsLists, ListPipeline)
{
    const LoanFixture f;
    // Due in August, so in March it belongs to the other-month bills rather than the rows. It
    // shares day 12 with "water" to show that choosing a day does not bring it in.
    Bill yearly = listBill("insurance", 12, 2'000'000, false, "insurance");
    yearly.frequency = BillFrequency::yearly;
    yearly.dueMonth = 8;
    const QList<Bill> bills{listBill("water", 12, 200'000), listBill("power", 5, 500'000, true),
                            listBill("internet", 20, 300'000, false, "internet_data"), yearly};
    LoanFixture paidOne;
    paidOne.mortgageRows[QStringLiteral("home")][1].paid = true;
    // With the March mortgage row paid and the plan's still open, each of the two lists holds
    // exactly one payment.
    const bills::BillsLoanLists shown = bills::billsLoanLists(&paidOne.data, true, paidOne.sources(), kListsToday);
    ASSERT_EQ(shown.due.size(), 1);
    ASSERT_EQ(shown.paid.size(), 1);
    EXPECT_TRUE(bills::billsLoanLists(&paidOne.data, false, paidOne.sources(), kListsToday).joined().isEmpty());
    // A null document gives empty lists even with the switch on.
    EXPECT_TRUE(bills::billsLoanLists(nullptr, true, paidOne.sources(), kListsToday).joined().isEmpty());

    struct Case {
        bills::BillsFilter filter;
        std::optional<int> day;
        std::optional<QString> category;
        bool loans;
        QStringList rows;
        QStringList otherMonths;
    };
    const QString mortgage = QStringLiteral("Mortgage");
    const QString utilities = QStringLiteral("utilities");
    // Rows come unpaid first and then paid, each group by due date: water (12), internet (20),
    // phone (20), then power (5) and home (12). The other-month bills appear only under the "all"
    // filter with no day chosen, and they still obey the category. Loans answer to a category too,
    // here "Mortgage".
    const Case cases[] = {
        {bills::BillsFilter::all, {}, {}, true,
         {"bill-water", "bill-internet", "loan-phone", "bill-power", "loan-home-m14"}, {"insurance"}},
        {bills::BillsFilter::all, {}, {}, false, {"bill-water", "bill-internet", "bill-power"}, {"insurance"}},
        {bills::BillsFilter::unpaid, {}, {}, true, {"bill-water", "bill-internet", "loan-phone"}, {}},
        {bills::BillsFilter::paid, {}, {}, true, {"bill-power", "loan-home-m14"}, {}},
        {bills::BillsFilter::paid, {}, {}, false, {"bill-power"}, {}},
        {bills::BillsFilter::all, 12, {}, true, {"bill-water", "loan-home-m14"}, {}},
        {bills::BillsFilter::unpaid, 12, {}, true, {"bill-water"}, {}},
        {bills::BillsFilter::all, 20, {}, false, {"bill-internet"}, {}},
        {bills::BillsFilter::all, {}, utilities, true, {"bill-water", "bill-power"}, {}},
        {bills::BillsFilter::all, {}, mortgage, true, {"loan-home-m14"}, {}},
        {bills::BillsFilter::all, {}, mortgage, false, {}, {}},
        {bills::BillsFilter::all, {}, QStringLiteral("insurance"), true, {}, {"insurance"}},
        {bills::BillsFilter::unpaid, 5, {}, true, {}, {}},
    };
    for (const Case& c : cases) {
        const bills::BillsListOptions options{bills::BillsSort::dueDate, c.filter, c.day, c.category};
        // Switching loans off is expressed as empty lists, the same result billsLoanLists gives
        // for a false switch.
        const bills::BillsLoanLists loans = c.loans ? shown : bills::BillsLoanLists{};
        const bills::BillsSections s = bills::billsSections(bills, loans, options, kListsToday, kListsLocale);
        EXPECT_EQ(rowIds(s.rows), c.rows) << int(c.filter) << " day " << c.day.value_or(0) << " loans " << c.loans;
        EXPECT_EQ(billIds(s.otherMonthBills), c.otherMonths) << int(c.filter) << " day " << c.day.value_or(0);
    }
    EXPECT_FALSE(bills::billsPageHasAnything({}, {}));
    // Loan payments alone are enough for the page to count as having content.
    EXPECT_TRUE(bills::billsPageHasAnything({}, shown));
}

// The loans switch is remembered: on by default, and what the user chose survives a restart.
TEST(BillsLists, TheLoansSwitchIsKeptAfterRestart)
{
    QTemporaryDir home;
    const QString path = home.filePath(QStringLiteral("prefs.json"));
    {
        // The inner block destroys this instance before the same path is opened again, so the
        // value read afterwards does not come from its memory.
        pennrook::platform::UserDefaults defaults(path);
        EXPECT_TRUE(bills::showLoansInBills(defaults));
        bills::setShowLoansInBills(defaults, false);
    }
    pennrook::platform::UserDefaults reopened(path);
    EXPECT_FALSE(bills::showLoansInBills(reopened));
    // The optional tells a stored false from a key that was never written, which would read as the
    // default of on. It also pins the key name, since renaming it would lose saved choices.
    EXPECT_EQ(reopened.boolValue(QStringLiteral("bills.showLoansInBills")), std::optional(false));
}

TEST(BillsLists, DateOnDayOfCurrentMonthCarriesPastTheMonthEnd)
{
    const calendar::Clock april = calendar::Clock::atDay(QDate(2026, 4, 18));
    EXPECT_EQ(bills::dateOnDayOfCurrentMonth(1, april), QDate(2026, 4, 1));
    EXPECT_EQ(bills::dateOnDayOfCurrentMonth(30, april), QDate(2026, 4, 30));
    // April has 30 days, so day 31 becomes 1 May instead of being clamped to the 30th or rejected.
    EXPECT_EQ(bills::dateOnDayOfCurrentMonth(31, april), QDate(2026, 5, 1));
}

TEST(BillsLists, OptionTitles)
{
    using pennrook::locale::AppLanguage;
    // The language is an argument, so these titles do not depend on a current app language.
    // AppLanguage::id is Indonesian, not an identifier.
    EXPECT_EQ(bills::billsSortTitle(bills::BillsSort::amount, AppLanguage::en), "Amount");
    EXPECT_EQ(bills::billsSortTitle(bills::BillsSort::amount, AppLanguage::id), "Nominal");
    EXPECT_EQ(bills::billsFilterTitle(bills::BillsFilter::unpaid, AppLanguage::id), "Belum lunas");
    EXPECT_EQ(bills::billsDonutPeriodTitle(bills::BillsDonutPeriod::yearly, AppLanguage::en), "Yearly");
}

}  // namespace billsListsTest
