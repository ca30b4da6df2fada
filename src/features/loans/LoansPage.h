#pragma once

#include "model/document/Mortgage.h"
#include "ui/page/PageFrame.h"

#include <QtCore/QPointer>

#include <optional>

class QMessageBox;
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

class MortgageDetail;
class LoanCard;

// The loans page: the mortgages as cards in stored order beside the detail of the selected one, or
// an invitation to add the first. A request from another page to show a mortgage selects it when
// the page comes into view. The page changes the document only by deleting a mortgage; adding and
// editing happen in the mortgage form.
class LoansPage : public PageScaffold {
    Q_OBJECT
public:
    // `cards` draws the card faces of the forms the page opens.
    LoansPage(app::LoanActions& loans, app::WindowNavigation& navigation, app::AppEvents& events, app::DocumentView& store,
              const CardServices* cards, QWidget* parent = nullptr);

    QList<model::Mortgage> mortgages() const;
    // The mortgage shown: the one picked while it exists, else the first.
    std::optional<model::Mortgage> selected() const;
    const std::optional<QString>& selectedID() const { return m_selectedID; }
    QList<LoanCard*> cards() const;
    MortgageDetail* detail() const;
    QDialog* editSheet() const;
    QMessageBox* deleteConfirmation() const;

    void select(const QString& id);
    void edit(const model::Mortgage& mortgage);
    void askToDelete(const model::Mortgage& mortgage);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildFrame();
    void refresh();
    void applyFocus();
    void showCardMenu(LoanCard* card, qsizetype index, const QPoint& at);

    app::LoanActions& m_loans;
    app::WindowNavigation& m_navigation;
    app::DocumentView& m_store;
    const CardServices* m_faces;
    std::optional<QString> m_selectedID;
    QWidget* m_body = nullptr;
    QWidget* m_empty = nullptr;
    QWidget* m_columns = nullptr;
    QWidget* m_cardColumn = nullptr;
    // Kept and refilled, so a changed balance animates on the card that shows it.
    QList<LoanCard*> m_cards;
    QWidget* m_detailSlot = nullptr;
    QPointer<MortgageDetail> m_detail;
    QPointer<QDialog> m_editSheet;
    QPointer<QMessageBox> m_deleteConfirmation;
};

}  // namespace pennrook::features::loans
