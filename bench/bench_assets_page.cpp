// The assets page with a thousand assets in eight categories, twenty debit cards of five thousand
// transactions each and twenty thousand category snapshots: the page repainted whole as it stands,
// and the page redrawn from the document (its figures, cards and summary rebuilt) to the repaint.
//
// Budget: a repaint under 16 ms.
//
// Also the card faces alone: forty faces of one size drawn as the page draws them (the rings copied
// from the kept picture) and with the rings drawn every time.

#include "support/DemoApp.h"

#include "features/assets/AssetsPage.h"
#include "ui/page/AssetFaces.h"
#include "model/calendar/Clock.h"
#include "program/Composition.h"
#include "program/ModelContext.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>

#include <benchmark/benchmark.h>

using namespace pennrook;
using namespace pennrook::model;

namespace {

[[maybe_unused]] const bool kAssetsPageAreasRegistered = pennrook::program::registerAreas().has_value();

const QDate kAssetsPageDay(2025, 3, 20);

const AppData& assetsPageDocument()
{
    static const AppData doc = [] {
        const char* categories[] = {"property", "savings", "vehicle", "investment", "bonds", "jewellery", "stock", "cash"};
        QList<Asset> assets;
        for (int i = 0; i < 1000; ++i) {
            Asset a;
            a.id = QStringLiteral("bench-asset-%1").arg(i);
            a.name = QStringLiteral("Asset %1").arg(i);
            a.category = QString::fromLatin1(categories[i % 8]);
            a.value = 1'000'000.0 * (1 + i % 97);
            a.updatedAt = QStringLiteral("2025-03-01");
            if (i % 8 == 6) {
                a.pricing = AssetPricingMode::automatic;
                AssetInstrument instrument;
                instrument.kind = InstrumentKind::stockId;
                instrument.symbol = QStringLiteral("stock:B%1.JK").arg(i);
                instrument.name = a.name;
                a.instrument = instrument;
                a.units = 100;
                a.lastPriceAt = QStringLiteral("2025-03-19T02:15:00Z");
            }
            assets.append(a);
        }
        QList<CreditLine> lines;
        for (int l = 0; l < 20; ++l) {
            CreditLine line;
            line.id = QStringLiteral("bench-debit-%1").arg(l);
            line.type = CreditLineType::debitCard;
            line.bankName = QStringLiteral("Bank %1").arg(l);
            line.productName = QStringLiteral("Debit");
            line.totalLimit = 50'000'000;
            line.createdAt = QStringLiteral("2023-01-01T00:00:00Z");
            QList<Transaction> txs;
            txs.reserve(5000);
            for (int t = 0; t < 5000; ++t) {
                Transaction tx;
                tx.id = QStringLiteral("bench-tx-%1-%2").arg(l).arg(t);
                tx.date = calendar::dayKey(kAssetsPageDay.addDays(-(t % 700)));
                tx.amount = 25'000 + t % 400 * 1'000;
                tx.description = QStringLiteral("Purchase %1").arg(t);
                txs.append(tx);
            }
            line.transactions = TransactionList(std::move(txs));
            lines.append(line);
        }
        QList<AssetCategorySnapshot> history;
        for (int s = 0; s < 20'000; ++s)
            history.append({calendar::dayKey(kAssetsPageDay.addDays(-(s / 8) % 900)), QString::fromLatin1(categories[s % 8]), 1e6 * (s % 50 + 1),
                            s % 3 == 0 ? std::optional<qint64>(7) : std::nullopt});
        AppData d = AppData::empty().withAssets(assets).withCreditLines(lines);
        d.assetCategoryHistory = history;
        return d;
    }();
    return doc;
}

struct AssetsPageSetup : bench::DemoApp {
    AssetsPageSetup() : DemoApp(QStringLiteral("bench.assets.session"))
    {
        showDemo();
        store().setDayClockForTesting(calendar::Clock::atDay(kAssetsPageDay));
        store().replaceState(assetsPageDocument());
    }
};

// The page repainted whole, nothing rebuilt.
void AssetsPageRepaint(benchmark::State& state)
{
    AssetsPageSetup s;
    program::ModelContext context(s.model);
    features::assets::AssetsPage page(context, s.store());
    page.resize(1320, 1100);
    page.show();
    QCoreApplication::processEvents();
    for (auto _ : state) page.repaint();
}
BENCHMARK(AssetsPageRepaint)->Unit(benchmark::kMillisecond);

// The document handed in again: the figures, the cards and the summary rebuilt, then the repaint.
void AssetsPageRedrawToRepaint(benchmark::State& state)
{
    AssetsPageSetup s;
    program::ModelContext context(s.model);
    features::assets::AssetsPage page(context, s.store());
    page.resize(1320, 1100);
    page.show();
    QCoreApplication::processEvents();
    AppData doc = assetsPageDocument();
    for (auto _ : state) {
        // A copy that shares nothing with the shown one, so the store sees a change.
        doc.assets.detach();
        doc.assets[0].value += 1;
        s.store().replaceState(doc);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        page.repaint();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
BENCHMARK(AssetsPageRedrawToRepaint)->Unit(benchmark::kMillisecond);

// Forty card faces in two columns on a window-sized picture, at pixel ratio 1 and 2, each drawn at
// the painter's origin moved into place, as a card widget draws.
void AssetCardFaces(benchmark::State& state, features::AssetCardFace::FaceDrawing drawing)
{
    const double ratio = double(state.range(0));
    QImage target(QSize(720, 2400) * ratio, QImage::Format_ARGB32_Premultiplied);
    target.setDevicePixelRatio(ratio);
    target.fill(Qt::white);
    const QColor colors[] = {QColor(0x2C, 0x69, 0xB3), QColor(0xB3, 0x40, 0x2C), QColor(0x1F, 0x8A, 0x4C)};
    for (auto _ : state) {
        QPainter painter(&target);
        for (int i = 0; i < 40; ++i) {
            painter.save();
            painter.translate(10 + i % 2 * 360, 10 + i / 2 * 118);
            features::AssetCardFace::paintFace(painter, QRectF(0, 0, 340, 108), colors[i % 3], features::AssetCardMark::rings(), 18,
                                               drawing);
            painter.restore();
        }
    }
}
BENCHMARK_CAPTURE(AssetCardFaces, kept, features::AssetCardFace::FaceDrawing::cached)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AssetCardFaces, drawn, features::AssetCardFace::FaceDrawing::direct)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
