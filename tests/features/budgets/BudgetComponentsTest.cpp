// A category's ring drawn over its tile's ground from a kept picture: the pixels are the ones
// drawing the ground and the ring afresh gives, the first time (the picture made) and after (the
// picture copied), wherever the ring lands and whatever lies under it.

#include "features/budgets/BudgetComponents.h"

#include "ui/KitPainter.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <gtest/gtest.h>

namespace budgetComponentsTest {

using namespace pennrook;

using features::budgets::BudgetRingGround;
using features::budgets::paintBudgetRing;
using features::budgets::paintBudgetRingOnGround;

struct RingCase {
    const char* name;
    double ratio;   // the target's pixel ratio
    QPointF at;     // the tile's top left on the target
    QRectF ring;    // in the tile
    double share;
    QColor surface;
    QColor overTint;   // transparent: none
    QColor hoverTint;  // transparent: none
    double scale = 1;  // a pressed tile gives way around its centre
};

const QColor kSurface(252, 252, 253);
const QColor kNone(Qt::transparent);
const QColor kTint(230, 60, 50, 26);
const QColor kHover(0, 0, 0, 64);
const QRectF kRing(16, 14, 52, 52);

// The tile's ground under the ring and the ring, drawn the one way or the other.
QImage drawn(const RingCase& c, bool kept)
{
    const QSizeF tile(240, 190);
    QImage target((QSizeF(300, 240) * c.ratio).toSize(), QImage::Format_RGB32);
    target.setDevicePixelRatio(c.ratio);
    target.fill(QColor(236, 236, 240));
    QPainter painter(&target);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(c.at);
    if (c.scale != 1) {
        const QPointF centre = QRectF(QPointF(), tile).center();
        painter.translate(centre);
        painter.scale(c.scale, c.scale);
        painter.translate(-centre);
    }
    const QRectF r(QPointF(), tile);
    const BudgetRingGround ground{[&](QPainter& p) {
                                      ui::paint::fillRounded(p, r, 20, c.surface);
                                      if (c.overTint.alpha() > 0) ui::paint::fillRounded(p, r, 20, c.overTint);
                                      if (c.hoverTint.alpha() > 0) ui::paint::fillRounded(p, r, 20, c.hoverTint);
                                  },
                                  {c.surface.rgba(), c.overTint.rgba(), c.hoverTint.rgba()}};
    ground.paint(painter);
    const QColor pace(52, 168, 83), track(120, 120, 128, 40);
    if (kept)
        paintBudgetRingOnGround(painter, c.ring, c.share, pace, track, 5, ground);
    else
        paintBudgetRing(painter, c.ring, c.share, pace, track, 5);
    painter.end();
    return target;
}

TEST(BudgetRingOnGround, GivesThePixelsOfTheRingDrawnAfresh)
{
    const RingCase cases[] = {
        {"plain", 1, {20, 10}, kRing, 0.42, kSurface, kNone, kNone},
        {"offThePixelGrid", 1, {20.3, 10.7}, kRing, 0.42, kSurface, kNone, kNone},
        {"doubleRatio", 2, {20, 10}, kRing, 0.42, kSurface, kNone, kNone},
        {"oddRatio", 1.5, {21, 11}, kRing, 0.77, kSurface, kNone, kNone},
        {"overAndHovered", 1, {20, 10}, kRing, 1.3, kSurface, kTint, kHover},
        {"hoveredAtDoubleRatio", 2, {20.5, 10}, kRing, 0.05, kSurface, kNone, kHover},
        {"stubOfAnUntouchedBudget", 1, {20, 10}, kRing, 0, kSurface, kNone, kNone},
        {"pressed", 1, {20, 10}, kRing, 0.6, kSurface, kTint, kNone, 0.985},
        // The ring over the tile's rounded corner and over its edge: the ground is not even there.
        {"overTheCorner", 1, {20, 10}, QRectF(-2, -3, 52, 52), 0.6, kSurface, kNone, kNone},
        {"pastTheEdge", 2, {20, 10}, QRectF(200, 100, 52, 52), 0.6, kSurface, kNone, kNone},
        // A translucent ground lets the page through.
        {"translucentSurface", 1, {20, 10}, kRing, 0.6, QColor(255, 255, 255, 180), kNone, kNone},
    };
    for (const RingCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage afresh = drawn(c, false);
        EXPECT_EQ(drawn(c, true), afresh) << "the picture made";
        EXPECT_EQ(drawn(c, true), afresh) << "the picture kept";
    }
}

// Two rings that differ only in what the key tells apart never share a picture.
TEST(BudgetRingOnGround, KeepsOnePicturePerShareColourAndGround)
{
    const RingCase first{"first", 1, {20, 10}, kRing, 0.3, kSurface, kNone, kNone};
    ASSERT_EQ(drawn(first, true), drawn(first, false));
    RingCase share = first;
    share.name = "share";
    share.share = 0.31;
    RingCase ground = first;
    ground.name = "ground";
    ground.hoverTint = kHover;
    RingCase phase = first;
    phase.name = "phase";
    phase.at = {20.25, 10};
    for (const RingCase& c : {share, ground, phase}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(drawn(c, true), drawn(c, false));
    }
}

}  // namespace budgetComponentsTest
