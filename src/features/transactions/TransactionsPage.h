#pragma once

#include "ui/page/PageFrame.h"
#include "features/transactions/TransactionsPageData.h"
#include "model/transactions/TransactionsHistory.h"
#include "ui/DesignTokens.h"
#include "ui/controls/CurrencyTiles.h"

#include <QCoro/QCoroTask>
#include <QtCore/QPointer>
#include <QtCore/QSet>

class QLabel;
class QLineEdit;
class QMenu;
class QStackedWidget;
class QVBoxLayout;

namespace pennrook::app {
class AreaContext;
}
namespace pennrook::ui {
class CapsuleIconButton;
class CapsuleMenu;
class FilterChip;
class GlassCapsuleButton;
class GlassSegmented;
class PNCapsuleButton;
class PeriodNavigator;
class PullDownButton;
class SearchCapsule;
class Tile;
}  // namespace pennrook::ui

namespace pennrook::features::categories {
class CategoryDonutChart;
}
namespace pennrook::features::spending {
class SpendingHeatmapView;
}

namespace pennrook::features::transactions {

class BiggestCategoryRow;
class HeadlineRow;
class IncomeExpenseBars;
class NotCountedNotice;
class SummaryStrip;
class TransactionsHistoryModel;
class TransactionsHistoryView;

// The transactions page: the income or the expenses of a month, quarter or year, with the summary
// figures, a category donut or a heat map, the currency breakdown, six months of income against
// expense, and the searchable history. The page holds view state only; every figure comes from the
// store's caches through the page's pure figures, worked out again when the document, the period
// or a choice changes, never while painting.
class TransactionsPage : public PageScaffold {
    Q_OBJECT
public:
    using TxPeriodType = model::transactions::TxPeriodType;
    using HistoryGrouping = model::HistoryGrouping;
    using HistorySort = model::HistorySort;

    TransactionsPage(app::AreaContext& app, app::DocumentView& store, QWidget* parent = nullptr);

    // ---- State
    TxPeriodType periodType() const;
    model::SpendingType type() const { return m_type; }
    QString chartMode() const;
    const std::optional<QString>& selectedCategory() const { return m_selectedCategory; }
    const std::optional<QString>& selectedDay() const { return m_selectedDay; }
    const std::optional<QString>& heatmapEnd() const { return m_heatmapEnd; }
    const QSet<QString>& expanded() const { return m_expanded; }
    const QSet<QString>& showAllIn() const { return m_showAllIn; }
    int dayLimit() const { return m_dayLimit; }
    HistoryGrouping grouping() const { return m_grouping; }
    HistorySort sort() const { return m_sort; }
    const std::optional<model::spending::SpendingDisplayEntry>& confirmDelete() const { return m_confirmDelete; }
    const PageData& data() const { return m_data; }
    const model::transactions::HistoryView& history() const;

    // ---- Actions (the controls call these; tests drive them too)
    void selectPeriod(const std::optional<QString>& key);
    void choosePeriodType(TxPeriodType type);
    void setType(model::SpendingType type);
    void setChartMode(const QString& mode);
    void goPrevious();
    void goNext();
    void setSearch(const QString& search);
    void setGrouping(HistoryGrouping grouping);
    void setSort(HistorySort sort);
    void selectCategory(const std::optional<QString>& category);
    void selectHeatmapDay(const QString& day, const QString& windowEnd);
    void selectHeatmapMonth(const QString& month, const QString& windowEnd);
    void showAllDays();
    void showAllInDay(const QString& day);
    void showAllInCategory(const QString& key);
    void toggleCategoryGroup(const QString& key);
    void showCategoryDetails(const QString& key);
    void openTransaction(const model::spending::SpendingDisplayEntry& entry);
    void editTransaction(const model::spending::SpendingDisplayEntry& entry);
    void askDelete(const model::spending::SpendingDisplayEntry& entry);
    void setRowCategoryCounted(const model::spending::SpendingDisplayEntry& entry, bool counted);
    void setGroupCounted(const QString& key, bool counted);
    void countAgain();
    void openCategoryFilter();
    void openComparison();
    // The confirmation's delete button.
    void confirmDeletion();
    void cancelDeletion();

    // Menus built for a row or a category group (the context menus show them).
    QMenu* rowMenu(const model::spending::SpendingDisplayEntry& entry, QWidget* parent);
    QMenu* groupMenu(const QString& key, QWidget* parent);

