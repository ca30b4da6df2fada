// The bills page on the generated heavy household (40,000 card transactions) with forty bills:
// "Mark Paid" on a due card to the page repainted with the card among the paid ones (the toggle
// and its undo alternate, so every round trip writes and removes a payment record), on the GUI
// thread; and thirty brand icons drawn the first time (artwork looked up) and from the cache.
//
// "To repaint" is what the event loop does next: only the parts of the window marked for
// repainting are painted; pageShare is the painted area per press as a share of the page.
//
// Budgets: Mark Paid to repaint under 16 ms.

#include "model/document/KeptResultsOwner.h"
#include "support/DemoApp.h"
#include "support/DocumentGenerator.h"

#include "app/AppModel.h"
#include "ui/page/BillBrandIcon.h"
#include "features/bills/BillsPage.h"
#include "model/calendar/Clock.h"
#include "model/bills/BillBrand.h"
#include "model/bills/BillsSections.h"
#include "model/loans/InstallmentSchedule.h"
#include "model/loans/KeptLoanRows.h"
#include "platform/SecretStore.h"
#include "platform/SessionKeychain.h"
#include "platform/UserDefaults.h"
#include "program/Composition.h"
#include "server/APIClient.h"
#include "server/SessionStore.h"
#include "store/AppDataStore.h"
#include "store/StoreEffects.h"
#include "ui/page/Registry.h"

#include <QCoro/QCoroTask>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QPaintEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>

#include <benchmark/benchmark.h>

using namespace pennrook;
using namespace pennrook::model;

namespace {

[[maybe_unused]] const bool kBillsAreasRegistered = pennrook::program::registerAreas().has_value();

const QDate kBillsPageDay(2025, 3, 10);

const AppData& billsDocument()
{
    static const AppData doc = [] {
        AppData d = bench::generateDocument();
        QList<Bill> bills;
        for (int i = 0; i < 40; ++i) {
            Bill b;
            b.id = QStringLiteral("bench-bill-%1").arg(i);
            b.name = QStringLiteral("Bill %1").arg(i);
            b.category = i % 2 ? QStringLiteral("housing_utilities") : QStringLiteral("subscriptions");
            b.amount = 100'000 + i * 5'000;
            b.dueDay = 1 + i % 28;
            bills.append(b);
        }
        d.bills = bills;
        return d;
    }();
    return doc;
}

struct BillsSetup : bench::DemoApp {
    BillsSetup()
        : DemoApp(QStringLiteral("bench.bills.session"))
    {
        platform::UserDefaults::standard().remove(bills::kShowLoansInBillsKey);
        showDemo();
        store().setDayClockForTesting(calendar::Clock::atDay(kBillsPageDay));
        model.setClockForTesting(calendar::Clock::atDay(kBillsPageDay));
        store().replaceState(billsDocument());
    }
};

// What the event loop does after a change: the queued work, the layouts, then one paint of the
// parts of the window marked for repainting (and only those), as the window system would ask.
void billsPaintPending(QWidget& page)
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::sendPostedEvents(page.window(), QEvent::UpdateRequest);
    QCoreApplication::processEvents();
}

// Adds up the area of every paint event the page's widgets receive: how much of the page a
// change repaints, widget by widget (overlapping widgets count once each).
class BillsPaintedArea : public QObject {
public:
    explicit BillsPaintedArea(QWidget& page) : m_page(page) { qApp->installEventFilter(this); }
    ~BillsPaintedArea() override { qApp->removeEventFilter(this); }
    double area = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            (watched == &m_page || m_page.isAncestorOf(static_cast<QWidget*>(watched))))
            for (const QRect& r : static_cast<QPaintEvent*>(event)->region()) area += double(r.width()) * r.height();
        return false;
    }

private:
    QWidget& m_page;
};

