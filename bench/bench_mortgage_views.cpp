// The mortgage detail with a 600-month rate period listed in full: the pane rebuilt for a changed
// mortgage (its month rows expanded again, every row's texts written, laid out and painted in a
// page-sized scroll area), and a plain repaint of it.
//
// Budget: the rebuild after a change under 16 ms.

#include "model/document/KeptResultsOwner.h"
#include "support/DemoApp.h"

#include "app/AppModel.h"
#include "features/loans/MortgageDetail.h"
#include "locale/AmountDisplayStore.h"
#include "model/calendar/Clock.h"
#include "model/loans/KeptLoanRows.h"
#include "model/loans/MortgageChanges.h"
#include "platform/SecretStore.h"
#include "platform/SessionKeychain.h"
#include "program/Composition.h"
#include "server/APIClient.h"
#include "server/SessionStore.h"
#include "store/AppDataStore.h"
#include "store/StoreEffects.h"

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollArea>

#include <benchmark/benchmark.h>

using namespace pennrook;
using namespace pennrook::model;

namespace {

[[maybe_unused]] const bool kMortgageAreasRegistered = pennrook::program::registerAreas().has_value();

const QDate kMortgageBenchToday(2025, 3, 20);

loans::MortgageContext mortgageBenchContext()
{
    return {QStringLiteral("2025-03-20T03:00:00Z"), {}, calendar::Clock::atDay(kMortgageBenchToday)};
}

// One 600-month floating period from January 2024, the first 14 months paid.
AppData mortgageBenchDocument()
{
    Mortgage m;
    m.id = QStringLiteral("home");
    m.propertyName = QStringLiteral("Home");
    m.bankName = QStringLiteral("BCA");
    m.originalLoan = 2'400'000'000;
    m.remainingBalance = 2'400'000'000;
    m.monthlyInstallment = 12'000'000;
    m.tenorMonths = 600;
    m.dueDay = 25;
    AppData d = AppData::empty();
    d.mortgages = {m};
    const QList<MortgageSchedulePeriod> tiers{{QStringLiteral("Floating"), 600, 5.5, 11'400'000, MortgageRateType::floating}};
    d = *loans::savingMortgageSchedule(d, m.id, QStringLiteral("2024-01-25"), 25, tiers, mortgageBenchContext());
    for (int month = 1; month <= 14; ++month)
        d = *loans::togglingMortgageMonthPaid(d, m.id, QStringLiteral("m%1").arg(month), false, mortgageBenchContext());
    return d;
}

struct MortgageBenchSetup : bench::DemoApp {
    MortgageBenchSetup()
        : DemoApp(QStringLiteral("bench.mortgages.session"))
    {
        locale::AmountDisplayStore::shared().setCurrencyCode(QStringLiteral("IDR"));
        showDemo();
        store().setDayClockForTesting(calendar::Clock::atDay(kMortgageBenchToday));
        store().replaceState(mortgageBenchDocument());
    }
};

// The pane handed a changed mortgage (a month paid, then unpaid again): rows expanded afresh, the
// pane rebuilt with all 600 rows, laid out and painted.
void MortgageDetailRebuild600(benchmark::State& state)
{
    MortgageBenchSetup s;
    const Mortgage before = s.store().state()->mortgages.first();
    const AppData paidDoc = *loans::togglingMortgageMonthPaid(*s.store().state(), before.id, QStringLiteral("m15"), false,
                                                                mortgageBenchContext());
    const Mortgage after = paidDoc.mortgages.first();
    QScrollArea area;
    area.setWidgetResizable(true);
    auto* detail = new features::loans::MortgageDetail(s.model, s.store(), before);
    detail->setShowsAllRows(true);
    area.setWidget(detail);
    area.resize(900, 1100);
    area.show();
    QCoreApplication::processEvents();
    bool flip = false;
    for (auto _ : state) {
        detail->setMortgage((flip = !flip) ? after : before);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        area.repaint();
        QCoreApplication::processEvents();
    }
    state.counters["rows"] =
        double(s.store().kept().of<model::loans::KeptLoanRows>().mortgageRows(before, s.store().dayClock()).size());
}
BENCHMARK(MortgageDetailRebuild600)->Unit(benchmark::kMillisecond);

// The same pane painted again without a change.
void MortgageDetailRepaint600(benchmark::State& state)
{
    MortgageBenchSetup s;
    QScrollArea area;
    area.setWidgetResizable(true);
    auto* detail = new features::loans::MortgageDetail(s.model, s.store(), s.store().state()->mortgages.first());
    detail->setShowsAllRows(true);
    area.setWidget(detail);
    area.resize(900, 1100);
    area.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        area.repaint();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(MortgageDetailRepaint600)->Unit(benchmark::kMillisecond);

}  // namespace
