// The overview's revenue and new-customers chart on its own: the series chips, pointing, pinning
// and stepping through the shared pick, the readout and what the plot draws.

#include "features/FeaturesTestSupport.h"

#include "features/admin/AdminGrowthChart.h"
#include "features/admin/AdminGrowthKit.h"
#include "features/admin/AdminKitChartControls.h"
#include "features/admin/AdminMarks.h"
#include "model/admin/AdminDates.h"
#include "ui/Accent.h"
#include "ui/KitPainter.h"

#include <QtGui/QImage>
#include <QtTest/QTest>

#include <functional>

namespace adminGrowthChartTest {

using namespace pennrook;
using namespace pennrook::features::admin;
using namespace pennrook::model::admin;

QDateTime day(int i) { return QDateTime(QDate(2025, 3, 1).addDays(i), QTime(0, 0), QTimeZone::utc()); }

// Six days: revenue 100,000 × (n + 1) and n + 2 new customers on day n; day 3 has no revenue.
QList<AdminGrowthPoint> sixDays()
{
    QList<AdminGrowthPoint> points;
    for (int i = 0; i < 6; ++i)
        points.append({day(i), i == 3 ? std::nullopt : std::optional<double>(100'000.0 * (i + 1)), double(i + 2)});
    return points;
}

class AdminGrowthChartView : public ::testing::Test {
protected:
    void SetUp() override
    {
        chart.resize(700, 360);
        chart.setPoints(sixDays(), currency);
        chart.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
    }
    QWidget* plot() const { return chart.plot(); }
    // The middle of a day's column of the plot (the days spread over its width inside a 4-point inset).
    QPoint dayCentre(int i) const
    {
        const double width = plot()->width() - 8;
        return QPoint(int(4 + width * i / 5.0), plot()->height() / 2);
    }
    void point(int i) { QTest::mouseMove(plot(), dayCentre(i)); }
    void click(int i) { QTest::mouseClick(plot(), Qt::LeftButton, {}, dayCentre(i)); }
    QString dayTitle(int i) const { return formatAdminDayMonthYear(day(i)) + QStringLiteral(" \u00B7 UTC"); }
    // How many of the plot's pixels are drawn in about this colour.
    int pixelsOf(const ui::AdaptiveColor& colour) const
    {
        const QColor c = ui::PaintContext::current(plot()).color(colour);
        const QImage image = plot()->grab().toImage();
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor p = image.pixelColor(x, y);
                if (std::abs(p.red() - c.red()) + std::abs(p.green() - c.green()) + std::abs(p.blue() - c.blue()) < 30) ++n;
            }
        return n;
    }

    AdminCurrencyDisplay currency;
    OverviewGrowthChart chart;
};

TEST_F(AdminGrowthChartView, TheChipsShowAndHideASeriesWhileTheReadoutAndExportKeepBoth)
{
    const ui::AdaptiveColor& revenue = consoleGreen();
    const ui::AdaptiveColor& customers = ui::AccentStore::shared().color();
    const QString csv = chart.csv();
    click(2);
    const QString revenueText = chart.revenueText(), customersText = chart.customersText();
    EXPECT_EQ(revenueText, currency.format(300'000.0, true));
    EXPECT_EQ(customersText, QStringLiteral("4 customers"));
    ASSERT_GT(pixelsOf(revenue), 0);
    ASSERT_GT(pixelsOf(customers), 0);

    struct Case {
        const char* what;
        AdminLegendChip* chip;
        bool revenueShown, customersShown;
    };
    const Case cases[] = {
        {"revenue hidden", chart.revenueChip(), false, true},
        {"both hidden", chart.customersChip(), false, false},
        {"revenue back", chart.revenueChip(), true, false},
        {"customers back", chart.customersChip(), true, true},
    };
    for (const Case& c : cases) {
        QTest::mouseClick(c.chip, Qt::LeftButton);
        EXPECT_EQ(chart.showsRevenue(), c.revenueShown) << c.what;
        EXPECT_EQ(chart.showsCustomers(), c.customersShown) << c.what;
        EXPECT_EQ(chart.revenueChip()->isOn(), c.revenueShown) << c.what;
        EXPECT_EQ(chart.revenueChip()->accessibleDescription(), c.revenueShown ? QStringLiteral("Visible") : QStringLiteral("Hidden"))
            << c.what;
        EXPECT_EQ(chart.customersChip()->accessibleDescription(), c.customersShown ? QStringLiteral("Visible") : QStringLiteral("Hidden"))
            << c.what;
        // A hidden series' line, area and dot are gone; the other one stays.
        EXPECT_EQ(pixelsOf(revenue) > 0, c.revenueShown) << c.what;
        EXPECT_EQ(pixelsOf(customers) > 0, c.customersShown) << c.what;
        EXPECT_EQ(chart.revenueText(), revenueText) << c.what;
        EXPECT_EQ(chart.customersText(), customersText) << c.what;
        EXPECT_EQ(chart.csv(), csv) << c.what;
    }
    // New points (a refresh) keep the series shown; another scope or period starts afresh.
    QTest::mouseClick(chart.revenueChip(), Qt::LeftButton);
    chart.setPoints(sixDays(), currency);
    EXPECT_FALSE(chart.showsRevenue());
    EXPECT_EQ(chart.pick().selection().pinned, day(2));
    chart.reset();
    EXPECT_TRUE(chart.showsRevenue());
    EXPECT_EQ(chart.pick().selection(), AdminChartSelection{});
}

TEST_F(AdminGrowthChartView, APinHoldsItsDayWhileThePointerMovesAndASecondClickLetsItGo)
{
    const QString idle = QStringLiteral("Daily revenue and new customers");
    const QString noRevenue = currency.format(std::nullopt, true);
    struct Step {
        const char* what;
        std::function<void()> act;
        QString title, revenue, customers;
        std::optional<QDateTime> pinned;
    };
    const Step steps[] = {
        {"nothing inspected", [] {}, idle, noRevenue, QStringLiteral("\u2014 customers"), std::nullopt},
        {"pointing reads a day", [&] { point(1); }, dayTitle(1), currency.format(200'000.0, true), QStringLiteral("3 customers"),
         std::nullopt},
        {"a day without revenue", [&] { point(3); }, dayTitle(3), noRevenue, QStringLiteral("5 customers"), std::nullopt},
        {"a click pins", [&] { click(4); }, dayTitle(4), currency.format(500'000.0, true), QStringLiteral("6 customers"), day(4)},
        {"the pointer elsewhere keeps the pin", [&] { point(0); }, dayTitle(4), currency.format(500'000.0, true),
         QStringLiteral("6 customers"), day(4)},
        {"leaving keeps the pin", [&] { QTest::mouseMove(&chart, QPoint(2, 2)); }, dayTitle(4), currency.format(500'000.0, true),
         QStringLiteral("6 customers"), day(4)},
        {"a click on another day moves the pin", [&] { click(5); }, dayTitle(5), currency.format(600'000.0, true),
         QStringLiteral("7 customers"), day(5)},
        {"a second click lets it go", [&] { click(5); }, idle, noRevenue, QStringLiteral("\u2014 customers"), std::nullopt},
        {"and pointing reads again", [&] { point(0); }, dayTitle(0), currency.format(100'000.0, true), QStringLiteral("2 customers"),
         std::nullopt},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(chart.readoutTitle(), s.title) << s.what;
        EXPECT_EQ(chart.revenueText(), s.revenue) << s.what;
        EXPECT_EQ(chart.customersText(), s.customers) << s.what;
        EXPECT_EQ(chart.pick().selection().pinned, s.pinned) << s.what;
    }
    // The stepping row says what a click does.
    click(2);
    EXPECT_EQ(chart.controls()->hint(), QStringLiteral("Pinned \u00B7 click again to release"));
}

TEST_F(AdminGrowthChartView, TheArrowKeysAndTheRowStepThePinDayByDay)
{
    struct Step {
        const char* what;
        std::function<void()> act;
        std::optional<int> pinned;
    };
    const auto key = [](QWidget* w, Qt::Key k) { return [w, k] { QTest::keyClick(w, k); }; };
    QWidget* row = chart.controls();
    const Step steps[] = {
        {"right with nothing pinned pins the first day", key(plot(), Qt::Key_Right), 0},
        {"right steps on", key(plot(), Qt::Key_Right), 1},
        {"left steps back", key(plot(), Qt::Key_Left), 0},
        {"left stops at the first day", key(plot(), Qt::Key_Left), 0},
        {"Escape clears", key(plot(), Qt::Key_Escape), std::nullopt},
        {"left with nothing pinned pins the last day", key(row, Qt::Key_Left), 5},
        {"right stops at the last day", key(row, Qt::Key_Right), 5},
        {"the previous button", [&] { chart.controls()->previousButton()->click(); }, 4},
        {"the next button", [&] { chart.controls()->nextButton()->click(); }, 5},
        {"stepping from a hovered day", [&] { chart.pick().clear(), point(2), chart.controls()->nextButton()->click(); }, 3},
        {"the clear button", [&] { chart.controls()->clearButton()->click(); }, std::nullopt},
    };
    for (const Step& s : steps) {
        s.act();
        const auto pinned = chart.pick().selection().pinned;
        EXPECT_EQ(pinned, s.pinned ? std::optional(day(*s.pinned)) : std::nullopt) << s.what;
        if (s.pinned) EXPECT_EQ(chart.readoutTitle(), dayTitle(*s.pinned)) << s.what;
    }
}

TEST(AdminGrowthChartEmpty, WithoutFiguresTheNoteTakesThePlotsPlaceAndExportWaitsForDays)
{
    struct Case {
        const char* what;
        QList<AdminGrowthPoint> points;
        bool plot, exportable;
    };
    const Case cases[] = {
        {"no days", {}, false, false},
        {"days without figures", {{day(0), std::nullopt, std::nullopt}, {day(1), std::nullopt, std::nullopt}}, false, true},
        {"a revenue of 0 is a figure", {{day(0), 0.0, std::nullopt}}, true, true},
    };
    for (const Case& c : cases) {
        OverviewGrowthChart chart;
        chart.setPoints(c.points, {});
        EXPECT_EQ(chart.showsPlot(), c.plot) << c.what;
        EXPECT_EQ(!chart.plot()->isHidden(), c.plot) << c.what;
        EXPECT_EQ(!chart.findChild<QWidget*>(QStringLiteral("growth.empty"))->isHidden(), !c.plot) << c.what;
        EXPECT_EQ(chart.exportButton()->findChild<QAbstractButton*>()->isEnabled(), c.exportable) << c.what;
        EXPECT_EQ(chart.controls()->isEnabled(), !c.points.isEmpty()) << c.what;
        EXPECT_EQ(chart.readoutTitle(), QStringLiteral("Daily revenue and new customers")) << c.what;
    }
}

}  // namespace adminGrowthChartTest
