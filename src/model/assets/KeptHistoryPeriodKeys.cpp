/*
 * Works out the period keys from the snapshots' dates through `historyPeriodKeys`, and does so
 * anew only when the period, the current key or the history list differs from the kept ones.
 */
#include "model/assets/KeptHistoryPeriodKeys.h"

namespace pennrook::model::assets {

const QStringList& KeptHistoryPeriodKeys::of(const QList<AssetCategorySnapshot>& history, HistoryPeriod period,
                                             const QString& currentKey)
{
    return m_kept.get(Sources{period, currentKey, {history}}, [&](const Sources&) {
        QStringList dates;
        dates.reserve(history.size());
        for (const AssetCategorySnapshot& s : history) dates.append(s.date);
        return historyPeriodKeys(dates, period, currentKey);
    });
}

}  // namespace pennrook::model::assets
