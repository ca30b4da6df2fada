#pragma once

#include "model/document/Mortgage.h"
#include "model/loans/MortgageForms.h"
#include "ui/entry/EntrySheet.h"

#include <QCoro/QCoroTask>
#include <QtCore/QPointer>

#include <optional>

namespace pennrook::app {
class LoanActions;
class DocumentView;
}  // namespace pennrook::app

namespace pennrook::ui {
class EntryHeroAmount;
class EntryIssueLine;
class EntryNameField;
class EntryPickerRow;
class KitLabel;
}  // namespace pennrook::ui

namespace pennrook::features::transactions {
class TxWarningHint;
}

namespace pennrook::features {
class CardServices;
}

namespace pennrook::features::loans {

class LoanCardToken;

// Adds a mortgage or edits its own facts: the instalment and how often it is paid, the property,
// the bank, the paying card, the loan and its balance, the rate, the term and the due day. Its rate
// schedule and prepayments belong to their own sheets: an edit saves what the user changed over the
// mortgage as the document holds it, and a mortgage deleted meanwhile is not saved (the sheet stays
// open and says so).
class MortgageFormSheet : public ui::EntrySheet {
    Q_OBJECT
public:
    // `cards` draws the face of the paying card.
    MortgageFormSheet(app::LoanActions& loans, app::DocumentView& store, const CardServices* cards,
                      std::optional<model::Mortgage> mortgage, QWidget* parent = nullptr);

    const model::loans::MortgageInput& input() const { return m_input; }
    void setInput(const model::loans::MortgageInput& input);
    QCoro::Task<bool> save();
    // What the sheet says about terms the schedule could not keep (empty when nothing).
    QString termsWarning() const;

private:
    void refresh();

    app::LoanActions& m_loans;
    app::DocumentView& m_store;
    const CardServices* m_cards;
    std::optional<model::Mortgage> m_mortgage;
    model::loans::MortgageInput m_input;
    // The fields as the form opened, which a save compares the fields with.
    model::loans::MortgageInput m_opening;
    std::optional<QString> m_saveRefusal;
    ui::EntryHeroAmount* m_amount = nullptr;
    ui::EntryIssueLine* m_amountIssue = nullptr;
    ui::EntryIssueLine* m_figuresIssue = nullptr;
    ui::EntryNameField* m_name = nullptr;
    ui::KitLabel* m_missing = nullptr;  // the name the mortgage still lacks, once it has figures
    LoanCardToken* m_card = nullptr;
    ui::EntryPickerRow* m_dueDay = nullptr;
    ui::EntryPickerRow* m_dueWeekday = nullptr;
    transactions::TxWarningHint* m_terms = nullptr;
};

}  // namespace pennrook::features::loans
