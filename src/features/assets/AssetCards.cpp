/*
 * Paints the cards of holdings and the small widgets in them, and turns mouse and key input into
 * signals. AssetCardBase handles hover, press and the rounded hit shape, and its paintEvent calls
 * the subclass's paintCard; shownHeight() tells a card in a stack how much of it lies uncovered.
 * The value and pick cards paint their headers themselves and keep a layout below for child
 * widgets. Their setFields compares new content with old before storing it, rearranges where the
 * structure changed, and ends in settleChange. Positions are worked out from the left and mirrored
 * for right-to-left pages.
 */
#include "features/assets/AssetCards.h"

#include "ui/controls/KeyboardReach.h"
#include "ui/Lane.h"
#include "ui/Theme.h"
#include "ui/controls/GlassControls.h"
#include "ui/tokens/Assets.h"

#include <QtGui/QContextMenuEvent>
#include <QtGui/QLinearGradient>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features {

using namespace pennrook::ui;

namespace {

namespace assetCardsMetrics = ui::DesignTokens::assetCards;

QColor quietWhite() { return withOpacity(Qt::white, assetCardsMetrics::quietInk); }

// A rectangle laid out from the left, placed from the right in right-to-left pages.
QRectF assetCardsPlaced(const QRectF& r, double width, bool rtl) { return mirroredIn(r, QRectF(0, 0, width, 0), rtl); }

// Wraps the text in a left-to-right isolate, so a figure such as "+2.5%" keeps its sign in front
// inside right-to-left text.
QString assetCardsIsolated(const QString& text) { return QChar(0x2066) + text + QChar(0x2069); }

}  // namespace

// ---- Pill, figures, note -------------------------------------------------------------------------

AssetGainPill::AssetGainPill(const QString& text, bool up, QWidget* parent) : QWidget(parent), m_text(text), m_up(up)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(text);
}

// Static, so a value card can reserve room for a pill without making a widget. It measures the
// isolated text, the same string that paintPill draws; a text 50 wide with a side of 8 makes a
// pill 66 wide.
QSizeF AssetGainPill::sizeFor(const QString& text)
{
    using namespace assetCardsMetrics;
    const QFont font = kitFont(pillTextSize, FontWeight::semibold);
    const QString shown = assetCardsIsolated(text);
    return {paint::textWidth(font, shown) + 2 * pillSide, scaledSize(pillHeight) + paint::heightBeyondLine(font, shown)};
}

QSize AssetGainPill::sizeHint() const
{
    const QSizeF s = sizeFor(m_text);
    return {ceilInt(s.width()), ceilInt(s.height())};
}

// Shared by the widget and the value card, which passes the painter it is drawing itself with;
// save and restore keep the render hint from reaching what is drawn next.
void AssetGainPill::paintPill(QPainter& painter, const QRectF& rect, const QString& text, bool up)
{
    using namespace assetCardsMetrics;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    paint::fillPath(painter, paint::capsule(rect), withOpacity(Qt::black, pillFillOpacity));
    // The light variant is taken in both themes, so the ink of a pill doesn't change with the page
    // around the card.
    const QColor ink = (up ? DesignTokens::onCardGainInk() : DesignTokens::onCardLossInk()).light;
    paint::drawTextLine(painter, rect.adjusted(pillSide, 0, -pillSide, 0), assetCardsIsolated(text),
                        kitFont(pillTextSize, FontWeight::semibold), ink, Qt::AlignCenter);
    painter.restore();
}

void AssetGainPill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintPill(painter, QRectF(rect()), m_text, m_up);
}

