/*
 * Holds the glass and capsule controls and the menu placement they share. The buttons build on
 * KitButton and draw in layers, background first, then the pressed or hover fill, then the symbol
 * or title. Those with a menu open it from their click through one function, which shortens long
 * titles before it places the menu. The segmented control handles its own mouse and keys: a user's
 * choice goes through write, which moves the selection and then reports it, while a caller's
 * setSelection reports only the change.
 */
#include "ui/controls/GlassControls.h"

#include "ui/PlainText.h"
#include "ui/Symbols.h"
#include "ui/KitPainter.h"
#include "ui/Theme.h"
#include "ui/controls/ItemNavigation.h"
#include "ui/tokens/Kit.h"

#include <QtCore/QVariantAnimation>
#include <QtGui/QFontMetricsF>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMenu>

#include <algorithm>
#include <cmath>

namespace pennrook::ui {

namespace T = DesignTokens;

namespace {


}  // namespace

// Shortens titles wider than the limit, in submenus too, and leaves the whole title in the
// tooltip. It runs at each opening: a title already cut fits the limit and is passed over, so its
// tooltip keeps the full words.
void fitMenuTitles(QMenu* menu)
{
    if (!menu) return;
    const QFontMetricsF metrics(menu->font());
    for (QAction* action : menu->actions()) {
        if (QMenu* sub = action->menu()) fitMenuTitles(sub);
        // Measured and cut as shown, then escaped again, so that the cut never splits an "&&".
        const QString title = shownMnemonicText(action->text());
        if (metrics.horizontalAdvance(title) <= T::pullDown::menuTitleMaxWidth) continue;
        action->setToolTip(plainToolTip(title));
        action->setText(withoutMnemonics(metrics.elidedText(title, Qt::ElideRight, T::pullDown::menuTitleMaxWidth)));
    }
    // QMenu does not show its actions' tooltips unless told to, and without them a cut title could
    // not be read in full.
    menu->setToolTipsVisible(true);
}

// Opens the menu under the anchor, lined up with its leading edge. Without a menu or an anchor
// nothing happens, so a button may be clicked before it has a menu.
void popUpMenuBelow(QMenu* menu, QWidget* anchor)
{
    if (!menu || !anchor) return;
    // Must come before the placing: shorter titles change the menu's width, which the
    // right-to-left position is computed from.
    fitMenuTitles(menu);
    const int below = anchor->height() + int(T::pullDown::menuGap);
    // Right to left, the right edges meet: an anchor 100 wide with a menu 180 wide gives x = -80,
    // so the menu ends at 100.
    const QPoint at = anchor->layoutDirection() == Qt::RightToLeft
                          ? anchor->mapToGlobal(QPoint(anchor->width() - menu->sizeHint().width(), below))
                          : anchor->mapToGlobal(QPoint(0, below));
    // Returns without waiting for a choice, so the loop below works on the open menu.
    menu->popup(at);
    // The menu starts on its first choice however it was opened, so the same keys always pick the
    // same item: Return takes the first, Down moves to the second.
    for (QAction* action : menu->actions())
        if (!action->isSeparator() && action->isEnabled() && action->isVisible()) {
            menu->setActiveAction(action);
            break;
        }
}

// ---- GlassCapsule

GlassCapsule::GlassCapsule(QWidget* parent) : QWidget(parent), m_row(new QHBoxLayout(this))
{
    const int side = int(T::glass::sidePadding);
    m_row->setContentsMargins(side, 0, side, 0);
    m_row->setSpacing(0);
    setFixedHeight(int(T::glass::capsuleHeight));
    // A layout gives the capsule exactly the width its row of widgets and the side padding ask
    // for.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    followTheme(this);
}

void GlassCapsule::addWidget(QWidget* widget) { m_row->addWidget(widget, 0, Qt::AlignVCenter); }

void GlassCapsule::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // A radius of half the height makes the ends full half circles.
    paint::drawGlass(painter, QRectF(rect()), height() / 2.0, PaintContext::current(this));
}

// ---- GlassCircleButton

