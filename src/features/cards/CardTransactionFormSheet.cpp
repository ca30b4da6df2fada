/*
 * Builds and runs the sheet for adding or editing a card charge or payment. The entered state sits
 * in m_form, whose methods also decide which parts are shown and what the derived texts say; the
 * widgets here show it and pass edits on to setters. rebuild() lays the body out anew from m_form
 * when its structure or fixed labels change, while refresh() updates the widgets already there:
 * amounts, hints, warnings and whether saving is allowed. rebuild() ends with refresh(), because
 * many labels are created empty. Both take a fresh snapshot from inputs(), so card lines, display
 * currency and today's date are read again on each pass.
 */
#include "features/cards/CardTransactionFormSheet.h"

#include "ui/page/TxCategoryChips.h"
#include "interface/AreaContext.h"
#include "currency/ForeignMoney.h"
#include "currency/FxRates.h"
#include "currency/MoneyText.h"
#include "currency/TypedMoney.h"
#include "features/cards/CardFace.h"
#include "features/cards/CardTotalSheet.h"
#include "ui/page/WalletRows.h"
#include "ui/page/services/AreaServices.h"
#include "ui/page/services/CurrencyServices.h"
#include "ui/page/SheetHost.h"
#include "ui/page/TransactionFormParts.h"
#include "model/document/CreditLineOperations.h"
#include "model/document/AppData.h"
#include "model/cards/CardInspection.h"
#include "model/transactions/TransactionSheetRoutes.h"
#include "currency/CardCurrency.h"
#include "interface/DocumentView.h"
#include "ui/controls/DeleteConfirmation.h"
#include "ui/controls/MenuChoice.h"
#include "ui/entry/EntryChips.h"
#include "ui/entry/EntryFields.h"
#include "ui/entry/EntryHints.h"
#include "ui/entry/EntryRows.h"
#include "locale/Localize.h"
#include "locale/NumberText.h"
#include "ui/layout/RetiredItems.h"
#include "ui/tokens/Cards.h"

#include <QtCore/QTimer>
#include <QtWidgets/QMessageBox>

#include <cmath>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features {

namespace T = ui::DesignTokens;

using namespace pennrook::ui;
using locale::localize;
using model::transactions::CardTransactionKind;
using model::cards::PaybackChoice;

