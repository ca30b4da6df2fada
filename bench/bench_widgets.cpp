#include "widgets/WidgetKinds.h"
#include "widgets/WidgetSample.h"

#include <QtCore/QDate>
#include <QtCore/QTime>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <benchmark/benchmark.h>

// A desktop widget repaints when its window is exposed, when the host reloads it (a new snapshot,
// midnight) and when the screen locks or unlocks: one repaint must stay well inside a frame (8 ms).
// Each case draws one widget from the placeholder sample into a 2× image, as a widget window on a
// high-density screen draws; the spending widget's large size (three heat maps) is the heaviest.

namespace {

using namespace pennrook::widgets;

void widgetRepaint(benchmark::State& state, const QString& kind, WidgetFamily family)
{
    const QDateTime now(QDate(2025, 3, 20), QTime(14, 0));
    const auto snapshot = std::optional(makeSampleSnapshot(now, QStringLiteral("en")));
    WidgetEnvironment env;
    env.family = family;
    const QSize size = pennrook::platform::widgetFamilySize(family);
    QImage image(size * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        const WidgetCanvas drawn = paintWidget(painter, kind, now, snapshot, {}, env);
        benchmark::DoNotOptimize(drawn.drawnTexts().size());
    }
}

}  // namespace

BENCHMARK_CAPTURE(widgetRepaint, DueMedium, QStringLiteral("PennrookDueWidget"), WidgetFamily::medium)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(widgetRepaint, SafeToSpendMedium, QStringLiteral("PennrookSafeToSpendWidget"), WidgetFamily::medium)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(widgetRepaint, CardLimitLarge, QStringLiteral("PennrookCardLimitWidget"), WidgetFamily::large)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(widgetRepaint, NetWorthLarge, QStringLiteral("PennrookNetWorthWidget"), WidgetFamily::large)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(widgetRepaint, SpendingLarge, QStringLiteral("PennrookSpendingWidget"), WidgetFamily::large)
    ->Unit(benchmark::kMillisecond);
