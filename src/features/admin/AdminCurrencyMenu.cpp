/*
 * Draws a capsule button titled with the display currency and opens a menu under it for changing
 * that currency. The currency store holds the state: a choice calls setCurrency, the store's
 * changed signal leads to follow, and follow asks for a new size and a repaint from the new title.
 * The menu is built at each click, so its mark, rate line and refresh entry show the store as it
 * was at that moment.
 */
#include "features/admin/AdminCurrencyMenu.h"

#include "interface/AdminCurrencyAccess.h"
#include "ui/DesignTokens.h"
#include "ui/KitPainter.h"
#include "ui/Symbols.h"
#include "ui/Typography.h"
#include "ui/controls/GlassControls.h"
#include "ui/controls/MenuChoice.h"
#include "ui/tokens/Admin.h"

#include <QtGui/QPainter>
#include <QtWidgets/QMenu>

namespace pennrook::features::admin {

using model::admin::AdminCurrency;
using model::admin::AdminCurrencyDisplay;
namespace T = ui::DesignTokens;
using ui::FontWeight;

namespace {
constexpr double kCurrencyMenuPadding = T::admin::currencyMenuPadding;
constexpr double kMenuGap = T::admin::currencyMenuGap;
constexpr double kChevron = T::admin::currencyMenuChevron;
const QFont& menuTitleFont()
{
    // Both sizeHint and paintButton take this font, so the width measured is the width drawn.
    static const QFont font = ui::kitFont(T::typeSize::subheadline, FontWeight::semibold);
    return font;
}
}  // namespace

AdminCurrencyMenu::AdminCurrencyMenu(app::AdminCurrencyAccess& currencies, bool fixture, QWidget* parent)
    : KitButton(parent), m_currencies(currencies)
{
    (void)fixture;
    setObjectName(QStringLiteral("admin-currency-picker"));
    setToolTip(QStringLiteral("Display admin amounts in IDR or US dollars"));
    setAccessibleName(QStringLiteral("Admin display currency"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&currencies, &app::AdminCurrencyAccess::changed, this, &AdminCurrencyMenu::follow);
    connect(this, &QAbstractButton::clicked, this, [this] { ui::popUpMenuBelow(buildMenu(this), this); });
    // Called once by hand, so that the description is set before the store's first signal.
    follow();
}

void AdminCurrencyMenu::follow()
{
    setAccessibleDescription(title());
    // The two titles can differ in width and the size policy is fixed, so the layout has to ask
    // sizeHint again.
    updateGeometry();
    update();
}

QString AdminCurrencyMenu::title() const { return model::admin::rawText(m_currencies.currency()); }

QString AdminCurrencyMenu::rateLine(const app::AdminCurrencyAccess& currencies)
{
    const auto quote = currencies.quote();
    // A missing quote and a quote without a dollar rate end alike as no rate. Once past the check
    // below, the quote is known to exist and may be dereferenced.
    const auto rate = quote ? quote->usdRate() : std::nullopt;
    if (!rate) {
        return currencies.isRefreshing() ? QStringLiteral("Loading USD exchange rate\u2026")
                                         : QStringLiteral("USD exchange rate unavailable.");
    }
    QString line = QStringLiteral("1 USD = ") + AdminCurrencyDisplay{}.format(*rate) + QStringLiteral(" IDR");
    // Ten characters keep the day alone: "2025-01-31T08:00:00Z" gives "2025-01-31".
    if (quote->asOf) line += QStringLiteral(" \u00b7 ") + quote->asOf->left(10);
    if (currencies.usesLastAvailableRate()) line += QStringLiteral(" \u00b7 Last available rate");
    return line;
}

QMenu* AdminCurrencyMenu::buildMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("admin.currencyMenu"));
    // The menu frees itself on closing; otherwise each click would leave one more under the
    // parent.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addSection(QStringLiteral("Display currency"));
    const AdminCurrency current = m_currencies.currency();
    for (const AdminCurrency c : {AdminCurrency::idr, AdminCurrency::usd}) {
        const QString label = model::admin::rawText(c) + QStringLiteral(" \u00b7 ") + model::admin::adminCurrencyName(c);
        QAction* choice = ui::addMenuChoice(menu, label, c == current, [this, c] { m_currencies.setCurrency(c); });
        choice->setObjectName(QStringLiteral("admin.currency.") + model::admin::rawText(c));
    }
    // While rupiah is shown the menu ends with the two choices.
    if (current != AdminCurrency::usd) return menu;
    menu->addSeparator();
    QAction* rate = menu->addAction(rateLine(m_currencies));
    rate->setObjectName(QStringLiteral("admin.currencyRate"));
    // Disabled, the entry serves as a line of text that can't be chosen.
    rate->setEnabled(false);
    QAction* refresh = menu->addAction(QStringLiteral("Refresh exchange rate"));
    refresh->setObjectName(QStringLiteral("admin.currencyRefresh"));
    // Read once while building: a fetch that ends with the menu open does not enable the entry
    // until the next opening.
    refresh->setEnabled(!m_currencies.isRefreshing());
    // The fetch goes on when the menu closes; the menu does not wait for it.
    connect(refresh, &QAction::triggered, &m_currencies, [currencies = &m_currencies] { (void)currencies->refresh(true); });
    return menu;
}

QSize AdminCurrencyMenu::sizeHint() const
{
    const double w = kCurrencyMenuPadding + ui::paint::textWidth(menuTitleFont(), title()) + kMenuGap + ui::symbolBoxSize(ui::scaledSize(kChevron)) + kCurrencyMenuPadding;
    return {ui::ceilInt(w), T::admin::chipMenuHeight};
}

void AdminCurrencyMenu::paintButton(QPainter& painter, const ui::PaintContext& ctx)
{
    const QRectF r(rect());
    ui::paint::fillPath(painter, ui::paint::capsule(r), ctx.color(T::controlFill()));
    const double chevron = ui::symbolBoxSize(ui::scaledSize(kChevron));
    const bool rtl = ctx.rightToLeft();
    // The chevron keeps to the trailing edge, which is the left one in a right-to-left interface,
    // and the title takes the other side.
    const QRectF chevronBox(rtl ? r.left() + kCurrencyMenuPadding : r.right() - kCurrencyMenuPadding - chevron, r.top(), chevron, r.height());
    ui::paintSymbol(painter, chevronBox, QStringLiteral("chevron.up.chevron.down"), ui::scaledSize(kChevron),
                    FontWeight::semibold, ctx.color(T::inkSecondary()));
    // What sizeHint added up is taken off again here; a button squeezed below that gets an empty
    // title box and not a negative width.
    const double w = std::max(0.0, r.width() - 2 * kCurrencyMenuPadding - chevron - kMenuGap);
    const QRectF text(rtl ? r.right() - kCurrencyMenuPadding - w : r.left() + kCurrencyMenuPadding, r.top(), w, r.height());
    ui::paint::drawTextLine(painter, text, title(), menuTitleFont(), ctx.color(T::inkPrimary()),
                            Qt::AlignLeading | Qt::AlignVCenter);
}

}  // namespace pennrook::features::admin

#include "moc_AdminCurrencyMenu.cpp"
