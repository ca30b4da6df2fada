// The growth pages at the sizes an operator meets: the downloads scope of all time (about 1,100
// days × 50 storefronts × 3 apps), a hover over the stacked chart of 365 days (which moves the
// highlighted day and builds no bars), a hover across the country map (which repaints the two
// tiles involved), and marking 1,200 testers added (three requests of 500, 500 and 200 ids against
// a server that answers at once), and a hover over the overview's revenue-and-growth chart of 365
// days (the readout follows the day; the repaint is the plot's), and a frame of a series' fade on
// that chart over 365 noisy days at device pixel ratio 2.
//
// Goal: the figures under 8 ms, a hover's repaint and a fade frame under 16 ms (the goal_ms counter).

#include "app/admin/AdminApps.h"
#include "app/admin/AdminKeyStore.h"
#include "app/admin/AdminStore.h"
#include "app/admin/AdminTestersLoader.h"
#include "features/admin/AdminDownloadsPage.h"
#include "features/admin/AdminGrowthChart.h"
#include "features/admin/kit/AdminKitChartControls.h"
#include "model/admin/AdminDownloadsMap.h"
#include "model/admin/AdminDownloadsScope.h"
#include "platform/SecretStore.h"
#include "platform/UserDefaults.h"
#include "support/ChildMode.h"

#include <QCoro/QCoroTask>
#include <QtCore/QElapsedTimer>
#include <QtCore/QRandomGenerator>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimeZone>
#include <QtCore/QVariantAnimation>
#include <QtGui/QImage>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace pennrook;
using namespace pennrook::model::admin;

