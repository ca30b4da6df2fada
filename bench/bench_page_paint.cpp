// One whole paint of each sidebar page on a heavy household's document (40,000 card
// transactions), at the size the page area has in a 1440x900 window: the page rendered into a
// picture as the page area does for its fade. `Warm` renders the same page again and again (what
// the frame where the fade ends costs), `First` the first render of a page just made and laid out
// (what a first visit's picture costs: the kept paths, layouts and glyphs made there).

#include "support/DemoApp.h"
#include "support/DocumentGenerator.h"

#include "interface/Page.h"
#include "model/calendar/Clock.h"
#include "platform/UserDefaults.h"
#include "program/Composition.h"
#include "program/ModelContext.h"
#include "ui/page/PageFrame.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QWidget>

#include <benchmark/benchmark.h>

#include <memory>

using namespace pennrook;

namespace {

const QDate kPaintLastDay(2025, 3, 31);
const QSize kPaintPageSize(1204, 880);

const model::AppData& paintDocument()
{
    static const model::AppData document = [] {
        bench::DocumentShape shape;
        shape.lastDay = kPaintLastDay;
        return bench::generateDocument(shape);
    }();
    return document;
}

struct PagePaintSetup : bench::DemoApp {
    PagePaintSetup() : DemoApp(QStringLiteral("bench.pagepaint.session"))
    {
        bench::useOwnHome();
        (void)program::registerAreas();
        showDemo();
        store().setDayClockForTesting(model::calendar::Clock::atDay(kPaintLastDay));
        store().replaceState(paintDocument());
        context = std::make_unique<program::ModelContext>(model);
    }
    std::unique_ptr<program::ModelContext> context;

    // The page made hidden at the page area's size and laid out as it will stand once shown.
    std::unique_ptr<QWidget> make(app::Page page)
    {
        std::unique_ptr<QWidget> made(features::makePage(page, *context, store(), nullptr));
        made->resize(kPaintPageSize);
        features::layOutHiddenPage(made.get());
        QCoreApplication::processEvents();
        // As the page area does: the hidden menus are not laid out for a render.
        for (QMenu* menu : made->findChildren<QMenu*>()) {
            menu->setAttribute(Qt::WA_PendingMoveEvent, false);
            menu->setAttribute(Qt::WA_PendingResizeEvent, false);
        }
        return made;
    }
};

void renderPageInto(QWidget& page, QImage& picture)
{
    page.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    benchmark::DoNotOptimize(picture.constBits());
}

void PagePaintWarm(benchmark::State& state, app::Page page)
{
    PagePaintSetup s;
    std::unique_ptr<QWidget> shown = s.make(page);
    QImage picture(kPaintPageSize, QImage::Format_RGB32);
    picture.fill(Qt::white);
    renderPageInto(*shown, picture);
    for (auto _ : state) renderPageInto(*shown, picture);
}

void PagePaintFirst(benchmark::State& state, app::Page page)
{
    PagePaintSetup s;
    QImage picture(kPaintPageSize, QImage::Format_RGB32);
    // Once made and drawn first: what every page made costs once per process is not counted.
    {
        std::unique_ptr<QWidget> once = s.make(page);
        renderPageInto(*once, picture);
    }
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<QWidget> made = s.make(page);
        picture.fill(Qt::white);
        state.ResumeTiming();
        renderPageInto(*made, picture);
        state.PauseTiming();
        made.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

const bool kPagePaintsRegistered = [] {
    for (const app::Page page : app::Pages::sidebarOrder()) {
        const std::string name = app::Pages::rawValue(page).toStdString();
        benchmark::RegisterBenchmark(("PagePaintWarm/" + name).c_str(), PagePaintWarm, page)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(0.3);
        benchmark::RegisterBenchmark(("PagePaintFirst/" + name).c_str(), PagePaintFirst, page)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(8);
    }
    return true;
}();

}  // namespace