GlassCircleButton::GlassCircleButton(const QString& systemImage, const QString& label, double size, QWidget* parent)
    : KitButton(parent), m_systemImage(systemImage), m_size(size)
{
    setLabel(label);
    // The size is settled here once, from m_size, which the initialiser list has already set.
    // Inside a constructor this calls this class's own sizeHint, whatever a derived class
    // overrides.
    setFixedSize(sizeHint());
}

QSize GlassCircleButton::sizeHint() const { return {ceilInt(m_size), ceilInt(m_size)}; }

void GlassCircleButton::paintButton(QPainter& painter, const PaintContext& ctx)
{
    const QRectF r = shapeRect();
    paint::drawGlass(painter, r, r.height() / 2, ctx);
    // Interactive glass: it brightens under the pointer and dims when pressed.
    if (isDown()) paint::fillPath(painter, paint::capsule(r), ctx.color(T::overlay07()));
    else if (isHovered()) paint::fillPath(painter, paint::capsule(r), ctx.color(T::hoverFill()));
    // The symbol's size goes through scaledSize while the circle's does not, so the two need not
    // grow together.
    paintSymbolForDirection(painter, r, m_systemImage, scaledSize(m_size * T::glass::circleSymbolScale), FontWeight::semibold,
                            ctx.color(T::inkPrimary()), ctx.direction);
}

// ---- GlassMenuButton

namespace {
constexpr double kGlassMenuDot = T::glassMenu::dotSize;
}  // namespace

GlassMenuButton::GlassMenuButton(const QString& systemImage, const QString& label, QMenu* menu, double size,
                                 QPointF dotInset, QWidget* parent)
    : GlassCircleButton(systemImage, label, size, parent), m_menu(menu), m_dotInset(dotInset)
{
    // The menu is looked up at the click, not when the connection is made.
    connect(this, &QAbstractButton::clicked, this, [this] { popUpMenuBelow(m_menu, this); });
}

void GlassMenuButton::setActive(bool active)
{
    if (m_active == active) return;
    m_active = active;
    update();
}

void GlassMenuButton::paintButton(QPainter& painter, const PaintContext& ctx)
{
    GlassCircleButton::paintButton(painter, ctx);
    if (!m_active) return;
    // The dot is inset from the top trailing corner. On a button 34 wide, a dot of 8 with an inset
    // of 2 starts at x = 24; right to left it starts at 2.
    QRectF dot(width() - kGlassMenuDot - m_dotInset.x(), m_dotInset.y(), kGlassMenuDot, kGlassMenuDot);
    if (ctx.rightToLeft()) dot.moveLeft(m_dotInset.x());
    paint::fillPath(painter, paint::capsule(dot), ctx.accentFill());
}

// ---- CapsuleIconButton

CapsuleIconButton::CapsuleIconButton(const QString& systemImage, const QString& label, QWidget* parent)
    : KitButton(parent), m_systemImage(systemImage)
{
    setLabel(label);
    setFixedSize(sizeHint());
}

QSize CapsuleIconButton::sizeHint() const
{
    const int side = ceilInt(T::capsuleIconButton::side);
    return {side, side};
}

// Being enabled decides the ink and whether a fill is shown, so a change of it needs a repaint.
void CapsuleIconButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange) update();
    KitButton::changeEvent(event);
}

void CapsuleIconButton::paintButton(QPainter& painter, const PaintContext& ctx)
{
    const QRectF r = shapeRect();
    // No glass is drawn here: at rest the symbol stands alone on whatever lies behind the button.
    // A disabled button shows neither fill, even under the pointer.
    if (isEnabled() && isDown()) paint::fillPath(painter, paint::capsule(r), ctx.color(T::overlay07()));
    else if (isEnabled() && isHovered()) paint::fillPath(painter, paint::capsule(r), ctx.color(T::hoverFill()));
    const QColor ink = isEnabled() ? ctx.color(T::inkPrimary())
                                   : withOpacity(ctx.color(T::inkTertiary()), T::capsuleIconButton::disabledOpacity);
    paintSymbolForDirection(painter, r, m_systemImage, scaledSize(T::capsuleIconButton::symbolSize), FontWeight::semibold,
                            ink, ctx.direction);
}

// ---- GlassSegmented

