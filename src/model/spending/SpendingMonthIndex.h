#pragma once

#include "model/spending/SpendingDisplay.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

#include <utility>

namespace pennrook::model::spending {

// Where each month's rows lie in one spending list, as runs of positions in list order. The list
// is kept newest first, so a month is nearly always one run: a slice of a month, a quarter or a
// year copies a few runs instead of reading every row of the document. Built once per list; the
// owner drops it with the list it describes.
class SpendingMonthIndex {
public:
    using Run = std::pair<qsizetype, qsizetype>;  // [first, end)

    explicit SpendingMonthIndex(const QList<SpendingDisplayEntry>& rows);

    // The runs of the rows whose month (the first 7 characters of the date, the whole date when
    // shorter) is one of `months`, in list order. A month named twice counts once.
    QList<Run> runs(const QList<QString>& months) const;
    // Rows covered by those runs.
    static qsizetype rowCount(const QList<Run>& runs);
    // Every month that holds a row, in no particular order.
    QList<QString> months() const { return m_runs.keys(); }

private:
    QHash<QString, QList<Run>> m_runs;
};

}  // namespace pennrook::model::spending
