/*
 * Edits a recorded transfer between a credit line and a holding: its amount, day, admin fee and
 * note. The constructor works out the direction from the transaction and builds a paying card over
 * a receiving card, with the optional fee and note below them. What the user enters lives in the
 * amount field, the date token, m_feeText and m_note; refresh() derives the received figure, the
 * Save state and the issue line from it. rebuildExtras() recreates the fee and note widgets from
 * that kept text whenever one of them is added or removed. save() checks the input again and hands
 * an edited transaction to the coroutine runSave(), which closes the sheet only when the result is
 * saved.
 */
#include "features/assets/PlainAssetTransferSheet.h"

#include "interface/CurrentChoices.h"
#include "locale/LanguageStore.h"
#include "interface/AreaContext.h"
#include "interface/AssetActions.h"
#include "interface/DocumentView.h"
#include "currency/CardCurrency.h"
#include "currency/ForeignMoney.h"
#include "currency/FxContext.h"
#include "currency/MoneyText.h"
#include "locale/Localize.h"
#include "locale/NumberText.h"
#include "model/assets/PlainTransferEdit.h"
#include "model/document/CreditLineOperations.h"
#include "model/categories/CategoryLabels.h"
#include "model/categories/CategoryStyle.h"
#include "model/calendar/Clock.h"
#include "ui/Accent.h"
#include "ui/Surface.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"
#include "ui/Typography.h"
#include "ui/controls/Figures.h"
#include "ui/controls/KitLabel.h"
#include "ui/controls/Tiles.h"
#include "ui/entry/EntryChips.h"
#include "ui/entry/EntryFields.h"
#include "ui/entry/EntryHints.h"
#include "ui/entry/EntryRows.h"
#include "ui/page/TransactionFormParts.h"
#include "ui/page/TxCardThumb.h"
#include "ui/page/services/AreaServices.h"
#include "ui/tokens/Assets.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

