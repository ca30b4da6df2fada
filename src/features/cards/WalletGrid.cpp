/*
 * Shows the wallet's cards as a grid and opens one of them in a detail dialog. A grid card works
 * out its figures once when built; `heightForWidth` and `paintButton` then walk the same insets,
 * gaps and line heights, so a change to one needs the same change in the other. The grid makes the
 * cards and passes their clicks and edit requests on as its own signals. The detail dialog hosts
 * an inspector for one card, follows the document's changes to it, and closes once the card is
 * gone from a loaded document.
 */
#include "features/cards/WalletGrid.h"

#include "interface/AppLockControl.h"
#include "interface/AppEvents.h"
#include "interface/AreaContext.h"
#include "interface/SessionState.h"
#include "interface/CardDetailsKeeper.h"
#include "interface/CardDetailsClipboard.h"
#include "features/cards/CardFormSheet.h"
#include "features/cards/CardInspector.h"
#include "features/cards/SecureCardDetailsSheet.h"
#include "features/cards/WalletCards.h"
#include "features/cards/WalletFaceCache.h"
#include "model/document/CreditLineOperations.h"
#include "interface/DocumentView.h"
#include "ui/controls/KeyboardReach.h"
#include "ui/Lane.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"
#include "ui/controls/GlassControls.h"
#include "ui/controls/Tiles.h"
#include "ui/layout/KitLayouts.h"
#include "locale/LanguageStore.h"
#include "locale/Localize.h"
#include "ui/entry/SheetPlacement.h"
#include "ui/tokens/Cards.h"

#include <QtGui/QContextMenuEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollArea>

#include <cmath>

namespace pennrook::features {

namespace T = ui::DesignTokens;
using model::CreditLine;
using ui::FontWeight;
using ui::kitFont;

namespace {

const ui::AdaptiveColor& secondaryText() { return T::inkTertiary(); }

// The round "…" button on a grid card's corner.
class GridEditButton : public ui::KitButton {
public:
    explicit GridEditButton(QWidget* parent) : ui::KitButton(parent)
    {
        setObjectName(QStringLiteral("gridEditCard"));
        setLabel(locale::localize(u"cards.editCard"));
        setFixedSize(T::wallet::smallButtonSide, T::wallet::smallButtonSide);
    }

protected:
    void paintButton(QPainter& painter, const ui::PaintContext&) override
    {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, int(0.45 * 255)));
        painter.drawEllipse(QRectF(rect()));
        ui::paintSymbol(painter, QRectF(rect()), QStringLiteral("ellipsis"), ui::scaledSize(T::wallet::gridMenuSymbolSize), FontWeight::bold, Qt::white);
    }
};

// Heights of the details column, from its fonts.
struct DetailMetrics {
    // The caption and the amount share one row, so the taller of their two fonts sets its height.
    // Built afresh for each measuring and each painting, so both use the fonts of that moment.
    double amountRow;
    double usedLine;
    explicit DetailMetrics()
        : amountRow(std::max(ui::paint::lineHeight(kitFont(T::typeSize::callout)), ui::paint::lineHeight(kitFont(T::typeSize::headline, FontWeight::bold)))),
          usedLine(ui::paint::lineHeight(kitFont(T::typeSize::footnote)))
    {
    }
};

}  // namespace

// ---- grid card -----------------------------------------------------------------------------------

