// The shell at a heavy household's size (40,000 card transactions): how long a start takes from
// nothing to the first painted main window with the account's document in its cache file, what the
// tray panel's figures cost each time it is drawn, and what a page switch costs: the frame that
// shows the new page (the page made, laid out and painted) and each frame of the fade between the
// two pages.
//
// Budgets: a page switch with its repaint under 16 ms, a frame of the fade under 8 ms of CPU.

#include "support/DemoApp.h"
#include "support/DocumentGenerator.h"
#include "support/ProfilerControl.h"

#include "app/AppModel.h"
#include "currency/FxContext.h"
#include "features/cards/WalletPage.h"
#include "features/shell/MainWindow.h"
#include "program/Composition.h"
#include "program/ModelContext.h"
#include "ui/page/PageFrame.h"
#include "features/transactions/TransactionsPage.h"
#include "model/spending/SpendingList.h"
#include "model/spending/SpendingMonthIndex.h"
#include "model/tray/TrayFigures.h"
#include "platform/SecretStore.h"
#include "platform/SessionKeychain.h"
#include "platform/UserDefaults.h"
#include "server/APIClient.h"
#include "server/SessionStore.h"
#include "store/AppDataStore.h"
#include "store/CacheFile.h"

#include <QCoro/QCoroTask>
#include <QtCore/QAbstractEventDispatcher>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QVariantAnimation>
#include <QtGui/QImage>
#include <QtWidgets/QApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

using namespace pennrook;

namespace {

const QDate kLastDay(2025, 3, 31);

const model::AppData& shellHeavyDocument()
{
    static const model::AppData document = [] {
        bench::DocumentShape shape;
        shape.lastDay = kLastDay;
        return bench::generateDocument(shape);
    }();
    return document;
}

// A folder holding the heavy document as the account's cache file, written once per run.
QString cacheFolder()
{
    static QTemporaryDir folder;
    static const bool written = [] {
        store::Cache cache;
        cache.state = shellHeavyDocument();
        const auto result = store::writeCacheFile(folder.filePath(store::kCacheFileName), cache, false, QString());
        return result.has_value();
    }();
    if (!written) std::abort();
    return folder.path();
}

// A signed-in computer: its keychain holds a session token, so the store may use the cache file.
struct ShellProcess {
    std::shared_ptr<platform::InMemorySecretStore> secrets = std::make_shared<platform::InMemorySecretStore>();
    platform::SessionKeychain keychain{secrets, QStringLiteral("bench.shell.session")};
    server::APIClient client{QUrl(QStringLiteral("http://127.0.0.1:9")), keychain};
    server::SessionStore session{client};

