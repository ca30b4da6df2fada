// The overview's revenue and new-customers chart on its own: the series chips, pointing, pinning
// and stepping through the shared pick, the readout and what the plot draws.

#include "features/FeaturesTestSupport.h"

#include "features/admin/AdminGrowthChart.h"
#include "features/admin/kit/AdminKitChartControls.h"
#include "features/admin/kit/AdminKitGrowth.h"
#include "features/admin/kit/AdminKitMarks.h"
#include "locale/AmountDisplayStore.h"
#include "model/admin/AdminDates.h"
#include "ui/Accent.h"
#include "ui/KitPainter.h"
#include "ui/Motion.h"

#include <QtCore/QVariantAnimation>
#include <QtGui/QImage>
#include <QtTest/QTest>

#include <functional>
#include <limits>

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
    // A day's place on the plot, at mid-height between the axes.
    QPoint dayCentre(int i) const { return chart.dayPoint(i).toPoint(); }
    void point(int i) { QTest::mouseMove(plot(), dayCentre(i)); }
    void click(int i) { QTest::mouseClick(plot(), Qt::LeftButton, {}, dayCentre(i)); }
    QString dayTitle(int i) const { return formatAdminDayMonthYear(day(i)) + QStringLiteral(" \u00B7 UTC"); }
    // How many pixels between the plot's axes are drawn in about this colour (the customers axis's
    // labels beside it share the series' colour).
    int pixelsOf(const ui::AdaptiveColor& colour) const
    {
        const QColor c = ui::PaintContext::current(plot()).color(colour);
        const QImage image = plot()->grab().toImage();
        const QRect area = chart.plotArea().toAlignedRect().adjusted(-4, -4, 4, 4) & image.rect();
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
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
        // The marks fade for a moment; the flags and the chips change at once.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return chart.revenueOpacity() == (c.revenueShown ? 1.0 : 0.0) && chart.customersOpacity() == (c.customersShown ? 1.0 : 0.0);
        })) << c.what;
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
        if (s.pinned) {
            EXPECT_EQ(chart.readoutTitle(), dayTitle(*s.pinned)) << s.what;
        }
    }
}

