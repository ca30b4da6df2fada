#pragma once

#include "model/document/Asset.h"
#include "model/assets/PriceRecords.h"
#include "model/assets/Valuation.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>

#include <optional>

// Which stored asset values new quotes make out of date, the review list the user may dismiss
// entries from, and the change that writes new valuations into the document. Pure; any thread.
namespace pennrook::model {
struct AppData;
}

namespace pennrook::model::assets {

// The update of one asset: its valuation from the quotes and the own rates (`assetValuation`) when
// the value moved by 0.5 or more, or the stored exchange rate by more than 1e-8.
std::optional<PendingUpdate> changedValuation(const Asset& asset, const QuoteMap& quotes, const OwnRates& own, QStringView today);
// The updates of the assets, in their order.
QList<PendingUpdate> changedValuations(const QList<Asset>& assets, const QuoteMap& quotes, const OwnRates& own, QStringView today);

// What a dismissal remembers of an update: its new value and price time ("2500000.0@2025-03-10").
QString priceIgnoreToken(const Valuation& valuation);
// The review list: the updates without those whose token the user dismissed (asset id → token).
QList<PendingUpdate> pendingUpdates(const QList<Asset>& assets, const QuoteMap& quotes, const OwnRates& own, QStringView today,
                                    const QMap<QString, QString>& ignored);

// The document with each asset named in `valuations` carrying its valuation, stamped `at`; every
// other asset and field as it was. The one change every way of applying prices makes.
AppData applyValuations(const AppData& data, const QMap<QString, Valuation>& valuations, const QString& at);
// The updates' valuations by asset id; when two updates name one asset, the first wins.
QMap<QString, Valuation> valuationsById(const QList<PendingUpdate>& updates);

// The shortest text that reads back as the same double, a whole number below 1e16 with ".0".
QString defaultDoubleText(double value);

}  // namespace pennrook::model::assets
