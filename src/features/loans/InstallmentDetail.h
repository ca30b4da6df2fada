#pragma once

#include "model/loans/InstallmentSchedule.h"
#include "ui/controls/KitButton.h"

#include <QCoro/QCoroTask>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtWidgets/QWidget>

#include <functional>

class QVBoxLayout;

namespace pennrook::app {
class LoanActions;
class DocumentView;
}  // namespace pennrook::app

namespace pennrook::ui {
class PNCapsuleButton;
}

namespace pennrook::features::loans {

class LoanDetailHeader;

// One month of a plan's schedule in the detail: the paid mark, "Month n" and its date, the amount
// and the status pill. A click asks to tick or untick the month; a month paid by implication takes
// no clicks.
class InstallmentMonthRow : public ui::KitButton {
    Q_OBJECT
public:
    InstallmentMonthRow(const model::loans::InstallmentMonthlyRow& row, bool isNext, const model::calendar::Clock& clock,
                        QWidget* parent = nullptr);
    const model::loans::InstallmentMonthlyRow& row() const { return m_row; }
    bool isNext() const { return m_isNext; }
    QString dateText() const;
    // The pill's text; empty when the row shows none.
    QString pillText() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override;
    double shapeRadius() const override;

private:
    model::loans::InstallmentMonthlyRow m_row;
    bool m_isNext;
    model::calendar::Clock m_clock;
};

// The installments page's detail of one plan: its head with the edit and delete actions, the next
// payment with a one-click "Mark Paid", the progress, and the schedule month by month, in which a
// click ticks a whole month paid or unpaid. It changes the document only through
// `recordInstallmentPayment`; the store's change redraws it. A month whose request is running takes
// no second one.
class InstallmentDetail : public QWidget {
    Q_OBJECT
public:
    InstallmentDetail(app::LoanActions& loans, app::DocumentView& store, const model::Installment& installment,
                      QWidget* parent = nullptr);

    // The same plan as stored now (the page keeps the detail while the selection stays on it).
    void setInstallment(const model::Installment& installment);
    const model::Installment& installment() const { return m_installment; }

    bool showsAllRows() const { return m_showsAllRows; }
    void setShowsAllRows(bool showsAll);
    const QSet<QString>& updating() const { return m_updating; }

    // The months the schedule lists now, in order.
    QList<model::loans::InstallmentMonthlyRow> shownRows() const;
    QList<InstallmentMonthRow*> monthRows() const;
    LoanDetailHeader* header() const { return m_header; }
    // The status tile's "Mark Paid"; none when every month is paid.
    ui::PNCapsuleButton* markPaidButton() const { return m_markPaid; }

    // Starts the tick (or untick) of a month as shown; a month already under way is left alone.
    void requestMark(const model::loans::InstallmentMonthlyRow& row);

Q_SIGNALS:
    void editRequested();
    void deleteRequested();

private:
    // Rebuilds the pane unless nothing it shows changed since it was last built.
    void rebuild(bool force = false);
    QWidget* statusTile(const std::optional<model::loans::InstallmentMonthlyRow>& next);
    QWidget* progressTile();
    QWidget* scheduleSection(const std::optional<qsizetype>& nextIndex);
    void refreshEnabled();
    QCoro::Task<> runMark(model::loans::InstallmentMonthlyRow row);

    app::LoanActions& m_loans;
    app::DocumentView& m_store;
    model::Installment m_installment;
    QList<model::loans::InstallmentMonthlyRow> m_rows;
    QSet<QString> m_updating;
    bool m_showsAllRows = false;
    // Where the six rows shown begin, kept while the plan shows (a tick leaves the rows in place).
    std::optional<qsizetype> m_windowStart;
    QVBoxLayout* m_column;
    LoanDetailHeader* m_header;
    QPointer<QWidget> m_body;
    QPointer<ui::PNCapsuleButton> m_markPaid;
    std::optional<model::loans::InstallmentMonthlyRow> m_next;
    QList<QPointer<InstallmentMonthRow>> m_monthRows;
    // What the pane was last built from, besides the plan and its rows.
    struct BuiltFrom {
        qint64 fxRevision = -1;
        int language = -1;
        QString today;
        QString subtitle;
        bool operator==(const BuiltFrom&) const = default;
    };
    std::optional<BuiltFrom> m_builtFrom;
};

}  // namespace pennrook::features::loans
