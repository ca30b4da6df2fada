// The installments page on 200 plans of 60 months each, sorted by due date: redrawn with every
// plan's schedule rows computed afresh (cold: each plan changed, so the store's row cache misses)
// and with the rows from the cache (warm); and a month ticked in the detail to the page repainted
// on the generated heavy household (40,000 card transactions).
//
// Budgets: the warm redraw under 16 ms; tick to repaint under 16 ms.

#include "support/DemoApp.h"
#include "support/DocumentGenerator.h"

#include "app/AppModel.h"
#include "currency/FxContext.h"
#include "features/loans/InstallmentDetail.h"
#include "features/loans/InstallmentsPage.h"
#include "model/calendar/Clock.h"
#include "platform/SecretStore.h"
#include "platform/SessionKeychain.h"
#include "server/APIClient.h"
#include "server/SessionStore.h"
#include "store/AppDataStore.h"
#include "store/StoreEffects.h"
#include "program/Composition.h"
#include "ui/page/Registry.h"

#include <QCoro/QCoroTask>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>

#include <benchmark/benchmark.h>

using namespace pennrook;
using namespace pennrook::model;
using Page = features::loans::InstallmentsPage;

namespace {

[[maybe_unused]] const bool kInstallmentsAreasRegistered = pennrook::program::registerAreas().has_value();

const QDate kInstallmentsBenchToday(2026, 6, 15);

// 200 plans of 60 months, started over the last five years, a third of each paid.
QList<Installment> benchPlans(int variant)
{
    QList<Installment> plans;
    for (int i = 0; i < 200; ++i) {
        Installment p;
        p.id = QStringLiteral("plan-%1").arg(i);
        p.name = QStringLiteral("Plan %1 v%2").arg(i).arg(variant);
        p.provider = i % 3 ? QStringLiteral("Kredivo") : QStringLiteral("-");
        p.monthlyInstallment = 500'000 + (i % 17) * 25'000;
        p.totalAmount = p.monthlyInstallment * 60;
        p.remainingBalance = p.totalAmount - p.monthlyInstallment * (i % 20);
        p.remainingMonths = 60 - i % 20;
        p.dueDay = 1 + i % 28;
        p.firstPaymentMonth = QStringLiteral("%1-%2").arg(2021 + i % 5).arg(1 + i % 12, 2, 10, QLatin1Char('0'));
        plans.append(p);
    }
    return plans;
}

struct InstallmentsSetup : bench::DemoApp {
    explicit InstallmentsSetup(const AppData& document)
        : DemoApp(QStringLiteral("bench.installments.session"))
    {
        pennrook::currency::FxContext::shared().update([](const pennrook::currency::FxRates& held) {
            pennrook::currency::FxRates r = held;
            r.todayDate = calendar::dayKey(kInstallmentsBenchToday);
            return r;
        });
        showDemo();
        store().setDayClockForTesting(calendar::Clock::atDay(kInstallmentsBenchToday));
        store().replaceState(document);
    }
};

void settleAndPaint(QWidget& page)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    page.repaint();
    QCoreApplication::processEvents();
}

std::unique_ptr<Page> shownPage(InstallmentsSetup& s)
{
    auto page = std::make_unique<Page>(s.model, s.model, s.model, s.store(), features::Registry::active().services().cards());
    page->resize(1320, 1100);
    page->setSort(Page::Sort::dueDate);
    page->show();
    QCoreApplication::processEvents();
    return page;
}

// Every plan changed between two redraws: 200 schedules of 60 months computed again, sorted, and
// the page refilled and painted.
void InstallmentsPageDueDateCold(benchmark::State& state)
{
    const AppData a = AppData::empty().withInstallments(benchPlans(0));
    const AppData b = AppData::empty().withInstallments(benchPlans(1));
    InstallmentsSetup s(a);
    auto page = shownPage(s);
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        s.store().replaceState(flip ? b : a);  // the page follows the document's change
        settleAndPaint(*page);
    }
}
BENCHMARK(InstallmentsPageDueDateCold)->Unit(benchmark::kMillisecond);

// The same redraw with every plan's rows in the store's cache.
void InstallmentsPageDueDateWarm(benchmark::State& state)
{
    InstallmentsSetup s(AppData::empty().withInstallments(benchPlans(0)));
    auto page = shownPage(s);
    for (auto _ : state) {
        page->refresh();
        settleAndPaint(*page);
    }
}
BENCHMARK(InstallmentsPageDueDateWarm)->Unit(benchmark::kMillisecond);

// A click on the next month of the shown plan, through the change of the document, to the page
// repainted; ticked and unticked in turn.
void InstallmentTickToRepaint(benchmark::State& state)
{
    AppData doc = bench::generateDocument();
    doc = doc.withInstallments(benchPlans(0));
    InstallmentsSetup s(doc);
    qsizetype transactions = 0;
    for (const auto& line : s.store().state()->creditLines) transactions += line.transactions.size();
    auto page = shownPage(s);
    for (auto _ : state) {
        features::loans::InstallmentDetail* detail = page->detail();
        const QList<loans::InstallmentMonthlyRow> rows = detail->shownRows();
        // The month after the last paid one: ticked when open, unticked when the last tick made it paid.
        loans::InstallmentMonthlyRow target = rows.first();
        for (const auto& row : rows)
            if (!row.impliedPaid) {
                target = row;
                if (!row.paid) break;
            }
        detail->requestMark(target);
        settleAndPaint(*page);
    }
    state.counters["transactions"] = double(transactions);
}
BENCHMARK(InstallmentTickToRepaint)->Unit(benchmark::kMillisecond);

}  // namespace
