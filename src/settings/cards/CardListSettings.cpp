/*
 * Builds the settings page that lists cards and credit lines by group, each row with its face,
 * names and a figure. The header with the add button is made once; everything below it lives in
 * m_content, which rebuild() throws away and makes again when the document or its state changes.
 * Rows lead to the wallet by click and to editing or deletion by context menu. These actions
 * change no row themselves: the form, the card actions or the route do the work, and a new
 * document state brings the list up to date.
 */
#include "model/document/AppData.h"
#include "model/document/KeptResultsOwner.h"
#include "settings/cards/CardListSettings.h"

#include "ui/controls/KeyboardReach.h"
#include "ui/PlainText.h"
#include "interface/AreaContext.h"
#include "interface/AppEvents.h"
#include "interface/CardActions.h"
#include "interface/DocumentView.h"
#include "interface/NotificationRoute.h"
#include "interface/WindowNavigation.h"
#include "currency/CardCurrency.h"
#include "currency/FxContext.h"
#include "model/cards/KeptLineFigures.h"
#include "model/document/CreditLineOperations.h"
#include "model/cards/CardList.h"
#include "platform/SoftAssert.h"
#include "ui/page/services/AreaServices.h"
#include "ui/page/services/CardServices.h"
#include "ui/controls/DeleteConfirmation.h"
#include "ui/DesignTokens.h"
#include "ui/Typography.h"
#include "ui/controls/GlassControls.h"
#include "locale/Localize.h"
#include "ui/tokens/Settings.h"

#include <QtCore/QDate>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::settings {

namespace T = ui::DesignTokens;

using locale::localize;

namespace {

QLabel* text(const QString& value, double size, const ui::AdaptiveColor& colour, QWidget* parent)
{
    auto* label = new QLabel(value, parent);
    // Bank and product names are data, so anything in them that looks like markup is shown
    // literally.
    label->setTextFormat(Qt::PlainText);
    label->setFont(ui::kitFont(size));
    QPalette palette = label->palette();
    // The adaptive colour is resolved here, once, for the scheme the parent has now.
    palette.setColor(QPalette::WindowText, colour.resolve(ui::PaintContext::current(parent).scheme));
    label->setPalette(palette);
    return label;
}

}  // namespace

