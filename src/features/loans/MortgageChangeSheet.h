#pragma once

#include "interface/RecordSave.h"
#include "model/document/Mortgage.h"
#include "ui/entry/EntrySheet.h"

#include <QCoro/QCoroTask>
#include <QtCore/QString>

namespace pennrook::app {
class LoanActions;
class DocumentView;
}  // namespace pennrook::app

namespace pennrook::ui {
class ThemedLabel;
}

namespace pennrook::features::loans {

// What the sheets that change a saved mortgage share (a prepayment, the rate schedule): the
// mortgage they opened with, the error line they end with, and the end of a save, which closes the
// sheet once the app took the change and says why not when it did not (the mortgage was deleted
// meanwhile, or the change cannot be saved).
class MortgageChangeSheet : public ui::EntrySheet {
    Q_OBJECT
public:
    QString error() const { return m_errorText; }

protected:
    // The error line is named `errorName` for tests.
    MortgageChangeSheet(app::LoanActions& loans, app::DocumentView& store, const model::Mortgage& mortgage,
                        const QString& errorName, QWidget* parent);

    // What the error line says when the change cannot be saved.
    virtual QString errorMessage() const = 0;

    // The error line, hidden: the sheet adds it last, so that it moves no field when it shows.
    ui::ThemedLabel* errorLine() const { return m_error; }
    // Shows `message`, else what `errorMessage` says.
    void showError(const std::optional<QString>& message = std::nullopt);
    // Waits for `change`, handed to the app once the sheet shows it saving.
    QCoro::Task<bool> finishSave(QCoro::Task<app::RecordSaveResult> change);
    // The display currency's symbol, before a typed amount.
    static QString currencyPrefix();

    app::LoanActions& m_loans;
    app::DocumentView& m_store;
    model::Mortgage m_mortgage;

private:
    QString m_errorText;
    ui::ThemedLabel* m_error;
};

}  // namespace pennrook::features::loans
