#include "currency/FxRates.h"
#include "model/bills/BillPayments.h"
#include "model/TestDocuments.h"
#include "model/document/RecordPatch.h"

#include <gtest/gtest.h>

namespace billPaymentsTest {

using namespace pennrook::model;
using namespace testdocs;

namespace {

const QString period = QStringLiteral("2025-03-15");
const QString record = QStringLiteral("bill-B-2025-03-15");
const calendar::Clock at = calendar::Clock::fixed(QDateTime(QDate(2025, 3, 20), QTime(9, 30), QTimeZone::utc()), QTimeZone::utc());

Bill bill(std::optional<QString> paymentLine = std::nullopt)
{
    Bill b;
    b.id = QStringLiteral("B");
    b.name = QStringLiteral("Internet");
    b.category = QStringLiteral("internet_data");
    b.amount = 160'000;
    b.dueDay = 15;
    b.paymentCreditLineId = std::move(paymentLine);
    return b;
}

// The document after the form's save of `edited` over the bill it was opened on, `opened`.
AppData savedEdit(const AppData& data, const Bill& opened, const Bill& edited, const calendar::Clock& clock)
{
    return bills::savingBillEdits(data, opened.id, RecordPatch<Bill>::between(opened, edited), clock).value();
}

class BillPayments : public ::testing::Test {
protected:
    // A payment stamped at the clock's moment, valued with a dollar rate of its own.
    AppData setPaid(const Bill& bill, const QString& period, const QString& recordId, bool paid, const AppData& data,
                    const calendar::Clock& clock) const
    {
        return bills::setBillPaid(bill, period, recordId, paid, data, clock.nowStamp(), m_rates, clock);
    }
    AppData markPaidNow(const QString& billId, const AppData& data, const calendar::Clock& clock) const
    {
        return bills::markBillPaidNow(billId, data, m_rates, clock);
    }