CardListSettings::CardListSettings(app::AreaContext& app, QWidget* parent)
    : QWidget(parent), m_app(app), m_alive(&app.events())
{
    setObjectName(QStringLiteral("cardListSettings"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(T::spacing::xxxl, T::spacing::xxl, T::spacing::xxxl, T::spacing::xxl);
    m_column->setSpacing(T::spacing::xl);
    auto* header = new QHBoxLayout;
    header->addWidget(text(localize(u"account.cardListRow"), 20, ui::DesignTokens::inkPrimary(), this));
    header->addStretch();
    auto* plus = new ui::PNCapsuleButton(QString(), {ui::PNCapsuleButtonStyle::Kind::secondary, true, false}, this);
    plus->setObjectName(QStringLiteral("addCard"));
    plus->setSystemImage(QStringLiteral("plus"));
    plus->setLabel(localize(u"cards.addCard"));
    connect(plus, &ui::PNCapsuleButton::clicked, this, &CardListSettings::add);
    header->addWidget(plus);
    m_column->addLayout(header);
    connect(&app.events(), &app::AppEvents::storeChanged, this, [this] {
        // The store may bring another document, whose state changes must be followed too. The
        // unique connection keeps a repeated signal for the same document from connecting twice,
        // which would rebuild the list twice per change. Qt can check this only because the slot
        // is a member function and not a lambda.
        if (m_alive && m_app.document())
            connect(m_app.document(), &app::DocumentView::stateChanged, this, &CardListSettings::rebuild, Qt::UniqueConnection);
        rebuild();
    });
    // A document that is there already sent its storeChanged before this page listened, so it is
    // connected directly.
    if (app.document()) connect(app.document(), &app::DocumentView::stateChanged, this, &CardListSettings::rebuild);
    rebuild();
}

// Makes the whole body again from the current state, so rows hold no state that must be carried
// over.
void CardListSettings::rebuild()
{
    if (m_content) {
        m_content->hide();
        // Losing its parent takes the old body out of m_column at once, while the deletion waits
        // for the event loop. A row whose handler is still running, or whose menu is open, is
        // therefore not destroyed under it.
        m_content->setParent(nullptr);
        m_content->deleteLater();
    }
    m_content = new QWidget(this);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(T::spacing::xl);
    app::DocumentView* store = m_alive ? m_app.document() : nullptr;
    // No document and a document without a state both count as an empty list and lead to the empty
    // state below.
    const QList<model::CreditLine> lines = store && store->state() ? store->state()->creditLines : QList<model::CreditLine>();
    if (lines.isEmpty()) {
        auto* empty = new QWidget(m_content);
        empty->setObjectName(QStringLiteral("emptyState"));
        auto* box = new QVBoxLayout(empty);
        box->setContentsMargins(T::spacing::page, T::spacing::page, T::spacing::page, T::spacing::page);
        box->setSpacing(T::spacing::l);
        auto* note = text(localize(u"cards.noCardsYet"), 14.5, ui::DesignTokens::inkSecondary(), empty);
        note->setAlignment(Qt::AlignCenter);
        box->addWidget(note);
        auto* add = new ui::PNCapsuleButton(localize(u"cards.addCard") + QChar(0x2026), {ui::PNCapsuleButtonStyle::Kind::accent, true, false}, empty);
        connect(add, &ui::PNCapsuleButton::clicked, this, &CardListSettings::add);
        box->addWidget(add, 0, Qt::AlignHCenter);
        column->addWidget(empty);
    } else {
        // Worked out once per rebuild and shared by the rows. The document and its state need no
        // test here, since without them the list would be empty.
        const model::CreditLineFigures figures = store->kept().of<model::cards::KeptLineFigures>().figures(
            store->state(), currency::FxContext::shared().snapshot(), store->dayClock());
        for (const auto& group : model::cards::cardGroups(lines)) {
            auto* caption = text(localize(group.captionKey), 13, ui::DesignTokens::inkSecondary(), m_content);
            // Named by the translation key and not by the translated caption, so the name is the
            // same in all languages.
            caption->setObjectName(QStringLiteral("group:") + group.captionKey);
            column->addWidget(caption);
            for (const auto& line : group.lines) column->addWidget(row(line, figures));
        }
        auto* hint = text(localize(u"mac.walletCardListHint"), 12.5, ui::DesignTokens::inkSecondary(), m_content);
        hint->setObjectName(QStringLiteral("hint"));
        column->addWidget(hint);
    }
    column->addStretch();
    m_column->addWidget(m_content);
}

// Makes one row as a flat button with its parts laid over it. The line is copied into the
// handlers, so they stay valid after the list passed to rebuild()'s loop is gone.
QWidget* CardListSettings::row(const model::CreditLine& line, const model::CreditLineFigures& figures)
{
    auto* button = new QPushButton(m_content);
    button->setObjectName(QStringLiteral("line:") + line.id);
    button->setFlat(true);
    button->setMinimumHeight(T::settings::rowMinHeight);
    button->setToolTip(localize(u"mac.walletOpenInWallet"));
    // Needed for the button to emit customContextMenuRequested, which opens the menu below.
    button->setContextMenuPolicy(Qt::CustomContextMenu);
    // The row's own parts cover the button's focus frame: the kit's ring goes over them.
    ui::KeyboardReach::install(button, [button] { button->click(); }, T::focusRing::rowRadius);
    auto* layout = new QHBoxLayout(button);
    layout->setContentsMargins(T::spacing::xl, T::spacing::ml, T::spacing::xl, T::spacing::ml);
    layout->setSpacing(T::spacing::l);
    const features::CardServices* cards = m_app.services().cards();
    // Only credit and debit cards have a face. Other types get an empty space of the same width,
    // so the names line up in all rows.
    const bool hasFace = line.type == model::CreditLineType::creditCard || line.type == model::CreditLineType::debitCard;
    PENNROOK_ASSERT(!hasFace || cards, (void)0);
    if (hasFace && cards) {
        QWidget* face = cards->faceView(line, button);
        face->setFixedSize(T::settings::cardFaceWidth, T::settings::cardFaceHeight);
        // Clicks on the face go through to the button beneath.
        face->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(face);
    } else {
        layout->addSpacing(T::settings::cardFaceWidth);
    }
    auto* names = new QVBoxLayout;
    names->setSpacing(T::spacing::xxs);
    names->addWidget(text(line.bankName, 14.5, ui::DesignTokens::inkPrimary(), button));
    names->addWidget(text(line.productName, 12.5, ui::DesignTokens::inkSecondary(), button));
    layout->addLayout(names);
    layout->addStretch();
    // A line without a computed figure is shown with 0 and does not fail: a debit card as a zero
    // amount in its own currency, other types as the percentage for a utilization of 0.
    const auto figure = figures.byID.constFind(line.id);
    QString value;
    if (line.type == model::CreditLineType::debitCard) {
        value = currency::CardCurrency{line.currency}.formatAmount(figure != figures.byID.constEnd() ? figure->remaining : 0);
    } else {
        const double utilization = figure != figures.byID.constEnd() ? figure->utilization : 0;
        value = localize(u"cards.percentUsed", {{u"percent", QString::number(model::cards::cardPercentUsed(utilization))}});
    }
    auto* figureLabel = text(value, 13.5, ui::DesignTokens::inkSecondary(), button);
    figureLabel->setObjectName(QStringLiteral("figure"));
    layout->addWidget(figureLabel);
    // Comes after the last label is added, because it reaches only the labels that exist by now.
    // The search is recursive, so labels inside the card face are included.
    for (QLabel* l : button->findChildren<QLabel*>()) l->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(button, &QPushButton::clicked, this, [this, line] { openInWallet(line); });
    connect(button, &QPushButton::customContextMenuRequested, this, [this, button, line](const QPoint& at) {
        // The button owns the menu, so the menu also goes away if the list is rebuilt while it is
        // open; otherwise it deletes itself on closing.
        auto* menu = new QMenu(button);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->addAction(ui::withoutMnemonics(localize(u"mac.walletOpenInWallet")), this, [this, line] { openInWallet(line); });
        menu->addAction(ui::withoutMnemonics(localize(u"cards.editCard") + QChar(0x2026)), this, [this, line] { edit(line); });
        menu->addSeparator();
        menu->addAction(ui::withoutMnemonics(localize(u"mac.deleteCard2")), this, [this, line] { confirmDelete(line); });
        // The signal gives the position in the button's coordinates, while popup() wants screen
        // coordinates. It returns at once, so no nested event loop runs inside this handler.
        menu->popup(button->mapToGlobal(at));
    });
    return button;
}

// Opens the card form without a line, which makes it a form for a new card. Nothing happens while
// a form is still open.
void CardListSettings::add()
{
    const features::CardServices* cards = m_app.services().cards();
    if (!m_alive || m_sheet) return;
    PENNROOK_ASSERT(cards, return);
    m_sheet = cards->cardForm(m_app, std::nullopt, this);
    m_sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_sheet->open();
}

// Hands the form a line to start from. It shares m_sheet with add(), so a form for a new card and
// one for an existing card are not open side by side.
void CardListSettings::edit(const model::CreditLine& line)
{
    const features::CardServices* cards = m_app.services().cards();
    if (!m_alive || m_sheet) return;
    PENNROOK_ASSERT(cards, return);
    m_sheet = cards->cardForm(m_app, line, this);
    m_sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_sheet->open();
}

void CardListSettings::confirmDelete(const model::CreditLine& line)
{
    // One confirmation at a time, kept apart from m_sheet, so a repeated menu choice does not
    // stack boxes.
    if (!m_alive || m_confirmation) return;
    const auto [box, remove] = ui::makeDeleteConfirmation(this, localize(u"mac.delete", {{u"value", model::displayName(line)}}),
                                                          localize(u"mac.cardAllItsTransactionsAre"),
                                                          localize(u"cards.deleteCard"));
    // The handler runs only when the box is answered, possibly much later. It therefore keeps its
    // own copy of the line and tests alive at that moment, before it uses the pointer to the card
    // actions.
    connect(remove, &QPushButton::clicked, this, [alive = m_alive, cards = &m_app.cards(), line] {
        if (alive) cards->deleteCard(line);
    });
    m_confirmation = box;
    // Opens without blocking; the deletion hangs on the button's signal and not on a return value.
    box->open();
}

// Only the line's id goes into the route, so it does not matter if the copy held by a row is older
// than the document.
void CardListSettings::openInWallet(const model::CreditLine& line)
{
    // The route shows the line's wallet page and brings the main window forward (opening it when
    // it is closed), also while editing is not allowed.
    if (m_alive) m_app.navigation().openRoute(app::NotificationRoute{app::NotificationRoute::Kind::card, line.id});
}

}  // namespace pennrook::settings

#include "moc_CardListSettings.cpp"