WalletGridCard::WalletGridCard(const app::DocumentView& store, const CreditLine& line,
                               std::optional<model::CreditLineFigures::Figure> figure, bool hideAmounts, QWidget* parent,
                               WalletAmountMemoryRef amounts)
    : ui::KitButton(parent), m_store(store), m_line(line), m_figure(figure), m_hide(hideAmounts),
      m_figures(model::cards::gridCardFigures(line, figure)), m_edit(new GridEditButton(this)),
      m_picture(new WalletCardPicture(560, this)),
      m_remaining(new WalletAmount(this, QStringLiteral("grid.") + line.id, amounts)),
      m_used(new WalletAmount(this, QStringLiteral("grid.used.") + line.id, amounts))
{
    m_remaining->setValue(m_figures.remaining, m_hide, line);
    // The flag is true only when the amounts are shown and both are finite numbers, so a masked or
    // unknown figure passes false.
    m_used->setText(usedText(), !m_hide && std::isfinite(m_figures.used) && std::isfinite(m_figures.limit));
    setObjectName(QStringLiteral("wallet-card-") + line.id);
    setLabel(model::displayName(line));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The face keeps its aspect ratio, so the height follows from the width. Without this flag a
    // layout would not ask `heightForWidth`.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Connected before the source is set, so that a picture reported at once still brings a
    // repaint.
    connect(m_picture, &WalletCardPicture::loaded, this, qOverload<>(&QWidget::update));
    m_picture->setSource(line.imageUrl);
    connect(m_edit, &QAbstractButton::clicked, this, [this] {
        QMenu* menu = makeWalletCardMenu(m_line, [this](const CreditLine& l) { Q_EMIT editRequested(l); }, this);
        // Each click makes a new menu owned by the card; without this they would pile up until the
        // card itself goes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        ui::popUpMenuBelow(menu, m_edit);
    });
}

QString WalletGridCard::remainingText() const { return m_remaining->text(); }

// When hidden, both amounts become the mask but the sentence around them stays. `usedLineFits`
// measures this same text, so masking can also change whether the due day fits beside it.
QString WalletGridCard::usedText() const
{
    const QString used = m_hide ? model::cards::kMaskedAmount : walletAmountText(m_figures.used, false, &m_line);
    const QString limit = m_hide ? model::cards::kMaskedAmount : walletAmountText(m_figures.limit, false, &m_line);
    return locale::localize(m_figures.isDebit ? u"cards.usedThisMonth" : u"cards.usedOfLimit", {{u"used", used}, {u"limit", limit}});
}

QString WalletGridCard::dueText() const
{
    // An empty text means there is no due day to show, and the callers then keep to a single line.
    if (m_figures.isDebit) return QString();
    return locale::localize(u"mac.dueDayN", {{u"day", QString::number(m_line.dueDay)}});
}

// Tells whether the used amount and the due day can share one line. Both `heightForWidth` and
// `paintButton` decide by it, so the height reserved has the number of lines that get drawn.
bool WalletGridCard::usedLineFits(int width) const
{
    // The grid asks every card's height for each width it tries: the two texts are measured once
    // for as long as they and their font stay the same.
    const QFont font = kitFont(T::typeSize::footnote);
    const QString used = usedText();
    const QString due = dueText();
    if (!m_usedLine || m_usedLine->font != font || m_usedLine->used != used || m_usedLine->due != due)
        m_usedLine = UsedLineWidths{font, used, due, ui::paint::textWidth(font, used),
                                    due.isEmpty() ? 0 : ui::paint::textWidth(font, due)};
    // The 32 taken off are the 16 on each side of the details rectangle in `paintButton`.
    const double inner = width - 24 - 8;
    // The two texts need 8 between them. In a card 300 wide the inner width is 268: texts of 180
    // and 80 just fit, 180 and 81 do not. Without a due day neither it nor the gap counts.
    return m_usedLine->usedWidth + (due.isEmpty() ? 0 : 8 + m_usedLine->dueWidth) <= inner;
}

QSize WalletGridCard::sizeHint() const { return {300, heightForWidth(300)}; }