// The figures are painted and not made of labels, so assistive tools get them through the
// accessible name: ("Units", "3") and ("Price", "5") become "Units: 3, Price: 5".
AssetCardStats::AssetCardStats(QList<Item> items, QWidget* parent) : QWidget(parent), m_items(std::move(items))
{
    QStringList spoken;
    for (const Item& i : m_items) spoken.append(i.first + QStringLiteral(": ") + i.second);
    setAccessibleName(spoken.join(QStringLiteral(", ")));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// A figure is as wide as the wider of its label and value, with spacing between figures but not
// before the first: widths of 40 and 60, then 50 and 30, with a spacing of 12 make 60 + 12 + 50 =
// 122.
QSize AssetCardStats::sizeHint() const
{
    using namespace assetCardsMetrics;
    const QFont label = kitFont(statsLabelSize);
    const QFont value = kitFont(statsValueSize, FontWeight::semibold);
    double w = 0;
    for (qsizetype i = 0; i < m_items.size(); ++i)
        w += (i ? statsSpacing : 0)
             + std::max(paint::textWidth(label, m_items[i].first), paint::textWidth(value, m_items[i].second));
    return {ceilInt(w), ceilInt(paint::lineHeight(label) + statsGap + paint::lineHeight(value))};
}

// A minimum width of zero lets a narrow card squeeze the row; paintEvent then limits what doesn't
// fit.
QSize AssetCardStats::minimumSizeHint() const { return {0, sizeHint().height()}; }

void AssetCardStats::paintEvent(QPaintEvent*)
{
    using namespace assetCardsMetrics;
    QPainter painter(this);
    const QFont label = kitFont(statsLabelSize);
    const QFont value = kitFont(statsValueSize, FontWeight::semibold);
    const double labelHeight = paint::lineHeight(label);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    double x = 0;
    for (const Item& item : m_items) {
        if (x >= width()) break;
        const double natural = std::max(paint::textWidth(label, item.first), paint::textWidth(value, item.second));
        // A figure that fits in part gets what is left of the width: in a width of 100, figures of
        // 60 and 50 with a spacing of 12 put the second at 72, with 28 to draw in.
        const double w = std::min(natural, width() - x);
        paint::drawTextLine(painter, assetCardsPlaced(QRectF(x, 0, w, labelHeight), width(), rtl), item.first, label,
                            quietWhite(), Qt::AlignLeading | Qt::AlignVCenter);
        paint::drawTextLine(painter,
                            assetCardsPlaced(QRectF(x, labelHeight + statsGap, w, paint::lineHeight(value)), width(), rtl),
                            item.second, value, Qt::white, Qt::AlignLeading | Qt::AlignVCenter, statsValueMinScale);
        // Moves on by the natural width and not the limited one, so x passes the edge after a cut
        // figure and the loop ends.
        x += natural + statsSpacing;
    }
}

AssetCardNote::AssetCardNote(const QString& text, QWidget* parent) : QWidget(parent), m_text(text)
{
    setAccessibleName(text);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize AssetCardNote::sizeHint() const
{
    const QFont font = kitFont(assetCardsMetrics::noteSize);
    return {ceilInt(paint::textWidth(font, m_text)), ceilInt(paint::lineHeight(font, m_text))};
}

QSize AssetCardNote::minimumSizeHint() const { return {0, sizeHint().height()}; }

void AssetCardNote::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint::drawTextLine(painter, QRectF(rect()), m_text, kitFont(assetCardsMetrics::noteSize), quietWhite(),
                        Qt::AlignLeading | Qt::AlignVCenter);
}

// ---- Shared card behaviour -----------------------------------------------------------------------

AssetCardBase::AssetCardBase(QWidget* parent) : QWidget(parent)
{
    followTheme(this);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The keys open a card as a click does; the ring goes round what shows of it in a stack.
    KeyboardReach* reach = KeyboardReach::install(this, [this] { Q_EMIT clicked(); }, assetCardsMetrics::cornerRadius);
    reach->setRing([this] { return QRectF(0, 0, width(), shownHeight()); });
}

// Tests against the rounded shape that is painted, so the cut-off corners of the widget's
// rectangle count as outside for clicks and menus.
bool AssetCardBase::insideCard(const QPoint& pos) const
{
    return paint::continuousRect(QRectF(rect()), assetCardsMetrics::cornerRadius).contains(QPointF(pos));
}

void AssetCardBase::enterEvent(QEnterEvent*)
{
    m_hovering = true;
    update();
}

// Drops the press too, so a release that arrives after the pointer has left gives no click.
void AssetCardBase::leaveEvent(QEvent*)
{
    m_hovering = false;
    m_pressed = false;
    update();
}

// An ignored press travels on to the parent widget, so one on a cut corner or with another button
// isn't swallowed by the card.
void AssetCardBase::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !insideCard(event->position().toPoint())) {
        event->ignore();
        return;
    }
    m_pressed = true;
    update();
}

