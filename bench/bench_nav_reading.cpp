// Reading a fund's price from a screenshot of its price page: a 2560 × 1600 picture recognised and
// searched for its price per unit on a worker thread while the calling (GUI) thread waits free, as
// the fund price entry does it.

#include "model/assets/NavText.h"
#include "platform/TextRecognition.h"

#include <QtCore/QBuffer>
#include <QtGui/QFont>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <benchmark/benchmark.h>

#include <future>

namespace {

// A desktop screenshot of a fund's page: a title bar, a table of figures and the dated price.
QByteArray navScreenshot()
{
    QImage image(2560, 1600, QImage::Format_RGB32);
    image.fill(QColor(248, 248, 246));
    QPainter painter(&image);
    painter.fillRect(QRect(0, 0, 2560, 120), QColor(32, 64, 112));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(44);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QPoint(80, 80), QStringLiteral("Sucorinvest Money Market Fund - Fund Facts"));
    painter.setPen(QColor(30, 30, 30));
    const char* lines[] = {"Fund type: Money market",         "Currency: IDR",
                           "NAV/Unit 19.03.2025 1.881,2043",  "Return 1 month 0,38%   Return 1 year 4,82%",
                           "Total assets Rp 12.345.678.901",  "Custodian bank: Bank Central Asia",
                           "Minimum purchase Rp 10.000",      "Management fee 0,75% per year"};
    int y = 260;
    for (const char* line : lines) {
        painter.drawText(QPoint(120, y), QString::fromLatin1(line));
        y += 130;
    }
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

std::optional<double> readNavFromPicture(const QByteArray& png)
{
    auto image = pennrook::platform::decodeImageCapped(png);
    if (!image) return std::nullopt;
    auto lines = pennrook::platform::recognizeLines(*image);
    if (!lines) return std::nullopt;
    QStringList texts;
    for (const auto& line : *lines) texts.append(line.text);
    return pennrook::model::assets::extractNav(texts);
}

void BM_NavFromScreenshotOffTheGuiThread(benchmark::State& state)
{
    const QByteArray png = navScreenshot();
    std::optional<double> nav;
    for (auto _ : state) {
        auto work = std::async(std::launch::async, [&png] { return readNavFromPicture(png); });
        nav = work.get();
        benchmark::DoNotOptimize(nav);
    }
    state.counters["nav"] = nav.value_or(-1);
}
BENCHMARK(BM_NavFromScreenshotOffTheGuiThread)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
