/*
 * Shows one transaction in a dialog: its amount, detail rows, the capture it came from, and
 * buttons to edit it, delete it or settle a reimbursement. The column's content is derived from
 * the document state and built anew by refresh(), which runs on store signals, theme changes,
 * changes of the working flag and the end of an edit. Widgets in the column therefore do not last,
 * while the flags for editing, working and choosing a payback are members and carry over. Actions
 * that change the document are coroutines: they set the working flag, wait, and check that the
 * sheet still exists before touching it.
 */
#include "features/transactions/TransactionDetailSheet.h"

#include "interface/CurrentChoices.h"
#include "locale/LanguageStore.h"

#include "model/document/KeptResultsOwner.h"
#include "ui/page/TxCardThumb.h"
#include "features/transactions/TxOwnerAvatar.h"
#include "currency/FxContext.h"
#include "currency/MoneyText.h"
#include "ui/page/TransactionFormParts.h"
#include "platform/SoftAssert.h"
#include "interface/AreaContext.h"
#include "interface/DocumentActions.h"
#include "interface/SessionState.h"
#include "interface/TransactionActions.h"
#include "ui/page/SheetHost.h"
#include "ui/page/services/AreaServices.h"
#include "ui/page/services/TransactionServices.h"
#include "features/transactions/TransactionSheets.h"
#include "model/cards/KeptLineFigures.h"
#include "model/transactions/ReceiptFiles.h"
#include "model/transactions/TransactionTexts.h"
#include "platform/AccountGeneration.h"
#include "ui/Lane.h"
#include "ui/controls/DeleteConfirmation.h"
#include "ui/KitText.h"
#include "ui/PlainText.h"
#include "ui/RowContent.h"
#include "ui/Surface.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"
#include "ui/controls/GlassControls.h"
#include "ui/controls/Tiles.h"
#include "ui/entry/EntryFields.h"
#include "ui/entry/EntryHints.h"
#include "ui/entry/EntryRows.h"
#include "locale/Localize.h"
#include "ui/layout/RetiredItems.h"
#include "ui/tokens/Transactions.h"

#include <QtGui/QPainter>
#include <QtGui/QShortcut>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

