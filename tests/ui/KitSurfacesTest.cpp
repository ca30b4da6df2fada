// The kit's pieces for the repeats of hand-painted views: a rounded surface filled inside its
// corners with its edge inside it, and boxes laid out from the leading edge mirrored into place.

#include "ui/Lane.h"
#include "ui/Surface.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <gtest/gtest.h>

namespace kitSurfacesTest {

using namespace pennrook::ui;

TEST(KitLanes, MirrorWithinTheirOwnRowWhereverItStands)
{
    struct Case {
        const char* what;
        QRectF box;
        QRectF outer;
        bool rightToLeft;
        QRectF expected;
    };
    const Case cases[] = {
        {"left to right keeps the box", {10, 5, 30, 8}, {0, 0, 200, 40}, false, {10, 5, 30, 8}},
        {"right to left from the origin", {10, 5, 30, 8}, {0, 0, 200, 40}, true, {160, 5, 30, 8}},
        // A row that starts further in (a list's row, a card's inner area) mirrors within itself,
        // not within the widget.
        {"right to left in an inset row", {60, 5, 30, 8}, {50, 0, 100, 40}, true, {110, 5, 30, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(mirroredIn(c.box, c.outer, c.rightToLeft), c.expected);
    }
}

TEST(KitLanes, ALeadingLaneSpansItsRowAndStartsPastTheLeadingEdge)
{
    const QRectF row(50, 10, 100, 30);
    EXPECT_EQ(leadingLane(row, 12, 20, false), QRectF(62, 10, 20, 30));
    EXPECT_EQ(leadingLane(row, 12, 20, true), QRectF(118, 10, 20, 30));
    // The same lane as a box mirrored within the row.
    EXPECT_EQ(leadingLane(row, 12, 20, true), mirroredIn(leadingLane(row, 12, 20, false), row, true));
}

TEST(KitSurfaces, FillInsideTheCornersWithTheEdgeDrawnInside)
{
    const QColor fill(200, 40, 40);
    const QColor edge(20, 20, 220);
    struct Case {
        const char* what;
        QColor edge;
        QColor atEdge;  // the middle of the top edge, in its first pixel row
    };
    const Case cases[] = {{"without an edge", QColor(), fill}, {"with an edge", edge, edge}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QImage image(100, 60, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            paint::drawSurface(painter, QRectF(0, 0, 100, 60), DesignTokens::surfaceCard::radius, fill, c.edge, 2);
        }
        EXPECT_EQ(QColor(image.pixel(50, 30)), fill);
        EXPECT_EQ(QColor(image.pixel(50, 0)), c.atEdge);
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "the corner stays clear";
    }
}

}  // namespace kitSurfacesTest
