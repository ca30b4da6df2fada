#pragma once

#include "features/statistics/StatisticsPageData.h"
#include "model/statistics/StatsFigures.h"
#include "ui/page/PageFrame.h"

#include <QtCore/QList>

class QMenu;
class QVBoxLayout;

namespace pennrook::app {
class AppEvents;
class DocumentView;
class WindowNavigation;
}  // namespace pennrook::app

namespace pennrook::ui {
class AnimatedNumber;
class Figure;
class GlassSegmented;
class LeadRow;
class PeriodNavigator;
class PullDownButton;
class ThemedLabel;
}  // namespace pennrook::ui

namespace pennrook::features {
class EmptyState;
}

namespace pennrook::features::statistics {

class StatsTrendChart;

// The statistics page: the figures of a month, quarter or year (the kind is remembered, the
// period counts back from the current one), with the net result, the savings rate, the admin fees,
// the income-and-expense chart, card usage, insights and the most frequent categories. The figures
// are built once per change of the document, the rates, the language or the period, never while
// painting, and kept for the last few periods shown; the page holds only the kind and the offset.
class StatisticsPage : public PageScaffold {
    Q_OBJECT
public:
    StatisticsPage(app::WindowNavigation& navigation, app::AppEvents& events, app::DocumentView& store,
                   QWidget* parent = nullptr);

    // ---- State
    model::statistics::StatsPeriodKind kind() const;
    qint64 offset() const { return m_offset; }
    const model::statistics::StatsFigures& figures() const { return m_figures; }

    // ---- Actions (the controls call these; tests drive them too)
    // Remembers the kind and returns to its current period.
    void setKind(model::statistics::StatsPeriodKind kind);
    void goPrevious();
    void goNext();
    void setOffset(qint64 offset);
    // A frequency row's tap: the category's budget detail on the budget period of the shown one.
    void openBudgetDetail(const model::statistics::StatsFrequency& frequency);
    // Lists the periods of the kind in the period menu (done when it opens).
    void fillPeriodMenu();

    // ---- What shows (tests read it)
    QMenu* periodMenu() const { return m_periodMenu; }
    ui::PeriodNavigator* navigator() const { return m_navigator; }
    ui::GlassSegmented* kindSwitch() const { return m_kindSwitch; }
    StatsTrendChart* chart() const { return m_chart; }
    EmptyState* emptyState() const { return m_empty; }
    QString netText() const;
    QString savingsValueText() const;
    QString savingsNoteText() const;
    bool adminFeesShown() const;
    // How many times the page took the figures of its period since it was made (built afresh, or
    // found among the periods it keeps).
    int figureBuilds() const { return m_builds; }

    // Builds the figures of the period again and shows them.
    void refresh();

private:
    void buildControls();
    void buildContent();
    void showFigures();
    void refreshTopRow();
    void refreshLowerTiles();

    app::WindowNavigation& m_navigation;
    app::DocumentView& m_store;
    qint64 m_offset = 0;
    model::statistics::StatsFigures m_figures;
    int m_builds = 0;

    ui::GlassSegmented* m_kindSwitch = nullptr;
    ui::PeriodNavigator* m_navigator = nullptr;
    ui::PullDownButton* m_periodButton = nullptr;
    QMenu* m_periodMenu = nullptr;

    EmptyState* m_empty = nullptr;
    QWidget* m_body = nullptr;
    ui::LeadRow* m_topRow = nullptr;
    ui::ThemedLabel* m_netTitle = nullptr;
    ui::Figure* m_net = nullptr;
    ui::AnimatedNumber* m_income = nullptr;
    ui::AnimatedNumber* m_expense = nullptr;
    ui::ThemedLabel* m_rateValue = nullptr;
    QVBoxLayout* m_shareBarSlot = nullptr;
    ui::ThemedLabel* m_rateNote = nullptr;
    QWidget* m_adminTile = nullptr;
    ui::Figure* m_adminFees = nullptr;
    StatsTrendChart* m_chart = nullptr;
    QWidget* m_lowerGrids = nullptr;
};

}  // namespace pennrook::features::statistics
