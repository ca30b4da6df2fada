/*
 * Keeps the state of one sidebar row and paints it by hand. The setters here store a value and ask
 * for a repaint, and paintButton then reads the stored state afresh: the highlight first, the
 * leading symbol next, then the trailing items measured inwards from the far edge, and the title
 * last in the width that remains. Right-to-left layouts use the same offsets, counted from the
 * opposite edges.
 */
#include "ui/page/SidebarRow.h"

#include "locale/Localize.h"
#include "ui/Accent.h"
#include "ui/KitPainter.h"
#include "ui/Lane.h"
#include "ui/Symbols.h"
#include "ui/Typography.h"
#include "ui/tokens/Shell.h"

#include <QtGui/QPainter>

namespace pennrook::features {

namespace {

namespace T = ui::DesignTokens;
using ui::FontWeight;

}  // namespace

SidebarRow::SidebarRow(const QString& title, const QString& systemImage, QWidget* parent)
    : ui::KitButton(parent), m_systemImage(systemImage)
{
    setTitle(title);
    setFixedHeight(int(T::shell::rowHeight));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SidebarRow::setTitle(const QString& title)
{
    m_title = title;
    // The base class gets the label, while m_title is what paintButton draws, so both have to
    // change together.
    setLabel(title);
    update();
}

void SidebarRow::setSelected(bool selected)
{
    if (m_selected == selected) return;
    m_selected = selected;
    // The description is written only when the selection changes, so setAnnouncesSelection has to
    // come before the change it is meant for. Deselecting clears the text.
    if (m_announcesSelection) setAccessibleDescription(selected ? locale::localize(u"mac.selected") : QString());
    update();
}

void SidebarRow::setBadge(std::optional<Badge> badge)
{
    // Dropping the badge here lets badgeText and the painting test for presence alone: a count of
    // 0 or -3 leaves m_badge empty, a count of 1 shows "1".
    if (badge && badge->count <= 0) badge.reset();
    m_badge = std::move(badge);
    update();
}

QString SidebarRow::badgeText() const { return m_badge ? QString::number(m_badge->count) : QString(); }

void SidebarRow::setTrailingImage(const QString& systemImage)
{
    m_trailingImage = systemImage;
    update();
}

void SidebarRow::setBack(const ui::AdaptiveColor& hover)
{
    m_backHover = hover;
    update();
}

QSize SidebarRow::sizeHint() const { return {m_hintWidth, int(T::shell::rowHeight)}; }

double SidebarRow::shapeRadius() const { return T::shell::rowRadius; }

void SidebarRow::paintButton(QPainter& painter, const ui::PaintContext& ctx)
{
    // The hover colour doubles as the flag for a way back, so a row has no separate boolean that
    // could disagree with it.
    const bool back = m_backHover.has_value();
    const QRectF r = shapeRect();
    const QPainterPath shape = ui::paint::continuousRect(r, T::shell::rowRadius);
    // Selection wins over hover, so a selected row looks the same under the pointer.
    if (m_selected) ui::paint::fillPath(painter, shape, ui::withOpacity(ctx.accentFill(), T::shell::selectedOpacity));
    else if (isHovered()) ui::paint::fillPath(painter, shape, ctx.color(back ? *m_backHover : T::hoverFill()));

    const bool rtl = ctx.rightToLeft();
    const ui::LeadingLanes lanes(r, rtl);
    double x = T::shell::rowPadding;
    ui::paintSymbolForDirection(painter, lanes.lane(x, T::shell::symbolBox), m_systemImage,
                                ui::scaledSize(back ? T::shell::backSymbolSize : T::shell::rowSymbolSize),
                                back ? FontWeight::bold : FontWeight::medium,
                                back || m_selected ? ctx.accentFill() : ctx.color(T::inkSecondary()), ctx.direction);
    x += T::shell::symbolBox + T::shell::spacing;

    // From the trailing end: the trailing symbol, then the badge.
    double trailing = T::shell::rowPadding;
    if (!m_trailingImage.isEmpty()) {
        const double box = ui::symbolBoxSize(ui::scaledSize(T::shell::rowTrailingSymbolSize));
        // The rectangle starts at its left corner. In a right-to-left layout the trailing edge is
        // the left one and the offset is enough; otherwise the box's own width has to come off as
        // well.
        const QRectF t(rtl ? r.left() + trailing : r.right() - trailing - box, r.top(), box, r.height());
        ui::paintSymbolForDirection(painter, t, m_trailingImage, ui::scaledSize(T::shell::rowTrailingSymbolSize),
                                    FontWeight::semibold, ctx.color(T::inkTertiary()), ctx.direction);
        trailing += box + T::shell::spacing;
    }
    if (m_badge) {
        const QFont font = ui::kitFont(T::typeSize::micro, FontWeight::bold);
        const QString text = badgeText();
        constexpr double height = T::shell::badgeHeight;
        // The width never falls below the height, so a short count sits in a circle and a longer
        // one stretches it into a capsule.
        const double w = std::max(height, ui::paint::textWidth(font, text) + 2 * T::shell::badgePadding);
        const QRectF b(rtl ? r.left() + trailing : r.right() - trailing - w, r.center().y() - height / 2, w, height);
        const QColor fill = m_badge->accent ? ctx.accentFill() : ctx.color(m_badge->color);
        ui::paint::fillPath(painter, ui::paint::capsule(b), fill);
        ui::paint::drawTextLine(painter, b, text, font, Qt::white, Qt::AlignCenter);
        trailing += w + T::shell::badgeGap;
    }
    // A narrow row can have less room than its symbols and badge take: a width of 100 with x at 40
    // and trailing at 70 would give -10, which becomes 0.
    const double titleWidth = std::max(0.0, r.width() - x - trailing);
    ui::paint::drawTextLine(painter, lanes.lane(x, titleWidth), m_title,
                            ui::kitFont(T::typeSize::callout, back || m_selected ? FontWeight::semibold : FontWeight::regular),
                            back ? ctx.accentFill() : ctx.color(T::inkPrimary()), Qt::AlignLeading | Qt::AlignVCenter);
}

}  // namespace pennrook::features

#include "moc_SidebarRow.cpp"
