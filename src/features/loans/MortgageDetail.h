#pragma once

#include "model/document/Mortgage.h"
#include "model/loans/MortgageScheduleRows.h"

#include <QCoro/QCoroTask>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtWidgets/QWidget>

#include <optional>

class QDialog;
class QMessageBox;
class QVBoxLayout;

namespace pennrook::app {
class LoanActions;
class DocumentView;
}  // namespace pennrook::app

namespace pennrook::features::loans {

class MortgagePeriodList;
class MortgageScheduleList;

// One mortgage in full beside the loans page's list: the header with its menu, the next payment (or
// the terms) and the outstanding principal, the two actions, the interest periods, the payment
// schedule with its paid toggles, and the extra principal payments with their removal. It holds
// view state only; every figure comes from the mortgage and the store's month rows, and every
// change goes through the app's operations or the two sheets it opens.
class MortgageDetail : public QWidget {
    Q_OBJECT
public:
    using Row = model::loans::MortgageMonthlyRow;

    MortgageDetail(app::LoanActions& loans, app::DocumentView& store, const model::Mortgage& mortgage,
                   QWidget* parent = nullptr);

    // The mortgage as the document now holds it; another id starts the view state afresh.
    void setMortgage(const model::Mortgage& mortgage);
    const model::Mortgage& mortgage() const { return m_mortgage; }

    std::optional<qint64> selectedPeriodIndex() const { return m_selectedPeriod; }
    std::optional<qint64> activePeriodIndex() const;
    bool showsAllRows() const { return m_showsAllRows; }
    const QSet<QString>& updatingRows() const { return m_updatingRows; }
    MortgageScheduleList* scheduleList() const;
    MortgagePeriodList* periodList() const;
    // The sheet or the confirmation this pane has open, if any.
    QDialog* openSheet() const;
    QMessageBox* openConfirmation() const;

    // Flips the row between paid and unpaid, once at a time per row.
    void togglePaid(const Row& row);
    void selectPeriod(qint64 index);
    void setShowsAllRows(bool showsAll);
    void showScheduleSheet();
    void showPrepaymentSheet();
    void askToRemovePrepayment(const model::MortgagePrepayment& prepayment);

Q_SIGNALS:
    void editRequested();
    void deleteRequested();

private:
    QCoro::Task<> runToggle(Row row);
    void rebuild();
    QWidget* buildHeader();
    QWidget* buildNextTile(const Row& next);
    QWidget* buildTermsTile();
    QWidget* buildOutstandingTile();
    QWidget* buildActions();
    QWidget* buildPeriods();
    QWidget* buildSchedule();
    QWidget* buildPrepayments();
    void presentSheet(QDialog* sheet);

    app::LoanActions& m_loans;
    app::DocumentView& m_store;
    model::Mortgage m_mortgage;
    QList<Row> m_rows;
    std::optional<qint64> m_selectedPeriod;
    QSet<QString> m_updatingRows;
    bool m_showsAllRows = false;
    // Where the six schedule rows shown begin, kept while the mortgage and its period show: a tick
    // leaves the rows in place.
    std::optional<qsizetype> m_windowStart;
    std::optional<qint64> m_windowPeriod;
    QString m_windowOf;
    QVBoxLayout* m_layout;
    QPointer<QWidget> m_body;
    QPointer<MortgageScheduleList> m_scheduleList;
    QPointer<MortgagePeriodList> m_periodList;
    QPointer<QDialog> m_sheet;
    QPointer<QMessageBox> m_confirmation;
};

}  // namespace pennrook::features::loans
