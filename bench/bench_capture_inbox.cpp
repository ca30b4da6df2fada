// The capture inbox page of a heavy household (40,000 card transactions) while captures arrive from a
// script: what one new capture costs the GUI thread with 0, 25 and 100 captures already waiting, on
// the page shown and on the page made ahead and hidden, what opening the page then costs (up to a
// full inbox of 1,000), and what leaving it for the transactions page costs.
//
// Budgets: a capture costs what one row costs (a few milliseconds, whatever waits), and nothing on
// a hidden page until it is shown; opening the page stays under a frame or two however many wait,
// and so does leaving it.

#include "support/DemoApp.h"
#include "support/DocumentGenerator.h"

#include "features/capture/CaptureInboxPage.h"
#include "features/capture/CaptureSheet.h"
#include "features/transactions/TransactionsPage.h"
#include "interface/CaptureInbox.h"
#include "program/Composition.h"
#include "program/ModelContext.h"
#include "ui/page/PageFrame.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QWidget>

#include <benchmark/benchmark.h>

#include <memory>

using namespace pennrook;

namespace {

// The views reach the other areas' parts (card faces, the forms) through the registry, as in the
// application.
[[maybe_unused]] const bool kInboxAreasRegistered = pennrook::program::registerAreas().has_value();

const model::AppData& inboxHouseholdDocument()
{
    static const model::AppData document = bench::generateDocument();
    return document;
}

// An inbox in memory: the page reads it as it reads the application's.
class InboxInMemory final : public app::CaptureInbox {
public:
    const QList<model::capture::CapturedTransaction>& inbox() const override { return captures; }
    std::optional<model::capture::CapturedTransaction> inboxItem(const QString& id) const override
    {
        for (const auto& c : captures)
            if (c.id == id) return c;
        return std::nullopt;
    }
    void addToInbox(const model::capture::CapturedTransaction& capture) override
    {
        captures.prepend(capture);
        Q_EMIT inboxChanged();
    }
    void update(const model::capture::CapturedTransaction& capture) override
    {
        for (auto& c : captures)
            if (c.id == capture.id) c = capture;
        Q_EMIT inboxChanged();
    }
    void removeFromInbox(const QString& id) override
    {
        captures.removeIf([&](const model::capture::CapturedTransaction& c) { return c.id == id; });
        Q_EMIT inboxChanged();
    }
    void recordConfirmed(const model::capture::CapturedTransaction& capture, const QString&) override
    {
        removeFromInbox(capture.id);
    }
    const model::capture::AutomationSettings& settings() const override { return automation; }
    void setSavesRightAway(bool on) override { automation.autoSave = on; }
    void setAllowsBusRequests(bool on) override { automation.allowsBusRequests = on; }
    QCoro::Task<std::optional<QString>> storeReceiptImage(QImage, QString) override { co_return std::nullopt; }
    QCoro::Task<std::expected<QStringList, QString>> readLines(QImage) override { co_return QStringList{}; }