namespace {

// Signed amounts keep their sign on the left in right-to-left text.
QString isolated(const QString& text) { return QStringLiteral("\u2066") + text + QStringLiteral("\u2069"); }

// A code without a known symbol gives an empty string, so the money rows simply show no symbol.
QString symbolOf(const QString& code) { return currencySymbolText(code).value_or(QString()); }

// The paying debit card's face beside its name in the funding menu: 24 wide, in a card's proportions.
constexpr QSize kFundingFaceSize(24, 15);
constexpr double kFundingFaceRadius = T::cardForm::fundingFaceRadius;

// Installs the layout on the widget as well as returning it, so call it once on a widget that has
// no layout yet. Margins are zeroed to let nested blocks line up with each other; a caller that
// needs an inset, such as the top block in rebuild(), sets it afterwards.
QVBoxLayout* formColumn(QWidget* w, int spacing)
{
    auto* layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

// A flow of tokens or chips takes the height of its lines at the width it gets, not the height of
// every token stacked at its narrowest.
template <typename Flow>
Flow* flowing(Flow* flow)
{
    // In a Qt layout an explicit minimum height overrides the widget's minimum size hint, but zero
    // counts as not set. One is therefore the smallest value that has the effect.
    flow->setMinimumHeight(1);
    return flow;
}

// Adds an empty value label at the trailing edge of a row and returns it, so that refresh() can
// fill in the text later. The row is the label's first parent, which ties its lifetime to the row.
ui::KitLabel* trailingText(EntryRow* row, const AdaptiveColor& color, FontWeight weight = FontWeight::regular)
{
    auto* text = new ui::KitLabel(QString(), 14.5, weight, color, row);
    text->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    row->setTrailing(text);
    return text;
}

// Gives the text on the closed "received in" menu. The lines must be the same list the menu was
// filled from, so that a chosen debit card can be found by id.
QString paybackTitle(const std::optional<PaybackChoice>& choice, const QList<model::CreditLine>& lines)
{
    if (!choice) return localize(u"spending.reimbursedChoose");
    switch (choice->kind) {
    case PaybackChoice::Kind::notYet: return localize(u"spending.reimbursedNotYet");
    case PaybackChoice::Kind::thisCard: return localize(u"spending.reimbursedThisCard");
    case PaybackChoice::Kind::cash: return localize(u"spending.reimbursedCash");
    case PaybackChoice::Kind::debit:
        for (const model::CreditLine& l : lines)
            if (l.id == choice->lineId) return model::cards::maskedLabel(l);
        // The chosen card is not among the lines on offer, for example because it is gone from the
        // list. The menu then asks for a choice again instead of showing a blank label.
        return localize(u"spending.reimbursedChoose");
    }
    // Reached only if the kind holds a value outside the four cases; the switch has no default
    // branch.
    return {};
}

}  // namespace

// The order matters: the form is opened first, the body gets its column layout next, and rebuild()
// then fills that layout. The context is moved into m_context in the initializer list, so the body
// must read m_context and not the parameter.
CardTransactionFormSheet::CardTransactionFormSheet(CurrencyViewContext context, model::CreditLine line,
                                                   std::optional<model::Transaction> existing, bool isPayment,
                                                   std::optional<model::spending::CardFormSeed> seed, QWidget* parent)
    : EntrySheet(parent, 560, 660), m_context(std::move(context))
{
    setObjectName(QStringLiteral("cardTransactionForm"));
    m_form = model::cards::CardTransactionForm::open(line, existing, isPayment, seed, inputs(), m_context.rates(),
                                                     QDateTime::currentDateTime());
    // Copied before any widget exists that could edit m_form, so it keeps the form exactly as it
    // was opened.
    m_opening = m_form;
    // A new transaction has its charge/payment switch in the sheet's header, which rebuild() does
    // not touch. An existing one has a title there, and rebuild() puts the switch at the top of
    // the body instead.
    if (existing) setCenter(new EntrySheetTitle(localize(u"cards.editTransaction"), QString(), this));
    else setCenter(kindSwitch(this));
    m_body = new QWidget(this);
    formColumn(m_body, T::spacing::block);
    addContent(m_body);
    connect(this, &EntrySheet::saveRequested, this, [this] { save(); });
    // A change in the currency inputs calls refresh() and not rebuild(), so the converted texts
    // are renewed while the input fields, and whatever is being typed in them, stay in place.
    followCurrencyInputs(this, m_context, [this] { refresh(); });
    rebuild();
    // Focus can be given only after rebuild(), which is what creates the amount field.
    if (m_hero) m_hero->field()->setFocus();
}

// Collects what the form needs from outside itself. Without a store, or before the store has a
// state, the list of lines stays empty while the currency and date are still filled in.
model::cards::CardTransactionForm::Inputs CardTransactionFormSheet::inputs() const
{
    model::cards::CardTransactionForm::Inputs in;
    if (m_context.store && m_context.store->state()) in.lines = m_context.store->state()->creditLines;
    in.displayCode = currency::displayCurrencyCode();
    in.displayRate = currency::displayRate();
    in.today = QDate::currentDate();
    return in;
}

QWidget* CardTransactionFormSheet::kindSwitch(QWidget* parent)
{
    auto* sw = new EntrySheetSwitch({{int(CardTransactionKind::charge), localize(u"cards.charge"), {}},
                                     {int(CardTransactionKind::payment), localize(u"cards.payment"), {}}},
                                    int(m_form.kind), false, true, parent);
    sw->setObjectName(QStringLiteral("kindSwitch"));
    // The selection is set on the switch explicitly, since the header's switch outlives a rebuild
    // and would not be recreated with the new kind. The option's value is the enum's integer, so
    // it converts straight back.
    connect(sw, &EntrySheetSwitch::optionSelected, this, [this, sw](const QVariant& v) {
        sw->setSelection(v);
        setKind(CardTransactionKind(v.toInt()));
    });
    return sw;
}

// Retires the whole body and builds it again in display order from m_form. Anything typed has to
// be in m_form by then, because the old fields are not read back.
void CardTransactionFormSheet::rebuild()
{
    // The cast relies on the constructor having given m_body its layout through formColumn().
    auto* layout = static_cast<QVBoxLayout*>(m_body->layout());
    ui::retireLayoutItems(layout, ui::RetiredWidgets::leaveParent);
    // The old widgets are on their way out, so the pointers to them are cleared before anything is
    // built. refresh() tests these pointers to learn which parts exist; one left over would make
    // it write to a retired widget. After a switch from charge to payment, for example,
    // m_earnsHolder stays null and the whole points section is skipped.
    m_hero = nullptr;
    m_charged = nullptr;
    m_rate = m_onCard = m_share = m_payback = m_rewardHint = m_warning = nullptr;
    m_issue = nullptr;
    m_breakdown = nullptr;
    // Clearing m_earns also forces refresh() to create the row in the new holder, even when its
    // label has not changed since the last build.
    m_earns = m_doubled = nullptr;
    m_earnsHolder = nullptr;
    m_exactPoints = nullptr;
    m_delete = nullptr;
    const auto in = inputs();
    const bool charge = m_form.kind == CardTransactionKind::charge;

    // Only the edit form needs the switch here; a new transaction already has it in the header.
    if (m_form.existing) layout->addWidget(kindSwitch(m_body), 0, Qt::AlignHCenter);

    auto* top = new QWidget(m_body);
    auto* topColumn = formColumn(top, T::spacing::block);
    topColumn->setContentsMargins(0, T::spacing::m, 0, 0);
    m_hero = new EntryHeroAmount(QStringLiteral("0"), top);
    m_hero->setObjectName(QStringLiteral("amountField"));
    // For a foreign charge the large field holds the amount in the purchase currency, and the
    // amount in the card's currency moves to the row made by addCharged(). Otherwise this field
    // edits the card amount itself. The text is set before the signal is connected, so filling the
    // field does not count as typing.
    m_hero->setText(m_form.isForeignCharge() ? m_form.foreignAmountText : m_form.amount.text);
    connect(m_hero, &EntryHeroAmount::textChanged, this, [this](const QString& t) { setAmountText(t); });
    topColumn->addWidget(m_hero);
    m_name = new EntryNameField(localize(u"cards.merchantOrNote"), top);
    m_name->setObjectName(QStringLiteral("descriptionField"));
    m_name->setText(m_form.description);
    connect(m_name, &EntryNameField::textChanged, this, [this](const QString& t) { setDescription(t); });
    topColumn->addWidget(m_name);
    layout->addWidget(top);

    addTokens(m_body);
    // These parts follow each other down the body, and each add method appends its own block to
    // the layout, so the order of the calls is the order on screen.
    if (m_form.showsFunding(in)) addFunding(m_body);
    if (m_form.isForeignCharge()) addCharged(m_body);
    // Categories, fees, reimbursement, points and rewards belong to charges; a payment goes
    // straight on to the warning line.
    if (charge) {
        addCategories(m_body);
        addExtras(m_body);
    }
    // Created empty, as is the issue line below; refresh() sets the text and hides the label when
    // there is nothing to warn about.
    m_warning = new ui::KitLabel(QString(), 13, FontWeight::medium, DesignTokens::warning(), m_body);
    m_warning->setObjectName(QStringLiteral("warningLine"));
    m_warning->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_warning);
    m_issue = new ui::EntryIssueLine(m_body);
    layout->addWidget(m_issue);
    if (m_form.existing) {
        auto* remove = new EntryDangerButton(localize(u"spending.deleteTransaction"), m_body);
        remove->setObjectName(QStringLiteral("deleteButton"));
        connect(remove, &QAbstractButton::clicked, this, &CardTransactionFormSheet::askDelete);
        m_delete = remove;
        layout->addWidget(remove);
    }
    // Comes last so that it finds all widgets of this pass and fills their texts before the new
    // body is used.
    refresh();
}