// A click needs a left press that began on the card and a left release inside it. The press is
// cleared whichever button comes up, so letting go of the right button midway cancels it. The
// signal comes last, since its handler may give the card new fields or retire it.
void AssetCardBase::mouseReleaseEvent(QMouseEvent* event)
{
    const bool was = m_pressed;
    m_pressed = false;
    update();
    if (was && event->button() == Qt::LeftButton && insideCard(event->position().toPoint())) Q_EMIT clicked();
}

void AssetCardBase::contextMenuEvent(QContextMenuEvent* event)
{
    if (!insideCard(event->pos())) return;
    Q_EMIT menuRequested(event->globalPos());
}

// The opacity is set before paintCard, so a press fades the face and the header as well as the
// hover wash. A pressed value card then lets what lies beneath show through, which is why
// isOpaqueBetweenCorners() turns false for it.
void AssetCardBase::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_pressed) painter.setOpacity(assetCardsMetrics::pressedOpacity);
    paintCard(painter, PaintContext::current(this));
    if (m_hovering)
        paint::fillPath(painter, paint::continuousRect(QRectF(rect()), assetCardsMetrics::cornerRadius),
                        withOpacity(Qt::white, assetCardsMetrics::hoverWash));
}

// Measures from the card's top down to where a card raised over it hides the rest. With a corner
// radius of 20, a card at y 0 and 200 high, under an equally large one at y 60, shows 60 + 40 =
// 100. The result goes to the face painting and the focus ring; with no covering card it is the
// full height.
double AssetCardBase::shownHeight() const
{
    const QWidget* holder = parentWidget();
    if (!holder) return height();
    // The corners of a card over this one let it show through; past them, down to its other
    // corners, the card is opaque wherever it is. Twice the corner radius is past a corner's reach.
    const int corner = int(std::ceil(2 * assetCardsMetrics::cornerRadius));
    const QRect own = geometry();
    int shown = own.height();
    const QObjectList& siblings = holder->children();
    // Those raised over this card, which are drawn after it whenever it is (if drawn at all the
    // same way: not hidden, and shown or not as this card is).
    for (qsizetype i = siblings.indexOf(const_cast<AssetCardBase*>(this)) + 1; i > 0 && i < siblings.size(); ++i) {
        const auto* over = qobject_cast<const AssetCardBase*>(siblings[i]);
        // A sibling that isn't a card, is hidden, carries an effect or isn't opaque can't be
        // relied on to cover this one. Passing it over makes the result larger at worst, which
        // costs some painting but leaves no gap.
        if (!over || over->isHidden() || over->testAttribute(Qt::WA_WState_Visible) != testAttribute(Qt::WA_WState_Visible)
            || over->graphicsEffect() || !over->isOpaqueBetweenCorners())
            continue;
        const QRect r = over->geometry();
        // The other card has to reach at least as far on both sides, and its opaque middle has to
        // reach this card's bottom; if it ended higher, a strip of this card would show below it.
        if (r.left() > own.left() || r.right() < own.right() || r.bottom() - corner < own.bottom()) continue;
        // Several cards may cover this one. The highest edge wins, and the result doesn't go below
        // zero.
        shown = std::min(shown, std::max(0, r.top() + corner - own.top()));
    }
    return shown;
}

// ---- Value card ----------------------------------------------------------------------------------

bool AssetValueCard::isOpaqueBetweenCorners() const { return !isPressed() && !m_fields.face.wallet; }

// The common end of setFields in both card types. An unchanged name isn't set again, and a
// relayout brings a repaint with it even when the look stayed the same.
void AssetCardBase::settleChange(const QString& name, bool relayout, bool repaint)
{
    if (name != accessibleName()) setAccessibleName(name);
    if (relayout) updateGeometry();
    if (repaint || relayout) update();
}

// Takes over the details widget by becoming its parent. arrange() comes last because it reads both
// the fields and the details.
AssetValueCard::AssetValueCard(Fields fields, QWidget* details, QWidget* parent)
    : AssetCardBase(parent), m_fields(std::move(fields)), m_details(details)
{
    setObjectName(QStringLiteral("assetValueCard"));
    setAccessibleName(m_fields.name);
    if (m_details) m_details->setParent(this);
    arrange();
}