    // ---- Parts, for tests and the gallery
    ui::PeriodNavigator* navigator() const { return m_navigator; }
    QMenu* periodMenu() const { return m_periodMenu; }
    QMenu* typeMenu() const { return m_typeMenuList; }
    QMenu* historyMenu() const { return m_historyMenuList; }
    ui::CapsuleMenu* historyMenuButton() const { return m_historyMenu; }
    ui::GlassCapsuleButton* backToCurrentButton() const { return m_backToCurrent; }
    ui::CapsuleIconButton* filterButton() const { return m_filterButton; }
    bool filterDotShown() const;
    NotCountedNotice* notice() const { return m_notice; }
    SummaryStrip* summary() const { return m_summary; }
    IncomeExpenseBars* bars() const { return m_bars; }
    categories::CategoryDonutChart* donut() const { return m_donut; }
    spending::SpendingHeatmapView* heatmap() const { return m_heatmap; }
    BiggestCategoryRow* biggestCategory() const { return m_biggest; }
    QWidget* currencyTile() const { return m_currencyTile; }
    ui::SearchCapsule* searchCapsule() const { return m_searchCapsule; }
    QLineEdit* searchField() const;
    TransactionsHistoryView* historyView() const { return m_historyView; }
    TransactionsHistoryModel* historyModel() const { return m_historyModel; }
    QWidget* chipRow() const { return m_chips; }
    ui::FilterChip* dayChip() const { return m_dayChip; }
    ui::FilterChip* categoryChip() const { return m_categoryChip; }
    QLabel* saveErrorLabel() const { return m_saveError; }
    QLabel* chartEmptyLabel() const { return m_chartEmpty; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildHeader();
    void buildContent();
    PageState pageState() const;
    // Everything: figures, header, chart, summary, currency, bars and the history.
    void refresh();
    void refreshHeader();
    void refreshChart();
    void refreshCurrency();
    void refreshHistory();
    void refreshHistoryMenu();
    // The history's items again from its kept groups, after a show-all or a day limit lifted.
    void refreshHistoryItems();
    void refreshChips();
    void clearPerPeriodState();
    void onHistoryClicked(int row, bool onTile);
    void onHistoryContextMenu(const QPoint& pos);
    QString historyMenuTitle() const;
    QCoro::Task<> runDelete(model::spending::SpendingDisplayEntry entry);
    QCoro::Task<> runSetCounted(QString category, model::SpendingType type, bool counted);
    QCoro::Task<> runCountAgain(QStringList categories, model::SpendingType type);

    app::AreaContext& m_app;
    app::DocumentView& m_store;
    PageData m_data;
    // The history's rows sorted and folded for search, kept until the period's entries, the order
    // or the language change; the inputs of the history shown.
    std::optional<model::transactions::HistoryRows> m_historyRows;
    model::transactions::HistoryInputs m_historyInputs;
    QString m_historyMenuTitle;  // of the menu's items as built
    QStringList m_periodMenuKeys;  // of the period menu's items as built
    TxPeriodType m_periodMenuType = TxPeriodType::month;
    int m_periodMenuLanguage = -1;
    QList<ui::CurrencyPart> m_currencyParts;  // of the currency list as built
    QList<ui::AdaptiveColor> m_currencyColors;

    model::SpendingType m_type = model::SpendingType::expense;
    std::optional<QString> m_selectedCategory;
    QSet<QString> m_expanded;
    QSet<QString> m_showAllIn;
    int m_dayLimit = model::transactions::kDayLimit;
    std::optional<model::spending::SpendingDisplayEntry> m_confirmDelete;
    HistoryGrouping m_grouping = HistoryGrouping::byDate;
    HistorySort m_sort = HistorySort::dateDesc;
    std::optional<QString> m_selectedDay;
    std::optional<QString> m_heatmapEnd;
    QString m_search;
    double m_chartWidth = 0;

    // Header
    ui::PeriodNavigator* m_navigator = nullptr;
    ui::PullDownButton* m_periodButton = nullptr;
    QMenu* m_periodMenu = nullptr;
    ui::GlassCapsuleButton* m_backToCurrent = nullptr;
    ui::PullDownButton* m_typeMenu = nullptr;
    QMenu* m_typeMenuList = nullptr;
    ui::CapsuleIconButton* m_filterButton = nullptr;
    QWidget* m_filterDot = nullptr;
    ui::GlassSegmented* m_chartSwitch = nullptr;

    // Content
    QLabel* m_saveError = nullptr;
    NotCountedNotice* m_notice = nullptr;
    QWidget* m_chartColumn = nullptr;
    QWidget* m_chartBox = nullptr;
    categories::CategoryDonutChart* m_donut = nullptr;
    QLabel* m_chartEmpty = nullptr;
    HeadlineRow* m_headline = nullptr;
    spending::SpendingHeatmapView* m_heatmap = nullptr;
    BiggestCategoryRow* m_biggest = nullptr;
    SummaryStrip* m_summary = nullptr;
    QWidget* m_currencyTile = nullptr;
    QVBoxLayout* m_currencyLayout = nullptr;
    QWidget* m_currencyList = nullptr;
    IncomeExpenseBars* m_bars = nullptr;
    ui::SearchCapsule* m_searchCapsule = nullptr;
    ui::CapsuleMenu* m_historyMenu = nullptr;
    QMenu* m_historyMenuList = nullptr;
    QWidget* m_chips = nullptr;
    ui::FilterChip* m_dayChip = nullptr;
    ui::FilterChip* m_categoryChip = nullptr;
    TransactionsHistoryModel* m_historyModel = nullptr;
    TransactionsHistoryView* m_historyView = nullptr;
    QPointer<QWidget> m_confirmation;
};


}  // namespace pennrook::features::transactions