// Builds the row of compact tokens: card and date for both kinds, then currency and channel for
// charges only.
void CardTransactionFormSheet::addTokens(QWidget* parent)
{
    const auto in = inputs();
    auto* tokens = flowing(new EntryTokens(true, parent));
    const model::CreditLine selected = m_form.selectedLine(in);

    auto* cardMenu = new QMenu(tokens);
    // Each action copies the id, because the list behind l exists only for the duration of this
    // loop while the menu lives on.
    for (const model::CreditLine& l : m_form.sameTypeLines(in))
        ui::addMenuChoice(cardMenu, model::displayName(l), l.id == selected.id, [this, id = l.id] { selectLine(id); });
    auto* card = new EntryMenuToken(model::displayName(selected), cardMenu, QStringLiteral("creditcard"), tokens);
    card->setObjectName(QStringLiteral("cardToken"));
    card->setAccessibleName(localize(u"spending.chargeToCardLabel"));
    tokens->addWidget(card);

    auto* date = new EntryDateToken(m_form.date.date(), tokens);
    date->setObjectName(QStringLiteral("dateToken"));
    // The picker supplies only a day, so the time already in the form is kept: 14:35 on the 3rd
    // becomes 14:35 on the 5th. Changing the date does not alter which parts are built here, so a
    // refresh is enough.
    connect(date, &EntryDateToken::dateChanged, this, [this](const QDate& day) {
        m_form.date = QDateTime(day, m_form.date.time());
        refresh();
    });
    tokens->addWidget(date);

    if (m_form.kind == CardTransactionKind::charge) {
        const QString code = m_form.entryCurrency(in);
        auto* currencyToken = new EntryToken(code, QStringLiteral("dollarsign.circle"), tokens);
        currencyToken->setObjectName(QStringLiteral("currencyToken"));
        currencyToken->setShowsChevron(true);
        // Without an app or a currency service the token still shows the code, but no picker is
        // attached to it.
        if (const CurrencyServices* currencies = m_context.app ? m_context.app->services().currency() : nullptr)
            currencies->attachPicker(currencyToken, currencyToken, code, m_context, !m_context.isDemo(), this,
                                     [this](const QString& c) { pickCurrency(c); });
        tokens->addWidget(currencyToken);

        // Both actions rebuild instead of refreshing, because the token's text and icon and the
        // menu's check mark are fixed when they are created.
        auto* channelMenu = new QMenu(tokens);
        ui::addMenuChoice(channelMenu, localize(u"cards.online"), m_form.isOnline, [this] {
            m_form.isOnline = true;
            rebuild();
        });
        ui::addMenuChoice(channelMenu, localize(u"cards.offline"), !m_form.isOnline, [this] {
            m_form.isOnline = false;
            rebuild();
        });
        auto* channel = new EntryMenuToken(localize(m_form.isOnline ? u"cards.online" : u"cards.offline"), channelMenu,
                                           m_form.isOnline ? QStringLiteral("globe") : QStringLiteral("storefront"), tokens);
        channel->setObjectName(QStringLiteral("channelToken"));
        channel->setAccessibleName(localize(u"mac.transactionsPurchase"));
        tokens->addWidget(channel);
    }
    parent->layout()->addWidget(tokens);
}

