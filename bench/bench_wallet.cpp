// The wallet page at a heavy size: how long forty cards of ten thousand transactions each take to
// lay out and paint when the page redraws, and how much memory the spotlight holds with fifty
// cards that each have a picture (measured in a fresh process).

#include "support/ChildMode.h"
#include "support/DemoApp.h"
#include "support/DocumentGenerator.h"

#include "app/AppModel.h"
#include "app/WalletPreferenceStore.h"
#include "features/cards/WalletCards.h"
#include "features/cards/WalletPage.h"
#include "platform/SecretStore.h"
#include "platform/SessionKeychain.h"
#include "platform/UserDefaults.h"
#include "server/APIClient.h"
#include "server/SessionStore.h"
#include "store/AppDataStore.h"
#include "program/Composition.h"
#include "program/ModelContext.h"

#include <QtCore/QBuffer>
#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLayout>

#include <benchmark/benchmark.h>

#include <cstdio>

#include <malloc.h>
#include <memory>

using namespace pennrook;
using model::CreditLine;

namespace {

// The views reach the other areas' parts (card faces, the currency rule, the forms) through the
// registry, as in the application.
[[maybe_unused]] const bool kWalletAreasRegistered = pennrook::program::registerAreas().has_value();

const QDate kWalletToday(2025, 3, 31);

CreditLine heavyCard(int i, int transactions)
{
    CreditLine l;
    l.id = QStringLiteral("card-%1").arg(i);
    l.type = model::CreditLineType::creditCard;
    l.bankName = QStringLiteral("Bank %1").arg(i % 7);
    l.productName = QStringLiteral("Card %1").arg(i);
    l.last4 = QStringLiteral("%1").arg(1000 + i);
    l.totalLimit = 50'000'000;
    l.dueDay = 1 + i % 28;
    l.createdAt = QStringLiteral("2021-01-01T00:00:00Z");
    l.transactions.reserve(transactions);
    for (int n = 0; n < transactions; ++n) {
        model::Transaction t;
        t.id = l.id + QStringLiteral("-%1").arg(n);
        t.date = kWalletToday.addDays(-(n % 1500)).toString(Qt::ISODate);
        t.createdAt = t.date + QStringLiteral("T10:00:00Z");
        t.description = QStringLiteral("Purchase");
        t.amount = 25'000 + (n * 37) % 500'000;
        t.category = QStringLiteral("foods_groceries");
        l.transactions.append(t);
    }
    return l;
}

struct WalletProcess {
    std::shared_ptr<platform::InMemorySecretStore> secrets = std::make_shared<platform::InMemorySecretStore>();
    platform::SessionKeychain keychain{secrets, QStringLiteral("bench.wallet.session")};
    server::APIClient client{QUrl(QStringLiteral("http://127.0.0.1:9")), keychain};
    server::SessionStore session{client};
    QTemporaryDir folder;
    std::unique_ptr<app::AppModel> model;

