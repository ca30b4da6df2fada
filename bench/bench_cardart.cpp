#include "app/cardart/CardArtCache.h"
#include "interface/CardPhoto.h"
#include "features/cards/CardArtGallerySheet.h"
#include "platform/AccountGeneration.h"
#include "program/Composition.h"

#include <QCoro/QCoroTask>
#include <QtCore/QBuffer>
#include <QtCore/QElapsedTimer>
#include <QtCore/QRandomGenerator>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImageWriter>
#include <QtGui/QPainter>
#include <QtWidgets/QListView>
#include <QtWidgets/QScrollBar>

#include <benchmark/benchmark.h>

#include <ctime>

// A card photo is prepared off the GUI thread while the form waits: a 12-megapixel camera photo
// must be ready well within a second and a half. The picture gallery scrolls through its tiles:
// every paint of the grid peeks at memory only (thumbnails decode on the caches' workers), so one
// paint must stay far below a frame.

using namespace pennrook;

namespace {

// The views reach the other areas' parts (card faces, the currency rule, the forms) through the
// registry, as in the application.
[[maybe_unused]] const bool kCardArtAreasRegistered = pennrook::program::registerAreas().has_value();

// Processor time of the calling thread, in milliseconds.
double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

QByteArray cameraPhoto()
{
    QImage image(4000, 3000, QImage::Format_RGB32);
    QRandomGenerator random(11);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb((x / 7) % 256, (y / 5) % 256, int(random.bounded(64)) + ((x * y) >> 14) % 192);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(92);
    writer.setTransformation(QImageIOHandler::TransformationRotate90);
    writer.write(image);
    return bytes;
}

void PreparePhoto12Megapixels(benchmark::State& state)
{
    static const QByteArray photo = cameraPhoto();
    for (auto _ : state) {
        auto prepared = app::CardPhoto::prepare(photo, 150'000);
        benchmark::DoNotOptimize(prepared);
    }
    state.counters["photoBytes"] = double(photo.size());
}
BENCHMARK(PreparePhoto12Megapixels)->Unit(benchmark::kMillisecond)->Iterations(5);

QList<model::cards::CardArtOption> generatedRows(int count)
{
    static const char* countries[] = {"id", "us", "sg", "my", "jp", "de", "fr", "it", "au", "gb"};
    QList<model::cards::CardArtOption> rows;
    for (int i = 0; i < count; ++i) {
        const QString country = QString::fromLatin1(countries[i % 10]);
        rows.append({QStringLiteral("%1-bank%2-card%3").arg(country).arg(i % 37).arg(i), QStringLiteral("Bank %1").arg(i % 37),
                     QStringLiteral("Card %1").arg(i), model::CreditLineType::creditCard,
                     QStringLiteral("%1-bank%2-card%3-%4.png").arg(country).arg(i % 37).arg(i).arg(i, 12, 16, QLatin1Char('0'))});
    }
    return rows;
}

app::CardArtCacheSettings settings(const QString& folder, int maxPixel)
{
    app::CardArtCacheSettings s;
    s.maxPixel = maxPixel;
    s.directoryOverride = folder;
    s.legacyDirectory = folder + QStringLiteral("/legacy");
    s.serverBase = [] { return QUrl(QStringLiteral("http://127.0.0.1:9")); };
    s.sessionToken = [] { return std::optional<QString>(); };
    s.accountKey = [] { return std::optional<QString>(QStringLiteral("bench")); };
    s.accountDirectory = [folder]() -> QString { return folder + QStringLiteral("/account"); };
    s.accountGeneration = [] { return platform::currentAccountGeneration(); };
    return s;
}

void GalleryScrollPaint1000Rows(benchmark::State& state)
{
    QTemporaryDir folder;
    app::CardArtCache thumbs(settings(folder.filePath(QStringLiteral("t")), 640));
    app::CardArtCache full(settings(folder.filePath(QStringLiteral("f")), 1400));
    const auto rows = generatedRows(1000);
    // Thumbnails of the first screens in memory, as after the first loads; the rest show their fill.
    QImage tile(640, 403, QImage::Format_RGB32);
    tile.fill(QColor(0x2B, 0x5B, 0x4A));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    tile.save(&buffer, "PNG");
    for (int i = 0; i < 40; ++i)
        QCoro::waitFor(thumbs.image(model::cards::artThumbnailUrl(rows[i], QUrl(QStringLiteral("http://127.0.0.1:9"))), png));

    features::CardArtGallerySheet sheet(std::nullopt, model::CreditLineType::creditCard, QUrl(QStringLiteral("http://127.0.0.1:9")),
                                        nullptr, rows, &full, &thumbs);
    sheet.resize(980, 680);
    sheet.show();
    sheet.chooseCountry(QStringLiteral("all"));
    QCoreApplication::processEvents();
    QWidget* viewport = sheet.grid()->viewport();
    QScrollBar* bar = sheet.grid()->verticalScrollBar();
    QImage target(viewport->size() * 2, QImage::Format_ARGB32_Premultiplied);
    target.setDevicePixelRatio(2);
    // The window's backing store exists before it scrolls: the first paint must not pay for this
    // picture's memory being touched for the first time.
    target.fill(Qt::transparent);
    double slowest = 0;
    double slowestCpu = 0;
    int step = 0;
    for (auto _ : state) {
        bar->setValue((step++ * 97) % std::max(1, bar->maximum()));
        QElapsedTimer timer;
        timer.start();
        const double cpuStart = threadCpuMs();
        QPainter painter(&target);
        viewport->render(&painter);
        painter.end();
        slowestCpu = std::max(slowestCpu, threadCpuMs() - cpuStart);
        slowest = std::max(slowest, timer.nsecsElapsed() / 1e6);
    }
    // Wall time counts every moment another process held the core; the thread's own processor
    // time is the paint's work alone, which is what a loaded machine still measures faithfully.
    state.counters["slowestPaintMs"] = slowest;
    state.counters["slowestPaintCpuMs"] = slowestCpu;
}
BENCHMARK(GalleryScrollPaint1000Rows)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
