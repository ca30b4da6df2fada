// What the bills page computes on every redraw, on a household with 300 bills paid monthly for ten
// years (each period with its payment record), three 30-year mortgages and five installment plans,
// beside the generated document's 40,000 card transactions. The schedule rows are built once, as
// the data store's caches hold them.

#include "support/DocumentGenerator.h"

#include "model/calendar/Clock.h"
#include "model/bills/BillBrand.h"
#include "model/bills/BillsCalendar.h"
#include "model/bills/BillsDue.h"
#include "model/bills/BillsHistory.h"
#include "model/bills/BillsSections.h"
#include "model/categories/CategoryLooks.h"
#include "model/loans/InstallmentSchedule.h"
#include "model/loans/MortgageScheduleRows.h"
#include "model/document/AppData.h"

#include <benchmark/benchmark.h>

using namespace pennrook;
using namespace pennrook::model;

namespace {

const QDate kBillsBenchToday(2025, 3, 31);

struct BillsHousehold {
    AppData data;
    QHash<QString, QList<loans::MortgageMonthlyRow>> mortgageRows;
    QHash<QString, QList<loans::InstallmentMonthlyRow>> installmentRows;

    loans::LoanRowSources sources() const
    {
        return {[this](const Mortgage& m) { return mortgageRows.value(m.id); },
                [this](const Installment& i) { return installmentRows.value(i.id); }};
    }
};

BillsHousehold makeHousehold()
{
    bench::DocumentShape shape;
    shape.bills = 0;
    shape.mortgages = 3;
    shape.installments = 5;
    BillsHousehold h;
    h.data = bench::generateDocument(shape);
    const calendar::Clock clock = calendar::Clock::atDay(kBillsBenchToday);
    const QStringList categories{"utilities", "subscriptions", "insurance", "internet_data", "education", "rent"};

    QList<Bill> bills;
    QList<SpendingEntry> entries = h.data.spendingEntries;
    QList<CreditLine> lines = h.data.creditLines;
    for (int i = 0; i < 300; ++i) {
        Bill b;
        b.id = QStringLiteral("bill%1").arg(i);
        b.name = QStringLiteral("Bill %1").arg(i);
        b.category = categories[i % categories.size()];
        b.amount = 50'000 + 1'000 * i;
        b.dueDay = 1 + i % 28;
        if (i % 2) b.paymentCreditLineId = lines[0].id;
        QList<QString> periods;
        // Ten years of months up to last month; every third bill is paid for this month too.
        for (int back = (i % 3 == 0 ? 0 : 1); back < 120; ++back) {
            const QDate month = kBillsBenchToday.addMonths(-back);
            const QString period = calendar::dayKey(QDate(month.year(), month.month(), int(b.dueDay)));
            periods.append(period);
            const QString recordId = QStringLiteral("bill-") + b.id + QLatin1Char('-') + period;
            if (b.paymentCreditLineId) {
                Transaction t;
                t.id = recordId;
                t.date = period;
                t.amount = b.amount - back * 10;
                t.category = b.category;
                t.description = b.name;
                lines[0].transactions.append(t);
            } else {
                SpendingEntry e;
                e.id = recordId;
                e.type = SpendingType::expense;
                e.date = period;
                e.amount = b.amount - back * 10;
                e.category = b.category;
                e.description = b.name;
                entries.append(e);
            }
        }
        b.paidPeriods = periods;
        bills.append(b);
    }
    h.data = h.data.withBills(bills).withSpendingEntries(entries).withCreditLines(lines);

    for (const Mortgage& m : h.data.mortgages) {
        QList<loans::MortgageMonthlyRow> rows;
        const QDate start = kBillsBenchToday.addMonths(-119);
        for (int k = 0; k < 360; ++k) {
            loans::MortgageMonthlyRow r;
            r.month = k + 1;
            r.id = QStringLiteral("m%1").arg(r.month);
            const QDate month = start.addMonths(k);
            r.date = calendar::dayKey(QDate(month.year(), month.month(), 10));
            r.amount = 7'500'000;
            r.paid = r.date < calendar::dayKey(kBillsBenchToday.addDays(-25));
            rows.append(r);
        }
        h.mortgageRows.insert(m.id, rows);
    }
    for (const Installment& plan : h.data.installments)
        h.installmentRows.insert(plan.id, loans::installmentMonthlyRows(plan, clock));
    return h;
}

const BillsHousehold& household()
{
    static const BillsHousehold h = makeHousehold();
    return h;
}

// Each bill's current period, as the page works it out once for its lists and its calendar, then
// those two, and the sidebar's overdue count, which the sidebar works out from the bills itself.
void billsListsCalendarAndCount(const BillsHousehold& h, const bills::BillsLoanLists& loans,
                                const bills::BillBrandLookup& brands, const calendar::Clock& clock,
                                locale::AppLanguage language)
{
    const QList<bills::BillPeriod> periods = bills::billPeriods(h.data.bills, clock);
    benchmark::DoNotOptimize(bills::billsSections(h.data.bills, periods, loans, bills::BillsListOptions{}, clock));
    benchmark::DoNotOptimize(bills::BillsCalendarEntry::currentMonth(h.data.bills, periods, loans.joined(),
                                                                     bills::BillsSort::dueDate, clock, language, {},
                                                                     QLocale(), brands));
    benchmark::DoNotOptimize(bills::overdueBillCount(h.data.bills, clock));
}

// The figures of one redraw after the document changed (nothing remembered): loan payments, paid records, month list, the tile's summary, the list
// sections, this month's calendar and the sidebar's overdue count.
void BM_BillsPageFigures(benchmark::State& state)
{
    const BillsHousehold& h = household();
    const loans::LoanRowSources rows = h.sources();
    const calendar::Clock clock = calendar::Clock::atDay(kBillsBenchToday);
    const auto language = locale::AppLanguage::en;
    const QString month = calendar::dayKey(kBillsBenchToday).left(7);
    // The bills' brands as the page looks them up: each name's remembered with the account.
    bills::BillBrandMemo names;
    const bills::BillBrandLookup brands = bills::BillBrandLookup::kept(names);
    for (auto _ : state) {
        const bills::BillsLoanLists loans = bills::billsLoanLists(&h.data, true, rows, clock);
        const QList<bills::BillsHistoryRecord> records = bills::billsHistoryRecords(h.data, true, rows, {}, brands);
        benchmark::DoNotOptimize(bills::billsHistoryMonths(records, clock));
        benchmark::DoNotOptimize(bills::billsPeriodSummary(records, month, language));  // the tile shows one period
        billsListsCalendarAndCount(h, loans, brands, clock, language);
    }
    state.counters["records"] = double(bills::billsHistoryRecords(h.data, true, rows, {}).size());
}
BENCHMARK(BM_BillsPageFigures)->Unit(benchmark::kMillisecond);

// The same redraw as the page does it, with its records memo: the document has not changed since the
// last redraw, so only the lists, the calendar and the summary are worked out again.
void BM_BillsPageRedraw(benchmark::State& state)
{
    const BillsHousehold& h = household();
    const loans::LoanRowSources rows = h.sources();
    const calendar::Clock clock = calendar::Clock::atDay(kBillsBenchToday);
    const auto language = locale::AppLanguage::en;
    const QString month = calendar::dayKey(kBillsBenchToday).left(7);
    bills::KeptBillsHistory memo;
    bills::BillBrandMemo names;
    const bills::BillBrandLookup brands = bills::BillBrandLookup::kept(names);
    memo.records(h.data, true, rows, {}, brands);
    for (auto _ : state) {
        const bills::BillsLoanLists loans = bills::billsLoanLists(&h.data, true, rows, clock);
        const QList<bills::BillsHistoryRecord> records = memo.records(h.data, true, rows, {}, brands);
        benchmark::DoNotOptimize(bills::billsHistoryMonths(records, clock));
        benchmark::DoNotOptimize(bills::billsPeriodSummary(records, month, language));
        billsListsCalendarAndCount(h, loans, brands, clock, language);
    }
}
BENCHMARK(BM_BillsPageRedraw)->Unit(benchmark::kMillisecond);

void BM_BillsPaidRecords(benchmark::State& state)
{
    const BillsHousehold& h = household();
    const loans::LoanRowSources rows = h.sources();
    for (auto _ : state) benchmark::DoNotOptimize(bills::billsHistoryRecords(h.data, true, rows, {}));
}
BENCHMARK(BM_BillsPaidRecords)->Unit(benchmark::kMillisecond);

void BM_BillsSectionsAndCalendar(benchmark::State& state)
{
    const BillsHousehold& h = household();
    const calendar::Clock clock = calendar::Clock::atDay(kBillsBenchToday);
    const bills::BillsLoanLists loans = bills::billsLoanLists(&h.data, true, h.sources(), clock);
    for (auto _ : state) {
        benchmark::DoNotOptimize(bills::billsSections(h.data.bills, loans, bills::BillsListOptions{}, clock));
        benchmark::DoNotOptimize(bills::BillsCalendarEntry::currentMonth(h.data.bills, loans.joined(), bills::BillsSort::dueDate,
                                                                  clock, locale::AppLanguage::en, {}));
    }
}
BENCHMARK(BM_BillsSectionsAndCalendar)->Unit(benchmark::kMillisecond);

}  // namespace
