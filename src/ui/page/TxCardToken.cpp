/*
 * Paints a capsule button for the chosen card line and opens a menu of the lines to choose from.
 * setState replaces the inputs, and the title and detail are derived from them on demand, so
 * measuring and painting agree. The menu is only marked stale there and is rebuilt when next asked
 * for. A choice from it goes out through the chosen signal and leaves the stored selection alone,
 * so the token shows it only after another setState.
 */
#include "ui/page/TxCardToken.h"

#include "interface/CurrentChoices.h"
#include "currency/Currency.h"
#include "currency/ForeignMoney.h"
#include "currency/FxContext.h"
#include "ui/page/TransactionFormParts.h"
#include "model/currency/CurrencyLists.h"
#include "model/document/CreditLineOperations.h"
#include "model/categories/CategoryLabels.h"
#include "model/transactions/TransactionDetail.h"
#include "model/transactions/TransactionTexts.h"
#include "ui/DesignTokens.h"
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
#include "ui/tokens/Kit.h"

#include <QtGui/QActionGroup>
#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>
#include <QtGui/QTextLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include <cmath>
#include <tuple>


namespace pennrook::features::transactions {

namespace T = ui::DesignTokens;
using ui::FontWeight;
using ui::RowPiece;
using locale::localize;

TxCardToken::TxCardToken(const CardServices* cards, QWidget* parent)
    : ui::KitButton(parent), m_cards(cards), m_menu(new QMenu(this))
{
    setFixedHeight(T::cardToken::height);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The menu is fetched at the click, not captured here, so that a stale one is rebuilt before
    // it opens.
    connect(this, &QAbstractButton::clicked, this, [this] { ui::popUpMenuBelow(menu(), this); });
}

void TxCardToken::setState(const QList<model::CreditLine>& lines, const std::optional<QString>& selection,
                           const std::optional<QString>& noneLabel, const std::optional<model::AppData>& document,
                           bool isWarning, const QString& accessibilityTitle, bool showsLast4)
{
    // The same texts at the same width: a document's change that leaves them (most do) costs no
    // layout of whatever holds the token.
    const auto shown = [this] { return std::tuple(chosenLine().has_value(), titleText(), detailText()); };
    // Taken before the members change, since the lambda reads them when called and its second call
    // below has to see the new ones. Whether a line is chosen counts too, because the card picture
    // and the symbol that replaces it can differ in width under equal texts.
    const auto shownBefore = shown();
    m_lines = lines;
    m_selection = selection;
    m_noneLabel = noneLabel;
    m_document = document;
    m_warning = isWarning;
    m_showsLast4 = showsLast4;
    setLabel(accessibilityTitle);
    const auto line = chosenLine();
    setAccessibleDescription(line ? maskedLabel(*line) : noneLabel.value_or(QString()));
    m_menuStale = true;
    if (shown() != shownBefore) updateGeometry();
    // Repainted even when the texts are the same, as the warning colours or the card's face may
    // have changed.
    update();
}

// Looks the id up on each call, so the result can't outlive a list that setState has replaced. An
// id that is not in the list gives no line, and the token then shows the none label or the prompt
// to choose.
std::optional<model::CreditLine> TxCardToken::chosenLine() const
{
    if (!m_selection) return std::nullopt;
    for (const model::CreditLine& l : m_lines)
        if (l.id == *m_selection) return l;
    return std::nullopt;
}

QString TxCardToken::titleText() const
{
    if (const auto line = chosenLine()) return model::displayName(*line);
    return m_noneLabel.value_or(localize(u"mac.choose"));
}

QString TxCardToken::detailText() const
{
    const auto line = chosenLine();
    if (!line) return {};
    // In this mode the digits are the only detail: a line without them shows nothing here, not its
    // currency.
    if (m_showsLast4) return line->last4 && !line->last4->isEmpty() ? QStringLiteral("\u2022\u2022") + *line->last4 : QString();
    // The currency is shown only when several are in use. A line without one of its own takes the
    // display currency, and a code such as "usd" appears as "USD".
    if (!model::currency::usesMultipleCurrencies(m_document, app::currentDisplayCodes())) return {};
    return line->currency ? line->currency->toUpper() : currency::displayCurrencyCode().toUpper();
}

QMenu* TxCardToken::menu()
{
    if (m_menuStale) rebuildMenu();
    return m_menu;
}

void TxCardToken::rebuildMenu()
{
    m_menuStale = false;
    m_menu->clear();
    // Clearing the menu removes its actions but not the action group, which is a separate child
    // and would pile up with each rebuild.
    qDeleteAll(m_menu->findChildren<QActionGroup*>(QString(), Qt::FindDirectChildrenOnly));
    auto* group = new QActionGroup(m_menu);
    if (m_noneLabel) {
        QAction* none = m_menu->addAction(ui::withoutMnemonics(*m_noneLabel));
        none->setCheckable(true);
        // This tests for a missing id, not for a missing line: an id that is not in the list
        // leaves every item unchecked.
        none->setChecked(!m_selection);
        none->setActionGroup(group);
        connect(none, &QAction::triggered, this, [this] { Q_EMIT chosen(QString()); });
        if (!m_lines.isEmpty()) m_menu->addSeparator();
    }
    // One snapshot serves the whole loop, so the lines' details rest on the same rates.
    const auto rates = currency::FxContext::shared().snapshot();
    for (const model::CreditLine& line : m_lines) {
        QString title = maskedLabel(line);
        if (const auto detail = model::transactions::cardPickerDetail(line, m_document, *rates))
            title += QStringLiteral(" \u00B7 ") + *detail;
        // A menu reads an ampersand in its text as marking a shortcut key, which a name containing
        // one must not trigger.
        QAction* action = m_menu->addAction(ui::withoutMnemonics(title));
        action->setCheckable(true);
        action->setChecked(m_selection == line.id);
        action->setActionGroup(group);
        // The id is copied because line refers into m_lines, which a later setState replaces.
        connect(action, &QAction::triggered, this, [this, id = line.id] { Q_EMIT chosen(id); });
    }
}

namespace {

// Both sizeHint and paintButton use these three, so the width asked for matches the width painted.
constexpr double kTokenThumbWidth = T::cardToken::thumbWidth;
constexpr double kTokenPadding = T::cardToken::padding;
constexpr double kTokenSpacing = T::spacing::m;

}  // namespace

QSize TxCardToken::sizeHint() const
{
    QList<RowPiece> pieces;
    // The pieces have to match those in paintButton in text, size and weight, or the content won't
    // fit the width asked for. Colour doesn't affect the measure, so plain black will do.
    pieces.append({RowPiece::Kind::text, titleText(), 14.5, FontWeight::regular, Qt::black, true});
    if (const QString d = detailText(); !d.isEmpty())
        pieces.append({RowPiece::Kind::text, d, 12.5, FontWeight::semibold, Qt::black});
    pieces.append({RowPiece::Kind::symbol, QStringLiteral("chevron.down"), 9.5, FontWeight::bold, Qt::black});
    const double leading = chosenLine() ? kTokenThumbWidth : ui::symbolBoxSize(ui::scaledSize(T::cardToken::cashSymbolSize));
    // Adds the leading picture, the gap after it and the padding at both ends. Pieces 120.3 wide
    // with a lead of 30, a spacing of 8 and a padding of 12 would make 182.3, rounded up to 183.
    return {int(std::ceil(ui::rowContentWidth(pieces, kTokenSpacing) + leading + kTokenSpacing + 2 * kTokenPadding)), T::cardToken::height};
}

// A layout may squeeze the token to 100 but never asks for more than its natural width: 180 gives
// 100, 72 stays 72.
QSize TxCardToken::minimumSizeHint() const { return {std::min(sizeHint().width(), 100), 38}; }

void TxCardToken::paintButton(QPainter& painter, const ui::PaintContext& ctx)
{
    const QRectF r = shapeRect();
    const QColor warning = ctx.color(T::warning());
    ui::paint::fillPath(painter, ui::paint::capsule(r), m_warning ? ui::withOpacity(warning, 0.14) : ctx.color(T::cardSurface()));
    if (m_warning) ui::paint::strokeInside(painter, r, r.height() / 2, ui::withOpacity(warning, 0.5), 1);
    // The pressed tint lies over the fill and under the content, so it doesn't dull the text or
    // the card.
    if (isDown()) ui::paint::fillPath(painter, ui::paint::capsule(r), ctx.color(T::hoverFill()));
    const QColor ink = m_warning ? warning : ctx.color(T::inkPrimary());

    QRectF content = r.adjusted(kTokenPadding, 0, -kTokenPadding, 0);
    const bool rtl = ctx.rightToLeft();
    const auto line = chosenLine();
    double leadWidth = 0;
    if (line) {
        leadWidth = kTokenThumbWidth;
        const double h = kTokenThumbWidth / ui::kCardAspect;
        const QRectF thumb(rtl ? content.right() - leadWidth : content.left(), r.center().y() - h / 2, leadWidth, h);
        paintCardFace(painter, thumb, *line, ctx, m_cards);
    } else {
        leadWidth = ui::symbolBoxSize(ui::scaledSize(T::cardToken::cashSymbolSize));
        const QRectF box(rtl ? content.right() - leadWidth : content.left(), r.center().y() - leadWidth / 2, leadWidth,
                         leadWidth);
        ui::paintSymbol(painter, box, QStringLiteral("banknote"), ui::scaledSize(T::cardToken::cashSymbolSize), FontWeight::medium,
                        ui::withOpacity(ink, 0.8));
    }
    // The lead's room comes off the leading side, which is the right one in a right-to-left
    // layout, and the pieces share what is left.
    if (rtl) content.setRight(content.right() - leadWidth - kTokenSpacing);
    else content.setLeft(content.left() + leadWidth + kTokenSpacing);

    QList<RowPiece> pieces;
    pieces.append({RowPiece::Kind::text, titleText(), 14.5, FontWeight::regular, ink, true});
    if (const QString d = detailText(); !d.isEmpty())
        pieces.append({RowPiece::Kind::text, d, 12.5, FontWeight::semibold, ctx.color(T::inkTertiary())});
    pieces.append({RowPiece::Kind::symbol, QStringLiteral("chevron.down"), 9.5, FontWeight::bold, ui::withOpacity(ink, 0.55)});
    ui::paintRowContent(painter, content, pieces, kTokenSpacing, ctx);
}

}  // namespace pennrook::features::transactions

#include "moc_TxCardToken.cpp"
