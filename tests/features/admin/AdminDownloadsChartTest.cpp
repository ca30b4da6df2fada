// The downloads chart on its own: the legend chips in their apps' colours, highlighting one app,
// hovering, pinning, stepping and the table of days; the country list's pointer and clicks.

#include "features/FeaturesTestSupport.h"

#include "features/admin/AdminDownloadsChart.h"
#include "features/admin/AdminDownloadsPage.h"
#include "features/admin/kit/AdminKitButtons.h"
#include "features/admin/kit/AdminKitChartControls.h"
#include "features/admin/kit/AdminKitGrowth.h"
#include "locale/AppAppearance.h"
#include "model/admin/AdminDates.h"
#include "ui/KitPainter.h"
#include "ui/Theme.h"

#include <QtGui/QAccessible>
#include <QtGui/QImage>
#include <QtGui/QPaintEvent>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollBar>

#include <functional>

namespace adminDownloadsChartTest {

using namespace pennrook;
using namespace pennrook::features::admin;
using namespace pennrook::model::admin;

const QString kOwn = QStringLiteral("6479462721");
const QString kOther = QStringLiteral("6502817736");

// `days` days from 1 March 2025 of two apps: the own app n + 1 and the other 2 on day n.
AdminDownloads report(int days)
{
    AdminDownloads d;
    d.configured = true;
    d.lastReportDate = QStringLiteral("2025-03-31");
    d.apps = {{kOwn, QStringLiteral("Pennrook"), 0, 0, 0, {}}, {kOther, QStringLiteral("Tamsel"), 0, 0, 0, {}}};
    for (int i = 0; i < days; ++i) {
        d.daily.append({QDate(2025, 3, 1).addDays(i).toString(Qt::ISODate), {{kOwn, i + 1}, {kOther, 2}}});
        d.apps[0].downloads += i + 1;
        d.apps[1].downloads += 2;
    }
    d.range = {QStringLiteral("2025-03-01"), QDate(2025, 3, 1).addDays(days - 1).toString(Qt::ISODate), days};
    return d;
}

AdminDownloadsScope scopeOf(const AdminDownloads& data)
{
    return AdminDownloadsScope::make(data, {{QStringLiteral("pennrook"), QStringLiteral("Pennrook")}, {QStringLiteral("T"), QStringLiteral("Tamsel")}},
                                     true, {QStringLiteral("pennrook"), QStringLiteral("Pennrook")});
}

QDateTime day(int i) { return QDateTime(QDate(2025, 3, 1).addDays(i), QTime(0, 0), QTimeZone::utc()); }

// What a widget paints: the regions of its paint events.
class PaintSpy : public QObject {
public:
    explicit PaintSpy(QWidget* widget) { widget->installEventFilter(this); }
    QRegion painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

class AdminDownloadsChartView : public ::testing::Test {
protected:
    void SetUp() override
    {
        chart.resize(900, 500);
        chart.setScope(&scope);
        chart.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
    }
    QPoint over(int dayIndex) const
    {
        const QRectF plot = chart.bars()->plotArea();
        const double slot = plot.width() / double(scope.days.size());
        return QPointF(plot.left() + slot * (dayIndex + 0.5), plot.center().y()).toPoint();
    }
    AdminDownloadsScope scope = scopeOf(report(7));
    AdminDownloadsChart chart;
};

// A chip's dot is its app's colour in both appearances (it was once drawn in the text colour,
// white in dark), and a highlighted app's chip keeps its colour while the others are off.
TEST_F(AdminDownloadsChartView, TheLegendChipsAreDrawnInTheirAppsColours)
{
    const auto chips = chart.legendChips();
    ASSERT_EQ(chips.size(), 2);
    auto& appearance = locale::AppAppearanceStore::shared();
    const auto before = appearance.appearance();
    for (const locale::AppAppearance a : {locale::AppAppearance::dark, locale::AppAppearance::light}) {
        appearance.setAppearance(a);
        const ui::Scheme scheme = a == locale::AppAppearance::dark ? ui::Scheme::dark : ui::Scheme::light;
        for (AdminLegendChip* chip : chips) {
            chip->resize(chip->sizeHint());
            const QImage image = chip->grab().toImage();
            const QPoint centre = chip->markerRect().center().toPoint();
            const QColor expected = chip->color().resolve(scheme);
            const QColor drawn = image.pixelColor(centre * image.devicePixelRatio());
            EXPECT_NEAR(drawn.red(), expected.red(), 3) << chip->objectName().toStdString();
            EXPECT_NEAR(drawn.green(), expected.green(), 3);
            EXPECT_NEAR(drawn.blue(), expected.blue(), 3);
        }
    }
    appearance.setAppearance(before);
    EXPECT_EQ(chips[0]->color(), growthPaletteColor(adminDownloadsAppPaletteIndex(kOwn, scope.data.apps)));
    EXPECT_NE(chips[0]->color(), chips[1]->color());
}

// The panel's headline and the text that stands in for an empty chart are secondary texts, in the
// secondary text colour (they were once a shade darker), in both appearances.
TEST_F(AdminDownloadsChartView, ItsSecondaryTextsAreInTheSecondaryTextColour)
{
    auto& appearance = locale::AppAppearanceStore::shared();
    const auto before = appearance.appearance();
    for (const locale::AppAppearance a : {locale::AppAppearance::dark, locale::AppAppearance::light}) {
        appearance.setAppearance(a);
        const ui::Scheme scheme = a == locale::AppAppearance::dark ? ui::Scheme::dark : ui::Scheme::light;
        for (const char* name : {"downloads.pickedHeadline", "downloads.noBars"}) {
            auto* label = chart.findChild<QLabel*>(QLatin1String(name));
            ASSERT_NE(label, nullptr) << name;
            EXPECT_EQ(label->palette().color(label->foregroundRole()), ui::DesignTokens::inkTertiary().resolve(scheme)) << name;
        }
    }
    appearance.setAppearance(before);
}

TEST_F(AdminDownloadsChartView, AChipHighlightsItsAppAndASecondClickShowsAllAgain)
{
    auto chips = chart.legendChips();
    chips[1]->click();
    EXPECT_EQ(chart.focusedApp(), kOther);
    EXPECT_TRUE(chips[1]->isOn() && chips[1]->isPinned());
    EXPECT_FALSE(chips[0]->isOn() || chips[0]->isPinned());
    EXPECT_EQ(chips[1]->accessibleDescription(), QStringLiteral("Selected"));
    // The bars follow: the highlighted app at full strength, the other faint.
    const auto strengths = [&] {
        QList<double> out;
        for (const auto& series : chart.bars()->spec().series) out << series.opacity;
        return out;
    };
    EXPECT_EQ(strengths(), (QList<double>{0.2, 1.0}));
    chips[0]->click();  // another chip moves the highlight
    EXPECT_EQ(chart.focusedApp(), kOwn);
    chips[0]->click();
    EXPECT_EQ(chart.focusedApp(), std::nullopt);
    EXPECT_TRUE(chips[0]->isOn() && chips[1]->isOn());
    EXPECT_EQ(strengths(), (QList<double>{1.0, 1.0}));

    // A scope with other apps lets go of the highlight; the same apps over other days keep it.
    chart.focusApp(kOther);
    const AdminDownloadsScope longer = scopeOf(report(9));
    chart.setScope(&longer);
    EXPECT_EQ(chart.focusedApp(), kOther);
    AdminDownloads alone = report(9);
    alone.apps.removeLast();
    const AdminDownloadsScope one = scopeOf(alone);
    chart.setScope(&one);
    EXPECT_EQ(chart.focusedApp(), std::nullopt);
    EXPECT_EQ(chart.legendChips().size(), 1);
}

TEST_F(AdminDownloadsChartView, HoverShowsADayPinHoldsItAndTheHoverBuildsNoBars)
{
    EXPECT_EQ(chart.pickedHeadline(), QStringLiteral("Daily downloads"));
    EXPECT_EQ(chart.pickedFigures(), (QStringList{QStringLiteral("\u2014 Pennrook"), QStringLiteral("\u2014 Tamsel")}));
    EXPECT_EQ(chart.pickedPanel()->accessibleName(), QStringLiteral("Daily downloads, \u2014 Pennrook, \u2014 Tamsel"));
    // The chart itself is what assistive technology finds by the chart's identifier, and its label
    // names the apps and the total.
    EXPECT_EQ(chart.bars()->objectName(), QStringLiteral("admin-downloads-chart"));
    QAccessibleInterface* bars = QAccessible::queryAccessibleInterface(chart.bars());
    ASSERT_NE(bars, nullptr);
    EXPECT_EQ(bars->text(QAccessible::Name), QStringLiteral("Downloads per day for Pennrook and Tamsel, 42 in total."));
    const int builds = chart.layoutBuilds();
    QTest::mouseMove(chart.bars(), over(2));
    EXPECT_EQ(chart.hoveredDay(), 2);
    EXPECT_EQ(chart.pickedHeadline(), formatAdminDayMonthYear(day(2)) + QStringLiteral(" \u00B7 UTC"));
    EXPECT_EQ(chart.pickedFigures(), (QStringList{QStringLiteral("3 Pennrook"), QStringLiteral("2 Tamsel")}));
    // The panel is read as one: the day, then each app's count.
    EXPECT_EQ(chart.pickedPanel()->accessibleName(),
              formatAdminDayMonthYear(day(2)) + QStringLiteral(" \u00B7 UTC, 3 Pennrook, 2 Tamsel"));
    QCoreApplication::processEvents();
    PaintSpy paints(chart.bars());
    QTest::mouseMove(chart.bars(), over(5));
    QCoreApplication::processEvents();
    EXPECT_EQ(chart.layoutBuilds(), builds);
    // Moving from day 2 to day 5 repaints those two days' columns and nothing between them.
    const QRegion dirty = paints.painted;
    EXPECT_TRUE(dirty.contains(over(2)) && dirty.contains(over(5)));
    EXPECT_FALSE(dirty.contains(over(3)) || dirty.contains(over(4)));
    EXPECT_NEAR(chart.bars()->selectionBand(QStringLiteral("5"))->center().x(), over(5).x(), 1);

    QTest::mouseClick(chart.bars(), Qt::LeftButton, {}, over(4));
    EXPECT_EQ(chart.pickedDay(), 4);
    EXPECT_EQ(chart.controls()->hint(), QStringLiteral("Pinned \u00B7 click again to release"));
    QTest::mouseMove(chart.bars(), over(1));  // the pin holds the panel
    EXPECT_EQ(chart.pickedFigures().front(), QStringLiteral("5 Pennrook"));
    QTest::mouseClick(chart.bars(), Qt::LeftButton, {}, over(4));  // the same day again lets go
    EXPECT_EQ(chart.pickedDay(), std::nullopt);
    EXPECT_EQ(chart.controls()->hint(), QStringLiteral("Hover to inspect \u00B7 click to pin"));
    // Under the plot (the day labels) there is no day.
    QTest::mouseMove(chart.bars(), QPoint(over(3).x(), chart.bars()->height() - 4));
    EXPECT_EQ(chart.hoveredDay(), std::nullopt);
}

// The page works its scope out again at every change of the store: the same figures (another copy)
// keep the bars, other figures, another focus or no scope build them again.
TEST_F(AdminDownloadsChartView, OnlyOtherFiguresOrAnotherFocusBuildTheBarsAgain)
{
    const AdminDownloadsScope copy = scopeOf(report(7));
    const AdminDownloadsScope longer = scopeOf(report(8));
    const struct {
        const char* what;
        std::function<void()> change;
        int builds;
    } cases[] = {
        {"the same figures", [&] { chart.setScope(&copy); }, 0},
        {"other figures", [&] { chart.setScope(&longer); }, 1},
        {"the same again", [&] { chart.setScope(&longer); }, 0},
        {"a focused app", [&] { chart.focusApp(kOther); }, 1},
        {"no scope", [&] { chart.setScope(nullptr); }, 1},
        {"no scope again", [&] { chart.setScope(nullptr); }, 0},
    };
    for (const auto& c : cases) {
        const int before = chart.layoutBuilds();
        c.change();
        EXPECT_EQ(chart.layoutBuilds() - before, c.builds) << c.what;
    }
}

TEST_F(AdminDownloadsChartView, TheControlsAndTheArrowKeysStepThePinAndEscapeClearsIt)
{
    auto* controls = chart.controls();
    EXPECT_FALSE(controls->clearButton()->isEnabled());
    controls->previousButton()->click();  // nothing picked: previous pins the last day
    EXPECT_EQ(chart.pickedDay(), 6);
    controls->nextButton()->click();  // held at the end
    EXPECT_EQ(chart.pickedDay(), 6);
    EXPECT_TRUE(controls->clearButton()->isEnabled());
    const struct {
        QWidget* target;
        Qt::Key key;
        std::optional<qsizetype> picked;
    } keys[] = {{controls, Qt::Key_Left, 5}, {chart.bars(), Qt::Key_Left, 4}, {controls, Qt::Key_Right, 5},
                {chart.bars(), Qt::Key_Escape, std::nullopt}, {controls, Qt::Key_Right, 0}, {controls, Qt::Key_Escape, std::nullopt}};
    for (const auto& k : keys) {
        QTest::keyClick(k.target, k.key);
        EXPECT_EQ(chart.pickedDay(), k.picked) << int(k.key);
    }
    chart.pickDay(3);
    controls->clearButton()->click();
    EXPECT_EQ(chart.pickedDay(), std::nullopt);

    // Days that leave the scope leave the selection; with no days the controls are off.
    chart.pickDay(6);
    const AdminDownloadsScope shorter = scopeOf(report(3));
    chart.setScope(&shorter);
    EXPECT_EQ(chart.pickedDay(), std::nullopt);
    const AdminDownloadsScope none = scopeOf(AdminDownloads{});
    chart.setScope(&none);
    EXPECT_FALSE(controls->isEnabled());
    EXPECT_FALSE(chart.bars()->hasBars());
    // No downloads: the text stands in the chart's place, at its height.
    auto* empty = chart.findChild<QWidget*>(QStringLiteral("downloads.noBars"));
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->isVisibleTo(&chart));
    EXPECT_FALSE(chart.bars()->isVisibleTo(&chart));
    EXPECT_EQ(empty->height(), chart.bars()->height());
    chart.setScope(&scope);
    EXPECT_TRUE(chart.bars()->isVisibleTo(&chart) && !empty->isVisibleTo(&chart));
}

TEST_F(AdminDownloadsChartView, TheTableListsTheNewestDayFirstAndARowPinsItsDay)
{
    auto* viewData = chart.findChild<AdminChipButton*>(QStringLiteral("downloads-view-data"));
    ASSERT_NE(viewData, nullptr);
    EXPECT_FALSE(chart.table()->isVisibleTo(&chart));
    viewData->click();
    EXPECT_TRUE(chart.showsData());
    EXPECT_EQ(viewData->title(), QStringLiteral("Hide data"));
    auto* table = chart.table();
    ASSERT_EQ(table->rowCount(), 7);
    EXPECT_EQ(table->rowTexts(0), (QStringList{formatAdminDayMonth(day(6)), QStringLiteral("7 Pennrook"), QStringLiteral("2 Tamsel")}));
    EXPECT_EQ(table->rowTexts(6).front(), formatAdminDayMonth(day(0)));
    EXPECT_EQ(table->parentWidget()->parentWidget()->parentWidget()->height(), 7 * 34);  // the frame: 34 a day

    QTest::mouseClick(table, Qt::LeftButton, {}, table->rowRect(1).center());
    EXPECT_EQ(chart.pickedDay(), 5);
    EXPECT_EQ(table->pinnedRow(), 1);
    QTest::mouseClick(table, Qt::LeftButton, {}, table->rowRect(1).center());
    EXPECT_EQ(chart.pickedDay(), std::nullopt);

    // For assistive technology each row is a button named by its texts, "Selected" while its day
    // is pinned, and pressing it pins the day as a click does.
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(table);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->childCount(), 7);
    EXPECT_EQ(list->child(0)->text(QAccessible::Name), formatAdminDayMonth(day(6)) + QStringLiteral(", 7 Pennrook, 2 Tamsel"));
    EXPECT_EQ(list->child(2)->text(QAccessible::Value), QString());
    list->child(2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(chart.pickedDay(), 4);
    EXPECT_EQ(list->child(2)->text(QAccessible::Value), QStringLiteral("Selected"));
    EXPECT_EQ(list->child(1)->text(QAccessible::Value), QString());

    // A marked first row keeps to the panel's rounded corner.
    QWidget* panel = table->parentWidget()->parentWidget()->parentWidget();
    chart.pickDay(std::nullopt);
    const QImage plain = panel->grab().toImage();
    chart.pickDay(6);
    ASSERT_EQ(table->pinnedRow(), 0);
    const QImage marked = panel->grab().toImage();
    const double dpr = marked.devicePixelRatio();
    EXPECT_NE(marked.pixelColor(QPoint(panel->width() / 2, 17) * dpr), plain.pixelColor(QPoint(panel->width() / 2, 17) * dpr));
    EXPECT_EQ(marked.pixelColor(QPoint(1, 1) * dpr), plain.pixelColor(QPoint(1, 1) * dpr)) << "drawn past the corner";
    chart.pickDay(std::nullopt);

    // Many days scroll in 240 points; starting over closes the table and lets go of everything.
    const AdminDownloadsScope year = scopeOf(report(40));
    chart.setScope(&year);
    EXPECT_EQ(table->parentWidget()->parentWidget()->parentWidget()->height(), 240);
    // Their scroll bar keeps clear of the panel's rounded corners and scrolls the rows.
    QCoreApplication::processEvents();
    auto* bar = chart.findChild<QScrollBar*>(QStringLiteral("downloads.tableScrollBar"));
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->isVisibleTo(&chart));
    const QRect barBox(bar->mapTo(panel, QPoint(0, 0)), bar->size());
    EXPECT_EQ(barBox.right(), panel->width() - 1);
    EXPECT_EQ(barBox.top(), 14);
    EXPECT_EQ(barBox.bottom(), panel->height() - 1 - 14);
    EXPECT_EQ(table->rowRect(0).right(), barBox.left() - 1);  // the rows end where the bar begins
    bar->setValue(bar->maximum());
    EXPECT_EQ(-table->y(), 40 * 34 - 240);
    chart.pickDay(3);
    chart.focusApp(kOwn);
    chart.resetState();
    EXPECT_FALSE(chart.showsData());
    EXPECT_EQ(chart.pickedDay(), std::nullopt);
    EXPECT_EQ(chart.focusedApp(), std::nullopt);
}

