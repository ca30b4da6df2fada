/*
 * Strokes the rings, half gauges and pills of the budget screens and holds two small widgets, a
 * direction-aware paragraph and the gauge with its figure. Both kinds of arc take their filled
 * length from budgetArcShare, so they treat out-of-range shares alike. A ring is either stroked
 * directly or copied from a cache of finished pictures, and the cached path falls back to direct
 * stroking when its conditions don't hold. The gauge widget takes its value first and then, if
 * wanted, a share to spring from; its paint step asks budgetSpringShare what to draw at that
 * moment.
 */
#include "features/budgets/BudgetComponents.h"

#include "locale/Localize.h"
#include "model/budgets/BudgetLabels.h"
#include "platform/KeptCaches.h"
#include "ui/KitPainter.h"
#include "ui/Motion.h"
#include "ui/Typography.h"
#include "ui/tokens/Budgets.h"

#include <QtCore/QCache>
#include <QtCore/QEvent>
#include <QtCore/QHashFunctions>
#include <QtGui/QPainter>
#include <QtGui/QPaintEngine>
#include <QtGui/QPainterPath>

#include <algorithm>
#include <bit>
#include <cmath>

namespace pennrook::features::budgets {

namespace T = ui::DesignTokens;
using ui::FontWeight;

namespace {

// The stub an empty ring or gauge still shows, as a share of the arc.
constexpr double kBudgetArcStub = T::budgets::budgetArcStub;
constexpr double kBudgetPillFont = T::budgets::budgetPillFont;
constexpr double kBudgetPillSide = T::budgets::budgetPillSide;
constexpr double kBudgetPillTop = T::budgets::budgetPillTop;
constexpr double kBudgetCaptionSize = T::budgets::budgetCaptionSize;

// Callers choose the cap: flat for a ring's closed track, which has no ends, and round where the
// ends of an arc show.
QPen budgetArcPen(const QColor& color, double lineWidth, Qt::PenCapStyle cap)
{
    QPen pen(color, lineWidth, Qt::SolidLine, cap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    return pen;
}

}  // namespace

const ui::AdaptiveColor& paceColor(model::budgets::PaceState pace)
{
    switch (pace) {
    case model::budgets::PaceState::good: return T::positive();
    case model::budgets::PaceState::warning: return T::warning();
    case model::budgets::PaceState::critical: return T::negative();
    }
    return T::positive();
}

double budgetArcShare(double fraction)
{
    // A NaN would pass through the min and max below unchanged and reach the arc's sweep, so it is
    // caught first. Infinity gives the stub too, not a full arc.
    if (!std::isfinite(fraction)) return kBudgetArcStub;
    // With finite input, 1.4 becomes 1.0, while 0 and -0.2 both become the stub.
    return std::max(std::min(fraction, 1.0), kBudgetArcStub);
}

void paintBudgetRing(QPainter& painter, const QRectF& frame, double fraction, const QColor& color, const QColor& track,
                     double lineWidth)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    // The stroke is centred on the frame's outline, so half the line width falls outside `frame`;
    // callers leave room for it.
    painter.setPen(budgetArcPen(track, lineWidth, Qt::FlatCap));
    painter.drawEllipse(frame);
    // Qt's angles run counter-clockwise from 3 o'clock: start at 90° and sweep negative.
    QPainterPath arc;
    // arcTo joins its start to the current point with a line, so the path first moves to 12
    // o'clock. A share of 0.25 then sweeps -90° and ends at 3 o'clock.
    arc.arcMoveTo(frame, 90);
    arc.arcTo(frame, 90, -360 * budgetArcShare(fraction));
    painter.setPen(budgetArcPen(color, lineWidth, Qt::RoundCap));
    painter.drawPath(arc);
    painter.restore();
}

namespace {

// A kept ring: its square on the device (size and sub-pixel position in 64ths of a pixel, the line
// width), its share, colours and ground.
struct KeptRingKey {
    // Whole 64ths compare exactly where doubles might differ in the last bit: 40.5 device pixels
    // are stored as 2592.
    qint64 width, height, phaseX, phaseY, line;
    // The fraction's bit pattern, so that even a NaN share equals itself and finds its picture
    // again.
    quint64 share;
    QRgb color, track;
    std::array<QRgb, 3> ground;
    bool operator==(const KeptRingKey&) const = default;
};

size_t qHash(const KeptRingKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.width, key.height, key.phaseX, key.phaseY, key.line, key.share, key.color, key.track,
                      key.ground[0], key.ground[1], key.ground[2]);
}

// The pictures of the rings last drawn, in kilobytes; a null picture is a ring whose ground is not
// even under it, drawn afresh each time.
struct KeptRings final : platform::KeptQCache<KeptRingKey, QImage> {
    KeptRings() : KeptQCache("budget rings", Follows::look, 4 * 1024) {}
};

QCache<KeptRingKey, QImage>& keptRings() { return platform::KeptCaches::shared().of<KeptRings>().cache(); }

}  // namespace