GlassSegmented::GlassSegmented(const QStringList& labels, const QStringList& systemImages, QWidget* parent)
    : QWidget(parent), m_labels(labels), m_systemImages(systemImages), m_slide(new QVariantAnimation(this))
{
    // Focus comes by the Tab key and not by a click, so the focus ring does not appear for mouse
    // users.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
    m_slide->setStartValue(0.0);
    m_slide->setEndValue(1.0);
    connect(m_slide, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    followTheme(this);
    // Painting indexes the images by segment, so a list of another length is dropped and the
    // segments fall back to their text labels.
    if (!m_systemImages.isEmpty() && m_systemImages.size() != m_labels.size()) m_systemImages.clear();
}

// Replaces the words, not the segments: a list of another length is ignored, which keeps the
// selection and the images matched to their segments.
void GlassSegmented::setLabels(const QStringList& labels)
{
    if (labels == m_labels || labels.size() != m_labels.size()) return;
    m_labels = labels;
    updateGeometry();
    update();
}

QList<double> GlassSegmented::segmentWidths() const
{
    QList<double> widths;
    // Every segment is measured in the selected weight, so a segment keeps its width when chosen.
    const QFont font = kitFont(T::segmented::fontSize, FontWeight::semibold);
    for (const QString& label : m_labels)
        widths.append(m_systemImages.isEmpty() ? std::ceil(paint::textWidth(font, label)) + 2 * T::segmented::textPadding
                                               : T::segmented::symbolWidth);
    return widths;
}

QSize GlassSegmented::sizeHint() const
{
    double width = 2 * T::glass::sidePadding;
    for (double w : segmentWidths()) width += w;
    return {ceilInt(width), int(T::glass::capsuleHeight)};
}

// Gives a segment's place inside the capsule, shared by painting, hit testing and the sliding
// highlight. An index out of range gives a null rectangle, which setSelection takes as "nothing to
// slide from".
QRectF GlassSegmented::segmentRect(int index) const
{
    const QList<double> widths = segmentWidths();
    if (index < 0 || index >= widths.size()) return {};
    double x = T::glass::sidePadding;
    for (int i = 0; i < index; ++i) x += widths[i];
    QRectF r(x, T::segmented::inset, widths[index], T::segmented::height);
    // Mirrored within the whole width. With a padding of 4 and widths 60, 80 and 70 the control is
    // 218 wide; segment 1 spans 64 to 144 left to right, and 74 to 154 right to left.
    if (layoutDirection() == Qt::RightToLeft) r.moveLeft(width() - r.right());
    return r;
}

int GlassSegmented::segmentAt(const QPointF& pos) const
{
    return capsuleIndexAt(pos, count(), [this](int i) { return segmentRect(i); });
}

// Moves the selection and announces it. An index out of range clears it to -1, and choosing the
// current segment again does nothing. The highlight slides only from one segment to another, and
// not when motion is reduced.
void GlassSegmented::setSelection(int index)
{
    if (index < 0 || index >= count()) index = -1;
    if (index == m_selection) return;
    // Taken before m_selection changes, as it must be the old segment's place. A slide that is
    // interrupted starts again from that segment's resting place, not from where the highlight had
    // got to.
    m_highlightFrom = segmentRect(m_selection);
    m_selection = index;
    m_slide->stop();
    if (!Theme::shared().reduceMotion() && !m_highlightFrom.isNull() && index >= 0) {
        m_slide->setDuration(DesignTokens::quickEase().durationMs);
        m_slide->setEasingCurve(QEasingCurve::OutCubic);
        m_slide->start();
    }
    update();
    Q_EMIT selectionChanged(index);
}

// The path for a choice made by the user. It reports activated even when the segment was selected
// already, so a listener can react to a repeated choice; selectionChanged, if sent, comes first.
void GlassSegmented::write(int index)
{
    setSelection(index);
    Q_EMIT activated(index);
}

void GlassSegmented::mousePressEvent(QMouseEvent* event)
{
    // Another mouse button stores -1, so its release chooses nothing.
    m_pressed = event->button() == Qt::LeftButton ? segmentAt(event->position()) : -1;
    update();
}

void GlassSegmented::mouseReleaseEvent(QMouseEvent* event)
{
    // Cleared before write sends its signals, so code that runs in answer finds no segment still
    // pressed. The choice counts only if the release lands on the segment that was pressed;
    // sliding off it cancels.
    const int pressed = std::exchange(m_pressed, -1);
    if (pressed >= 0 && segmentAt(event->position()) == pressed) write(pressed);
    update();
}

void GlassSegmented::keyPressEvent(QKeyEvent* event)
{
    // With no segments the upper bound of the clamp below would be -1, under its lower bound,
    // which std::clamp does not allow.
    if (count() == 0) return QWidget::keyPressEvent(event);
    if (const int step = horizontalArrowStep(event->key(), layoutDirection()); step != 0) {
        // With nothing selected either arrow picks the first segment. The ends do not wrap: with
        // three segments, a step forward from 2 gives 3, clamped back to 2, and activated is sent
        // again.
        write(std::clamp(m_selection < 0 ? 0 : m_selection + step, 0, count() - 1));
        return;
    }
    QWidget::keyPressEvent(event);
}

void GlassSegmented::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const PaintContext ctx = PaintContext::current(this);
    paint::drawGlass(painter, QRectF(rect()), height() / 2.0, ctx);
    if (m_selection >= 0) {
        QRectF highlight = segmentRect(m_selection);
        if (m_slide->state() == QAbstractAnimation::Running) {
            const double t = m_slide->currentValue().toDouble();
            // Place and width blend together, since segments differ in width: from left 4, width
            // 60 to left 64, width 80, halfway gives left 34, width 70.
            const QRectF from = m_highlightFrom;
            highlight = QRectF(from.left() + (highlight.left() - from.left()) * t, highlight.top(),
                               from.width() + (highlight.width() - from.width()) * t, highlight.height());
        }
        paint::fillPath(painter, paint::capsule(highlight), ctx.color(T::overlay07()));
    }
    for (int i = 0; i < count(); ++i) {
        const QRectF r = segmentRect(i);
        const bool selected = i == m_selection;
        if (i == m_pressed) paint::fillPath(painter, paint::capsule(r), ctx.color(T::hoverFill()));
        if (m_systemImages.isEmpty()) {
            const QFont font = kitFont(T::segmented::fontSize, selected ? FontWeight::semibold : FontWeight::medium);
            paint::drawTextLine(painter, r, m_labels[i], font, ctx.color(selected ? T::inkPrimary() : T::inkSecondary()),
                                Qt::AlignCenter);
        } else {
            paintSymbolForDirection(painter, r, m_systemImages[i], scaledSize(T::segmented::fontSize), FontWeight::semibold,
                                    selected ? ctx.accentFill() : ctx.color(T::inkPrimary()), ctx.direction);
        }
    }
    if (hasFocus()) paint::drawFocusRing(painter, QRectF(rect()), height() / 2.0, ctx);
}

