#pragma once

#include "model/goals/GoalForm.h"
#include "ui/entry/EntryRows.h"
#include "ui/entry/EntrySheet.h"

#include <QCoro/QCoroTask>
#include <QtCore/QPointer>
#include <QtWidgets/QMenu>

namespace pennrook::app {
class GoalActions;
class DocumentView;
}  // namespace pennrook::app

namespace pennrook::ui {
class EntryHeroAmount;
class EntryIssueLine;
class EntryNameField;
class EntrySheetSwitch;
}  // namespace pennrook::ui

namespace pennrook::features::goals {

// Creates a savings goal or edits one: its target, its name, and where its amount comes from (typed
// by hand, an asset, or a debit card) with the amount, asset or card. A save stores the goal and
// closes the sheet once it went through; otherwise the sheet stays open with what was typed.
class GoalFormSheet : public ui::EntrySheet {
    Q_OBJECT
public:
    GoalFormSheet(app::GoalActions& goals, app::DocumentView& store, std::optional<model::Goal> goal,
                  QWidget* parent = nullptr);

    const model::goals::GoalDraft& draft() const { return m_draft; }
    bool saving() const { return m_saving; }
    // The assets and debit cards the source rows offer, from the store's document now.
    QList<model::Asset> assets() const;
    QList<model::CreditLine> debitCards() const;
    void setSource(model::goals::GoalFormSource source);
    void chooseAsset(const QString& id);
    void chooseCard(const QString& id);
    void save();

    ui::EntryHeroAmount* targetField() const { return m_target; }
    ui::EntryNameField* nameField() const { return m_name; }
    ui::EntrySheetSwitch* sourceSwitch() const { return m_switch; }
    ui::EntryMoneyRow* currentRow() const { return m_current; }
    ui::EntryMenuLabel* choiceLabel() const { return m_choiceLabel; }
    QMenu* choiceMenu() const { return m_choiceMenu; }
    QString emptyChoiceText() const { return m_emptyText; }

private:
    void refresh();
    void rebuildSourceRow();
    QCoro::Task<> runSave(model::Goal goal);
    QCoro::Task<> runSaveEdits(QString goalId, model::RecordPatch<model::Goal> edits);

    app::GoalActions& m_goals;
    app::DocumentView& m_store;
    std::optional<model::Goal> m_goal;
    model::goals::GoalDraft m_draft;
    // The fields as the form opened, which a save compares the fields with.
    model::goals::GoalDraft m_opening;
    std::optional<QString> m_saveRefusal;
    bool m_saving = false;

    ui::EntryHeroAmount* m_target;
    ui::EntryIssueLine* m_targetIssue = nullptr;
    ui::EntryIssueLine* m_currentIssue = nullptr;
    ui::EntryNameField* m_name;
    ui::EntrySheetSwitch* m_switch;
    ui::EntryGroup* m_group;
    QPointer<QWidget> m_sourceRow;
    QPointer<ui::EntryMoneyRow> m_current;
    QPointer<ui::EntryMenuLabel> m_choiceLabel;
    QPointer<QMenu> m_choiceMenu;
    QString m_emptyText;
};

}  // namespace pennrook::features::goals