    ShellProcess() { keychain.hold().save(QStringLiteral("bench-token"), platform::SessionKeychain::kSessionToken); }
};

QCoro::Task<> restore(store::AppDataStore* store) { co_await store->awaitCacheRestore(); }
QCoro::Task<> awaitPush(platform::SharedTask<> push) { co_await push; }

// From the model's creation to the first frame of the main window: the store reads and checks the
// cache file, the window is built on the document and painted once. (The session check before it
// is a network round trip, not counted; it runs while the cache is read.)
void BM_ColdStartToFirstPaintedMainWindow(benchmark::State& state)
{
    const QString folder = cacheFolder();
    ShellProcess process;
    QImage frame(1440, 900, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        auto model = std::make_unique<app::AppModel>(process.client, process.session);
        auto store = std::make_unique<store::AppDataStore>(process.client, model->storeEffects(), folder);
        store::AppDataStore* bound = store.get();
        model->showDemo(std::move(store));
        QCoro::waitFor(restore(bound));
        if (!bound->state()) {
            state.SkipWithError("the cache file did not restore");
            break;
        }
        program::ModelContext context(*model);
        auto window = std::make_unique<features::MainWindow>(context, *bound);
        window->resize(1440, 900);
        window->show();
        QCoreApplication::processEvents();
        window->render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
        window.reset();
        model.reset();
        QCoreApplication::processEvents();
    }
    state.counters["transactions"] = 40000;
}
BENCHMARK(BM_ColdStartToFirstPaintedMainWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// One drawing of the tray's figures from the store's cached lists (credit-line figures, the merged
// spending list), as the panel does every time it opens.
void BM_TrayFigures(benchmark::State& state)
{
    const model::AppData& document = shellHeavyDocument();
    const model::calendar::Clock clock = model::calendar::Clock::atDay(kLastDay);
    const auto rates = pennrook::currency::FxContext::shared().snapshot();
    const model::CreditLineFigures figures =
        model::CreditLineFigures::build(document.creditLines, document.sharedLimitGroups, document.installments, kLastDay, *rates);
    const QList<model::spending::SpendingDisplayEntry> rows = model::spending::displayEntries(document, *rates);
    for (auto _ : state) {
        const model::tray::TrayFigures tray = model::tray::make(document, figures, rows, clock, *rates);
        benchmark::DoNotOptimize(tray.credit.remaining);
    }
    state.counters["rows"] = double(rows.size());
}
BENCHMARK(BM_TrayFigures)->Unit(benchmark::kMicrosecond);

// The merged spending list built afresh (once per document change, then cached by the panel).
void BM_SpendingListAfterAChange(benchmark::State& state)
{
    const model::AppData& document = shellHeavyDocument();
    const auto rates = pennrook::currency::FxContext::shared().snapshot();
    for (auto _ : state) benchmark::DoNotOptimize(model::spending::displayEntries(document, *rates).size());
}
BENCHMARK(BM_SpendingListAfterAChange)->Unit(benchmark::kMillisecond);

model::AppData withOneTransactionEdited(const model::AppData& document, int round);

// The merged spending list after an edit of one card transaction, made from the list before it (as
// the store's worker makes it after a commit), with the index of its months the pages read.
void BM_SpendingListFollowingAnEdit(benchmark::State& state)
{
    const model::AppData& document = shellHeavyDocument();
    const auto rates = pennrook::currency::FxContext::shared().snapshot();
    const model::spending::SpendingList before = model::spending::SpendingList::make(document, *rates);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const model::AppData edited = withOneTransactionEdited(document, round++);
        state.ResumeTiming();
        const model::spending::SpendingList after = before.following(edited, *rates);
        const model::spending::SpendingMonthIndex months(after.rows());
        benchmark::DoNotOptimize(months.months().size());
    }
}
BENCHMARK(BM_SpendingListFollowingAnEdit)->Unit(benchmark::kMillisecond);

// ---- Page switches

// The main window in demonstration mode on the heavy document, today at its last day, with the
// pages the application registers.
struct Window {
    ShellProcess process;
    QTemporaryDir folder;
    std::unique_ptr<app::AppModel> model;
    std::unique_ptr<program::ModelContext> context;
    std::unique_ptr<features::MainWindow> window;