// ---- PullDownButton (CapsuleMenu and ChipMenu)

PullDownButton::PullDownButton(const QString& title, QMenu* menu, Look look, QWidget* parent)
    : KitButton(parent), m_menu(menu), m_look(look)
{
    setTitle(title);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [this] { popUpMenuBelow(m_menu, this); });
}

void PullDownButton::setTitle(const QString& title)
{
    // A title set again as it is asks for no new layout.
    if (title == m_title && label() == title) return;
    m_title = title;
    setLabel(title);
    updateGeometry();
    update();
}

// Names the titles the button may come to show, so that its width does not jump when one replaces
// another.
void PullDownButton::setReservedTitles(const QStringList& titles)
{
    if (titles == m_reserved) return;
    m_reserved = titles;
    // A negative width marks the measurement as stale; titleRoom takes it again when next asked.
    m_reservedWidth = -1;
    updateGeometry();
    update();
}

double PullDownButton::titleRoom() const
{
    const QFont font = kitFont(m_look.fontSize, FontWeight::semibold);
    // Measured once per font (the text size setting changes it): the layouts ask many times.
    if (m_reservedWidth < 0 || font != m_reservedFont) {
        m_reservedFont = font;
        m_reservedWidth = 0;
        for (const QString& title : m_reserved) m_reservedWidth = std::max(m_reservedWidth, paint::textWidth(font, title));
    }
    // The current title counts even if it is not among the reserved ones. With 60 and 90 reserved,
    // a title of 70 gets 90 and a title of 110 gets 110. Only the reserved part is cached, so
    // setTitle need not reset it.
    return std::max(m_reservedWidth, paint::textWidth(font, m_title));
}

