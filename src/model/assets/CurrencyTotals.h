#pragma once

#include "model/document/Asset.h"
#include "model/assets/PriceRecords.h"

#include <QtCore/QList>
#include <QtCore/QString>

namespace pennrook::model::assets {

// The holdings per currency. The main currency's row always exists and counts in base amounts;
// `extra` rows (wallet lines in other currencies) and the assets add to the row of their effective
// currency: the main one for an asset priced in the main currency, or in IDR unless it is a
// currency holding; its price currency otherwise. Rows other than the main one that hold nothing
// are dropped. Order: main first, then larger value first, equal values by code.
QList<CurrencyTotal> currencyTotals(const QList<Asset>& assets, const QList<CurrencyTotal>& extra, const QString& mainCode,
                                    double mainAmount);

// The currency an asset counts in on the holdings views (see above).
QString effectiveCurrency(const Asset& asset, const QString& mainCode);

}  // namespace pennrook::model::assets
