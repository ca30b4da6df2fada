// The budget views on the generated heavy household document (20 cards, 40,000 transactions, 5,000
// entries), with budgets for its expense categories: opening one category's detail sheet (its
// entries over every date, the summary, the subcategory split, the twelve bars) to its first paint,
// and the budget page after a period step.
//
// Budget: the detail sheet opens under 16 ms.

#include "model/document/KeptResultsOwner.h"
#include "support/DemoApp.h"
#include "support/DocumentGenerator.h"

#include "app/AppModel.h"
#include "currency/FxContext.h"
#include "features/budgets/BudgetCategoryDetail.h"
#include "features/budgets/BudgetPage.h"
#include "model/calendar/Clock.h"
#include "model/spending/KeptSpending.h"
#include "platform/SecretStore.h"
#include "platform/SessionKeychain.h"
#include "program/Composition.h"
#include "server/APIClient.h"
#include "server/SessionStore.h"
#include "store/AppDataStore.h"
#include "store/StoreEffects.h"

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>

#include <benchmark/benchmark.h>

using namespace pennrook;
using namespace pennrook::model;

namespace {

[[maybe_unused]] const bool kBudgetViewAreas = pennrook::program::registerAreas().has_value();

const QDate kBudgetViewToday(2025, 3, 20);

// The heavy household with a March budget for every expense category and an overall one.
const AppData& budgetViewDocument()
{
    static const AppData doc = [] {
        AppData d = bench::generateDocument();
        QList<Budget> budgets;
        for (const QString& key : d.customCategories.expense) {
            Budget b;
            b.id = key + QStringLiteral("@2025-03");
            b.categoryKey = key;
            b.month = QStringLiteral("2025-03");
            b.amount = 2'000'000;
            budgets.append(b);
        }
        Budget total;
        total.id = QStringLiteral("total");
        total.categoryKey = budgets::kTotalCategory;
        total.month = QStringLiteral("total:2025-03");
        total.amount = 40'000'000;
        budgets.append(total);
        d.budgets = budgets;
        return d;
    }();
    return doc;
}

struct BudgetViewSetup : bench::DemoApp {
    BudgetViewSetup()
        : DemoApp(QStringLiteral("bench.budgets.session"))
    {
        pennrook::currency::FxContext::shared().update([](const pennrook::currency::FxRates& held) {
            pennrook::currency::FxRates r = held;
            r.todayDate = model::calendar::dayKey(kBudgetViewToday);
            r.today = {{QStringLiteral("USD"), 16'250}, {QStringLiteral("SGD"), 12'100}, {QStringLiteral("JPY"), 108}};
            return r;
        });
        showDemo();
        store().setDayClockForTesting(calendar::Clock::atDay(kBudgetViewToday));
        store().replaceState(budgetViewDocument());
        // The merged list is kept while the spending is unchanged.
        (void)store().kept().of<model::spending::KeptSpending>().display(store().state(),
                                                                          currency::FxContext::shared().snapshot());
    }
};

// A tile's click to the sheet's first paint: the hand-over, the sheet built from the store, laid
// out and painted. The categories take turns, so most openings miss the store's slice cache as a
// sheet opened on another category would.
void OpenCategoryDetailSheet(benchmark::State& state)
{
    BudgetViewSetup s;
    const QList<QString> keys = budgetViewDocument().customCategories.expense;
    const budgets::BudgetPeriod march = *budgets::BudgetPeriod::forMonth(QStringLiteral("2025-03"));
    qsizetype i = 0;
    for (auto _ : state) {
        const QString key = keys.at(i++ % keys.size());
        s.model.setPendingBudgetPeriod(app::PendingBudgetPeriod{key, march});
        auto* sheet = new features::budgets::BudgetCategoryDetailSheet(s.model, s.model, s.store(), key);
        sheet->show();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        sheet->repaint();
        state.PauseTiming();
        delete sheet;
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(OpenCategoryDetailSheet)->Unit(benchmark::kMillisecond);

// A step of the page's period to its repaint: figures, header, summary and tiles made again.
void BudgetPageStep(benchmark::State& state)
{
    BudgetViewSetup s;
    features::budgets::BudgetPage page(s.model, s.model, s.model, s.store());
    page.resize(1320, 1000);
    page.show();
    QCoreApplication::processEvents();
    int step = 1;
    for (auto _ : state) {
        page.shiftPeriod(step);
        step = -step;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        page.repaint();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BudgetPageStep)->Unit(benchmark::kMillisecond);

}  // namespace
