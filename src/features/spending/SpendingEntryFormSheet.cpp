/*
 * Runs the form that adds, edits or deletes one spending or income entry. m_form holds all that
 * the user has entered, and the widgets only mirror it: their signals write to m_form and call
 * refresh(), which pushes the whole state back under the m_refreshing flag. Rules about cards,
 * currencies and saving are asked of m_form with a context() made from the current document and
 * rates. Fetching a rate, saving and deleting are coroutines that may outlive the sheet, so each
 * checks a QPointer to it after waiting. build() runs once, before the first refresh().
 */
#include "features/spending/SpendingEntryFormSheet.h"

#include "interface/CurrentChoices.h"
#include "interface/LocalAccountData.h"
#include "ui/page/TxWarningHint.h"
#include "ui/page/TxCategoryChips.h"
#include "features/spending/TxCurrencyToken.h"
#include "features/spending/TxEditableAmountRow.h"
#include "ui/page/TxCardToken.h"
#include "currency/ForeignMoney.h"
#include "currency/FxContext.h"
#include "ui/page/TransactionFormParts.h"
#include "ui/page/services/AreaServices.h"
#include "ui/page/services/CurrencyServices.h"
#include "interface/AreaContext.h"
#include "interface/OutsideEffects.h"
#include "interface/SessionState.h"
#include "interface/TransactionActions.h"
#include "model/currency/CurrencyLists.h"
#include "platform/SoftAssert.h"
#include "ui/page/SheetHost.h"
#include "model/transactions/TransactionTexts.h"
#include "platform/UserDefaults.h"
#include "ui/controls/DeleteConfirmation.h"
#include "ui/KitText.h"
#include "ui/RowContent.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"
#include "ui/controls/KitButton.h"
#include "ui/entry/EntryChips.h"
#include "ui/entry/EntryFields.h"
#include "ui/entry/EntryHints.h"
#include "ui/entry/EntryRows.h"
#include "locale/Localize.h"
#include "ui/layout/RetiredItems.h"
#include "ui/tokens/Spending.h"

#include <QtCore/QEvent>
#include <QtCore/QTimer>
#include <QtGui/QPainter>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