namespace {

// Compares the titles alone: functions can't be compared, and a button looks up perform when it is
// clicked, so a new function under the same title needs no new button.
bool sameAction(const std::optional<AssetCardAction>& a, const std::optional<AssetCardAction>& b)
{
    return a.has_value() == b.has_value() && (!a || a->title == b->title);
}

// Whether two details widgets show the same.
bool sameDetails(const QWidget* a, const QWidget* b)
{
    // True for the same widget and also when there is none on either side.
    if (a == b) return true;
    if (!a || !b) return false;
    if (const auto* stats = qobject_cast<const AssetCardStats*>(a)) {
        const auto* other = qobject_cast<const AssetCardStats*>(b);
        return other && other->items() == stats->items();
    }
    if (const auto* note = qobject_cast<const AssetCardNote*>(a)) {
        const auto* other = qobject_cast<const AssetCardNote*>(b);
        return other && other->text() == note->text();
    }
    // Another kind of widget counts as different, so it is replaced rather than left showing old
    // content.
    return false;
}

// Whether the face and header texts are the same (the painters are the page's and kept as given).
bool sameLook(const AssetValueCard::Fields& a, const AssetValueCard::Fields& b)
{
    const auto sameChange = [](const std::optional<AssetValueCard::Change>& x, const std::optional<AssetValueCard::Change>& y) {
        // Equal has_value results are required first, so y is read just when x and y both hold a
        // change.
        return x.has_value() == y.has_value() && (!x || (x->text == y->text && x->up == y->up));
    };
    // showsDetails and the actions are left out, since setFields tests them for the relayout,
    // which repaints as well.
    return a.face.hex == b.face.hex && a.face.mark.kind == b.face.mark.kind && a.face.mark.text == b.face.mark.text
           && a.face.wallet == b.face.wallet && bool(a.face.walletPainter) == bool(b.face.walletPainter)
           && a.tile.systemImage == b.tile.systemImage && a.tile.sign == b.tile.sign && a.tile.ticker == b.tile.ticker
           && a.name == b.name && a.subtitle == b.subtitle && a.amount == b.amount && a.badge == b.badge
           && sameChange(a.change, b.change);
}

// A widget that leaves its card now and goes once its own events are done: it may be the one
// whose click asked for the change.
void retire(QWidget* widget)
{
    // Without its name a retired button can't be found as "cardPrimaryAction" beside the one that
    // replaced it.
    widget->hide();
    widget->setObjectName(QString());
    widget->deleteLater();
}

}  // namespace

// Takes ownership of details: null drops the present widget, the card's own widget keeps it, and
// another one replaces it unless it shows the same. Both comparisons are made first, while
// m_fields and m_details still hold what is on screen.
void AssetValueCard::setFields(Fields fields, QWidget* details)
{
    const bool relayout = fields.showsDetails != m_fields.showsDetails || !sameAction(fields.primary, m_fields.primary)
                          || !sameAction(fields.secondary, m_fields.secondary) || !sameDetails(details, m_details);
    const bool repaint = !sameLook(fields, m_fields);
    // A new widget that shows the same as the present one is deleted at once and the present one
    // stays, so equal details alone cause no relayout.
    if (details && details != m_details && sameDetails(details, m_details)) {
        delete details;
        details = m_details;
    }
    // The widgets still differ here just when their contents do, and then relayout is already
    // true, so arrange() drops the layout that refers to the retired one.
    if (details != m_details) {
        if (m_details) retire(m_details);
        m_details = details;
        if (m_details) m_details->setParent(this);
    }
    // Stored before arrange(), which reads the new fields.
    m_fields = std::move(fields);
    if (relayout) arrange();
    settleChange(m_fields.name, relayout, repaint);
}