namespace pennrook::features::transactions {

namespace T = ui::DesignTokens;
namespace Detail = model::transactions;
using ui::FontWeight;
using Kind = model::transactions::TransactionDetailRow::Kind;

namespace {

using locale::localize;

// A label in a given size, weight and token colour, plain text, following the theme it was made in
// (the sheet builds its content again when the theme changes).
QLabel* label(const QString& content, double size, FontWeight weight, const ui::AdaptiveColor& color,
              Qt::Alignment alignment, int maxLines = 1)
{
    auto* l = new QLabel(content);
    // QLabel guesses the format by default, so a title or message containing something like <b>
    // would be rendered as rich text instead of being shown as typed.
    l->setTextFormat(Qt::PlainText);
    l->setFont(ui::kitFont(size, weight));
    l->setAlignment(alignment);
    l->setWordWrap(maxLines > 1);
    if (maxLines > 1) {
        // Rounded up so the last line is not cut: two lines of 17.4 make 34.8, which becomes 35
        // before the slack is added. Text beyond maxLines is clipped by this height.
        l->setMaximumHeight(int(std::ceil(maxLines * ui::paint::lineHeight(l->font()))) + T::transactions::detailLineSlack);
        // A wrapping label asks for little width; this one keeps a short text on one line.
        l->setMinimumWidth(int(std::ceil(std::min(ui::paint::textWidth(l->font(), content) + T::transactions::detailTextSlack, T::transactions::detailTextMaxWidth))));
    }
    // Works on a copy of the label's palette and changes one role, WindowText, which QLabel draws
    // its text with. The token is resolved to a concrete colour here, so a later theme change does
    // not reach this label.
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, ui::Theme::shared().color(color));
    l->setPalette(p);
    return l;
}

// The value side of a row: an optional leading piece and the value text.
QWidget* valueBox(QWidget* leading, const QString& value, QWidget* trailing = nullptr)
{
    // A null piece or an empty value is left out, so no spacing is spent on it. The layout makes
    // box the parent of the pieces it receives, so the caller hands over their ownership.
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(T::spacing::m);
    // The stretch comes first and takes the spare width, which pushes the pieces to the trailing
    // edge of the row.
    row->addStretch(1);
    if (leading) row->addWidget(leading, 0, Qt::AlignVCenter);
    if (!value.isEmpty())
        row->addWidget(label(value, 14.5, FontWeight::regular, T::inkSecondary(), Qt::AlignTrailing | Qt::AlignVCenter, 2));
    if (trailing) row->addWidget(trailing, 0, Qt::AlignVCenter);
    return box;
}

QString captureSymbol(const QString& source)
{
    // Built once, on the first call. A source missing here gets the plain document symbol; a new
    // source also needs an entry in captureTint and a text under the key that buildCaptureCard
    // puts together.
    static const QHash<QString, QString> symbols = {
        {QStringLiteral("sms_bank"), QStringLiteral("message.fill")},
        {QStringLiteral("email_bank"), QStringLiteral("envelope.fill")},
        {QStringLiteral("notification_bank"), QStringLiteral("bell.badge.fill")},
        {QStringLiteral("apple_pay"), QStringLiteral("wallet.bifold.fill")},
        {QStringLiteral("receipt"), QStringLiteral("doc.text.viewfinder")},
        {QStringLiteral("voice"), QStringLiteral("mic.fill")},
        {QStringLiteral("screenshot"), QStringLiteral("photo.fill")},
        {QStringLiteral("shortcut"), QStringLiteral("bolt.fill")},
    };
    const QString name = symbols.value(source, QStringLiteral("doc.text"));
    // Where the icon set lacks the filled bell, the plain one stands in.
    if (!ui::hasSymbol(name) && name == u"bell.badge.fill") return QStringLiteral("bell.badge");
    return name;
}

ui::AdaptiveColor captureTint(const QString& source)
{
    // The numbers are indexes into the chart palette, which must therefore hold at least seven
    // colours for the 6 of a screenshot. An unknown source takes colour 0, the one shared by the
    // three bank sources.
    static const QHash<QString, int> entries = {{QStringLiteral("sms_bank"), 0},    {QStringLiteral("email_bank"), 0},
                                                {QStringLiteral("notification_bank"), 0}, {QStringLiteral("apple_pay"), 1},
                                                {QStringLiteral("receipt"), 2},     {QStringLiteral("voice"), 3},
                                                {QStringLiteral("shortcut"), 4},    {QStringLiteral("screenshot"), 6}};
    return T::chartPalette().at(entries.value(source, 0));
}

// The receipt picture: fitted, at most 360 high, corners rounded at 12.
class ReceiptPicture : public QWidget {
public:
    // Taken by value and moved in. QImage shares its pixels between copies, so making a new
    // picture widget on every rebuild does not duplicate the image data.
    explicit ReceiptPicture(QImage image) : m_image(std::move(image))
    {
        setObjectName(QStringLiteral("receiptPicture"));
        setAccessibleName(localize(u"mac.receiptImage"));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    // Lets the layout ask for the height at the width it really gives, since the picture's height
    // depends on that width through fitted().
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return int(fitted(width).height()); }
    QSize sizeHint() const override { return {300, heightForWidth(300)}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Uses the same fitted() as heightForWidth, so the drawn size and the reserved height
        // agree. A picture narrower than the widget is centred: 240 wide in 300 starts at x 30.
        const QSizeF size = fitted(width());
        const QRectF r((width() - size.width()) / 2, 0, size.width(), size.height());
        // The clip has to be set before the image is drawn; it is what rounds the corners, as the
        // image itself is rectangular.
        painter.setClipPath(ui::paint::continuousRect(r, T::radius::l));
        painter.drawImage(r, m_image);
    }

private:
    QSizeF fitted(int width) const
    {
        // A null image has no proportions to keep, so it takes no space at all.
        if (m_image.isNull()) return {0, 0};
        const QSizeF natural = m_image.size();
        // The box is no higher than the image itself, so a small picture is never enlarged: 200 x
        // 100 at width 600 fits a 600 x 100 box and stays 200 x 100. A 1200 x 1800 one at width
        // 300 fits 300 x 360, is scaled by 0.2 and becomes 240 x 360.
        return natural.scaled(QSizeF(width, std::min(360.0, natural.height())), Qt::KeepAspectRatio);
    }
    QImage m_image;
};

// A rounded card on the surface colour.
class SurfaceCard : public QWidget {
public:
    explicit SurfaceCard(double radius) : m_radius(radius) { ui::followTheme(this); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        ui::paintSurface(*this, m_radius, T::surface());
    }

private:
    double m_radius;
};

// The plain "Undo received" button across the group's width.
class UndoButton : public ui::KitButton {
public:
    UndoButton()
    {
        // The title is set as the drawn text, which paintButton reads back through text(), and as
        // the button's label.
        const QString title = localize(u"spending.undoReimbursed");
        setPlainText(title);
        setLabel(title);
        setFixedHeight(T::transactions::undoButtonHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override
    {
        // The button draws no background, so the fainter ink while it is held down is its sole
        // sign of being pressed.
        const QColor ink = ctx.color(T::inkSecondary());
        ui::paint::drawTextLine(painter, QRectF(rect()), text(), ui::kitFont(T::typeSize::body),
                                isDown() ? ui::withOpacity(ink, 0.6) : ink, Qt::AlignCenter);
    }
};

}  // namespace

// ---- BillingPill

BillingPill::BillingPill(bool unbilled, QWidget* parent) : ui::KitButton(parent), m_unbilled(unbilled), m_menu(new QMenu(this))
{
    // The pill's text names the present state while its tooltip and menu entry name the change on
    // offer: an unbilled pill reads as unbilled and offers to mark the line billed.
    const QString title = localize(unbilled ? u"cards.unbilled" : u"cards.billed");
    setPlainText(title);
    setLabel(title);
    ui::setPlainToolTip(this, localize(unbilled ? u"spending.markBilled" : u"spending.markUnbilled"));
    setFixedHeight(T::transactions::billedButtonHeight);
    setObjectName(QStringLiteral("billingPill"));
    // QMenu reads an ampersand in an entry's text as the mark of a shortcut letter, so the
    // translated text is passed through withoutMnemonics first.
    QAction* action = m_menu->addAction(ui::withoutMnemonics(localize(unbilled ? u"spending.markBilled" : u"spending.markUnbilled")));
    // The signal carries the new billed state, which equals the old unbilled one: an unbilled pill
    // emits true, a billed one false. The pill does not change itself; it is replaced when the
    // sheet rebuilds.
    connect(action, &QAction::triggered, this, [this] { Q_EMIT marked(m_unbilled); });
    connect(this, &QAbstractButton::clicked, this, [this] { ui::popUpMenuBelow(m_menu, this); });
}

QSize BillingPill::sizeHint() const
{
    const QFont font = ui::kitFont(T::typeSize::footnote, FontWeight::semibold);
    namespace X = T::transactions;
    // Adds up the text, the gap, the chevron's box and the padding at both ends, the pieces
    // paintButton lays out. A piece added there needs its width added here. Rounding up keeps a
    // fraction of a pixel from squeezing the text.
    return {int(std::ceil(ui::paint::textWidth(font, text()) + X::billingPillGap +
                          ui::symbolBoxSize(ui::scaledSize(X::billingPillChevronSize)) + 2 * X::billingPillPadding)),
            X::billedButtonHeight};
}

void BillingPill::paintButton(QPainter& painter, const ui::PaintContext& ctx)
{
    const QColor c = ctx.color(m_unbilled ? T::warning() : T::inkSecondary());
    // Everything is drawn inside shapeRect(), with the capsule first and the content over it.
    // Tint, text and chevron derive from one colour, so warning or muted ink carries through the
    // whole pill.
    const QRectF r = shapeRect();
    namespace X = T::transactions;
    ui::paint::fillPath(painter, ui::paint::capsule(r), ui::withOpacity(c, X::billingPillTintOpacity));
    ui::paintRowContent(painter, r.adjusted(X::billingPillPadding, 0, -X::billingPillPadding, 0),
                        {{ui::RowPiece::Kind::text, text(), X::billingPillTextSize, FontWeight::semibold, c, true},
                         {ui::RowPiece::Kind::symbol, QStringLiteral("chevron.down"), X::billingPillChevronSize,
                          FontWeight::bold, ui::withOpacity(c, X::billingPillChevronOpacity)}},
                        X::billingPillGap, ctx);
}

// ---- PaybackChoiceRow

PaybackChoiceRow::PaybackChoiceRow(const Detail::PaybackDestinationChoice& choice, const CardServices* cards,
                                   QWidget* parent)
    : ui::KitButton(parent), m_choice(choice), m_cards(cards)
{
    // Title and meta are painted by hand below, so this label is where their text is given to the
    // button as one string.
    setLabel(choice.title + QStringLiteral(", ") + choice.meta);
    setMinimumHeight(T::transactions::choiceMinHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize PaybackChoiceRow::sizeHint() const
{
    return {T::transactions::choiceNaturalWidth, T::transactions::choiceMinHeight};
}

void PaybackChoiceRow::paintButton(QPainter& painter, const ui::PaintContext& ctx)
{
    painter.setRenderHint(QPainter::Antialiasing);
    if (isDown() || underMouse()) painter.fillRect(rect(), ctx.color(T::hoverFill()));
    const bool rtl = ctx.rightToLeft();
    // All boxes below are worked out for left to right and flipped here at the moment of drawing.
    // Positions taken from another box, such as chevronBox.left(), must use the unflipped one, or
    // right-to-left rows come out wrong.
    const auto mirrored = [&](const QRectF& box) { return ui::mirroredIn(box, QRectF(rect()), rtl); };
    namespace X = T::transactions;
    const double cy = height() / 2.0;
    // The cash tile is as wide as a card face, so the texts of cash and card rows start at the
    // same place.
    const QRectF lead(X::choicePadding, cy - X::choiceCashHeight / 2, X::choiceFaceWidth, X::choiceCashHeight);
    if (m_choice.thumbnail) {
        // The height follows from the card's proportions, so the face is not stretched; it is
        // centred on the same middle line as the other pieces.
        const double h = X::choiceFaceWidth / ui::kCardAspect;
        paintCardFace(painter, mirrored(QRectF(X::choicePadding, cy - h / 2, X::choiceFaceWidth, h)), *m_choice.thumbnail,
                      ctx, m_cards);
    } else {
        ui::paint::fillPath(painter, ui::paint::continuousRect(mirrored(lead), X::choiceCashRadius),
                            ctx.color(T::chipFill()));
        ui::paintSymbol(painter, mirrored(lead), QStringLiteral("banknote"), ui::scaledSize(X::choiceCashSymbolSize),
                        FontWeight::regular, ctx.color(T::inkSecondary()));
    }
    const double chevron = ui::symbolBoxSize(ui::scaledSize(X::choiceChevronSize));
    const QRectF chevronBox(width() - X::choicePadding - chevron, cy - chevron / 2, chevron, chevron);
    // Mirroring moves the chevron to the other side; the symbol itself also has to point the other
    // way, which is why the direction is passed as well.
    ui::paintSymbolForDirection(painter, mirrored(chevronBox), QStringLiteral("chevron.forward"),
                                ui::scaledSize(X::choiceChevronSize),
                                FontWeight::semibold, ctx.color(T::inkTertiary()), ctx.direction);
    const QFont titleFont = ui::kitFont(T::typeSize::body);
    const QFont metaFont = ui::kitFont(T::typeSize::footnote);
    const double th = ui::paint::lineHeight(titleFont);
    const double mh = ui::paint::lineHeight(metaFont);
    const double left = X::choicePadding + X::choiceFaceWidth + X::choiceTextGap;
    // What is left between the face and the chevron. In a very narrow row the difference would be
    // negative, so it is held at zero.
    const double textWidth = std::max(0.0, chevronBox.left() - X::choiceChevronGap - left);
    // Centres the two lines as one block: with lines of 18 and 14 and 2 between them in a row 60
    // high, the block is 34 high and starts at 30 - 17 = 13.
    const double top = cy - (th + T::textStack::spacing + mh) / 2;
    ui::paint::drawTextLine(painter, mirrored(QRectF(left, top, textWidth, th)), m_choice.title, titleFont,
                            ctx.color(T::inkPrimary()), Qt::AlignLeading | Qt::AlignVCenter);
    ui::paint::drawTextLine(painter, mirrored(QRectF(left, top + th + T::textStack::spacing, textWidth, mh)), m_choice.meta, metaFont,
                            ctx.color(T::inkTertiary()), Qt::AlignLeading | Qt::AlignVCenter, 0.85);
}

// ---- TransactionDetailSheet

TransactionDetailSheet::TransactionDetailSheet(app::AreaContext* app, app::DocumentView* store,
                                               model::transactions::TransactionTarget target, QWidget* parent)
    : ui::DetailSheet(localize(u"spending.transactionDetail"), {}, parent, 520, 640),
      m_app(app),
      m_store(store),
      m_target(std::move(target)),
      m_content(new QWidget),
      m_column(new QVBoxLayout(m_content))
{
    setObjectName(QStringLiteral("transactionDetailSheet"));
    applyLanguageDirection(this);
    // m_column was made with m_content as its parent widget, so m_content has to be declared
    // before it in the class: members are initialised in the order of declaration.
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(T::spacing::block);
    addContent(m_content);

    // The edit button sits in the sheet's trailing place, outside the rebuilt column, so it lives
    // as long as the sheet. It must exist before the first refresh(), which enables or disables
    // it.
    m_edit = new ui::PNCapsuleButton(localize(u"spending.edit"), {ui::PNCapsuleButtonStyle::Kind::secondary, false, false});
    m_edit->setObjectName(QStringLiteral("edit"));
    connect(m_edit, &QAbstractButton::clicked, this, &TransactionDetailSheet::startEditing);
    setTrailing(m_edit);
    // Return edits, as the sheet's default action.
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter})
        connect(new QShortcut(QKeySequence(key), this), &QShortcut::activated, m_edit, [this] {
            // The shortcut is separate from the button, so it checks the button's state itself;
            // Return then does nothing while an action runs or when there is no transaction to
            // edit. Key_Enter is the one on the number pad.
            if (m_edit->isEnabled()) m_edit->click();
        });

    // The store may be null; the sheet then finds no detail and stays empty.
    if (m_store) {
        connect(m_store, &app::DocumentView::stateChanged, this, &TransactionDetailSheet::refresh);
        connect(m_store, &app::DocumentView::partnerChanged, this, &TransactionDetailSheet::refresh);
        connect(m_store, &app::DocumentView::fxRevisionChanged, this, &TransactionDetailSheet::refresh);
    }
    connect(&ui::Theme::shared(), &ui::Theme::changed, this, &TransactionDetailSheet::refresh);
    // Set before the first refresh() so that a transaction missing from the start shows the empty
    // area. The sheet closes itself only when a transaction it once showed has gone.
    m_hadDetail = detail().has_value();
    refresh();
}

std::optional<Detail::TransactionDetailFigures> TransactionDetailSheet::detail() const
{
    if (!m_store) return std::nullopt;
    // Computed afresh from the current state, exchange rates, language and category looks on each
    // call, so nothing here can go stale. The rate snapshot is dereferenced unchecked and must
    // exist.
    return Detail::transactionDetailFigures(m_store->state(), m_target, *currency::FxContext::shared().snapshot(), locale::LanguageStore::shared().language(), app::currentCategoryLooks());
}

std::optional<CaptureRecordView> TransactionDetailSheet::captureRecord() const
{
    // The capture holds the raw message and the receipt, so it is given out only in a session that
    // can edit, and only while this sheet's store is still the open document of the current
    // session.
    if (!m_app || !m_app->session().canEdit() || !m_store) return std::nullopt;
    if (m_app->document() != m_store || !m_store->isSessionCurrent()) return std::nullopt;
    const CaptureServices* captures = m_app->services().capture();
    if (!captures) return std::nullopt;
    // A target that resolves to a card line's transaction is looked up by that transaction's own
    // id. Otherwise the id comes from the target, whose card kind keeps it in a different field
    // from the other kinds.
    const auto record = Detail::cardRecord(m_store->state(), m_target);
    if (record) return captures->record(record->second.id);
    return captures->record(m_target.kind == model::transactions::TransactionTarget::Kind::card ? m_target.transactionId : m_target.id);
}

void TransactionDetailSheet::setWorking(bool working)
{
    // A call that changes nothing returns early, as the refresh below rebuilds the whole column.
    // The rebuild is how the flag takes effect: the builders read m_working when they enable their
    // buttons.
    if (m_working == working) return;
    m_working = working;
    refresh();
}

void TransactionDetailSheet::refresh()
{
    const auto d = detail();
    // The transaction went (deleted elsewhere, removed by a sync): the sheet closes itself, but not
    // under an open edit sheet, which decides once it closes.
    if (m_hadDetail && !d && !m_editing) {
        // Cleared first, so that another state change before the queued close runs does not queue
        // a second one. The close is queued because refresh() often runs inside a signal of the
        // store, and the dialog should not go away in the middle of that.
        m_hadDetail = false;
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    m_hadDetail = d.has_value();

    // Takes out the widgets of the last build, possibly including the very button whose click led
    // here. Code that runs after a refresh must not rely on pointers to widgets in the column.
    ui::retireLayoutItems(m_column);
    m_rows.clear();
    // Off while an action runs, so that an edit cannot start on an entry that is being deleted or
    // changed.
    m_edit->setEnabled(d.has_value() && !m_working);
    if (!d) {
        auto* empty = new QWidget;
        empty->setFixedHeight(T::transactions::detailEmptyHeight);
        m_column->addWidget(empty);
        Q_EMIT refreshed();
        return;
    }
    m_column->addWidget(buildHero(*d));
    m_column->addWidget(buildRows(*d));
    if (const auto record = captureRecord()) {
        m_column->addWidget(buildCaptureCard(*record));
        if (record->receiptFile != m_receiptFile) {
            // Stored before loading, because loadReceipt ends in refresh(), which comes back here.
            // With the name already recorded the second pass finds no difference and does not load
            // again.
            m_receiptFile = record->receiptFile;
            loadReceipt(record->receiptFile);
        }
    }
    if (d->reimbursement) m_column->addWidget(buildReimbursementAction(*d->reimbursement));
    auto* remove = new ui::EntryDangerButton(localize(u"spending.deleteTransaction"));
    remove->setObjectName(QStringLiteral("delete"));
    remove->setEnabled(!m_working);
    connect(remove, &QAbstractButton::clicked, this, &TransactionDetailSheet::askDelete);
    m_column->addWidget(remove);
    // Sent after the column is filled, so the body measures the new content and not the old.
    Q_EMIT body()->contentResized();
    // Sent on the empty path above too, but not when the sheet is about to close itself.
    Q_EMIT refreshed();
}

QWidget* TransactionDetailSheet::buildHero(const Detail::TransactionDetailFigures& d)
{
    auto* hero = new QWidget;
    hero->setObjectName(QStringLiteral("hero"));
    auto* column = new QVBoxLayout(hero);
    column->setContentsMargins(0, T::spacing::m, 0, T::spacing::xs);
    column->setSpacing(0);
    auto* tile = new ui::IconTile(d.style.systemImage, styleColor(d.style), T::transactions::heroTileSide,
                                  T::transactions::heroTileRadius);
    column->addWidget(tile, 0, Qt::AlignHCenter);
    column->addSpacing(T::spacing::l);
    const QString figure = Detail::heroFigureText(d);
    // A transaction with a native text shows that as the main figure, with the converted amount
    // beneath it after an "approximately equal" sign. Without one the caption stays empty.
    const QString caption = d.nativeText ? QStringLiteral("\u2248 ") + currency::formatMoney(d.amount) : QString();
    auto* amount = new ui::EntryHeroFigure(figure, T::inkPrimary(), caption);
    amount->setObjectName(QStringLiteral("heroFigure"));
    column->addWidget(amount);
    column->addSpacing(T::spacing::s);
    auto* title = label(d.title, 16.5, FontWeight::regular, T::inkSecondary(), Qt::AlignHCenter, 2);
    title->setObjectName(QStringLiteral("heroTitle"));
    column->addWidget(title);
    if (d.breakdown) {
        column->addSpacing(T::spacing::xs);
        auto* breakdown = label(*d.breakdown, 13, FontWeight::regular, T::inkTertiary(), Qt::AlignHCenter, 2);
        breakdown->setObjectName(QStringLiteral("breakdown"));
        column->addWidget(breakdown);
    }
    return hero;
}

QWidget* TransactionDetailSheet::buildRows(const Detail::TransactionDetailFigures& d)
{
    // The context brings in what the figures do not hold: the language for the labels, the
    // partner, and the card line with its transaction. Without a store the last two stay unset.
    Detail::TransactionDetailRowContext context;
    context.language = locale::LanguageStore::shared().language();
    if (m_store) {
        context.partner = m_store->partner();
        context.cardRecord = Detail::cardRecord(m_store->state(), m_target);
    }
    m_rows = Detail::transactionDetailRows(d, context);
    auto* group = new ui::EntryGroup;
    group->setObjectName(QStringLiteral("detailRows"));
    for (const Detail::TransactionDetailRow& row : std::as_const(m_rows)) {
        auto* entryRow = new ui::EntryRow(row.label);
        // The name ends in the kind's number, so kind 3 is "row:3"; changing the order of the enum
        // changes these names.
        entryRow->setObjectName(QStringLiteral("row:") + QString::number(int(row.kind)));
        QWidget* value = nullptr;
        switch (row.kind) {
        case Kind::card:
        case Kind::paidFrom:
        case Kind::receivedIn:
            value = valueBox(row.line ? new TxCardThumb(m_app ? m_app->services().cards() : nullptr, *row.line, 26) : nullptr, row.value);
            break;
        case Kind::reimbursed:
            value = valueBox(nullptr, row.value,
                             new ui::StatusPill(localize(row.pending ? u"spending.reimbursementPending"
                                                                 : u"spending.reimbursementReceived"),
                                                row.pending ? T::warning() : T::positive()));
            break;
        case Kind::recordedBy: {
            // Both stay unset without an app or a signed-in account, and accountInitial has to
            // cope with that. row.partner is dereferenced below, so a row of this kind must carry
            // one.
            std::optional<QString> email;
            std::optional<QString> username;
            if (m_app)
                if (const auto& account = m_app->session().signedInAccount()) {
                    email = account->email;
                    username = account->username;
                }
            value = valueBox(new TxOwnerAvatar(*row.partner, d.ownerAccountId,
                                               model::transactions::accountInitial(email, username), 22),
                             row.value);
            break;
        }
        case Kind::billingStatus: {
            // The pair holds the card line first and the transaction second; the status needs both
            // ids, and the day clock as well because it depends on the current day.
            const auto record = context.cardRecord;
            const bool unbilled = m_store && record &&
                                  m_store->kept().of<model::cards::KeptLineFigures>().isUnbilled(
                                      m_store->state(), record->first.id, record->second.id, m_store->dayClock());
            auto* pill = new BillingPill(unbilled);
            pill->setEnabled(!m_working);
            if (record)
                connect(pill, &BillingPill::marked, this,
                        [this, lineId = record->first.id, txId = record->second.id](bool billed) {
                            // The ids are captured by value, since the record is a local that is
                            // gone by the time the user picks from the menu.
                            setBilled(lineId, txId, billed);
                        });
            // The pill stands in for the value, so the text is passed empty and valueBox adds no
            // label.
            value = valueBox(pill, {});
            break;
        }
        default: value = valueBox(nullptr, row.value); break;
        }
        entryRow->setTrailing(value);
        entryRow->setAccessibleName(row.label + QStringLiteral(", ") + row.value);
        group->addRow(entryRow);
    }
    return group;
}

QWidget* TransactionDetailSheet::buildCaptureCard(const CaptureRecordView& record)
{
    auto* card = new SurfaceCard(T::surfaceCard::largeRadius);
    card->setObjectName(QStringLiteral("captureCard"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(T::spacing::xl, T::spacing::xl, T::spacing::xl, T::spacing::xl);
    column->setSpacing(T::spacing::ml);
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(T::spacing::ml);
    row->addWidget(new ui::IconTile(captureSymbol(record.source), captureTint(record.source),
                                    T::transactions::sourceTileSide, T::transactions::sourceTileRadius));
    // The text's key is put together from the source, so "voice" is looked up as
    // "automation.source.voice".
    auto* source = label(locale::localize(QString(QStringLiteral("automation.source.") + record.source)), 14.5, FontWeight::semibold,
                         T::inkPrimary(), Qt::AlignLeading | Qt::AlignVCenter);
    source->setObjectName(QStringLiteral("captureSource"));
    row->addWidget(source, 1);
    column->addWidget(header);
    if (record.rawText && !record.rawText->isEmpty()) {
        // The high line count is there to switch word wrap on. It also sets a height limit in
        // label(), which the next line lifts so that a long message is shown in full.
        auto* raw = label(*record.rawText, 13.5, FontWeight::regular, T::inkSecondary(), Qt::AlignLeading, 1000);
        raw->setMaximumHeight(QWIDGETSIZE_MAX);
        raw->setTextInteractionFlags(Qt::TextSelectableByMouse);
        raw->setObjectName(QStringLiteral("captureText"));
        column->addWidget(raw);
    }
    // The image is not there on the first build; it appears when loadReceipt has finished and
    // refreshed the sheet.
    if (m_receiptImage) column->addWidget(new ReceiptPicture(*m_receiptImage));
    return card;
}

QCoro::Task<> TransactionDetailSheet::loadReceipt(std::optional<QString> fileName)
{
    // The coroutine can outlast the sheet, so it keeps a guarded pointer to itself, the account
    // and the store as they were at the start, and compares them after the wait. These must be
    // taken before the co_await.
    QPointer<TransactionDetailSheet> self(this);
    // Dropped at once, so that later builds do not show the previous file's picture while the new
    // one loads or when there is none.
    m_receiptImage.reset();
    const platform::AccountGenerationGuard account;
    const QPointer<app::DocumentView> store = m_store;
    if (!m_app) co_return;
    const TransactionServices* transactions = m_app->services().transactions();
    PENNROOK_ASSERT(transactions, co_return);
    const auto folder = transactions->receiptsFolder();
    if (!fileName || !folder) co_return;
    std::optional<QImage> image = co_await model::transactions::loadReceiptImage(*folder, *fileName);
    // The sheet may have closed, the account changed, the app locked or the store been replaced
    // meanwhile: then the picture is dropped.
    if (!self || !account.isCurrent() || !m_app->session().canEdit() || m_app->document() != store || !store) co_return;
    // Another file may have been asked for meanwhile: if A is loading and the record changes to B,
    // m_receiptFile is B when A arrives, and A is discarded.
    if (m_receiptFile != fileName) co_return;
    m_receiptImage = std::move(image);
    refresh();
}

QWidget* TransactionDetailSheet::buildReimbursementAction(const Detail::ReimbursementDetail& r)
{
    // Three states share this place: a pending reimbursement first shows one button, then the list
    // of destinations once that is pressed, and a received one shows the undo button.
    if (r.isPending && !m_choosingPayback) {
        auto* mark = new ui::PNCapsuleButton(localize(u"spending.markReimbursed"),
                                             {ui::PNCapsuleButtonStyle::Kind::primary, false, true});
        mark->setObjectName(QStringLiteral("markReceived"));
        mark->setEnabled(!m_working);
        connect(mark, &QAbstractButton::clicked, this, &TransactionDetailSheet::startChoosingPayback);
        return mark;
    }
    if (r.isPending) {
        auto* chooser = new QWidget;
        chooser->setObjectName(QStringLiteral("paybackChooser"));
        auto* column = new QVBoxLayout(chooser);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(T::spacing::m);
        column->addWidget(new ui::EntrySectionTitle(localize(u"spending.whereReceived")));
        auto* group = new ui::EntryGroup;
        for (const Detail::PaybackDestinationChoice& choice : Detail::paybackChoices(r, m_store ? m_store->state() : std::nullopt)) {
            auto* row = new PaybackChoiceRow(choice, m_app ? m_app->services().cards() : nullptr);
            // Cash has no line id, so it gets a fixed name; the other choices are told apart by
            // their line's id.
            row->setObjectName(choice.destination.kind == model::transactions::ReimbursementDestination::Kind::cash
                                   ? QStringLiteral("payback:cash")
                                   : QStringLiteral("payback:") + choice.destination.lineId);
            row->setEnabled(!m_working);
            // The destination is copied into the handler, because the list of choices is a
            // temporary that ends with the loop.
            connect(row, &QAbstractButton::clicked, this,
                    [this, destination = choice.destination] { recordDestination(destination); });
            group->addRow(row);
        }
        column->addWidget(group);
        return chooser;
    }
    auto* undo = new UndoButton;
    undo->setObjectName(QStringLiteral("undoReceived"));
    undo->setEnabled(!m_working);
    connect(undo, &QAbstractButton::clicked, this,
            [this] { recordDestination(model::transactions::ReimbursementDestination::pending()); });
    return undo;
}

// ---- Actions

void TransactionDetailSheet::startEditing()
{
    // The check on m_editSheet keeps a repeated press of Return from opening a second edit sheet
    // over the first.
    if (!m_app || !detail() || m_editSheet) return;
    // Set before the edit sheet is made, so that a refresh from here on does not close this sheet
    // underneath it. It has to be cleared again if no sheet comes back, or this one would no
    // longer close itself.
    m_editing = true;
    const model::transactions::TransactionTarget resolved = Detail::resolvedTarget(m_store ? m_store->state() : std::nullopt, m_target);
    QDialog* sheet = makeEditTransactionSheet(this, *m_app, resolved);
    if (!sheet) {
        m_editing = false;
        return;
    }
    m_editSheet = sheet;
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    connect(sheet, &QDialog::finished, this, &TransactionDetailSheet::editSheetDismissed);
    presentSheet(sheet);
}

void TransactionDetailSheet::editSheetDismissed()
{
    // Cleared before the check, since this method now takes the decision that refresh() put off
    // while editing.
    m_editing = false;
    // Deleted or gone while it was edited: this sheet has nothing left to show.
    if (!detail()) {
        m_hadDetail = false;
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    refresh();
}

void TransactionDetailSheet::askDelete()
{
    // One confirmation at a time, and none while another action is running.
    if (m_working || m_confirm) return;
    const auto [box, remove] = ui::makeTransactionDeleteConfirmation(this);
    connect(box, &QMessageBox::buttonClicked, this, [this, remove](QAbstractButton* button) {
        // buttonClicked fires for cancelling too, so the button is compared with the one that
        // deletes. The cast brings both pointers to the same base type.
        if (button == static_cast<QAbstractButton*>(remove)) deleteTransaction();
    });
    m_confirm = box;
    // open() returns at once and the answer comes through the signal, so no nested event loop runs
    // while the question is shown.
    box->open();
}

void TransactionDetailSheet::startChoosingPayback()
{
    // The choice is kept as a flag and not as widgets, so the list stays open when a store change
    // rebuilds the column.
    m_choosingPayback = true;
    refresh();
}

QCoro::Task<> TransactionDetailSheet::deleteTransaction()
{
    if (!m_app) co_return;
    QPointer<TransactionDetailSheet> self(this);
    app::TransactionActions& actions = m_app->transactions();
    setWorking(true);
    // Resolved against the state at this moment, as the document may have changed since the sheet
    // was opened.
    const model::transactions::TransactionTarget resolved = Detail::resolvedTarget(m_store ? m_store->state() : std::nullopt, m_target);
    const bool ok = co_await actions.deleteDisplayedEntry(resolved);
    // The sheet can be closed and deleted while the deletion runs; from here on members may be
    // used only if it still exists.
    if (!self) co_return;
    if (ok) {
        // Both flags are written directly. setWorking(false) would refresh, and a refresh that
        // finds the entry gone would queue a reject against the accept below.
        m_hadDetail = false;
        m_working = false;
        accept();
        co_return;
    }
    // The deletion failed, so the sheet stays open and its buttons become usable again.
    setWorking(false);
}

QCoro::Task<> TransactionDetailSheet::recordDestination(model::transactions::ReimbursementDestination destination)
{
    if (!m_app || !m_store) co_return;
    // Only a transaction on a card line has a reimbursement to record; for any other target
    // nothing happens, and the working flag is not touched.
    const auto record = Detail::cardRecord(m_store->state(), m_target);
    if (!record) co_return;
    QPointer<TransactionDetailSheet> self(this);
    app::TransactionActions& actions = m_app->transactions();
    setWorking(true);
    // Note the order: the transaction's id goes first and the line's second, the reverse of
    // setBilled.
    const bool ok = co_await actions.setReimbursementDestination(destination, record->second.id, record->first.id);
    if (!self) co_return;
    // On failure the flag stays, so the list of destinations is still open for another try. It is
    // cleared before setWorking so that the rebuild already shows the new state.
    if (ok) m_choosingPayback = false;
    setWorking(false);
    refresh();
}

QCoro::Task<> TransactionDetailSheet::setBilled(QString lineId, QString transactionId, bool billed)
{
    if (!m_app) co_return;
    QPointer<TransactionDetailSheet> self(this);
    app::DocumentActions& document = m_app->documentActions();
    // This rebuilds the column and retires the pill whose handler made the call, along with the
    // ids captured there. The parameters are taken by value for that reason: they live in the
    // coroutine until it ends.
    setWorking(true);
    // The change is a function of the data it is given, so it works on the document as it is when
    // applied and not on a copy taken here. It captures values only, as it may run later.
    app::DocumentChange change = [lineId, transactionId, billed](const model::AppData& d) {
        return std::optional(Detail::applyBilled(d, lineId, transactionId, billed));
    };
    co_await document.applyChange(std::move(change));
    if (!self) co_return;
    // Clearing the flag rebuilds the rows, and the new pill reads its status from the store, so it
    // shows what the document holds and not what was asked for.
    setWorking(false);
}

// ---- Opening

TransactionDetailSheet* makeTransactionDetailSheet(QWidget* parent, app::AreaContext& app,
                                                   const model::transactions::TransactionTarget& target)
{
    // Without an open document there is nothing to show, so callers must be ready for null. The
    // sheet keeps the address of app, which has to outlive it. Its parent is the top-level window
    // and not the widget that asked, so it does not go away with a rebuilt row or list.
    if (!app.document()) return nullptr;
    return new TransactionDetailSheet(&app, app.document(), target, parent ? parent->window() : nullptr);
}

TransactionDetailSheet* openTransactionDetailSheet(QWidget* parent, app::AreaContext& app,
                                                   const model::transactions::TransactionTarget& target)
{
    TransactionDetailSheet* sheet = makeTransactionDetailSheet(parent, app, target);
    if (!sheet) return nullptr;
    // Closing deletes the sheet, so the returned pointer is good only until then; a caller that
    // keeps it should hold it in a QPointer. A sheet from makeTransactionDetailSheet does not have
    // this set.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->present();
    return sheet;
}

}  // namespace pennrook::features::transactions

#include "moc_TransactionDetailSheet.cpp"
