#pragma once

// The order of the spending list, newest first, worked out on small keys rather than on the rows.
// Inside the spending model only.

#include "model/spending/SpendingRowMaker.h"

#include <vector>

namespace pennrook::model::spending {

// What ordering a row needs of its record, worked out once per record in stored order: the day and
// the creation stamp as numbers when they have the stored form (they then order as their texts do),
// and the place of the record's figures, where its texts are found when the numbers cannot decide.
// Small, so that sorting tens of thousands of them stays in the processor's nearer caches.
struct RowKey {
    // The kind of creation stamp, in the stamp's top two bits: none (or an empty one), one of the
    // stored form (yyyyMMddHHmmss below), or any other text.
    static constexpr quint64 numberStamp = quint64(1) << 62;
    static constexpr quint64 textStamp = quint64(2) << 62;

    quint64 stamp = 0;
    quint32 day = 0;  // yyyyMMdd, when `plainDay`
    quint32 row : 30 = 0;  // the place of the record's figures
    quint32 plainDay : 1 = 0;
    quint32 made : 1 = 0;  // whether the record makes a row

    quint64 stampKind() const { return stamp & (numberStamp | textStamp); }
};
static_assert(sizeof(RowKey) == 16);

using RowFigures = SpendingRowMaker::Figures;

// The order of the keys of one list, whose texts its figures lead to.
class RowOrder {
public:
    explicit RowOrder(const std::vector<RowFigures>& figures) : m_figures(figures) {}

    // Later creation stamp first; none counts as "" (so goes after every other). The texts are
    // compared only where the numbers cannot decide.
    bool stampIsLater(const RowKey& a, const RowKey& b) const
    {
        if (a.stampKind() == 0) return false;
        if (b.stampKind() == 0) return true;
        if (a.stampKind() == RowKey::numberStamp && b.stampKind() == RowKey::numberStamp && a.stamp != b.stamp)
            return a.stamp > b.stamp;
        return m_figures[a.row].createdAt()->compare(*m_figures[b.row].createdAt()) > 0;
    }

    // Later day first, then later creation stamp, as `newestFirst` has it.
    bool rowIsLater(const RowKey& a, const RowKey& b) const
    {
        if (a.plainDay && b.plainDay) {
            if (a.day != b.day) return a.day > b.day;
        } else if (const int c = m_figures[a.row].date().compare(m_figures[b.row].date()); c != 0) {
            return c > 0;
        }
        return stampIsLater(a, b);
    }

private:
    const std::vector<RowFigures>& m_figures;
};

// Sorts the keys of one list into the list's order: later day first, then later creation stamp,
// equal ones in the order they came (their records' stored order). `allPlain`: every key's day
// is of the stored form.
void sortNewestFirst(std::vector<RowKey>& keys, const RowOrder& order, bool allPlain);

}  // namespace pennrook::model::spending
