#pragma once

#include "shared/WidgetSnapshot.h"
#include "widgets/WidgetCanvas.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QRectF>

#include <optional>

namespace pennrook::widgets {

// A day's amount turned into one of the four heat shades (0 to 3).
int heatShadeIndex(double level);

// A row of thin bars, one per day of the month, bottom-aligned; today's bar in ink, days to come as
// flat stubs.
namespace DailyBars {
struct Bar {
    QRectF rect;
    int day = 0;
    double level = 0;
};
QList<Bar> layout(const QList<double>& values, int today, QSizeF size);
void draw(WidgetCanvas& canvas, const QRectF& rect, const QList<double>& values, int today,
          const QList<ui::AdaptiveColor>& heat);
}  // namespace DailyBars

// A month as a calendar grid: weeks as columns, Monday at the top; days to come as outlines and a
// dot on today.
namespace MonthHeatmap {
struct MonthLayout {
    int days = 30;
    int leading = 0;
    int weeks = 5;
    bool operator==(const MonthLayout&) const = default;
};
MonthLayout layout(const QString& month);
QSizeF size(const MonthLayout& layout, double cell, double gap);
// The level of a day's amount against the scale: the square root of the share, at most 1.
double level(double amount, double scale);
void draw(WidgetCanvas& canvas, QPointF topLeft, const QString& month, const QList<double>& daily, double scale,
          std::optional<int> today, const QList<ui::AdaptiveColor>& heat, double cell, double gap);
}  // namespace MonthHeatmap

// Whether the spending figures belong to the entry's month.
bool isCurrentSpendingMonth(const shared::WidgetSnapshot::Spending& spending, const QDateTime& date);

// The spending widget: this month against last with daily bars (small), the month's heat map and
// top category (medium), or every month's heat map with today, the average and last month (large).
void drawSpendingWidget(WidgetCanvas& canvas, const QDateTime& date,
                        const std::optional<shared::WidgetSnapshot>& snapshot, const WidgetEnvironment& env);

}  // namespace pennrook::widgets