void AssetValueCard::arrange()
{
    using namespace assetCardsMetrics;
    // A widget accepts a new layout once the old one is gone. Deleting a layout leaves its widgets
    // alone, so the details survive and are added again below.
    delete layout();
    // The old buttons are retired and not deleted, since arrange() may be running inside the click
    // of one of them; the exchange empties the list before new buttons are appended.
    for (QWidget* old : std::exchange(m_actions, {})) retire(old);
    auto* column = new QVBoxLayout(this);
    // The top margin keeps the children clear of the header that paintCard draws, and the stretch
    // pushes them to the bottom. Without details the bottom margin goes too, so a closed card asks
    // for no more than its header.
    column->setContentsMargins(int(valueSide), int(valueHeader), int(valueSide), m_fields.showsDetails ? int(valueBottom) : 0);
    column->setSpacing(0);
    column->addStretch(1);
    if (m_details) {
        column->addWidget(m_details);
        m_details->setVisible(m_fields.showsDetails);
    }
    if (m_fields.showsDetails && (m_fields.primary || m_fields.secondary)) {
        auto* actions = new QHBoxLayout;
        actions->setSpacing(int(valueActionSpacing));
        // The pointer to member lets one helper serve both actions. It reads the title straight
        // through the optional, so the calls below first test that the action is there.
        const auto add = [&](std::optional<AssetCardAction> Fields::*action, PNCapsuleButtonStyle::Kind kind, const char* name) {
            auto* button = new PNCapsuleButton((m_fields.*action)->title, PNCapsuleButtonStyle{kind, true, false}, this);
            button->setObjectName(QString::fromLatin1(name));
            // The action as the card holds it now, copied: it may give the card new fields.
            connect(button, &QAbstractButton::clicked, this, [this, action] {
                // An action that has gone since the button was made gives an empty function, and
                // the click does nothing.
                if (const auto perform = (m_fields.*action) ? (m_fields.*action)->perform : nullptr) perform();
            });
            actions->addWidget(button);
            // A child made while its parent is on screen has to be shown by hand.
            if (isVisible()) button->show();
            m_actions.append(button);
        };
        if (m_fields.primary) add(&Fields::primary, PNCapsuleButtonStyle::Kind::onCard, "cardPrimaryAction");
        if (m_fields.secondary) add(&Fields::secondary, PNCapsuleButtonStyle::Kind::onCardDim, "cardSecondaryAction");
        actions->addStretch(1);
        column->addSpacing(int(valueActionsGap));
        column->addLayout(actions);
    }
}

// paintCard asks this both for the shade over a picture and for the shadow under the text. A
// wallet without an image URL, or with an empty one, has no picture.
bool AssetValueCard::hasPicture() const
{
    return m_fields.face.wallet && m_fields.face.wallet->imageUrl && !m_fields.face.wallet->imageUrl->isEmpty();
}

QSize AssetValueCard::sizeHint() const
{
    // The layout's height already includes the header as its top margin, so the larger of the two
    // is taken and they aren't added.
    const QSize inner = layout() ? layout()->sizeHint() : QSize();
    return {int(assetCardsMetrics::valueWidth), std::max(int(assetCardsMetrics::valueHeader), inner.height())};
}

QSize AssetValueCard::minimumSizeHint() const { return {0, int(assetCardsMetrics::valueHeader)}; }

