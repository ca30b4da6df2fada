#pragma once

#include "model/statistics/StatsSeries.h"
#include "ui/DesignTokens.h"
#include "ui/controls/Figures.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtWidgets/QWidget>

#include <optional>

class QPainter;

namespace pennrook::ui {
class ThemedLabel;
struct PaintContext;
}
namespace pennrook::ui::charts {
class ChartView;
}

namespace pennrook::features::statistics {

// A legend chip of the trend chart's headline: the series' dot and name, and its amount, whose
// digits roll to a new amount while the chip is on screen.
class StatsLegendChip : public QWidget {
    Q_OBJECT
public:
    StatsLegendChip(const QString& name, const ui::AdaptiveColor& color, QWidget* parent = nullptr);
    void setAmount(const QString& amount);
    QString amount() const { return m_roll->text(); }
    ui::NumericValueAnimation* roll() const { return m_roll; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString m_name;
    ui::AdaptiveColor m_color;
    ui::NumericValueAnimation* m_roll;
};

// The period's income against its expenses: for a year one bar of income per month with a line of
// expenses, for a month or a quarter two lines over the numbered days or weeks. Above the plot the
// headline shows the period's totals, or those of the point under the pointer or pinned by a click.
// The chart holds only that hover and pin; a new period (another first point) clears both.
class StatsTrendChart : public QWidget {
    Q_OBJECT
public:
    explicit StatsTrendChart(QWidget* parent = nullptr);

    void setPoints(QList<model::statistics::IncomeExpenseTrendPoint> points, model::statistics::StatsPeriodKind kind);
    const QList<model::statistics::IncomeExpenseTrendPoint>& points() const { return m_points; }
    model::statistics::StatsPeriodKind kind() const { return m_kind; }

    const std::optional<QString>& hovered() const { return m_hovered; }
    const std::optional<QString>& pinned() const { return m_pinned; }
    // The 1-based point the headline reads, if any.
    std::optional<qsizetype> activePoint() const;

    // The pointer at `x` (the plot view's coordinates) moving, leaving, clicking; the view's own
    // events come here too.
    void hoverAt(double x);
    void endHover();
    void clickAt(double x);
    void clearSelection();
    // The 1-based drawn point under `x` of the plot view, if any.
    std::optional<qsizetype> pointAt(double x) const;
    // Where the centre of point `position` (1-based) lies in the plot view.
    double xOfPoint(qsizetype position) const;

    ui::charts::ChartView* plot() const { return m_plot; }
    StatsLegendChip* incomeChip() const { return m_income; }
    StatsLegendChip* expenseChip() const { return m_expense; }
    QString periodText() const;
    bool periodTextShown() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    enum class HeadlineArrangement { full, withoutPeriod, stacked };
    HeadlineArrangement arrangementFor(int width) const;
    int headlineHeight(HeadlineArrangement arrangement) const;
    void placeChildren();
    void setHovered(std::optional<QString> key);
    void activeChanged();
    void refreshHeadline();
    void refreshPlot();
    void paintPointMarks(QPainter& painter, const ui::PaintContext& ctx) const;

    QList<model::statistics::IncomeExpenseTrendPoint> m_points;
    model::statistics::StatsPeriodKind m_kind = model::statistics::StatsPeriodKind::month;
    std::optional<QString> m_hovered;
    std::optional<QString> m_pinned;

    ui::ThemedLabel* m_title;
    StatsLegendChip* m_income;
    StatsLegendChip* m_expense;
    ui::ThemedLabel* m_period;
    ui::charts::ChartView* m_plot;
    HeadlineArrangement m_arrangement = HeadlineArrangement::full;
};

}  // namespace pennrook::features::statistics