// Builds the menu for the debit card that funds this transaction. The closed label starts as
// "None", and the loop over the debit lines replaces it, and picks the face to draw, when a line's
// id matches the one in the form.
void CardTransactionFormSheet::addFunding(QWidget* parent)
{
    const auto in = inputs();
    const auto rates = m_context.rates();
    auto* block = new QWidget(parent);
    auto* b = formColumn(block, T::spacing::s);
    auto* group = new EntryGroup(std::nullopt, block);
    auto* row = new EntryRow(localize(u"cards.fundedByDebitCardLabel"), {}, false, group);
    QString title = localize(u"common.none");
    std::optional<model::CreditLine> funding;
    auto* menu = new QMenu(row);
    // An empty id means no funding card, so that is both the condition for the check mark and the
    // value this choice writes back.
    ui::addMenuChoice(menu, localize(u"common.none"), !m_form.fundedByDebitLineId,
                      [this] { setFundingLine(std::nullopt); });
    menu->addSeparator();
    for (const model::CreditLine& l : m_form.debitLines(in)) {
        const bool on = m_form.fundedByDebitLineId == l.id;
        if (on) {
            title = model::displayName(l);
            funding = l;
        }
        // Each balance is written in that card's own currency and not in the display currency, so
        // cards in different currencies can stand in one menu.
        const QString balance = localize(u"cards.pickerBalance", {{u"amount", currency::CardCurrency{l.currency}.formatAmount(
                                                                                   model::cards::balanceWithoutFigure(l, rates))}});
        ui::addMenuChoice(menu, model::cards::maskedLabel(l) + QStringLiteral(" · ") + balance, on,
                  [this, id = l.id] { setFundingLine(id); });
    }
    // The menu's label: the paying card's small face beside its name; no face for "None".
    auto* trailing = new QWidget(row);
    auto* t = new QHBoxLayout(trailing);
    t->setContentsMargins(0, 0, 0, 0);
    t->setSpacing(T::spacing::m);
    if (funding) {
        auto* face = new CardFaceView(*funding, kFundingFaceSize, kFundingFaceRadius, trailing);
        face->setObjectName(QStringLiteral("fundingFace"));
        // The face is decoration: mouse events pass through it to the widgets behind, and the menu
        // opens from the label beside it.
        face->setAttribute(Qt::WA_TransparentForMouseEvents);
        t->addWidget(face, 0, Qt::AlignVCenter);
    }
    auto* label = new EntryMenuLabel(title, trailing);
    label->setObjectName(QStringLiteral("fundingMenu"));
    // Opens the menu at the label's lower left corner. The row is the context object and also the
    // menu's parent, so the connection ends when the menu goes.
    connect(label, &QAbstractButton::clicked, row, [label, menu] { menu->popup(label->mapToGlobal(QPoint(0, label->height()))); });
    t->addWidget(label);
    row->setTrailing(trailing);
    group->addRow(row);
    b->addWidget(group);
    // The explanation is added only once a card is chosen; with "None" there is nothing to
    // explain.
    if (m_form.fundedByDebitLineId) b->addWidget(new EntryHint(localize(u"cards.fundedByDebitCardHint"), Qt::AlignLeading, block));
    parent->layout()->addWidget(block);
}

// Built for foreign charges only. The row edits m_form.amount, the sum in the card's currency,
// next to the foreign amount in the large field, so the two can be typed separately.
void CardTransactionFormSheet::addCharged(QWidget* parent)
{
    const auto in = inputs();
    auto* block = new QWidget(parent);
    auto* b = formColumn(block, T::spacing::s);
    auto* group = new EntryGroup(std::nullopt, block);
    m_charged = new EntryMoneyRow(localize(u"cards.chargedToCard"), QStringLiteral("0"), symbolOf(m_form.cardCurrency(in)),
                                  {}, false, group);
    m_charged->setObjectName(QStringLiteral("chargedRow"));
    // Set before connecting, so that showing the stored amount does not run setChargedText() as if
    // the user had entered it.
    m_charged->setText(m_form.amount.text);
    connect(m_charged, &EntryMoneyRow::textChanged, this, [this](const QString& t) { setChargedText(t); });
    group->addRow(m_charged);
    auto* rateRow = new EntryRow(localize(u"cards.rate"), {}, false, group);
    rateRow->setObjectName(QStringLiteral("rateRow"));
    // Left empty here; refresh() writes the rate, or hides it when the form has none to give.
    m_rate = trailingText(rateRow, DesignTokens::inkSecondary());
    m_rate->setObjectName(QStringLiteral("rateText"));
    group->addRow(rateRow);
    b->addWidget(group);
    b->addWidget(new EntryHint(localize(u"cards.chargedHint"), Qt::AlignLeading, block));
    parent->layout()->addWidget(block);
}

// Fills the chips from the document's own expense categories. Subcategories are looked up only
// when a category is chosen, and without a document both lists are empty.
void CardTransactionFormSheet::addCategories(QWidget* parent)
{
    const auto document = m_context.document();
    const QStringList keys = document ? document->customCategories.expense : QStringList();
    const QStringList subs =
        m_form.category && document ? document->customSubcategories.value(*m_form.category) : QStringList();
    // Shown with no categories too: a new account starts without any, and its first one is added here.
    auto* chips = new transactions::TxCategoryChips(m_context.app, model::SpendingType::expense, parent);
    chips->setObjectName(QStringLiteral("categorySection"));
    chips->setState(model::SpendingType::expense, keys, m_form.category, m_form.subcategory, subs);
    // The chips hold this callback themselves, with no connection that would end together with the
    // sheet, so it captures a pointer that turns null when the sheet is destroyed.
    QPointer<CardTransactionFormSheet> self(this);
    chips->setOnChange([self](std::optional<QString> category, std::optional<QString> subcategory) {
        // The chips redraw themselves; the form rebuilds once they are done, since the rebuild
        // retires them.
        QTimer::singleShot(0, self, [self, category, subcategory] {
            if (self) self->setCategory(category, subcategory);
        });
    });
    parent->layout()->addWidget(chips);
}

