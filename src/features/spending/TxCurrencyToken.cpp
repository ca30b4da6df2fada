/*
 * Draws a capsule-shaped button for one currency and lets the user choose another from a drop-down
 * panel. The owner pushes the current code in through setState, and measuring and painting both
 * build their content from that stored code and the enabled state. A choice travels back only as
 * the picked signal. The token keeps its old code until the owner calls setState again.
 */
#include "platform/SoftAssert.h"
#include "ui/entry/SheetPlacement.h"
#include "features/spending/TxCurrencyToken.h"

#include "currency/Currency.h"
#include "currency/ForeignMoney.h"
#include "currency/FxContext.h"
#include "ui/page/TransactionFormParts.h"
#include "interface/AreaContext.h"
#include "ui/page/services/AreaServices.h"
#include "ui/page/services/CurrencyServices.h"
#include "model/document/CreditLineOperations.h"
#include "model/categories/CategoryLabels.h"
#include "model/transactions/TransactionDetail.h"
#include "model/transactions/TransactionTexts.h"
#include "ui/PlainText.h"
#include "ui/RowContent.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"
#include "ui/controls/GlassControls.h"
#include "ui/entry/EntryHints.h"
#include "ui/entry/EntrySheet.h"
#include "ui/layout/KitLayouts.h"
#include "ui/layout/RetiredItems.h"
#include "locale/Localize.h"
#include "locale/NumberText.h"
#include "ui/tokens/Spending.h"

#include <QtGui/QActionGroup>
#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>
#include <QtGui/QTextLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include <cmath>


namespace pennrook::features::spending {

namespace T = ui::DesignTokens;
using ui::FontWeight;
using ui::RowPiece;
using locale::localize;

TxCurrencyToken::TxCurrencyToken(app::AreaContext* app, QWidget* parent) : ui::KitButton(parent), m_app(app)
{
    setFixedHeight(T::entrySheet::tokenHeight);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, &TxCurrencyToken::openPicker);
}

void TxCurrencyToken::setState(const QString& code, const std::optional<model::AppData>& document, bool loadsRates,
                               bool isEnabled)
{
    // Upper case comes first because the lookup, the symbol test and the drawn text all use this
    // stored form, so "eur" is shown as "EUR".
    m_code = code.toUpper();
    m_document = document;
    m_loadsRates = loadsRates;
    setEnabled(isEnabled);
    setLabel(localize(u"cards.currency"));
    // The lookup can yield null for an unknown code, and the code then stands in for the name in
    // the accessible description.
    const currency::Currency* row = currency::Currency::lookup(m_code);
    setAccessibleDescription((row ? row->name : m_code) + QStringLiteral(" \u00B7 ") + m_code);
    // The width depends on the code and on the enabled state, so the layout has to ask for the
    // size hint again, after both are set.
    updateGeometry();
    update();
}

namespace {

QList<RowPiece> currencyPieces(const QString& code, bool enabled, const QColor& ink, const QColor& tertiary)
{
    QList<RowPiece> pieces;
    const QString symbol = currency::currencySymbol(code);
    // A currency without a symbol of its own gets its code back here. An icon takes the symbol's
    // place, or the code would appear twice.
    if (symbol == code)
        pieces.append({RowPiece::Kind::symbol, QStringLiteral("dollarsign.arrow.circlepath"), 12.5, FontWeight::medium,
                       ui::withOpacity(ink, 0.8)});
    else
        pieces.append({RowPiece::Kind::text, symbol, 13.5, FontWeight::semibold, tertiary});
    pieces.append({RowPiece::Kind::text, code, 14.5, FontWeight::regular, ink, true});
    if (enabled)
        pieces.append({RowPiece::Kind::symbol, QStringLiteral("chevron.down"), 9.5, FontWeight::bold, ui::withOpacity(ink, 0.55)});
    return pieces;
}

}  // namespace

QSize TxCurrencyToken::sizeHint() const
{
    // The 28 is the 14 of padding that paintButton leaves on each side, and the gap of 8 must
    // match there too. Content 60.2 wide gives 88.2, rounded up to 89 so nothing is cut off. Black
    // is a placeholder, as only the width counts.
    return {int(std::ceil(ui::rowContentWidth(currencyPieces(m_code, isEnabled(), Qt::black, Qt::black), 8) + 28)), 38};
}

void TxCurrencyToken::paintButton(QPainter& painter, const ui::PaintContext& ctx)
{
    const QRectF r = shapeRect();
    ui::paint::fillPath(painter, ui::paint::capsule(r), ctx.color(T::cardSurface()));
    if (isDown()) ui::paint::fillPath(painter, ui::paint::capsule(r), ctx.color(T::hoverFill()));
    ui::paintRowContent(painter, r.adjusted(14, 0, -14, 0),
                        currencyPieces(m_code, isEnabled(), ctx.color(T::inkPrimary()), ctx.color(T::inkTertiary())), 8,
                        ctx);
}

void TxCurrencyToken::openPicker()
{
    if (!isEnabled()) return;
    // The guarded pointer lets the callback do nothing if the token is gone by the time a currency
    // is chosen.
    const auto pick = [self = QPointer<TxCurrencyToken>(this)](const QString& code) {
        if (!self) return;
        if (self->m_picker) self->m_picker->close();
        Q_EMIT self->picked(code);
    };
    const CurrencyServices* currencies = m_app ? m_app->services().currency() : nullptr;
    PENNROOK_ASSERT(currencies, return);
    QWidget* panel = currencies->picker(m_code, m_app, m_loadsRates, pick, this);
    if (!panel) return;
    panel->setWindowFlags(Qt::Popup);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    // Under the token, or above it where the screen ends first.
    if (!panel->testAttribute(Qt::WA_Resized)) panel->adjustSize();
    // Placement needs the panel's final size, so it follows the sizing and precedes show.
    ui::placeDropDown(panel, this, int(T::pullDown::menuGap), ui::DropDownAlignment::leading);
    panel->show();
    m_picker = panel;
}

}  // namespace pennrook::features::spending

#include "moc_TxCurrencyToken.cpp"
