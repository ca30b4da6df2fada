#pragma once

#include "widgets/CardChoice.h"
#include "widgets/WidgetCanvas.h"
#include "widgets/WidgetColors.h"

namespace pennrook::widgets {

// How much of a limit is used, and how the widget shows it.
struct CardUsage {
    double fraction = 0;       // 0 to 1
    ui::AdaptiveColor color;   // green, the accent from half, red from 80 %
    QString text;              // "43% used"
};
CardUsage cardUsage(double limit, double remaining, const shared::WidgetSnapshot& snapshot);

// The remaining-limit widget: the chosen card with its meter (small), or the total with a stack of
// card faces (medium, large); a message without a snapshot or without cards.
void drawCardLimitWidget(WidgetCanvas& canvas, const CardEntry& entry, const WidgetEnvironment& env);

// Card faces laid over each other, each `step` lower, so the top strip of every card shows its name
// and its remaining limit. Returns the stack's height.
struct CardStackStyle {
    double height = 96;
    double step = 34;
    double pillSize = 10.5;
    double corner = 10;
};
double cardStackHeight(qsizetype cards, const CardStackStyle& style);
void drawCardStack(WidgetCanvas& canvas, const QRectF& rect, const QList<shared::WidgetSnapshot::Card>& cards,
                   const shared::WidgetSnapshot& snapshot, const CardStackStyle& style);

}  // namespace pennrook::widgets
