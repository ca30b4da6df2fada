#pragma once

#include "shared/WidgetSnapshot.h"
#include "widgets/WidgetCanvas.h"
#include "widgets/WidgetColors.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtGui/QPainterPath>

#include <optional>

namespace pennrook::widgets {

// The look the user picks for each safe-to-spend widget; the medium size has one look for both.
enum class SafeToSpendStyle { accent, ring };
QString safeToSpendStyleRawValue(SafeToSpendStyle style);
std::optional<SafeToSpendStyle> safeToSpendStyleFromRawValue(const QString& raw);
// "Accent Tile", "Budget Ring".
QString safeToSpendStyleDisplayName(SafeToSpendStyle style);

// The budget's figures for the entry's day.
struct SafeToSpendFigures {
    double left = 0;        // what is left of the budget, never below 0
    double perDay = 0;      // left spread over the days from the entry's day to the period's end
    bool isLastDay = false;
    int daysLeft = 0;       // calendar days from the entry's day to the last day (0 on the last day)
    double usedFraction = 0;
};
// None when the period's end does not read or has passed.
std::optional<SafeToSpendFigures> safeToSpendFigures(const shared::WidgetSnapshot::Budget& budget,
                                                     const QDateTime& date);

enum class SpendingPace { good, warning, critical };
SpendingPace safeToSpendPace(const shared::WidgetSnapshot::Budget& budget, const QDateTime& date);
QString paceTextKey(SpendingPace pace);
const ui::AdaptiveColor& paceColor(SpendingPace pace);

// The half-ring gauge of the medium size, filled from its left end by the spent share.
namespace SpentGauge {
struct Geometry {
    QPointF center;
    double radius = 0;
};
Geometry geometry(QSizeF size);
QPainterPath arcPath(QPointF center, double radius);
void draw(WidgetCanvas& canvas, const QRectF& rect, double fraction, const QColor& color);
}  // namespace SpentGauge

// The safe-to-spend widget: the per-day allowance on an accent tile or beside a budget ring
// (small), or with the spent gauge and the days left (medium).
void drawSafeToSpendWidget(WidgetCanvas& canvas, const QDateTime& date,
                           const std::optional<shared::WidgetSnapshot>& snapshot, SafeToSpendStyle style,
                           const WidgetEnvironment& env);

}  // namespace pennrook::widgets
