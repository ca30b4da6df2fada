#pragma once

#include "model/statistics/StatsFigures.h"

#include <QtCore/QString>

namespace pennrook::app {
class DocumentView;
}

namespace pennrook::features::statistics {

// Where the page remembers its period kind, as the kind's raw value.
inline const QString kStatsPeriodTypeKey = QStringLiteral("stats.periodType");

// The remembered kind; month when nothing or something else is stored.
model::StatsPeriodKind rememberedStatsKind();
void rememberStatsKind(model::StatsPeriodKind kind);

// The figures of the period `offset` periods of `kind` away from today's: the counted entries of it
// and of the period before come from the store's cached slices, so asking again after a repaint
// cuts nothing anew.
model::StatsFigures statisticsFigures(app::DocumentView& store, model::StatsPeriodKind kind, qint64 offset);

// How many periods the period menu lists for a kind, counting back from the current one.
int statsMenuPeriodCount(model::StatsPeriodKind kind);

}  // namespace pennrook::features::statistics