    // `signedIn`: the store reads the document from the account's cache file, as after a start
    // signed in, so that its commits write and install as a signed-in user's do.
    explicit Window(bool signedIn = false)
    {
        bench::useOwnHome();
        (void)program::registerAreas();
        model = std::make_unique<app::AppModel>(process.client, process.session);
        if (signedIn) {
            store::Cache cache;
            cache.state = shellHeavyDocument();
            if (!store::writeCacheFile(folder.filePath(store::kCacheFileName), cache, false, QString())) std::abort();
        }
        auto store = std::make_unique<store::AppDataStore>(process.client, model->storeEffects(), folder.path());
        store->setDayClockForTesting(model::calendar::Clock::atDay(kLastDay));
        if (signedIn) QCoro::waitFor(restore(store.get()));
        else store->replaceState(shellHeavyDocument());
        model->showDemo(std::move(store));
        context = std::make_unique<program::ModelContext>(*model);
        window = std::make_unique<features::MainWindow>(*context, *model->store());
        window->resize(1440, 900);
        window->show();
        QCoreApplication::processEvents();
        window->repaint();
    }
    features::PageContainer& pages() const { return *window->pageContainer(); }
    QVariantAnimation* fade() const
    {
        return pages().findChild<QVariantAnimation*>(QString(), Qt::FindDirectChildrenOnly);
    }
    // The page shown, its fade over and the page before it gone.
    void settleOn(app::Page page)
    {
        model->setPage(page);
        if (QVariantAnimation* animation = fade(); animation && animation->state() != QAbstractAnimation::Stopped)
            animation->setCurrentTime(animation->duration());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        window->repaint();
    }
};

// The page before another in the sidebar, so that every switch also takes down a different page.
app::Page pageBefore(app::Page page)
{
    const QList<app::Page> order = app::Pages::sidebarOrder();
    const qsizetype at = order.indexOf(page);
    return order.at((at + order.size() - 1) % order.size());
}

// A sidebar choice to the first frame of the new page: the page shown and laid out, and the window
// painted once (the fade's first frame), on a document the page has been shown once. The page
// before it is taken down outside the timing, as the event loop does after the frame.
//
// `ready`: the page was left earlier and things were quiet since, so the page area made it ahead
// (the usual switch). `afterAChange`: the document changed just before the switch, so the page
// and its picture are made at the switch (the page before was shown without the change).
// A profiler can be kept to the timed switches (bench::tellProfiler).
// `afterAnEdit`: as `afterAChange`, with the change an edit of one card transaction (what most
// saves are), so the store's lists made from the transactions are made again too, by the page
// before when it reads them and by the new page at the switch otherwise.
enum class SwitchKind { ready, afterAChange, afterAnEdit };

// The heavy document with one transaction of the first card edited, `round` telling the edits apart.
model::AppData withOneTransactionEdited(const model::AppData& document, int round)
{
    auto lines = document.creditLines;
    lines.first().transactions.edit(0, [&](auto& t) { t.description = QStringLiteral("Edited %1").arg(round); });
    return document.withCreditLines(lines);
}

// The two halves of a switch's iteration, apart so that a profile tells the part timed from the
// part before it (a profiler's control pipe may be read a little late).
[[gnu::noinline]] void setUpSwitch(Window& w, app::Page from, SwitchKind kind, const model::AppData& changed, bool flip)
{
    w.settleOn(from);
    if (kind == SwitchKind::afterAChange) {
        // A change no page shows, so that the page's own figures cost what they cost after any.
        w.model->store()->replaceState(flip ? changed : shellHeavyDocument());
        QCoreApplication::processEvents();
        w.window->repaint();
    } else if (kind == SwitchKind::afterAnEdit) {
        w.model->store()->replaceState(withOneTransactionEdited(shellHeavyDocument(), flip ? 1 : 2));
        QCoreApplication::processEvents();
        w.window->repaint();
    } else {
        w.pages().prepareReadyPages();
    }
}

[[gnu::noinline]] void switchTo(Window& w, app::Page page)
{
    w.model->setPage(page);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    w.window->repaint();
    QCoreApplication::processEvents();
}

void PageSwitch(benchmark::State& state, app::Page page, SwitchKind kind)
{
    Window w;
    const app::Page from = pageBefore(page);
    // Once there and back first: the store's lists that the page reads once per document are made.
    w.settleOn(page);
    w.settleOn(from);
    model::AppData changed = shellHeavyDocument();
    changed.featuredGoalId = QStringLiteral("bench-goal");
    int made = 0;
    bool flip = false;
    for (auto _ : state) {
        state.PauseTiming();
        if (kind != SwitchKind::ready) flip = !flip;
        setUpSwitch(w, from, kind, changed, flip);
        made += w.pages().hasReadyPage(page) ? 0 : 1;
        state.ResumeTiming();
        bench::tellProfiler("enable");
        switchTo(w, page);
        bench::tellProfiler("disable");
    }
    state.counters["madeAtSwitch"] = benchmark::Counter(made, benchmark::Counter::kAvgIterations);
}

// One frame of the fade from the page before: the fade moved on and the page area painted once, at
// times spread over the whole fade.
void PageSwitchFrame(benchmark::State& state, app::Page page)
{
    Window w;
    w.settleOn(pageBefore(page));
    w.model->setPage(page);
    QCoreApplication::processEvents();
    QVariantAnimation* fade = w.fade();
    if (!fade || fade->state() != QAbstractAnimation::Running) {
        state.SkipWithError("the switch did not fade");
        return;
    }
    fade->pause();
    const int duration = fade->duration();
    constexpr int kSteps = 12;
    int step = 0;
    for (auto _ : state) {
        fade->setCurrentTime(1 + (duration - 2) * (step++ % kSteps) / (kSteps - 1));
        w.pages().repaint();
        QCoreApplication::processEvents();
    }
    state.counters["fadeMs"] = duration;
}

// The frame where the fade ends: the pictures go and the page itself is painted in place.
void PageSwitchLastFrame(benchmark::State& state, app::Page page)
{
    Window w;
    const app::Page from = pageBefore(page);
    w.settleOn(page);
    w.settleOn(from);
    for (auto _ : state) {
        state.PauseTiming();
        w.settleOn(from);
        w.pages().prepareReadyPages();
        w.model->setPage(page);
        QCoreApplication::processEvents();
        w.window->repaint();
        QVariantAnimation* fade = w.fade();
        if (!fade || fade->state() != QAbstractAnimation::Running) {
            state.SkipWithError("the switch did not fade");
            break;
        }
        fade->pause();
        state.ResumeTiming();
        fade->setCurrentTime(fade->duration());
        w.pages().repaint();
        QCoreApplication::processEvents();
    }
}

// A save on the page shown, from the store's commit of an edit of one card transaction to the page
// redrawn with it: the GUI thread's part (CPU) is the change, the install, the lists the page reads
// made again and the page's refresh and repaint; the wall time adds the writer's stamping, check
// and durable write, while the window goes on. `stall_ms` is the median over the saves of the
// GUI thread's longest block in one (from a wake-up of its event loop to its next wait, the last one
// ending with the page painted): what the save keeps the window from answering for. The page's
// figures follow every edit of the transactions.
void CommitOnPage(benchmark::State& state, app::Page page)
{
    QElapsedTimer clock;
    clock.start();
    qint64 lastAwake = 0;
    qint64 longest = 0;
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    const QMetaObject::Connection awake =
        QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, [&] { lastAwake = clock.nsecsElapsed(); });
    const QMetaObject::Connection blocking = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [&] {
        longest = std::max(longest, clock.nsecsElapsed() - lastAwake);
        lastAwake = clock.nsecsElapsed();
    });
    std::vector<double> stalls;
    Window w(true);
    store::AppDataStore& store = *w.model->store();
    if (!store.state()) {
        state.SkipWithError("the cache file did not restore");
        return;
    }
    w.settleOn(page);
    int round = 0;
    for (auto _ : state) {
        const int at = round++;
        store::AppDataStore::Change edit = [at](const model::AppData& d) { return withOneTransactionEdited(d, at); };
        bench::tellProfiler("enable");
        lastAwake = clock.nsecsElapsed();
        longest = 0;
        const bool saved = QCoro::waitFor(store.commit(std::move(edit)));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        w.window->repaint();
        stalls.push_back(double(std::max(longest, clock.nsecsElapsed() - lastAwake)) / 1e6);
        QCoreApplication::processEvents();
        bench::tellProfiler("disable");
        if (!saved) {
            state.SkipWithError("the commit failed");
            break;
        }
        state.PauseTiming();
        QCoro::waitFor(awaitPush(store.pushTask()));  // offline: fails at once, outside the figure
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    QObject::disconnect(awake);
    QObject::disconnect(blocking);
    if (!stalls.empty()) {
        std::sort(stalls.begin(), stalls.end());
        state.counters["stall_ms"] = stalls[stalls.size() / 2];
    }
}

