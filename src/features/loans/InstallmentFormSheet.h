#pragma once

#include "model/document/CreditLine.h"
#include "model/loans/InstallmentForm.h"
#include "ui/entry/EntryRows.h"
#include "ui/entry/EntrySheet.h"

#include <QCoro/QCoroTask>
#include <QtCore/QPointer>

namespace pennrook::app {
class LoanActions;
class DocumentView;
}  // namespace pennrook::app

namespace pennrook::ui {
class EntryChips;
class EntryHeroAmount;
class EntryIssueLine;
class EntryMoneyRow;
class EntryNameField;
class EntryPickerRow;
}  // namespace pennrook::ui

namespace pennrook::features {
class CardServices;
}

namespace pennrook::features::loans {

class LoanCardToken;
class LoanDigitsRow;
class LoanTextToken;

// Adds an installment plan, or edits one: the monthly amount, name, provider, the card it is billed
// to, the remaining balance, the total, the term (derived from the amounts while left empty), the
// due day and, optionally, the month of the first payment. A save stores a new plan through
// `saveInstallment`, or what the user changed of an edited one through `saveInstallmentEdits`, and
// closes the sheet once it went through; otherwise the sheet stays open with what was typed (and
// says so when the plan was deleted meanwhile).
class InstallmentFormSheet : public ui::EntrySheet {
    Q_OBJECT
public:
    // `cards` draws the face of the card the plan is billed to.
    InstallmentFormSheet(app::LoanActions& loans, app::DocumentView& store, const CardServices* cards,
                         std::optional<model::Installment> existing, QWidget* parent = nullptr);

    const model::loans::InstallmentDraft& draft() const { return m_draft; }
    bool saving() const { return m_saving; }
    // The months the term row suggests and the caption under the amount.
    QString termPrompt() const;
    QString monthlyCaption() const;
    // The credit cards the billing token offers.
    QList<model::CreditLine> cardChoices() const;
    void save();
    // Why the last save stored nothing (the plan was deleted meanwhile); none before.
    std::optional<QString> saveRefusal() const { return m_saveRefusal; }

    ui::EntryHeroAmount* monthlyField() const { return m_monthly; }
    // Why the monthly amount, and why a figure of the group, cannot be saved; hidden while nothing is wrong.
    ui::EntryIssueLine* monthlyIssue() const { return m_monthlyIssue; }
    ui::EntryIssueLine* figuresIssue() const { return m_figuresIssue; }
    ui::EntryNameField* nameField() const { return m_name; }
    LoanTextToken* providerToken() const { return m_provider; }
    LoanCardToken* cardToken() const { return m_card; }
    ui::EntryMoneyRow* remainingRow() const { return m_remaining; }
    ui::EntryMoneyRow* totalRow() const { return m_total; }
    LoanDigitsRow* termRow() const { return m_term; }
    ui::EntryPickerRow* dueDayRow() const { return m_dueDay; }
    ui::EntryRow* firstPaymentRow() const { return m_firstRow; }
    QWidget* firstPaymentChip() const { return m_firstChip; }
    QMenu* firstMonthMenu() const;
    QMenu* firstYearMenu() const;
    void setHasFirstPayment(bool on);

private:
    void refresh();
    ui::EntryRow* makeFirstPaymentRow();
    QWidget* makeFirstPaymentChip();
    QCoro::Task<> runSave(model::Installment plan);
    QCoro::Task<> runSaveEdits(QString planId, model::RecordPatch<model::Installment> edits);

    app::LoanActions& m_loans;
    app::DocumentView& m_store;
    const CardServices* m_cards;
    std::optional<model::Installment> m_existing;
    model::loans::InstallmentDraft m_draft;
    // The fields as the form opened, which a save compares the fields with.
    model::loans::InstallmentDraft m_opening;
    std::optional<QString> m_saveRefusal;
    bool m_saving = false;
    int m_currentYear = 0;

    ui::EntryHeroAmount* m_monthly;
    ui::EntryIssueLine* m_monthlyIssue;
    ui::EntryIssueLine* m_figuresIssue;
    ui::EntryNameField* m_name;
    LoanTextToken* m_provider;
    LoanCardToken* m_card;
    QWidget* m_group;
    ui::EntryMoneyRow* m_remaining;
    ui::EntryMoneyRow* m_total;
    LoanDigitsRow* m_term;
    ui::EntryPickerRow* m_dueDay;
    QPointer<ui::EntryRow> m_firstRow;
    QPointer<ui::EntryMenuLabel> m_monthLabel;
    QPointer<ui::EntryMenuLabel> m_yearLabel;
    QPointer<QMenu> m_monthMenu;
    QPointer<QMenu> m_yearMenu;
    QPointer<QWidget> m_firstChip;
};

// The sheet the main window and the installments page open: a new plan without one given.
ui::EntrySheet* makeInstallmentFormSheet(app::LoanActions& loans, app::DocumentView& store, const CardServices* cards,
                                         std::optional<model::Installment> existing, QWidget* parent);

}  // namespace pennrook::features::loans
