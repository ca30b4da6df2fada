// The heat map view: its geometry, what a click and the keys report, what it reads out, and what it
// draws again when the selection moves.

#include "features/FeaturesTestSupport.h"

#include "currency/MoneyText.h"
#include "features/transactions/SpendingHeatmapView.h"
#include "locale/FigureTexts.h"

#include <QtGui/QAccessible>
#include <QtWidgets/QVBoxLayout>

namespace spendingHeatmapViewTest {

using namespace featuretest;
using features::spending::HeatmapMonthGrid;
using features::spending::SpendingHeatmapView;
using model::spending::SpendingHeatmap;

namespace {

// Two entries share February 3rd, so that day holds 60,000 from 2 entries, which the read-out test
// expects. January has one day, which gives the tests a second month to move the selection to and
// from.
SpendingHeatmap sample(const QString& lastMonth = QStringLiteral("2025-02"), const QString& today = QStringLiteral("2025-02-10"))
{
    return SpendingHeatmap::build({{QStringLiteral("2025-02-03"), 50'000}, {QStringLiteral("2025-02-03"), 10'000},
                                   {QStringLiteral("2025-01-15"), 20'000}},
                                  lastMonth, today);
}

// Shows one expense heat map at the width of 356 and collects what it reports in two lists. Tests
// mostly read a day with takeLast, which also removes it, so a later check for an empty list
// proves that nothing new was reported.
class HeatmapView : public testsupport::TempHomeTest {
protected:
    void SetUp() override
    {
        locale::LanguageStore::shared().setLanguage(locale::AppLanguage::en);
        view.setHeatmap(sample(), model::SpendingType::expense);
        // The height is asked for after the heat map is set and at the same width the view is
        // given, which lays out four columns at a pitch of 13. The pixel positions in the click
        // test rely on that pitch.
        view.resize(356, view.preferredHeight(356));
        view.show();
        QCoreApplication::processEvents();
        QObject::connect(&view, &SpendingHeatmapView::daySelected, [this](const QString& d) { days << d; });
        QObject::connect(&view, &SpendingHeatmapView::monthSelected, [this](const QString& m) { months << m; });
    }
    // Finds a month's grid by its object name, for example heatmapMonth:2025-02, at any depth
    // below the view. The result is null when no grid has that name.
    HeatmapMonthGrid* grid(const char* month) const
    {
        return view.findChild<HeatmapMonthGrid*>(QStringLiteral("heatmapMonth:") + QLatin1String(month));
    }
    SpendingHeatmapView view;
    QStringList days;
    QStringList months;
};

}  // namespace

TEST(HeatmapGeometry, PitchAndCells)
{
    struct Case {
        double width;
        int columns;
        double pitch;
        double gap;
        double cell;
        double radius;
    };
    // The pitch is the width less 36, shared by 4 columns of 6 weeks, taken down to a half step
    // and held between 9 and 18. For 356 that is 320 / 24 = 13.33, so 13; 17.3 gives 17 and 17.6
    // gives 17.5. The cell is the pitch less the gap, and the radius is 0.22 of the cell but at
    // least 2: a cell of 11 gives 2.42, while 7 would give 1.54 and gets 2.
    const Case cases[] = {
        {0, 4, 13, 2, 11, 2.42},        // before the first measurement: 356 wide
        {2000, 4, 18, 3, 15, 3.3},      // wide
        {100, 4, 9, 2, 7, 2},           // narrow
        {36 + 4 * 6 * 17.3, 4, 17, 3, 14, 3.08},
        {36 + 4 * 6 * 17.6, 4, 17.5, 3, 14.5, 3.19},
        {500, 0, 18, 3, 15, 3.3},       // fewer than one column counts as one
    };
    for (const Case& c : cases) {
        const double p = features::spending::heatmapPitch(c.width, c.columns);
        EXPECT_DOUBLE_EQ(p, c.pitch) << c.width;
        const auto m = features::spending::heatmapCellMetrics(p);
        EXPECT_DOUBLE_EQ(m.gap, c.gap) << c.width;
        EXPECT_DOUBLE_EQ(m.cell, c.cell) << c.width;
        // The radius comes from a multiplication by a fraction, so it is compared with a
        // tolerance.
        EXPECT_NEAR(m.radius, c.radius, 1e-9) << c.width;
    }
}

TEST_F(HeatmapView, LaysTwelveMonthsInRowsAndDrawsThemAtTheirPitch)
{
    ASSERT_EQ(view.grids().size(), 12);
    EXPECT_EQ(grid("2025-02")->size(), QSize(78, 91));  // 6 × 13 by 7 × 13, whatever the weeks
    // Twelve months in four columns make three rows of grids 91 high, and the titles need room on
    // top of that.
    EXPECT_GT(view.height(), 3 * 91);
    // Five columns: rows of 5, 5 and 2, the last two as wide as the others.
    view.setColumns(5);
    // The column count changes the number of rows, so the preferred height is asked for again
    // after it is set.
    view.resize(800, view.preferredHeight(800));
    QCoreApplication::processEvents();
    const QRect first = view.grids().first()->parentWidget()->geometry();
    const QRect last = view.grids().last()->parentWidget()->geometry();
    EXPECT_NEAR(first.width(), last.width(), 1);
    EXPECT_GT(last.top(), first.bottom());

    // Placed in a column with room to spare, it takes the height of its rows.
    QWidget page;
    auto* column = new QVBoxLayout(&page);
    auto* placed = new SpendingHeatmapView;
    placed->setHeatmap(sample(), model::SpendingType::expense);
    column->addWidget(placed);
    // The stretch takes the spare height of the page; the view should then keep to its preferred
    // height.
    column->addStretch(1);
    page.resize(760, 600);
    page.show();
    QCoreApplication::processEvents();
    EXPECT_NEAR(placed->height(), placed->preferredHeight(placed->width()), 2);
    EXPECT_GT(placed->height(), 300);
}

TEST_F(HeatmapView, ClicksAndKeysReportDays)
{
    HeatmapMonthGrid* feb = grid("2025-02");
    ASSERT_TRUE(feb);
    // February 2025 starts on a Saturday: the first week's Monday is empty.
    QTest::mouseClick(feb, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_TRUE(days.isEmpty());
    // Rows run from Monday, so Saturday is row 5 and starts at 65. The click lands at 77, which is
    // 12 into a pitch of 13 and past the cell of 11, yet it still counts for that Saturday.
    QTest::mouseClick(feb, Qt::LeftButton, {}, QPoint(2, int(5 * 13 + 12.5)));  // Saturday 1st, in the gap
    EXPECT_EQ(days.takeLast(), QStringLiteral("2025-02-01"));
    // February 2025 touches five weeks, the last starting on Monday 24th, so the grid's sixth
    // column holds no day.
    QTest::mouseClick(feb, Qt::LeftButton, {}, QPoint(5 * 13 + 2, 2));  // the empty sixth week column
    EXPECT_TRUE(days.isEmpty());

    // Without a selection: right selects the 2nd, left and up the 1st, down the 8th.
    struct Key {
        Qt::Key key;
        const char* day;
    };
    // Arrows step by 1 or 7 days from the 1st and stay inside the month, so left and up still
    // report the 1st. A report does not move the view's own selection: Return, pressed after down
    // reported the 8th, gives the 1st again.
    for (const Key& k : {Key{Qt::Key_Right, "2025-02-02"}, Key{Qt::Key_Left, "2025-02-01"}, Key{Qt::Key_Up, "2025-02-01"},
                         Key{Qt::Key_Down, "2025-02-08"}, Key{Qt::Key_Return, "2025-02-01"}}) {
        QTest::keyClick(feb, k.key);
        EXPECT_EQ(days.takeLast(), QLatin1String(k.day));
    }
    // At the month's last day, right reports nothing; a selection in another month counts from the 1st.
    view.setSelectedDay(QStringLiteral("2025-02-28"));
    QTest::keyClick(feb, Qt::Key_Right);
    EXPECT_TRUE(days.isEmpty());
    // A week after the 28th lies outside February, so down reports nothing either.
    QTest::keyClick(feb, Qt::Key_Down);
    EXPECT_TRUE(days.isEmpty());
    QTest::keyClick(grid("2025-01"), Qt::Key_Down);
    EXPECT_EQ(days.takeLast(), QStringLiteral("2025-01-08"));
    // A second Return reports the 1st again, selected or not.
    view.setSelectedDay(QStringLiteral("2025-02-01"));
    QTest::keyClick(feb, Qt::Key_Return);
    EXPECT_EQ(days.takeLast(), QStringLiteral("2025-02-01"));

    // The title reports its month.
    view.titles().last()->click();
    // The titles run from the oldest month to the newest, so the last one is February. The single
    // entry also shows that none of the day clicks and keys above reported a month.
    EXPECT_EQ(months, QStringList{QStringLiteral("2025-02")});
}

TEST_F(HeatmapView, ReadsOutEveryDayAndPressesIt)
{
    QAccessibleInterface* feb = QAccessible::queryAccessibleInterface(grid("2025-02"));
    ASSERT_TRUE(feb);
    EXPECT_EQ(feb->text(QAccessible::Name), locale::monthYearLabel(QStringLiteral("2025-02")));
    ASSERT_EQ(feb->childCount(), 28);
    // The children are the month's days counted from zero, so index 2 is the 3rd.
    QAccessibleInterface* third = feb->child(2);
    ASSERT_TRUE(third);
    // The name joins the day, its total of 50,000 + 10,000 and its number of entries.
    EXPECT_EQ(third->text(QAccessible::Name),
              locale::relativeDayLabel(QStringLiteral("2025-02-03")) + QStringLiteral(", ") + currency::formatMoney(60'000) +
                  QStringLiteral(", 2"));
    EXPECT_EQ(third->role(), QAccessible::Button);
    EXPECT_FALSE(third->state().selected);
    view.setSelectedDay(QStringLiteral("2025-02-03"));
    EXPECT_TRUE(feb->child(2)->state().selected);
    third->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // One entry only: setting the selection from outside reports nothing, while pressing the day
    // reports it even though it is already selected.
    EXPECT_EQ(days, QStringList{QStringLiteral("2025-02-03")});
}

TEST_F(HeatmapView, MovingTheSelectionRedrawsOnlyTheMonthsItLeavesAndEnters)
{
    view.setSelectedDay(QStringLiteral("2025-01-15"));
    // Lets the paints still waiting from the first selection finish, so the counts taken next do
    // not mistake them for redraws caused by the move.
    QCoreApplication::processEvents();
    QList<int> before;
    for (HeatmapMonthGrid* g : view.grids()) before << g->drawCount();
    view.setSelectedDay(QStringLiteral("2025-02-03"));
    QTest::qWait(50);
    QStringList redrawn;
    for (int i = 0; i < view.grids().size(); ++i)
        if (view.grids()[i]->drawCount() != before[i]) redrawn << view.grids()[i]->drawing().month.id;
    EXPECT_EQ(redrawn, (QStringList{QStringLiteral("2025-01"), QStringLiteral("2025-02")}));
    EXPECT_EQ(grid("2025-02")->drawing().selectedDay, QStringLiteral("2025-02-03"));
    EXPECT_FALSE(grid("2025-01")->drawing().selectedDay);
}

TEST(HeatmapColours, RampsByTypeAndLevel)
{
    const ui::PaintContext light{ui::Scheme::light, ui::AccentChoice::green};
    using features::spending::heatmapCellColor;
    EXPECT_EQ(heatmapCellColor(0, model::SpendingType::expense, ui::AccentChoice::green, light),
              ui::DesignTokens::heatEmpty().light);
    // Level 0 has its own empty colour, so the shades start at level 1 and level 3 is the shade at
    // index 2.
    EXPECT_EQ(heatmapCellColor(3, model::SpendingType::expense, ui::AccentChoice::green, light),
              ui::accentHeatmapShades(ui::AccentChoice::green).at(2).light);
    // Income ignores the accent.
    EXPECT_EQ(heatmapCellColor(4, model::SpendingType::income, ui::AccentChoice::green, light),
              heatmapCellColor(4, model::SpendingType::income, ui::AccentChoice::pink, light));
    EXPECT_NE(heatmapCellColor(4, model::SpendingType::expense, ui::AccentChoice::green, light),
              heatmapCellColor(4, model::SpendingType::expense, ui::AccentChoice::pink, light));
}

}  // namespace spendingHeatmapViewTest