    explicit WalletProcess(const QList<CreditLine>& lines)
    {
        model = std::make_unique<app::AppModel>(client, session);
        auto store = std::make_unique<store::AppDataStore>(client, model->storeEffects(), folder.path());
        store->setDayClockForTesting(model::calendar::Clock::atDay(kWalletToday));
        store->replaceState(model::AppData::empty().withCreditLines(lines));
        model->showDemo(std::move(store));
    }
};

void usePreferences(const char* style, const char* display)
{
    bench::useOwnHome();
    auto& defaults = platform::UserDefaults::standard();
    defaults.setString(app::WalletPreferenceKeys::style, QString::fromLatin1(style));
    defaults.setString(app::WalletPreferenceKeys::display, QString::fromLatin1(display));
    defaults.setString(app::WalletPreferenceKeys::sort, QStringLiteral("mostUsed"));
    defaults.setBool(app::WalletPreferenceKeys::statsHidden, false);
}

// One redraw of the page: its lines ordered and summed again, every view of the side column built
// anew, laid out and painted at window size.
void BM_WalletPageLayoutAndPaint(benchmark::State& state)
{
    usePreferences(state.range(0) == 0 ? "compact" : "spotlight", state.range(0) == 2 ? "grid" : "stack");
    QList<CreditLine> lines;
    for (int i = 0; i < 40; ++i) lines.append(heavyCard(i, 10'000));
    WalletProcess process(lines);
    program::ModelContext context(*process.model);
    features::WalletPage page(*process.model->store(), model::cards::WalletKind::credit, context);
    page.resize(1440, 900);
    page.show();
    QCoreApplication::processEvents();
    QImage target(page.size(), QImage::Format_ARGB32_Premultiplied);
    qint64 rebuild = 0, layout = 0, paint = 0, cardsPaint = 0, inspectorPaint = 0;
    QElapsedTimer clock;
    for (auto _ : state) {
        clock.start();
        page.refresh();
        rebuild += clock.nsecsElapsed();
        clock.start();
        page.layout()->activate();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        layout += clock.nsecsElapsed();
        clock.start();
        QPainter painter(&target);
        page.render(&painter);
        paint += clock.nsecsElapsed();
        painter.end();
        // Where the painting goes, outside the timing: every card (also those scrolled out of view) and the
        // inspector, each alone.
        state.PauseTiming();
        QWidget* cards = page.cardGrid() ? static_cast<QWidget*>(page.cardGrid()) : page.cardStack();
        for (auto [part, sum] : {std::pair{cards, &cardsPaint}, std::pair{static_cast<QWidget*>(page.inspector()), &inspectorPaint}}) {
            if (!part) continue;
            QPainter partPainter(&target);
            clock.start();
            part->render(&partPainter);
            *sum += clock.nsecsElapsed();
        }
        state.ResumeTiming();
    }
    const double runs = double(std::max<qint64>(1, state.iterations())) * 1e6;
    state.counters["rebuildMs"] = double(rebuild) / runs;
    state.counters["layoutMs"] = double(layout) / runs;
    state.counters["paintMs"] = double(paint) / runs;
    state.counters["allCardsPaintMs"] = double(cardsPaint) / runs;
    state.counters["inspectorPaintMs"] = double(inspectorPaint) / runs;
    state.counters["cards"] = 40;
    state.counters["transactions"] = 400'000;
}
BENCHMARK(BM_WalletPageLayoutAndPaint)->Arg(0)->Arg(1)->Arg(2)->ArgNames({"look"})->Unit(benchmark::kMillisecond);

// The credit page of a 40,000-transaction account following an edit of one transaction's
// description: the document installed and the page brought up to it, which leaves all it shows as
// it was. The figures of the cards and the idle cards stand through such an edit.
void BM_WalletPageFollowsADescriptionEdit(benchmark::State& state)
{
    usePreferences("spotlight", "stack");
    WalletProcess process({});
    store::AppDataStore& store = *process.model->store();
    store.replaceState(bench::generateDocument());
    program::ModelContext context(*process.model);
    features::WalletPage page(store, model::cards::WalletKind::credit, context);
    page.resize(1440, 900);
    page.show();
    QCoreApplication::processEvents();
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QList<CreditLine> lines = store.state()->creditLines;
        lines[0].transactions.edit(lines[0].transactions.size() / 2,
                                   [&](model::Transaction& t) { t.description = QStringLiteral("Edit %1").arg(++n); });
        model::AppData next = store.state()->withCreditLines(std::move(lines));
        state.ResumeTiming();
        store.replaceState(std::move(next));
    }
    state.counters["transactions"] = 40'000;
}
BENCHMARK(BM_WalletPageFollowsADescriptionEdit)->Unit(benchmark::kMicrosecond);

long residentKb(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& row : status.readAll().split('\n'))
        if (row.startsWith(field)) return row.mid(qstrlen(field)).trimmed().split(' ').first().toLong();
    return -1;
}

// A picture the size the card-art cache keeps (1400 wide), as an inline address.
QString pictureAddress(int i)
{
    QImage image(1400, 883, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 1400, 883);
    g.setColorAt(0, QColor::fromHsv((i * 37) % 360, 160, 200));
    g.setColorAt(1, QColor::fromHsv((i * 37 + 90) % 360, 200, 90));
    p.fillRect(image.rect(), g);
    p.setPen(Qt::white);
    p.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("Card %1").arg(i));
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 85);
    return QStringLiteral("data:image/jpeg;base64,") + QString::fromLatin1(bytes.toBase64());
}

// Child: the spotlight of fifty picture cards, browsed from the first to the last as a user would,
// each card waited for until its picture shows and the page painted; prints the resident and the
// peak resident size in kilobytes, how many cards showed their picture, and the resident size once
// the allocator has handed back what it keeps.
int spotlightChild(const QStringList&)
{
    usePreferences("spotlight", "stack");
    QList<CreditLine> lines;
    for (int i = 0; i < 50; ++i) {
        CreditLine l = heavyCard(i, 20);
        l.imageUrl = pictureAddress(i);
        lines.append(l);
    }
    WalletProcess process(lines);
    program::ModelContext context(*process.model);
    auto page = std::make_unique<features::WalletPage>(*process.model->store(), model::cards::WalletKind::credit, context);
    page->resize(1440, 900);
    page->show();
    QImage target(page->size() * 2, QImage::Format_ARGB32_Premultiplied);
    target.setDevicePixelRatio(2);
    const auto paint = [&] {
        QPainter painter(&target);
        page->render(&painter);
    };
    const auto shownTile = [&](const QString& id) -> features::WalletCardTile* {
        for (auto* t : page->findChildren<features::WalletCardTile*>())
            if (t->line().id == id && !t->visibleRegion().isEmpty()) return t;
        return nullptr;
    };
    int shown = 0;
    for (const CreditLine& line : page->lines()) {
        page->select(line.id);
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 10'000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            // What the page let go of with deleteLater goes as the application's event loop lets it.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            paint();
            const auto* tile = shownTile(line.id);
            if (tile && tile->hasPicture()) {
                ++shown;
                break;
            }
        }
    }
    paint();
    const long resident = residentKb("VmRSS:");
    // What the allocator keeps of freed decoding buffers is not the page's: shown apart.
    malloc_trim(0);
    std::printf("%ld %ld %d %ld\n", resident, residentKb("VmHWM:"), shown, residentKb("VmRSS:"));
    std::fflush(stdout);
    return 0;
}
const bool registered = bench::registerChildMode("spotlight50", spotlightChild);

void BM_Spotlight50PictureCardsResident(benchmark::State& state)
{
    double resident = 0, peak = 0, shown = 0, trimmed = 0;
    for (auto _ : state) {
        const QByteArrayList figures = bench::childFigures("spotlight50", 4);
        if (figures.size() == 4) {
            resident = figures[0].toDouble() / 1024;
            peak = figures[1].toDouble() / 1024;
            shown = figures[2].toDouble();
            trimmed = figures[3].toDouble() / 1024;
        }
    }
    state.counters["residentMB"] = resident;
    state.counters["peakResidentMB"] = peak;
    state.counters["picturesShown"] = shown;
    state.counters["residentAfterTrimMB"] = trimmed;
}
BENCHMARK(BM_Spotlight50PictureCardsResident)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
