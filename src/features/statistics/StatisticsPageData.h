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
model::statistics::StatsPeriodKind rememberedStatsKind();
void rememberStatsKind(model::statistics::StatsPeriodKind kind);

// The figures of the period `offset` periods of `kind` away from today's: the counted entries of it
// and of the period before come from the store's cached slices, so asking again after a repaint
// cuts nothing anew.
model::statistics::StatsFigures statisticsFigures(app::DocumentView& store, model::statistics::StatsPeriodKind kind, qint64 offset);

// The figures of the last few periods shown, so that stepping back to one costs no second pass over
// its tens of thousands of entries. A kept period is used again only while everything its figures
// come from is the very same: the store's slices of both periods and the credit lines (held here, so
// their storage cannot be reused by other data), today, the week rule, the language and the renames.
// A change of the records, the excluded categories or the rates hands out new slices, and one of the
// cards new lines, and so builds afresh; any other change of the document finds the kept figures.
class StatsFiguresMemo {
public:
    model::statistics::StatsFigures figures(app::DocumentView& store, model::statistics::StatsPeriodKind kind, qint64 offset);
    // How many times the figures were built rather than found.
    int builds() const { return m_builds; }
    // How many periods are kept, and letting go of them all.
    qsizetype keptPeriods() const { return m_kept.size(); }
    void clear() { m_kept.clear(); }
    // The statistics pages' own, kept between one page and the next (main thread).
    static StatsFiguresMemo& shared();

private:
    struct Kept {
        model::statistics::StatsPeriod period;
        model::statistics::StatsContext context;
        QList<model::spending::SpendingDisplayEntry> entries;
        QList<model::spending::SpendingDisplayEntry> previous;
        QList<model::CreditLine> lines;
        model::statistics::StatsFigures figures;
    };
    QList<Kept> m_kept;  // most recently used last
    int m_builds = 0;
};

// How many periods the period menu lists for a kind, counting back from the current one.
int statsMenuPeriodCount(model::statistics::StatsPeriodKind kind);

}  // namespace pennrook::features::statistics