namespace pennrook::features::spending {

namespace T = ui::DesignTokens;
using model::SpendingType;

namespace {

using locale::localize;

QList<ui::EntrySwitchOption> typeOptions()
{
    // The options carry the type as an int in a QVariant, and the switch handlers in build() turn
    // it back with SpendingType(v.toInt()).
    return {{QVariant::fromValue(int(SpendingType::expense)), localize(u"spending.expenseType"), QStringLiteral("arrow.up")},
            {QVariant::fromValue(int(SpendingType::income)), localize(u"spending.incomeType"), QStringLiteral("arrow.down")}};
}

// A column holding a section's parts, centred, with its own spacing.
QWidget* sectionBox(const QString& identifier, int spacing, QVBoxLayout** layout)
{
    // build() passes the same `column` pointer to each call, which overwrites it. The parts of a
    // section have to be added before the next section is made, or they land in the wrong box.
    auto* box = new QWidget;
    box->setObjectName(identifier);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    *layout = column;
    return box;
}

// The plain button that hands a card expense over to the card transaction form.
class MoreCardOptionsButton : public ui::KitButton {
public:
    MoreCardOptionsButton() { setFixedHeight(T::spending::moreCardOptionsHeight); }
    void setTitle(const QString& title)
    {
        setPlainText(title);
        setLabel(title);
        // The preferred width depends on the title, so the layout has to ask for it again.
        updateGeometry();
    }
    QSize sizeHint() const override
    {
        const QFont font = ui::kitFont(T::typeSize::callout, ui::FontWeight::semibold);
        // Adds up the same symbol size, gap and paddings that paintButton() draws with. Only the
        // width counts here, since the constructor fixes the height.
        return {int(std::ceil(ui::paint::textWidth(font, text()) + ui::symbolBoxSize(ui::scaledSize(T::spending::filterButtonSymbolSize)) +
                              T::spending::filterButtonGap + 2 * T::spending::filterButtonPadding)),
                T::spending::filterButtonHeight};
    }

protected:
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override
    {
        namespace S = T::spending;
        const QColor accent = ctx.accentFill();
        const QColor ink = isDown() ? ui::withOpacity(accent, S::filterButtonPressedOpacity) : accent;
        ui::paintRowContent(painter, QRectF(rect()).adjusted(S::filterButtonPadding, 0, -S::filterButtonPadding, 0),
                            {{ui::RowPiece::Kind::symbol, QStringLiteral("slider.horizontal.3"), S::filterButtonSymbolSize,
                              ui::FontWeight::semibold, ink},
                             {ui::RowPiece::Kind::text, text(), S::filterButtonTextSize, ui::FontWeight::semibold, ink, true}},
                            S::filterButtonGap, ctx);
    }
};

}  // namespace

SpendingEntryFormSheet::SpendingEntryFormSheet(app::AreaContext* app, app::DocumentView* store, EntryFormSeed seed,
                                               QWidget* parent)
    : ui::EntrySheet(parent, 560, 660), m_app(app), m_store(store), m_onMoreCardOptions(std::move(seed.onMoreCardOptions))
{
    setObjectName(QStringLiteral("spendingEntryForm"));
    applyLanguageDirection(this);
    const auto last = platform::UserDefaults::standard().stringValue(kLastEntryCurrencyKey);
    // The form remembers only whether there is a hand-over to the card form; the callback itself
    // has already been moved from the seed into m_onMoreCardOptions. `last` is the currency that
    // save() stored for an entry without a card.
    m_form = model::spending::SpendingEntryForm::make(seed.entry, seed.type, seed.lineID, bool(m_onMoreCardOptions), context(),
                                            last, QDate::currentDate());
    // Copied before the user or showEvent() can change m_form. save() later drafts this copy as
    // the state the form was opened with.
    m_opening = m_form;
    // build() reads the type, the texts and the date from m_form, and refresh() needs the widgets
    // that build() makes, so these steps cannot change places.
    build();
    refresh();
    connect(this, &ui::EntrySheet::saveRequested, this, [this] { save(); });
    // A sync or an edit elsewhere shows at once in the lists and the chosen cards.
    if (m_store) {
        connect(m_store, &app::DocumentView::stateChanged, this, &SpendingEntryFormSheet::refresh);
        connect(m_store, &app::DocumentView::fxRevisionChanged, this, &SpendingEntryFormSheet::refresh);
    }
}

SpendingEntryFormSheet::~SpendingEntryFormSheet() = default;

// Makes a new snapshot at each call, so an answer after a sync or a fetched rate uses the new
// data. Values that have to agree with each other should come from one context, as in save().
// Without a store the document stays unset.
model::spending::SpendingFormContext SpendingEntryFormSheet::context() const
{
    model::spending::SpendingFormContext c;
    if (m_store) c.document = m_store->state();
    c.rates = *currency::FxContext::shared().snapshot();
    c.display = currency::MoneyDisplay::current();
    // Reads c.document and therefore has to come after the line that fills it.
    c.usesMultipleCurrencies =
        model::currency::usesMultipleCurrencies(c.document, app::currentDisplayCodes(), app::loadAddedCurrencyCodes());
    return c;
}

// Creates the sections once, including those that are hidden at first; refresh() later shows,
// hides and fills them. Only the content of the extras is replaced afterwards.
void SpendingEntryFormSheet::build()
{
    // Decides where the type switch goes: under a title when editing, in place of the title when
    // adding. Only one of m_bodySwitch and m_headerSwitch is made, so code that uses them has to
    // test for null.
    const bool editing = m_form.isEditing();
    if (editing) {
        setCenter(new ui::EntrySheetTitle(localize(u"spending.editEntry")));
        m_bodySwitch = new ui::EntrySheetSwitch(typeOptions(), int(m_form.type), false, true);
        m_bodySwitch->setObjectName(QStringLiteral("typeSwitch"));
        auto* holder = new QWidget;
        auto* row = new QHBoxLayout(holder);
        row->setContentsMargins(0, 0, 0, 0);
        row->addStretch(1);
        row->addWidget(m_bodySwitch);
        row->addStretch(1);
        addContent(holder);
        connect(m_bodySwitch, &ui::EntrySheetSwitch::optionSelected, this,
                [this](const QVariant& v) { setType(SpendingType(v.toInt())); });
    } else {
        m_headerSwitch = new ui::EntrySheetSwitch(typeOptions(), int(m_form.type), false, true);
        m_headerSwitch->setObjectName(QStringLiteral("typeSwitch"));
        setCenter(m_headerSwitch);
        connect(m_headerSwitch, &ui::EntrySheetSwitch::optionSelected, this,
                [this](const QVariant& v) { setType(SpendingType(v.toInt())); });
    }

    // Hero: the amount and the description.
    QVBoxLayout* column = nullptr;
    m_hero = sectionBox(QStringLiteral("hero"), 14, &column);
    column->setContentsMargins(0, T::spacing::m, 0, 0);
    m_amount = new ui::EntryHeroAmount(QStringLiteral("0"));
    m_amount->setObjectName(QStringLiteral("amountField"));
    // Set before the handlers are connected, so filling in the opening text does not count as
    // typing.
    m_amount->setText(m_form.amount.text);
    column->addWidget(m_amount);
    m_description = new ui::EntryNameField(localize(m_form.descriptionPromptKey()));
    m_description->setText(m_form.description);
    column->addWidget(m_description, 0, Qt::AlignHCenter);
    // Two guards are needed: m_refreshing ignores the setText() calls that refresh() makes, and
    // the comparison ignores a signal that brings the text the form already holds.
    connect(m_amount, &ui::EntryHeroAmount::textChanged, this, [this](const QString& t) {
        if (m_refreshing || t == m_form.amount.text) return;
        m_form.setAmountText(t, context());
        refresh();
    });
    connect(m_description, &ui::EntryNameField::textChanged, this, [this](const QString& t) {
        if (m_refreshing || t == m_form.description) return;
        m_form.description = t;
        refresh();
    });
    addContent(m_hero);

    // Card: the card, date and currency tokens, and the hand-over to the card form.
    m_card = sectionBox(QStringLiteral("card"), 10, &column);
    auto* tokens = transactions::relaxed(new ui::EntryTokens(true));
    m_cardToken = new transactions::TxCardToken(m_app ? m_app->services().cards() : nullptr);
    m_cardToken->setObjectName(QStringLiteral("cardToken"));
    m_dateToken = new ui::EntryDateToken(m_form.date);
    m_dateToken->setObjectName(QStringLiteral("dateToken"));
    m_currencyToken = new TxCurrencyToken(m_app);
    m_currencyToken->setObjectName(QStringLiteral("currencyToken"));
    tokens->addWidget(m_cardToken);
    tokens->addWidget(m_dateToken);
    tokens->addWidget(m_currencyToken);
    column->addWidget(tokens);
    auto* more = new MoreCardOptionsButton;
    more->setTitle(localize(u"mac.transactionsMoreCardOptions"));
    more->setObjectName(QStringLiteral("moreCardOptions"));
    m_moreOptions = more;
    column->addWidget(more, 0, Qt::AlignHCenter);
    connect(m_cardToken, &transactions::TxCardToken::chosen, this, [this](const QString& id) {
        // The token reports "no card" as an empty id, which the form stores as an unset optional.
        // The type at the moment of choosing decides whether the id becomes the card paid with or
        // the card paid into.
        const std::optional<QString> chosen = id.isEmpty() ? std::nullopt : std::optional(id);
        if (m_form.type == SpendingType::expense) chooseExpenseCard(chosen);
        else chooseDepositCard(chosen);
    });
    connect(m_dateToken, &ui::EntryDateToken::dateChanged, this, [this](const QDate& d) {
        m_form.date = d;
        refresh();
    });
    connect(m_currencyToken, &TxCurrencyToken::picked, this, &SpendingEntryFormSheet::pickCurrency);
    connect(more, &QAbstractButton::clicked, this, &SpendingEntryFormSheet::moreCardOptions);
    addContent(m_card);

    // Charged: what a card in another currency was charged, and the rate between the two.
    m_charged = sectionBox(QStringLiteral("charged"), 6, &column);
    auto* group = new ui::EntryGroup;
    m_chargedRow = new TxEditableAmountRow(localize(u"cards.chargedToCard"));
    m_chargedRow->field()->setObjectName(QStringLiteral("chargedField"));
    group->addRow(m_chargedRow);
    m_rateRow = new ui::EntryRow(localize(u"cards.rate"));
    m_rateLabel = new QLabel;
    m_rateLabel->setTextFormat(Qt::PlainText);
    m_rateLabel->setObjectName(QStringLiteral("rateText"));
    m_rateRow->setTrailing(m_rateLabel);
    group->addRow(m_rateRow);
    column->addWidget(group);
    column->addWidget(new ui::EntryHint(localize(u"cards.chargedHint"), Qt::AlignLeading));
    connect(m_chargedRow, &TxEditableAmountRow::textEdited, this, [this](const QString& t) {
        if (m_refreshing) return;
        m_form.setChargedText(t);
        refresh();
    });
    addContent(m_charged);

    // Category chips.
    m_category = sectionBox(QStringLiteral("category"), 0, &column);
    m_chips = new transactions::TxCategoryChips(m_app, m_form.type);
    m_chips->setOnChange([this](std::optional<QString> category, std::optional<QString> subcategory) {
        // A chosen category cannot be cleared back to none.
        if (category) m_form.category = *category;
        // Taken as it comes, so unlike the category the subcategory can go back to none.
        m_form.subcategory = subcategory;
        refresh();
    });
    column->addWidget(m_chips);
    addContent(m_category);

    // Extras: admin fee and reimbursed part of an expense, rebuilt when what they show changes.
    m_extras = sectionBox(QStringLiteral("extras"), 10, &column);
    // Added empty on purpose: refreshExtras() fills it on the first refresh() with the expense
    // type.
    addContent(m_extras);
    m_issue = new ui::EntryIssueLine;
    addContent(m_issue);

    // The warning hint.
    m_hint = sectionBox(QStringLiteral("hint"), 0, &column);
    m_hintText = new transactions::TxWarningHint;
    m_hintText->setObjectName(QStringLiteral("hintText"));
    column->addWidget(m_hintText);
    addContent(m_hint);

    if (editing) {
        m_delete = new ui::EntryDangerButton(localize(u"spending.deleteTransaction"));
        m_delete->setObjectName(QStringLiteral("delete"));
        connect(m_delete, &QAbstractButton::clicked, this, &SpendingEntryFormSheet::confirmDelete);
        addContent(m_delete);
    }
}

// Gives null for an unknown identifier, and for "delete" on a new entry, which has no such button.
// Sections that are merely hidden are still returned.
QWidget* SpendingEntryFormSheet::section(const QString& identifier) const
{
    if (identifier == u"hero") return m_hero;
    if (identifier == u"card") return m_card;
    if (identifier == u"charged") return m_charged;
    if (identifier == u"category") return m_category;
    if (identifier == u"extras") return m_extras;
    if (identifier == u"hint") return m_hint;
    if (identifier == u"delete") return m_delete;
    return nullptr;
}

// Empty until save() finds that the stored entry has changed. The next save that gets past that
// check clears it again.
QString SpendingEntryFormSheet::conflictText() const { return m_conflict; }

bool SpendingEntryFormSheet::isDescriptionOutlined() const
{
    return m_description->hasWarningOutline();
}

// Copies the state of the form into the widgets, never the other way round. Setting a widget can
// emit its change signal, whose handler would call refresh() again; m_refreshing stops that.
void SpendingEntryFormSheet::refresh()
{
    if (m_refreshing) return;
    m_refreshing = true;
    // One snapshot serves the whole pass, so the symbols, rates and messages shown together belong
    // to the same data.
    const model::spending::SpendingFormContext c = context();
    const bool expense = m_form.type == SpendingType::expense;

    if (m_headerSwitch) m_headerSwitch->setSelection(int(m_form.type));
    if (m_bodySwitch) m_bodySwitch->setSelection(int(m_form.type));

    // Hero.
    const QString hero = m_form.heroCurrency(c);
    m_amount->setPrefix(currency::currencySymbol(hero));
    m_amount->setCaption(model::transactions::foreignAmountHint(hero, m_form.amount.text, c.rates));
    // Set only when it differs: writing the same text again would move the cursor to the end while
    // the user types in the middle.
    if (m_amount->text() != m_form.amount.text) m_amount->setText(m_form.amount.text);
    m_description->field()->setPlaceholderText(localize(m_form.descriptionPromptKey()));
    m_description->field()->setAccessibleName(localize(m_form.descriptionPromptKey()));
    if (m_description->text() != m_form.description) m_description->setText(m_form.description);
    m_description->setWarningOutline(m_form.outlinesDescription(c));

    // Card section.
    const QList<model::CreditLine> lines =
        expense ? model::spending::SpendingEntryForm::expenseLines(c) : model::spending::SpendingEntryForm::debitLines(c);
    // Without a card of the kind that fits the type, the token has nothing to offer and
    // disappears. When the type changes, the lines, the chosen id and the captions all have to
    // switch together.
    m_cardToken->setVisible(!lines.isEmpty());
    m_cardToken->setState(lines, expense ? m_form.expenseCreditLineId : m_form.depositCreditLineId,
                          expense ? localize(u"spending.noCardCash") : localize(u"spending.noCard"), c.document, false,
                          expense ? localize(u"spending.paidWith") : localize(u"spending.depositTo"), false);
    if (m_dateToken->date() != m_form.date) m_dateToken->setDate(m_form.date);
    m_currencyToken->setVisible(m_form.showsCurrencyPicker(c));
    m_currencyToken->setState(m_form.amountCurrency(c), c.document, !(m_app && m_app->session().isDemo()), true);
    m_moreOptions->setVisible(m_form.showsMoreCardOptions());

    // Charged section.
    const bool other = m_form.paidInOtherCurrency(c);
    m_charged->setVisible(other);
    if (other) {
        const auto line = m_form.selectedExpenseLine(c);
        // The charged amount is in the card's currency, not in that of the amount above. Should no
        // line be found, the display currency stands in.
        m_chargedRow->setPrefix(currency::currencySymbol(line ? m_form.cardCurrency(*line, c) : c.displayCode()));
        m_chargedRow->setText(m_form.chargedText);
        const auto rate = m_form.rateText(c);
        // Without a known rate the row is hidden and its text emptied, so no old rate is left
        // behind.
        m_rateRow->setVisible(rate.has_value());
        m_rateLabel->setText(rate.value_or(QString()));
        m_rateLabel->setFont(ui::kitFont(T::typeSize::body));
        QPalette p = m_rateLabel->palette();
        p.setColor(QPalette::WindowText, ui::Theme::shared().color(T::inkSecondary()));
        m_rateLabel->setPalette(p);
    }

    // Category chips.
    m_chips->setState(m_form.type, m_form.categoryOptions(c),
                      m_form.category.isEmpty() ? std::nullopt : std::optional(m_form.category), m_form.subcategory,
                      m_form.subcategoryOptions(c));

    // Extras.
    m_extras->setVisible(expense);
    if (expense) refreshExtras(c);

    m_issue->setIssue(m_form.amountIssue(c));
    m_issue->setSaveRefusal(m_saveRefusal);

    // Hint: a change made elsewhere, else what keeps the form from saving.
    const auto message = m_conflict.isEmpty() ? m_form.validationMessage(c) : std::optional(m_conflict);
    // The conflict takes the place of the validation message, so only one text shows at a time.
    // With neither, the section disappears.
    m_hint->setVisible(message.has_value());
    m_hintText->setText(message.value_or(QString()));

    setCanSave(m_form.canSave(c));
    setSaving(m_form.isSaving);
    // Deleting is blocked while a save or another deletion is running, as both set isSaving.
    if (m_delete) m_delete->setEnabled(!m_form.isSaving);
    // Has to be reached on all paths. A return added above would leave the flag set, and from then
    // on the handlers would ignore what the user types.
    m_refreshing = false;
}

void SpendingEntryFormSheet::refreshExtras(const model::spending::SpendingFormContext& c)
{
    const QString prefix = currency::currencySymbol(m_form.accountCurrency(c));
    // Joins what the section's layout depends on: with the prefix "€", the fee shown and the
    // reimbursed part hidden, it is "€10".
    const QString signature = prefix + QString::number(int(m_form.showAdminFee)) + QString::number(int(m_form.showReimbursed));
    // The cast relies on sectionBox(), which gives its boxes a QVBoxLayout.
    auto* column = static_cast<QVBoxLayout*>(m_extras->layout());
    // While the signature stays the same the rows are left standing. A rebuild at each keystroke
    // would take away the very field that is being typed in. The count makes sure that the first
    // call does build.
    if (signature == m_extrasPrefix && column->count() > 0) return;
    m_extrasPrefix = signature;
    // The row or chip whose signal led here may be among the retired ones, so it must not be
    // destroyed on the spot.
    ui::retireLayoutItems(column);
    if (m_form.showAdminFee || m_form.showReimbursed) {
        auto* group = new ui::EntryGroup;
        // The handler keeps `value` by reference beyond this call. That holds only because both
        // callers pass a member of m_form, which lives as long as the sheet; a local variable
        // would be left dangling.
        const auto money = [&](QStringView label, const QString& name, model::spending::TxMoney& value, auto hide) {
            auto* row = new ui::EntryMoneyRow(localize(label), QStringLiteral("0"), prefix, {}, true);
            row->field()->setObjectName(name);
            row->setText(value.text);
            connect(row, &ui::EntryMoneyRow::textChanged, this, [this, &value](const QString& t) {
                if (m_refreshing || t == value.text) return;
                value.text = t;
                refresh();
            });
            connect(row, &ui::EntryRow::removeRequested, this, hide);
            group->addRow(row);
        };
        if (m_form.showAdminFee)
            money(u"spending.adminFeeLabel", QStringLiteral("adminFeeField"), m_form.adminFee,
                  [this] { setAdminFeeShown(false); });
        if (m_form.showReimbursed)
            money(u"spending.reimbursedLabel", QStringLiteral("reimbursedField"), m_form.reimbursed,
                  [this] { setReimbursedShown(false); });
        column->addWidget(group);
    }
    // Each extra appears either as a row or as a chip that adds it. With none shown there are two
    // chips and no group, with one shown a row and a chip, and with both shown two rows and no
    // chips.
    if (!(m_form.showAdminFee && m_form.showReimbursed)) {
        auto* chips = transactions::relaxed(new ui::EntryChips(true));
        if (!m_form.showAdminFee) {
            auto* chip = new ui::EntryExtraChip(localize(u"spending.adminFeeLabel"), QStringLiteral("plus"));
            chip->setObjectName(QStringLiteral("adminFeeChip"));
            connect(chip, &QAbstractButton::clicked, this, [this] { setAdminFeeShown(true); });
            chips->addWidget(chip);
        }
        if (!m_form.showReimbursed) {
            auto* chip = new ui::EntryExtraChip(localize(u"spending.reimbursedLabel"), QStringLiteral("plus"));
            chip->setObjectName(QStringLiteral("reimbursedChip"));
            connect(chip, &QAbstractButton::clicked, this, [this] { setReimbursedShown(true); });
            chips->addWidget(chip);
        }
        column->addWidget(chips);
    }
}

// ---- Actions

void SpendingEntryFormSheet::setType(SpendingType type)
{
    m_form.setType(type, context());
    refresh();
}

void SpendingEntryFormSheet::chooseExpenseCard(const std::optional<QString>& lineId)
{
    m_form.setExpenseCard(lineId, context());
    refresh();
}

void SpendingEntryFormSheet::chooseDepositCard(const std::optional<QString>& lineId)
{
    m_form.setDepositCard(lineId);
    refresh();
}

void SpendingEntryFormSheet::pickCurrency(const QString& code)
{
    // The form answers with a currency code when a rate has to be looked up. refresh() comes
    // first, so the chosen currency shows at once and not only after the rate has arrived.
    const auto fetch = m_form.selectCurrency(code, context());
    refresh();
    if (fetch) ensureRate(*fetch);
}

void SpendingEntryFormSheet::setAdminFeeShown(bool shown)
{
    // Only the flag changes. The amount typed before stays in m_form.adminFee and is back in the
    // field when the row is shown again; the reimbursed part works the same way.
    m_form.showAdminFee = shown;
    refresh();
}

void SpendingEntryFormSheet::setReimbursedShown(bool shown)
{
    m_form.showReimbursed = shown;
    refresh();
}

void SpendingEntryFormSheet::moreCardOptions()
{
    // The next line dereferences expenseCreditLineId untested, so showsMoreCardOptions() may be
    // true only while an expense card is chosen.
    if (!m_onMoreCardOptions || !m_form.showsMoreCardOptions()) return;
    m_onMoreCardOptions(*m_form.expenseCreditLineId, m_form.cardFormSeed(context()));
}

// Takes the code by value: pickCurrency() returns at the first suspension, and a reference to its
// local variable would then be invalid.
QCoro::Task<> SpendingEntryFormSheet::ensureRate(QString code)
{
    QPointer<SpendingEntryFormSheet> self(this);
    if (m_app && !m_app->session().isDemo() && m_app->outsideEffects().refreshQuotes) {
        // Copied into the coroutine, so the callable stays alive through the wait whatever happens
        // to the original.
        auto refresh = m_app->outsideEffects().refreshQuotes;
        QList<QString> symbols{QStringLiteral("fx:") + code};
        co_await refresh(std::move(symbols));
        // The sheet can be closed and destroyed during the wait. No member may be touched before
        // this check, and the same goes for any co_await added later.
        if (!self) co_return;
    }
    // Makes a new context after the wait, so that a rate which has just arrived is seen. In the
    // demo, without the app or without a fetch function, the check runs straight away with the
    // rates at hand.
    m_form.rateChecked(code, context());
    refresh();
    // When a currency is still waiting for a rate after the check, the user is asked to enter one.
    if (m_form.rateCurrency) openRateSheet(*m_form.rateCurrency);
}

void SpendingEntryFormSheet::openRateSheet(const QString& code)
{
    // A second request while a rate sheet is open is dropped, so two never lie on top of each
    // other.
    if (m_rateSheet || !m_app) return;
    const CurrencyServices* currencies = m_app->services().currency();
    PENNROOK_ASSERT(currencies, return);
    QDialog* sheet = currencies->exchangeRateSheet(*m_app, code, this);
    if (!sheet) return;
    m_rateSheet = sheet;
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // finished comes for both accepting and cancelling. In either case the request is cleared, and
    // the charged amount is worked out again from a new context, which holds the new rate if one
    // was entered.
    connect(sheet, &QDialog::finished, this, [self = QPointer<SpendingEntryFormSheet>(this)] {
        if (!self) return;
        self->m_form.rateCurrency.reset();
        self->m_form.refreshCharged(self->context());
        self->refresh();
    });
    presentSheet(sheet);
}

void SpendingEntryFormSheet::showEvent(QShowEvent* event)
{
    ui::EntrySheet::showEvent(event);
    // The amount takes the keyboard focus at once, so the user can type it straight away.
    QTimer::singleShot(0, m_amount->field(), [field = QPointer<QLineEdit>(m_amount->field())] {
        // Runs from the event loop once the show event has been handled. The field is also the
        // context object of the timer, so the call is dropped if the field goes first.
        if (field) field->setFocus(Qt::OtherFocusReason);
    });
    m_form.refreshCharged(context());
    refresh();
}

QCoro::Task<> SpendingEntryFormSheet::save()
{
    // The checks, both drafts and the account currency all use this one context, so a change of
    // rates cannot come between them.
    const model::spending::SpendingFormContext c = context();
    // isSaving turns away a second request while the first is still waiting, which would otherwise
    // save a new entry twice.
    if (!m_form.canSave(c) || m_form.isSaving || !m_form.amountBase(c) || !m_app) co_return;
    // The entry as the document holds it now: a sync or a partner's edit made while the form was
    // open is not overwritten unseen. The form stays open and says so; saving again goes ahead.
    if (m_form.entry) {
        // Looked up by id. If there is no document at all, it stays unset and the save is refused
        // like that of a deleted entry.
        std::optional<model::SpendingEntry> stored;
        if (c.document)
            for (const model::SpendingEntry& e : c.document->spendingEntries)
                if (e.id == m_form.entry->id) {
                    stored = e;
                    break;
                }
        // Deleted meanwhile: nothing is saved, and the form does not turn into one that adds it anew.
        if (!stored) {
            m_saveRefusal = localize(model::textKey(model::SaveOverRecordError::recordDeleted));
            refresh();
            co_return;
        }
        if (stored != m_form.entry) {
            // The stored version becomes the one to compare with, while the user's input stays.
            // Opened on A with B now stored, the first save reports the change and keeps B; the
            // second finds B equal to B and goes ahead. If C has arrived by then, the change is
            // reported again.
            m_form.entry = stored;
            m_conflict = localize(u"mac.transactionsChangedElsewhere");
            refresh();
            co_return;
        }
    }
    m_conflict.clear();
    QPointer<SpendingEntryFormSheet> self(this);
    // Set before the first wait and shown by refresh(), so that neither the save nor the delete
    // button starts a second action meanwhile.
    m_form.isSaving = true;
    refresh();
    model::spending::SpendingEntryDraft draft = m_form.draft(c);
    // Made with the same context as the draft it is compared with.
    if (m_form.entry) draft.opening = std::make_shared<const model::spending::SpendingEntryDraft>(m_opening.draft(c));
    // Read before the wait along with the draft, so the currency remembered later belongs to the
    // entry that was sent, even if the form has changed since.
    const bool noCard = m_form.usesNoCard(c);
    const QString currencyCode = m_form.accountCurrency(c);
    app::TransactionActions& actions = m_app->transactions();
    const app::RecordSaveResult result = co_await actions.saveSpendingEntry(draft);
    const bool ok = result.saved;
    // `result` is a local of the coroutine and may be read first; everything after this line uses
    // members and needs the sheet alive.
    if (!self) co_return;
    if (result.refusal) m_saveRefusal = result.message();
    m_form.isSaving = false;
    if (ok) {
        // Remembered only after a successful save without a card, where the user's own choice set
        // the currency. The constructor reads it back as `last`.
        if (noCard) platform::UserDefaults::standard().setString(kLastEntryCurrencyKey, currencyCode);
        // Emitted before accept(), as a sheet set to delete itself on close may go away after
        // that. Listeners still find it open.
        Q_EMIT saved();
        accept();
        co_return;
    }
    // A failed save leaves the sheet open with all input, and with isSaving off the user can try
    // again.
    refresh();
}

void SpendingEntryFormSheet::confirmDelete()
{
    if (!m_form.entry || m_form.isSaving) return;
    m_form.confirmingDelete = true;
    const auto [box, remove] = ui::makeTransactionDeleteConfirmation(this);
    // Any button ends the question, but only `remove` starts the deletion. open() does not block,
    // so confirmDelete() has returned long before the answer arrives here.
    connect(box, &QMessageBox::buttonClicked, this, [this, remove](QAbstractButton* button) {
        m_form.confirmingDelete = false;
        if (button == static_cast<QAbstractButton*>(remove)) deleteEntry();
    });
    m_confirm = box;
    box->open();
}

QCoro::Task<> SpendingEntryFormSheet::deleteEntry()
{
    if (!m_form.entry || !m_app) co_return;
    QPointer<SpendingEntryFormSheet> self(this);
    // Shares the busy flag with save(), which does nothing while it is set; an entry cannot be
    // saved while it is being deleted.
    m_form.isSaving = true;
    refresh();
    app::TransactionActions& actions = m_app->transactions();
    const bool ok = co_await actions.deleteDisplayedEntry(model::transactions::TransactionTarget::manual(m_form.entry->id));
    // As in save(), the sheet may have gone during the wait, so members come only after this
    // check.
    if (!self) co_return;
    m_form.isSaving = false;
    if (ok) {
        Q_EMIT deleted();
        accept();
        co_return;
    }
    refresh();
}

// ---- Opening

SpendingEntryFormSheet* makeEntryForm(QWidget* parent, app::AreaContext& app, EntryFormSeed seed)
{
    // Callers have to expect null here; openEntryForm() passes it on.
    if (!app.document()) return nullptr;
    auto* sheet = new SpendingEntryFormSheet(&app, app.document(), std::move(seed), parent ? parent->window() : nullptr);
    // Window-modal but not shown, and without deletion on close: both are left to the caller.
    // openEntryForm() below adds the two for those who want the form at once.
    sheet->setWindowModality(Qt::WindowModal);
    return sheet;
}

SpendingEntryFormSheet* openEntryForm(QWidget* parent, app::AreaContext& app, EntryFormSeed seed)
{
    SpendingEntryFormSheet* sheet = makeEntryForm(parent, app, std::move(seed));
    if (!sheet) return nullptr;
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->present();
    return sheet;
}

}  // namespace pennrook::features::spending

#include "moc_SpendingEntryFormSheet.cpp"