// Shows each optional part of a charge in one of two ways: opened, as rows or a block, or closed,
// as a "plus" chip that opens it. The flags in m_form decide which, and a part that does not apply
// to the selected card gets neither.
void CardTransactionFormSheet::addExtras(QWidget* parent)
{
    const auto in = inputs();
    const model::CreditLine selected = m_form.selectedLine(in);
    const QString symbol = symbolOf(m_form.cardCurrency(in));
    auto* layout = parent->layout();

    // The fee and the reimbursement share one group, so the group is made only if at least one of
    // them is open; otherwise an empty box would remain.
    if (m_form.showAdminFee || m_form.showReimbursed) {
        auto* group = new EntryGroup(std::nullopt, parent);
        group->setObjectName(QStringLiteral("feeAndReimbursement"));
        if (m_form.showAdminFee) {
            auto* fee = new EntryMoneyRow(localize(u"spending.adminFeeLabel"), QStringLiteral("0"), symbol, {}, true, group);
            fee->setObjectName(QStringLiteral("adminFeeRow"));
            fee->setText(m_form.adminFee.text);
            // As in the rows below, typing and removal go to different setters: one changes the
            // text, the other closes the row, after which its chip can be offered again.
            connect(fee, &EntryMoneyRow::textChanged, this, [this](const QString& t) { setAdminFeeText(t); });
            connect(fee, &EntryRow::removeRequested, this, [this] { setShowAdminFee(false); });
            group->addRow(fee);
        }
        if (m_form.showReimbursed) {
            auto* back = new EntryMoneyRow(localize(u"spending.reimbursedLabel"), QStringLiteral("0"), symbol, {}, true, group);
            back->setObjectName(QStringLiteral("reimbursedRow"));
            back->setText(m_form.reimbursed.text);
            connect(back, &EntryMoneyRow::textChanged, this, [this](const QString& t) { setReimbursedText(t); });
            connect(back, &EntryRow::removeRequested, this, [this] { setShowReimbursed(false); });
            group->addRow(back);
            auto* received = new EntryRow(localize(u"spending.receivedIn"), {}, false, group);
            const QList<model::CreditLine> lines = m_form.paybackLines(in);
            auto* menu = new QMenu(received);
            // Still empty until the user picks something. An empty optional equals none of the
            // values compared below, so no real option is marked then.
            const auto& choice = m_form.paybackChoice;
            // The prompt is listed only while nothing is chosen. Its action is empty because it
            // stands for the current state and changes nothing.
            if (!choice) ui::addMenuChoice(menu, localize(u"spending.reimbursedChoose"), true, [] {});
            for (const model::CreditLine& l : lines)
                ui::addMenuChoice(menu, model::cards::maskedLabel(l), choice == PaybackChoice::debit(l.id),
                          [this, id = l.id] { setPaybackChoice(PaybackChoice::debit(id)); });
            ui::addMenuChoice(menu, localize(u"spending.reimbursedThisCard"), choice == PaybackChoice::thisCard(),
                      [this] { setPaybackChoice(PaybackChoice::thisCard()); });
            ui::addMenuChoice(menu, localize(u"spending.reimbursedCash"), choice == PaybackChoice::cash(),
                      [this] { setPaybackChoice(PaybackChoice::cash()); });
            ui::addMenuChoice(menu, localize(u"spending.reimbursedNotYet"), choice == PaybackChoice::notYet(),
                      [this] { setPaybackChoice(PaybackChoice::notYet()); });
            auto* label = new EntryMenuLabel(paybackTitle(choice, lines), received);
            label->setObjectName(QStringLiteral("receivedInMenu"));
            connect(label, &QAbstractButton::clicked, received,
                    [label, menu] { menu->popup(label->mapToGlobal(QPoint(0, label->height()))); });
            received->setTrailing(label);
            group->addRow(received);
        }
        layout->addWidget(group);
    }

    // The breakdown: shown while a positive share is typed, so it is built with the rows and
    // shown or hidden as the texts change.
    if (m_form.showReimbursed) {
        m_breakdown = new QWidget(parent);
        m_breakdown->setObjectName(QStringLiteral("reimbursementBreakdown"));
        auto* b = formColumn(m_breakdown, T::spacing::s);
        auto* group = new EntryGroup(std::nullopt, m_breakdown);
        auto* cardRow = new EntryRow(model::displayName(selected), {}, false, group);
        m_onCard = trailingText(cardRow, DesignTokens::inkSecondary());
        m_onCard->setObjectName(QStringLiteral("onCardText"));
        group->addRow(cardRow);
        auto* shareRow = new EntryRow(localize(u"spending.yourShare"), {}, false, group);
        m_share = trailingText(shareRow, DesignTokens::inkPrimary(), FontWeight::semibold);
        m_share->setObjectName(QStringLiteral("yourShareText"));
        group->addRow(shareRow);
        const auto& choice = m_form.paybackChoice;
        // Stays empty when nothing is chosen, or when the chosen debit card is not among the
        // payback lines; the breakdown then has no payback row.
        QString paybackLabel;
        if (choice) {
            switch (choice->kind) {
            case PaybackChoice::Kind::notYet: paybackLabel = localize(u"spending.awaitingPayback"); break;
            case PaybackChoice::Kind::thisCard:
                paybackLabel = localize(u"spending.billOf", {{u"name", model::displayName(selected)}});
                break;
            case PaybackChoice::Kind::cash: paybackLabel = localize(u"spending.reimbursedCash"); break;
            case PaybackChoice::Kind::debit:
                for (const model::CreditLine& l : m_form.paybackLines(in))
                    if (l.id == choice->lineId)
                        paybackLabel = localize(u"spending.balanceOf", {{u"name", model::displayName(l)}});
                break;
            }
        }
        if (!paybackLabel.isEmpty()) {
            auto* row = new EntryRow(paybackLabel, {}, false, group);
            // A label that is not empty means a choice was made, so the optional can be read here
            // without another test. Money still awaited is drawn in the warning color, money with
            // a destination in the positive one.
            const bool awaiting = choice->kind == PaybackChoice::Kind::notYet;
            m_payback = trailingText(row, awaiting ? DesignTokens::warning() : DesignTokens::positive(), FontWeight::semibold);
            m_payback->setObjectName(QStringLiteral("paybackText"));
            group->addRow(row);
        }
        b->addWidget(group);
        b->addWidget(new EntryHint(localize(u"spending.reimbursementNotIncome"), Qt::AlignLeading, m_breakdown));
        layout->addWidget(m_breakdown);
    }

    // An opened part is built here, and its chip is left out below by the opposite test on the
    // same flag, so the two cannot appear together.
    if (m_form.showsPoints(in) && m_form.showPointsOptions) addPointsBlock(parent);
    if (m_form.offersRewardPayment(in) && m_form.usePointsOrCashback) addRewardBlock(parent);

    const bool pointsChip = m_form.showsPoints(in) && !m_form.showPointsOptions;
    const bool rewardChip = m_form.offersRewardPayment(in) && !m_form.usePointsOrCashback;
    // The chip row is created only if it will hold at least one chip. With the fee and
    // reimbursement both open and no points or reward to offer, all four conditions fail and no
    // row is added.
    if (pointsChip || rewardChip || !m_form.showAdminFee || !m_form.showReimbursed) {
        auto* chips = flowing(new EntryChips(true, parent));
        chips->setObjectName(QStringLiteral("extraChips"));
        // The helper captures by reference, which is fine because it runs only inside this block.
        // The actions passed to it outlive the block, so they capture just this.
        const auto chip = [&](const char16_t* key, const char* name, std::function<void()> action) {
            auto* c = new EntryExtraChip(localize(key), QStringLiteral("plus"), chips);
            c->setObjectName(QLatin1String(name));
            connect(c, &QAbstractButton::clicked, this, std::move(action));
            chips->addWidget(c);
        };
        if (pointsChip) chip(u"cards.pointsLabel", "pointsChip", [this] { showPointsOptions(); });
        if (!m_form.showAdminFee) chip(u"spending.adminFeeLabel", "adminFeeChip", [this] { setShowAdminFee(true); });
        if (!m_form.showReimbursed) chip(u"spending.reimbursedLabel", "reimbursedChip", [this] { setShowReimbursed(true); });
        if (rewardChip) chip(u"rewards.payWithReward", "rewardChip", [this] { setUsePointsOrCashback(true); });
        layout->addWidget(chips);
    }
}