namespace pennrook::features::assets {

namespace {

namespace T = ui::DesignTokens;
namespace Edit = model::assets;
using locale::localize;
using ui::FontWeight;

constexpr double kTransferSheetWidth = T::assets::transferSheetWidth;
constexpr double kTransferSheetMaxHeight = T::assets::transferSheetMaxHeight;
constexpr double kTransferCaptionSize = T::assets::transferCaptionSize;
constexpr double kTransferAmountSize = T::assets::transferAmountSize;
constexpr double kTransferAmountTracking = T::assets::transferAmountTracking;
constexpr double kTransferIdentityHeight = T::assets::transferIdentityHeight;
constexpr double kTransferBadgeSize = T::assets::transferBadgeSize;
constexpr double kTransferBadgeRing = T::assets::transferBadgeRing;
constexpr double kTransferBadgeSymbolSize = T::assets::transferBadgeSymbolSize;
constexpr double kTransferLineThumbWidth = T::assets::transferLineThumbWidth;
constexpr double kTransferAssetTileSize = T::assets::transferAssetTileSize;
constexpr double kTransferAssetTileRadius = T::assets::transferAssetTileRadius;

// The surface card of one side of the move.
class TransferEndpointCard : public QWidget {
public:
    explicit TransferEndpointCard(QWidget* parent) : QWidget(parent) { ui::followTheme(this); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The surface colour is looked up on each paint and not kept in a field, so a repaint is
        // enough to pick up a new one.
        ui::paintSurface(*this, T::surfaceCard::radius, T::surface());
    }
};

// The chip-filled capsule naming a side: its picture and its name.
class TransferIdentityCapsule : public QWidget {
public:
    TransferIdentityCapsule(QWidget* picture, const QString& name, QWidget* parent) : QWidget(parent)
    {
        setFixedHeight(int(kTransferIdentityHeight));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(T::spacing::l, 0, T::spacing::l, 0);
        row->setSpacing(T::spacing::m);
        // The capsule takes the picture over: callers may build it without a parent, and from here
        // on it is destroyed with the capsule.
        picture->setParent(this);
        row->addWidget(picture, 0, Qt::AlignVCenter);
        auto* label = new ui::KitLabel(name, T::typeSize::body, FontWeight::regular, T::inkPrimary(), this);
        label->setObjectName(QStringLiteral("transferEndpointName"));
        // The name takes all the width the picture leaves, while the capsule's height stays fixed
        // whatever the name holds.
        row->addWidget(label, 1, Qt::AlignVCenter);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        ui::followTheme(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        ui::paint::fillPath(painter, ui::paint::capsule(QRectF(rect())), ui::PaintContext::current(this).color(T::controlFill()));
    }
};

// The arrow between the two sides, on a ring of the sheet's background so it cuts into both cards.
class TransferRouteBadge : public QWidget {
public:
    explicit TransferRouteBadge(QWidget* parent) : QWidget(parent)
    {
        // The widget covers the badge plus the ring on both sides: a badge of 30 with a ring of 4
        // would make a square of 38.
        const int side = int(kTransferBadgeSize + 2 * kTransferBadgeRing);
        setFixedSize(side, side);
        // The badge lies over both cards without being part of either, so mouse events have to
        // pass through to whatever is beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        ui::followTheme(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ui::PaintContext ctx = ui::PaintContext::current(this);
        const QRectF ring(rect());
        painter.setPen(Qt::NoPen);
        painter.setBrush(ctx.color(T::sheetBackground()));
        // The full circle in the background colour goes down first and hides the card edges under
        // it; the smaller badge is then drawn inside, leaving a band as wide as the ring.
        painter.drawEllipse(ring);
        const QRectF badge = ring.adjusted(kTransferBadgeRing, kTransferBadgeRing, -kTransferBadgeRing, -kTransferBadgeRing);
        painter.setBrush(ctx.color(T::controlFill()));
        painter.drawEllipse(badge);
        ui::paintSymbol(painter, badge, QStringLiteral("arrow.down"), ui::scaledSize(kTransferBadgeSymbolSize),
                        FontWeight::bold, ctx.color(T::inkPrimary()));
    }
};

// The two sides stacked, the badge centred over the seam.
class TransferRoute : public QWidget {
public:
    TransferRoute(QWidget* top, QWidget* bottom, QWidget* parent) : QWidget(parent)
    {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(T::spacing::xs);
        column->addWidget(top);
        column->addWidget(bottom);
        m_top = top;
        // The badge is a child of the route but is not added to the column, since a layout would
        // give it a row of its own instead of letting it overlap the cards. Its position therefore
        // has to be set by hand in placeBadge().
        m_badge = new TransferRouteBadge(this);
        m_badge->raise();
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        placeBadge();
    }
    bool event(QEvent* event) override
    {
        const bool handled = QWidget::event(event);
        // The top card can change height while the route keeps its own size, and then no
        // resizeEvent arrives. Placing the badge on layout requests as well keeps it on the seam
        // in that case.
        if (event->type() == QEvent::LayoutRequest) placeBadge();
        return handled;
    }

private:
    void placeBadge()
    {
        // QRect::bottom() is the last row inside the card, one less than top plus height. A top
        // card at y 0 with height 100 has bottom 99, so the seam is taken as 102; a badge 38 high
        // then goes to y 83, and in a route 400 wide to x 181.
        const int seam = m_top->geometry().bottom() + 3;
        m_badge->move((width() - m_badge->width()) / 2, seam - m_badge->height() / 2);
        m_badge->raise();
    }

