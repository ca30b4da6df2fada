#pragma once

#include "model/document/Goal.h"
#include "model/goals/GoalChanges.h"
#include "ui/entry/EntrySheet.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDate>

namespace pennrook::app {
class GoalActions;
class DocumentView;
}  // namespace pennrook::app

namespace pennrook::ui {
class EntryDateToken;
class EntryHeroAmount;
class EntryIssueLine;
class EntryHint;
class EntryNameField;
class ThemedLabel;
}  // namespace pennrook::ui

namespace pennrook::features::goals {

// Adds money to a typed goal or takes it out: an amount in the display currency, a note and a day
// up to today. Taking out more than the goal holds is refused before Save. The change is recorded
// against the goal as the commit finds it; when it no longer fits (the amount fell meanwhile, the
// goal follows something else now) the sheet stays open with what was typed.
class GoalMoneySheet : public ui::EntrySheet {
    Q_OBJECT
public:
    GoalMoneySheet(app::GoalActions& goals, app::DocumentView& store, model::Goal goal, model::GoalEntryKind kind,
                   QWidget* parent = nullptr);

    model::GoalEntryKind kind() const { return m_kind; }
    // What the goal holds in the store now.
    double currentAmount() const;
    std::optional<double> typedAmount() const;
    bool showsTooMuch() const;
    bool saving() const { return m_saving; }

    ui::EntryHeroAmount* amountField() const { return m_amount; }
    ui::EntryNameField* noteField() const { return m_note; }
    ui::EntryDateToken* dateToken() const { return m_date; }
    void save();

private:
    void refresh();
    QCoro::Task<> runSave(model::goals::GoalMoney money);

    app::GoalActions& m_goals;
    app::DocumentView& m_store;
    model::Goal m_goal;
    model::GoalEntryKind m_kind;
    bool m_saving = false;

    ui::EntryHeroAmount* m_amount;
    ui::EntryIssueLine* m_issue = nullptr;
    ui::EntryNameField* m_note;
    ui::EntryDateToken* m_date;
    ui::ThemedLabel* m_tooMuch;
    ui::EntryHint* m_hint;
};

}  // namespace pennrook::features::goals
