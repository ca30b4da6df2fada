/*
 * Keeps one draft of an installment plan in step with the fields of an entry sheet and turns it
 * into a stored record on save. The constructor fills the draft, keeps a second copy as the
 * starting point, builds the fields from it and connects them to write back into it. Edits to the
 * amounts, name and term also run refresh(), which works out captions, prompts, issue lines and
 * the save button from the draft. save() picks one of two coroutines, depending on whether a plan
 * was passed in, and each closes the sheet only after a successful result. The first-payment row
 * and the chip that adds it replace each other through setHasFirstPayment().
 */
#include "features/loans/InstallmentFormSheet.h"

#include "model/document/AppData.h"
#include "model/document/RecordPatch.h"

#include "interface/DocumentView.h"
#include "interface/LoanActions.h"
#include "features/loans/LoanFormRows.h"
#include "currency/Currency.h"
#include "currency/MoneyText.h"
#include "ui/controls/GlassControls.h"
#include "ui/controls/MenuChoice.h"
#include "ui/entry/EntryChips.h"
#include "ui/entry/EntryFields.h"
#include "ui/entry/EntryHints.h"
#include "ui/entry/EntryRows.h"
#include "ui/page/TransactionFormParts.h"

#include "locale/DateNames.h"
#include "locale/Localize.h"
#include "ui/tokens/Loans.h"

#include <QtCore/QUuid>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features::loans {

namespace {

using locale::localize;
namespace Form = model::loans;

constexpr double kInstallmentSheetWidth = ui::DesignTokens::loans::installmentSheetWidth;
constexpr double kInstallmentSheetMaxHeight = ui::DesignTokens::loans::installmentSheetMaxHeight;

// Falls back to the currency code when the lookup finds nothing or the currency found has an empty
// symbol, so the amount fields still name their currency.
QString installmentCurrencyPrefix()
{
    const QString code = currency::displayCurrencyCode();
    const currency::Currency* known = currency::Currency::lookup(code);
    return known && !known->symbol.isEmpty() ? known->symbol : code;
}

}  // namespace

