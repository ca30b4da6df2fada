// The kit's one helper for a view's motion: it runs only for a view on screen with motion allowed,
// jumps to its end when motion is reduced meanwhile, and reads 1 at rest so a view draws its end
// state whenever nothing runs. Timings are not tested.

#include "support/TempHome.h"
#include "ui/Motion.h"
#include "locale/AmountDisplayStore.h"

#include <QtCore/QVariantAnimation>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

namespace motionTest {

using namespace pennrook;

namespace {

class MotionTest : public testsupport::TempHomeTest {
protected:
    void TearDown() override
    {
        locale::AmountDisplayStore::shared().setReduceMotion(false);
        testsupport::TempHomeTest::TearDown();
    }
};

}  // namespace

TEST_F(MotionTest, RunsOnlyOnScreenWithMotionAllowed)
{
    struct Case {
        const char* name;
        bool shown;
        bool reduced;
        bool runs;
    } const cases[] = {
        {"on screen", true, false, true},
        {"off screen", false, false, false},
        {"motion reduced", true, true, false},
    };
    for (const Case& c : cases) {
        locale::AmountDisplayStore::shared().setReduceMotion(c.reduced);
        QWidget view;
        view.resize(40, 40);
        if (c.shown) view.show();
        ui::Motion motion(&view, ui::DesignTokens::selectionSpring());
        int frames = 0;
        QObject::connect(&motion, &ui::Motion::frame, [&] { ++frames; });
        EXPECT_EQ(motion.start(), c.runs) << c.name;
        EXPECT_EQ(motion.isRunning(), c.runs) << c.name;
        if (!c.runs) {
            EXPECT_GE(frames, 1) << c.name;  // the view draws its end state at once
        }
        if (c.runs) {
            EXPECT_LT(motion.progress(), 1) << c.name;
        }
        motion.timeline()->setCurrentTime(motion.timeline()->totalDuration());
        EXPECT_FALSE(motion.isRunning()) << c.name;
        EXPECT_DOUBLE_EQ(motion.progress(), 1) << c.name;
    }
}

TEST_F(MotionTest, ReducingMotionMeanwhileJumpsToTheEnd)
{
    QWidget view;
    view.resize(40, 40);
    view.show();
    ui::Motion motion(&view, ui::DesignTokens::quickSpring());
    ASSERT_TRUE(motion.start());
    locale::AmountDisplayStore::shared().setReduceMotion(true);
    EXPECT_FALSE(motion.isRunning());
    EXPECT_DOUBLE_EQ(motion.progress(), 1);
}

TEST_F(MotionTest, StartWhenShownWaitsForTheViewToShow)
{
    QWidget window;
    window.resize(80, 80);
    window.show();
    auto* view = new QWidget(&window);  // made to replace one on screen: shown on the next turn
    ui::Motion motion(view, ui::DesignTokens::quickSpring());
    motion.startWhenShown();
    EXPECT_FALSE(motion.isRunning());
    view->show();
    EXPECT_TRUE(motion.isRunning());

    // A view never shown (a page made ahead) never moves.
    QWidget hidden;
    ui::Motion still(&hidden, ui::DesignTokens::quickSpring());
    still.startWhenShown();
    EXPECT_FALSE(still.isRunning());
    EXPECT_DOUBLE_EQ(still.progress(), 1);
}

}  // namespace motionTest
