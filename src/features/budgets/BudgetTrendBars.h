#pragma once

#include "model/budgets/BudgetDetail.h"

#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

namespace pennrook::ui {
class KitLabel;
class ThemedLabel;
namespace charts {
class ChartView;
}
}  // namespace pennrook::ui

namespace pennrook::features::budgets {

class TrendChangeBadge;
class TrendLegend;

// A category's spending in each month of a year: twelve bars, the budget of the sheet's month as a
// dashed line, and above them the figure of one month with its change against the month before.
// Hovering a bar previews its month here, without the sheet being rebuilt; a click reports the
// month (none when it is the sheet's own month again).
class BudgetTrendBars : public QWidget {
    Q_OBJECT
public:
    BudgetTrendBars(model::budgets::BudgetTrend trend, QString currentMonth, QWidget* parent = nullptr);

    const model::budgets::BudgetTrend& trend() const { return m_trend; }
    const std::optional<QString>& hovered() const { return m_hovered; }
    void setHovered(std::optional<QString> key);
    // What a click on the bar of `key` reports.
    void clickMonth(const QString& key);
    std::optional<QString> focusKey() const;
    // The summary line: the amount, the month and the change (empty when none).
    QString shownAmountText() const;
    QString shownMonthText() const;
    QString changeText() const;
    ui::charts::ChartView* chart() const { return m_chart; }

Q_SIGNALS:
    void monthClicked(const std::optional<QString>& key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The arrows, Return, Enter and Space on the chart; whether the key was the chart's.
    bool pressKey(QKeyEvent* key);
    void refresh();
    std::optional<QString> monthAt(QPointF position) const;

    model::budgets::BudgetTrend m_trend;
    QString m_currentMonth;
    std::optional<QString> m_hovered;
    ui::charts::ChartView* m_chart;
    ui::KitLabel* m_amount;
    ui::KitLabel* m_month;
    TrendChangeBadge* m_badge;
};

}  // namespace pennrook::features::budgets
