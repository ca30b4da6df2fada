/*
 * Lists what is held in one currency under a large total, computed anew from the document and the
 * rates. The constructor sets up an empty column, and refresh() fills it at the start and again
 * whenever the followed currency inputs change. Wallet lines become plain rows, while asset rows
 * report a tap through a signal and an optional callback. For the main currency the approximate
 * second amounts are left out, since they would repeat the first.
 */
#include "features/currency/CurrencyDetailSheet.h"

#include "interface/CurrentChoices.h"
#include "locale/LanguageStore.h"
#include "currency/CardCurrency.h"
#include "currency/Currency.h"
#include "currency/ForeignMoney.h"
#include "currency/MoneyText.h"
#include "features/currency/CurrencyRows.h"
#include "model/document/CreditLineOperations.h"
#include "model/document/AppData.h"
#include "model/categories/CategoryLabels.h"
#include "model/categories/CategoryStyle.h"
#include "ui/Symbols.h"
#include "ui/entry/EntryFields.h"
#include "ui/entry/EntryRows.h"
#include "locale/Localize.h"
#include "ui/layout/RetiredItems.h"
#include "ui/tokens/Currency.h"

#include <QtGui/QPainter>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features {

using namespace pennrook::ui;
using pennrook::locale::localize;

namespace {

namespace currencyDetailSheetMetrics = ui::DesignTokens::currencyDetailSheet;

// A small card face for a wallet line: its colour, with the last four digits when known.
void paintCardPicture(QPainter& p, const QRectF& r, const PaintContext& ctx)
{
    // Drawn in proportion to the given rectangle: at a height of 20 the stripe starts 6 below the
    // top and is 4.4 high.
    paint::fillPath(p, paint::continuousRect(r, currencyDetailSheetMetrics::cardRadius), ctx.color(DesignTokens::inkSecondary()));
    const double stripe = r.height() * 0.22;
    p.fillRect(QRectF(r.left(), r.top() + r.height() * 0.3, r.width(), stripe), withOpacity(ctx.color(DesignTokens::surface()), 0.35));
}

}  // namespace

// The base class is initialised first, so it can still read the code before the member takes it by
// move; the code must not be used after that.
CurrencyDetailSheet::CurrencyDetailSheet(CurrencyViewContext context, QString code, QWidget* parent)
    : DetailSheet(currency::Currency::displayName(code), code, parent, currencyDetailSheetMetrics::width, currencyDetailSheetMetrics::maxHeight), m_context(std::move(context)), m_code(std::move(code))
{
    setObjectName(QStringLiteral("currencyDetailSheet"));
    m_content = new QWidget(this);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(currencyDetailSheetMetrics::spacing));
    addContent(m_content);
    followCurrencyInputs(this, m_context, [this] { refresh(); });
    refresh();
}

model::currency::CurrencyDetail CurrencyDetailSheet::detail() const
{
    return model::currency::currencyDetail(m_context.document(), m_context.rates(), m_code, currency::displayCurrencyCode());
}

// The search is recursive, which it has to be: the rows sit inside a group, not directly under the
// content widget. The list is empty when nothing is held.
QList<CurrencyRow*> CurrencyDetailSheet::rows() const { return m_content->findChildren<CurrencyRow*>(); }

