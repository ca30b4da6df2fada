// The category donut: the hole's texts, a click's selection and the names outside the ring.

#include "currency/MoneyText.h"
#include "features/transactions/CategoryDonutChart.h"
#include "locale/AmountDisplayStore.h"
#include "locale/LanguageStore.h"
#include "support/TempHome.h"
#include "ui/DesignTokens.h"
#include "ui/charts/ChartView.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace categoryDonutChartTest {

using namespace pennrook;
using namespace pennrook::features::categories;

namespace {

// Three slices that add up to 900,034: food holds about 66.7 percent, rent about 33.3 and tiny far
// below one. The same list serves the centre's total, the arcs the clicks aim at and the cut-off
// for outside names, so changing an amount here shifts what all of those tests expect.
QList<DonutSlice> slices()
{
    const auto& palette = ui::DesignTokens::chartPalette();
    return {{QStringLiteral("food"), QStringLiteral("Food"), 600'000, palette[0]},
            {QStringLiteral("rent"), QStringLiteral("Rent"), 300'000, palette[1]},
            {QStringLiteral("tiny"), QStringLiteral("Tiny"), 34, palette[2]}};
}

// In English, and without the fade a selection starts.
class CategoryDonut : public testsupport::TempHomeTest {
protected:
    void SetUp() override
    {
        // The language store is shared, and the captions below are compared with English literals
        // such as Total.
        locale::LanguageStore::shared().setLanguage(locale::AppLanguage::en);
        locale::AmountDisplayStore::shared().setReduceMotion(true);
    }
};

}  // namespace

TEST(DonutCentre, TheSelectedSliceOrTheTotal)
{
    EXPECT_EQ(donutCentre(slices(), std::nullopt), (DonutCentre{std::nullopt, 900'034}));
    EXPECT_EQ(donutCentre(slices(), QStringLiteral("rent")), (DonutCentre{QStringLiteral("Rent"), 300'000}));
    EXPECT_EQ(donutCentre(slices(), QStringLiteral("gone")), (DonutCentre{std::nullopt, 900'034}));
    // With no slices the centre's value is a small positive number, not zero.
    EXPECT_EQ(donutCentre({}, std::nullopt).value, 0.0001);
}

TEST_F(CategoryDonut, AClickOnTheRingSelectsAndAClickOnTheSelectedSliceClears)
{
    CategoryDonutChart donut;
    donut.setSlices(slices());
    donut.setChartDiameter(200);
    donut.resize(donut.sizeHint());
    donut.show();
    // The spy starts after the donut is set up, so its count covers only what follows.
    QSignalSpy reported(&donut, &CategoryDonutChart::selectedChanged);
    EXPECT_EQ(donut.centreCaption(), QStringLiteral("Total"));

    ui::charts::ChartView* ring = donut.chart();
    const QPoint centre = ring->rect().center();
    // The arcs run clockwise from twelve o'clock. Food takes 600,000 / 900,034 of the circle, from
    // 0 to about 240 degrees, which includes three o'clock at 90. Rent follows to just short of
    // 360 and includes nine o'clock at 270.
    const QPoint food = centre + QPoint(83, 0);   // three o'clock, on the ring of radius 100
    const QPoint rent = centre + QPoint(-83, 0);  // nine o'clock
    QTest::mouseClick(ring, Qt::LeftButton, {}, food);
    EXPECT_EQ(donut.selected(), QStringLiteral("food"));
    EXPECT_EQ(donut.centreCaption(), QStringLiteral("Food"));
    QTest::mouseClick(ring, Qt::LeftButton, {}, rent);
    EXPECT_EQ(donut.selected(), QStringLiteral("rent"));
    QTest::mouseClick(ring, Qt::LeftButton, {}, rent);
    EXPECT_FALSE(donut.selected().has_value());
    QTest::mouseClick(ring, Qt::LeftButton, {}, centre);  // the hole
    // Selecting food, selecting rent and clearing rent make three reports; the click in the hole
    // adds none.
    EXPECT_EQ(reported.size(), 3);

    // The owner's selection shows without being reported back.
    donut.setSelected(QStringLiteral("rent"));
    EXPECT_EQ(donut.centreCaption(), QStringLiteral("Rent"));
    EXPECT_EQ(donut.centreAmount(), currency::formatMoney(300'000));
    EXPECT_EQ(reported.size(), 3);
}

TEST_F(CategoryDonut, OnlySlicesOfAtLeastThreeAndAHalfPercentGetANameOutside)
{
    CategoryDonutChart donut;
    donut.setSlices(slices());
    EXPECT_TRUE(donut.labelPlacements().isEmpty());  // no diameter: no names outside
    donut.setChartDiameter(200);
    QList<int> placed;
    for (const auto& label : donut.labelPlacements()) placed.append(label.index);
    // Sorted first, so the check does not depend on the order in which the labels are placed.
    std::sort(placed.begin(), placed.end());
    EXPECT_EQ(placed, (QList<int>{0, 1}));
    EXPECT_EQ(donut.sizeHint(), QSize(376, 288));  // the ring's diameter and the pills' room

    // One slice: a whole ring, its name below it.
    donut.setSlices({slices().first()});
    ASSERT_EQ(donut.labelPlacements().size(), 1);
    // A single slice spans the full 2π from the top, so its middle lies at π, straight down.
    EXPECT_DOUBLE_EQ(donut.labelPlacements().first().angle, M_PI);
}

}  // namespace categoryDonutChartTest