// An empty `existing` means a new plan. It is moved into m_existing, so the body has to read the
// member and not the parameter. The loans, store and cards arguments are kept by reference or
// pointer and must outlive the sheet.
InstallmentFormSheet::InstallmentFormSheet(app::LoanActions& loans, app::DocumentView& store, const CardServices* cards,
                                           std::optional<model::Installment> existing, QWidget* parent)
    : EntrySheet(parent, kInstallmentSheetWidth, kInstallmentSheetMaxHeight), m_loans(loans), m_store(store), m_cards(cards),
      m_existing(std::move(existing))
{
    setObjectName(QStringLiteral("installmentForm"));
    const currency::MoneyDisplay money = currency::MoneyDisplay::current();
    // The day comes from the store's clock and feeds both the draft and m_currentYear. The year
    // must be set before makeFirstPaymentRow() can run further down, because it bounds the year
    // menu.
    const QDate today = store.dayClock().today();
    m_currentYear = today.year();
    m_draft = Form::installmentDraftFor(m_existing, today, money);
    // Copied before any field can write to the draft, so save() sees just the changes made after
    // opening.
    m_opening = m_draft;
    setCenter(new ui::EntrySheetTitle(localize(m_existing ? u"installments.editInstallment" : u"installments.addInstallment")));
    const QString prefix = installmentCurrencyPrefix();

    m_monthly = new ui::EntryHeroAmount(QStringLiteral("0"), this);
    m_monthly->setObjectName(QStringLiteral("installmentMonthly"));
    m_monthly->setPrefix(prefix);
    // Fields are filled before the connections below exist. A handler running this early would
    // call refresh(), which uses pointers such as m_term and m_figuresIssue that have no value
    // yet.
    m_monthly->setText(m_draft.monthlyText);
    addContent(m_monthly);
    m_monthlyIssue = new ui::EntryIssueLine(this);
    m_monthlyIssue->setObjectName(QStringLiteral("installmentMonthlyIssue"));
    addContent(m_monthlyIssue);

    m_name = new ui::EntryNameField(localize(u"installments.namePlaceholder"), this);
    m_name->setObjectName(QStringLiteral("installmentName"));
    m_name->setText(m_draft.name);
    addContent(m_name);

    auto* tokens = transactions::relaxed(new ui::EntryTokens(true, this));
    m_provider = new LoanTextToken(QStringLiteral("building.columns"), localize(u"installments.providerLabel"), tokens);
    m_provider->setObjectName(QStringLiteral("installmentProvider"));
    m_provider->setText(m_draft.provider);
    tokens->addWidget(m_provider);
    m_card = new LoanCardToken(m_cards, tokens);
    // The card list is read from the document once, here; this class does not hand the token a new
    // one later.
    m_card->setState(cardChoices(), m_draft.paymentCreditLineId);
    tokens->addWidget(m_card);
    addContent(tokens);

    auto* group = new ui::EntryGroup(std::nullopt, this);
    m_group = group;
    m_remaining = new ui::EntryMoneyRow(localize(u"installments.remaining"), QStringLiteral("0"), prefix, {}, false, group);
    m_remaining->setObjectName(QStringLiteral("installmentRemaining"));
    m_remaining->setText(m_draft.remainingText);
    group->addRow(m_remaining);
    m_total = new ui::EntryMoneyRow(localize(u"installments.totalLoanLabel"), localize(u"common.optional"), prefix, {},
                                    false, group);
    m_total->setObjectName(QStringLiteral("installmentTotal"));
    m_total->setText(m_draft.totalText);
    group->addRow(m_total);
    m_term = new LoanDigitsRow(localize(u"installments.remainingTermLabel"), QString(), false, group);
    m_term->setObjectName(QStringLiteral("installmentTerm"));
    m_term->setText(m_draft.monthsText);
    group->addRow(m_term);
    QList<ui::EntryPickerRow::Option> days;
    // The choices are 1 to 31 whatever the month, since the due day is stored as a plain day
    // number.
    for (int day = 1; day <= 31; ++day) days.append({day, QString::number(day)});
    m_dueDay = new ui::EntryPickerRow(localize(u"installments.dueDateLabel"), days, int(m_draft.dueDay), {}, group);
    m_dueDay->setObjectName(QStringLiteral("installmentDueDay"));
    group->addRow(m_dueDay);
    addContent(group);
    m_figuresIssue = new ui::EntryIssueLine(this);
    m_figuresIssue->setObjectName(QStringLiteral("installmentFiguresIssue"));
    addContent(m_figuresIssue);
    // The sheet opens with either the row or the chip, never both. The row goes inside m_group,
    // which therefore has to exist by now, while the chip is added to the sheet below the figures
    // issue line.
    if (m_draft.hasFirstPayment) m_firstRow = makeFirstPaymentRow();
    else m_firstChip = makeFirstPaymentChip();

    connect(m_monthly, &ui::EntryHeroAmount::textChanged, this, [this](const QString& text) {
        m_draft.monthlyText = text;
        refresh();
    });
    connect(m_name, &ui::EntryNameField::textChanged, this, [this](const QString& text) {
        m_draft.name = text;
        refresh();
    });
    // Provider, card and due day just write the draft, where save() picks them up; they do not run
    // refresh().
    connect(m_provider, &LoanTextToken::textChanged, this, [this](const QString& text) { m_draft.provider = text; });
    connect(m_card, &LoanCardToken::selectionChosen, this,
            [this](const std::optional<QString>& id) { m_draft.paymentCreditLineId = id; });
    connect(m_remaining, &ui::EntryMoneyRow::textChanged, this, [this](const QString& text) {
        m_draft.remainingText = text;
        refresh();
    });
    connect(m_total, &ui::EntryMoneyRow::textChanged, this, [this](const QString& text) {
        m_draft.totalText = text;
        refresh();
    });
    connect(m_term, &LoanDigitsRow::textChanged, this, [this](const QString& text) {
        m_draft.monthsText = text;
        refresh();
    });
    connect(m_dueDay, &ui::EntryPickerRow::selectionWritten, this, [this](const QVariant& value) {
        m_draft.dueDay = value.toInt();
        // The chosen value is also set back on the row, so the row and the draft hold the same
        // day.
        m_dueDay->setSelection(value);
    });
    connect(this, &EntrySheet::saveRequested, this, &InstallmentFormSheet::save);
    // Filling the fields ran no handlers, so this first call sets the caption, prompt, issue lines
    // and save button for the opening draft.
    refresh();
}

// Returns copies in document order, and an empty list while the store holds no document.
QList<model::CreditLine> InstallmentFormSheet::cardChoices() const
{
    QList<model::CreditLine> out;
    const auto& document = m_store.state();
    if (!document) return out;
    for (const model::CreditLine& line : document->creditLines)
        if (line.type == model::CreditLineType::creditCard) out.append(line);
    return out;
}

// The result is a prompt and is not written to the draft here. If the amounts yield 14 months the
// row suggests "14"; if nothing can be derived it suggests "6".
QString InstallmentFormSheet::termPrompt() const
{
    const auto derived = Form::derivedInstallmentMonths(m_draft, currency::MoneyDisplay::current());
    return derived ? QString::number(*derived) : QStringLiteral("6");
}

