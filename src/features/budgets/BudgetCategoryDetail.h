#pragma once

#include "model/budgets/BudgetDetail.h"
#include "model/budgets/BudgetPeriod.h"
#include "ui/controls/KitButton.h"
#include "ui/entry/EntrySheet.h"

#include <QtCore/QPointer>
#include <QtCore/QSet>

#include <optional>

class QMenu;
class QVBoxLayout;

namespace pennrook::ui {
class Motion;
class PullDownButton;
}

namespace pennrook::app {
class AppEvents;
class DocumentView;
class WindowNavigation;
}  // namespace pennrook::app

namespace pennrook::features::budgets {

class BudgetTrendBars;

// One entry of an opened subcategory: what it was, when and on which card, and its amount. A click
// opens the transaction's own sheet in place of this one.
class BudgetTransactionLine : public ui::KitButton {
    Q_OBJECT
public:
    BudgetTransactionLine(const model::spending::SpendingDisplayEntry& entry, bool income, QDate today, QWidget* parent = nullptr);
    const model::spending::SpendingDisplayEntry& entry() const { return m_entry; }
    QString title() const { return m_title; }
    QString subtitle() const { return m_subtitle; }
    QSize sizeHint() const override;

protected:
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override;
    double shapeRadius() const override { return 0; }

private:
    model::spending::SpendingDisplayEntry m_entry;
    QString m_title;
    QString m_subtitle;
    bool m_income;
};

// The header of one subcategory line: its symbol, name and count, its total, its share of the
// breakdown on a badge from green to red, and a chevron that turns while it is open.
class SubcategoryRowHeader : public ui::KitButton {
    Q_OBJECT
public:
    SubcategoryRowHeader(const QString& categoryKey, const model::budgets::SubcategoryRow& row, double breakdownTotal,
                         QWidget* parent = nullptr);
    const model::budgets::SubcategoryRow& row() const { return m_row; }
    QString shareText() const { return m_share; }
    QString countText() const { return m_count; }
    // The chevron turns with a spring when `animated` (a click), at once otherwise.
    void setOpen(bool open, bool animated = false);
    ui::Motion* turn() const { return m_turn; }
    QSize sizeHint() const override;

protected:
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override;
    double shapeRadius() const override { return 0; }

private:
    model::budgets::SubcategoryRow m_row;
    QString m_icon;
    ui::AdaptiveColor m_color;
    double m_shareValue;
    QString m_share;
    QString m_count;
    bool m_open = false;
    ui::Motion* m_turn;
};

// One category over one period: its budget with the pace and what is left, a notice when a running
// period is over budget, its spending month by month over a year, the split by subcategory with
// the entries behind each, and the currencies it was paid in. It opens on the period its opener
// handed over (the budget page's), else on this month; the year menu and the trend's bars move it.
// It only reads.
class BudgetCategoryDetailSheet : public ui::DetailSheet {
    Q_OBJECT
public:
    BudgetCategoryDetailSheet(app::WindowNavigation& navigation, app::AppEvents& events, app::DocumentView& store,
                              const QString& categoryKey, QWidget* parent = nullptr);
    ~BudgetCategoryDetailSheet() override;

    const QString& categoryKey() const { return m_key; }
    const model::budgets::BudgetPeriod& openedOn() const { return m_openedOn; }
    model::budgets::BudgetPeriod currentPeriod() const { return m_selectedPeriod.value_or(m_openedOn); }
    int shownYear() const;
    bool isIncome() const { return m_income; }
    const model::budgets::BudgetSummary& summary() const { return m_summary; }
    const model::budgets::SubcategoryBreakdown& breakdown() const { return m_breakdown; }
    const QList<int>& years() const { return m_years; }
    std::optional<QString> notice() const { return m_notice; }
    std::optional<QString> currencyNote() const { return m_currencyNote; }
    const QSet<QString>& expanded() const { return m_expanded; }
    BudgetTrendBars* trend() const { return m_trend; }
    QMenu* yearMenu() const { return m_yearMenu; }

    // The year menu's choice: a sheet opened on a month moves to that month of the year.
    void selectYear(int year);
    // A bar's click: that month, or none for the sheet's own month again.
    void selectTrendMonth(const std::optional<QString>& monthKey);
    void toggleSubcategory(const QString& label);
    void openTransaction(const model::spending::SpendingDisplayEntry& entry);

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void rebuild();
    void releaseHandover();
    QWidget* makeSummaryTile();
    QWidget* makeBreakdown();
    void fillLines(QWidget* lines, const model::budgets::SubcategoryRow& row);

    app::WindowNavigation& m_navigation;
    // Goes with the application: the sheet then leaves the window's state alone.
    QPointer<app::AppEvents> m_app;
    app::DocumentView& m_store;
    QString m_key;
    model::budgets::BudgetPeriod m_openedOn;
    std::optional<int> m_selectedYear;
    std::optional<model::budgets::BudgetPeriod> m_selectedPeriod;
    QSet<QString> m_expanded;
    // The share the summary's gauge showed last, for the next one to spring from.
    std::optional<double> m_shownGaugeShare;
    bool m_income = false;

    model::budgets::BudgetSummary m_summary;
    model::budgets::SubcategoryBreakdown m_breakdown;
    QList<int> m_years;
    std::optional<QString> m_notice;
    std::optional<QString> m_currencyNote;

    QMenu* m_yearMenu;
    ui::PullDownButton* m_yearButton;
    QWidget* m_content = nullptr;
    BudgetTrendBars* m_trend = nullptr;
};

// The sheet shown for a category's budget route.
QDialog* makeBudgetCategorySheet(QWidget* parent, app::WindowNavigation& navigation, app::AppEvents& events,
                                 app::DocumentView& store, const QString& key);

}  // namespace pennrook::features::budgets
