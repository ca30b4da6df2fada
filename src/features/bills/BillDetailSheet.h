#pragma once

#include "model/document/AppDataFwd.h"
#include "model/document/Bill.h"
#include "model/document/CreditLine.h"
#include "model/calendar/Clock.h"
#include "ui/entry/EntrySheet.h"

#include <QCoro/QCoroTask>
#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

namespace pennrook::app {
class BillActions;
class DocumentView;
}  // namespace pennrook::app

namespace pennrook::ui {
class PNCapsuleButton;
class EntryDangerButton;
}  // namespace pennrook::ui

namespace pennrook::features {
class CardServices;
}

namespace pennrook::features::bills {

// What the page lends the detail sheet: its paid toggle (with the page's working guard) and its
// delete. Each answers once the change has run.
using BillAction = std::function<QCoro::Task<>(model::Bill)>;

// The coloured face of one bill at the top of its detail sheet: icon, name, amount, status, due
// date, and the pay and edit buttons (Ctrl+E edits).
class BillDetailCard : public QWidget {
    Q_OBJECT
public:
    BillDetailCard(const model::Bill& bill, const model::CreditLine* paymentCard, bool busy, const model::calendar::Clock& clock,
                   QWidget* parent = nullptr);
    ui::PNCapsuleButton* payButton() const { return m_pay; }
    ui::PNCapsuleButton* editButton() const { return m_edit; }
    QString statusText() const { return m_status; }

Q_SIGNALS:
    void togglePaidRequested();
    void editRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_base;
    bool m_hasBrand = false;
    QString m_status;
    ui::PNCapsuleButton* m_pay;
    ui::PNCapsuleButton* m_edit;
};

// The display text of a paid period: day and month within the current year, with the year
// otherwise; an identifier that is not a day key is shown as it is stored.
QString billPaidPeriodLabel(const QString& periodId, int currentYear);

// The amount paid for each paid period of the bill: its payment record's where there is one, the
// bill's present amount otherwise.
QHash<QString, double> billPaidAmounts(const model::Bill& bill, const model::AppData& data);

// The paid periods a detail sheet lists, newest first: six unless all are asked for.
QStringList billPaidHistory(const model::Bill& bill, bool showsAll);

// One bill: its card face, the facts (recurrence, auto-debit, platform, notes), where a payment
// goes, the paid history and delete. It reads the bill afresh from the document on every change,
// and closes itself when the bill leaves the document (a delete here or on another device).
class BillDetailSheet : public ui::DetailSheet {
    Q_OBJECT
public:
    // `cards` draws the card faces of the bill's form.
    BillDetailSheet(app::BillActions& bills, app::DocumentView& store, const CardServices* cards, const QString& billId,
                    BillAction onTogglePaid, BillAction onDelete, QWidget* parent = nullptr);

    std::optional<model::Bill> bill() const;
    bool isBusy() const { return m_busy; }
    QStringList historyLabels() const { return m_historyLabels; }
    QStringList historyAmounts() const { return m_historyAmounts; }
    QString hintText() const { return m_hint; }
    BillDetailCard* card() const { return m_card; }
    QDialog* formSheet() const { return m_form; }

    QCoro::Task<> togglePaid();
    void startEditing();
    void askDelete();
    QCoro::Task<> confirmDelete();
    void setShowsAllPaid(bool shows);

private:
    void refresh();

    app::BillActions& m_bills;
    app::DocumentView& m_store;
    const CardServices* m_cards;
    QString m_billId;
    BillAction m_onTogglePaid;
    BillAction m_onDelete;
    bool m_busy = false;
    bool m_showsAllPaid = false;
    bool m_revealOlderPaid = false;
    bool m_hadBill = false;
    QStringList m_historyLabels;
    QStringList m_historyAmounts;
    QString m_hint;
    QWidget* m_content = nullptr;
    BillDetailCard* m_card = nullptr;
    ui::EntryDangerButton* m_delete = nullptr;
    QPointer<QDialog> m_form;
};

QDialog* makeBillDetailSheet(QWidget* parent, app::BillActions& bills, app::DocumentView& store, const CardServices* cards,
                             const QString& billId, BillAction onTogglePaid, BillAction onDelete);

}  // namespace pennrook::features::bills