// With 12 months the caption is the label, a middle dot and the localized month text for 12.
// Without a month count, or with one below 1, the label stands alone.
QString InstallmentFormSheet::monthlyCaption() const
{
    QString caption = localize(u"installments.monthlyInstallmentLabel");
    const auto months = Form::enteredInstallmentMonths(m_draft, currency::MoneyDisplay::current());
    if (months && *months >= 1)
        caption += QStringLiteral(" \u00B7 ") + localize(u"loans.months", {{u"count", qint64(*months)}});
    return caption;
}

// Works from the draft and the save state alone, so it can be called again at any time. Code that
// changes m_saving or m_saveRefusal has to call it for the change to show.
void InstallmentFormSheet::refresh()
{
    m_monthly->setCaption(monthlyCaption());
    m_term->setPrompt(termPrompt());
    const currency::MoneyDisplay money = currency::MoneyDisplay::current();
    m_monthlyIssue->setIssue(Form::installmentMonthlyIssue(m_draft, money));
    // The refusal is handed over on each refresh and stays through further typing, until the next
    // result in runSaveEdits() replaces it.
    m_monthlyIssue->setSaveRefusal(m_saveRefusal);
    m_figuresIssue->setIssue(Form::installmentFiguresIssue(m_draft, money));
    setCanSave(Form::canSaveInstallment(m_draft, money));
    setSaving(m_saving);
    // The month and year labels exist only along with the first-payment row; the QPointers turn
    // null once that row is destroyed.
    if (m_monthLabel) m_monthLabel->setTitle(locale::shortMonthSymbol(m_draft.firstMonth));
    if (m_yearLabel) m_yearLabel->setTitle(QString::number(m_draft.firstYear));
}

// Both menus are null until makeFirstPaymentRow() has run, and again after its block is destroyed.
QMenu* InstallmentFormSheet::firstMonthMenu() const { return m_monthMenu; }
QMenu* InstallmentFormSheet::firstYearMenu() const { return m_yearMenu; }

// Returns the inner row, but what sits in the group is its parent block with the divider. Callers
// that show, hide or delete it must go through parentWidget(), or the divider would stay behind.
// Each call points the label and menu members at the new widgets.
ui::EntryRow* InstallmentFormSheet::makeFirstPaymentRow()
{
    // Its own divider comes and goes with it.
    auto* block = new QWidget(m_group);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new ui::EntryDivider(ui::DesignTokens::entryGroup::dividerInset, block));
    auto* row = new ui::EntryRow(localize(u"installments.firstPaymentMonthLabel"), {}, true, block);
    row->setObjectName(QStringLiteral("installmentFirstPayment"));
    column->addWidget(row);

    auto* menus = new QWidget(row);
    auto* line = new QHBoxLayout(menus);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(ui::DesignTokens::spacing::s);
    // Both menus are children of the trailing widget, so they are destroyed with the row and need
    // no cleanup of their own.
    m_monthMenu = new QMenu(menus);
    m_monthMenu->setObjectName(QStringLiteral("installmentFirstMonthMenu"));
    for (int month = 1; month <= 12; ++month)
        ui::addMenuChoice(m_monthMenu, locale::monthSymbol(month), m_draft.firstMonth == month, [this, month] {
            m_draft.firstMonth = month;
            refresh();
        });
    m_yearMenu = new QMenu(menus);
    m_yearMenu->setObjectName(QStringLiteral("installmentFirstYearMenu"));
    // Lists six years, oldest first: a current year of 2030 gives 2025 to 2030.
    for (int year = m_currentYear - 5; year <= m_currentYear; ++year)
        ui::addMenuChoice(m_yearMenu, QString::number(year), m_draft.firstYear == year, [this, year] {
            m_draft.firstYear = year;
            refresh();
        });
    m_monthLabel = new ui::EntryMenuLabel(locale::shortMonthSymbol(m_draft.firstMonth), menus);
    m_monthLabel->setObjectName(QStringLiteral("installmentFirstMonth"));
    m_monthLabel->setLabel(localize(u"bills.month"));
    m_yearLabel = new ui::EntryMenuLabel(QString::number(m_draft.firstYear), menus);
    m_yearLabel->setObjectName(QStringLiteral("installmentFirstYear"));
    m_yearLabel->setLabel(localize(u"spending.periodYear"));
    connect(m_monthLabel, &QAbstractButton::clicked, this, [this] { ui::popUpMenuBelow(m_monthMenu, m_monthLabel); });
    connect(m_yearLabel, &QAbstractButton::clicked, this, [this] { ui::popUpMenuBelow(m_yearMenu, m_yearLabel); });
    line->addWidget(m_monthLabel);
    line->addWidget(m_yearLabel);
    row->setTrailing(menus);
    connect(row, &ui::EntryRow::removeRequested, this, [this] { setHasFirstPayment(false); });
    m_group->layout()->addWidget(block);
    return row;
}