    const pennrook::currency::FxRates m_rates = rates({}, {{"USD", {{"2025-03-01", 16'000}}}}, "2025-03-20");
};

}  // namespace

TEST_F(BillPayments, MarkingWritesTheChargeOnThePaymentLine)
{
    AppData d;
    d.creditLines = {line("other"), line("card", CreditLineType::creditCard, 0, {tx("old", "2025-03-01", 5)})};
    d.bills = {bill(QStringLiteral("card"))};
    const AppData paid = setPaid(d.bills[0], period, record, true, d, at);
    EXPECT_EQ(paid.bills[0].paidPeriods, std::optional(QList<QString>{period}));
    ASSERT_EQ(paid.creditLines[1].transactions.size(), 2);
    const Transaction& charge = paid.creditLines[1].transactions[0];
    EXPECT_EQ(charge.id, record);
    EXPECT_EQ(charge.date, period);
    EXPECT_EQ(charge.createdAt, std::optional<QString>("2025-03-20T09:30:00Z"));
    EXPECT_EQ(charge.description, "Internet");
    EXPECT_EQ(charge.amount, 160'000);
    EXPECT_EQ(charge.category, std::optional<QString>("internet_data"));
    EXPECT_EQ(charge.currencyAmount, std::nullopt);
    EXPECT_TRUE(paid.spendingEntries.isEmpty());
    EXPECT_TRUE(paid.creditLines[0].transactions.isSharedWith(d.creditLines[0].transactions));

    // Unmarking takes the period and the charge back.
    const AppData unpaid = setPaid(paid.bills[0], period, record, false, paid, at);
    EXPECT_EQ(unpaid.bills[0].paidPeriods, std::optional(QList<QString>{}));
    EXPECT_EQ(unpaid.creditLines, d.creditLines);
}

TEST_F(BillPayments, CardCurrencyAmount)
{
    struct Case {
        std::optional<QString> currency;
        std::optional<double> expected;
    };
    const Case cases[] = {{QStringLiteral("usd"), 10.0}, {QStringLiteral("idr"), 160'000.0}, {std::nullopt, std::nullopt},
                          {QStringLiteral("XYZ"), std::nullopt}};
    for (const Case& c : cases) {
        AppData d;
        d.creditLines = {line("card")};
        d.creditLines[0].currency = c.currency;
        d.bills = {bill(QStringLiteral("card"))};
        const AppData paid = setPaid(d.bills[0], period, record, true, d, at);
        EXPECT_EQ(paid.creditLines[0].transactions[0].currencyAmount, c.expected) << c.currency.value_or("none").toStdString();
    }
}

TEST_F(BillPayments, WithoutAPaymentLineAManualEntry)
{
    for (const auto& paymentLine : {std::optional<QString>(), std::optional<QString>(QStringLiteral("deleted"))}) {
        AppData d;
        d.spendingEntries = {SpendingEntry{}};
        d.bills = {bill(paymentLine)};
        const AppData paid = setPaid(d.bills[0], period, record, true, d, at);
        ASSERT_EQ(paid.spendingEntries.size(), 2);
        const SpendingEntry& e = paid.spendingEntries[0];
        EXPECT_EQ(e.id, record);
        EXPECT_EQ(e.type, SpendingType::expense);
        EXPECT_EQ(e.amount, 160'000);
        EXPECT_EQ(e.date, period);
        EXPECT_EQ(e.description, std::optional<QString>("Internet"));
        EXPECT_EQ(paid.bills[0].paidPeriods, std::optional(QList<QString>{period}));

        const AppData unpaid = setPaid(paid.bills[0], period, record, false, paid, at);
        EXPECT_EQ(unpaid.spendingEntries, d.spendingEntries);
    }
}

TEST_F(BillPayments, UnmarkingRemovesEveryRecordOfThePeriod)
{
    AppData d;
    d.creditLines = {line("a", CreditLineType::creditCard, 0, {tx(record, period, 1)}),
                     line("b", CreditLineType::debitCard, 0, {tx("keep", period, 2), tx(record, period, 1)})};
    d.bills = {bill(QStringLiteral("a"))};
    d.bills[0].paidPeriods = QList<QString>{period, QStringLiteral("2025-02-15")};
    const AppData unpaid = setPaid(d.bills[0], period, record, false, d, at);
    EXPECT_EQ(unpaid.bills[0].paidPeriods, std::optional(QList<QString>{"2025-02-15"}));
    EXPECT_TRUE(unpaid.creditLines[0].transactions.isEmpty());
    EXPECT_EQ(unpaid.creditLines[1].transactions.size(), 1);

    // The user had already deleted the record: only the period goes.
    d.creditLines = {line("a")};
    EXPECT_EQ(setPaid(d.bills[0], period, record, false, d, at).creditLines, d.creditLines);
}

// A double press, or a reminder's action racing the page, must neither unmark the period nor write
// a second record with the same id (which would make every later save fail validation).
TEST_F(BillPayments, MarkingIsIdempotent)
{
    AppData d;
    d.creditLines = {line("card")};
    d.bills = {bill(QStringLiteral("card"))};
    const AppData once = setPaid(d.bills[0], period, record, true, d, at);
    EXPECT_EQ(setPaid(d.bills[0], period, record, true, once, at), once);  // stale bill value passed again
    EXPECT_EQ(setPaid(once.bills[0], period, record, true, once, at), once);
    EXPECT_EQ(setPaid(d.bills[0], period, record, false, d, at), d);

    // A record of that id already there (restored from elsewhere): the period is marked and that
    // record brought up to date in place, nothing added.
    AppData withRecord = d;
    withRecord.spendingEntries = {SpendingEntry{}, SpendingEntry{}};
    withRecord.spendingEntries[1].id = record;
    withRecord.spendingEntries[1].amount = 1;
    withRecord.spendingEntries[1].createdAt = QStringLiteral("2025-03-15T07:00:00Z");
    const AppData marked = setPaid(d.bills[0], period, record, true, withRecord, at);
    EXPECT_EQ(marked.bills[0].paidPeriods, std::optional(QList<QString>{period}));
    ASSERT_EQ(marked.spendingEntries.size(), 2);
    EXPECT_EQ(marked.spendingEntries[1].amount, 160'000);
    EXPECT_EQ(marked.spendingEntries[1].description, std::optional<QString>("Internet"));
    EXPECT_EQ(marked.spendingEntries[1].createdAt, std::optional<QString>("2025-03-15T07:00:00Z"));
    EXPECT_TRUE(marked.creditLines[0].transactions.isEmpty());

    // The same on a card: the charge keeps its place and takes the bill's amount.
    AppData onCard = d;
    onCard.creditLines[0].transactions = {tx(record, period, 1), tx("later", period, 2)};
    const AppData cardMarked = setPaid(d.bills[0], period, record, true, onCard, at);
    ASSERT_EQ(cardMarked.creditLines[0].transactions.size(), 2);
    EXPECT_EQ(cardMarked.creditLines[0].transactions[0].amount, 160'000);
    EXPECT_TRUE(cardMarked.spendingEntries.isEmpty());
}

// A bill deleted on another device while its page was open is paid for nothing.
TEST_F(BillPayments, ABillNoLongerInTheDocumentGetsNoPaymentRecord)
{
    AppData d;
    d.creditLines = {line("card")};
    EXPECT_EQ(setPaid(bill(QStringLiteral("card")), period, record, true, d, at), d);
    EXPECT_EQ(setPaid(bill(), period, record, true, AppData{}, at), AppData{});

    // Taking the payment back still removes the record the user asked to remove.
    d.spendingEntries = {SpendingEntry{}};
    d.spendingEntries[0].id = record;
    EXPECT_TRUE(setPaid(bill(), period, record, false, d, at).spendingEntries.isEmpty());
}

TEST_F(BillPayments, MarkPaidNow)
{
    AppData d;
    Bill b = bill();
    b.dueDay = 31;
    d.bills = {b};
    const calendar::Clock april = calendar::Clock::atDay(QDate(2025, 4, 10));
    const AppData paid = markPaidNow(QStringLiteral("B"), d, april);
    EXPECT_EQ(paid.bills[0].paidPeriods, std::optional(QList<QString>{"2025-04-30"}));
    EXPECT_EQ(paid.spendingEntries[0].id, "bill-B-2025-04-30");
    EXPECT_EQ(markPaidNow(QStringLiteral("B"), paid, april), paid);
    EXPECT_EQ(markPaidNow(QStringLiteral("nope"), d, april), d);
}

TEST_F(BillPayments, TheCurrentPeriodOfEachKindOfBill)
{
    struct Case {
        BillFrequency frequency;
        qint64 dueDay;
        std::optional<qint64> dueMonth;
        QDate today;
        const char* period;
    };
    const Case cases[] = {
        {BillFrequency::monthly, 31, std::nullopt, QDate(2025, 2, 10), "2025-02-28"},
        {BillFrequency::monthly, 31, std::nullopt, QDate(2025, 3, 10), "2025-03-31"},
        {BillFrequency::monthly, 5, std::nullopt, QDate(2025, 3, 20), "2025-03-05"},
        {BillFrequency::weekly, 1, std::nullopt, QDate(2025, 1, 15), "2025-01-13"},
        {BillFrequency::weekly, 1, std::nullopt, QDate(2025, 5, 1), "2025-05-05"},
        {BillFrequency::yearly, 25, 12, QDate(2025, 3, 10), "2025-12-25"},
        {BillFrequency::yearly, 25, 12, QDate(2025, 12, 28), "2025-12-25"},
        {BillFrequency::yearly, 25, 12, QDate(2026, 1, 5), "2026-12-25"},
    };
    for (const Case& c : cases) {
        Bill b = bill();
        b.frequency = c.frequency;
        b.dueDay = c.dueDay;
        b.dueMonth = c.dueMonth;
        EXPECT_EQ(bills::currentBillPeriod(b, calendar::Clock::atDay(c.today)), c.period) << c.period;
    }
    EXPECT_EQ(bills::billPaymentRecordId(QStringLiteral("b1"), QStringLiteral("2025-03-15")), "bill-b1-2025-03-15");
}

TEST_F(BillPayments, SavingABillEditsTheFirstWithItsIdAndAddingAppends)
{
    AppData d;
    Bill first = bill(), second = bill(), other = bill();
    second.name = QStringLiteral("second");
    other.id = QStringLiteral("other");
    d.bills = {first, other, second};
    Bill edited = bill();
    edited.amount = 1;
    const AppData saved = savedEdit(d, bill(), edited, at);
    ASSERT_EQ(saved.bills.size(), 3);
    EXPECT_EQ(saved.bills[0].amount, 1);
    EXPECT_EQ(saved.bills[2].name, "second");
    Bill fresh = bill();
    fresh.id = QStringLiteral("new");
    EXPECT_EQ(bills::addingBill(saved, fresh).bills.last().id, "new");
    // A bill deleted while its form was open is not brought back.
    EXPECT_FALSE(bills::savingBillEdits(AppData{}, QStringLiteral("B"), RecordPatch<Bill>::between(bill(), edited), at));
}

// The toggle asks for the state the page did not show. A bill that a sync marked paid after the
// page was drawn is shown unpaid; "Mark Paid" on it then keeps the mark and its one record.
TEST_F(BillPayments, TheToggleCarriesTheStateTheUserSaw)
{
    AppData d;
    d.bills = {bill()};
    const Bill shown = d.bills[0];
    const bills::BillPaymentToggle press = bills::billPaymentToggle(shown, at);
    EXPECT_EQ(press, (bills::BillPaymentToggle{period, record, true}));

    const AppData synced = setPaid(shown, period, record, true, d, at);  // another device's mark
    ASSERT_EQ(synced.spendingEntries.size(), 1);
    EXPECT_EQ(setPaid(shown, press.period, press.recordId, press.paid, synced, at), synced);

    // Shown paid, the press takes the payment back.
    const bills::BillPaymentToggle unpay = bills::billPaymentToggle(synced.bills[0], at);
    EXPECT_FALSE(unpay.paid);
    const AppData undone = setPaid(synced.bills[0], unpay.period, unpay.recordId, unpay.paid, synced, at);
    EXPECT_TRUE(undone.spendingEntries.isEmpty());
    EXPECT_EQ(undone.bills[0].paidPeriods, std::optional(QList<QString>{}));
}

// Moving the due day of a bill paid for this period moves the mark and renames its record, so the
// bill stays paid and a second payment is never recorded; unpaying afterwards removes that record.
TEST_F(BillPayments, EditingTheScheduleMovesThisPeriodsPaidMark)
{
    AppData d;
    d.creditLines = {line("card")};
    d.bills = {bill(QStringLiteral("card"))};
    d.bills[0].paidPeriods = QList<QString>{QStringLiteral("2025-02-15")};
    const AppData paid = setPaid(d.bills[0], period, record, true, d, at);

    Bill edited = paid.bills[0];
    edited.dueDay = 25;
    edited.amount = 1;
    const AppData saved = savedEdit(paid, paid.bills[0], edited, at);
    EXPECT_EQ(saved.bills[0].paidPeriods, (std::optional(QList<QString>{"2025-02-15", "2025-03-25"})));
    EXPECT_EQ(saved.bills[0].amount, 1);
    ASSERT_EQ(saved.creditLines[0].transactions.size(), 1);
    const Transaction& charge = saved.creditLines[0].transactions[0];
    EXPECT_EQ(charge.id, "bill-B-2025-03-25");
    EXPECT_EQ(charge.amount, 160'000) << "what was paid stays as paid";
    EXPECT_EQ(charge.date, period);

    EXPECT_FALSE(bills::billPaymentToggle(saved.bills[0], at).paid) << "the page shows it paid";
    EXPECT_EQ(markPaidNow(QStringLiteral("B"), saved, at), saved);
    const bills::BillPaymentToggle unpay = bills::billPaymentToggle(saved.bills[0], at);
    const AppData undone = setPaid(saved.bills[0], unpay.period, unpay.recordId, false, saved, at);
    EXPECT_TRUE(undone.creditLines[0].transactions.isEmpty());

    // calendar::Frequency too: a monthly bill made yearly in another month carries the mark to that period.
    Bill yearly = paid.bills[0];
    yearly.frequency = BillFrequency::yearly;
    yearly.dueMonth = 12;
    EXPECT_EQ(savedEdit(paid, paid.bills[0], yearly, at).bills[0].paidPeriods,
              (std::optional(QList<QString>{"2025-02-15", "2025-12-15"})));
    // An unpaid period has no mark to move; an edit that keeps the period keeps everything.
    Bill renamed = d.bills[0];
    renamed.dueDay = 25;
    EXPECT_EQ(savedEdit(d, d.bills[0], renamed, at).bills[0].paidPeriods, d.bills[0].paidPeriods);
    Bill sameDay = paid.bills[0];
    sameDay.name = QStringLiteral("Fibre");
    EXPECT_EQ(savedEdit(paid, paid.bills[0], sameDay, at).creditLines, paid.creditLines);
}

// A sync that marked the bill paid while its form was open survives the form's save.
TEST_F(BillPayments, SavingAFormKeepsAMarkMadeMeanwhile)
{
    AppData d;
    d.bills = {bill()};
    const Bill openedWith = d.bills[0];
    const AppData synced = setPaid(openedWith, period, record, true, d, at);
    Bill edited = openedWith;
    edited.name = QStringLiteral("Fibre");
    const AppData saved = savedEdit(synced, openedWith, edited, at);
    EXPECT_EQ(saved.bills[0].name, "Fibre");
    EXPECT_EQ(saved.bills[0].paidPeriods, std::optional(QList<QString>{period}));
    EXPECT_EQ(saved.spendingEntries, synced.spendingEntries);
}

}  // namespace billPaymentsTest