// Paints the face first and the header over it, with the tile and both text blocks centred on half
// the header's height. The amount column is measured before the name, because the name gets the
// width that is left.
void AssetValueCard::paintCard(QPainter& painter, const PaintContext& ctx)
{
    using namespace assetCardsMetrics;
    const QRectF box(rect());
    const QPainterPath shape = paint::continuousRect(box, cornerRadius);
    if (m_fields.face.wallet) {
        painter.save();
        // Keeps the page's own painter inside the rounded shape. The restore at the end of this
        // branch lifts the clip before the header is drawn.
        painter.setClipPath(shape, Qt::IntersectClip);
        if (m_fields.face.walletPainter) m_fields.face.walletPainter(painter, box, *m_fields.face.wallet, ctx);
        else paint::fillPath(painter, shape, ctx.color(DesignTokens::cardPlaceholder()));
        if (hasPicture()) {
            QLinearGradient shade(box.topLeft(), box.bottomLeft());
            for (const auto& [at, opacity] : pictureShade) shade.setColorAt(at, withOpacity(Qt::black, opacity));
            painter.fillPath(shape, shade);
        }
        painter.restore();
    } else {
        // shownHeight() tells the face painting how much of the card isn't covered by the cards
        // over it.
        AssetCardFace::paintFace(painter, box, colorFromHex(m_fields.face.hex), m_fields.face.mark, cornerRadius,
                                 AssetCardFace::FaceDrawing::cached, shownHeight());
    }

    // Header: tile, name and subtitle, then the amount column that keeps its width.
    const bool rtl = ctx.rightToLeft();
    const double w = box.width();
    const double mid = valueHeader / 2;
    double left = valueSide;
    const double right = w - valueSide;
    const bool shadow = hasPicture();
    // Over a picture the text is drawn twice, first one unit lower in translucent black as its
    // shadow. The mirroring for right-to-left happens in here, so callers pass rectangles laid out
    // from the left.
    const auto text = [&](const QRectF& r, const QString& s, const QFont& f, const QColor& c, Qt::Alignment a, double minScale) {
        const QRectF placed = assetCardsPlaced(r, w, rtl);
        if (shadow)
            paint::drawTextLine(painter, placed.translated(0, 1), s, f, withOpacity(Qt::black, textShadowOpacity), a, minScale);
        paint::drawTextLine(painter, placed, s, f, c, a, minScale);
    };
    if (!m_fields.tile.isEmpty()) {
        const double side = valueTile;
        AssetFaceTile::paintTile(painter, assetCardsPlaced(QRectF(left, mid - side / 2, side, side), w, rtl), m_fields.tile);
        // Without a tile, left stays at the margin, and the name and the amount column share the
        // extra room.
        left += side + valueGap;
    }

    const QFont amountFont = kitFont(valueAmountSize, FontWeight::semibold);
    const QFont badgeFont = kitFont(valueBadgeSize, FontWeight::medium);
    QSizeF under;
    // A change wins over a badge when both are given. With neither, under stays empty and the
    // amount is centred alone.
    if (m_fields.change) under = AssetGainPill::sizeFor(m_fields.change->text);
    else if (m_fields.badge) under = {paint::textWidth(badgeFont, *m_fields.badge), paint::lineHeight(badgeFont)};
    const double amountHeight = paint::lineHeight(amountFont);
    // As wide as the wider of the amount and what stands below it, up to a share of the room: with
    // 300 free and a share of 0.5, an amount 180 wide gets 150 and may shrink down to
    // valueAmountMinScale.
    const double column = std::min(std::max(paint::textWidth(amountFont, m_fields.amount), under.width()),
                                   std::max(0.0, (right - left) * valueAmountShare));
    const double columnHeight = amountHeight + (under.isEmpty() ? 0 : valueAmountSpacing + under.height());
    double y = mid - columnHeight / 2;
    const QRectF amountBox(right - column, y, column, amountHeight);
    text(amountBox, m_fields.amount, amountFont, Qt::white, Qt::AlignTrailing | Qt::AlignVCenter, valueAmountMinScale);
    y += amountHeight + valueAmountSpacing;
    if (m_fields.change) {
        // The pill keeps its natural width at the trailing edge, unless the capped column is
        // narrower.
        const double pw = std::min(under.width(), column);
        AssetGainPill::paintPill(painter, assetCardsPlaced(QRectF(right - pw, y, pw, under.height()), w, rtl),
                                 m_fields.change->text, m_fields.change->up);
    } else if (m_fields.badge) {
        text(QRectF(right - column, y, column, under.height()), *m_fields.badge, badgeFont, quietWhite(),
             Qt::AlignTrailing | Qt::AlignVCenter, 1.0);
    }

    const QFont nameFont = kitFont(valueNameSize, FontWeight::semibold);
    const QFont subtitleFont = kitFont(valueSubtitleSize);
    // The name takes the rest: a right edge of 380, a column of 150, a spacer of 10 and a left
    // edge of 70 leave 150. The clamp keeps a very narrow card from giving a negative width.
    const double nameWidth = std::max(0.0, right - column - valueMinSpacer - left);
    const double nameHeight = paint::lineHeight(nameFont);
    const double subtitleHeight = paint::lineHeight(subtitleFont);
    // Name and subtitle are centred as one block, and the subtitle's line is reserved even when it
    // is empty.
    const double top = mid - (nameHeight + valueNameSpacing + subtitleHeight) / 2;
    text(QRectF(left, top, nameWidth, nameHeight), m_fields.name, nameFont, Qt::white, Qt::AlignLeading | Qt::AlignVCenter, 1.0);
    text(QRectF(left, top + nameHeight + valueNameSpacing, nameWidth, subtitleHeight), m_fields.subtitle, subtitleFont,
         quietWhite(), Qt::AlignLeading | Qt::AlignVCenter, 1.0);
}