// Adds up, from the top, what `paintButton` lays out: 12 above the face, the face, 12 below it,
// the amount row and 8, the bar and its gap unless amounts are hidden, and one or two lines of
// small text.
int WalletGridCard::heightForWidth(int width) const
{
    const DetailMetrics m;
    // The face is inset by 12 on both sides, so a card 300 wide has a face 276 wide.
    const double face = (width - 24) / ui::kCardAspect;
    double details = 12 + m.amountRow + 8;
    // A bar 6 high and the gap of 8 under it. Hidden amounts drop both, here and in the painting,
    // so a card with masked amounts is 14 shorter.
    if (!m_hide) details += 6 + 8;
    const bool stacked = !dueText().isEmpty() && !usedLineFits(width);
    // Two stacked lines have 4 between them.
    details += stacked ? m.usedLine * 2 + 4 : m.usedLine;
    // With the 12 added at the end this makes the 14 that `paintButton` leaves under the details.
    details += 2;
    // Rounded up, so that a fractional height does not cut into the bottom space.
    return int(std::ceil(12 + face + details + 12));
}

void WalletGridCard::resizeEvent(QResizeEvent* event)
{
    ui::KitButton::resizeEvent(event);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // 20 from the card's edges is 8 inside the face, which itself starts at 12. The button sits at
    // the trailing corner, so it changes sides in a right-to-left layout.
    m_edit->move(rtl ? 20 : width() - 20 - m_edit->width(), 20);
}