// One press of the pay button of a bill due later this month, to the page repainted.
void BillsMarkPaidToRepaint(benchmark::State& state)
{
    BillsSetup s;
    features::bills::BillsPage page(s.model, s.model, s.model, s.model, s.store(), features::Registry::active().services().cards());
    page.resize(1320, 1100);
    page.show();
    QCoreApplication::processEvents();
    billsPaintPending(page);
    const QString id = QStringLiteral("bench-bill-20");  // due on the 21st
    BillsPaintedArea painted(page);
    for (auto _ : state) {
        Bill shown;
        for (const Bill& b : s.store().state()->bills)
            if (b.id == id) shown = b;
        QCoro::waitFor(page.toggleBill(shown));
        billsPaintPending(page);
        // What the event loop does after the frame: the replaced parts of the page go.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Painted area per press, as a share of the page's own area.
    state.counters["pageShare"] =
        benchmark::Counter(painted.area / (double(page.width()) * page.height()) / double(state.iterations()));
}
BENCHMARK(BillsMarkPaidToRepaint)->Unit(benchmark::kMillisecond);

// The same press followed by a repaint of the whole page, whatever changed.
void BillsMarkPaidWholeRepaint(benchmark::State& state)
{
    BillsSetup s;
    features::bills::BillsPage page(s.model, s.model, s.model, s.model, s.store(), features::Registry::active().services().cards());
    page.resize(1320, 1100);
    page.show();
    QCoreApplication::processEvents();
    const QString id = QStringLiteral("bench-bill-20");
    for (auto _ : state) {
        Bill shown;
        for (const Bill& b : s.store().state()->bills)
            if (b.id == id) shown = b;
        QCoro::waitFor(page.toggleBill(shown));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        page.repaint();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
BENCHMARK(BillsMarkPaidWholeRepaint)->Unit(benchmark::kMillisecond);

// The page redrawn from an unchanged document, to the repaint: what each redraw of a toggle costs.
void BillsPageRedraw(benchmark::State& state)
{
    BillsSetup s;
    features::bills::BillsPage page(s.model, s.model, s.model, s.model, s.store(), features::Registry::active().services().cards());
    page.resize(1320, 1100);
    page.show();
    QCoreApplication::processEvents();
    billsPaintPending(page);
    BillsPaintedArea painted(page);
    for (auto _ : state) {
        page.refresh();
        billsPaintPending(page);
        // What the event loop does after the frame: the replaced parts of the page go.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    state.counters["pageShare"] =
        benchmark::Counter(painted.area / (double(page.width()) * page.height()) / double(state.iterations()));
}
BENCHMARK(BillsPageRedraw)->Unit(benchmark::kMillisecond);

// The page repainted whole, nothing rebuilt.
void BillsPageRepaint(benchmark::State& state)
{
    BillsSetup s;
    features::bills::BillsPage page(s.model, s.model, s.model, s.model, s.store(), features::Registry::active().services().cards());
    page.resize(1320, 1100);
    page.show();
    QCoreApplication::processEvents();
    for (auto _ : state) page.repaint();
}
BENCHMARK(BillsPageRepaint)->Unit(benchmark::kMillisecond);

// The page's figures alone for the same document.
void BillsPageFigures(benchmark::State& state)
{
    BillsSetup s;
    model::bills::KeptBillsHistory memo;
    app::DocumentView* store = &s.store();
    const model::calendar::Clock clock = calendar::Clock::atDay(kBillsPageDay);
    const model::loans::LoanRowSources rows{[store](const Mortgage& m) {
                                                return store->kept().of<model::loans::KeptLoanRows>().mortgageRows(
                                                    m, store->dayClock());
                                            },
                                     [clock](const Installment& i) { return loans::installmentMonthlyRows(i, clock); }};
    // The bills' brands remembered with the account, as the page has them.
    const model::bills::BillBrandLookup brands =
        model::bills::BillBrandLookup::kept(store->kept().of<model::bills::BillBrandMemo>());
    for (auto _ : state) {
        auto data = features::bills::BillsPage::derive(&*s.store().state(), true, {}, std::nullopt, rows, clock, memo, brands);
        benchmark::DoNotOptimize(data);
    }
}
BENCHMARK(BillsPageFigures)->Unit(benchmark::kMillisecond);

// Thirty catalogue brands drawn at 40 points, at scale 1 and 2: the first draw (the cache emptied,
// every artwork looked up) and the cached draw.
void BillsBrandIcons(benchmark::State& state, bool cached)
{
    const double scale = double(state.range(0));
    QList<bills::BillBrand> brands = bills::BillBrand::all().mid(0, 30);
    QImage target(QSize(40 * 30, 40) * scale, QImage::Format_ARGB32_Premultiplied);
    target.setDevicePixelRatio(scale);
    auto& artwork = features::BillBrandArtwork::shared();
    for (auto _ : state) {
        if (!cached) artwork.clear();
        QPainter p(&target);
        for (int i = 0; i < brands.size(); ++i)
            features::paintBillBrandIcon(p, QRectF(i * 40, 0, 40, 40), brands[i]);
    }
}
BENCHMARK_CAPTURE(BillsBrandIcons, first, false)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BillsBrandIcons, cached, true)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
