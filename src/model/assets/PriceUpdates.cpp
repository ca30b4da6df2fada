/*
 * Finds the holdings whose stored value no longer matches current prices and writes new valuations
 * back. Each asset is valued anew and compared with what it stores, and an update is dropped when
 * its token equals the one kept for that asset in the ignored map. The resulting list can be
 * turned into a map by asset id, from which applyValuations builds new document data, leaving its
 * input as it was.
 */
#include "model/assets/PriceUpdates.h"

#include "locale/BaseCurrency.h"
#include "model/assets/Valuation.h"
#include "model/document/AppData.h"

#include <charconv>
#include <cmath>

namespace pennrook::model::assets {

std::optional<PendingUpdate> changedValuation(const Asset& asset, const QuoteMap& quotes, const OwnRates& own, QStringView today)
{
    const auto v = assetValuation(asset, quotes, own, today, locale::baseCurrencyCode());
    if (!v) return std::nullopt;
    const bool rateChanged = asset.fxRate && std::fabs(*asset.fxRate - v->fxRate) > 1e-8;
    // Value differences under 0.5 are passed over: 100000 against 100000.4 is no update. A moved
    // exchange rate counts even then, but only for an asset that already stores a rate.
    if (std::fabs(v->value - asset.value) >= 0.5 || rateChanged) return PendingUpdate{asset, *v, asset.value};
    return std::nullopt;
}

QList<PendingUpdate> changedValuations(const QList<Asset>& assets, const QuoteMap& quotes, const OwnRates& own, QStringView today)
{
    QList<PendingUpdate> out;
    for (const Asset& a : assets)
        if (auto u = changedValuation(a, quotes, own, today)) out.append(std::move(*u));
    return out;
}

// Whole numbers below 1e16 keep one decimal, 1500 as "1500.0"; other finite values take the
// shortest digits that read back as the same double. Tokens are compared as text, so a change of
// this form would make ignored updates show again.
QString defaultDoubleText(double value)
{
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e16)
        return QString::number(qint64(value)) + QStringLiteral(".0");
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

QString priceIgnoreToken(const Valuation& valuation)
{
    return defaultDoubleText(valuation.value) + u'@' + valuation.priceAt.value_or(QString());
}

QList<PendingUpdate> pendingUpdates(const QList<Asset>& assets, const QuoteMap& quotes, const OwnRates& own, QStringView today,
                                    const QMap<QString, QString>& ignored)
{
    // One list, filled as the updates are found: each update holds a copy of its asset, and a
    // second list would move every one of them again.
    QList<PendingUpdate> out;
    for (const Asset& a : assets) {
        auto update = changedValuation(a, quotes, own, today);
        if (!update) continue;
        const auto it = ignored.constFind(a.id);
        // The token holds both value and price time, so a change in either brings the update back.
        if (it != ignored.cend() && *it == priceIgnoreToken(update->valuation)) continue;
        out.append(std::move(*update));
    }
    return out;
}

QMap<QString, Valuation> valuationsById(const QList<PendingUpdate>& updates)
{
    QMap<QString, Valuation> byId;
    // The first update of an asset wins when its id comes twice.
    for (const PendingUpdate& u : updates)
        if (!byId.contains(u.asset.id)) byId.insert(u.asset.id, u.valuation);
    return byId;
}

AppData applyValuations(const AppData& data, const QMap<QString, Valuation>& valuations, const QString& at)
{
    QList<Asset> assets = data.assets;
    bool changed = false;
    for (Asset& a : assets) {
        const auto it = valuations.constFind(a.id);
        if (it == valuations.cend()) continue;
        a = applyingValuation(*it, a, at);
        changed = true;
    }
    return changed ? data.withAssets(std::move(assets)) : data;
}

}  // namespace pennrook::model::assets
