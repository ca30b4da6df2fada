#pragma once

#include "model/admin/AdminMixFigures.h"
#include "ui/DesignTokens.h"

#include <QtCore/QList>
#include <QtWidgets/QWidget>

#include <optional>

namespace pennrook::ui {
class ThemedLabel;
namespace charts {
class ChartView;
}
}  // namespace pennrook::ui

namespace pennrook::features::admin {

struct AdminMixPlan {
    model::admin::AdminPlanPart part;
    ui::AdaptiveColor color;
    bool operator==(const AdminMixPlan&) const = default;
};

// The plans of the paid subscribers: a ring on the chart layer (one segment per plan that has
// subscribers, clockwise from twelve o'clock) with the count in its hole, a legend row per plan
// with its count and share, and a detail line. Pointing at a segment or a row inspects its plan; a
// click on either pins it until it is clicked again. The pinned plan keeps precedence.
class AdminSubscriptionMixChart : public QWidget {
    Q_OBJECT
public:
    explicit AdminSubscriptionMixChart(QWidget* parent = nullptr);

    // The same plans again change nothing (the pin and the hover stay).
    void setPlans(const QList<AdminMixPlan>& plans);
    const QList<AdminMixPlan>& plans() const { return m_plans; }

    std::optional<QString> pinned() const;
    std::optional<QString> hovered() const;
    // A click on a plan (a segment or its row): pins it, or lets it go when it was the pinned one.
    void togglePin(const QString& name);
    // The pointer over a legend row (none: it left).
    void hoverRow(const std::optional<QString>& name);
    // While the page scrolls the hover goes and pointing is ignored (a pin stays).
    void setScrolling(bool scrolling);

    ui::charts::ChartView* ring() const { return m_ring; }
    QString centreValue() const;
    QString centreCaption() const;
    QString detailText() const;
    QWidget* legendRow(qsizetype index) const { return m_rows.value(index); }

private:
    void follow();
    std::optional<qsizetype> active() const;
    QList<model::admin::AdminPlanPart> parts() const;

    QList<AdminMixPlan> m_plans;
    ui::charts::ChartView* m_ring;
    QWidget* m_legend;
    QList<QWidget*> m_rows;
    ui::ThemedLabel* m_detail;
    bool m_scrolling = false;
};

// One payment source's revenue: its icon, its name, the amount and, under it, its share.
class AdminSourceRow : public QWidget {
    Q_OBJECT
public:
    AdminSourceRow(const QString& symbol, const QString& title, QWidget* parent = nullptr);
    void setFigures(const QString& amount, const std::optional<QString>& share);
    QString amount() const;
    std::optional<QString> share() const;

private:
    ui::ThemedLabel* m_amount;
    ui::ThemedLabel* m_share;
};

}  // namespace pennrook::features::admin
