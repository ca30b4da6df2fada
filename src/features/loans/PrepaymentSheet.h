#pragma once

#include "model/document/Mortgage.h"
#include "model/loans/MortgageForms.h"
#include "ui/entry/EntrySheet.h"

#include <QCoro/QCoroTask>
#include <QtCore/QPointer>

class QVBoxLayout;

namespace pennrook::app {
class LoanActions;
class DocumentView;
}  // namespace pennrook::app

namespace pennrook::ui {
class EntryGroup;
class EntryIssueLine;
class EntryRow;
class EntrySheetSwitch;
class KitLabel;
class ThemedLabel;
}  // namespace pennrook::ui

namespace pennrook::features::loans {

// Records one extra principal payment on a mortgage: the principal, an optional bank penalty and
// other fees, the date and the effect the bank confirmed, with the figures as they are typed. It
// only records what the bank decided; the app checks it against the stored mortgage.
class PrepaymentSheet : public ui::EntrySheet {
    Q_OBJECT
public:
    PrepaymentSheet(app::LoanActions& loans, app::DocumentView& store, const model::Mortgage& mortgage,
                    QWidget* parent = nullptr);

    const model::loans::PrepaymentInput& input() const { return m_input; }
    bool showsPenalty() const { return m_showsPenalty; }
    bool showsFees() const { return m_showsFees; }
    QString error() const { return m_errorText; }

    void setInput(const model::loans::PrepaymentInput& input);
    void setShowsPenalty(bool shows);
    void setShowsFees(bool shows);
    QCoro::Task<bool> save();

private:
    void rebuildOptional();
    void refreshFigures();
    void showError();

    app::LoanActions& m_loans;
    app::DocumentView& m_store;
    model::Mortgage m_mortgage;
    model::loans::PrepaymentInput m_input;
    bool m_showsPenalty = false;
    bool m_showsFees = false;
    QString m_errorText;
    QWidget* m_optionalHost = nullptr;
    QVBoxLayout* m_optionalLayout = nullptr;
    QWidget* m_revisedHost = nullptr;
    ui::EntrySheetSwitch* m_effect = nullptr;
    ui::EntryGroup* m_figures = nullptr;
    QList<ui::EntryRow*> m_figureRows;
    QList<ui::KitLabel*> m_figureValues;
    ui::ThemedLabel* m_error = nullptr;
    ui::EntryIssueLine* m_principalIssue = nullptr;
    ui::EntryIssueLine* m_issue = nullptr;
};

}  // namespace pennrook::features::loans