// A document change while the wallet pages and the spending page wait made ahead: the pages are
// let go at once (they follow nothing more) and deleted on the event loop's next turn
// (`withTheirDeletion` times that too). The change's own work (the store, the page shown) is timed
// as well: `ready` 0 is the same change with no page waiting.
void ChangeWithPagesMadeAhead(benchmark::State& state)
{
    const bool ready = state.range(0) != 0;
    Window w;
    for (const app::Page page : {app::Page::creditCards, app::Page::debitCards, app::Page::otherCards, app::Page::transactions})
        w.settleOn(page);
    w.settleOn(app::Page::goals);
    model::AppData changed = shellHeavyDocument();
    changed.featuredGoalId = QStringLiteral("bench-goal");
    bool flip = false;
    for (auto _ : state) {
        state.PauseTiming();
        if (ready) w.pages().prepareReadyPages();
        flip = !flip;
        state.ResumeTiming();
        w.model->store()->replaceState(flip ? changed : shellHeavyDocument());
        if (state.range(1) != 0) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.PauseTiming();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(ChangeWithPagesMadeAhead)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({1, 1})
    ->ArgNames({"ready", "withTheirDeletion"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// ---- Memory

// The process's resident set in MB, as the system counts it.
double residentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

// The heap's bytes in use in MB (what the program holds, whatever the system keeps resident).
double heapInUseMegabytes()
{
#if defined(__GLIBC__)
    return double(mallinfo2().uordblks) / (1024 * 1024);
#else
    return 0;
#endif
}

// What the window on the heavy document holds: after its start, after every page of the sidebar
// was shown once, and after a second round (which should hold no more). `+<page>` is what the
// page's first visit added, `grownMB` the largest of these; `heapAgain+<page>` is what a visit of the
// second round added to the heap's bytes in use (resident growth with none there is the heap
// reaching for fresh memory rather than the page holding more). Goal: under 200 MB after every
// page, no growth on the second round.
void ResidentAfterEveryPage(benchmark::State& state)
{
    for (auto _ : state) {
        Window w;
        const double started = residentMegabytes();
        // Shows every page once and gives the largest growth one page's visit brought, with that
        // page; with a prefix, each page's growth is also the counter `<prefix><page>`.
        const auto round = [&](const std::string& prefix) {
            std::pair<double, std::string> largest{0, {}};
            for (const app::Page page : app::Pages::sidebarOrder()) {
                const double before = residentMegabytes();
                const double heapBefore = heapInUseMegabytes();
                w.settleOn(page);
                const double added = residentMegabytes() - before;
                const std::string name = app::Pages::rawValue(page).toStdString();
                if (prefix.empty()) state.counters["heapAgain+" + name] = heapInUseMegabytes() - heapBefore;
                if (!prefix.empty()) state.counters[prefix + name] = added;
                if (added > largest.first) largest = {added, name};
            }
            return largest;
        };
        const auto [grown, largest] = round("+");
        const double firstRound = residentMegabytes();
        const auto [regrown, regrownPage] = round({});
        const double secondRound = residentMegabytes();
        state.counters["startMB"] = started;
        state.counters["allPagesMB"] = firstRound;
        state.counters["secondRoundMB"] = secondRound;
        state.counters["grownMB"] = grown;
        state.counters["regrownMB"] = regrown;
        state.SetLabel("largest growth: " + largest + (regrownPage.empty() ? "" : ", on the second round: " + regrownPage) +
                       "; goal < 200 MB, none on the second round");
    }
}
BENCHMARK(ResidentAfterEveryPage)->Unit(benchmark::kMillisecond)->Iterations(1);

const bool kPageSwitchesRegistered = [] {
    for (const app::Page page : app::Pages::sidebarOrder()) {
        const std::string name = app::Pages::rawValue(page).toStdString();
        benchmark::RegisterBenchmark(("PageSwitch/" + name).c_str(), PageSwitch, page, SwitchKind::ready)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(20);
        benchmark::RegisterBenchmark(("PageSwitchAfterAChange/" + name).c_str(), PageSwitch, page, SwitchKind::afterAChange)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(20);
        benchmark::RegisterBenchmark(("PageSwitchAfterAnEdit/" + name).c_str(), PageSwitch, page, SwitchKind::afterAnEdit)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(20);
        benchmark::RegisterBenchmark(("CommitOnPage/" + name).c_str(), CommitOnPage, page)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(20);
        benchmark::RegisterBenchmark(("PageSwitchFrame/" + name).c_str(), PageSwitchFrame, page)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("PageSwitchLastFrame/" + name).c_str(), PageSwitchLastFrame, page)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(20);
    }
    return true;
}();

}  // namespace