// Money at the leading edge, customers (in counts, on the money's scale) at the trailing one, the
// inner days below; right to left the days run from the right, the axes swap sides and the arrows
// follow what the reader sees.
TEST_F(AdminGrowthChartView, TheAxesStandAtTheirEdgesAndMirrorRightToLeft)
{
    const struct {
        Qt::LayoutDirection direction;
        const char* name;
        int forwardKey;  // the arrow that steps to the next day
    } cases[] = {
        {Qt::LeftToRight, "Revenue in IDR uses the left axis; new customers use the right axis.", Qt::Key_Right},
        {Qt::RightToLeft, "Revenue in IDR uses the right axis; new customers use the left axis.", Qt::Key_Left},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.direction == Qt::LeftToRight ? "left to right" : "right to left");
        chart.setLayoutDirection(c.direction);
        chart.pick().clear();
        const bool rtl = c.direction == Qt::RightToLeft;
        const QRectF area = chart.plotArea();
        const GrowthAxes& axes = chart.axes();
        // The money scale runs from 0 to 1.1 of the largest day (600,000): four ticks of 200,000.
        const auto heightOf = [&](double money) { return area.bottom() - money / 660'000.0 * area.height(); };
        ASSERT_EQ(axes.money.size(), 4);
        double moneyWidth = 0;
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(axes.money[i].value, 200'000.0 * i);
            EXPECT_EQ(axes.money[i].text, currency.formatCompact(200'000.0 * i));
            EXPECT_NEAR(axes.money[i].position, heightOf(200'000.0 * i), 0.01);
            moneyWidth = std::max(moneyWidth, axes.money[i].width);
        }
        // Seven customers at most: a step of two, each tick at the height its count draws at.
        ASSERT_EQ(axes.customers.size(), 4);
        double customersWidth = 0;
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(axes.customers[i].text, QString::number(2 * i));
            EXPECT_NEAR(axes.customers[i].position, heightOf(2.0 * i / 7.0 * 600'000.0), 0.01);
            customersWidth = std::max(customersWidth, axes.customers[i].width);
        }
        // The room beside the plot holds each axis's labels on its own side.
        EXPECT_GE(rtl ? chart.plot()->width() - area.right() : area.left(), moneyWidth);
        EXPECT_GE(rtl ? area.left() : chart.plot()->width() - area.right(), customersWidth);
        EXPECT_GT(moneyWidth, customersWidth);
        // Six days: the four between the first and the last are labelled, each under its day.
        ASSERT_EQ(axes.dates.size(), 4);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(axes.dates[i].text, formatAdminDayMonth(day(i + 1)));
            EXPECT_DOUBLE_EQ(axes.dates[i].position, chart.dayPoint(i + 1).x());
        }
        EXPECT_DOUBLE_EQ(chart.dayPoint(0).x(), rtl ? area.right() : area.left());
        EXPECT_EQ(chart.plot()->accessibleName(), QString::fromLatin1(c.name));

        // The day nearest the pointer, and the arrows, go by what is drawn.
        QTest::mouseMove(plot(), QPoint(int(rtl ? area.right() - 2 : area.left() + 2), int(area.center().y())));
        EXPECT_EQ(chart.pick().selection().hovered, day(0));
        click(2);
        QTest::keyClick(plot(), Qt::Key(c.forwardKey));
        EXPECT_EQ(chart.pick().selection().pinned, day(3));
    }
}

// The money axis is in the display currency; the customers axis and both axes' ticks stay whatever
// the chips show.
TEST_F(AdminGrowthChartView, TheMoneyAxisFollowsTheCurrencyAndNeitherAxisFollowsTheChips)
{
    AdminExchangeQuote quote;
    quote.symbol = QStringLiteral("fx:USD");
    quote.price = 16'000;
    quote.currency = QStringLiteral("IDR");
    quote.status = QStringLiteral("ok");
    const struct {
        const char* what;
        AdminCurrencyDisplay currency;
        QList<double> money;
        QString name;
    } cases[] = {
        {"rupiah", {}, {0, 200'000, 400'000, 600'000}, QStringLiteral("Revenue in IDR")},
        // 37.50 dollars at most: 0 to 41.25.
        {"dollars", {AdminCurrency::usd, quote}, {0, 20, 40}, QStringLiteral("Revenue in USD")},
        // No revenue can be shown: the scale is 0 to 1.1.
        {"dollars without a quote", {AdminCurrency::usd, std::nullopt}, {0, 0.5, 1}, QStringLiteral("Revenue in USD")},
    };
    for (const auto& c : cases) {
        chart.reset();
        chart.setPoints(sixDays(), c.currency);
        const GrowthAxes before = chart.axes();
        QList<double> values;
        for (const auto& tick : before.money) {
            values.append(tick.value);
            EXPECT_EQ(tick.text, c.currency.formatCompact(tick.value)) << c.what;
        }
        EXPECT_EQ(values, c.money) << c.what;
        EXPECT_EQ(before.customers.size(), 4) << c.what;
        EXPECT_TRUE(chart.plot()->accessibleName().startsWith(c.name)) << c.what;
        for (AdminLegendChip* chip : {chart.revenueChip(), chart.customersChip()}) {
            QTest::mouseClick(chip, Qt::LeftButton);
            EXPECT_EQ(chart.axes().money, before.money) << c.what;
            EXPECT_EQ(chart.axes().customers, before.customers) << c.what;
            EXPECT_EQ(chart.axes().dates, before.dates) << c.what;
        }
    }
}

// A chip's change fades the series' marks in the chart's selection motion, from wherever they stand
// when the chip is pressed again; with motion reduced they change at once.
TEST_F(AdminGrowthChartView, AChipFadesItsSeriesUnlessMotionIsReduced)
{
    QTest::mouseClick(chart.revenueChip(), Qt::LeftButton);
    EXPECT_FALSE(chart.showsRevenue());
    EXPECT_GT(chart.revenueOpacity(), 0.0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return chart.revenueOpacity() < 0.9; }));
    QTest::mouseClick(chart.revenueChip(), Qt::LeftButton);
    EXPECT_TRUE(chart.showsRevenue());
    EXPECT_LT(chart.revenueOpacity(), 0.9);
    EXPECT_TRUE(QTest::qWaitFor([&] { return chart.revenueOpacity() == 1.0; }));
    EXPECT_EQ(chart.customersOpacity(), 1.0);

    auto& display = locale::AmountDisplayStore::shared();
    display.setReduceMotion(true);
    for (const double shown : {0.0, 1.0}) {
        QTest::mouseClick(chart.customersChip(), Qt::LeftButton);
        EXPECT_EQ(chart.customersOpacity(), shown);
    }
    // Reducing motion while a fade runs ends it.
    display.setReduceMotion(false);
    QTest::mouseClick(chart.customersChip(), Qt::LeftButton);
    display.setReduceMotion(true);
    EXPECT_EQ(chart.customersOpacity(), 0.0);
    display.setReduceMotion(false);
    // Another scope or period shows both series at once.
    QTest::mouseClick(chart.revenueChip(), Qt::LeftButton);
    chart.reset();
    EXPECT_EQ(chart.revenueOpacity(), 1.0);
    EXPECT_EQ(chart.customersOpacity(), 1.0);
}

// The chip of a hidden series fades itself, background and all, to half strength in the same motion
// as the series' marks, and back from wherever it stands; with motion reduced it changes at once.
TEST_F(AdminGrowthChartView, AChipFadesItselfToHalfWithItsSeriesUnlessMotionIsReduced)
{
    AdminLegendChip* chip = chart.revenueChip();
    const auto alphaOf = [&] {
        QImage image(chip->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        chip->render(&image, {}, {}, QWidget::DrawChildren);
        qint64 sum = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) sum += qAlpha(image.pixel(x, y));
        return sum;
    };
    EXPECT_EQ(chip->opacity(), 1.0);
    const qint64 whole = alphaOf();

    QTest::mouseClick(chip, Qt::LeftButton);
    EXPECT_FALSE(chip->isOn());
    EXPECT_GT(chip->opacity(), 0.5);  // under way
    ASSERT_TRUE(QTest::qWaitFor([&] { return chip->opacity() < 0.9; }));
    // The marks' motion: the chart's selection curve and time.
    EXPECT_EQ(chip->fade()->timeline()->duration(), ui::DesignTokens::chartSelection().durationMs);
    EXPECT_EQ(chip->fade()->timeline()->easingCurve(), ui::DesignTokens::chartSelection().curve);
    // Pressed again half way: back up from where it stands.
    QTest::mouseClick(chip, Qt::LeftButton);
    EXPECT_LT(chip->opacity(), 0.9);
    EXPECT_TRUE(QTest::qWaitFor([&] { return chip->opacity() == 1.0; }));
    QTest::mouseClick(chip, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return chip->opacity() == 0.5; }));
    EXPECT_NEAR(double(alphaOf()) / double(whole), 0.5, 0.02);  // the whole chip, drawn at half

    auto& display = locale::AmountDisplayStore::shared();
    display.setReduceMotion(true);
    for (const double strength : {1.0, 0.5}) {
        QTest::mouseClick(chip, Qt::LeftButton);
        EXPECT_EQ(chip->opacity(), strength);
    }
    display.setReduceMotion(false);
    // Another scope or period shows both chips whole at once.
    chart.reset();
    EXPECT_EQ(chip->opacity(), 1.0);
    EXPECT_EQ(chart.customersChip()->opacity(), 1.0);
}

TEST_F(AdminGrowthChartView, AHoverDrawsOverTheKeptMarksAndAChangeOfWhatTheyShowDrawsThemAgain)
{
    const auto drawnAfter = [&](const std::function<void()>& act) {
        plot()->grab();
        const int before = chart.marksDrawn();
        act();
        plot()->grab();
        return chart.marksDrawn() - before;
    };
    EXPECT_EQ(drawnAfter([&] { point(1); }), 0) << "a hover";
    EXPECT_EQ(drawnAfter([&] { click(4); }), 0) << "a pin";
    EXPECT_EQ(drawnAfter([&] { chart.controls()->nextButton()->click(); }), 0) << "a step";
    auto& display = locale::AmountDisplayStore::shared();
    display.setReduceMotion(true);  // the series goes at once
    // The series' lines are kept at full strength: hiding one and showing it again draws none anew.
    EXPECT_EQ(drawnAfter([&] { QTest::mouseClick(chart.customersChip(), Qt::LeftButton); }), 0) << "a series hidden";
    EXPECT_EQ(drawnAfter([&] { QTest::mouseClick(chart.customersChip(), Qt::LeftButton); }), 0) << "a series shown";
    display.setReduceMotion(false);
    // Nor do the frames of a fade.
    EXPECT_EQ(drawnAfter([&] {
                  QTest::mouseClick(chart.revenueChip(), Qt::LeftButton);
                  for (int frame = 0; frame < 5; ++frame) {
                      QTest::qWait(15);
                      plot()->grab();
                  }
              }),
              0)
        << "a fade";
    ASSERT_TRUE(QTest::qWaitFor([&] { return chart.revenueOpacity() == 0.0; }));
    EXPECT_EQ(drawnAfter([&] {
                  auto points = sixDays();
                  points[0].revenue = 900'000.0;
                  chart.setPoints(points, currency);
              }),
              1)
        << "new points";
    EXPECT_EQ(drawnAfter([&] { chart.resize(640, 360); }), 1) << "a new size";
    EXPECT_EQ(drawnAfter([&] { chart.setLayoutDirection(Qt::RightToLeft); }), 1) << "the other direction";
}

// A frame of a series' fade draws the series at the strength the fade has reached. The customers'
// line is one mark over the rest, so each pixel stands that far from the plot without it towards the
// plot with it whole; the revenue's line goes over its own area, both at that strength, so its
// pixels only stand near there, and the whole change is about that share of the series' own.
TEST_F(AdminGrowthChartView, AFadeFrameDrawsTheSeriesAtTheStrengthItHasReached)
{
    auto& display = locale::AmountDisplayStore::shared();
    const auto image = [&] { return plot()->grab().toImage().convertToFormat(QImage::Format_ARGB32); };
    const struct {
        const char* what;
        AdminLegendChip* chip;
        std::function<double()> strength;
        int mostOff;  // levels a pixel may stand from the blend of the two
    } cases[] = {
        {"customers", chart.customersChip(), [&] { return chart.customersOpacity(); }, 2},
        {"revenue", chart.revenueChip(), [&] { return chart.revenueOpacity(); }, 16},
    };
    for (const auto& c : cases) {
        const QImage whole = image();
        display.setReduceMotion(true);
        QTest::mouseClick(c.chip, Qt::LeftButton);
        const QImage without = image();
        QTest::mouseClick(c.chip, Qt::LeftButton);
        display.setReduceMotion(false);
        ASSERT_NE(whole, without) << c.what;

        QTest::mouseClick(c.chip, Qt::LeftButton);  // fading out
        QVariantAnimation* fade = nullptr;
        for (auto* timeline : plot()->findChildren<QVariantAnimation*>())
            if (timeline->state() == QAbstractAnimation::Running) fade = timeline;
        ASSERT_NE(fade, nullptr) << c.what;
        for (const int at : {1, 2, 3}) {
            fade->setCurrentTime(fade->duration() * at / 4);  // the events are not run: the fade stays there
            const double o = c.strength();
            ASSERT_GT(o, 0.0);
            ASSERT_LT(o, 1.0);
            const QImage frame = image();
            int most = 0;
            double moved = 0, seriesOwn = 0;
            for (int y = 0; y < frame.height(); ++y)
                for (int x = 0; x < frame.width(); ++x) {
                    const QRgb w = whole.pixel(x, y), n = without.pixel(x, y), f = frame.pixel(x, y);
                    for (const int shift : {0, 8, 16, 24}) {
                        const auto channel = [shift](QRgb rgb) { return int((rgb >> shift) & 0xff); };
                        most = std::max(most, int(std::abs(channel(f) - (o * channel(w) + (1 - o) * channel(n)))));
                        moved += std::abs(channel(f) - channel(n));
                        seriesOwn += std::abs(channel(w) - channel(n));
                    }
                }
            EXPECT_LE(most, c.mostOff) << c.what << " at strength " << o;
            EXPECT_NEAR(moved / seriesOwn, o, 0.05) << c.what << " at strength " << o;
        }
        display.setReduceMotion(true);  // ends the fade
        QTest::mouseClick(c.chip, Qt::LeftButton);
        display.setReduceMotion(false);
        EXPECT_EQ(image(), whole) << c.what;
    }
}

// The readout writes whole customers in the user's grouping; counts no card sums up to still read
// as numbers, or as the dash when they are none.
TEST_F(AdminGrowthChartView, TheReadoutWritesWholeCustomersWhateverTheCount)
{
    const struct {
        double customers;
        QString text;
    } cases[] = {
        {2.9, QStringLiteral("2 customers")},
        {1234, QLocale().toString(1234) + QStringLiteral(" customers")},
        {1e19, QLocale().toString(1e19, 'f', 0) + QStringLiteral(" customers")},
        {std::numeric_limits<double>::infinity(), QStringLiteral("\u2014 customers")},
    };
    QList<AdminGrowthPoint> points;
    for (int i = 0; i < int(std::size(cases)); ++i) points.append({day(i), 1000.0, cases[i].customers});
    chart.setPoints(points, currency);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        chart.pick().click(day(i));
        EXPECT_EQ(chart.customersText(), cases[i].text) << cases[i].customers;
    }
    // The largest finite count sets the customers axis, which still writes its ticks.
    ASSERT_FALSE(chart.axes().customers.isEmpty());
    EXPECT_EQ(chart.axes().customers.back().text, QLocale().toString(1e19, 'f', 0));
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
