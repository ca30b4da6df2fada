#pragma once

#include "interface/AppEvents.h"
#include "interface/AreaContext.h"
#include "model/document/CreditLine.h"
#include "model/document/CreditLineFigures.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

class QVBoxLayout;

namespace pennrook::settings {

// The settings page that lists every card and account line by kind, with its face or type icon,
// names and one figure (a debit line's balance, else its use in percent). A row opens the line on
// the wallet page; its menu edits or deletes it; the plus button adds a card.
class CardListSettings : public QWidget {
    Q_OBJECT
public:
    explicit CardListSettings(app::AreaContext& app, QWidget* parent = nullptr);

    // The sheets and the confirmation it opens (tests look at them).
    QPointer<QDialog> openSheet() const { return m_sheet; }
    QPointer<QDialog> openConfirmation() const { return m_confirmation; }
    void add();
    void edit(const model::CreditLine& line);
    void confirmDelete(const model::CreditLine& line);
    void openInWallet(const model::CreditLine& line);

private:
    void rebuild();
    QWidget* row(const model::CreditLine& line, const model::CreditLineFigures& figures);

    app::AreaContext& m_app;
    QPointer<app::AppEvents> m_alive;  // the application that lends the context is still there
    QVBoxLayout* m_column;
    QPointer<QWidget> m_content;
    QPointer<QDialog> m_sheet;
    QPointer<QDialog> m_confirmation;
};

}  // namespace pennrook::settings