// ---- Pick card -----------------------------------------------------------------------------------

AssetPickCard::AssetPickCard(Fields fields, QWidget* footer, QWidget* parent)
    : AssetCardBase(parent), m_fields(std::move(fields)), m_footer(footer)
{
    using namespace assetCardsMetrics;
    setObjectName(QStringLiteral("assetPickCard"));
    setAccessibleName(m_fields.name);
    // This layout is made once, unlike the value card's: setFields brings no new footer, so later
    // changes are limited to the margins and the footer's visibility.
    auto* column = new QVBoxLayout(this);
    column->setSpacing(0);
    column->addStretch(1);
    if (m_footer) {
        m_footer->setParent(this);
        column->addWidget(m_footer);
    }
    arrange();
}

// The bottom margin comes and goes with the footer, so a card that isn't whole asks for no more
// than its header's height.
void AssetPickCard::arrange()
{
    using namespace assetCardsMetrics;
    layout()->setContentsMargins(int(pickSide), int(pickHeader), int(pickSide), m_fields.isWhole ? int(pickBottom) : 0);
    if (m_footer) m_footer->setVisible(m_fields.isWhole);
}

void AssetPickCard::setFields(Fields fields)
{
    // Both comparisons have to come before the move below, since a refers to the fields that are
    // moved away and b to the ones they overwrite.
    const Fields& a = fields;
    const Fields& b = m_fields;
    const bool relayout = a.isWhole != b.isWhole;
    const bool repaint = a.hex != b.hex || a.mark.kind != b.mark.kind || a.mark.text != b.mark.text || a.systemImage != b.systemImage
                         || a.sign != b.sign || a.name != b.name || a.subtitle != b.subtitle || a.amount != b.amount
                         || a.badge != b.badge;
    m_fields = std::move(fields);
    if (relayout) arrange();
    settleChange(m_fields.name, relayout, repaint);
}

QSize AssetPickCard::sizeHint() const
{
    const QSize inner = layout() ? layout()->sizeHint() : QSize();
    return {int(assetCardsMetrics::pickWidth), std::max(int(assetCardsMetrics::pickHeader), inner.height())};
}

QSize AssetPickCard::minimumSizeHint() const { return {0, int(assetCardsMetrics::pickHeader)}; }