// Returns the container and not the chip itself, so that collapsing and deleting the result
// removes the whole strip.
QWidget* InstallmentFormSheet::makeFirstPaymentChip()
{
    auto* chips = transactions::relaxed(new ui::EntryChips(true, this));
    auto* chip = new ui::EntryExtraChip(localize(u"installments.firstPaymentMonthLabel"), QStringLiteral("plus"), chips);
    chip->setObjectName(QStringLiteral("installmentAddFirstPayment"));
    chips->addWidget(chip);
    connect(chip, &QAbstractButton::clicked, this, [this] { setHasFirstPayment(true); });
    addContent(chips);
    return chips;
}

// Swaps chip and row. The month and year stay in the draft when the row is removed, so adding it
// again starts from the earlier choice.
void InstallmentFormSheet::setHasFirstPayment(bool on)
{
    // Without this check a repeated call would build a second row or chip next to the first.
    if (m_draft.hasFirstPayment == on) return;
    m_draft.hasFirstPayment = on;
    if (on) {
        if (m_firstChip) {
            // The member is cleared before the collapse starts, and the callback holds its own
            // pointer. It therefore deletes the departing widget even if m_firstChip already names
            // a newer one.
            QWidget* chip = m_firstChip;
            m_firstChip = nullptr;
            loanFormCollapse(chip, [chip] { chip->deleteLater(); });
        }
        m_firstRow = makeFirstPaymentRow();
        loanFormReveal(m_firstRow->parentWidget());
    } else {
        if (m_firstRow) {
            QWidget* block = m_firstRow->parentWidget();
            m_firstRow = nullptr;
            // The remove request comes from the row inside this block, so deletion is deferred
            // with deleteLater() and the row outlives its own signal.
            loanFormCollapse(block, [block] { block->deleteLater(); });
        }
        m_firstChip = makeFirstPaymentChip();
        loanFormReveal(m_firstChip);
    }
    refresh();
}

// Does nothing when a save is running or when the draft yields no patch or record; the sheet then
// stays open unchanged.
void InstallmentFormSheet::save()
{
    if (m_saving) return;
    const currency::MoneyDisplay money = currency::MoneyDisplay::current();
    if (m_existing) {
        std::optional<model::RecordPatch<model::Installment>> edits = Form::installmentFormEdits(m_opening, m_draft, money);
        if (!edits) return;
        // Set before the coroutine starts, because the coroutine clears the flag when it is done.
        // If it finished without suspending, setting the flag afterwards would leave the sheet
        // saving for good.
        m_saving = true;
        refresh();
        runSaveEdits(m_existing->id, std::move(*edits));
        return;
    }
    // A new id is made on each attempt, so a retry after a failed save uses a different one.
    const QString newId = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    std::optional<model::Installment> plan = Form::installmentRecord(m_draft, std::nullopt, newId, money);
    if (!plan) return;
    m_saving = true;
    refresh();
    runSave(std::move(*plan));
}

// The id and the patch are taken by value so that they live in the coroutine's frame while it is
// suspended.
QCoro::Task<> InstallmentFormSheet::runSaveEdits(QString planId, model::RecordPatch<model::Installment> edits)
{
    QPointer<InstallmentFormSheet> self(this);
    auto saving = m_loans.saveInstallmentEdits(std::move(planId), std::move(edits));
    const app::RecordSaveResult result = co_await std::move(saving);
    // The sheet can be destroyed during the wait, so no member may be touched before this check.
    if (!self) co_return;
    self->m_saving = false;
    // Assigned on success too, so an older refusal does not linger.
    self->m_saveRefusal = result.message();
    self->refresh();
    if (result.saved) self->accept();
}

// Counterpart of runSaveEdits() for a new plan. The result is a plain bool, so there is no message
// to put in m_saveRefusal; on failure the fields just become usable again.
QCoro::Task<> InstallmentFormSheet::runSave(model::Installment plan)
{
    QPointer<InstallmentFormSheet> self(this);
    const bool saved = co_await m_loans.saveInstallment(std::move(plan));
    if (!self) co_return;
    self->m_saving = false;
    self->refresh();
    if (saved) self->accept();
}

// Returns the base type, so callers can present the sheet without knowing its class.
ui::EntrySheet* makeInstallmentFormSheet(app::LoanActions& loans, app::DocumentView& store, const CardServices* cards,
                                         std::optional<model::Installment> existing, QWidget* parent)
{
    return new InstallmentFormSheet(loans, store, cards, std::move(existing), parent);
}

}  // namespace pennrook::features::loans

#include "moc_InstallmentFormSheet.cpp"
