#pragma once

#include "model/admin/AdminDownloadsScope.h"
#include "model/admin/AdminRetention.h"
#include "model/admin/AdminRetentionFigures.h"
#include "ui/DesignTokens.h"
#include "ui/layout/LayoutGeometry.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtWidgets/QWidget>

#include <optional>

class QVBoxLayout;

namespace pennrook::ui {
class ThemedLabel;
}

// The retention page's cards: where the users are now (a stacked bar with its legend and readout),
// the sign-up weeks as a table, the return checkpoints, the plans, the insights and the countries.
// Every figure comes from the page's report; each row that can be inspected opens its numbers.
namespace pennrook::features::admin {

class AdminChipButton;
class ActivityBar;
class GrowthCard;

// One bucket of "Where your users are now".
struct RetentionBucket {
    QString label;
    qint64 count = 0;
    ui::AdaptiveColor color;
};

// The users by the last time they opened the product: one bar of four segments, a legend of the
// four buckets and a readout. Hovering a segment or legend entry inspects its bucket; a click pins
// it until it is clicked again or cleared.
class AdminRetentionActivityChart : public QWidget {
    Q_OBJECT
public:
    explicit AdminRetentionActivityChart(QWidget* parent = nullptr);
    // New activity figures let go of the hover and the pin; a change of `users` alone keeps them.
    void setFigures(qint64 users, const model::admin::AdminRetention::Activity& activity);
    const QList<RetentionBucket>& buckets() const { return m_buckets; }
    qint64 users() const { return m_users; }

    void togglePin(const QString& label);
    void setHover(const QString& label, bool inside);
    void clearFocus();
    const QString& pinned() const { return m_pinned; }
    // The pinned bucket, else the hovered one; empty when neither.
    QString focused() const { return m_pinned.isEmpty() ? m_hovered : m_pinned; }
    QString readoutText() const;

    // The segments across a bar `width` wide and `height` high: one per bucket with users (its
    // index in `counts`), 2 points apart, each `count / users` of the width left after the gaps.
    static QList<std::pair<int, QRectF>> segmentRects(const QList<qint64>& counts, qint64 users, double width, double height);

    QWidget* bar() const;
    QWidget* legendEntry(int bucket) const { return m_legend.value(bucket); }
    AdminChipButton* clearButton() const { return m_clear; }

Q_SIGNALS:
    void focusChanged();

private:
    void refreshFocus();
    QString m_title;
    qint64 m_users = 0;
    std::optional<model::admin::AdminRetention::Activity> m_activity;
    QList<RetentionBucket> m_buckets;
    QString m_hovered;
    QString m_pinned;
    GrowthCard* m_card;
    ActivityBar* m_bar;
    QList<QWidget*> m_legend;
    ui::ThemedLabel* m_readout;
    AdminChipButton* m_clear;
};

// "By sign-up week": a header row, one row per week (newest first) with its share bars, weeks too
// new to judge marked "New", and the "All" row of the whole report.
QWidget* retentionCohortTable(const model::admin::AdminRetention& r, const QDateTime& now, QWidget* parent);
// "Coming back over time": a row per checkpoint with its large rate, bar and counts.
void addRetentionReturnRows(const model::admin::AdminRetention& r, QVBoxLayout* into, QWidget* parent);
// "Active this week by plan": a row per plan in its tier's colour, then the trial note.
void addRetentionPlanRows(const model::admin::AdminRetention& r, QVBoxLayout* into, QWidget* parent);
// The insights with their dots, a divider between two.
void addRetentionInsightRows(const QList<model::admin::AdminInsight>& insights, QVBoxLayout* into, QWidget* parent);
// "Active this week by country": eight rows, then the rest in one row.
void addRetentionCountryRows(const model::admin::AdminCountryActivity& byCountry, QVBoxLayout* into, QWidget* parent);
// "Downloads by country" of an app without accounts: the first ten rows of the scope.
void addDownloadsCountryRows(const model::admin::AdminDownloadsScope& scope, const QString& rangeLabel, QVBoxLayout* into,
                             QWidget* parent);

}  // namespace pennrook::features::admin
