// The kit's pieces for the repeats of hand-painted views: a rounded surface filled inside its
// corners with its edge inside it, and boxes laid out from the leading edge mirrored into place.

#include "ui/KitPainter.h"
#include "ui/Lane.h"
#include "ui/Surface.h"

#include <QtGui/QImage>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <cmath>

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

TEST(KitLanes, PiecesFromEitherEdgeMirrorTogether)
{
    const QRectF row(50, 10, 100, 30);
    for (const bool rtl : {false, true}) {
        SCOPED_TRACE(rtl);
        const LeadingLanes lanes(row, rtl);
        EXPECT_EQ(lanes.lane(12, 20), leadingLane(row, 12, 20, rtl));
        EXPECT_EQ(lanes.left(12, 20), lanes.lane(12, 20).left());
        // A box keeps its own top and height, and lies where the lane does across the row.
        EXPECT_EQ(lanes.box(12, 20, 4, 8), QRectF(lanes.left(12, 20), 4, 20, 8));
        // From the trailing edge: where the other direction puts a piece from its leading edge.
        EXPECT_EQ(lanes.trailingLane(12, 20), leadingLane(row, 12, 20, !rtl));
    }
    EXPECT_EQ(LeadingLanes(row, false).trailingLane(0, 20), QRectF(130, 10, 20, 30));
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

// A rounded fill drawn from its kept picture looks like the path filled in place: the same pixels
// inside and outside the shape, at most one level apart on the antialiased edge, at any sub-pixel
// position and pixel ratio, the first time and when the picture is reused.
TEST(KitSurfaces, AKeptRoundedFillMatchesThePathFilledInPlace)
{
    struct Case {
        const char* what;
        QRectF rect;
        double radius;
        QColor color;
        double ratio;
        double rotation;
    };
    const Case cases[] = {
        {"whole pixels, opaque", {10, 10, 200, 120}, 12, QColor(200, 40, 40), 1, 0},
        {"half pixels, translucent", {10.5, 7.25, 180.5, 90.75}, 20, QColor(20, 60, 200, 90), 1, 0},
        {"pixel ratio 2", {3.3, 4.6, 150, 100}, 16, QColor(30, 160, 80, 200), 2, 0},
        {"pixel ratio 1.5 and a capsule", {8.2, 9.9, 160, 60}, 40, QColor(250, 250, 250, 30), 1.5, 0},
        {"a small tile", {5, 5, 26, 26}, 7, QColor(120, 0, 200, 38), 2, 0},
        {"a rotated painter fills the path", {60, 20, 120, 90}, 14, QColor(0, 0, 0, 31), 1, 12},
    };
    const QColor background(236, 231, 224);
    const auto draw = [&](const Case& c, bool kept) {
        QImage image(int(260 * c.ratio), int(180 * c.ratio), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(c.ratio);
        image.fill(background);
        QPainter painter(&image);
        painter.rotate(c.rotation);
        if (kept) paint::fillRounded(painter, c.rect, c.radius, c.color);
        else paint::fillPath(painter, paint::continuousRect(c.rect, c.radius), c.color);
        return image;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QImage inPlace = draw(c, false);
        for (const char* round : {"first drawn", "drawn again"}) {
            SCOPED_TRACE(round);
            const QImage kept = draw(c, true);
            int differing = 0, largest = 0;
            for (int y = 0; y < inPlace.height(); ++y) {
                for (int x = 0; x < inPlace.width(); ++x) {
                    const QRgb a = inPlace.pixel(x, y), b = kept.pixel(x, y);
                    if (a == b) continue;
                    ++differing;
                    largest = std::max({largest, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                        std::abs(qBlue(a) - qBlue(b))});
                    // Only an edge pixel may differ: one whose neighbours are not all alike.
                    bool edge = false;
                    for (const QPoint n : {QPoint(x - 1, y), QPoint(x + 1, y), QPoint(x, y - 1), QPoint(x, y + 1)})
                        edge = edge || (inPlace.valid(n) && inPlace.pixel(n) != a);
                    EXPECT_TRUE(edge) << "at " << x << "," << y;
                }
            }
            EXPECT_LE(largest, 1) << differing << " pixels differ";
            if (c.rotation != 0) { EXPECT_EQ(differing, 0); }
        }
    }
}

// A tall shape keeps only its ends and a band of its straight rows: drawn from that, it gives every
// pixel its picture of the whole height gives (the path filled onto a clear picture of the shape's
// size, copied in whole device pixels), at any sub-pixel position and pixel ratio, for an opaque
// or a translucent colour, a square corner, a capsule that rounds by its width, and a shape just
// tall enough to be kept short; the first time and when the kept picture is reused.
TEST(KitSurfaces, ATallKeptFillDrawsThePixelsOfItsWholePicture)
{
    struct Case {
        const char* what;
        QRectF rect;
        double radius;
        QColor color;
        double ratio;
    };
    const Case cases[] = {
        {"whole pixels, opaque", {10, 10, 300, 400}, 12, QColor(250, 250, 250), 1},
        {"sub-pixel, translucent", {7.3, 5.6, 280.4, 377.7}, 20, QColor(20, 60, 200, 90), 1},
        {"pixel ratio 2", {3.3, 4.6, 150, 200}, 16, QColor(30, 160, 80, 200), 2},
        {"pixel ratio 1.5", {8.2, 9.9, 200, 260}, 14, QColor(0, 0, 0, 31), 1.5},
        {"square corners", {4.5, 4.25, 120, 300}, 0, QColor(200, 40, 40, 128), 1},
        {"a capsule rounded by its width", {20.5, 10, 40, 300}, 40, QColor(120, 0, 200, 38), 1},
        {"just tall enough", {6, 6.5, 100, 2 * 12 * 1.528 + 70}, 12, QColor(10, 10, 10, 250), 1},
    };
    const QColor background(236, 231, 224);
    const auto canvas = [&](const Case& c) {
        QImage image(int(330 * c.ratio), int(430 * c.ratio), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(c.ratio);
        image.fill(background);
        return image;
    };
    const auto whole = [&](const Case& c) {
        QImage image = canvas(c);
        const QRectF d(c.rect.topLeft() * c.ratio, c.rect.size() * c.ratio);
        const double left = std::floor(d.left()), top = std::floor(d.top());
        const QRectF local(d.left() - left, d.top() - top, d.width(), d.height());
        QImage picture(int(std::ceil(local.right())), int(std::ceil(local.bottom())), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        {
            QPainter p(&picture);
            paint::fillPath(p, paint::continuousRect(local, c.radius * c.ratio), c.color);
        }
        QPainter painter(&image);
        painter.setWorldTransform(paint::devicePixelTransform(painter, {left, top}));
        painter.drawImage(QPointF(0, 0), picture);
        return image;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QImage expected = whole(c);
        for (const char* round : {"first drawn", "drawn again"}) {
            SCOPED_TRACE(round);
            QImage kept = canvas(c);
            {
                QPainter painter(&kept);
                paint::fillRounded(painter, c.rect, c.radius, c.color);
            }
            int differing = 0;
            QPoint first(-1, -1);
            for (int y = 0; y < expected.height(); ++y)
                for (int x = 0; x < expected.width(); ++x)
                    if (expected.pixel(x, y) != kept.pixel(x, y) && differing++ == 0) first = QPoint(x, y);
            EXPECT_EQ(differing, 0) << "first at " << first.x() << "," << first.y();
        }
    }
}

// A picture drawn in bands is the picture drawn whole, pixel for pixel: plain and faded, at
// pixel ratios 1, 1.5 and 2, moved by whole and part pixels, under a clip of two runs per row,
// and onto a target of another pixel ratio (drawn whole).
TEST(KitSurfaces, APictureDrawnInBandsIsThePictureDrawnWhole)
{
    struct Case {
        const char* what;
        double ratio;         // the target's and the picture's
        double pictureRatio;  // when it differs from the target's
        QPointF at;
        double opacity;
        bool clipped;
    };
    const Case cases[] = {
        {"plain copy", 1, 0, {0, 0}, 1, false},
        {"faded", 1, 0, {3, 5}, 0.37, false},
        {"pixel ratio 2, faded", 2, 0, {1.5, 2}, 0.81, false},
        {"pixel ratio 1.5, faded", 1.5, 0, {2, 4}, 0.5, false},
        {"off the pixel grid", 1, 0, {0.4, 1.3}, 0.6, false},
        {"a clip of two runs a row", 1, 0, {0, 0}, 0.42, true},
        {"a picture of another ratio", 2, 1, {0, 0}, 0.7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double pictureRatio = c.pictureRatio > 0 ? c.pictureRatio : c.ratio;
        // A picture with something different in every row and column, so that a band out of
        // place shows.
        QImage source(int(std::ceil(90 * pictureRatio)), int(std::ceil(70 * pictureRatio)), QImage::Format_RGB32);
        for (int y = 0; y < source.height(); ++y)
            for (int x = 0; x < source.width(); ++x) source.setPixel(x, y, qRgb(x * 7 % 256, y * 11 % 256, (x + y) * 3 % 256));
        QPixmap picture = QPixmap::fromImage(source);
        picture.setDevicePixelRatio(pictureRatio);
        const auto draw = [&](bool bands) {
            QImage image(int(100 * c.ratio), int(80 * c.ratio), QImage::Format_RGB32);
            image.setDevicePixelRatio(c.ratio);
            image.fill(QColor(236, 231, 224));
            QPainter painter(&image);
            if (c.clipped) painter.setClipRegion(QRegion(0, 0, 30, 80) + QRegion(50, 0, 30, 80));
            painter.setOpacity(c.opacity);
            if (bands) paint::drawPictureInBands(painter, c.at, picture);
            else painter.drawPixmap(c.at, picture);
            return image;
        };
        const QImage whole = draw(false);
        const QImage banded = draw(true);
        EXPECT_EQ(banded, whole);
        EXPECT_NE(whole.pixel(whole.width() / 2, whole.height() / 2), qRgb(236, 231, 224)) << "the picture is drawn";
    }
}

// The kit's fill of a colour (drawn in bands of device rows, so that Qt keeps it on the painting
// thread) gives the pixels of the painter's own fill of the shape: a card, a capsule, a shape of
// one band, at pixel ratios 1, 1.5 and 2, on and off the pixel grid, faded, under a clip of two
// runs a row, inside a rounded clip, and through a turned painter.
TEST(KitSurfaces, AColourFillIsThePaintersOwnFillOfTheShape)
{
    struct Case {
        const char* what;
        double ratio;
        QRectF rect;
        double radius;
        double opacity = 1;
        bool twoRuns = false;
        bool roundedClip = false;
        double rotation = 0;
    };
    const Case cases[] = {
        {"a card", 1, {4, 6, 150, 96}, 18},
        {"a card at pixel ratio 2 off the grid", 2, {3.25, 5.5, 120.5, 80.75}, 14},
        {"a capsule at pixel ratio 1.5", 1.5, {2.4, 3.1, 90, 40}, 20},
        {"faded", 1, {0.4, 1.3, 140, 100}, 12, 0.37},
        {"a clip of two runs a row", 1, {0, 0, 160, 110}, 18, 1, true},
        {"inside a rounded clip", 2, {5, 4, 130, 82}, 4, 1, false, true},
        {"a turned painter", 1, {30, 10, 100, 70}, 10, 1, false, false, 12},
        {"one band's height", 1, {5, 5, 80, 12}, 6},
    };
    const QColor colour(40, 110, 70, 180);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QPainterPath shape = paint::continuousRect(c.rect, c.radius);
        const auto draw = [&](bool kit) {
            QImage image(int(170 * c.ratio), int(120 * c.ratio), QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(c.ratio);
            image.fill(QColor(236, 231, 224));
            QPainter painter(&image);
            if (c.twoRuns) painter.setClipRegion(QRegion(0, 0, 40, 120) + QRegion(70, 0, 50, 120));
            if (c.roundedClip) painter.setClipPath(paint::continuousRect(c.rect.adjusted(10, 6, -10, -6), 24));
            if (c.rotation != 0) painter.rotate(c.rotation);
            painter.setOpacity(c.opacity);
            if (kit) {
                paint::fillPath(painter, shape, colour);
            } else {
                painter.setRenderHint(QPainter::Antialiasing);
                painter.fillPath(shape, colour);
            }
            return image;
        };
        const QImage own = draw(false);
        EXPECT_EQ(draw(true), own);
        QImage background(own.size(), own.format());
        background.setDevicePixelRatio(c.ratio);
        background.fill(QColor(236, 231, 224));
        EXPECT_NE(own, background) << "the shape is drawn";
    }
}

// A continuous rectangle whose straight rows are filled as a rectangle gives the pixels of the
// painter's own antialiased fill of its path: sides on whole pixels (at pixel ratios 1 and 2), an
// opaque and a translucent colour, a row of a list clipped out of a taller tile, a rounded clip,
// onto an opaque and a translucent target; off the pixel grid, a capsule or a faded painter it is
// the path's fill.
TEST(KitSurfaces, AContinuousRectFillIsThePaintersOwnFillOfTheShape)
{
    struct Case {
        const char* what;
        double ratio;
        QRectF rect;
        double radius;
        QColor colour;
        QRectF clip = {};
        bool roundedClip = false;
        double opacity = 1;
        QImage::Format format = QImage::Format_RGB32;
    };
    const QColor opaque(250, 250, 248), translucent(40, 110, 70, 90);
    const Case cases[] = {
        {"a card on whole pixels", 1, {4, 6, 150, 96}, 18, opaque},
        {"translucent", 1, {4, 6, 150, 96}, 12, translucent},
        {"pixel ratio 2", 2, {3.5, 5, 120.5, 100}, 14, translucent},
        {"a row of a tall tile", 1, {10, -12, 140, 78}, 12, opaque, {10, 0, 140, 54}},
        {"the first row of a tile, translucent", 2, {10, 0, 140, 66}, 12, translucent, {10, 0, 140, 54}},
        {"a clip off the pixel grid", 1, {10, -12, 140, 78}, 12, translucent, {10.5, 0.25, 139, 54.5}},
        {"inside a rounded clip", 1, {5, 4, 130, 100}, 10, translucent, {}, true},
        {"onto a translucent target", 1, {4, 6, 150, 96}, 18, translucent, {}, false, 1, QImage::Format_ARGB32_Premultiplied},
        {"off the pixel grid", 1, {4.3, 6, 150.4, 96}, 18, translucent},
        {"a capsule", 1, {4, 6, 150, 40}, 20, opaque},
        {"faded", 1, {4, 6, 150, 96}, 18, opaque, {}, false, 0.4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto draw = [&](bool kit) {
            QImage image(int(170 * c.ratio), int(120 * c.ratio), c.format);
            image.setDevicePixelRatio(c.ratio);
            image.fill(QColor(236, 231, 224, 200));
            QPainter painter(&image);
            if (!c.clip.isEmpty()) painter.setClipRect(c.clip);
            if (c.roundedClip) painter.setClipPath(paint::continuousRect(c.rect.adjusted(10, 6, -10, -6), 24));
            painter.setOpacity(c.opacity);
            if (kit) {
                paint::fillContinuousRect(painter, c.rect, c.radius, c.colour);
            } else {
                painter.setRenderHint(QPainter::Antialiasing);
                painter.fillPath(paint::continuousRect(c.rect, c.radius), c.colour);
            }
            return image;
        };
        const QImage own = draw(false);
        EXPECT_EQ(draw(true), own);
    }
}

}  // namespace kitSurfacesTest

namespace kitSurfacesTest {

// What a painting in bands draws is what the painting draws whole: a card's gradient through its
// rounded, antialiased clip (a thumbnail's face), a translucent disc, at pixel ratios 1 and 2 and
// off the pixel grid, onto an opaque and a translucent target. A tall area onto a raster target is
// painted band by band; a short one, or a turned painter, once.
TEST(KitSurfaces, APaintingInBandsIsThePaintingDrawnWhole)
{
    enum class Shape { gradientFace, disc };
    struct Case {
        const char* what;
        Shape shape;
        double ratio;
        QRectF rect;
        QImage::Format format = QImage::Format_RGB32;
        double rotation = 0;
        int calls;  // how many times the painting runs
    };
    const Case cases[] = {
        {"a card face", Shape::gradientFace, 1, {3, 4, 120, 76}, QImage::Format_RGB32, 0, 5},
        {"a card face off the grid at ratio 2", Shape::gradientFace, 2, {2.5, 3.25, 52, 33}, QImage::Format_ARGB32_Premultiplied, 0, 5},
        {"a thumbnail's face one band high", Shape::gradientFace, 1, {4, 4, 22, 14}, QImage::Format_RGB32, 0, 1},
        {"a translucent disc", Shape::disc, 1, {6, 5, 32, 32}, QImage::Format_ARGB32_Premultiplied, 0, 2},
        {"a disc at ratio 2", Shape::disc, 2, {6.5, 5, 32, 32}, QImage::Format_RGB32, 0, 4},
        {"a turned disc", Shape::disc, 1, {40, 5, 32, 32}, QImage::Format_RGB32, 20, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int calls = 0;
        const auto draw = [&](bool bands) {
            QImage image(int(130 * c.ratio), int(90 * c.ratio), c.format);
            image.setDevicePixelRatio(c.ratio);
            image.fill(QColor(236, 231, 224));
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            if (c.rotation != 0) painter.rotate(c.rotation);
            const auto paint = [&] {
                ++calls;
                painter.save();
                if (c.shape == Shape::gradientFace) {
                    painter.setClipPath(paint::continuousRect(c.rect, c.rect.width() * 0.13), Qt::IntersectClip);
                    QLinearGradient gradient(c.rect.topLeft(), c.rect.bottomRight());
                    gradient.setColorAt(0, QColor(28, 60, 120));
                    gradient.setColorAt(0.5, QColor(90, 40, 140));
                    gradient.setColorAt(1, QColor(10, 20, 30));
                    painter.fillRect(c.rect, gradient);
                } else {
                    painter.setPen(Qt::NoPen);
                    painter.setBrush(QColor(120, 30, 50, 40));
                    painter.drawEllipse(c.rect);
                }
                painter.restore();
            };
            if (bands) paint::paintInBands(painter, c.rect, paint);
            else paint();
            return image;
        };
        const QImage whole = draw(false);
        calls = 0;
        EXPECT_EQ(draw(true), whole);
        EXPECT_EQ(calls, c.calls);
    }
}

// A painting far taller than what shows (the card behind a list of ten thousand rows) is worked
// on only in the bands that show through the clip, counted from its own top, so that it draws
// what it draws whole while its cost follows the window and not its height.
TEST(KitSurfaces, ATallPaintingIsWorkedOnOnlyWhereItShows)
{
    struct Case {
        const char* what;
        double ratio;
        QRectF rect;
        QRect clip;  // logical
        int calls;
    };
    const Case cases[] = {
        {"a window in the middle", 1, {3, 4, 120, 3000}, {0, 1000, 130, 60}, 4},
        {"off the grid at ratio 2", 2, {2.5, 3.25, 52, 1500}, {0, 700, 60, 33}, 5},
        {"a window over its top", 1, {3, 4, 120, 3000}, {0, 0, 130, 40}, 3},
        {"a window below it", 1, {3, 4, 120, 1000}, {0, 1100, 130, 60}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int calls = 0;
        const QColor colour(40, 110, 70, 180);
        const auto draw = [&](bool bands) {
            QImage image(int(130 * c.ratio), int((c.rect.bottom() + 200) * c.ratio), QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(c.ratio);
            image.fill(QColor(236, 231, 224));
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setClipRect(c.clip);
            const QPainterPath shape = paint::continuousRect(c.rect, 18);
            const auto paint = [&] {
                ++calls;
                painter.fillPath(shape, colour);
            };
            if (bands) paint::paintInBands(painter, c.rect, paint);
            else paint();
            return image;
        };
        const QImage whole = draw(false);
        calls = 0;
        EXPECT_EQ(draw(true), whole);
        EXPECT_EQ(calls, c.calls);
    }
}

}  // namespace kitSurfacesTest
