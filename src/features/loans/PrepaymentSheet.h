#pragma once

#include "model/document/Mortgage.h"
#include "model/loans/MortgageForms.h"
#include "features/loans/MortgageChangeSheet.h"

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
class PrepaymentSheet : public MortgageChangeSheet {
    Q_OBJECT
public:
    PrepaymentSheet(app::LoanActions& loans, app::DocumentView& store, const model::Mortgage& mortgage,
                    QWidget* parent = nullptr);

    const model::loans::PrepaymentInput& input() const { return m_input; }
    bool showsPenalty() const { return m_showsPenalty; }
    bool showsFees() const { return m_showsFees; }

    void setInput(const model::loans::PrepaymentInput& input);
    void setShowsPenalty(bool shows);
    void setShowsFees(bool shows);
    QCoro::Task<bool> save();

protected:
    QString errorMessage() const override;

private:
    void rebuildOptional();
    void refreshFigures();

    model::loans::PrepaymentInput m_input;
    bool m_showsPenalty = false;
    bool m_showsFees = false;
    QWidget* m_optionalHost = nullptr;
    QVBoxLayout* m_optionalLayout = nullptr;
    QWidget* m_revisedHost = nullptr;
    ui::EntrySheetSwitch* m_effect = nullptr;
    ui::EntryGroup* m_figures = nullptr;
    QList<ui::EntryRow*> m_figureRows;
    QList<ui::KitLabel*> m_figureValues;
    ui::EntryIssueLine* m_principalIssue = nullptr;
    ui::EntryIssueLine* m_issue = nullptr;
};

}  // namespace pennrook::features::loans