// Builds the points section without its first row, which refresh() creates since its label changes
// with the amount.
void CardTransactionFormSheet::addPointsBlock(QWidget* parent)
{
    const auto in = inputs();
    auto* block = new QWidget(parent);
    block->setObjectName(QStringLiteral("pointsBlock"));
    auto* b = formColumn(block, T::spacing::s);
    b->addWidget(new EntrySectionTitle(localize(u"cards.pointsLabel"), nullptr, block));
    auto* group = new EntryGroup(std::nullopt, block);
    const model::CreditLine selected = m_form.selectedLine(in);
    // A card without a points program has no step to quote, so zero is used instead of reading an
    // empty optional.
    const double step = selected.pointsProgram ? selected.pointsProgram->pointsPerAmount : 0;
    // The label carries the points, which follow every keystroke: the row is made anew when it
    // changes, inside a holder that keeps its place.
    m_earnsHolder = new QWidget(group);
    formColumn(m_earnsHolder, 0);
    // Kept in a member because refresh() needs it again each time it makes a new row.
    m_earnsHint = localize(u"cards.earnsPointsHint", {{u"amount", currency::formatMoney(step)}});
    group->addRow(m_earnsHolder);
    // Its on and enabled states are not set here; refresh() derives both from the form.
    m_doubled = new EntryToggleRow(localize(u"cards.earns2xPoints"), localize(m_form.doubleHintKey(in)), {}, group);
    m_doubled->setObjectName(QStringLiteral("doubledToggle"));
    connect(m_doubled, &EntryToggleRow::toggled, this, [this](bool on) { setDoubled(on); });
    group->addRow(m_doubled);
    // An entered number stands in for the calculated points. While the field is empty, refresh()
    // shows the estimate as its placeholder.
    m_exactPoints = new EntryTextRow(localize(u"cards.exactPointsOverride"), QString(), {}, false, group);
    m_exactPoints->setObjectName(QStringLiteral("exactPointsRow"));
    m_exactPoints->setText(m_form.pointsOverrideText);
    connect(m_exactPoints, &EntryTextRow::textChanged, this, [this](const QString& t) { setPointsOverrideText(t); });
    group->addRow(m_exactPoints);
    b->addWidget(group);
    b->addWidget(new EntryHint(localize(u"cards.pointsOverrideHint"), Qt::AlignLeading, block));
    parent->layout()->addWidget(block);
}

