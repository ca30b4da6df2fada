#pragma once

#include "model/goals/Goal.h"
#include "ui/DesignTokens.h"
#include "ui/controls/KitButton.h"
#include "ui/page/PageFrame.h"

#include <QCoro/QCoroTask>
#include <QtCore/QPointer>

#include <optional>

class QDialog;
class QMenu;

namespace pennrook::app {
class AppEvents;
class AreaContext;
class DocumentView;
class GoalActions;
class WindowNavigation;
}  // namespace pennrook::app

namespace pennrook::ui {
class AnimatedNumber;
class Figure;
class LineBar;
class ThemedLabel;
}  // namespace pennrook::ui

namespace pennrook::features {
class AssetPill;
class AssetSummaryCard;
}  // namespace pennrook::features

namespace pennrook::features::goals {

class GoalSymbol;

// What one goal card shows, every text already formatted.
struct GoalCardContent {
    QString name;
    bool reached = false;
    QString percentText;
    double fraction = 0;
    QString currentText;
    QString ofTargetText;
    QString trailingText;  // "Done" or what is left
    QString sourceText;
    QString sourceIcon;
    std::optional<QString> changeText;  // the last change, signed
    bool changeIsPositive = false;
    QString changeDateText;
    bool operator==(const GoalCardContent&) const = default;
};

// One goal on the goals page: its name and progress, what it holds against its target, and what it
// follows with its last change. A click opens its detail; hover washes it.
class GoalCard : public ui::KitButton {
    Q_OBJECT
public:
    explicit GoalCard(QWidget* parent = nullptr);
    void setContent(const GoalCardContent& content);
    const GoalCardContent& content() const { return m_content; }
    QSize minimumSizeHint() const override;

protected:
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override;
    double shapeRadius() const override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    GoalCardContent m_content;
    ui::ThemedLabel* m_name;
    AssetPill* m_pill = nullptr;
    QWidget* m_pillSlot;
    ui::ThemedLabel* m_percent;
    ui::LineBar* m_bar;
    ui::ThemedLabel* m_current;
    ui::ThemedLabel* m_ofTarget;
    ui::ThemedLabel* m_trailing;
    GoalSymbol* m_sourceSymbol;
    ui::ThemedLabel* m_source;
    ui::ThemedLabel* m_change;
    ui::ThemedLabel* m_changeDate;
};

// The dashed tile after the goals that starts a new one.
class NewGoalTile : public ui::KitButton {
    Q_OBJECT
public:
    explicit NewGoalTile(QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override;
    double shapeRadius() const override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
};

// The goals page: what all goals hold against their targets, a grid of the goals in their stored
// order ending with the new-goal tile, or an invitation to add one. A goal opens its detail; its
// menu edits or deletes it after a question. The page reads the document and changes it only
// through the app's operations.
class GoalsPage : public PageScaffold {
    Q_OBJECT
public:
    // `app` goes on to the goal's detail sheet, which opens other areas' sheets.
    GoalsPage(app::GoalActions& goals, app::WindowNavigation& navigation, app::AppEvents& events, app::DocumentView& store,
              app::AreaContext& app, QWidget* parent = nullptr);

    // ---- State
    const std::optional<model::Goal>& viewing() const { return m_viewing; }
    const std::optional<model::Goal>& editing() const { return m_editing; }
    const std::optional<model::Goal>& deleting() const { return m_deleting; }
    const QList<model::Goal>& goals() const { return m_goals; }

    // ---- Parts (tests and the gallery reach them)
    bool showsEmptyState() const;
    QList<GoalCard*> cards() const { return m_cards; }
    NewGoalTile* newGoalTile() const { return m_newTile; }
    QString savedText() const;
    QString summaryLine() const;
    QString summaryPercentText() const;
    QString summaryTrailingText() const;
    QPointer<QDialog> openDialog() const { return m_dialog; }

    // ---- Actions (the controls call these)
    void view(const model::Goal& goal);
    void startEditing(const model::Goal& goal);
    void askDelete(const model::Goal& goal);
    void confirmDelete();
    void cancelDelete();
    void addGoal();
    QMenu* cardMenu(const model::Goal& goal);
    // Works out the page again from the document (every change of it calls this).
    void refresh();

private:
    QCoro::Task<> runDelete(model::Goal goal);
    void track(QDialog* dialog, std::optional<model::Goal>* state);

    app::GoalActions& m_goalActions;
    app::WindowNavigation& m_navigation;
    app::AreaContext& m_app;
    app::DocumentView& m_store;
    std::optional<model::Goal> m_viewing;
    std::optional<model::Goal> m_editing;
    std::optional<model::Goal> m_deleting;
    QList<model::Goal> m_goals;

    QWidget* m_emptyView;
    QWidget* m_listView;
    AssetSummaryCard* m_summary;
    ui::Figure* m_saved;
    ui::AnimatedNumber* m_summaryLine;
    ui::LineBar* m_summaryBar;
    ui::ThemedLabel* m_summaryPercent;
    ui::ThemedLabel* m_summaryTrailing;
    QWidget* m_grid;
    QList<GoalCard*> m_cards;
    NewGoalTile* m_newTile;
    QPointer<QDialog> m_dialog;
};

}  // namespace pennrook::features::goals
