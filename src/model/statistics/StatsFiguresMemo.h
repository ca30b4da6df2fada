#pragma once

#include "model/document/KeptResults.h"
#include "model/statistics/StatsFigures.h"

namespace pennrook::model::statistics {

// The figures of the last few periods shown, so that stepping back to one costs no second pass over
// its tens of thousands of entries. A kept period is used again only while everything its figures
// come from is the very same: the store's slices of both periods and the credit lines (held here, so
// their storage cannot be reused by other data), today, the week rule, the language and the renames.
// A change of the records, the excluded categories or the rates hands out new slices, and one of the
// cards new lines, and so builds afresh; any other change of the document finds the kept figures.
// The statistics pages' are kept in the account's `KeptResultsOwner` (main thread).
class StatsFiguresMemo {
public:
    using Entries = QList<spending::SpendingDisplayEntry>;
    // A switch back and forth, and a step or two further, stay among the kept periods.
    static constexpr qsizetype kPeriods = 4;

    // `StatsFigures::build` of the same, or the figures kept for it.
    StatsFigures figures(const StatsPeriod& period, const StatsContext& context, Entries entries, Entries previous,
                         QList<CreditLine> lines);
    // How many times the figures were built rather than found.
    int builds() const { return m_kept.builds(); }
    // How many periods are kept.
    qsizetype keptPeriods() const { return m_kept.size(); }

private:
    struct Sources {
        StatsPeriod period;
        StatsContext context;
        SameList<Entries> entries;
        SameList<Entries> previous;
        SameList<QList<CreditLine>> lines;
        bool operator==(const Sources& other) const;
    };
    KeptResults<Sources, StatsFigures> m_kept{kPeriods};
};

}  // namespace pennrook::model::statistics
