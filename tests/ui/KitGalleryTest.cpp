// The gallery's own pictures and its check (the suite runs the whole program in check mode).

#include "gallery/Gallery.h"
#include "support/TempHome.h"
#include "ui/KitText.h"
#include "ui/Theme.h"
#include "ui/controls/GlassControls.h"
#include "ui/controls/History.h"
#include "ui/controls/Tiles.h"

#include <gtest/gtest.h>

namespace kitGalleryTest {

using namespace pennrook::gallery;
using namespace pennrook::ui;

namespace {

class KitGallery : public testsupport::TempHomeTest {};

}  // namespace

// Measures the rows on the built widget rather than in a rendered picture, in the light appearance
// only.
TEST_F(KitGallery, TileListRowsKeepClearOfTheCardsRoundedEdge)
{
    const Shot* shot = Registry::shared().find(QStringLiteral("tiles"));
    ASSERT_NE(shot, nullptr);
    Stage stage(*shot, Appearance::light);
    const auto* list = stage.widget()->findChild<TileList*>();
    ASSERT_NE(list, nullptr);
    const auto rows = list->findChildren<HistoryGroupHeading*>();
    // The exact count keeps the loop below from passing with no rows to check.
    ASSERT_EQ(rows.size(), 3);
    for (const HistoryGroupHeading* row : rows) {
        // A row's own position is relative to its parent, so it is mapped into the list's
        // coordinates first.
        const QRect r(row->mapTo(list, QPoint(0, 0)), row->size());
        EXPECT_GE(r.left(), 16);
        // QRect::right() is left + width - 1, hence the + 1: in a list 300 wide, a row at 16 and
        // 268 wide gives 283 + 1 = 284, which just passes.
        EXPECT_LE(r.right() + 1, list->width() - 16);
    }
    EXPECT_EQ(stage.problems(), QStringList());
}

TEST_F(KitGallery, CheckReportsAMissingTextAWarningAndAKeyOnScreen)
{
    Shot broken;
    broken.folder = QStringLiteral("ui-kit-gallery");
    broken.name = QStringLiteral("broken");
    broken.size = {240, 80};
    broken.make = [] {
        // This one unknown key must yield two problems: the failed lookup and the key showing as
        // the button's text.
        auto* button = new PNCapsuleButton(kitText(QStringLiteral("kit.noSuchText")));
        qWarning("QPainter::begin: Paint device returned engine == 0");
        return button;
    };
    QStringList problems;
    const QImage image = renderShot(broken, Appearance::dark, 1, &problems);
    // Problems don't stop the rendering: at scale 1 the image still has the shot's 240 by 80.
    EXPECT_EQ(image.size(), QSize(240, 80));
    const QString prefix = QStringLiteral("ui-kit-gallery/broken-dark.png: ");
    // Looks for each line by itself, so order and further problems don't matter.
    EXPECT_TRUE(problems.contains(prefix + QStringLiteral("text key not found, the key is shown: kit.noSuchText")))
        << qPrintable(problems.join(QLatin1Char('\n')));
    EXPECT_TRUE(problems.contains(prefix + QStringLiteral("Qt warning: QPainter::begin: Paint device returned engine == 0")));
    EXPECT_TRUE(problems.contains(prefix + QStringLiteral("a text that looks like a key is shown or read out: kit.noSuchText")));
}

}  // namespace kitGalleryTest
