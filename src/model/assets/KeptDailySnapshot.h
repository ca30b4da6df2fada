#pragma once

#include "model/document/AppData.h"
#include "model/document/KeptResults.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <memory>
#include <optional>

namespace pennrook::currency {
struct FxRates;
}

namespace pennrook::model::assets {

// Today's net-worth and asset-category entries recorded into one commit's document after another
// (see `recordingNetWorthSnapshot`): when a commit's document holds the same histories as the one
// recorded before, and the same of everything the entries are made from (on the same day, for the
// same partner, at the same rates), the entries recorded then stand and nothing is made again.
// One thread at a time (the store's writer).
class KeptDailySnapshot {
public:
    AppData record(const AppData& document, const QString& dayKey, std::optional<qint64> partnerId,
                   const std::shared_ptr<const pennrook::currency::FxRates>& rates);

    // How many times the entries were recorded anew.
    int builds() const { return m_recorded.builds(); }

private:
    struct Sources {
        AppData input;  // the document last recorded into (it shares its lists with the next edit)
        QString day;
        std::optional<qint64> partner;
        std::shared_ptr<const pennrook::currency::FxRates> rates;
        bool operator==(const Sources& other) const;
    };
    struct Histories {
        QList<NetWorthSnapshot> netWorth;
        QList<AssetCategorySnapshot> categories;
    };
    KeptResults<Sources, Histories> m_recorded;
};

}  // namespace pennrook::model::assets
