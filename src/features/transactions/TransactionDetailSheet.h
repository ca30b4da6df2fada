#pragma once

#include "interface/DocumentView.h"
#include "ui/page/services/CaptureServices.h"
#include "model/transactions/TransactionDetail.h"
#include "ui/controls/KitButton.h"
#include "ui/entry/EntrySheet.h"

#include <QtCore/QPointer>
#include <QtWidgets/QMessageBox>
#include <QtGui/QImage>

#include <optional>

class QMenu;
class QVBoxLayout;

namespace pennrook::app {
class AreaContext;
}
namespace pennrook::ui {
class PNCapsuleButton;
}

namespace pennrook::features {
class CardServices;
}

namespace pennrook::features::transactions {

// The pill of the billing status row: "Unbilled" in amber or "Billed", opening a one-item menu that
// marks the purchase the other way.
class BillingPill : public ui::KitButton {
    Q_OBJECT
public:
    explicit BillingPill(bool unbilled, QWidget* parent = nullptr);
    bool isUnbilled() const { return m_unbilled; }
    QMenu* menu() const { return m_menu; }
    QSize sizeHint() const override;

Q_SIGNALS:
    // The menu's item: mark billed (true) or unbilled (false).
    void marked(bool billed);

protected:
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override;

private:
    bool m_unbilled;
    QMenu* m_menu;
};

// One choice of where a payback went: a card picture or a symbol tile, a title and a meta line.
class PaybackChoiceRow : public ui::KitButton {
    Q_OBJECT
public:
    PaybackChoiceRow(const model::transactions::PaybackDestinationChoice& choice, const CardServices* cards,
                     QWidget* parent = nullptr);
    const model::transactions::PaybackDestinationChoice& choice() const { return m_choice; }
    QSize sizeHint() const override;

protected:
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override;
    double shapeRadius() const override { return 0; }

private:
    model::transactions::PaybackDestinationChoice m_choice;
    const CardServices* m_cards;
};

// The sheet that shows one transaction, a manual entry or a card transaction: the hero figure, the
// detail rows, the capture it came from, its payback and billing controls, and its edit and delete
// actions. It is drawn again from the store's current document whenever that changes, and closes
// itself when its transaction disappears. It changes the document only through the model.
class TransactionDetailSheet : public ui::DetailSheet {
    Q_OBJECT
public:
    // Without the app (`app` none) the sheet shows the document read-only, as in the gallery.
    TransactionDetailSheet(app::AreaContext* app, app::DocumentView* store, model::transactions::TransactionTarget target,
                           QWidget* parent = nullptr);

    const model::transactions::TransactionTarget& target() const { return m_target; }
    // The detail of the transaction as the document holds it now.
    std::optional<model::transactions::TransactionDetailFigures> detail() const;
    bool isWorking() const { return m_working; }
    bool isChoosingPayback() const { return m_choosingPayback; }
    bool isEditing() const { return m_editing; }
    const std::optional<QImage>& receiptImage() const { return m_receiptImage; }
    QMessageBox* deleteConfirmation() const { return m_confirm; }
    QDialog* editSheet() const { return m_editSheet; }
    QList<model::transactions::TransactionDetailRow> shownRows() const { return m_rows; }

    // The sheet's actions, for its controls and tests.
    void startEditing();
    void askDelete();
    void startChoosingPayback();
    QCoro::Task<> deleteTransaction();
    QCoro::Task<> recordDestination(model::transactions::ReimbursementDestination destination);
    QCoro::Task<> setBilled(QString lineId, QString transactionId, bool billed);
    // The capture record shown in the card, when there is one for this transaction.
    std::optional<CaptureRecordView> captureRecord() const;

Q_SIGNALS:
    // The content was built again (after a document change, an action, a loaded picture).
    void refreshed();

private:
    void refresh();
    void setWorking(bool working);
    void editSheetDismissed();
    QWidget* buildHero(const model::transactions::TransactionDetailFigures& d);
    QWidget* buildRows(const model::transactions::TransactionDetailFigures& d);
    QWidget* buildCaptureCard(const CaptureRecordView& record);
    QWidget* buildReimbursementAction(const model::transactions::ReimbursementDetail& r);
    QCoro::Task<> loadReceipt(std::optional<QString> fileName);

    app::AreaContext* m_app = nullptr;
    QPointer<app::DocumentView> m_store;
    model::transactions::TransactionTarget m_target;
    bool m_editing = false;
    bool m_choosingPayback = false;
    bool m_working = false;
    bool m_hadDetail = false;
    std::optional<QImage> m_receiptImage;
    std::optional<QString> m_receiptFile;  // the picture loaded, or loading
    QList<model::transactions::TransactionDetailRow> m_rows;
    QWidget* m_content;
    QVBoxLayout* m_column;
    ui::PNCapsuleButton* m_edit;
    QPointer<QMessageBox> m_confirm;
    QPointer<QDialog> m_editSheet;
};

// The detail sheet of a target over `parent`'s window, not yet shown; nothing without a bound store.
TransactionDetailSheet* makeTransactionDetailSheet(QWidget* parent, app::AreaContext& app,
                                                   const model::transactions::TransactionTarget& target);
// The same, shown.
TransactionDetailSheet* openTransactionDetailSheet(QWidget* parent, app::AreaContext& app,
                                                   const model::transactions::TransactionTarget& target);

}  // namespace pennrook::features::transactions
