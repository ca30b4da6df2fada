#pragma once

#include "features/loans/InstallmentDetail.h"
#include "model/loans/InstallmentList.h"
#include "ui/controls/GlassControls.h"
#include "ui/page/PageFrame.h"

#include <QCoro/QCoroTask>
#include <QtCore/QPointer>

class QMenu;
class QVBoxLayout;

namespace pennrook::app {
class AppEvents;
class DocumentView;
class LoanActions;
class WindowNavigation;
}  // namespace pennrook::app

namespace pennrook::features {
class CardServices;
}

namespace pennrook::features::loans {

class LoanCard;

// The installments page: the plans as cards in the chosen order beside the detail of the selected
// one, an invitation to add one when there is none, and the edit sheet and delete question of a
// plan. The order, the selection and the open sheet are view state: a page opened afresh starts
// with no selection and the amount order. A request from another page to show a plan is read when
// the page comes into view.
class InstallmentsPage : public PageScaffold {
    Q_OBJECT
public:
    using Sort = model::loans::InstallmentSort;

    // `cards` draws the card faces of the forms the page opens.

    InstallmentsPage(app::LoanActions& loans, app::WindowNavigation& navigation, app::AppEvents& events, app::DocumentView& store,
                     const CardServices* cards, QWidget* parent = nullptr);

    // ---- State
    Sort sort() const { return m_sort; }
    const std::optional<QString>& selectedID() const { return m_selectedID; }
    const std::optional<model::Installment>& editing() const { return m_editing; }
    const std::optional<model::Installment>& deleting() const { return m_deleting; }
    // The plans in the order shown, and the one the detail shows.
    const QList<model::Installment>& plans() const { return m_sorted; }
    std::optional<model::Installment> selectedPlan() const;

    // ---- Parts (tests and the gallery reach them)
    QList<LoanCard*> cards() const;
    InstallmentDetail* detail() const { return m_detail; }
    ui::GlassMenuButton* sortButton() const { return m_sortButton; }
    QMenu* sortMenu() const { return m_sortMenu; }
    bool showsEmptyState() const;
    QPointer<QDialog> openDialog() const { return m_dialog; }

    // ---- Actions (the controls call these)
    void setSort(Sort sort);
    void select(const QString& id);
    void startEditing(const model::Installment& plan);
    void askDelete(const model::Installment& plan);
    void confirmDelete();
    void cancelDelete();
    // The context menu of a card.
    QMenu* cardMenu(const model::Installment& plan);
    // Works out the list again from the document (every change of it calls this).
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void consumeFocusRequest();
    void refreshSortMenu();
    QCoro::Task<> runDelete(model::Installment plan);

    app::LoanActions& m_loans;
    app::WindowNavigation& m_navigation;
    app::DocumentView& m_store;
    const CardServices* m_faces;
    Sort m_sort = Sort::amount;
    std::optional<QString> m_selectedID;
    std::optional<model::Installment> m_editing;
    std::optional<model::Installment> m_deleting;
    QList<model::Installment> m_sorted;

    ui::GlassMenuButton* m_sortButton = nullptr;
    QMenu* m_sortMenu;
    QWidget* m_emptyView;
    QWidget* m_listView;
    QWidget* m_cardColumn;
    QVBoxLayout* m_cardLayout;
    QList<LoanCard*> m_cards;
    QWidget* m_detailColumn;
    QPointer<InstallmentDetail> m_detail;
    QPointer<QDialog> m_dialog;
};

}  // namespace pennrook::features::loans
