#pragma once

#include "model/budgets/BudgetDetail.h"
#include "model/budgets/BudgetPeriod.h"
#include "model/budgets/Budgets.h"
#include "ui/controls/KitButton.h"
#include "ui/page/PageFrame.h"

#include <QtCore/QHash>
#include <QtCore/QPointer>

#include <optional>

class QMenu;
class QVBoxLayout;

namespace pennrook::ui {
class CapsuleMenu;
class Motion;
class GlassCircleButton;
class GlassSegmented;
class PeriodNavigator;
class PullDownButton;
}  // namespace pennrook::ui

namespace pennrook::app {
class AppEvents;
class BudgetActions;
class DocumentView;
class WindowNavigation;
}  // namespace pennrook::app

namespace pennrook::features::budgets {

class SetBudgetSheet;

// One budgeted category of the period: its symbol in a ring coloured by its pace, the share used,
// its name, what was spent of how much, and the pace or how far it is over. A click opens the
// category's detail sheet; its context menu sets the period's budgets.
class BudgetCategoryTile : public ui::KitButton {
    Q_OBJECT
public:
    explicit BudgetCategoryTile(const model::budgets::BudgetFigures::Row& row, QWidget* parent = nullptr);
    const model::budgets::BudgetFigures::Row& row() const { return m_row; }
    QString name() const { return m_name; }
    QString percentText() const;
    QString amountText() const;
    QString paceText() const;
    bool isOver() const;
    double share() const;
    // The ring springs from the share the tile it replaces showed (once this one shows).
    void springFrom(double share);
    ui::Motion* ringMotion() const { return m_ring; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void setBudgetRequested();

protected:
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override;
    double shapeRadius() const override;

private:
    model::budgets::BudgetFigures::Row m_row;
    QString m_name;
    QString m_icon;
    ui::AdaptiveColor m_color;
    ui::Motion* m_ring;
    double m_fromShare = 0;
};

// The budget page: one period of a cycle at a time, its overall budget against its spending with
// the pace, what is left and may be spent a day, the currencies it was paid in, and one tile per
// budgeted category. The cycle, the period and the sheet shown are the page's own state and start
// afresh (this month) every time the page is made.
class BudgetPage : public PageScaffold {
    Q_OBJECT
public:
    BudgetPage(app::BudgetActions& budgets, app::WindowNavigation& navigation, app::AppEvents& events,
               app::DocumentView& store, QWidget* parent = nullptr);

    const model::budgets::BudgetPeriod& period() const { return m_period; }
    const model::budgets::BudgetFigures& figures() const { return m_figures; }
    // Any cycle lands on its period that holds today, also the cycle shown.
    void selectCycle(model::budgets::BudgetCycle cycle);
    void shiftPeriod(int steps);
    void selectPeriod(const model::budgets::BudgetPeriod& period);
    void presentSetBudget();
    // Hands the page's period to the category's detail sheet, then asks for the sheet.
    void openCategory(const QString& key);

    bool isCompactHeader() const { return m_compact; }
    SetBudgetSheet* setBudgetSheet() const;
    QMenu* periodMenu() const { return m_periodMenu; }
    QList<BudgetCategoryTile*> categoryTiles() const;
    // The texts the summary shows (for tests): the gauge's percentage, left to spend, the line under
    // it, the pace pill and the note of a derived budget.
    QStringList summaryTexts() const;
    model::budgets::DailyFigures dailyFigures() const { return m_daily; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildHeader();
    void refresh();
    void rebuildPeriodMenu();
    void setCompact(bool compact);
    int wideHeaderWidth() const;
    QWidget* makeEmptyState();
    QWidget* makeSummaryRow();
    QWidget* makeSummaryCard();
    QWidget* makeCurrencyNote();
    QWidget* makeCategorySection();
    QDate today() const;

    app::BudgetActions& m_budgets;
    app::WindowNavigation& m_navigation;
    app::AppEvents& m_events;
    app::DocumentView& m_store;
    model::budgets::BudgetPeriod m_period;
    model::budgets::BudgetFigures m_figures;
    model::budgets::DailyFigures m_daily;
    bool m_compact = false;
    // What the rings and the gauge showed last, for the next ones to spring from.
    QHash<QString, double> m_shownShares;
    std::optional<double> m_shownGaugeShare;

    ui::GlassSegmented* m_cycles = nullptr;
    ui::CapsuleMenu* m_cycleMenuButton = nullptr;
    QMenu* m_cycleMenu = nullptr;
    ui::PeriodNavigator* m_navigator = nullptr;
    ui::PullDownButton* m_periodButton = nullptr;
    QMenu* m_periodMenu = nullptr;
    ui::GlassCircleButton* m_setBudget = nullptr;
    QWidget* m_body = nullptr;
    QVBoxLayout* m_bodyLayout = nullptr;
    QPointer<SetBudgetSheet> m_sheet;
};

}  // namespace pennrook::features::budgets
