/*
 * Supplies the console's colours and paints its small marks: app icons, user avatars, the online
 * dot and code badges. The model decides which icon, initials or colour index applies, and the
 * functions here turn that into drawing. AdminAppIconView::paintIcon is shared by the widget, by
 * brandIcon and by an avatar that shows an app, so a change to it reaches all three. The widgets
 * keep plain values and resolve colours while painting, which is why their setters just store and
 * call update.
 */
#include "features/admin/kit/AdminKitMarks.h"

#include "model/admin/AdminAccounts.h"
#include "model/admin/AdminConsoleFigures.h"
#include "model/admin/AdminDownloadsGrowth.h"
#include "model/admin/AdminDownloadsScope.h"
#include "ui/KitPainter.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"
#include "ui/Typography.h"
#include "ui/tokens/Admin.h"

#include <QtCore/QLocale>
#include <QtGui/QIcon>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>

#include <algorithm>
#include <cmath>

namespace pennrook::features::admin {

namespace T = ui::DesignTokens;
using ui::FontWeight;

const ui::AdaptiveColor& consoleGreen()
{
    return T::emerald();
}
const ui::AdaptiveColor& consolePink()
{
    return T::pink();
}
const ui::AdaptiveColor& consoleRed()
{
    return T::negative();
}
const ui::AdaptiveColor& consoleAmber()
{
    return T::warning();
}
const ui::AdaptiveColor& consoleOrange()
{
    return T::orange();
}
const ui::AdaptiveColor& consolePurple()
{
    return T::purple();
}
const ui::AdaptiveColor& consoleOnline()
{
    return T::positive();
}
const ui::AdaptiveColor& consoleFaintTint()
{
    // Static, so the reference returned below stays valid after the call. The two colours are a
    // near-black at 4.5 % and white at 6 %.
    static const auto c = ui::adaptiveColor(QColor::fromRgbF(0.043, 0.043, 0.043, 0.045), QColor::fromRgbF(1, 1, 1, 0.06));
    return c;
}
const ui::AdaptiveColor& consoleMutedInk()
{
    return T::inkSecondary();
}

const ui::AdaptiveColor& adminTierColor(model::admin::AdminTier tier)
{
    using model::admin::AdminTier;
    // There is no default case, so a compiler can warn when a tier is added without a colour. The
    // return after the switch covers values outside the listed ones.
    switch (tier) {
    case AdminTier::free: return T::inkSecondary();
    case AdminTier::trial: return T::info();
    case AdminTier::premium: return T::positive();
    // Indexes the palette unchecked, so the palette must hold at least seven colours.
    case AdminTier::lifetime: return T::chartPalette()[6];
    case AdminTier::admin: return T::negative();
    }
    return T::inkSecondary();
}

const QList<ui::AdaptiveColor>& avatarColors()
{
    // Built on first use and then kept. The position in this list is what avatarColorIndex
    // selects: index 2 gives p[4], the palette's fifth colour. Reordering the entries recolours
    // existing avatars, and the palette must hold at least eight.
    static const QList<ui::AdaptiveColor> colors = [] {
        const QList<ui::AdaptiveColor>& p = T::chartPalette();
        // Palette entries 2, 1, 5, 3, 7, 4, 8, 6.
        return QList<ui::AdaptiveColor>{p[1], p[0], p[4], p[2], p[6], p[3], p[7], p[5]};
    }();
    return colors;
}

std::optional<AdminAppIcon> adminAppIconFor(const QString& appId, const QString& appName, const QUrl& baseURL)
{
    // The built-in app is recognised by its id alone, before its name or URL is looked at.
    if (appId == model::admin::builtInAppId()) return AdminAppIcon::pennrook;
    const QString host = baseURL.host(QUrl::FullyEncoded);
    // Falls back to the whole URL when it has no host, as with one that is just a path. The space
    // keeps a match from running across the end of the name and the start of the host.
    const QString text = appName + u' ' + (host.isEmpty() ? baseURL.toString() : host);
    if (text.contains(QStringLiteral("tamsel"), Qt::CaseInsensitive)) return AdminAppIcon::tamsel;
    return std::nullopt;
}

std::optional<AdminAppIcon> adminAppIconForStoreApp(const QString& appleId, const QString& title)
{
    // A default-constructed identity stands in when the caller has none to offer.
    return adminAppIconForStoreApp(appleId, title, model::admin::AdminStoreIdentity{});
}

std::optional<AdminAppIcon> adminAppIconForStoreApp(const QString& appleId, const QString& title,
                                                    const model::admin::AdminStoreIdentity& identity)
{
    return adminAppIconOf(model::admin::adminStoreAppIcon(appleId, title, identity));
}

std::optional<AdminAppIcon> adminAppIconOf(model::admin::AdminGrowthAppIcon icon)
{
    // Translates the model's icon into the one painted here. `none` leaves the switch and ends as
    // no icon, which paintIcon draws as the plain coloured tile.
    switch (icon) {
    case model::admin::AdminGrowthAppIcon::pennrook: return AdminAppIcon::pennrook;
    case model::admin::AdminGrowthAppIcon::other: return AdminAppIcon::tamsel;
    case model::admin::AdminGrowthAppIcon::none: break;
    }
    return std::nullopt;
}

// ---- app icon

AdminAppIconView::AdminAppIconView(std::optional<AdminAppIcon> icon, double size, const ui::AdaptiveColor& color,
                                   bool online, QWidget* parent)
    : QWidget(parent), m_icon(icon), m_size(size), m_color(color), m_online(online)
{
    // Widget sizes are whole numbers, so the side is rounded up: a size of 28.5 gets a 29-pixel
    // widget, while the painting still uses 28.5.
    setFixedSize(int(std::ceil(size)), int(std::ceil(size)));
    setAccessibleName(QString());
    ui::followTheme(this);
}

void AdminAppIconView::setIcon(std::optional<AdminAppIcon> icon)
{
    m_icon = icon;
    update();
}

// `color` is used just for the tile without a brand. The painter's state is saved and restored, so
// a caller can go on drawing with its own settings.
void AdminAppIconView::paintIcon(QPainter& painter, QPointF origin, std::optional<AdminAppIcon> icon, double size,
                                 const QColor& color, bool online, const ui::PaintContext& ctx)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF square(origin, QSizeF(size, size));
    // The corner grows with the side: a size of 40 gives a radius of 9.
    const double radius = size * 0.225;
    const QPainterPath shape = ui::paint::continuousRect(square, radius);
    if (icon) {
        // The brand images: the product's own on its burgundy, the other app's on its teal, each
        // with its initial.
        const bool own = *icon == AdminAppIcon::pennrook;
        QLinearGradient fill(square.topLeft(), square.bottomRight());
        const QList<ui::AdaptiveColor>& stops = own ? T::ownAppIconGradient() : T::otherAppIconGradient();
        // Spreads the stops evenly from 0 to 1: three of them land at 0, 0.5 and 1. The division
        // needs at least two stops.
        for (qsizetype i = 0; i < stops.size(); ++i)
            fill.setColorAt(double(i) / double(stops.size() - 1), ctx.color(stops[i]));
        painter.fillPath(shape, fill);
        ui::paint::drawTextLine(painter, square, own ? QStringLiteral("P") : QStringLiteral("T"),
                                ui::kitFontExact(size * 0.5, FontWeight::bold), Qt::white, Qt::AlignCenter);
    } else {
        painter.fillPath(shape, color);
        ui::paintSymbol(painter, square, QStringLiteral("app.fill"), ui::scaledSize(size * 0.44), FontWeight::semibold,
                        Qt::white);
    }
    // A hairline at 10 %, white in the dark scheme and black otherwise, drawn over the fill to set
    // the tile off from its background.
    const QColor edge = ctx.scheme == ui::Scheme::dark ? QColor::fromRgbF(1, 1, 1, 0.1) : QColor::fromRgbF(0, 0, 0, 0.1);
    ui::paint::strokeInside(painter, square, radius, edge, 0.5);
    if (online) paintOnlineDot(painter, square, ctx);
    painter.restore();
}