void CurrencyDetailSheet::refresh()
{
    auto* column = static_cast<QVBoxLayout*>(m_content->layout());
    ui::retireLayoutItems(column, ui::RetiredWidgets::leaveParent);
    const auto d = detail();
    // The main currency needs one figure with a caption naming it. Any other shows its native
    // total large and the converted value below, marked as approximate.
    if (d.isMain) {
        m_heroText = currency::formatMoney(d.baseTotal);
        m_heroCaption = localize(QStringLiteral("currency.mainSection"));
    } else {
        m_heroText = currency::formatNativeMoney(m_code, d.nativeTotal);
        m_heroCaption = QStringLiteral("≈ ") + currency::formatMoney(d.baseTotal);
    }
    auto* hero = new EntryHeroFigure(m_heroText, DesignTokens::inkPrimary(), m_heroCaption, m_content);
    hero->setObjectName(QStringLiteral("currencyHero"));
    column->addWidget(hero);

    // With no wallets and no assets the hero figure stands alone, and no empty group is drawn.
    if (d.lines.isEmpty() && d.assets.isEmpty()) return;
    auto* group = new EntryGroup(std::nullopt, m_content);
    for (const auto& line : d.lines) {
        CurrencyRowContent c;
        c.picture = paintCardPicture;
        c.pictureSize = currencyDetailSheetMetrics::cardPicture;
        c.title = model::displayName(line.line);
        c.subtitle = model::categories::typeLabel(line.line, locale::LanguageStore::shared().language());
        c.amount = currency::CardCurrency{line.line.currency}.formatAmount(line.balanceBase);
        if (!d.isMain) c.secondAmount = QStringLiteral("≈ ") + currency::formatMoney(line.balanceBase);
        // Built with false and left without a click handler, unlike the asset rows below, which
        // pass true.
        auto* row = new CurrencyRow(std::move(c), false, group);
        row->setObjectName(QStringLiteral("lineRow-") + line.line.id);
        group->addRow(row);
    }
    for (const auto& held : d.assets) {
        const model::Asset& asset = held.asset;
        CurrencyRowContent c;
        const QString symbol = model::categories::categoryIcon(model::categories::CategoryKind::asset, asset.category, app::currentCategoryLooks());
        const model::categories::AdaptiveHex hex = model::categories::categoryColor(asset.category, app::currentCategoryLooks());
        const AdaptiveColor tint = adaptiveHexColor(hex.light, hex.dark);
        // The painter runs long after this loop, so symbol and tint are captured by value. The
        // tint is resolved to a colour only when painting, so it follows the light or dark
        // appearance of that moment.
        c.picture = [symbol, tint](QPainter& p, const QRectF& r, const PaintContext& ctx) {
            const QColor color = ctx.color(tint);
            paint::fillPath(p, paint::continuousRect(r, currencyDetailSheetMetrics::iconRadius), withOpacity(color, currencyDetailSheetMetrics::iconTint));
            const double box = symbolBoxSize(scaledSize(currencyDetailSheetMetrics::iconSymbol));
            // Centres the symbol's box on the tile: for a tile 40 wide and a box of 20, the box
            // starts 10 from the left edge.
            paintSymbol(p, QRectF(r.center().x() - box / 2, r.center().y() - box / 2, box, box), symbol, scaledSize(currencyDetailSheetMetrics::iconSymbol),
                        FontWeight::semibold, color);
        };
        c.pictureSize = QSizeF(currencyDetailSheetMetrics::iconSize, currencyDetailSheetMetrics::iconSize);
        c.title = asset.name;
        c.subtitle = model::categories::assetCategoryLabel(asset.category, locale::LanguageStore::shared().language(), app::currentCategoryLooks());
        // An asset in a foreign currency may have no native amount. It then shows its
        // main-currency value as the only figure, and the next condition leaves out the second
        // amount so the same value is not shown twice.
        if (d.isMain) c.amount = currency::formatMoney(asset.value);
        else c.amount = held.native ? currency::formatNativeMoney(m_code, *held.native) : currency::formatMoney(asset.value);
        if (!d.isMain && held.native) c.secondAmount = QStringLiteral("≈ ") + currency::formatMoney(asset.value);
        auto* row = new CurrencyRow(std::move(c), true, group);
        row->setObjectName(QStringLiteral("assetRow-") + asset.id);
        // The asset is captured by value because the reference points into the local result of
        // detail(), which is gone when refresh() returns. The signal goes out first, then the form
        // opens if its opener has been set.
        connect(row, &QAbstractButton::clicked, this, [this, asset] {
            Q_EMIT assetTapped(asset);
            if (m_openAssetForm) m_openAssetForm(asset);
        });
        group->addRow(row);
    }
    column->addWidget(group);
}

}  // namespace pennrook::features

#include "moc_CurrencyDetailSheet.cpp"