QSize PullDownButton::sizeHint() const
{
    const double chevron = symbolBoxSize(scaledSize(m_look.chevronSize));
    return {ceilInt(2 * m_look.sidePadding + titleRoom() + T::pullDown::chevronSpacing + chevron), int(m_look.height)};
}

// Draws the capsule, then the title with the chevron on its trailing side. Hover shows on the
// glass look only, the pressed fill on both.
void PullDownButton::paintButton(QPainter& painter, const PaintContext& ctx)
{
    const QRectF r = shapeRect();
    if (m_look.glass) paint::drawGlass(painter, r, r.height() / 2, ctx);
    else paint::fillPath(painter, paint::capsule(r), ctx.color(T::trackFill()));
    if (isDown()) paint::fillPath(painter, paint::capsule(r), ctx.color(T::overlay07()));
    else if (isHovered() && m_look.glass) paint::fillPath(painter, paint::capsule(r), ctx.color(T::hoverFill()));
    const QFont font = kitFont(m_look.fontSize, FontWeight::semibold);
    const double chevron = symbolBoxSize(scaledSize(m_look.chevronSize));
    QRectF content = r.adjusted(m_look.sidePadding, 0, -m_look.sidePadding, 0);
    if (!m_reserved.isEmpty()) {
        // The title and its chevron in the middle of the room kept for the widest title.
        const double used = paint::textWidth(font, m_title) + T::pullDown::chevronSpacing + chevron;
        // With 120 of room and 90 used, 15 is taken off each side. When the content is wider than
        // the room, spare stays at 0 and the rectangle is not stretched outwards.
        const double spare = std::max(0.0, content.width() - used);
        content.adjust(spare / 2, 0, -spare / 2, 0);
    }
    const QColor ink = ctx.color(T::inkPrimary());
    QRectF textRect(content.left(), content.top(), content.width() - chevron - T::pullDown::chevronSpacing,
                    content.height());
    QRectF chevronRect(content.right() - chevron, content.center().y() - chevron / 2, chevron, chevron);
    // Right to left the two swap ends, and the gap between them is kept because neither changes
    // width.
    if (ctx.rightToLeft()) {
        textRect.moveRight(content.right());
        chevronRect.moveLeft(content.left());
    }
    paint::drawTextLine(painter, textRect, m_title, font, ink, Qt::AlignVCenter | Qt::AlignLeading);
    paintSymbol(painter, chevronRect, QStringLiteral("chevron.down"), scaledSize(m_look.chevronSize), FontWeight::bold, ink);
}

// ---- PNCapsuleButton

QColor PNCapsuleButtonStyle::foreground(const PaintContext& ctx) const
{
    switch (kind) {
    // Ink on the page turned round: the text takes the page's colour and the capsule the ink's.
    case Kind::primary: return ctx.color(T::pageBackground());
    case Kind::secondary: return ctx.color(T::inkPrimary());
    case Kind::accent: return ctx.accentInkColor();
    case Kind::onCard: return ctx.color(T::onCardInk());
    case Kind::onCardDim: return ctx.color(T::onCardDimInk());
    case Kind::destructive: return ctx.color(T::negative());
    }
    return ctx.color(T::inkPrimary());
}

QColor PNCapsuleButtonStyle::background(const PaintContext& ctx) const
{
    switch (kind) {
    case Kind::primary: return ctx.color(T::inkPrimary());
    case Kind::secondary: return ctx.color(T::controlFill());
    case Kind::accent: return ctx.accentFill();
    case Kind::onCard: return ctx.color(T::onCardFill());
    case Kind::onCardDim: return ctx.color(T::onCardDimFill());
    // The same colour as the text, made faint, so the title stays readable on it.
    case Kind::destructive: return withOpacity(ctx.color(T::negative()), T::capsuleButton::destructiveFillOpacity);
    }
    return ctx.color(T::controlFill());
}