void paintBudgetRingOnGround(QPainter& painter, const QRectF& frame, double fraction, const QColor& color,
                             const QColor& track, double lineWidth, const BudgetRingGround& ground)
{
    const QTransform device = painter.deviceTransform();
    // Translation and one positive scale for both axes still count as plain, so a tile shrunk
    // evenly keeps its pictures too. Rotation, shear, mirroring or uneven scaling would not fit
    // the single scale used for the line below.
    const bool plain = device.type() <= QTransform::TxScale && device.m11() > 0 && qFuzzyCompare(device.m11(), device.m22());
    if (!plain || painter.opacity() < 1 || painter.compositionMode() != QPainter::CompositionMode_SourceOver
        || !painter.paintEngine() || painter.paintEngine()->type() != QPaintEngine::Raster || frame.isEmpty()) {
        paintBudgetRing(painter, frame, fraction, color, track, lineWidth);
        return;
    }
    const QRectF d = device.mapRect(frame);
    // The line's half width and a pixel of antialiasing on each side.
    const double reach = (lineWidth / 2) * device.m11() + 2;
    // Rounding outwards to whole pixels puts the picture's corner on the device grid, so copying
    // it never resamples.
    const int left = int(std::floor(d.left() - reach)), top = int(std::floor(d.top() - reach));
    const int right = int(std::ceil(d.right() + reach)), bottom = int(std::ceil(d.bottom() + reach));
    constexpr double kSteps = 64;
    // The phase runs from the picture's corner to the ring. With a scale of 1 and a line of 4 the
    // reach is 4: a ring at x 10.25 gets left 6 and phase 4.25 * 64 = 272, and one at 100.25 gets
    // left 96 and the same 272, so both share a picture.
    const KeptRingKey key{qRound64(d.width() * kSteps), qRound64(d.height() * kSteps),
                          qRound64((d.left() - left) * kSteps), qRound64((d.top() - top) * kSteps),
                          qRound64(lineWidth * device.m11() * kSteps), std::bit_cast<quint64>(fraction), color.rgba(),
                          track.rgba(), ground.colors};
    QImage picture;
    if (const QImage* found = keptRings().object(key)) {
        // QImage shares its pixels, so this copy stays valid even if the cache drops its entry.
        picture = *found;
    } else {
        // The ground and the ring as the target gets them, on the same device pixels shifted by
        // whole pixels.
        picture = QImage(right - left, bottom - top, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter p(&picture);
        p.setRenderHints(painter.renderHints());
        // Both shifts are whole numbers, so the sub-pixel position and with it the antialiasing
        // match the target's.
        p.setTransform(device * QTransform::fromTranslate(-left, -top));
        ground.paint(p);
        paintBudgetRing(p, frame, fraction, color, track, lineWidth);
        p.end();
        // A pixel that is not opaque would blend with the target a second time. The null picture
        // is stored as well, so the next repaint goes straight to stroking without this test.
        if (!ui::paint::everyPixelOpaque(picture)) picture = QImage();
        // The cache owns the new image. Its cost is in kilobytes like the cache's limit: 60 by 60
        // pixels of 4 bytes cost 14, and a null picture counts as 1.
        keptRings().insert(key, new QImage(picture), qMax<qsizetype>(1, picture.sizeInBytes() / 1024));
    }
    if (picture.isNull()) {
        paintBudgetRing(painter, frame, fraction, color, track, lineWidth);
        return;
    }
    // Whole device pixels.
    painter.save();
    painter.setWorldTransform(ui::paint::devicePixelTransform(painter, QPointF(left, top)));
    painter.drawImage(QPointF(0, 0), picture);
    painter.restore();
}

GaugeGeometry gaugeGeometry(double size, double lineWidth)
{
    GaugeGeometry g;
    g.radius = (size - lineWidth) / 2;
    g.centre = QPointF(size / 2, lineWidth / 2 + g.radius);
    g.height = lineWidth + g.radius;
    return g;
}

void paintBudgetGauge(QPainter& painter, QPointF origin, double size, double lineWidth, double fraction,
                      const QColor& color, const QColor& track)
{
    const GaugeGeometry g = gaugeGeometry(size, lineWidth);
    const QPointF c = origin + g.centre;
    const QRectF circle(c.x() - g.radius, c.y() - g.radius, 2 * g.radius, 2 * g.radius);
    const auto arc = [&](double share) {
        QPainterPath path;
        path.arcMoveTo(circle, 180);
        path.arcTo(circle, 180, -180 * share);
        return path;
    };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(budgetArcPen(track, lineWidth, Qt::RoundCap));
    painter.drawPath(arc(1.0));
    painter.setPen(budgetArcPen(color, lineWidth, Qt::RoundCap));
    painter.drawPath(arc(budgetArcShare(fraction)));
    painter.restore();
}

double budgetPillHeight(const QString& text)
{
    // Measured in the same font and padding that paintBudgetPill draws with; the three have to
    // change together or the text no longer fits its pill.
    return std::ceil(ui::paint::lineHeight(ui::kitFont(kBudgetPillFont, FontWeight::semibold), text) + 2 * kBudgetPillTop);
}

double budgetPillWidth(const QString& text)
{
    return std::ceil(ui::paint::textWidth(ui::kitFont(kBudgetPillFont, FontWeight::semibold), text) + 2 * kBudgetPillSide);
}

void paintBudgetPill(QPainter& painter, const QRectF& rect, const QString& text, const QColor& color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    ui::paint::fillPath(painter, ui::paint::capsule(rect), ui::withOpacity(color, 0.14));
    ui::paint::drawTextLine(painter, rect.adjusted(kBudgetPillSide, kBudgetPillTop, -kBudgetPillSide, -kBudgetPillTop),
                            text, ui::kitFont(kBudgetPillFont, FontWeight::semibold), color, Qt::AlignCenter);
    painter.restore();
}

// ---- BudgetParagraph

BudgetParagraph::BudgetParagraph(const QString& text, double size, const ui::AdaptiveColor& color, QWidget* parent)
    : ui::ThemedLabel(text, size, FontWeight::regular, color, ui::TextLines::wrapped, parent)
{
    alignToDirection();
}

void BudgetParagraph::changeEvent(QEvent* event)
{
    ui::ThemedLabel::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange) alignToDirection();
}