QIcon AdminAppIconView::brandIcon(AdminAppIcon icon, double size, const ui::PaintContext& ctx)
{
    QIcon out;
    // One pixmap for each pixel ratio: a size of 20 gives 20 and 40 pixels a side, and QIcon picks
    // the one that suits the screen.
    for (const double dpr : {1.0, 2.0}) {
        QPixmap pixmap(QSize(int(std::ceil(size * dpr)), int(std::ceil(size * dpr))));
        // Set before the painter starts, so paintIcon can use the same logical size for both
        // pixmaps.
        pixmap.setDevicePixelRatio(dpr);
        // A new pixmap's content is undefined; without this the corners outside the rounded shape
        // could show leftovers.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paintIcon(painter, {0, 0}, icon, size, QColor(), false, ctx);
        // Ends the painting before the pixmap is copied into the icon.
        painter.end();
        out.addPixmap(pixmap);
    }
    return out;
}

void AdminAppIconView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const ui::PaintContext ctx = ui::PaintContext::current(this);
    paintIcon(painter, {0, 0}, m_icon, m_size, ctx.color(m_color), m_online, ctx);
}

// ---- avatar

UserAvatar::UserAvatar(const QString& name, double size, bool online, QWidget* parent)
    : QWidget(parent), m_name(name), m_size(size), m_online(online)
{
    setFixedSize(int(std::ceil(size)), int(std::ceil(size)));
    ui::followTheme(this);
}