void WalletGridCard::contextMenuEvent(QContextMenuEvent* event)
{
    // The same menu as the edit button's, opened at the pointer instead of under the button.
    QMenu* menu = makeWalletCardMenu(m_line, [this](const CreditLine& l) { Q_EMIT editRequested(l); }, this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

double WalletGridCard::shapeRadius() const { return T::surfaceCard::radius; }

// Paints the plate and the face through the cache, then the changing texts and the bar over them.
// The outer save and restore undo the press scaling, the inner pair the clip to the face.
void WalletGridCard::paintButton(QPainter& painter, const ui::PaintContext& ctx)
{
    const QRectF whole(rect());
    painter.save();
    if (isDown() && !ui::Theme::shared().reduceMotion()) {
        // Scales about the card's centre, so it shrinks evenly on all sides. This reaches the face
        // cache: at a pixel ratio of 1 the scale is 0.995, below 1, and the cache draws live; at 2
        // it is 1.99 and gets pixmaps of its own.
        painter.translate(whole.center());
        painter.scale(0.995, 0.995);
        painter.translate(-whole.center());
    }
    WalletFaceCache& faces = walletFaces(m_store);
    faces.paintPlate(painter, whole, T::surfaceCard::radius, ctx.color(T::cardSurface()));
    const bool rtl = ctx.rightToLeft();
    const QRectF face(12, 12, width() - 24, (width() - 24) / ui::kCardAspect);
    // The clip set below must end with the face, or the details under it would be cut away.
    painter.save();
    faces.paintFace(painter, face, m_line, m_picture->image(), T::wallet::gridFaceRadius, true);
    // The prints keep inside the face's straight edges, clear of its rounded corners.
    painter.setClipRect(face, Qt::IntersectClip);
    const QColor white(255, 255, 255);
    const ui::LeadingLanes onFace(face, rtl);
    double y = face.top() + 12;
    // 14 is the leading inset of the texts; 44 is left free at the trailing end, the corner where
    // `m_edit` sits.
    const double topWidth = face.width() - 14 - 44;
    if (m_figures.paidThisPeriod) {
        const QString paid = locale::localize(u"cards.paidBadge");
        const QSizeF size = walletPillSize(paid, QStringLiteral("checkmark"));
        paintWalletPill(painter, onFace.box(14, size.width(), y, 22).topLeft(), paid, QStringLiteral("checkmark"), white,
                        ctx.color(T::positive()));
        // The name moves down by the pill's 22 and a gap of 8, from 24 to 54 in the card. Without
        // the badge it takes the pill's place.
        y += 22 + 8;
    }
    // The test is on the address, not on the loaded picture, so the name is also absent while a
    // picture is still to come.
    if (!m_line.imageUrl) {
        const QFont font = kitFont(T::typeSize::headline, FontWeight::bold);
        const double h = ui::paint::lineHeight(font);
        ui::paint::drawTextLine(painter, onFace.box(14, topWidth, y, h),
                                model::isCashWallet(m_line) ? model::displayName(m_line) : m_line.bankName, font, white,
                                Qt::AlignLeading | Qt::AlignVCenter);
    }
    // Laid out upwards from 14 above the face's bottom: the number line first, then the product
    // name 4 over it. A larger font therefore grows upwards, and the lower line stays put. A cash
    // wallet has neither.
    if (!model::isCashWallet(m_line)) {
        const QFont numberFont = kitFont(T::typeSize::micro);
        const QFont productFont = kitFont(T::typeSize::body, FontWeight::semibold);
        const double hn = ui::paint::lineHeight(numberFont);
        const double hp = ui::paint::lineHeight(productFont);
        const double bottom = face.bottom() - 14;
        QString number = model::cards::maskedCardNumber(m_line.last4);
        // The two added characters are the left-to-right isolate and its end. They keep the
        // expiry's parts in order when the surrounding line runs right to left.
        if (m_line.expiry && !m_line.expiry->isEmpty())
            number += QStringLiteral("   ") + QChar(0x2066) + *m_line.expiry + QChar(0x2069);
        ui::paint::drawTextLine(painter, onFace.box(14, face.width() - 28, bottom - hn, hn), number, numberFont,
                                ui::withOpacity(white, 0.75), Qt::AlignLeading | Qt::AlignVCenter);
        ui::paint::drawTextLine(painter, onFace.box(14, face.width() - 28, bottom - hn - 4 - hp, hp), m_line.productName,
                                productFont, white, Qt::AlignLeading | Qt::AlignVCenter);
    }
    painter.restore();

    const DetailMetrics m;
    // Starts 12 under the face and is inset by 16, a little more than the face's 12.
    const QRectF details(16, face.bottom() + 12, width() - 32, height() - face.bottom() - 12 - 14);
    const ui::LeadingLanes inDetails(details, rtl);
    double dy = details.top();
    const QFont captionFont = kitFont(T::typeSize::callout);
    const QFont amountFont = kitFont(T::typeSize::headline, FontWeight::bold);
    const QString caption = locale::localize(m_figures.isDebit ? u"cards.balance" : u"cards.remainingLimit");
    const QString amount = remainingText();
    // One unit is added against rounding, and the amount may take at most 65 percent of the row.
    // In a card 300 wide that is 174.2 of 268, which leaves the caption 85.8 after the gap of 8.
    const double amountWidth = std::min(ui::paint::textWidth(amountFont, amount) + 1, details.width() * 0.65);
    const QColor ink = ctx.color(m_figures.remainingNegative ? T::negative() : T::inkPrimary());
    // The box is counted from the leading edge, so this start puts the amount at the trailing end
    // in both layout directions.
    m_remaining->paint(painter, inDetails.box(details.width() - amountWidth, amountWidth, dy, m.amountRow), amountFont, ink,
                       Qt::AlignTrailing | Qt::AlignVCenter, 0.7);
    ui::paint::drawTextLine(painter, inDetails.box(0, details.width() - amountWidth - 8, dy, m.amountRow), caption,
                            captionFont, ctx.color(secondaryText()), Qt::AlignLeading | Qt::AlignVCenter);
    dy += m.amountRow + 8;
    // Skips the bar and its gap together, as `heightForWidth` does; otherwise the line below would
    // sit lower than the height allows for.
    if (!m_hide) {
        const QRectF track(details.left(), dy, details.width(), 6);
        painter.fillPath(ui::paint::capsule(track), ctx.color(T::chipFill()));
        // With no tone the empty track is still drawn, so the rows of neighbouring cards keep
        // their places.
        if (m_figures.barTone != model::cards::GridCardFigures::BarTone::none) {
            const double filled = ui::LineBar::filledWidth(m_figures.usedFraction, track.width(), 6);
            // Starts at the leading edge, so the bar fills from the right in a right-to-left
            // layout.
            const QRectF bar = inDetails.box(0, filled, dy, 6);
            painter.fillPath(ui::paint::capsule(bar),
                             ctx.color(m_figures.barTone == model::cards::GridCardFigures::BarTone::red ? T::negative()
                                                                                                        : T::inkPrimary()));
        }
        dy += 6 + 8;
    }
    const QFont usedFont = kitFont(T::typeSize::footnote);
    const QString used = usedText();
    const QString due = dueText();
    const QColor secondary = ctx.color(secondaryText());
    // Both texts use the whole row, one from each end; the width test keeps them from meeting.
    if (due.isEmpty() || usedLineFits(width())) {
        m_used->paint(painter, inDetails.box(0, details.width(), dy, m.usedLine), usedFont, secondary,
                      Qt::AlignLeading | Qt::AlignVCenter);
        if (!due.isEmpty())
            ui::paint::drawTextLine(painter, inDetails.box(0, details.width(), dy, m.usedLine), due, usedFont, secondary,
                                    Qt::AlignTrailing | Qt::AlignVCenter);
    } else {
        m_used->paint(painter, inDetails.box(0, details.width(), dy, m.usedLine), usedFont, secondary,
                      Qt::AlignLeading | Qt::AlignVCenter);
        // One line height and 4 further down, the same step `heightForWidth` adds for the stacked
        // case.
        ui::paint::drawTextLine(painter, inDetails.box(0, details.width(), dy + m.usedLine + 4, m.usedLine), due, usedFont,
                                secondary, Qt::AlignLeading | Qt::AlignVCenter);
    }
    painter.restore();
}

// ---- grid ----------------------------------------------------------------------------------------

WalletCardGrid::WalletCardGrid(const app::DocumentView& store, const QList<CreditLine>& lines,
                               const model::CreditLineFigures& figures, bool hideAmounts, QWidget* parent,
                               WalletAmountMemoryRef amounts)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("walletCardGrid"));
    auto* layout = new ui::EvenGrid(ui::geometry::EvenGridParams{250, 14, 3, false}, this);
    layout->setContentsMargins(0, 0, 0, 0);
    for (const CreditLine& line : lines) {
        // A line without an entry in the figures still gets a card, built with no figure.
        const auto it = figures.byID.constFind(line.id);
        auto* card = new WalletGridCard(store, line, it != figures.byID.constEnd() ? std::optional(*it) : std::nullopt,
                                        hideAmounts, this, amounts);
        // The id is copied into the handler, since `line` refers to an element of the caller's
        // list, which may be gone by the time of a click.
        connect(card, &QAbstractButton::clicked, this, [this, id = line.id] { Q_EMIT selected(id); });
        connect(card, &WalletGridCard::editRequested, this, &WalletCardGrid::editRequested);
        layout->addWidget(card);
        // The grid owns the cards as its children; the list just refers to them.
        m_cards.append(card);
    }
}

