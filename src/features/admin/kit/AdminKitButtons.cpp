/*
 * Draws the admin console's small buttons and the chip face they share, and runs the reload behind
 * the refresh button. The title buttons measure themselves in sizeHint() with the same fonts, gaps
 * and paddings that paintButton() later draws with, so a change to one side has to be made on the
 * other. Symbol sizes pass through the text scaling both when measured and when painted. The
 * refresh button takes its enabled state from the console and, on a click, starts a coroutine that
 * may outlive the button.
 */
#include "features/admin/kit/AdminKitButtons.h"

#include "interface/AdminConsoleAccess.h"
#include "interface/AdminCurrencyAccess.h"
#include "ui/DesignTokens.h"
#include "ui/Symbols.h"
#include "ui/Typography.h"
#include "ui/tokens/Admin.h"

#include <QtCore/QPointer>
#include <QtGui/QPainter>

namespace pennrook::features::admin {

namespace T = ui::DesignTokens;
using ui::FontWeight;

namespace {

constexpr double kDisabledOpacity = T::admin::disabledOpacity;

// One row of an optional symbol and a title, centred vertically, from `x`.
double paintSymbolAndTitle(QPainter& painter, const QRectF& r, double x, const QString& systemImage, double symbolSize,
                           double gap, const QString& title, const QFont& font, const QColor& color,
                           const ui::PaintContext& ctx)
{
    // An empty symbol name skips the gap along with the symbol, so the title starts at `x` itself.
    // With x 10, a box of 16 and a gap of 4, the title starts at 30; a title 50 wide then makes
    // the function return 80, where the caller can go on painting.
    if (!systemImage.isEmpty()) {
        const double box = ui::symbolBoxSize(ui::scaledSize(symbolSize));
        ui::paintSymbolForDirection(painter, QRectF(r.left() + x, r.top(), box, r.height()), systemImage,
                                    ui::scaledSize(symbolSize), FontWeight::semibold, color, ctx.direction);
        x += box + gap;
    }
    const double w = ui::paint::textWidth(font, title);
    // The rectangle is one unit wider than the measured text; the returned position leaves that
    // slack out.
    ui::paint::drawTextLine(painter, QRectF(r.left() + x, r.top(), w + 1, r.height()), title, font, color,
                            Qt::AlignLeading | Qt::AlignVCenter);
    return x + w;
}

// The width paintSymbolAndTitle() covers, without any padding. Both must add up the same box, gap
// and text, or a button's hint no longer fits what it paints.
double rowWidth(const QString& systemImage, double symbolSize, double gap, const QString& title, const QFont& font)
{
    double w = ui::paint::textWidth(font, title);
    if (!systemImage.isEmpty()) w += ui::symbolBoxSize(ui::scaledSize(symbolSize)) + gap;
    return w;
}

}  // namespace

// ---- chip face

QRectF adminChipMarkBox(const QRectF& rect, const AdminChipFace& face, Qt::LayoutDirection direction)
{
    // The mark sits at the leading edge, so right to left it is measured back from the right. For
    // a rect from 0 to 100, padding 10 and a mark of 16, x is 10 left to right and 74 right to
    // left.
    const double x = direction == Qt::RightToLeft ? rect.right() - face.padding - face.markWidth : rect.left() + face.padding;
    return QRectF(x, rect.top(), face.markWidth, rect.height());
}

void paintAdminChip(QPainter& painter, const QRectF& rect, const AdminChipFace& face, const ui::PaintContext& ctx,
                    const std::function<void(const QRectF& markBox)>& paintMark)
{
    ui::paint::fillPath(painter, ui::paint::capsule(rect), face.fill);
    double start = face.padding;
    // A mark needs both a painter and a width. AdminChipButton passes a painter even without a
    // symbol, and its zero width is what keeps the mark and its gap out.
    if (paintMark && face.markWidth > 0) {
        paintMark(adminChipMarkBox(rect, face, ctx.direction));
        start += face.markWidth + face.gap;
    }
    // What is left between the mark and the trailing padding: 100 wide with padding 10, mark 16
    // and gap 4 gives start 30 and room 60, so the text spans 30 to 90, or 10 to 70 right to left.
    // A chip too narrow for its padding gets zero room, not a negative width.
    const double room = std::max(0.0, rect.width() - start - face.padding);
    const QRectF text = ctx.rightToLeft() ? QRectF(rect.right() - start - room, rect.top(), room, rect.height())
                                          : QRectF(rect.left() + start, rect.top(), room, rect.height());
    ui::paint::drawTextLine(painter, text, face.title, face.font, face.ink, Qt::AlignLeading | Qt::AlignVCenter);
}

// ---- link

AdminLinkButton::AdminLinkButton(const QString& title, QWidget* parent) : KitButton(parent), m_title(title)
{
    setLabel(title);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void AdminLinkButton::setTitle(const QString& title)
{
    if (title == m_title) return;
    m_title = title;
    setLabel(title);
    // The fixed size policy makes the hint the button's size, so a layout has to ask for it again.
    // The repaint is requested separately, since a new title can have the same width.
    updateGeometry();
    update();
}

QSize AdminLinkButton::sizeHint() const
{
    const QFont font = ui::kitFont(T::typeSize::callout, FontWeight::semibold);
    // The chevron is counted as a leading symbol though it is painted after the title; the sum is
    // the same either way. Rounding up keeps a fractional width from being cut.
    return {ui::ceilInt(rowWidth(QStringLiteral("chevron.right"), T::admin::linkChevronSize, T::admin::linkChevronGap, m_title, font)),
            ui::ceilInt(ui::paint::lineHeight(font) + 4)};
}

double AdminLinkButton::shapeRadius() const { return T::admin::textLinkRadius; }

void AdminLinkButton::paintButton(QPainter& painter, const ui::PaintContext& ctx)
{
    const QRectF r(rect());
    const QFont font = ui::kitFont(T::typeSize::callout, FontWeight::semibold);
    // Called without a symbol, so only the title is painted; the position returned, plus the gap,
    // is where the chevron starts.
    const double x = paintSymbolAndTitle(painter, r, 0, {}, 0, 0, m_title, font, ctx.accentFill(), ctx) + T::admin::linkChevronGap;
    const double box = ui::symbolBoxSize(ui::scaledSize(T::admin::linkChevronSize));
    ui::paintSymbolForDirection(painter, QRectF(r.left() + x, r.top(), box, r.height()), QStringLiteral("chevron.right"),
                                ui::scaledSize(T::admin::linkChevronSize), FontWeight::bold, ctx.accentFill(), ctx.direction);
}

// ---- chip

AdminChipButton::AdminChipButton(const QString& title, const QString& systemImage, QWidget* parent)
    : KitButton(parent), m_title(title), m_systemImage(systemImage)
{
    setLabel(title);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void AdminChipButton::setTitle(const QString& title)
{
    if (title == m_title) return;
    m_title = title;
    setLabel(title);
    updateGeometry();
    update();
}

QSize AdminChipButton::sizeHint() const
{
    return {ui::ceilInt(rowWidth(m_systemImage, T::admin::chipButtonSymbolSize, T::admin::chipButtonGap, m_title,
                                 ui::kitFont(T::typeSize::callout, FontWeight::semibold))
                        + 2 * T::admin::chipButtonPadding),
            T::admin::chipButtonHeight};
}

void AdminChipButton::paintButton(QPainter& painter, const ui::PaintContext& ctx)
{
    // Set before anything is painted, so the fill, symbol and title of a disabled chip all dim
    // together.
    painter.setOpacity(isEnabled() ? 1.0 : kDisabledOpacity);
    const double symbol = ui::scaledSize(T::admin::chipButtonSymbolSize);
    const AdminChipFace face{ctx.color(T::controlFill()), T::admin::chipButtonPadding,
                             m_systemImage.isEmpty() ? 0 : ui::symbolBoxSize(symbol), T::admin::chipButtonGap,
                             m_title, ui::kitFont(T::typeSize::callout, FontWeight::semibold), ctx.color(T::inkPrimary())};
    // The lambda borrows `symbol` and `face` by reference, which holds because paintAdminChip()
    // calls it before returning and doesn't store it.
    paintAdminChip(painter, QRectF(rect()), face, ctx, [&](const QRectF& box) {
        ui::paintSymbolForDirection(painter, box, m_systemImage, symbol, FontWeight::semibold, face.ink, ctx.direction);
    });
}

// ---- chip icon

AdminChipIconButton::AdminChipIconButton(const QString& systemImage, const QString& label, const QString& help,
                                         QWidget* parent)
    : KitButton(parent), m_systemImage(systemImage)
{
    setLabel(label);
    if (!help.isEmpty()) setToolTip(help);
    setFixedSize(T::admin::iconButtonSide, T::admin::iconButtonSide);
}

QSize AdminChipIconButton::sizeHint() const { return {T::admin::iconButtonSide, T::admin::iconButtonSide}; }

void AdminChipIconButton::paintButton(QPainter& painter, const ui::PaintContext& ctx)
{
    painter.setOpacity(isEnabled() ? 1.0 : kDisabledOpacity);
    const QRectF r(rect());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ctx.color(T::controlFill()));
    // The button's fixed size is a square, so the ellipse comes out as a circle.
    painter.drawEllipse(r);
    ui::paintSymbolForDirection(painter, r, m_systemImage, ui::scaledSize(T::admin::iconButtonSymbolSize), FontWeight::bold,
                                ctx.color(T::inkPrimary()), ctx.direction);
}

// ---- toolbar

AdminToolbarButton::AdminToolbarButton(const QString& title, const QString& systemImage, QWidget* parent)
    : KitButton(parent), m_title(title), m_systemImage(systemImage)
{
    setLabel(title);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize AdminToolbarButton::sizeHint() const
{
    return {ui::ceilInt(rowWidth(m_systemImage, T::admin::glassButtonSymbolSize, T::glassButton::symbolSpacing, m_title,
                                 ui::kitFont(T::admin::glassButtonTextSize, FontWeight::semibold))
                        + 2 * T::admin::glassButtonPadding),
            int(T::glass::capsuleHeight)};
}

void AdminToolbarButton::paintButton(QPainter& painter, const ui::PaintContext& ctx)
{
    const QRectF r(rect());
    const QPainterPath shape = ui::paint::capsule(r);
    ui::paint::fillPath(painter, shape, ctx.color(T::glassFill()));
    // Half the height as radius makes the edge follow the capsule filled just before.
    ui::paint::strokeInside(painter, r, r.height() / 2, ctx.color(T::glassEdge()), 1);
    // Only the content dims; the glass stays.
    painter.setOpacity(isEnabled() ? 1.0 : 0.45);
    paintSymbolAndTitle(painter, r, T::admin::glassButtonPadding, m_systemImage, T::admin::glassButtonSymbolSize, T::glassButton::symbolSpacing,
                        m_title, ui::kitFont(T::admin::glassButtonTextSize, FontWeight::semibold),
                        ctx.color(T::inkPrimary()), ctx);
}

// ---- refresh

AdminRefreshButton::AdminRefreshButton(app::AdminConsoleAccess& console, app::AdminPage page, QWidget* parent)
    : GlassCircleButton(QStringLiteral("arrow.clockwise"), QStringLiteral("Refresh"), T::glass::capsuleHeight, parent), m_console(console),
      m_page(page)
{
    setObjectName(QStringLiteral("admin.refresh"));
    const auto follow = [this] { setEnabled(!m_console.isRefreshing()); };
    connect(&console, &app::AdminConsoleAccess::progressChanged, this, follow);
    // The signal reports only later changes, so the state is also read once here; a button built
    // during a refresh starts disabled.
    follow();
    connect(this, &QAbstractButton::clicked, this, [this] {
        // Everything the page shows, fresh or not; the store keeps only the latest replies, and
        // its failures show in the page's banner. Then the dollar rate, even a fresh one.
        (void)reloadThenQuote();
    });
}

// The click handler drops the returned task, but the coroutine starts at once and carries on
// without it. The rate is asked for only after the page's reload has finished.
QCoro::Task<> AdminRefreshButton::reloadThenQuote()
{
    // The button can be destroyed while the reload is awaited. The guard and the console reference
    // are therefore taken before the first suspension, and members are not touched after it. The
    // console itself has to outlive the wait.
    QPointer<AdminRefreshButton> self(this);
    app::AdminConsoleAccess& console = m_console;
    co_await console.refresh(m_page, false, false);
    // With the button gone, the rate is not refreshed either.
    if (!self) co_return;
    // The console may have no currency access, in which case the reload ends here.
    if (auto* currencies = console.currencies()) co_await currencies->refresh(true);
}

void AdminRefreshButton::paintButton(QPainter& painter, const ui::PaintContext& ctx)
{
    // The opacity is set before the base class paints, so it carries over to the glass as well as
    // the symbol, unlike the toolbar button, which dims only its content.
    painter.setOpacity(isEnabled() ? 1.0 : 0.5);
    GlassCircleButton::paintButton(painter, ctx);
}

}  // namespace pennrook::features::admin

#include "moc_AdminKitButtons.cpp"
