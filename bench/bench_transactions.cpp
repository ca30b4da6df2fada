// The transactions page on the generated heavy household document (20 cards, 40,000 transactions,
// 5,000 entries), with one month made to hold 2,000 expenses: the page's figures after a period
// switch (pure, and the whole page redrawn), a keystroke in the history's search, lifting the
// show-all limits of the busy month, and the memory its fully shown history holds.
//
// Budgets: figures after a period switch under 16 ms, a search keystroke to the filtered rows
// under 16 ms, show-all on the 2,000-row month under 50 ms.

#include "model/document/KeptResultsOwner.h"
#include "support/DemoApp.h"
#include "support/DocumentGenerator.h"
#include "support/HeapPeak.h"

#include "app/AppModel.h"
#include "currency/FxContext.h"
#include "features/transactions/TransactionsHistoryList.h"
#include "features/transactions/TransactionsPage.h"
#include "features/transactions/TransactionsPageData.h"
#include "model/calendar/Clock.h"
#include "model/spending/KeptSpending.h"
#include "model/transactions/TransactionsPeriods.h"
#include "platform/SecretStore.h"
#include "platform/SessionKeychain.h"
#include "platform/UserDefaults.h"
#include "server/APIClient.h"
#include "server/SessionStore.h"
#include "store/AppDataStore.h"
#include "store/StoreEffects.h"
#include "program/Composition.h"
#include "program/ModelContext.h"

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

#include <benchmark/benchmark.h>

using namespace pennrook;
using namespace pennrook::model;
namespace TP = model::transactions;
using Page = features::transactions::TransactionsPage;