void BudgetParagraph::alignToDirection()
{
    // AlignAbsolute keeps Qt from mirroring left and right again in a right-to-left layout, since
    // the side is already chosen here.
    setAlignment((isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignTop);
}

// ---- BudgetGaugeView

BudgetGaugeView::BudgetGaugeView(double size, double lineWidth, double figureSize, QWidget* parent)
    : QWidget(parent), m_size(size), m_lineWidth(lineWidth), m_figureSize(figureSize), m_color(T::positive()),
      m_percent(model::budgets::budgetPercentText(0)), m_motion(new ui::Motion(this, T::quickSpring()))
{
    setObjectName(QStringLiteral("budgetGauge"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ui::followTheme(this);
}

void BudgetGaugeView::setValue(double fraction, const ui::AdaptiveColor& color, bool over)
{
    m_fraction = fraction;
    m_color = color;
    m_over = over;
    m_percent = model::budgets::budgetPercentText(fraction);
    setAccessibleName(m_percent + QStringLiteral(" ") + locale::localize(u"budget.spent"));
    update();
}

void BudgetGaugeView::springFrom(double fraction)
{
    // Compares with the share in place, so setValue has to run before this. An unchanged share
    // starts no spring.
    if (fraction == m_fraction) return;
    m_from = fraction;
    m_motion->startWhenShown();
}

// At rest `to` comes back unbounded; the painting functions bound it themselves.
double budgetSpringShare(const ui::Motion& motion, double from, double to)
{
    // Overshoot stays inside the drawable share, as the arc itself is bounded.
    return motion.isRunning() ? ui::blend(budgetArcShare(from), budgetArcShare(to), motion.progress()) : to;
}

QSize BudgetGaugeView::sizeHint() const
{
    return {int(std::ceil(m_size)), int(std::ceil(gaugeGeometry(m_size, m_lineWidth).height))};
}

void BudgetGaugeView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const ui::PaintContext ctx = ui::PaintContext::current(this);
    const QPointF origin((width() - m_size) / 2, 0);
    paintBudgetGauge(painter, origin, m_size, m_lineWidth, budgetSpringShare(*m_motion, m_from, m_fraction), ctx.color(m_color),
                     ctx.color(T::trackFill()));
    // The figure and its caption rest on the gauge's baseline, inside the arc.
    const QFont figure = ui::kitFont(m_figureSize, FontWeight::bold);
    const QFont caption = ui::kitFont(kBudgetCaptionSize);
    const double captionHeight = ui::paint::lineHeight(caption);
    const double figureHeight = ui::paint::lineHeight(figure);
    const GaugeGeometry g = gaugeGeometry(m_size, m_lineWidth);
    const double inner = 2 * (g.radius - m_lineWidth / 2);
    const QRectF captionRect(origin.x() + (m_size - inner) / 2, height() - captionHeight, inner, captionHeight);
    const QRectF figureRect(captionRect.left(), captionRect.top() - figureHeight, inner, figureHeight);
    ui::paint::drawTextLine(painter, figureRect, m_percent, figure, ctx.color(m_over ? T::negative() : T::inkPrimary()),
                            Qt::AlignCenter, 0.6);
    ui::paint::drawTextLine(painter, captionRect, locale::localize(u"budget.spent"), caption,
                            ctx.color(T::inkSecondary()), Qt::AlignCenter);
}

}  // namespace pennrook::features::budgets

#include "moc_BudgetComponents.cpp"