// Built only while paying with a reward is switched on, and lets the user pick the source and the
// amount to use.
void CardTransactionFormSheet::addRewardBlock(QWidget* parent)
{
    const auto in = inputs();
    auto* block = new QWidget(parent);
    block->setObjectName(QStringLiteral("rewardBlock"));
    auto* b = formColumn(block, T::spacing::s);
    auto* group = new EntryGroup(std::nullopt, block);
    auto* toggle = new EntryToggleRow(localize(u"rewards.payWithReward"), {}, {}, group);
    // Set before connecting, so that showing the current state does not call the setter. Turning
    // it off goes through the same setter that the reward chip uses to turn it on.
    toggle->setOn(true);
    connect(toggle, &EntryToggleRow::toggled, this, [this](bool on) { setUsePointsOrCashback(on); });
    group->addRow(toggle);
    // A choice of source makes sense only if both can be used. With just one, the picker is left
    // out and the amount row below is labeled from the source already in the form.
    if (m_form.canPayWithPoints(in) && m_form.canPayWithCashback(in)) {
        auto* source = new EntryPickerRow(localize(u"rewards.sourceLabel"),
                                          {{int(model::RewardSource::cashback), localize(u"cards.cashbackLabel")},
                                           {int(model::RewardSource::points), localize(u"cards.pointsLabel")}},
                                          int(m_form.rewardSource), {}, group);
        source->setObjectName(QStringLiteral("rewardSourcePicker"));
        connect(source, &EntryPickerRow::selectionWritten, this,
                [this](const QVariant& v) { setRewardSource(model::RewardSource(v.toInt())); });
        group->addRow(source);
    }
    const bool cashback = m_form.rewardSource == model::RewardSource::cashback;
    auto* amount = new EntryMoneyRow(localize(cashback ? u"cards.cashbackLabel" : u"cards.pointsLabel"), QStringLiteral("0"),
                                     {}, {}, false, group);
    amount->setObjectName(QStringLiteral("rewardAmountRow"));
    amount->setText(m_form.rewardAmountText);
    connect(amount, &EntryMoneyRow::textChanged, this, [this](const QString& t) { setRewardAmountText(t); });
    group->addRow(amount);
    b->addWidget(group);
    m_rewardHint = new ui::KitLabel(QString(), 12.5, FontWeight::regular, DesignTokens::inkTertiary(), block);
    m_rewardHint->setObjectName(QStringLiteral("rewardHint"));
    b->addWidget(m_rewardHint);
    parent->layout()->addWidget(block);
}