    // Kept because the seam is measured from this card's geometry; the layout parents it to the
    // route, so both live equally long.
    QWidget* m_top;
    TransferRouteBadge* m_badge;
};

ui::KitLabel* captionLabel(const QString& text, QWidget* parent)
{
    return new ui::KitLabel(text, kTransferCaptionSize, FontWeight::regular, T::inkTertiary(), parent);
}

// Uses the same size, weight and tracking as the amount field, so the typed figure and the
// received one match although they are different kinds of widget.
QFont transferAmountFont()
{
    QFont font = ui::kitFont(kTransferAmountSize, FontWeight::semibold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, kTransferAmountTracking);
    return font;
}

// One side's card: its title and subtitle above, its name and the amount below.
QWidget* endpointCard(const QString& title, const QString& subtitle, QWidget* identity, QWidget* amount, QWidget* parent)
{
    auto* card = new TransferEndpointCard(parent);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(T::spacing::xl, T::spacing::block, T::spacing::xl, T::spacing::block);
    column->setSpacing(T::spacing::ml);
    auto* header = new QHBoxLayout;
    header->addWidget(captionLabel(title, card));
    // The stretch pushes the subtitle to the far edge, and the fixed spacing after it keeps a gap
    // even when the title and subtitle fill the row.
    header->addStretch(1);
    header->addSpacing(T::spacing::m);
    auto* sub = new ui::AnimatedNumber(subtitle, card);
    sub->setObjectName(QStringLiteral("transferEndpointSubtitle"));
    sub->setTextFont(ui::kitFont(kTransferCaptionSize));
    sub->setColor(T::inkTertiary());
    header->addWidget(sub);
    column->addLayout(header);
    auto* body = new QHBoxLayout;
    body->setSpacing(T::spacing::l);
    // The identity and the amount may arrive without a parent; the card adopts both and so owns
    // them from here on.
    identity->setParent(card);
    body->addWidget(identity, 1);
    body->addSpacing(T::spacing::m);
    amount->setParent(card);
    // With no stretch the amount keeps to the width it asks for, and the identity beside it takes
    // up the rest.
    body->addWidget(amount, 0, Qt::AlignVCenter);
    column->addLayout(body);
    return card;
}

}  // namespace

// The line, transaction and asset are held by value, so the sheet works on them as they were when
// it opened. Only m_app is a reference, and it has to outlive the sheet.
PlainAssetTransferSheet::PlainAssetTransferSheet(app::AreaContext& app, model::CreditLine line,
                                                 model::Transaction transaction, model::Asset asset, QWidget* parent)
    : EntrySheet(parent, kTransferSheetWidth, kTransferSheetMaxHeight), m_app(app), m_line(std::move(line)),
      m_transaction(std::move(transaction)), m_asset(std::move(asset))
{
    setObjectName(QStringLiteral("plainAssetTransferSheet"));
    setCenter(new ui::EntrySheetTitle(localize(u"cards.transferBalanceTitle"), {}));
    const bool into = movesIntoAsset();
    const double fee = m_transaction.adminFee.value_or(0);
    // A missing fee counts as 0, so the fee row starts open only for a fee above zero; otherwise
    // the fee text stays empty. The text is prepared for the current display currency, the one
    // typed fees are read in later.
    m_showsFee = fee > 0;
    if (m_showsFee) m_feeText = Edit::transferFieldText(fee, currency::MoneyDisplay::current());
    m_note = m_transaction.description;
    m_showsNote = !m_note.isEmpty();

    // The amount typed on the paying side, and what arrives on the other.
    auto* amountRow = new QWidget;
    auto* amountLine = new QHBoxLayout(amountRow);
    amountLine->setContentsMargins(0, 0, 0, 0);
    // Negative spacing draws the symbol slightly over the edge of the field, whose fixed width
    // includes some slack beyond its text.
    amountLine->setSpacing(-T::spacing::xxs);
    amountLine->addStretch(1);
    auto* symbol = new ui::KitLabel(currency::currencySymbol(currency::displayCurrencyCode()), kTransferAmountSize,
                                    FontWeight::semibold, T::inkTertiary(), amountRow);
    amountLine->addWidget(symbol, 0, Qt::AlignBaseline);
    auto* field = new ui::BareLineEdit(kTransferAmountSize, FontWeight::semibold, amountRow);
    field->setLetterSpacing(kTransferAmountTracking);
    field->setObjectName(QStringLiteral("plainTransferAmount"));
    field->setAccessibleName(localize(u"cards.amountRp"));
    field->setPlaceholderText(QStringLiteral("0"));
    field->setLayoutAlignment(Qt::AlignTrailing);
    m_amount = field;
    setFirstFocus(field);
    amountLine->addWidget(field, 0, Qt::AlignBaseline);
    // Created without a parent, like amountRow; endpointCard() adopts each when it puts them into
    // a card.
    m_received = new ui::AnimatedNumber;
    m_received->setObjectName(QStringLiteral("plainTransferReceived"));
    m_received->setTextFont(transferAmountFont());
    m_received->setColor(ui::AccentStore::shared().color());
    m_received->setMinimumScale(0.6);

    // The line's side: its face and name, its balance as it stood when the sheet opened.
    const currency::FxRates rates = currency::FxContext::shared().rates();
    const QString balance = localize(
        u"cards.pickerBalance",
        {{u"amount", currency::CardCurrency{m_line.currency}.formatAmount(Edit::transferLineBalance(m_line, rates))}});
    auto* lineIdentity =
        new TransferIdentityCapsule(new transactions::TxCardThumb(m_app.services().cards(), m_line, kTransferLineThumbWidth), model::displayName(m_line), nullptr);
    // The holding's side: its category and value as they stood when the sheet opened.
    const QString assetSubtitle = model::categories::assetCategoryLabel(m_asset.category, locale::LanguageStore::shared().language(), app::currentCategoryLooks()) + QStringLiteral(" \u00B7 ")
                                  + currency::formatMoney(m_asset.value);
    auto* tile = new ui::IconTile(model::categories::categoryIcon(model::categories::CategoryKind::asset, m_asset.category, app::currentCategoryLooks()),
                                  transactions::adaptive(model::categories::categoryColor(m_asset.category, app::currentCategoryLooks())), kTransferAssetTileSize,
                                  kTransferAssetTileRadius);
    auto* assetIdentity = new TransferIdentityCapsule(tile, m_asset.name, nullptr);

    // Direction swaps only the identities and subtitles. The editable amount is on the paying card
    // and the received figure on the other in both cases: moving into the holding shows the line
    // on top, moving out shows the holding on top.
    QWidget* from = into ? endpointCard(localize(u"cards.from"), balance, lineIdentity, amountRow, this)
                         : endpointCard(localize(u"cards.from"), assetSubtitle, assetIdentity, amountRow, this);
    QWidget* to = into ? endpointCard(localize(u"cards.to"), assetSubtitle, assetIdentity, m_received, this)
                       : endpointCard(localize(u"cards.to"), balance, lineIdentity, m_received, this);
    from->setObjectName(QStringLiteral("plainTransferFrom"));
    to->setObjectName(QStringLiteral("plainTransferTo"));
    addContent(new TransferRoute(from, to, this));

    auto* tokens = transactions::relaxed(new ui::EntryTokens(true, this));
    // A stored day that does not parse as year-month-day gives an invalid QDate, and the token
    // then starts on today. Today comes from the document's own day clock when there is a
    // document, and from the system clock otherwise.
    const QDate opened = QDate::fromString(m_transaction.date, QStringLiteral("yyyy-MM-dd"));
    const app::DocumentView* store = m_app.document();
    const QDate today = store ? store->dayClock().today() : model::calendar::Clock::system().today();
    m_date = new ui::EntryDateToken(opened.isValid() ? opened : today, tokens);
    m_date->setObjectName(QStringLiteral("plainTransferDate"));
    tokens->addWidget(m_date);
    addContent(tokens);

    // A permanent slot between the date and the hint. rebuildExtras() replaces only what is inside
    // it, so the order of the sheet's parts survives each rebuild.
    m_extras = new QWidget(this);
    auto* extrasColumn = new QVBoxLayout(m_extras);
    extrasColumn->setContentsMargins(0, 0, 0, 0);
    extrasColumn->setSpacing(0);
    addContent(m_extras);

    auto* hint = new ui::EntryHint(localize(into ? u"assetTransfer.movedIn" : u"assetTransfer.movedOut"), Qt::AlignCenter, this);
    hint->setObjectName(QStringLiteral("plainTransferHint"));
    addContent(hint);
    m_issue = new ui::EntryIssueLine(this);
    m_issue->setObjectName(QStringLiteral("plainTransferIssue"));
    addContent(m_issue);

    // The field is as wide as what it shows, so the currency symbol stays against the amount.
    const auto fitAmount = [field] {
        // An empty field is measured by its placeholder, so it stays wide enough to show the 0 and
        // does not shrink to the slack alone.
        const QString shown = field->text().isEmpty() ? field->placeholderText() : field->text();
        // The width is rounded up so that a fraction of a pixel cannot clip the last digit: a text
        // 83.2 wide gets 84 plus the spacing.
        field->setFixedWidth(int(std::ceil(QFontMetricsF(field->font()).horizontalAdvance(shown))) + T::spacing::m);
    };
    ui::AmountTyping* typing = ui::AmountTyping::install(m_amount, ui::AmountTyping::Form::grouped);
    // textEdited fires for the user's typing only, so this is where the derived parts follow the
    // input. Text set by code reaches just the textChanged handler below, which refits the width
    // and does not call refresh().
    connect(field, &QLineEdit::textEdited, this, [this, fitAmount] {
        fitAmount();
        refresh();
    });
    connect(field, &QLineEdit::textChanged, this, fitAmount);
    connect(this, &EntrySheet::saveRequested, this, &PlainAssetTransferSheet::save);
    const QString moved = currency::moneyInputText(Edit::movedTransferAmount(m_transaction));
    typing->setTextInForm(moved);
    // Called directly because QLineEdit emits no textChanged when the new text equals the old one,
    // which would leave the width unset for an empty amount.
    fitAmount();
    rebuildExtras();
    // Comes last because it writes to the received figure and the issue line and reads the amount
    // field, all of which must exist by now.
    refresh();
}

bool PlainAssetTransferSheet::movesIntoAsset() const { return Edit::movesIntoAsset(m_transaction); }

// The fee belongs only to transfers into the holding. For one going out this stays false even if
// m_showsFee was set from the transaction, so no fee row appears and save() passes 0.
bool PlainAssetTransferSheet::showsFee() const { return movesIntoAsset() && m_showsFee; }

std::optional<double> PlainAssetTransferSheet::typedAmount() const
{
    // Parsed again from the field on each call and not cached, so refresh() and save() both judge
    // the text as it is at that moment.
    return Edit::typedTransferAmount(m_transaction, m_amount->text(), currency::MoneyDisplay::current());
}

QString PlainAssetTransferSheet::receivedText() const
{
    // Text that yields no amount is shown as plus zero, so the receiving card is not left blank
    // while the field is empty.
    return QStringLiteral("+") + currency::formatMoney(typedAmount().value_or(0));
}

ui::EntryMoneyRow* PlainAssetTransferSheet::feeRow() const { return m_feeRow; }
ui::EntryTextRow* PlainAssetTransferSheet::noteRow() const { return m_noteRow; }
ui::EntryExtraChip* PlainAssetTransferSheet::feeChip() const { return m_feeChip; }
ui::EntryExtraChip* PlainAssetTransferSheet::noteChip() const { return m_noteChip; }

void PlainAssetTransferSheet::setShowsFee(bool shows)
{
    // The text is dropped along with the row, so adding the fee again starts from an empty field
    // and not from the removed figure.
    if (!shows) m_feeText.clear();
    m_showsFee = shows;
    rebuildExtras();
}

void PlainAssetTransferSheet::setShowsNote(bool shows)
{
    // Clearing the note here also takes it out of what save() stores, since m_note is passed on
    // whether or not its row is showing.
    if (!shows) m_note.clear();
    m_showsNote = shows;
    rebuildExtras();
}

void PlainAssetTransferSheet::rebuildExtras()
{
    if (m_extrasContent) {
        m_extrasContent->hide();
        // This often runs inside a signal from a chip or row within the old content, and deleting
        // that content at once would destroy the sender in the middle of its own signal. It is
        // hidden immediately and deleted once control returns to the event loop.
        m_extrasContent->deleteLater();
    }
    auto* content = new QWidget(m_extras);
    m_extrasContent = content;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(T::spacing::block);
    const QString prefix = currency::currencySymbol(currency::displayCurrencyCode());
    // Rows and chips complement each other. Moving in with a fee and no note gives a group holding
    // the fee row, then one chip for the note; with neither set there is no group and two chips;
    // with both set there are two rows and no chips.
    if (showsFee() || m_showsNote) {
        auto* group = new ui::EntryGroup(std::nullopt, content);
        if (showsFee()) {
            auto* fee = new ui::EntryMoneyRow(localize(u"spending.adminFeeLabel"), QStringLiteral("0"), prefix, {}, true, group);
            fee->setObjectName(QStringLiteral("plainTransferFee"));
            // Filled before the signal is connected, so putting the kept text back does not run
            // refresh() through this handler.
            fee->setText(m_feeText);
            connect(fee, &ui::EntryMoneyRow::textChanged, this, [this](const QString& text) {
                // The text is kept in the sheet and not just in the row, because the next rebuild
                // discards the row and fills a new one from here.
                m_feeText = text;
                refresh();
            });
            connect(fee, &ui::EntryRow::removeRequested, this, [this] { setShowsFee(false); });
            group->addRow(fee);
            m_feeRow = fee;
        }
        if (m_showsNote) {
            auto* note = new ui::EntryTextRow(localize(u"assets.notes"), QString(), {}, true, group);
            note->setObjectName(QStringLiteral("plainTransferNote"));
            note->setText(m_note);
            // No refresh() here: neither the Save state, the received figure nor the issue line
            // depends on the note.
            connect(note, &ui::EntryTextRow::textChanged, this, [this](const QString& text) { m_note = text; });
            connect(note, &ui::EntryRow::removeRequested, this, [this] { setShowsNote(false); });
            group->addRow(note);
            m_noteRow = note;
        }
        column->addWidget(group);
    }
    // Not simply the opposite of showsFee(): a transfer out of the holding shows neither the fee
    // row nor the chip that would add it.
    const bool offersFee = movesIntoAsset() && !m_showsFee;
    if (offersFee || !m_showsNote) {
        auto* chips = new ui::EntryChips(true, content);
        if (offersFee) {
            auto* chip = new ui::EntryExtraChip(localize(u"spending.adminFeeLabel"), QStringLiteral("plus"), chips);
            chip->setObjectName(QStringLiteral("plainTransferFeeChip"));
            connect(chip, &QAbstractButton::clicked, this, [this] { setShowsFee(true); });
            chips->addWidget(chip);
            m_feeChip = chip;
        }
        if (!m_showsNote) {
            auto* chip = new ui::EntryExtraChip(localize(u"assets.notes"), QStringLiteral("plus"), chips);
            chip->setObjectName(QStringLiteral("plainTransferNoteChip"));
            connect(chip, &QAbstractButton::clicked, this, [this] { setShowsNote(true); });
            chips->addWidget(chip);
            m_noteChip = chip;
        }
        column->addWidget(chips);
    }
    m_extras->layout()->addWidget(content);
}

void PlainAssetTransferSheet::refresh()
{
    m_received->setText(receivedText());
    const currency::MoneyDisplay display = currency::MoneyDisplay::current();
    // A fee that is not shown cannot hold back Save or produce a message, whatever m_feeText
    // contains.
    const std::optional<QString> feeIssue = showsFee() ? Edit::transferFeeIssue(m_transaction, m_feeText, display) : std::nullopt;
    setCanSave(Edit::canSavePlainTransfer(m_transaction, m_asset, typedAmount()) && !feeIssue);
    setSaving(m_saving);
    // One message is shown at a time: a failed save's first, then a problem with the amount, then
    // one with the fee. With both a bad amount and a bad fee, the fee's message appears only once
    // the amount is right. The failed save's message stays through further typing until save()
    // clears it.
    std::optional<QString> issue = m_issueText.isEmpty() ? std::nullopt : std::optional<QString>(m_issueText);
    if (!issue) issue = Edit::transferAmountIssue(m_transaction, m_asset, m_amount->text(), display);
    if (!issue) issue = feeIssue;
    m_issue->setIssue(issue);
}

void PlainAssetTransferSheet::save()
{
    const std::optional<double> amount = typedAmount();
    // canSave() reflects the last refresh(), while the second check judges the amount just read
    // from the field. The dereference of amount further down relies on this check turning away an
    // empty one.
    if (m_saving || !canSave() || !Edit::canSavePlainTransfer(m_transaction, m_asset, amount)) return;
    const double fee = showsFee() ? Edit::typedTransferFee(m_transaction, m_feeText, currency::MoneyDisplay::current()) : 0;
    // Set before refresh() so that the sheet shows the saving state, and before the coroutine
    // starts so that a second request returns at the guard above.
    m_saving = true;
    m_issueText.clear();
    refresh();
    // The edited transaction is built as a new value and m_transaction stays as it was, since
    // runSave() passes on both. The returned task is not awaited; the coroutine carries on by
    // itself.
    runSave(Edit::editedTransfer(m_transaction, m_asset, *amount, fee, m_note, model::calendar::dayKey(m_date->date())));
}

// The edited transaction is taken by value so that it lives in the coroutine's frame; a reference
// to save()'s temporary would dangle after the first suspension.
QCoro::Task<> PlainAssetTransferSheet::runSave(model::Transaction edited)
{
    // The sheet may be destroyed while the edit is pending. The QPointer then turns null, and no
    // member may be touched after the await until it has been checked.
    QPointer<PlainAssetTransferSheet> self(this);
    app::AreaContext* model = &m_app;
    // The transaction as the sheet opened it goes along with the edited one; the changedElsewhere
    // result handled below reports that the transfer is no longer in that state.
    const app::TransferEditResult result =
        co_await model->assets().editAssetTransfer(m_line.id, m_transaction, std::move(edited));
    if (!self) co_return;
    self->m_saving = false;
    // Lost to another change of the same transfer: nothing was written, and closing as if saved
    // would hide that. What was typed stays; the message says why it cannot go in.
    if (result == app::TransferEditResult::changedElsewhere)
        self->m_issueText = localize(u"mac.assetTransferChangedElsewhere");
    // m_saving is already false and any message already set, so this one call ends the saving
    // state and shows the reason together.
    self->refresh();
    // Emitted for every outcome, with false for anything but a completed save. In those cases the
    // sheet stays open and what was typed can be sent again.
    Q_EMIT self->saved(result == app::TransferEditResult::saved);
    if (result == app::TransferEditResult::saved) self->accept();
}

}  // namespace pennrook::features::assets

#include "moc_PlainAssetTransferSheet.cpp"
