#include "ui/charts/ChartView.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDate>
#include <QtGui/QImage>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include <benchmark/benchmark.h>

#include <cmath>

using namespace pennrook::ui::charts;

// A chart repaints on every move of the pointer over it and on every frame of its animations: one
// paint must leave room for the rest of the frame. Both charts are drawn by their view's own paint
// into a 2× image, as a window on a high-density screen draws them. "Full" draws everything anew
// (a new chart, selection or animation frame); "PointerMove" is a repaint while the pointer moves,
// which keeps the marks and draws the rule and its annotation over them.

namespace {

ChartSpec fiveYearsOfDays()
{
    ChartSpec spec;
    spec.y = moneyAxis();
    spec.selection = SelectionKind::x;
    ChartSeries line;
    line.name = QStringLiteral("Net worth");
    double value = 120'000'000;
    const qint64 first = QDate(2021, 1, 1).toJulianDay();
    for (int i = 0; i < 1825; ++i) {
        value *= 1 + std::sin(i * 0.37) * 0.004 + 0.0002;
        line.points.append({double(first + i), value, {}, {}, {}, {}});
    }
    ChartSeries area = line;
    area.kind = MarkKind::area;
    area.name.clear();
    spec.series = {area, line};
    return spec;
}

ChartSpec thirtySectors()
{
    ChartSpec spec;
    spec.y = moneyAxis();
    spec.selection = SelectionKind::mark;
    ChartSeries ring;
    ring.kind = MarkKind::sector;
    ring.innerRadiusRatio = 0.66;
    ring.angularInset = 3.5;
    ring.cornerRadius = 14;
    for (int i = 0; i < 30; ++i)
        ring.points.append({0, 100'000.0 * (1 + (i * 7) % 11), QStringLiteral("k%1").arg(i),
                            QStringLiteral("Category %1").arg(i), {}, {}});
    spec.series = {ring};
    return spec;
}

QImage target(const ChartView& view)
{
    QImage image(view.size() * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    return image;
}

void render(ChartView& view, QImage& image)
{
    view.render(&image, {}, {}, QWidget::DrawChildren);
    benchmark::DoNotOptimize(image.constBits());
}

void moveTo(ChartView& view, double share)
{
    const QRectF plot = view.plotArea();
    const QPointF at(plot.left() + plot.width() * share, plot.center().y());
    QMouseEvent move(QEvent::MouseMove, at, view.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &move);
}

}  // namespace

static void BM_PaintLineOf1825DailyPoints_Full(benchmark::State& state)
{
    ChartView view;
    view.resize(720, 300);
    view.setSpec(fiveYearsOfDays());
    view.setSelection({std::nullopt, view.spec().series[1].points[1400].x});
    QImage image = target(view);
    for (auto _ : state) {
        view.refreshPlotContent();
        render(view, image);
    }
    state.counters["marksDrawn"] = view.baseRenderCount();
}
BENCHMARK(BM_PaintLineOf1825DailyPoints_Full)->Unit(benchmark::kMillisecond);

static void BM_PaintLineOf1825DailyPoints_PointerMove(benchmark::State& state)
{
    ChartView view;
    view.resize(720, 300);
    view.setSpec(fiveYearsOfDays());
    QImage image = target(view);
    render(view, image);
    int step = 0;
    for (auto _ : state) {
        moveTo(view, 0.1 + 0.8 * ((step++ % 50) / 50.0));
        render(view, image);
    }
    state.counters["marksDrawn"] = view.baseRenderCount();
}
BENCHMARK(BM_PaintLineOf1825DailyPoints_PointerMove)->Unit(benchmark::kMillisecond);

static void BM_PaintDonutOf30Sectors_Full(benchmark::State& state)
{
    ChartView view;
    view.resize(320, 320);
    view.setSpec(thirtySectors());
    view.setSelection({QStringLiteral("k4"), std::nullopt});
    QImage image = target(view);
    for (auto _ : state) {
        view.refreshPlotContent();
        render(view, image);
    }
    state.counters["marksDrawn"] = view.baseRenderCount();
}
BENCHMARK(BM_PaintDonutOf30Sectors_Full)->Unit(benchmark::kMillisecond);
