#pragma once

#include "model/statistics/StatsFiguresMemo.h"

#include <QtCore/QString>

namespace pennrook::app {
class DocumentView;
}

namespace pennrook::features::statistics {

// Where the page remembers its period kind, as the kind's raw value.
inline const QString kStatsPeriodTypeKey = QStringLiteral("stats.periodType");

// The remembered kind; month when nothing or something else is stored.
model::statistics::StatsPeriodKind rememberedStatsKind();
void rememberStatsKind(model::statistics::StatsPeriodKind kind);

// The figures of the period `offset` periods of `kind` away from today's: the counted entries of it
// and of the period before come from the account's kept slices, so asking again after a repaint
// cuts nothing anew.
model::statistics::StatsFigures statisticsFigures(app::DocumentView& store, model::statistics::StatsPeriodKind kind, qint64 offset);
// The same figures, found among those `memo` keeps while everything they come from stands.
model::statistics::StatsFigures statisticsFigures(model::statistics::StatsFiguresMemo& memo, app::DocumentView& store,
                                                  model::statistics::StatsPeriodKind kind, qint64 offset);

// How many periods the period menu lists for a kind, counting back from the current one.
int statsMenuPeriodCount(model::statistics::StatsPeriodKind kind);

}  // namespace pennrook::features::statistics
