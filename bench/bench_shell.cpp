// The shell at a heavy household's size (40,000 card transactions): how long a start takes from
// nothing to the first painted main window with the account's document in its cache file, and what
// the tray panel's figures cost each time it is drawn.

#include "support/DocumentGenerator.h"

#include "app/AppModel.h"
#include "currency/FxContext.h"
#include "features/shell/MainWindow.h"
#include "model/tray/TrayFigures.h"
#include "platform/SecretStore.h"
#include "platform/SessionKeychain.h"
#include "server/APIClient.h"
#include "server/SessionStore.h"
#include "store/AppDataStore.h"
#include "store/CacheFile.h"

#include <QCoro/QCoroTask>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtWidgets/QApplication>

#include <benchmark/benchmark.h>

#include <memory>

using namespace pennrook;

namespace {

const QDate kLastDay(2025, 3, 31);

const model::AppData& heavyDocument()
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
        cache.state = heavyDocument();
        const auto result = store::writeCacheFile(folder.filePath(store::kCacheFileName), cache, false, QString());
        return result.has_value();
    }();
    if (!written) std::abort();
    return folder.path();
}

// A signed-in computer: its keychain holds a session token, so the store may use the cache file.
struct Process {
    std::shared_ptr<platform::InMemorySecretStore> secrets = std::make_shared<platform::InMemorySecretStore>();
    platform::SessionKeychain keychain{secrets, QStringLiteral("bench.shell.session")};
    server::APIClient client{QUrl(QStringLiteral("http://127.0.0.1:9")), keychain};
    server::SessionStore session{client};

    Process() { keychain.hold().save(QStringLiteral("bench-token"), platform::SessionKeychain::kSessionToken); }
};

QCoro::Task<> restore(store::AppDataStore* store) { co_await store->awaitCacheRestore(); }

// From the model's creation to the first frame of the main window: the store reads and checks the
// cache file, the window is built on the document and painted once. (The session check before it
// is a network round trip, not counted; it runs while the cache is read.)
void BM_ColdStartToFirstPaintedMainWindow(benchmark::State& state)
{
    const QString folder = cacheFolder();
    Process process;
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
        auto window = std::make_unique<features::MainWindow>(*model, *bound);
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
    const model::AppData& document = heavyDocument();
    const model::Clock clock = model::Clock::atDay(kLastDay);
    const auto rates = currency::FxContext::shared().snapshot();
    const model::CreditLineFigures figures =
        model::CreditLineFigures::build(document.creditLines, document.sharedLimitGroups, document.installments, kLastDay);
    const QList<model::SpendingDisplayEntry> rows = model::SpendingDisplay::entries(document, *rates);
    for (auto _ : state) {
        const model::TrayFigures tray = model::Tray::make(document, figures, rows, clock, *rates);
        benchmark::DoNotOptimize(tray.credit.remaining);
    }
    state.counters["rows"] = double(rows.size());
}
BENCHMARK(BM_TrayFigures)->Unit(benchmark::kMicrosecond);

// The merged spending list built afresh (once per document change, then cached by the panel).
void BM_SpendingListAfterAChange(benchmark::State& state)
{
    const model::AppData& document = heavyDocument();
    const auto rates = currency::FxContext::shared().snapshot();
    for (auto _ : state) benchmark::DoNotOptimize(model::SpendingDisplay::entries(document, *rates).size());
}
BENCHMARK(BM_SpendingListAfterAChange)->Unit(benchmark::kMillisecond);

}  // namespace