// A row's counts stand at its trailing end and keep 8 points from the date: where they do not all
// fit, the first that does not is cut and those before it are left out, never drawn over the date.
TEST_F(AdminDownloadsChartView, ATableRowsCountsGiveWayToItsDate)
{
    AdminChartPick pick;
    AdminDownloadsTable standalone(pick);  // at the widths given, not its scroll view's
    standalone.setScope(&scope);
    auto* table = &standalone;
    const QFont font = ui::kitFont(13.5);
    const QStringList texts = table->rowTexts(0);  // the date, "7 Pennrook", "2 Tamsel"
    const double date = ui::paint::textWidth(font, texts[0]);
    const double own = ui::paint::textWidth(font, texts[1]), other = ui::paint::textWidth(font, texts[2]);
    const struct {
        const char* what;
        double width;
        Qt::LayoutDirection direction;
        QList<int> apps;
        bool firstCut;
    } cases[] = {
        {"room for both", 24 + date + 8 + own + 14 + other + 4, Qt::LeftToRight, {0, 1}, false},
        {"the first cut", 24 + date + 8 + other + 14 + own / 2, Qt::LeftToRight, {0, 1}, true},
        {"only the last", 24 + date + 8 + other + 2, Qt::LeftToRight, {1}, false},
        {"right to left", 24 + date + 8 + own + 14 + other + 4, Qt::RightToLeft, {0, 1}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        table->setLayoutDirection(c.direction);
        table->resize(int(std::ceil(c.width)), table->height());
        const auto counts = table->rowCounts(0);
        QList<int> apps;
        for (const auto& count : counts) apps << count.app;
        EXPECT_EQ(apps, c.apps);
        ASSERT_FALSE(counts.isEmpty());
        EXPECT_EQ(counts.front().text != texts[counts.front().app + 1], c.firstCut);
        EXPECT_EQ(counts.back().text, texts.back());  // the last app's count is whole
        for (const auto& count : counts)
            if (c.direction == Qt::LeftToRight) EXPECT_GE(count.box.left(), 12 + date + 8 - 0.5) << count.text.toStdString();
            else EXPECT_LE(count.box.right(), table->width() - 12 - date - 8 + 0.5) << count.text.toStdString();
        if (c.direction == Qt::LeftToRight) EXPECT_NEAR(counts.back().box.right(), table->width() - 12, 0.5);
        else EXPECT_NEAR(counts.back().box.left(), 12, 0.5);
    }
}

// The map's legend draws a swatch per shade in the map's tint at that shade's opacity (the line was
// once only the numbers), in both appearances; the swatches keep their 14 × 10 when the texts
// shrink, follow the reading direction, and the countries without a tile are counted after them.
TEST(AdminCountryLegendView, EachShadeHasASwatchOfTheTintAtItsOpacity)
{
    auto& appearance = locale::AppAppearanceStore::shared();
    const auto before = appearance.appearance();
    const ui::AdaptiveColor tint = growthPaletteColor(adminDownloadsAppPaletteIndex(kOther, report(1).apps));
    const struct {
        locale::AppAppearance appearance;
        Qt::LayoutDirection direction;
        int narrower;  // than the whole line
        qsizetype offMap;
    } cases[] = {
        {locale::AppAppearance::light, Qt::LeftToRight, 0, 0},
        {locale::AppAppearance::dark, Qt::LeftToRight, 0, 3},
        {locale::AppAppearance::light, Qt::RightToLeft, 0, 1},
        {locale::AppAppearance::dark, Qt::LeftToRight, 30, 2},  // the texts shrink
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.appearance) << " " << int(c.direction) << " " << c.narrower << " " << c.offMap);
        appearance.setAppearance(c.appearance);
        const ui::Scheme scheme = c.appearance == locale::AppAppearance::dark ? ui::Scheme::dark : ui::Scheme::light;
        AdminCountryLegend legend;
        legend.setLayoutDirection(c.direction);
        legend.setLegend(tint, c.offMap);
        legend.resize(legend.sizeHint().width() - c.narrower, legend.sizeHint().height());
        EXPECT_EQ(legend.offMapText(), c.offMap > 0 ? QStringLiteral("\u00B7 ") + QString::number(c.offMap) + QStringLiteral(" not on the map") : QString());
        EXPECT_EQ(legend.accessibleName().endsWith(QStringLiteral("500+")), c.offMap == 0);

        QImage image(legend.size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        legend.render(&image, {}, {}, QWidget::RenderFlags());
        const QList<QRectF> swatches = legend.swatchRects();
        const auto& shades = adminCountryShades();
        ASSERT_EQ(swatches.size(), shades.size());
        const QColor expected = tint.resolve(scheme);
        for (qsizetype i = 0; i < swatches.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(swatches[i].size(), QSizeF(14, 10));
            EXPECT_TRUE(QRectF(legend.rect()).contains(swatches[i]));
            if (i > 0) { EXPECT_EQ(swatches[i].left() > swatches[i - 1].left(), c.direction == Qt::LeftToRight); }
            const QColor drawn = image.pixelColor(swatches[i].center().toPoint());
            EXPECT_NEAR(drawn.alphaF(), shades[i].opacity, 0.02);
            EXPECT_NEAR(drawn.red(), expected.red(), 8);
            EXPECT_NEAR(drawn.green(), expected.green(), 8);
            EXPECT_NEAR(drawn.blue(), expected.blue(), 8);
        }
    }
    appearance.setAppearance(before);
}

