// The drawn chart layers views share: a view drawing a chart another view drew from the same inputs
// takes its pixels, any other input draws afresh, and the store stays within its bounds.

#include "support/TempHome.h"
#include "locale/AppAppearance.h"
#include "locale/LanguageStore.h"
#include "locale/TextSizeStore.h"
#include "ui/charts/ChartLayerStore.h"
#include "ui/charts/ChartView.h"

#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <functional>

namespace chartLayerStoreTest {

using namespace pennrook::ui::charts;
using pennrook::ui::adaptiveColor;

namespace {

class ChartLayerStoreTest : public testsupport::TempHomeTest {
protected:
    void SetUp() override
    {
        pennrook::locale::LanguageStore::shared().setLanguage(pennrook::locale::AppLanguage::en);
        ChartLayerStore::shared().clear();
    }
    void TearDown() override
    {
        pennrook::locale::AppAppearanceStore::shared().setAppearance(pennrook::locale::AppAppearance::light);
        pennrook::locale::TextSizeStore::shared().setPreference(pennrook::locale::TextSizePreference::standard);
        ChartLayerStore::shared().clear();
    }
};

// Income as bars with a curved line of expenses over them and a dashed line of a plan, on a
// money axis with the page's own ticks: every kind of mark the base draws on one plot.
ChartSpec incomeAndExpenses()
{
    ChartSpec spec;
    spec.x = categoryAxis();
    spec.x.lower = -0.5;
    spec.x.upper = 5.5;
    QList<std::pair<double, QString>> months;
    for (const char* month : {"Jan", "Feb", "Mar", "Apr", "May", "Jun"})
        months.append({double(months.size()), QString::fromLatin1(month)});
    spec.x.ticks = months;
    spec.y = moneyAxis();
    spec.y.lower = 0;
    spec.selection = SelectionKind::mark;
    spec.legendVisible = true;
    ChartSeries income, expense, plan;
    income.kind = MarkKind::bar;
    income.name = QStringLiteral("Income");
    expense.kind = MarkKind::line;
    expense.name = QStringLiteral("Expenses");
    expense.interpolation = Interpolation::monotone;
    expense.color = adaptiveColor(QColor(200, 40, 40), QColor(255, 90, 90));
    plan.kind = MarkKind::line;
    plan.name = QStringLiteral("Plan");
    plan.dashed = true;
    for (int i = 0; i < 6; ++i) {
        income.points.append({double(i), 900'000.0 + 150'000 * (i % 3), QString::number(i), {}, {}, {}});
        expense.points.append({double(i), 400'000.0 + 220'000 * ((i * 5) % 4), QString::number(i), {}, {}, {}});
        plan.points.append({double(i), 700'000.0, QString::number(i), {}, {}, {}});
    }
    spec.series = {income, expense, plan};
    return spec;
}

// The view's base and top drawn into an image of `ratio`, as a page's picture is.
QImage drawn(ChartView& view, double ratio = 1)
{
    QImage image(view.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    view.render(&image, {}, {}, QWidget::DrawChildren);
    return image;
}

}  // namespace

TEST(ChartLayerStore, KeepsWithinItsBoundsAndLetsTheLayerUsedLongestAgoGo)
{
    const QImage layer(40, 10, QImage::Format_RGB32);
    const auto key = [](char c) { return QByteArray(1, c); };
    ChartLayerStore store(3 * layer.sizeInBytes(), 8);
    for (const char c : {'a', 'b', 'c'}) store.keep(key(c), layer);
    ASSERT_TRUE(store.find(key('a')));  // now used last: b is the oldest
    store.keep(key('d'), layer);
    EXPECT_FALSE(store.find(key('b')));
    for (const char c : {'a', 'c', 'd'}) EXPECT_TRUE(store.find(key(c))) << c;
    EXPECT_EQ(store.bytes(), 3 * layer.sizeInBytes());

    store.keep(key('d'), layer);  // the same fingerprint again replaces, never doubles
    EXPECT_EQ(store.count(), 3);
    store.keep(key('e'), QImage(40, 40, QImage::Format_RGB32));  // larger than the whole budget
    EXPECT_FALSE(store.find(key('e')));
    EXPECT_EQ(store.count(), 3);

    // A view about to draw over the pixels it showed: the store lets go of those, and only those.
    ChartLayerStore views(1 << 30, 8);
    const QImage mine(40, 10, QImage::Format_RGB32), theirs(40, 10, QImage::Format_RGB32);
    views.keep(key('m'), mine);
    views.keep(key('t'), theirs);
    views.release(QImage(mine));
    EXPECT_FALSE(views.find(key('m')));
    EXPECT_TRUE(views.find(key('t')));
    EXPECT_EQ(views.bytes(), theirs.sizeInBytes());

    ChartLayerStore few(1 << 30, 2);
    for (const char c : {'a', 'b', 'c'}) few.keep(key(c), layer);
    EXPECT_EQ(few.count(), 2);
    EXPECT_FALSE(few.find(key('a')));
}

TEST_F(ChartLayerStoreTest, AViewTakesTheLayerAnotherDrewOfTheSameChartWithThePixelsOfADirectDrawing)
{
    ChartView first;
    first.resize(420, 240);
    first.setSpec(incomeAndExpenses());
    const QImage original = drawn(first);
    ASSERT_EQ(first.baseRenderCount(), 1);

    ChartView second;
    second.resize(420, 240);
    second.setSpec(incomeAndExpenses());
    const QImage kept = drawn(second);
    EXPECT_EQ(second.baseRenderCount(), 0) << "the marks come from the first view's drawing";
    EXPECT_EQ(kept, original);

    // The first view drawing another chart leaves the second's marks as they were.
    ChartSpec other = incomeAndExpenses();
    other.series[0].points[0].y = 2'000'000;
    first.setSpec(other);
    EXPECT_NE(drawn(first), original);
    second.update();
    EXPECT_EQ(drawn(second), kept);

    // Drawn again by the view itself, the same pixels.
    second.refreshPlotContent();
    EXPECT_EQ(drawn(second), kept);
    EXPECT_EQ(second.baseRenderCount(), 1);

    // A chart with content of its own behind the marks is never taken from another view.
    ChartSpec withBackground = incomeAndExpenses();
    withBackground.background = [](QPainter& painter, const QRectF& plot, const pennrook::ui::PaintContext&) {
        painter.fillRect(plot, QColor(240, 240, 200));
    };
    ChartView behind, again;
    for (ChartView* view : {&behind, &again}) {
        view->resize(420, 240);
        view->setSpec(withBackground);
        drawn(*view);
        EXPECT_EQ(view->baseRenderCount(), 1);
    }
}

TEST_F(ChartLayerStoreTest, AnyChangeOfWhatTheMarksAreDrawnFromDrawsThemAfresh)
{
    using SpecChange = std::function<void(ChartSpec&)>;
    using ViewChange = std::function<void(ChartView&)>;
    struct Case {
        const char* name;
        SpecChange spec;
        ViewChange view = {};
        double ratio = 1;
    };
    const std::vector<Case> cases = {
        {"a value", [](ChartSpec& s) { s.series[1].points[2].y += 150'000; }},
        {"a series colour", [](ChartSpec& s) { s.series[0].color = adaptiveColor(Qt::darkGreen, Qt::green); }},
        {"a mark's own colour", [](ChartSpec& s) { s.series[0].points[3].color = adaptiveColor(Qt::gray, Qt::gray); }},
        {"the line width", [](ChartSpec& s) { s.series[1].lineWidth += 0.5; }},
        {"the curve", [](ChartSpec& s) { s.series[1].interpolation = Interpolation::linear; }},
        {"a dashed line solid", [](ChartSpec& s) { s.series[2].dashed = false; }},
        {"an axis text", [](ChartSpec& s) { (*s.x.ticks)[4].second = QStringLiteral("Mei"); }},
        {"the emphasised tick", [](ChartSpec& s) { s.x.emphasised = 2; }},
        {"the axis font", [](ChartSpec& s) { s.axisFontSize += 1; }},
        {"the axis range", [](ChartSpec& s) { s.y.upper = 3'000'000; }},
        {"the backdrop", [](ChartSpec& s) { s.backdrop = adaptiveColor(QColor(250, 250, 240), Qt::black); }},
        {"the bars' corners", [](ChartSpec& s) { s.series[0].cornerRadius = 0; }},
        {"the selection", {}, [](ChartView& v) { v.setSelection({QStringLiteral("3"), std::nullopt}); }},
        {"the size", {}, [](ChartView& v) { v.resize(421, 240); }},
        {"the direction", {}, [](ChartView& v) { v.setLayoutDirection(Qt::RightToLeft); }},
        {"the pixel ratio", {}, {}, 2},
        {"the appearance", {},
         [](ChartView&) { pennrook::locale::AppAppearanceStore::shared().setAppearance(pennrook::locale::AppAppearance::dark); }},
        {"the text size", {},
         [](ChartView&) { pennrook::locale::TextSizeStore::shared().setPreference(pennrook::locale::TextSizePreference::large); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChartLayerStore::shared().clear();
        ChartView before;
        before.resize(420, 240);
        before.setSpec(incomeAndExpenses());
        const QImage original = drawn(before);

        ChartSpec spec = incomeAndExpenses();
        if (c.spec) c.spec(spec);
        ChartView changed;
        changed.resize(420, 240);
        changed.setSpec(spec);
        if (c.view) c.view(changed);
        const QImage image = drawn(changed, c.ratio);
        EXPECT_EQ(changed.baseRenderCount(), 1) << "drawn afresh, not taken from the first view";
        if (c.ratio == 1) { EXPECT_NE(image, original); }

        pennrook::locale::AppAppearanceStore::shared().setAppearance(pennrook::locale::AppAppearance::light);
        pennrook::locale::TextSizeStore::shared().setPreference(pennrook::locale::TextSizePreference::standard);
    }
}

}  // namespace chartLayerStoreTest
