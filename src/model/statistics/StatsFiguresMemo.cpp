/*
 * Looks a period's figures up by everything they were computed from; on a miss it builds them,
 * drops the results that belong to other credit lines and stores the new ones under those same
 * sources.
 */
#include "model/statistics/StatsFiguresMemo.h"

namespace pennrook::model::statistics {

bool StatsFiguresMemo::Sources::operator==(const Sources& o) const
{
    return period.kind == o.period.kind && period.monthKeys == o.period.monthKeys &&
           period.previousMonthKeys == o.period.previousMonthKeys && period.offset == o.period.offset &&
           context.today == o.context.today && context.weekRule == o.context.weekRule &&
           context.language == o.context.language && context.renames == o.context.renames && entries == o.entries &&
           previous == o.previous && lines == o.lines;
}

StatsFigures StatsFiguresMemo::figures(const StatsPeriod& period, const StatsContext& context, Entries entries,
                                       Entries previous, QList<CreditLine> lines)
{
    // The lists move into the key first, so the build below must read them through `sources`: the
    // parameters are already emptied.
    Sources sources{period, context, {std::move(entries)}, {std::move(previous)}, {std::move(lines)}};
    if (const StatsFigures* kept = m_kept.find(sources)) return *kept;
    StatsFigures figures =
        StatsFigures::build(period, sources.entries.list, sources.previous.list, sources.lines.list, context);
    // Periods of other cards can never be found again: they go, and hold no old lines.
    m_kept.dropIf([&](const Sources& k) { return !(k.lines == sources.lines); });
    // `sources` moves only here, after the build and the drop have read it.
    return m_kept.keep(std::move(sources), std::move(figures));
}

}  // namespace pennrook::model::statistics