namespace {

// The views reach the other areas' parts (card faces, the currency rule, the forms) through the
// registry, as in the application.
[[maybe_unused]] const bool kTransactionsAreasRegistered = pennrook::program::registerAreas().has_value();

const QString kBusyMonth = QStringLiteral("2025-02");

// The heavy household plus 2,000 expenses in February 2025, about 70 a day.
const AppData& transactionsDocument()
{
    static const AppData doc = [] {
        AppData d = bench::generateDocument();
        QList<SpendingEntry> entries = d.spendingEntries;
        const QStringList words = {QStringLiteral("Coffee"), QStringLiteral("Groceries"), QStringLiteral("Parking"),
                                   QStringLiteral("Lunch"), QStringLiteral("Taxi")};
        const QStringList categories = {QStringLiteral("foods_groceries"), QStringLiteral("transportation"),
                                        QStringLiteral("shopping")};
        for (int i = 0; i < 2'000; ++i) {
            SpendingEntry e;
            e.id = QStringLiteral("busy-%1").arg(i);
            e.type = SpendingType::expense;
            e.date = kBusyMonth + QStringLiteral("-%1").arg(1 + i % 28, 2, 10, QLatin1Char('0'));
            e.createdAt = e.date + QStringLiteral("T10:%1:00Z").arg(i % 60, 2, 10, QLatin1Char('0'));
            e.description = words.at(i % words.size()) + QStringLiteral(" %1").arg(i);
            e.amount = 10'000 + (i % 97) * 1'000;
            e.category = categories.at(i % categories.size());
            entries.append(e);
        }
        return d.withSpendingEntries(entries);
    }();
    return doc;
}

// The model in demonstration mode on the document, with today at the end of March 2025.
struct Setup : bench::DemoApp {
    Setup()
        : DemoApp(QStringLiteral("bench.transactions.session"))
    {
        pennrook::currency::FxContext::shared().update([](const pennrook::currency::FxRates& held) {
            pennrook::currency::FxRates r = held;
            r.todayDate = QStringLiteral("2025-03-31");
            r.today = {{QStringLiteral("USD"), 16'250}, {QStringLiteral("SGD"), 12'100}, {QStringLiteral("JPY"), 108}};
            return r;
        });
        platform::UserDefaults::standard().setString(TP::kPeriodTypeKey, QStringLiteral("month"));
        platform::UserDefaults::standard().setString(TP::kChartModeKey, TP::kChartDonut);
        showDemo();
        store().setDayClockForTesting(calendar::Clock::atDay(QDate(2025, 3, 31)));
        store().replaceState(transactionsDocument());
    }
};

// The listed months, so a switch mostly misses the kept slices (32 of them, and each period reads
// five).
QStringList listedMonths(store::AppDataStore& store)
{
    const QList<QString> months =
        store.kept().of<model::spending::KeptSpending>().months(store.state(), pennrook::currency::FxContext::shared().snapshot());
    return TP::listedPeriodKeys(TP::monthPeriodKeys(TP::TxPeriodType::month, months),
                                TP::TxPeriodType::month, QStringLiteral("2025-03-31"), std::nullopt);
}

// The page's figures (period keys, slices, totals, summary, notice, bars, currencies) for another
// month, straight from the store.
void PeriodSwitchFigures(benchmark::State& state)
{
    Setup s;
    const QStringList months = listedMonths(s.store());
    features::transactions::PageState page;
    qsizetype i = 0;
    for (auto _ : state) {
        page.selectedPeriod = months.at(i++ % months.size());
        auto data = features::transactions::pageData(s.store(), page);
        benchmark::DoNotOptimize(data);
    }
    state.counters["months"] = double(months.size());
}
BENCHMARK(PeriodSwitchFigures)->Unit(benchmark::kMillisecond);

// The same switch through the page: figures, header, chart, summary, bars and the history rebuilt,
// then the whole page painted once, as the frame after the switch paints it (layouts first, then
// one repaint; the event loop after it finds nothing left to paint).
void PeriodSwitchPage(benchmark::State& state)
{
    Setup s;
    const QStringList months = listedMonths(s.store());
    program::ModelContext context(s.model);
    Page page(context, s.store());
    page.resize(1320, 1100);
    page.show();
    QCoreApplication::processEvents();
    qsizetype i = 0;
    for (auto _ : state) {
        page.selectPeriod(months.at(i++ % months.size()));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        page.repaint();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(PeriodSwitchPage)->Unit(benchmark::kMillisecond);

// One character typed into the history's search on the busy month, to the filtered rows painted.
void SearchKeystroke(benchmark::State& state)
{
    Setup s;
    program::ModelContext context(s.model);
    Page page(context, s.store());
    page.resize(1320, 1100);
    page.show();
    page.selectPeriod(kBusyMonth);
    QCoreApplication::processEvents();
    QLineEdit* field = page.searchField();
    field->setText(QStringLiteral("coff"));
    QCoreApplication::processEvents();
    for (auto _ : state) {
        field->setText(QStringLiteral("coffe"));
        QCoreApplication::processEvents();
        page.repaint();
        state.PauseTiming();
        field->setText(QStringLiteral("coff"));
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(page.historyModel()->rowCount());
}
BENCHMARK(SearchKeystroke)->Unit(benchmark::kMillisecond);

// "Show all" lifted on every day of the busy month (2,000 rows drawn instead of 60 a day), with the
// list laid out and painted; the memory counter is the heap the fully shown history holds.
void ShowAllOnABusyMonth(benchmark::State& state)
{
    Setup s;
    program::ModelContext context(s.model);
    Page page(context, s.store());
    page.resize(1320, 1100);
    page.show();
    QCoreApplication::processEvents();
    std::size_t heap = 0;
    for (auto _ : state) {
        state.PauseTiming();
        page.selectPeriod(kBusyMonth);  // the limits back
        QCoreApplication::processEvents();
        QStringList days;
        for (const auto& day : page.history().days) days.append(day.key);
        bench::HeapPeak::start();
        state.ResumeTiming();
        for (const QString& day : days) page.showAllInDay(day);
        QCoreApplication::processEvents();
        page.repaint();
        state.PauseTiming();
        heap = std::max(heap, bench::HeapPeak::stop());
        state.ResumeTiming();
    }
    state.counters["rows"] = double(page.historyModel()->rowCount());
    state.counters["heapPeakKB"] = double(heap) / 1024.0;
}
BENCHMARK(ShowAllOnABusyMonth)->Unit(benchmark::kMillisecond);

// One day's show-all on the busy month: the single tap a user makes.
void ShowAllOneDay(benchmark::State& state)
{
    Setup s;
    program::ModelContext context(s.model);
    Page page(context, s.store());
    page.resize(1320, 1100);
    page.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        state.PauseTiming();
        page.selectPeriod(kBusyMonth);
        QCoreApplication::processEvents();
        const QString day = page.history().days.first().key;
        state.ResumeTiming();
        page.showAllInDay(day);
        QCoreApplication::processEvents();
        page.repaint();
    }
}
BENCHMARK(ShowAllOneDay)->Unit(benchmark::kMillisecond);

}  // namespace
