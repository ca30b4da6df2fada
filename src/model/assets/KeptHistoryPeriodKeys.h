#pragma once

#include "model/assets/HistoryPeriod.h"
#include "model/document/Asset.h"
#include "model/document/KeptResults.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace pennrook::model::assets {

// The periods the assets page's controls offer for the document's category history (see
// `historyPeriodKeys`), kept while the history is the very list they were worked out from. Kept in
// the account's `KeptResultsOwner` (main thread).
class KeptHistoryPeriodKeys {
public:
    const QStringList& of(const QList<AssetCategorySnapshot>& history, HistoryPeriod period, const QString& currentKey);
    // Whether keys are kept.
    bool holds() const { return m_kept.holds(); }

private:
    struct Sources {
        HistoryPeriod period;
        QString currentKey;
        SameList<QList<AssetCategorySnapshot>> history;
        bool operator==(const Sources&) const = default;
    };
    KeptResults<Sources, QStringList> m_kept;
};

}  // namespace pennrook::model::assets
