// The bill detail sheet: the paid history (six newest, then all), period labels, the payment
// hint, and closing when a sync takes the bill away.

#include "features/FeaturesTestSupport.h"

#include "features/bills/BillDetailSheet.h"
#include "currency/MoneyText.h"
#include "locale/DateNames.h"
#include "locale/Localize.h"
#include "ui/page/services/AreaServices.h"

namespace billDetailSheetTest {

using namespace featuretest;
using features::bills::BillDetailSheet;

namespace {

QCoro::Task<> noDetailAction(model::Bill) { co_return; }

// A count of zero leaves paidPeriods as a new bill has it, instead of storing an empty list.
model::Bill detailBill(int paidCount)
{
    model::Bill b;
    b.id = QStringLiteral("power");
    b.name = QStringLiteral("Power");
    b.category = QStringLiteral("housing_utilities");
    b.amount = 300'000;
    b.dueDay = 15;
    QList<QString> periods;
    // Oldest first, one period a month: a count of 7 runs from 2025-08-15 to 2026-02-15.
    for (int i = 0; i < paidCount; ++i) periods.append(model::calendar::dayKey(QDate(2025, 8, 15).addMonths(i)));
    if (paidCount > 0) b.paidPeriods = periods;
    return b;
}

}  // namespace

TEST(BillDetailHistory, PeriodLabelsAndTheSixNewest)
{
    // A key without a day is shown as it is; a full date drops its year when that equals the year
    // passed in, and keeps it otherwise.
    EXPECT_EQ(features::bills::billPaidPeriodLabel(QStringLiteral("2025-01"), 2025), "2025-01");
    EXPECT_EQ(features::bills::billPaidPeriodLabel(QStringLiteral("2025-01-05"), 2025), locale::formatDayMonth(1, 5));
    EXPECT_EQ(features::bills::billPaidPeriodLabel(QStringLiteral("2024-12-05"), 2025), locale::formatDate(12, 5, 2024));
    const model::Bill seven = detailBill(7);
    const QStringList six = features::bills::billPaidHistory(seven, false);
    ASSERT_EQ(six.size(), 6);
    // The history reverses the stored order, so the cut to six drops the oldest period,
    // 2025-08-15.
    EXPECT_EQ(six.first(), "2026-02-15");
    EXPECT_EQ(six.last(), "2025-09-15");
    EXPECT_EQ(features::bills::billPaidHistory(seven, true).size(), 7);
    // Exactly six is the boundary: the short list already holds everything.
    EXPECT_EQ(features::bills::billPaidHistory(detailBill(6), false).size(), 6);
    EXPECT_TRUE(features::bills::billPaidHistory(detailBill(0), true).isEmpty());
}

class BillDetailSheetTest : public SheetTest {
protected:
    void SetUp() override
    {
        SheetTest::SetUp();
        // Fixes today after the newest period of detailBill(7), so the results don't depend on the
        // day of the run.
        store().setDayClockForTesting(model::calendar::Clock::atDay(QDate(2026, 3, 10)));
    }
    // The document goes in first because the sheet is given just the id "power" and finds its bill
    // in the store.
    BillDetailSheet* open(const model::AppData& d)
    {
        install(d);
        auto* sheet = new BillDetailSheet(*model, store(), areaContext().services().cards(), QStringLiteral("power"), noDetailAction, noDetailAction);
        // The sheet deletes itself once closed, so it has to live on the heap and callers hold it
        // in a QPointer, which turns null at that moment.
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        sheet->show();
        QCoreApplication::processEvents();
        return sheet;
    }
};

TEST_F(BillDetailSheetTest, ClosesWhenASyncRemovesTheBill)
{
    model::AppData d = model::AppData::empty();
    d.bills = {detailBill(7)};
    QPointer<BillDetailSheet> sheet = open(d);
    EXPECT_EQ(sheet->historyLabels().size(), 6);
    sheet->setShowsAllPaid(true);
    EXPECT_EQ(sheet->historyLabels().size(), 7);
    EXPECT_EQ(sheet->hintText(), locale::localize(u"bills.markPaidAddsToTransactions"));
    d.bills.clear();
    install(d);
    // Closing hides the sheet first and deletes it later, so either state counts; the null test
    // must come first.
    EXPECT_TRUE(eventually([&] { return !sheet || !sheet->isVisible(); }));
}

TEST_F(BillDetailSheetTest, HistoryShowsWhatEachPaymentRecordHolds)
{
    model::AppData d = model::AppData::empty();
    model::Bill bill = detailBill(2);  // paid 2025-08-15 and 2025-09-15, now 300,000
    model::SpendingEntry paid;
    paid.id = QStringLiteral("bill-power-2025-09-15");
    paid.category = bill.category;
    paid.amount = 250'000;  // what was paid before the amount went up
    paid.date = QStringLiteral("2025-09-15");
    d.bills = {bill};
    d.spendingEntries = {paid};
    QPointer<BillDetailSheet> sheet = open(d);
    // Newest first: September has a spending entry and shows its 250,000, while August has none
    // and falls back to the bill's present 300,000.
    EXPECT_EQ(sheet->historyAmounts(), (QStringList{currency::formatMoney(250'000), currency::formatMoney(300'000)}));
    sheet->close();
}

TEST_F(BillDetailSheetTest, UnknownBillShowsABlankSheetThatStaysOpen)
{
    QPointer<BillDetailSheet> sheet = open(model::AppData::empty());
    EXPECT_FALSE(sheet->bill());
    EXPECT_EQ(sheet->card(), nullptr);
    // Installing again tells the sheet of a change while its bill is still absent; a bill that was
    // never there must not close it, unlike one that disappears.
    install(model::AppData::empty());
    QCoreApplication::processEvents();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isVisible());
    sheet->close();
}

}  // namespace billDetailSheetTest