// Brings the existing widgets in line with m_form without replacing the input fields, so it can
// run while the user types. Each part is tested for null first, since a rebuild creates only those
// that apply. The large amount field's own text is not written here; only its symbol and caption
// are.
void CardTransactionFormSheet::refresh()
{
    const auto in = inputs();
    const auto rates = m_context.rates();
    if (m_hero) {
        const QString code = m_form.entryCurrency(in);
        m_hero->setPrefix(currencySymbolText(code).value_or(QString()));
        QString caption = code;
        // The caption converts whatever the large field is showing, so it has to choose its text
        // by the same rule as rebuild(). If no conversion comes back, the caption is the currency
        // code alone.
        const QString typed = m_form.isForeignCharge() ? m_form.foreignAmountText : m_form.amount.text;
        if (const auto converted = model::cards::typedAmountInDisplay(typed, code, in.displayCode, rates))
            caption += QStringLiteral(" · ≈ ") + currency::formatMoney(*converted);
        m_hero->setCaption(caption);
    }
    // The card amount can change without being typed in this row, so the row is brought up to date
    // here. It is written only when the texts differ, which leaves the field alone while the user
    // types in it, and with signals blocked, so that the new text does not reach setChargedText()
    // as a manual entry.
    if (m_charged && m_charged->text() != m_form.amount.text) {
        const QSignalBlocker block(m_charged);
        m_charged->setText(m_form.amount.text);
    }
    if (m_rate) m_rate->setText(m_form.rateText(in, rates).value_or(QString()));
    // Hides the widget around the label too, so that the word for the rate is not left without a
    // value.
    if (m_rate) m_rate->parentWidget()->setVisible(m_form.rateText(in, rates).has_value());
    if (m_breakdown) {
        m_breakdown->setVisible(m_form.hasReimbursedShare(in, rates));
        // These two labels are created together with the breakdown and cleared with it, so the
        // test on m_breakdown covers them. m_payback needs its own test because its row is
        // optional.
        m_onCard->setText(breakdownCardText());
        m_share->setText(yourShareText());
        if (m_payback) {
            const QString back = currency::formatMoney(m_form.moneyValue(m_form.reimbursed, in, rates).value_or(0));
            const bool thisCard = m_form.paybackChoice && m_form.paybackChoice->kind == PaybackChoice::Kind::thisCard;
            const bool awaiting = m_form.paybackChoice && m_form.paybackChoice->kind == PaybackChoice::Kind::notYet;
            // The sign shows where the money goes. A share of 40 reads -40 when it lowers this
            // card's bill, +40 when it arrives as cash or on a debit card, and plain 40 while it
            // is still awaited.
            m_payback->setText(awaiting ? back : isolated((thisCard ? QStringLiteral("-") : QStringLiteral("+")) + back));
        }
    }
    if (m_earnsHolder) {
        const QString label = m_form.pointsLabel(in, rates);
        // The row is made when there is none yet, or when the points in its label have changed;
        // otherwise the current one stays and just has its state set below.
        if (!m_earns || m_earnsLabel != label) {
            // The old row may be the one whose switch brought us here: it goes once that is done.
            if (m_earns) {
                m_earns->hide();
                // The old row exists until the event loop deletes it. Clearing its name means that
                // a lookup for earnsPointsToggle finds the new row.
                m_earns->setObjectName(QString());
                m_earns->deleteLater();
            }
            m_earns = new EntryToggleRow(label, m_earnsHint, {}, m_earnsHolder);
            m_earns->setObjectName(QStringLiteral("earnsPointsToggle"));
            m_earnsHolder->layout()->addWidget(m_earns);
            m_earnsLabel = label;
            connect(m_earns, &EntryToggleRow::toggled, this, [this](bool on) { setEarnsPoints(on); });
        }
        // Both switches are set from the form below. Without the blockers, those calls could emit
        // toggled and be stored as the user's own choice.
        const QSignalBlocker a(m_earns);
        const QSignalBlocker b(m_doubled);
        m_earns->setOn(m_form.earnsPointsState(in, rates));
        m_doubled->setOn(m_form.doublePointsState(in));
        // When the category already doubles the points, or the charge is foreign, the switch only
        // shows the result and cannot be changed by hand.
        m_doubled->setEnabled(!(m_form.categoryDoubles(in) || m_form.isForeignCharge()));
        // The conversion to an integer drops any fraction: an estimate of 149.9 would appear as
        // 149.
        m_exactPoints->field()->setPlaceholderText(QString::number(qint64(m_form.estimatedPoints(in, rates))));
    }
    if (m_rewardHint) {
        const double available = m_form.rewardAvailable(in);
        // Cashback is money and is formatted as such; points are a plain number whose decimals
        // depend on the amount available.
        const QString availableText = m_form.rewardSource == model::RewardSource::cashback
                                          ? currency::formatMoney(available)
                                          : currency::MoneyNumberFormatters::format(available, model::cards::rewardPointsDecimals(available));
        m_rewardHint->setText(localize(u"rewards.payWithRewardHint",
                                       {{u"available", availableText},
                                        {u"covers", currency::formatMoney(m_form.rewardPaymentValue(in))}}));
    }
    if (m_name) m_name->setWarningOutline(m_form.outlinesDescription(in, rates));
    if (m_warning) {
        m_warning->setText(warningText());
        // Hidden when empty, so that it takes no room in the column.
        m_warning->setVisible(!m_warning->text().isEmpty());
    }
    if (m_issue) {
        m_issue->setIssue(m_form.amountIssue(in, rates));
        // The refusal is kept in a member, so it is shown again on the new issue line after a
        // rebuild.
        m_issue->setSaveRefusal(m_saveRefusal);
    }
    // Deleting is held back while a save is under way.
    if (m_delete) m_delete->setEnabled(!isSaving());
    // Runs on each refresh, so the save button follows the form after every edit that ends here.
    setCanSave(m_form.canSave(in, rates));
}

QString CardTransactionFormSheet::breakdownCardText() const
{
    return localize(u"spending.onCardAmount", {{u"amount", currency::formatMoney(m_form.chargeTotal(inputs(), m_context.rates()))}});
}

QString CardTransactionFormSheet::yourShareText() const
{
    return currency::formatMoney(m_form.yourShare(inputs(), m_context.rates()));
}

std::optional<QString> CardTransactionFormSheet::rateText() const { return m_form.rateText(inputs(), m_context.rates()); }

// The form returns a localization key, not a finished text. An empty key means no warning and is
// passed on as an empty string, which refresh() takes as the signal to hide the line.
QString CardTransactionFormSheet::warningText() const
{
    const QString key = m_form.warningKey(inputs(), m_context.rates());
    return key.isEmpty() ? QString() : localize(key);
}

}  // namespace pennrook::features

#include "moc_CardTransactionFormSheet.cpp"
