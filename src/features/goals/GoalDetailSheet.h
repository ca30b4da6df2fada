#pragma once

#include "model/document/CreditLine.h"
#include "model/document/Goal.h"
#include "model/transactions/TransactionTarget.h"
#include "ui/entry/EntrySheet.h"

#include <QCoro/QCoroTask>
#include <QtCore/QPointer>

#include <optional>

namespace pennrook::app {
class AreaContext;
class DocumentView;
}  // namespace pennrook::app

class QVBoxLayout;

namespace pennrook::ui {
class AnimatedNumber;
class EntryHeroFigure;
class LineBar;
class PNCapsuleButton;
class ThemedLabel;
}  // namespace pennrook::ui

namespace pennrook::features::goals {

class GoalRowsCard;

// One goal: what it holds against its target and its progress, for a typed goal the monthly pace
// and the month the target is met, the actions its source allows (money in and out, or transfers
// between debit cards) and its history. The goal is looked up in the store at every redraw; a goal
// that disappears leaves the sheet empty. Only a history entry's deletion changes the document
// here; everything else opens another sheet.
class GoalDetailSheet : public ui::DetailSheet {
    Q_OBJECT
public:
    // It opens the transfer and transaction sheets of other areas, so it is handed the context.
    GoalDetailSheet(app::AreaContext& app, app::DocumentView& store, QString goalID, QWidget* parent = nullptr);

    std::optional<model::Goal> goal() const;
    const QString& goalID() const { return m_goalID; }

    // ---- State
    bool editing() const { return m_editing; }
    const std::optional<model::GoalEntryKind>& moneyMode() const { return m_moneyMode; }
    const std::optional<QList<model::CreditLine>>& transferCards() const { return m_transferCards; }
    const std::optional<model::GoalEntry>& deleting() const { return m_deleting; }
    const std::optional<model::transactions::TransactionTarget>& transaction() const { return m_transaction; }
    QPointer<QDialog> openDialog() const { return m_dialog; }

    // ---- Parts (tests and the gallery reach them)
    ui::PNCapsuleButton* editButton() const { return m_edit; }
    bool showsContent() const;
    QString currentText() const { return m_currentText; }
    QString progressText() const { return m_progressText; }
    std::optional<QString> estimateText() const { return m_estimateText; }
    QString actionHint() const { return m_actionHint; }
    QStringList actionNames() const;
    GoalRowsCard* historyCard() const;
    // The figures that move to a new amount in place.
    ui::EntryHeroFigure* currentFigure() const { return m_figure; }
    ui::AnimatedNumber* targetFigure() const { return m_of; }
    ui::LineBar* progressBar() const { return m_bar; }
    bool showsDeleteHint() const { return m_deleteHint; }

    // ---- Actions
    void startEditing();
    void openMoney(model::GoalEntryKind kind);
    void openTransfer(bool into);
    void openTransaction(const QString& transactionId);
    void askDeleteEntry(const model::GoalEntry& entry);
    void confirmDeleteEntry();
    void refresh();

private:
    void buildFigures();
    void showSheet(QDialog* dialog, std::function<void()> reset);
    QCoro::Task<> runDeleteEntry(model::GoalEntry entry);

    app::AreaContext& m_app;
    app::DocumentView& m_store;
    QString m_goalID;
    bool m_editing = false;
    std::optional<model::GoalEntryKind> m_moneyMode;
    std::optional<QList<model::CreditLine>> m_transferCards;
    std::optional<model::GoalEntry> m_deleting;
    std::optional<model::transactions::TransactionTarget> m_transaction;
    QPointer<QDialog> m_dialog;

    ui::PNCapsuleButton* m_edit;
    QWidget* m_content;
    QWidget* m_figures = nullptr;
    ui::ThemedLabel* m_title = nullptr;
    ui::EntryHeroFigure* m_figure = nullptr;
    ui::AnimatedNumber* m_of = nullptr;
    ui::ThemedLabel* m_percent = nullptr;
    ui::ThemedLabel* m_left = nullptr;
    ui::LineBar* m_bar = nullptr;
    QVBoxLayout* m_panelColumn = nullptr;
    QPointer<QWidget> m_estimate;
    QPointer<QWidget> m_built;
    QPointer<GoalRowsCard> m_history;
    QList<model::GoalEntry> m_shownEntries;
    QList<model::Transaction> m_shownTransactions;
    QString m_currentText;
    QString m_progressText;
    std::optional<QString> m_estimateText;
    QString m_actionHint;
    bool m_deleteHint = false;
};

}  // namespace pennrook::features::goals