// The report notice shows the reply's state: a spinner only while the reports are being read,
// the symbol on its tile otherwise, with the title and the whole message.
TEST(AdminGrowthNoticeView, TheReplysStateGivesTheNoticeAndOnlyReadingSpins)
{
    const struct {
        bool configured;
        bool syncing;
        QString title;
        bool spins;
    } cases[] = {
        {false, true, QStringLiteral("App Store reports aren't connected"), false},
        {true, false, QStringLiteral("No App Store reports read yet"), false},
        {true, true, QStringLiteral("Reading Apple's reports\u2026"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        AdminDownloads d;
        d.configured = c.configured;
        d.syncing = c.syncing;
        const auto notice = adminDownloadsStatusNotice(d);
        ASSERT_TRUE(notice.has_value());
        AdminGrowthNotice view;
        view.setNotice(*notice);
        EXPECT_EQ(view.title(), c.title);
        EXPECT_EQ(view.message(), notice->message);
        EXPECT_EQ(view.showsSpinner(), c.spins);
    }
}

// The focus line names the country in three texts of their own sizes; without a country it is an
// empty line that keeps its height.
TEST(AdminCountryFocusLineView, ThreeTextsForACountryAndAnEmptyLineOfTheSameHeightWithout)
{
    AdminDownloads d = report(3);
    d.countries = {{QStringLiteral("ID"), {{kOwn, 9}, {kOther, 1}}, 10}, {QStringLiteral("DE"), {{kOwn, 1}}, 1}};
    const AdminDownloadsScope scope = scopeOf(d);
    AdminCountryFocusLine line;
    line.setCountry(&scope, adminFocusedCountry(scope, QStringLiteral("DE")));
    const QStringList texts = line.texts();
    ASSERT_EQ(texts.size(), 3);
    EXPECT_TRUE(texts[0].endsWith(QStringLiteral("Germany")));
    EXPECT_EQ(texts[1], QStringLiteral("1 download"));
    EXPECT_EQ(texts[2], QStringLiteral("Pennrook 1 \u00B7 Tamsel 0"));
    const int height = line.sizeHint().height();
    EXPECT_GE(height, 22);
    line.setCountry(&scope, nullptr);
    EXPECT_EQ(line.texts(), (QStringList{QString(), QString(), QString()}));
    EXPECT_GE(line.minimumSizeHint().height(), 22);
}

TEST(AdminCountryRowsView, MovingFromRowToRowPointsAtTheNewCountryAndAClickOpensIt)
{
    AdminDownloads d = report(3);
    d.countries = {{QStringLiteral("ID"), {{kOwn, 9}}, 9}, {QStringLiteral("DE"), {{kOwn, 3}, {kOther, 1}}, 4}};
    const AdminDownloadsScope scope = scopeOf(d);
    AdminCountryRows rows;
    rows.setRows(adminCountryList(scope, false).rows);
    rows.resize(400, rows.sizeHint().height());
    rows.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&rows));
    QList<std::optional<QString>> pointed;
    QStringList opened;
    QObject::connect(&rows, &AdminCountryRows::hovered, [&](const std::optional<QString>& code) { pointed << code; });
    QObject::connect(&rows, &AdminCountryRows::countryClicked, [&](const QString& code) { opened << code; });
    QTest::mouseMove(&rows, rows.rowRect(0).center());
    QTest::mouseMove(&rows, rows.rowRect(0).center() + QPoint(20, 2));  // within the row: nothing new
    QTest::mouseMove(&rows, rows.rowRect(1).center());
    QTest::mouseClick(&rows, Qt::LeftButton, {}, rows.rowRect(1).center());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&rows, &leave);
    EXPECT_EQ(pointed, (QList<std::optional<QString>>{QStringLiteral("ID"), QStringLiteral("DE"), std::nullopt}));
    EXPECT_EQ(opened, QStringList{QStringLiteral("DE")});
}