// Follows the value card's steps, but centres on half of pickBand while the layout below starts at
// pickHeader. The badge's line counts without a test, so the amount stands at the same height
// whether or not there is a badge.
void AssetPickCard::paintCard(QPainter& painter, const PaintContext& ctx)
{
    using namespace assetCardsMetrics;
    const QRectF box(rect());
    AssetCardFace::paintFace(painter, box, colorFromHex(m_fields.hex), m_fields.mark, cornerRadius, AssetCardFace::FaceDrawing::cached,
                             shownHeight());

    const bool rtl = ctx.rightToLeft();
    const double w = box.width();
    const double mid = pickBand / 2;
    double left = pickSide;
    const double right = w - pickSide;
    AssetFaceTile::paintTile(painter, assetCardsPlaced(QRectF(left, mid - pickTile / 2, pickTile, pickTile), w, rtl),
                             AssetTileContent{m_fields.systemImage, m_fields.sign, {}});
    left += pickTile + pickGap;

    const QFont amountFont = kitFont(pickAmountSize, FontWeight::semibold);
    const QFont badgeFont = kitFont(pickBadgeSize, FontWeight::medium);
    // Amount and badge share one column, so their trailing edges line up and the wider one decides
    // how much the name loses. The cap is the same share as the value card's.
    const double column = std::min(std::max(paint::textWidth(amountFont, m_fields.amount), paint::textWidth(badgeFont, m_fields.badge)),
                                   std::max(0.0, (right - left) * valueAmountShare));
    const double amountHeight = paint::lineHeight(amountFont);
    const double badgeHeight = paint::lineHeight(badgeFont);
    double y = mid - (amountHeight + pickLineSpacing + badgeHeight) / 2;
    paint::drawTextLine(painter, assetCardsPlaced(QRectF(right - column, y, column, amountHeight), w, rtl), m_fields.amount,
                        amountFont, Qt::white, Qt::AlignTrailing | Qt::AlignVCenter, valueAmountMinScale);
    y += amountHeight + pickLineSpacing;
    paint::drawTextLine(painter, assetCardsPlaced(QRectF(right - column, y, column, badgeHeight), w, rtl), m_fields.badge,
                        badgeFont, quietWhite(), Qt::AlignTrailing | Qt::AlignVCenter);

    const QFont nameFont = kitFont(pickNameSize, FontWeight::semibold);
    const QFont subtitleFont = kitFont(pickSubtitleSize);
    const double nameWidth = std::max(0.0, right - column - valueMinSpacer - left);
    const double nameHeight = paint::lineHeight(nameFont);
    const double subtitleHeight = paint::lineHeight(subtitleFont);
    const double top = mid - (nameHeight + pickLineSpacing + subtitleHeight) / 2;
    paint::drawTextLine(painter, assetCardsPlaced(QRectF(left, top, nameWidth, nameHeight), w, rtl), m_fields.name, nameFont,
                        Qt::white, Qt::AlignLeading | Qt::AlignVCenter);
    paint::drawTextLine(painter,
                        assetCardsPlaced(QRectF(left, top + nameHeight + pickLineSpacing, nameWidth, subtitleHeight), w, rtl),
                        m_fields.subtitle, subtitleFont, quietWhite(), Qt::AlignLeading | Qt::AlignVCenter);
}

// ---- Pick rows -----------------------------------------------------------------------------------

AssetPickRows::AssetPickRows(QList<Row> rows, QWidget* parent) : QWidget(parent), m_rows(std::move(rows))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// An empty list returns early, since the formula would count -1 gaps. Three rows with a line of 18
// and a spacing of 6 need 54 + 12 = 66. The width of 0 leaves the width to the surrounding layout.
QSize AssetPickRows::sizeHint() const
{
    using namespace assetCardsMetrics;
    if (m_rows.isEmpty()) return {0, 0};
    const double line = paint::lineHeight(kitFont(rowsSize));
    return {0, ceilInt(m_rows.size() * line + (m_rows.size() - 1) * rowsSpacing)};
}

// The height depends on the number of rows and not on their texts, so new texts in the same number
// of rows ask for a repaint and no new layout.
void AssetPickRows::setRows(QList<Row> rows)
{
    if (rows == m_rows) return;
    const bool resized = rows.size() != m_rows.size();
    m_rows = std::move(rows);
    if (resized) updateGeometry();
    update();
}

void AssetPickRows::paintEvent(QPaintEvent*)
{
    using namespace assetCardsMetrics;
    QPainter painter(this);
    const QFont nameFont = kitFont(rowsSize);
    const QFont valueFont = kitFont(rowsSize, FontWeight::semibold);
    // Names and values both use the name font's line height, as sizeHint does, so the painted rows
    // fill the height that was asked for.
    const double line = paint::lineHeight(nameFont);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const double w = width();
    double y = 0;
    for (const Row& row : m_rows) {
        // The value keeps its full width and the name gets the rest: a row 200 wide with a value
        // of 60 and a spacer of 8 leaves 132 for the name. A value wider than the row is limited
        // to the row and leaves the name no width.
        const double valueWidth = std::min(paint::textWidth(valueFont, row.second), w);
        paint::drawTextLine(painter, assetCardsPlaced(QRectF(w - valueWidth, y, valueWidth, line), w, rtl), row.second, valueFont,
                            Qt::white, Qt::AlignTrailing | Qt::AlignVCenter);
        paint::drawTextLine(painter, assetCardsPlaced(QRectF(0, y, std::max(0.0, w - valueWidth - rowsMinSpacer), line), w, rtl),
                            row.first, nameFont, withOpacity(Qt::white, rowsNameInk), Qt::AlignLeading | Qt::AlignVCenter);
        y += line + rowsSpacing;
    }
}

}  // namespace pennrook::features

#include "moc_AssetCards.cpp"