    QList<model::capture::CapturedTransaction> captures;
    model::capture::AutomationSettings automation;
};

// A capture as a script logs one: every other one on a card of the document, every third without
// an amount.
model::capture::CapturedTransaction inboxScriptCapture(int n)
{
    const model::AppData& doc = inboxHouseholdDocument();
    model::capture::CapturedTransaction c;
    c.id = QStringLiteral("CAPTURE-%1").arg(n);
    c.source = model::capture::CaptureSource::shortcut;
    c.createdAt = QStringLiteral("2025-03-31T09:%1:00Z").arg(n % 60, 2, 10, QLatin1Char('0'));
    c.date = QStringLiteral("2025-03-31");
    if (n % 3 != 0) c.amount = 25'000 + 500 * (n % 40);
    c.description = QStringLiteral("Kopi Senja %1").arg(n);
    c.rawText = c.description;
    if (n % 2 == 0) c.lineId = doc.creditLines.at(n % doc.creditLines.size()).id;
    else c.category = QStringLiteral("foods_groceries");
    return c;
}

struct InboxSetup : bench::DemoApp {
    explicit InboxSetup(int waiting) : DemoApp(QStringLiteral("bench.capture.inbox.session"))
    {
        showDemo();
        store().setDayClockForTesting(model::calendar::Clock::atDay(QDate(2025, 3, 31)));
        store().replaceState(inboxHouseholdDocument());
        for (int n = 0; n < waiting; ++n) inbox.captures.append(inboxScriptCapture(100'000 + n));
    }
    InboxInMemory inbox;
};

// One capture arriving, until the event loop has nothing left of it (the page's layout on a shown
// page). The capture is taken out again, untimed, so every turn finds the same inbox. Hidden: the
// page is made ahead inside a shown window, as the page area keeps it.
void BM_CaptureArrivesAtTheInboxPage(benchmark::State& state)
{
    const int waiting = int(state.range(0));
    const bool shown = state.range(1) != 0;
    InboxSetup s(waiting);
    program::ModelContext context(s.model);
    QWidget window;
    window.resize(1320, 1000);
    auto* column = new QVBoxLayout(&window);
    auto* page = new features::capture::CaptureInboxPage(context, s.store(), s.inbox, &window);
    column->addWidget(page);
    page->setVisible(shown);
    window.show();
    QCoreApplication::processEvents();
    int n = 0;
    for (auto _ : state) {
        s.inbox.addToInbox(inboxScriptCapture(n));
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.PauseTiming();
        s.inbox.removeFromInbox(QStringLiteral("CAPTURE-%1").arg(n++));
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["waiting"] = waiting;
    state.counters["transactions"] = 40'000;
}
BENCHMARK(BM_CaptureArrivesAtTheInboxPage)
    ->ArgNames({"waiting", "shown"})
    ->Args({0, 1})
    ->Args({25, 1})
    ->Args({100, 1})
    ->Args({0, 0})
    ->Args({25, 0})
    ->Args({100, 0})
    ->Unit(benchmark::kMillisecond);

// Opening the page: made, laid out and painted once at window size.
void BM_OpenTheInboxPage(benchmark::State& state)
{
    const int waiting = int(state.range(0));
    InboxSetup s(waiting);
    program::ModelContext context(s.model);
    for (auto _ : state) {
        features::capture::CaptureInboxPage page(context, s.store(), s.inbox);
        page.resize(1320, 1000);
        page.show();
        QCoreApplication::processEvents();
        page.repaint();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    state.counters["waiting"] = waiting;
}
BENCHMARK(BM_OpenTheInboxPage)->ArgNames({"waiting"})->Arg(0)->Arg(25)->Arg(100)->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond);

// Leaving the page shown for the transactions page made ahead, as the page area does: the inbox page
// hidden, the transactions page shown, laid out and painted, and then the page left laid out as
// shown and drawn for the picture the page area keeps of it. The way back is untimed.
void BM_LeaveTheInboxForTransactions(benchmark::State& state)
{
    const int waiting = int(state.range(0));
    InboxSetup s(waiting);
    program::ModelContext context(s.model);
    QWidget window;
    window.resize(1320, 1000);
    auto* column = new QVBoxLayout(&window);
    auto* inboxPage = new features::capture::CaptureInboxPage(context, s.store(), s.inbox, &window);
    auto* transactions = new features::transactions::TransactionsPage(context, s.store(), &window);
    column->addWidget(inboxPage);
    column->addWidget(transactions);
    transactions->hide();
    window.show();
    QCoreApplication::processEvents();
    window.repaint();
    for (auto _ : state) {
        inboxPage->hide();
        transactions->show();
        QCoreApplication::processEvents();
        window.repaint();
        features::layOutHiddenPage(inboxPage);
        benchmark::DoNotOptimize(inboxPage->grab());
        state.PauseTiming();
        transactions->hide();
        inboxPage->show();
        QCoreApplication::processEvents();
        window.repaint();
        state.ResumeTiming();
    }
    state.counters["waiting"] = waiting;
}
BENCHMARK(BM_LeaveTheInboxForTransactions)->ArgNames({"waiting"})->Arg(0)->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