namespace {

const QStringList kApps{QStringLiteral("6479462721"), QStringLiteral("6502817736"), QStringLiteral("1500000003")};

AdminDownloads report(int days)
{
    AdminDownloads d;
    const QDate first = QDate(2025, 3, 20).addDays(-(days - 1));
    d.range = {first.toString(Qt::ISODate), QStringLiteral("2025-03-20"), days >= 1000 ? 0 : days};
    d.lastReportDate = QStringLiteral("2025-03-20");
    d.apps = {{kApps[0], QStringLiteral("Pennrook"), 40000, 900, 90000, {}},
              {kApps[1], QStringLiteral("Tamsel"), 20000, 400, 50000, {}},
              {kApps[2], QStringLiteral("Budget Pal"), 5000, 100, 9000, {}}};
    for (int day = 0; day < days; ++day) {
        QMap<QString, qint64> counts;
        for (int a = 0; a < 3; ++a) counts.insert(kApps[a], (day * (a + 3)) % 97);
        d.daily.append({first.addDays(day).toString(Qt::ISODate), counts});
    }
    const QStringList codes = adminCountryPositions().keys().mid(0, 50);
    for (const QString& code : codes) {
        QMap<QString, qint64> counts;
        for (int a = 0; a < 3; ++a) counts.insert(kApps[a], qint64(code.at(0).unicode() * (a + 1)) % 400);
        d.countries.append({code, counts, 0});
    }
    d.configured = true;
    return d;
}

const QList<AdminScopeApp>& registered()
{
    static const QList<AdminScopeApp> apps{{QStringLiteral("pennrook"), QStringLiteral("Pennrook")},
                                           {QStringLiteral("T"), QStringLiteral("Tamsel")},
                                           {QStringLiteral("B"), QStringLiteral("Budget Pal")}};
    return apps;
}

void BM_AdminDownloadsScopeAllTime(benchmark::State& state)
{
    const AdminDownloads data = report(1100);
    for (auto _ : state) {
        const auto scope = AdminDownloadsScope::make(data, registered(), true, registered().front());
        benchmark::DoNotOptimize(scope.bars.size() + adminCountryTileCodes(scope).size());
    }
    state.counters["days"] = 1100;
    state.counters["goal_ms"] = 8;
}
BENCHMARK(BM_AdminDownloadsScopeAllTime)->Unit(benchmark::kMillisecond);

// One hover step: the pointer moves to the next day and the chart repaints into an image.
void BM_AdminDownloadsChartHover(benchmark::State& state)
{
    const AdminDownloadsScope scope = AdminDownloadsScope::make(report(365), registered(), true, registered().front());
    features::admin::AdminDownloadsChart owner;
    owner.resize(900, 420);
    owner.setScope(&scope);
    features::admin::AdminDownloadsBars& chart = *owner.bars();
    QImage image(chart.size(), QImage::Format_ARGB32_Premultiplied);
    chart.render(&image);  // its first paint lays it out at its size
    const int built = chart.layoutBuilds();
    int x = 0;
    for (auto _ : state) {
        x = (x + 3) % chart.width();
        QMouseEvent move(QEvent::MouseMove, QPointF(x, 100), QPointF(x, 100), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&chart, &move);
        chart.render(&image);
    }
    state.counters["bar_builds_during_hover"] = chart.layoutBuilds() - built;
    state.counters["goal_ms"] = 16;
}
BENCHMARK(BM_AdminDownloadsChartHover)->Unit(benchmark::kMillisecond);

// The pointer moves from one tile to the next: the repainted region is those two tiles.
void BM_AdminCountryMapHover(benchmark::State& state)
{
    const AdminDownloadsScope scope = AdminDownloadsScope::make(report(365), registered(), true, registered().front());
    features::admin::AdminCountryTileMap map;
    map.resize(640, map.heightForWidth(640));
    map.setScope(&scope, ui::DesignTokens::chartPalette().value(0));
    const QStringList codes = map.codes();
    QImage image(map.size(), QImage::Format_ARGB32_Premultiplied);
    qsizetype i = 0;
    double area = 0;
    for (auto _ : state) {
        map.setHovered(codes[i++ % codes.size()]);
        const QRect dirty = map.lastRepaint().boundingRect();
        area = double(dirty.width()) * dirty.height();
        QPainter painter(&image);
        map.render(&painter, dirty.topLeft(), QRegion(dirty));
    }
    state.counters["repaint_px"] = area;
    state.counters["map_px"] = double(map.width()) * map.height();
    state.counters["goal_ms"] = 16;
}
BENCHMARK(BM_AdminCountryMapHover)->Unit(benchmark::kMicrosecond);

// The product's server, answering every request at once.
class InstantServer final : public app::admin::AdminRequesting {
public:
    QCoro::Task<std::expected<app::admin::AdminReplyBody, app::admin::AdminRequestError>> send(app::admin::AdminConsoleRequest r) override
    {
        ++requests;
        if (r.path.endsWith(QLatin1String("/added"))) co_return app::admin::AdminReplyBody{R"({"updated": 500})"};
        co_return app::admin::AdminReplyBody{R"({"testers": [], "stats": {"total": 1200, "new": 0, "added": 1200}})"};
    }
    app::admin::AdminRequestError unreadable(const platform::DecodeError&) const override
    {
        return app::admin::AdminRemoteError{app::admin::AdminRemoteError::Kind::server, QStringLiteral("unreadable")};
    }
    int requests = 0;
};

void BM_AdminMarkTestersAdded(benchmark::State& state)
{
    QTemporaryDir dir;
    platform::UserDefaults defaults(dir.path() + QStringLiteral("/defaults.json"));
    app::admin::AdminKeyStore keys(std::make_shared<platform::InMemorySecretStore>(), QStringLiteral("bench.admin-apps"));
    app::admin::AdminApps apps(defaults, keys);
    auto server = std::make_shared<InstantServer>();
    app::admin::AdminStore store(server, apps, {});
    QList<qint64> ids;
    for (qint64 i = 1; i <= 1200; ++i) ids.append(i);
    for (auto _ : state) benchmark::DoNotOptimize(QCoro::waitFor(store.testers().markTestersAdded(ids)));
    // Three chunks, then the list and the summary are loaded again.
    state.counters["requests_per_action"] = double(server->requests) / double(state.iterations());
    state.counters["goal_ms"] = 16;
}
BENCHMARK(BM_AdminMarkTestersAdded)->Unit(benchmark::kMillisecond);

// The chart of 365 days stacked by 5 apps: a hover step moves the band to the next day and repaints
// the two days involved (what the pointer's move asks to repaint), building no bars.
void BM_AdminDownloadsChartHoverFiveApps(benchmark::State& state)
{
    AdminDownloads data = report(365);
    QList<AdminScopeApp> admins = registered();
    for (int a = 3; a < 5; ++a) {
        const QString id = QStringLiteral("150000000") + QString::number(a + 1);
        const QString title = QStringLiteral("Budget Pal ") + QString::number(a);
        data.apps.append({id, title, 4000, 80, 7000, {}});
        for (int day = 0; day < data.daily.size(); ++day) data.daily[day].downloads.insert(id, (day * (a + 3)) % 89);
        admins.append({QStringLiteral("X") + QString::number(a), title});
    }
    const AdminDownloadsScope scope = AdminDownloadsScope::make(data, admins, true, admins.front());
    features::admin::AdminDownloadsChart owner;
    owner.resize(1100, 420);
    owner.setScope(&scope);
    features::admin::AdminDownloadsBars& chart = *owner.bars();
    QImage image(chart.size(), QImage::Format_ARGB32_Premultiplied);
    chart.render(&image);
    const int built = chart.layoutBuilds();
    const QRectF plot = chart.plotArea();
    const double slot = plot.width() / 365.0;
    int day = 0;
    double repainted = 0;
    const auto band = [&chart](int d) {
        return chart.selectionBand(QString::number(d)).value_or(QRectF()).adjusted(-1, -1, 1, 1).toAlignedRect();
    };
    for (auto _ : state) {
        const int before = day;
        day = (day + 1) % 365;
        const QPointF at(plot.left() + slot * (day + 0.5), plot.center().y());
        QMouseEvent move(QEvent::MouseMove, at, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&chart, &move);
        // What the view asks to repaint: the band the pointer left and the one it reached.
        const QRect dirty = band(before) | band(day);
        QPainter painter(&image);
        chart.render(&painter, dirty.topLeft(), QRegion(dirty));
        repainted = double(dirty.width()) * dirty.height();
    }
    state.counters["apps"] = double(scope.apps.size());
    state.counters["days"] = double(scope.days.size());
    state.counters["bar_builds_during_hover"] = chart.layoutBuilds() - built;
    state.counters["repaint_px"] = repainted;
    state.counters["goal_ms"] = 16;
}
BENCHMARK(BM_AdminDownloadsChartHoverFiveApps)->Unit(benchmark::kMillisecond);

// One hover step over the overview's revenue and new customers of 365 days: the pointer moves to the
// next day, the readout follows, and the plot repaints into an image.
void BM_AdminGrowthChartHover(benchmark::State& state)
{
    QList<AdminGrowthPoint> points;
    const QDateTime first(QDate(2024, 3, 21), QTime(0, 0), QTimeZone::utc());
    for (int day = 0; day < 365; ++day)
        points.append({first.addDays(day), 2'000'000.0 + 15'000.0 * ((day * 7) % 31), double((day * 5) % 23)});
    features::admin::OverviewGrowthChart chart;
    chart.resize(900, 420);
    chart.setPoints(points, {});
    chart.show();
    QWidget& plot = *chart.plot();
    QImage image(plot.size(), QImage::Format_ARGB32_Premultiplied);
    plot.render(&image);  // its first paint lays it out at its size
    int day = 0;
    for (auto _ : state) {
        day = (day + 3) % 365;
        const QPointF at(chart.dayPoint(day).x(), chart.plotArea().center().y());
        QMouseEvent move(QEvent::MouseMove, at, plot.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&plot, &move);
        benchmark::DoNotOptimize(chart.readoutTitle().size());
        plot.render(&image);
    }
    state.counters["days"] = 365;
    state.counters["goal_ms"] = 16;
}
BENCHMARK(BM_AdminGrowthChartHover)->Unit(benchmark::kMillisecond);

// Child, started at device pixel ratio 2 (the ratio is the screen's, fixed when the application
// starts): the overview's chart of 365 noisy days, its revenue chip pressed, then frames of the fade
// at spread points of its motion, each repainting the plot into an image at the screen's ratio.
// Prints the mean milliseconds a frame, the marks drawn whole during the frames, the plot's ratio and
// the milliseconds of the first paint at the chart's size.
int growthFadeChild(const QStringList&)
{
    QRandomGenerator noise(365);
    QList<AdminGrowthPoint> points;
    const QDateTime first(QDate(2024, 3, 21), QTime(0, 0), QTimeZone::utc());
    for (int day = 0; day < 365; ++day)
        points.append({first.addDays(day), 1'500'000.0 + noise.bounded(1'200'000), double(noise.bounded(40))});
    features::admin::OverviewGrowthChart chart;
    chart.resize(900, 420);
    chart.setPoints(points, {});
    chart.show();
    QWidget& plot = *chart.plot();
    const qreal ratio = plot.devicePixelRatioF();
    QImage image(plot.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    QElapsedTimer firstPaint;
    firstPaint.start();
    plot.render(&image);
    const double firstMs = double(firstPaint.nsecsElapsed()) / 1e6;

    chart.revenueChip()->click();
    QVariantAnimation* fade = nullptr;
    for (auto* timeline : plot.findChildren<QVariantAnimation*>())
        if (timeline->state() == QAbstractAnimation::Running) fade = timeline;
    if (!fade) return 1;
    const int frames = 120;
    const int drawn = chart.marksDrawn();
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < frames; ++i) {
        // The events are not run, so the motion stays where it is put.
        fade->setCurrentTime(1 + (i * 37) % (fade->duration() - 1));
        plot.render(&image);
    }
    const double frameMs = double(clock.nsecsElapsed()) / 1e6 / frames;
    std::printf("%f %d %f %f\n", frameMs, chart.marksDrawn() - drawn, ratio, firstMs);
    std::fflush(stdout);
    return 0;
}
const bool growthFadeRegistered = bench::registerChildMode("growth-fade", growthFadeChild);

void BM_AdminGrowthChartFadeFrame(benchmark::State& state)
{
    double frameMs = 0, drawn = 0, ratio = 0, firstMs = 0;
    for (auto _ : state) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
        const QByteArrayList figures = bench::childFigures("growth-fade", 4, environment);
        if (figures.size() == 4) {
            frameMs = figures[0].toDouble();
            drawn = figures[1].toDouble();
            ratio = figures[2].toDouble();
            firstMs = figures[3].toDouble();
        }
    }
    state.counters["frame_ms"] = frameMs;
    state.counters["marks_drawn_in_120_frames"] = drawn;
    state.counters["ratio"] = ratio;
    state.counters["first_paint_ms"] = firstMs;
    state.counters["goal_ms"] = 16;
}
BENCHMARK(BM_AdminGrowthChartFadeFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