// ---- detail sheet --------------------------------------------------------------------------------

void openCardDetailsFrom(CardInspector* inspector, app::SessionState* session, app::AppEvents* events, QWidget* host)
{
    // With any of the three absent nothing is connected, and the inspector's request has no effect
    // here.
    if (!inspector || !session || !events) return;
    // The events object may go before a request comes, so the handler checks it then. The session
    // is held by plain pointer and must outlive the connection, which ends with `inspector` or
    // `host`.
    QPointer<app::AppEvents> alive(events);
    QObject::connect(inspector, &CardInspector::cardDetailsRequested, host, [session, alive, host](const CreditLine& line) {
        if (!alive) return;
        // The stored details open in a window-modal sheet that asks for the owner's confirmation
        // before it reads anything.
        app::AppLockControl& lock = session->appLock() ? *session->appLock() : app::AppLockControl::shared();
        auto* sheet = new SecureCardDetailsSheet(*session, *alive, line, app::CardDetailsKeeper::shared(), lock,
                                                 app::CardDetailsClipboard::shared(), host->window());
        // `open` returns at once, so the sheet has to outlive this handler and delete itself when
        // closed.
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        sheet->setWindowModality(Qt::WindowModal);
        sheet->open();
    });
}

// Builds the scrolling sheet, puts in an inspector for the card with the given id, and starts
// following the store. If the document or the card is not there, `m_inspector` stays null and the
// sheet is empty.
WalletGridDetail::WalletGridDetail(const QString& cardID, CurrencyViewContext context, QWidget* parent)
    : QDialog(parent), m_cardID(cardID), m_context(std::move(context)), m_scroll(new QScrollArea(this))
{
    setObjectName(QStringLiteral("walletGridDetail"));
    ui::scrollToContentStops(m_scroll);
    setFixedSize(T::wallet::gridDetailWidth, T::wallet::gridDetailHeight);
    ui::keepSheetPlaced(this);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, ui::Theme::shared().color(T::sheetBackground()));
    setPalette(p);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(m_scroll);
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(T::spacing::xxxl, T::wallet::gridDetailTopPadding, T::spacing::xxxl, T::spacing::xxxl);
    // The scroll area takes ownership of the content, which was made without a parent.
    m_scroll->setWidget(content);
    m_scroll->viewport()->setAutoFillBackground(false);

    const auto document = m_context.document();
    if (document)
        for (const CreditLine& line : document->creditLines)
            if (line.id == cardID) {
                m_inspector = new CardInspector(m_context, line, true, content);
                column->addWidget(m_inspector);
                connect(m_inspector, &CardInspector::closeRequested, this, &QDialog::reject);
                connect(m_inspector, &CardInspector::editCardRequested, this,
                        [this](const CreditLine& l) { setEditingCard(l); });
                // Without an app both pointers are null, and the call returns without connecting.
                openCardDetailsFrom(m_inspector, m_context.app ? &m_context.app->session() : nullptr,
                                    m_context.app ? &m_context.app->events() : nullptr, this);
                break;
            }
    // Takes up the spare height, so a short inspector stays at the top.
    column->addStretch(1);
    // Recorded before the first change arrives: `documentChanged` compares with it, and a card
    // that was missing from the start does not count as having left.
    m_presence = presence();
    if (m_context.store)
        connect(m_context.store, &app::DocumentView::stateChanged, this, &WalletGridDetail::documentChanged);
}

