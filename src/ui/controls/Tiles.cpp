/*
 * Paints and sizes the kit's small panels, bars, pills and headings. Colours are kept as tokens
 * and resolved from a PaintContext at each paint, so no widget here holds a finished colour that
 * could outlive a theme change; each constructor also hands its widget to followTheme. Tile and
 * TileList leave the placing of their children to a QVBoxLayout, while SectionHeading computes its
 * control's geometry itself. Where a setter changes what a size hint is computed from, it calls
 * updateGeometry as well as update, because a repaint alone would leave the old size in the
 * layout.
 */
#include "ui/controls/Tiles.h"

#include "ui/Motion.h"
#include "ui/Surface.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"
#include "ui/tokens/Kit.h"

#include <QtCore/QEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

namespace pennrook::ui {

namespace T = DesignTokens;

// ---- PNDivider

PNDivider::PNDivider(double inset, double trailingInset, QWidget* parent)
    : QWidget(parent), m_inset(inset), m_trailingInset(trailingInset)
{
    setFixedHeight(T::dividerLine::thickness);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    followTheme(this);
}

void PNDivider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const PaintContext ctx = PaintContext::current(this);
    // In a 300 wide divider with insets 16 and 0 the line runs from 16 to 300. Right to left, only
    // its start moves, to the trailing inset, so it runs from 0 to 284 and the larger gap stays at
    // the leading edge.
    QRectF line(m_inset, 0, width() - m_inset - m_trailingInset, 1);
    if (ctx.rightToLeft()) line.moveLeft(m_trailingInset);
    painter.fillRect(line, ctx.color(T::divider()));
}

// ---- Tile

Tile::Tile(QWidget* content, double padding, double cornerRadius, bool fill, QWidget* parent)
    : QWidget(parent), m_layout(new QVBoxLayout(this)), m_radius(cornerRadius), m_fill(fill)
{
    // Layout margins are whole pixels, so a fractional padding is rounded once and used alike on
    // all four sides.
    const int p = qRound(padding);
    m_layout->setContentsMargins(p, p, p, p);
    setSizePolicy(QSizePolicy::Expanding, fill ? QSizePolicy::Expanding : QSizePolicy::Preferred);
    if (content) setContent(content);
    followTheme(this);
}

void Tile::setContent(QWidget* content)
{
    // The old content leaves the layout now but is destroyed only once control is back in the
    // event loop, so a signal handler of that content may still be running while it is replaced. A
    // content destroyed elsewhere has already reset the QPointer, and this step is skipped.
    if (m_content) {
        m_layout->removeWidget(m_content);
        m_content->deleteLater();
    }
    m_content = content;
    // No horizontal alignment: an aligned item gets its size hint's width, while the layout
    // measures its height at the tile's width, and a text that wraps then runs out of room.
    m_layout->addWidget(content, m_fill ? 1 : 0, m_fill ? Qt::AlignTop : Qt::Alignment{});
    if (m_fill) m_layout->addStretch(0);
}

void Tile::paintEvent(QPaintEvent*)
{
    ui::paintSurface(*this, m_radius, T::surface());
}

// ---- TileList

TileList::TileList(double inset, QWidget* parent) : QWidget(parent), m_layout(new QVBoxLayout(this)), m_inset(inset)
{
    // There is no side margin: rows reach both edges of the panel, and only the dividers are
    // inset.
    m_layout->setContentsMargins(0, T::spacing::xs, 0, T::spacing::xs);
    m_layout->setSpacing(0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    followTheme(this);
}

void TileList::addRow(QWidget* row)
{
    // The divider goes in ahead of the new row and not behind it, so the last row never has one
    // below: three rows give row, divider, row, divider, row.
    if (!m_rows.isEmpty()) {
        auto* divider = new PNDivider(m_inset, m_inset, this);
        m_layout->addWidget(divider);
        m_dividers.append(divider);
    }
    m_layout->addWidget(row);
    m_rows.append(row);
}

void TileList::clear()
{
    // The lists are emptied at once although the widgets live until the event loop deletes them,
    // so the next addRow counts as the first and adds no divider. The null check covers rows that
    // were destroyed elsewhere, whose pointers stay in the list until this point.
    for (const auto& w : m_rows + m_dividers)
        if (w) w->deleteLater();
    m_rows.clear();
    m_dividers.clear();
}

void TileList::paintEvent(QPaintEvent*)
{
    ui::paintSurface(*this, T::surfaceCard::radius, T::surface());
}

// ---- IconTile

IconTile::IconTile(const QString& systemImage, const AdaptiveColor& color, double size, double cornerRadius,
                   QWidget* parent)
    : QWidget(parent), m_systemImage(systemImage), m_color(color), m_size(size), m_radius(cornerRadius)
{
    // m_size is already set by the initialiser list, which this call needs. In a constructor the
    // virtual call resolves to this class's own sizeHint, so a subclass's override would not be
    // used here.
    setFixedSize(sizeHint());
    followTheme(this);
}

void IconTile::setSymbol(const QString& systemImage, const AdaptiveColor& color)
{
    m_systemImage = systemImage;
    m_color = color;
    // The tile's size depends on m_size alone, so a new symbol needs a repaint but no new layout.
    update();
}

// Rounded up so the painted square fits: a side of 36.5 gives a 37 pixel widget, with the square
// still drawn 36.5 wide from the top left corner.
QSize IconTile::sizeHint() const { return {int(std::ceil(m_size)), int(std::ceil(m_size))}; }

void IconTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const PaintContext ctx = PaintContext::current(this);
    paintTile(painter, QRectF(0, 0, m_size, m_size), m_systemImage, ctx.color(m_color), m_radius, ctx.direction);
}

