#include "model/assets/KeptDailySnapshot.h"

#include "model/assets/NetWorth.h"

namespace pennrook::model::assets {

bool KeptDailySnapshot::Sources::operator==(const Sources& other) const
{
    return day == other.day && partner == other.partner && rates == other.rates &&
           input.netWorthHistory == other.input.netWorthHistory &&
           input.assetCategoryHistory == other.input.assetCategoryHistory && sameNetWorthInputs(input, other.input);
}

AppData KeptDailySnapshot::record(const AppData& document, const QString& dayKey, std::optional<qint64> partnerId,
                                  const std::shared_ptr<const pennrook::currency::FxRates>& rates)
{
    // On a hit the entries stand for this document as well; the next commit is compared with it,
    // the one it follows, whose lists it shares.
    Sources sources{document, dayKey, partnerId, rates};
    if (const Histories* kept = m_recorded.findAndTake(std::move(sources)))
        return document.withNetWorthHistory(kept->netWorth).withAssetCategoryHistory(kept->categories);
    AppData output = recordingNetWorthSnapshot(document, dayKey, partnerId, *rates);
    // Histories that come out as they went in keep their storage, so that the next commit's are the
    // same as these at a glance.
    if (output.netWorthHistory == document.netWorthHistory) output = output.withNetWorthHistory(document.netWorthHistory);
    if (output.assetCategoryHistory == document.assetCategoryHistory)
        output = output.withAssetCategoryHistory(document.assetCategoryHistory);
    m_recorded.keep(std::move(sources), Histories{output.netWorthHistory, output.assetCategoryHistory});
    return output;
}

}  // namespace pennrook::model::assets