// Assistive technology reads the painted rows and tiles as buttons: the country, its downloads in
// plain digits (and a row's share), pressed as a click; a tile of a country the chosen apps had no
// download in names its code with 0.
TEST(AdminCountryRowsView, RowsAndTilesAreButtonsNamedByTheirCountryAndDownloads)
{
    AdminDownloads d = report(3);
    d.countries = {{QStringLiteral("ID"), {{kOwn, 1200}}, 1200}, {QStringLiteral("DE"), {{kOwn, 200}, {kOther, 1}}, 201},
                   {QStringLiteral("FR"), {{kOther, 4}}, 4}};
    d.apps.removeLast();
    d.apps[0].downloads = 1400;  // the scope's total, which the shares are of
    const AdminDownloadsScope scope = scopeOf(d);
    AdminCountryRows rows;
    rows.setRows(adminCountryList(scope, false).rows);
    rows.resize(400, rows.sizeHint().height());
    AdminCountryTileMap map;
    map.setScope(&scope, growthPaletteColor(0));
    map.resize(640, map.heightForWidth(640));
    QStringList opened;
    QObject::connect(&rows, &AdminCountryRows::countryClicked, [&](const QString& code) { opened << code; });
    QObject::connect(&map, &AdminCountryTileMap::countryClicked, [&](const QString& code) { opened << code; });

    const struct {
        QWidget* widget;
        QStringList names;
        QStringList descriptions;
    } cases[] = {
        {&rows,
         {QStringLiteral("Indonesia: 1200 downloads"), QStringLiteral("Germany: 200 downloads")},
         {adminPercentOneDecimal(0.857) + QStringLiteral(" of downloads"), adminPercentOneDecimal(0.143) + QStringLiteral(" of downloads")}},
        {&map,
         {QStringLiteral("Indonesia: 1200 downloads"), QStringLiteral("Germany: 200 downloads"), QStringLiteral("FR: 0 downloads")},
         {QString(), QString(), QString()}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.widget->metaObject()->className());
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(c.widget);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->childCount(), c.names.size());
        for (int i = 0; i < c.names.size(); ++i) {
            QAccessibleInterface* item = list->child(i);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->role(), QAccessible::Button);
            EXPECT_EQ(item->text(QAccessible::Name), c.names[i]);
            EXPECT_EQ(item->text(QAccessible::Description), c.descriptions[i]);
            EXPECT_EQ(list->indexOfChild(item), i);
        }
        opened.clear();
        list->child(1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(opened, QStringList{QStringLiteral("DE")});
    }
}

}  // namespace adminDownloadsChartTest