void IconTile::paintTile(QPainter& painter, const QRectF& rect, const QString& systemImage, const QColor& color,
                         double cornerRadius, Qt::LayoutDirection direction)
{
    paint::fillRounded(painter, rect, cornerRadius, withOpacity(color, T::iconTile::tintOpacity));
    // The symbol is sized from the width of the rect and not from a widget, so a tile drawn by
    // another view at its own size keeps the same proportions. The direction is a parameter for
    // the same reason.
    paintSymbolForDirection(painter, rect, systemImage, scaledSize(rect.width() * T::iconTile::symbolShare), FontWeight::semibold, color,
                            direction);
}

// ---- StatusPill

StatusPill::StatusPill(const QString& text, const AdaptiveColor& color, QWidget* parent)
    : QWidget(parent), m_text(text), m_color(color)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(text);
    followTheme(this);
}

void StatusPill::setText(const QString& text)
{
    m_text = text;
    setAccessibleName(text);
    // The size policy is Fixed, so the pill gets exactly its hint; without this call a longer text
    // would be drawn in the old text's width.
    updateGeometry();
    update();
}

QSize StatusPill::sizeHint() const
{
    // The font and paddings here must match those in paintEvent, which takes the same paddings off
    // again to place the text. Rounding up keeps a fraction of a pixel from being lost to the
    // text.
    const QFont font = kitFont(T::statusPill::textSize, FontWeight::semibold);
    return {int(std::ceil(paint::textWidth(font, m_text) + 2 * T::statusPill::sidePadding)),
            int(std::ceil(paint::lineHeight(font, m_text) + 2 * T::statusPill::verticalPadding))};
}

void StatusPill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const PaintContext ctx = PaintContext::current(this);
    const QColor color = ctx.color(m_color);
    paint::fillPath(painter, paint::capsule(QRectF(rect())), withOpacity(color, T::statusPill::tintOpacity));
    paint::drawTextLine(painter, QRectF(rect()).adjusted(T::statusPill::sidePadding, T::statusPill::verticalPadding,
                                                     -T::statusPill::sidePadding, -T::statusPill::verticalPadding),
                        m_text, kitFont(T::statusPill::textSize, FontWeight::semibold),
                        color, Qt::AlignCenter);
}

// ---- LineBar

LineBar::LineBar(double fraction, const AdaptiveColor& color, double height, QWidget* parent)
    : QWidget(parent), m_fraction(fraction), m_color(color), m_height(height)
{
    setFixedHeight(int(std::ceil(height)));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    followTheme(this);
}

void LineBar::setFraction(double fraction)
{
    // A running glide is ended first, since drawnFraction would otherwise go on blending from
    // m_from and the new value would not show at once.
    if (m_motion) m_motion->finish();
    m_fraction = fraction;
    update();
}

void LineBar::moveToFraction(double fraction)
{
    if (fraction == m_fraction) return;
    // Taken before m_fraction changes, because drawnFraction reads both. If a glide from 0.2 to
    // 0.8 is drawn at 0.5 when a move to 0.3 arrives, the bar turns round at 0.5 instead of
    // jumping. fraction() reports the new target from the start of the glide.
    m_from = drawnFraction();
    m_fraction = fraction;
    if (!m_motion) m_motion = new Motion(this, DesignTokens::numericRoll());
    m_motion->start();
}

double LineBar::drawnFraction() const
{
    return m_motion && m_motion->isRunning() ? blend(m_from, m_fraction, m_motion->progress()) : m_fraction;
}

void LineBar::setColor(const AdaptiveColor& color)
{
    if (m_color == color) return;
    m_color = color;
    update();
}

// For a track 200 wide and 6 high, 0.5 gives 100 and 1.4 is held at 200. A fraction of 0.01 would
// give 2 and is raised to 6, the width at which the capsule is a circle; zero and negative
// fractions give 6 too.
double LineBar::filledWidth(double fraction, double width, double height)
{
    double w = 0;
    // NaN compares false both ways: it lands on 0 here, as a fraction of nothing.
    if (fraction > 1) w = width;
    else if (fraction > 0) w = fraction * width;
    return std::max(height, w);
}

QSize LineBar::sizeHint() const { return {T::lineBar::naturalWidth, int(std::ceil(m_height))}; }

void LineBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const PaintContext ctx = PaintContext::current(this);
    const QRectF track(0, 0, width(), m_height);
    paint::fillPath(painter, paint::capsule(track), ctx.color(T::chipFill()));
    QRectF filled(0, 0, filledWidth(drawnFraction(), width(), m_height), m_height);
    // moveRight keeps the width and shifts the whole filled part, so in a right-to-left interface
    // it grows from the right end of the track.
    if (ctx.rightToLeft()) filled.moveRight(track.right());
    paint::fillPath(painter, paint::capsule(filled), ctx.color(m_color));
}

// ---- SectionHeading

SectionHeading::SectionHeading(const QString& title, QWidget* trailing, QWidget* parent)
    : QWidget(parent), m_title(title), m_trailing(trailing)
{
    if (trailing) {
        trailing->setParent(this);
        // The trailing controls are placed by hand, not by a layout: when what they show changes
        // their size (a chip that learns its text later), they are measured and placed again.
        trailing->installEventFilter(this);
    }
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(title);
    followTheme(this);
}

void SectionHeading::setTitle(const QString& title)
{
    m_title = title;
    setAccessibleName(title);
    updateGeometry();
    // A new title can change between side by side and stacked while the heading keeps its size. No
    // resize event comes then, so the control is placed here directly.
    place();
    update();
}

double SectionHeading::titleWidth() const { return std::ceil(paint::textWidth(kitFont(T::sectionHeading::titleSize, FontWeight::semibold), m_title)); }

double SectionHeading::titleHeight() const { return std::ceil(paint::lineHeight(kitFont(T::sectionHeading::titleSize, FontWeight::semibold))); }

// With a title 180 wide, a gap of 12 and a control 100 wide, 292 is the narrowest width that still
// fits; at 291 the control goes below. Height, placing and painting all rest on this one test, so
// they agree on the arrangement. m_trailing turns null if the control is destroyed elsewhere, and
// the title is then measured alone.
bool SectionHeading::fitsSideBySide(int width) const
{
    if (!m_trailing) return titleWidth() <= width;
    return titleWidth() + T::sectionHeading::gap + m_trailing->sizeHint().width() <= width;
}

QSize SectionHeading::sizeHint() const
{
    const QSize t = m_trailing ? m_trailing->sizeHint() : QSize(0, 0);
    return {int(titleWidth() + (m_trailing ? T::sectionHeading::gap + t.width() : 0)), int(std::max<double>(titleHeight(), t.height()))};
}

QSize SectionHeading::minimumSizeHint() const
{
    const QSize t = m_trailing ? m_trailing->sizeHint() : QSize(0, 0);
    // The narrowest usable form is the stacked one, so the wider of title and control counts, not
    // their sum. The height covers the title only; what stacking adds comes from heightForWidth.
    return {int(std::max<double>(titleWidth(), t.width())), int(titleHeight())};
}

int SectionHeading::heightForWidth(int width) const
{
    const QSize t = m_trailing ? m_trailing->sizeHint() : QSize(0, 0);
    if (fitsSideBySide(width)) return int(std::max<double>(titleHeight(), t.height()));
    return int(titleHeight() + T::sectionHeading::stackedGap + t.height());
}

void SectionHeading::resizeEvent(QResizeEvent*) { place(); }

bool SectionHeading::eventFilter(QObject* watched, QEvent* event)
{
    // Qt sends this event to the control when the control's own layout is invalidated. It is only
    // observed: the base class's result is returned, so the control still handles it.
    if (watched == m_trailing && event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        place();
    }
    return QWidget::eventFilter(watched, event);
}

void SectionHeading::place()
{
    if (!m_trailing) return;
    const QSize t = m_trailing->sizeHint();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // In a heading 400 wide, a control 100 wide sits at x 300 side by side and at 0 when stacked;
    // right to left the two positions swap. Side by side it is centred in the height, stacked it
    // starts below the title and its gap.
    QRect r;
    if (isStacked()) r = QRect(rtl ? width() - t.width() : 0, int(titleHeight() + T::sectionHeading::stackedGap), t.width(), t.height());
    else r = QRect(rtl ? 0 : width() - t.width(), (height() - t.height()) / 2, t.width(), t.height());
    m_trailing->setGeometry(r);
}

void SectionHeading::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const PaintContext ctx = PaintContext::current(this);
    const double h = titleHeight();
    // The title is centred only beside a control; stacked or alone it starts at the top. The
    // stacked case uses the same test as place, so title and control do not overlap.
    const double top = isStacked() || !m_trailing ? 0 : (height() - h) / 2;
    QRectF titleRect(0, top, std::min<double>(titleWidth(), width()), h);
    if (ctx.rightToLeft()) titleRect.moveRight(width());
    paint::drawTextLine(painter, titleRect, m_title, kitFont(T::sectionHeading::titleSize, FontWeight::semibold), ctx.color(T::inkPrimary()),
                        Qt::AlignLeading | Qt::AlignVCenter);
}

}  // namespace pennrook::ui

#include "moc_Tiles.cpp"