void UserAvatar::setName(const QString& name)
{
    // Initials and disc colour are both worked out from the name while painting, so storing it and
    // repainting is enough.
    m_name = name;
    update();
}

QString UserAvatar::initials() const { return model::admin::avatarInitials(m_name); }

void UserAvatar::showApp(const AdminAvatarApp& app)
{
    m_app = app;
    update();
}

void UserAvatar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ui::PaintContext ctx = ui::PaintContext::current(this);
    if (m_app) {
        // The app's icon in place of the initials; it carries the online dot itself.
        AdminAppIconView::paintIcon(painter, {0, 0}, m_app->brand, m_size, ctx.color(T::chartPalette().value(4)), m_online, ctx);
        return;
    }
    // The index is used unchecked, so avatarColorIndex has to stay within the length of
    // avatarColors.
    const QColor color = ctx.color(avatarColors()[model::admin::avatarColorIndex(m_name)]);
    const QRectF disc(0, 0, m_size, m_size);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ui::withOpacity(color, 0.16));
    painter.drawEllipse(disc);
    // The letters are a third of the side, 12 for an avatar of 36, but not below the least size,
    // which keeps them readable on small avatars.
    ui::paint::drawTextLine(painter, disc, initials(), ui::kitFont(std::max(m_size / 3, T::admin::initialsLeastSize), FontWeight::bold), color,
                            Qt::AlignCenter);
    if (m_online) paintOnlineDot(painter, disc, ctx);
}

void paintOnlineDot(QPainter& painter, const QRectF& mark, const ui::PaintContext& ctx)
{
    // A quarter of the mark's width with a lower limit: a 40-wide mark gets a dot of 10, placed
    // from 30 to 40 in its bottom right corner, unless the limit is larger.
    const double d = std::max(mark.width() * 0.25, T::admin::onlineDotLeastSide);
    const QRectF dot(mark.right() - d, mark.bottom() - d, d, d);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(ctx.color(consoleOnline()));
    // The ring takes the card's surface colour, so the dot looks cut out of the mark beneath it.
    painter.setPen(QPen(ctx.color(T::cardSurface()), T::admin::onlineDotRing));
    painter.drawEllipse(dot);
    painter.restore();
}

// ---- code badge

CodeBadge::CodeBadge(const QString& text, QWidget* parent) : QWidget(parent), m_text(text)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ui::followTheme(this);
}

// Measured with the same font and padding that paintEvent uses, so the two must change together.
// The fixed size policy makes this hint the badge's size in a layout, and rounding up keeps a
// fractional text width from being cut.
QSize CodeBadge::sizeHint() const
{
    const QFont font = ui::kitFont(T::typeSize::caption, FontWeight::medium);
    return {ui::ceilInt(ui::paint::textWidth(font, m_text) + 2 * T::admin::codeBadgePadding),
            ui::ceilInt(ui::paint::lineHeight(font) + T::admin::codeBadgeExtraHeight)};
}

void CodeBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ui::PaintContext ctx = ui::PaintContext::current(this);
    ui::paint::fillPath(painter, ui::paint::continuousRect(QRectF(rect()), T::admin::codeBadgeRadius), ctx.color(T::controlFill()));
    ui::paint::drawTextLine(painter, QRectF(rect()).adjusted(T::admin::codeBadgePadding, 0, -T::admin::codeBadgePadding, 0), m_text, ui::kitFont(T::typeSize::caption, FontWeight::medium),
                            ctx.color(consoleMutedInk()), Qt::AlignCenter);
}

}  // namespace pennrook::features::admin

#include "moc_AdminKitMarks.cpp"