PNCapsuleButton::PNCapsuleButton(const QString& title, PNCapsuleButtonStyle style, QWidget* parent)
    : KitButton(parent), m_style(style)
{
    setTitle(title);
    // Storing the style in the initialiser list is not enough: this call also sets the size policy
    // and the fixed height that go with it.
    setButtonStyle(style);
}

void PNCapsuleButton::setTitle(const QString& title)
{
    setPlainText(title);
    setLabel(title);
    updateGeometry();
    update();
}

void PNCapsuleButton::setSystemImage(const QString& systemImage)
{
    m_systemImage = systemImage;
    updateGeometry();
    update();
}

void PNCapsuleButton::setButtonStyle(PNCapsuleButtonStyle style)
{
    m_style = style;
    // A style that fills the width lets the layout stretch the button; the others stay at the
    // width of their size hint.
    setSizePolicy(style.fillsWidth ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedHeight(int(style.height()));
    updateGeometry();
    update();
}

QSize PNCapsuleButton::sizeHint() const
{
    const double size = scaledSize(m_style.fontSize());
    double content = paint::textWidth(kitFont(m_style.fontSize(), FontWeight::semibold), text());
    if (!m_systemImage.isEmpty()) content += symbolBoxSize(size) + T::capsuleButton::symbolSpacing;
    return {ceilInt(content + 2 * m_style.sidePadding()), int(m_style.height())};
}

QSize PNCapsuleButton::minimumSizeHint() const
{
    // Down to the smallest share of the title before it is cut.
    const QSize ideal = sizeHint();
    const double padding = 2 * m_style.sidePadding();
    // The padding is kept and the rest scaled: an ideal width of 120 with 40 of padding and a
    // scale of 0.8 gives 40 + 64 = 104.
    return {ceilInt(padding + (ideal.width() - padding) * T::capsuleButton::minimumScale), ideal.height()};
}

void PNCapsuleButton::paintButton(QPainter& painter, const PaintContext& ctx)
{
    // Applies to everything drawn below, so the capsule, symbol and title dim together.
    painter.setOpacity(isDown() ? T::capsuleButton::pressedOpacity : 1.0);
    const QRectF r = shapeRect();
    paint::fillPath(painter, paint::capsule(r), m_style.background(ctx));
    const QColor ink = m_style.foreground(ctx);
    const double size = scaledSize(m_style.fontSize());
    const QFont font = kitFont(m_style.fontSize(), FontWeight::semibold);
    const QRectF content = r.adjusted(m_style.sidePadding(), 0, -m_style.sidePadding(), 0);
    const double symbol = m_systemImage.isEmpty() ? 0 : symbolBoxSize(size) + T::capsuleButton::symbolSpacing;
    // Used here for measuring only, to find how wide the title will be once shrunk. The drawing at
    // the end takes the unshrunk font with the same smallest scale and fits it itself.
    const QFont fitted = fittedFont(font, text(), content.width() - symbol, T::capsuleButton::minimumScale);
    const double labelWidth = std::min(content.width(), paint::textWidth(fitted, text()) + symbol);
    // Symbol and title are centred as one group. In 100 of room, a title of 50 and a symbol of 20
    // with its gap make 70, so the group starts 15 in and the title 35 in.
    QRectF label(content.center().x() - labelWidth / 2, content.top(), labelWidth, content.height());
    if (!m_systemImage.isEmpty()) {
        QRectF icon(label.left(), label.center().y() - symbolBoxSize(size) / 2, symbolBoxSize(size), symbolBoxSize(size));
        if (ctx.rightToLeft()) icon.moveRight(label.right());
        paintSymbolForDirection(painter, icon, m_systemImage, size, FontWeight::semibold, ink, ctx.direction);
        // Takes the symbol and its gap off the side where the symbol stands, which leaves the
        // title its own part of the group.
        label = ctx.rightToLeft() ? label.adjusted(0, 0, -symbol, 0) : label.adjusted(symbol, 0, 0, 0);
    }
    paint::drawTextLine(painter, label, text(), font, ink, Qt::AlignCenter, T::capsuleButton::minimumScale);
}

}  // namespace pennrook::ui

#include "moc_GlassControls.cpp"