// Keeps "no document" apart from "card not in the document", because just the second is a reason
// to close.
WalletGridDetail::Presence WalletGridDetail::presence() const
{
    if (!m_context.store || !m_context.store->state()) return Presence::noDocument;
    for (const CreditLine& line : m_context.store->state()->creditLines)
        if (line.id == m_cardID) return Presence::contained;
    return Presence::missing;
}

void WalletGridDetail::documentChanged()
{
    const Presence now = presence();
    // True on the step into `missing`, from `contained` or from `noDocument`. A document that goes
    // away leaves the sheet open, so it can carry on if the card is there when a document returns.
    const bool left = now != m_presence && now == Presence::missing;
    m_presence = now;
    if (left) {
        reject();
        return;
    }
    // `contained` also proves that the store and its state are there, so the loop needs no checks
    // of its own.
    if (now == Presence::contained && m_inspector)
        for (const CreditLine& line : m_context.store->state()->creditLines)
            if (line.id == m_cardID && !(line == m_inspector->line())) m_inspector->setLine(line);
}

void WalletGridDetail::setEditingCard(std::optional<CreditLine> line)
{
    m_editingCard = std::move(line);
    if (m_form) {
        m_form->close();
        m_form.clear();
    }
    // Stops when there is no card to edit, or no app, which the form takes by reference.
    if (!m_editingCard || !m_context.app) return;
    auto* form = new CardFormSheet(*m_context.app, *m_editingCard, model::CreditLineType::creditCard, this);
    form->setLayoutDirection(locale::LanguageStore::shared().language().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->setWindowModality(Qt::WindowModal);
    // However the form ends, saved or dismissed, the card no longer counts as being edited.
    connect(form, &QDialog::finished, this, [this] { m_editingCard.reset(); });
    m_form = form;
    form->open();
}

}  // namespace pennrook::features

#include "moc_WalletGrid.cpp"
