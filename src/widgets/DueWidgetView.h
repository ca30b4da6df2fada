#pragma once

#include "shared/WidgetSnapshot.h"
#include "widgets/WidgetCanvas.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>

#include <optional>

namespace pennrook::widgets {

// A due still to pay, with the days until it falls due counted from the entry's day.
struct UpcomingDue {
    shared::WidgetSnapshot::Due due;
    int days = 0;
};
// The snapshot's dues in its order, without those whose day does not read; one whose day has passed
// is overdue (negative days): the application writes a due down until it is paid.
QList<UpcomingDue> upcomingDues(const shared::WidgetSnapshot& snapshot, const QDateTime& date);

// The next-due widget: the next due on its own face (small) or the next three as a stack of cards
// (medium); a message without a snapshot or with nothing due.
void drawDueWidget(WidgetCanvas& canvas, const QDateTime& date, const std::optional<shared::WidgetSnapshot>& snapshot,
                   const WidgetEnvironment& env);

// The picture of a due: its brand's logo when one can be read, else its symbol, else its initial.
void drawDueTile(WidgetCanvas& canvas, QPointF topLeft, const shared::WidgetSnapshot::Due& due, double size);

}  // namespace pennrook::widgets
