/*
 * Checks the daily allowance that a budget leaves, first as figures, then as a verdict on the pace
 * of spending, then as drawn tiles. The calculations take a budget and a moment, so tables of
 * cases can run without a canvas. One test puts the same months through the budget page and the
 * menu bar, so that the three cannot drift apart. The drawing tests cover both styles, several
 * languages and hidden amounts, and the last one fixes the geometry of the gauge.
 */
#include "model/budgets/BudgetDetail.h"
#include "model/tray/TrayFigures.h"
#include "widgets/SafeToSpendView.h"
#include "widgets/WidgetKinds.h"
#include "widgets/WidgetTexts.h"

#include "WidgetFixtures.h"

#include <gtest/gtest.h>

namespace safeToSpendWidgetTest {

using namespace pennrook::widgets;
using namespace widgetFixtures;
using namespace Qt::StringLiterals;
using pennrook::ui::Scheme;

// A budget without a start is a case of its own: the pace is then judged by fixed limits and not
// by the time gone by.
Snapshot::Budget budget(double total, double spent, const QString& end, std::optional<QString> start = {})
{
    Snapshot::Budget b;
    b.total = total;
    b.spent = spent;
    b.periodEnd = end;
    b.periodStart = std::move(start);
    return b;
}

Snapshot withBudget(const Snapshot::Budget& b, const QString& lang = u"en"_s)
{
    Snapshot s = fixtureSnapshot(lang);
    s.budget = b;
    return s;
}

WidgetCanvas drawnSafe(const std::optional<Snapshot>& s, WidgetFamily family, SafeToSpendStyle style,
                       bool redacted = false)
{
    WidgetCanvas canvas(nullptr, Scheme::light);
    drawSafeToSpendWidget(canvas, fixtureNow(), s, style, fixtureEnv(family, redacted));
    return canvas;
}

// The first row leaves 3000 - 1000 = 2000, and from 10 to 19 March there are nine days, so 2000 /
// 9 a day. Overspending leaves 0, not a negative amount, and the used share stops at 1. A total of
// zero gives a share of 0, which avoids dividing by it.
TEST(SafeToSpendFigures, AllowanceIsSpreadOverTheDaysAfterTheEntrysDay)
{
    const struct {
        double total;
        double spent;
        const char* end;
        double left;
        double perDay;
        int daysLeft;
        double used;
    } cases[] = {
        {3000, 1000, "2025-03-19", 2000, 2000.0 / 9, 9, 1.0 / 3},  // nine days after today's
        {3000, 1000, "2025-03-11", 2000, 2000, 1, 1.0 / 3},        // all of it for tomorrow
        {3000, 1000, "2025-03-10", 2000, 0, 0, 1.0 / 3},    // the last day: the whole rest, no per day
        {3000, 3150, "2025-03-20", 0, 0, 10, 1},
        {0, 50, "2025-03-20", 0, 0, 10, 0},
    };
    for (const auto& c : cases) {
        const auto f = safeToSpendFigures(budget(c.total, c.spent, QString::fromLatin1(c.end)), fixtureNow());
        // The figures are optional, and the lines after this one dereference them.
        ASSERT_TRUE(f) << c.end;
        EXPECT_DOUBLE_EQ(f->left, c.left) << c.end;
        EXPECT_DOUBLE_EQ(f->perDay, c.perDay) << c.end;
        EXPECT_EQ(f->daysLeft, c.daysLeft) << c.end;
        EXPECT_EQ(f->isLastDay, c.daysLeft == 0) << c.end;
        EXPECT_NEAR(f->usedFraction, c.used, 1e-9) << c.end;
    }
    // A period that ended yesterday and an end that does not read both give no figures at all,
    // rather than zeros.
    EXPECT_FALSE(safeToSpendFigures(budget(3000, 0, u"2025-03-09"_s), fixtureNow()));
    EXPECT_FALSE(safeToSpendFigures(budget(3000, 0, u"2025-13"_s), fixtureNow()));
}

// One figure for one day: the widget, the budget page and the menu-bar panel spread what is left of
// the month over the days after today (today's spending is already counted), up to the month's end.
TEST(SafeToSpendFigures, TheWidgetTheBudgetPageAndTheMenuBarAgreeAcrossMonthEnds)
{
    namespace model = pennrook::model;
    // The days sit next to month ends, where counting today or missing a leap day would change the
    // result. For example, 27 February 2026 has one day after it, so the whole remaining 100,000
    // falls on that day.
    const struct {
        QDate today;
        double total;
        double spent;
        int daysAfter;
        double perDay;
    } cases[] = {
        {QDate(2025, 12, 19), 5'000'000, 0, 12, 5'000'000.0 / 12},  // 416,667 beside "12d left"
        {QDate(2025, 12, 30), 5'000'000, 4'000'000, 1, 1'000'000},
        {QDate(2025, 12, 31), 5'000'000, 4'000'000, 0, 0},  // the last day: no day left to spread over
        {QDate(2026, 1, 1), 3'100'000, 0, 30, 3'100'000.0 / 30},
        {QDate(2026, 2, 27), 2'800'000, 2'700'000, 1, 100'000},
        {QDate(2026, 2, 28), 2'800'000, 0, 0, 0},
        {QDate(2028, 2, 28), 2'900'000, 0, 1, 2'900'000},  // a leap year's February has one more
        {QDate(2028, 2, 29), 2'900'000, 0, 0, 0},
        {QDate(2025, 4, 29), 3'000'000, 1'000'000, 1, 2'000'000},
        {QDate(2025, 3, 10), 1'000, 1'200, 21, 0},  // overspent: nothing a day
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString());
        const model::budgets::BudgetPeriod month = model::budgets::BudgetPeriod::containing(c.today, model::budgets::BudgetCycle::monthly);
        model::budgets::BudgetFigures page;
        page.budget = c.total;
        page.spent = c.spent;
        const auto tile = model::budgets::dailyFigures(page, month, c.today);
        // The widget takes a moment where the other two take a date; the time of day must not
        // change the number of days.
        const auto widget = safeToSpendFigures(budget(c.total, c.spent, month.end, month.start), QDateTime(c.today, QTime(9, 30)));
        const int trayDays = model::tray::daysLeftInMonth(c.today);
        const auto tray = model::tray::safeToSpendPerDay(c.total, c.spent, trayDays);
        ASSERT_TRUE(widget);
        EXPECT_EQ(widget->daysLeft, c.daysAfter);
        EXPECT_EQ(tile.daysLeft, c.daysAfter);
        EXPECT_EQ(trayDays, c.daysAfter);
        // Overspending on 10 March belongs to this branch: the menu bar then returns a figure of
        // 0, whereas on the last day of a month it returns none.
        if (c.daysAfter > 0) {
            EXPECT_EQ(tile.kind, model::budgets::DailyFigures::Kind::safeToSpend);
            EXPECT_DOUBLE_EQ(tile.perDay, c.perDay);
            EXPECT_DOUBLE_EQ(widget->perDay, c.perDay);
            ASSERT_TRUE(tray);
            EXPECT_DOUBLE_EQ(*tray, c.perDay);
        } else {
            // The page and the panel show no daily figure; the widget shows what is left for today.
            EXPECT_EQ(tile.kind, model::budgets::DailyFigures::Kind::none);
            EXPECT_FALSE(tray);
            EXPECT_TRUE(widget->isLastDay);
            EXPECT_EQ(widget->perDay, 0);
        }
    }
}

// Without a start, the limits are 90 % and 100 % of the budget, both inclusive. With one, the
// spent share is set against the elapsed share, here 10 of 30 days or 33.3 %: 38 % spent is still
// good and 39 % is a warning, 53 % is a warning and 54 % is critical. In the last row 16 % is
// spent with 10 % elapsed. That would be good under the fixed limits, so an unreadable start is
// not treated like a missing one.
TEST(SafeToSpendPace, ComparesSpentShareWithElapsedShare)
{
    const struct {
        double spent;
        std::optional<QString> start;
        const char* end;
        SpendingPace pace;
    } cases[] = {
        {2699, std::nullopt, "2025-03-31", SpendingPace::good},  // 89.97 %
        {2700, std::nullopt, "2025-03-31", SpendingPace::warning},
        {3000, std::nullopt, "2025-03-31", SpendingPace::critical},
        // A 30-day period on its tenth day: a third of it has gone by.
        {1140, u"2025-03-01"_s, "2025-03-30", SpendingPace::good},
        {1170, u"2025-03-01"_s, "2025-03-30", SpendingPace::warning},
        {1590, u"2025-03-01"_s, "2025-03-30", SpendingPace::warning},
        {1620, u"2025-03-01"_s, "2025-03-30", SpendingPace::critical},
        // A start that does not read starts the period today: ten days, one gone.
        {480, u"whenever"_s, "2025-03-19", SpendingPace::warning},
    };
    for (const auto& c : cases)
        EXPECT_EQ(safeToSpendPace(budget(3000, c.spent, QString::fromLatin1(c.end), c.start), fixtureNow()), c.pace)
            << c.spent << " " << c.end;
    // No share can be formed from a total of zero, so the pace stays good whatever was spent.
    EXPECT_EQ(safeToSpendPace(budget(0, 500, u"2025-03-31"_s), fixtureNow()), SpendingPace::good);
}

TEST(SafeToSpendWidget, MessagesWithoutSnapshotOrUsableBudget)
{
    const WidgetCanvas out = drawnSafe(std::nullopt, WidgetFamily::small, SafeToSpendStyle::ring);
    EXPECT_EQ(out.texts(), (QStringList{u"Safe to spend"_s, u"Open Pennrook to get started"_s, u"Open Pennrook"_s}));
    EXPECT_EQ(out.linkAt({80, 80}), fixtureLink(u"budget"_s));
    // A missing budget and one whose period ended yesterday must lead to the same prompt.
    for (const std::optional<Snapshot::Budget>& b :
         {std::optional<Snapshot::Budget>(), std::optional(budget(3000, 0, u"2025-03-09"_s))}) {
        Snapshot s = fixtureSnapshot(u"id"_s);
        s.budget = b;
        const WidgetCanvas none = drawnSafe(s, WidgetFamily::medium, SafeToSpendStyle::accent);
        EXPECT_TRUE(none.hasText(u"Atur budget bulanan di Pennrook"_s));
        EXPECT_EQ(none.linkAt({80, 80}), fixtureLink(u"budget"_s));
    }
}

TEST(SafeToSpendWidget, AccentTileShowsAllowanceRemainderAndUsage)
{
    // 3000 - 1200 = 1800 is left, and over nine days that makes $200 a day; 1200 of 3000 is 40 %.
    const WidgetCanvas c = drawnSafe(withBudget(budget(3000, 1200, u"2025-03-19"_s)), WidgetFamily::small,
                                     SafeToSpendStyle::accent);
    for (const char* text : {"Safe to spend", "$200", "/ day", "$1,800", "left", "40% used", "9d left"})
        EXPECT_TRUE(c.hasText(QString::fromLatin1(text))) << text;

    const WidgetCanvas last = drawnSafe(withBudget(budget(3000, 1000, u"2025-03-10"_s)), WidgetFamily::small,
                                        SafeToSpendStyle::accent);
    EXPECT_TRUE(last.hasText(u"Left for today"_s));
    EXPECT_TRUE(last.hasText(u"Last day"_s));
    EXPECT_FALSE(last.hasText(u"/ day"_s));

    // The tile names the excess, 3150 - 3000 = 150, although the figures behind it report 0 left.
    // The usage stays at 100%.
    const WidgetCanvas over = drawnSafe(withBudget(budget(3000, 3150, u"2025-03-20"_s)), WidgetFamily::small,
                                        SafeToSpendStyle::accent);
    EXPECT_TRUE(over.hasText(u"over budget"_s));
    EXPECT_TRUE(over.hasText(u"$150"_s));
    EXPECT_TRUE(over.hasText(u"100% used"_s));
}

TEST(SafeToSpendWidget, StyleChoosesTheSmallLookOnly)
{
    // Nearly all of it spent with half the period gone: too fast.
    const Snapshot s = withBudget(budget(3000, 2900, u"2025-03-19"_s, u"2025-03-01"_s));
    // 2900 of 3000 is 96.7 %, shown as 97%, while 10 of 19 days have gone by, about 53 %.
    const WidgetCanvas ring = drawnSafe(s, WidgetFamily::small, SafeToSpendStyle::ring);
    EXPECT_TRUE(ring.hasText(u"97%"_s));
    EXPECT_TRUE(ring.hasText(u"Too fast"_s));
    const WidgetCanvas mediumAccent = drawnSafe(s, WidgetFamily::medium, SafeToSpendStyle::accent);
    const WidgetCanvas mediumRing = drawnSafe(s, WidgetFamily::medium, SafeToSpendStyle::ring);
    // Equal text lists show that the medium size writes the same words whichever style is passed.
    EXPECT_EQ(mediumAccent.texts(), mediumRing.texts());
    for (const char* text : {"Left to spend", "$100", "of", "$3,000", "Days left", "9", "Spent", "97%"})
        EXPECT_TRUE(mediumRing.hasText(QString::fromLatin1(text))) << text;

    EXPECT_EQ(safeToSpendStyleFromRawValue(u"ring"_s), SafeToSpendStyle::ring);
    // Raw values are matched with their case, so a stored value in another spelling gives no
    // style.
    EXPECT_FALSE(safeToSpendStyleFromRawValue(u"Ring"_s));
    const auto options = widgetOptions(u"PennrookSafeToSpendWidget"_s, std::nullopt);
    ASSERT_EQ(options.size(), 1);
    EXPECT_EQ(options[0].defaultValue, u"accent"_s);
    EXPECT_EQ(options[0].choices[1].title, u"Budget Ring"_s);
}

TEST(SafeToSpendWidget, HiddenMasksFiguresAndDropsUsage)
{
    // Open, this budget would show 2000 / 9, rounded to $222 a day, and 33 % used. Those are the
    // texts that must be missing below.
    const Snapshot s = withBudget(budget(3000, 1000, u"2025-03-19"_s, u"2025-03-01"_s));
    for (SafeToSpendStyle style : {SafeToSpendStyle::accent, SafeToSpendStyle::ring}) {
        const WidgetCanvas c = drawnSafe(s, WidgetFamily::small, style, true);
        EXPECT_TRUE(c.hasText(u"••••"_s));
        EXPECT_FALSE(c.hasText(u"$222"_s));
        EXPECT_FALSE(c.hasText(u"33% used"_s));
        EXPECT_FALSE(c.hasText(u"33%"_s));
    }
    const WidgetCanvas medium = drawnSafe(s, WidgetFamily::medium, SafeToSpendStyle::accent, true);
    EXPECT_TRUE(medium.hasText(u"–"_s));
    EXPECT_TRUE(medium.hasText(u"9"_s));  // the day count stays
}

// The usage and the days left share the small tile's foot: in a language whose words run long both
// shrink (to 70 % at most) and neither is cut.
TEST(SafeToSpendWidget, TheUsageAndTheDaysLeftBothShowWhole)
{
    // The natural widths are measured with this font, so its size has to match the one used for
    // the foot; otherwise the 70 % would be taken of the wrong width.
    const QFont font = widgetFont(11);
    for (const QString& lang : {u"en"_s, u"ru"_s, u"de"_s, u"fr"_s}) {
        const WidgetCanvas c = drawnSafe(withBudget(budget(3000, 520, u"2025-03-19"_s), lang), WidgetFamily::small,
                                         SafeToSpendStyle::accent);
        // The foot: the lowest line of texts.
        double foot = 0;
        for (const DrawnText& t : c.drawnTexts()) foot = std::max(foot, t.rect.top());
        int found = 0;
        for (const DrawnText& t : c.drawnTexts()) {
            // Comparing doubles exactly works here because foot was copied from one of these same
            // rectangles. It also means that both texts of the foot need the very same top.
            if (t.rect.top() != foot) continue;
            ++found;
            EXPECT_GE(t.rect.width(), 0.7 * widgetTextWidth(font, t.text)) << lang.toStdString() << " " << t.text.toStdString();
        }
        // Without this count the check above would pass with one of the two texts missing, or
        // moved to another line.
        EXPECT_EQ(found, 2) << lang.toStdString();
    }
}

TEST(SafeToSpendWidget, PerDaySuffixFollowsTheLanguage)
{
    const auto b = budget(3000, 1000, u"2025-03-19"_s);
    EXPECT_TRUE(drawnSafe(withBudget(b, u"id"_s), WidgetFamily::small, SafeToSpendStyle::ring).hasText(u"/ hari"_s));
    // The German suffix is looked up rather than written out, so a new wording in the text table
    // does not break this test, while a tile that ignores the language does.
    EXPECT_TRUE(drawnSafe(withBudget(b, u"de"_s), WidgetFamily::small, SafeToSpendStyle::ring)
                    .hasText(pennrook::widgets::widgetText(u"perDay"_s, u"de"_s)));
}

TEST(SpentGauge, GeometryFillsTheFrameFromItsBottom)
{
    const auto g = SpentGauge::geometry({104, 62});
    EXPECT_EQ(g.center, QPointF(52, 57.5));
    EXPECT_DOUBLE_EQ(g.radius, 47.5);
    EXPECT_DOUBLE_EQ(SpentGauge::geometry({200, 50}).radius, 45.5);
    const QPainterPath arc = SpentGauge::arcPath({52, 57.5}, 47.5);
    // The arc runs from left to right over the top: it starts at x 52 - 47.5 = 4.5, peaks at y
    // 57.5 - 47.5 = 10 and ends at x 99.5. A reversed path would fill the gauge from the wrong
    // side.
    EXPECT_NEAR(arc.pointAtPercent(0).x(), 4.5, 1e-6);
    EXPECT_NEAR(arc.pointAtPercent(0.5).y(), 10, 1e-6);
    EXPECT_NEAR(arc.pointAtPercent(1).x(), 99.5, 1e-6);
}

}  // namespace safeToSpendWidgetTest
