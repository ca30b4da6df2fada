#pragma once

#include "model/document/Asset.h"
#include "model/calendar/Clock.h"
#include "model/assets/PriceRecords.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

// What a holding is worth from the cached quotes, by the kind of its instrument: market quotes
// times exchange rates, a hand-typed fund price, a bond's accrued coupon or a deposit's simple
// interest. Pure; any thread.
namespace pennrook::model::assets {

// Today's day key in the clock's calendar.
QString pricingTodayKey(const calendar::Clock& clock = calendar::Clock::system());
// Whole days from one day key to another (negative backwards); 0 when either does not read.
qint64 daysBetweenKeys(QStringView from, QStringView to);
// A day key moved by whole months, the day clamped to the month's length ("2024-01-31" + 1 is
// "2024-02-29"); the key unchanged when it does not read.
QString addMonthsToKey(QStringView key, int months);

// Principal plus the coupon accrued in the current coupon period (none at or after maturity).
double bondValue(const AssetInstrument& instrument, QStringView today, double principal);
// Principal plus simple interest over actual days / 365 up to today or maturity.
double depositValue(const AssetInstrument& instrument, QStringView today, double principal);

// The user's own rates: IDR per one unit of an upper-case code, as the document keeps them
// (`currencyRates`) and the shared rates hold them (`FxRates::own`). One rate per currency at a
// time: where the user set one, it is the currency's rate for valuing a holding, converting a price
// and printing a figure alike, and the quotes' "fx:" price stands in only where none is set. A
// caller that asks for the market's own word (the daily rate shown beside the user's) passes none.
using OwnRates = QHash<QString, double>;
// The own rates a document keeps (none without any).
OwnRates ownRatesOf(const std::optional<QMap<QString, double>>& currencyRates);

// A rate taken from the own rates or the quotes, with whether a stale quote is behind it.
struct QuoteRate {
    double rate = 0;
    bool stale = false;
    bool operator==(const QuoteRate&) const = default;
};
// IDR per unit of a currency: 1 for exactly "IDR"; its usable own rate; else the "fx:" quote's
// usable price.
std::optional<QuoteRate> rateToIDR(const QString& code, const QuoteMap& quotes, const OwnRates& own);
// Units of `to` per unit of `from` (both upper-cased; equal codes give 1 without any rate).
std::optional<QuoteRate> quoteFxRate(const QString& from, const QString& to, const QuoteMap& quotes, const OwnRates& own);

// The asset's value in `target` from the quotes, its currencies taken at `own` where set (a holding
// of a currency with an own rate needs no quote at all); nothing for an asset that is not
// automatically priced, has no instrument, or lacks a usable quote or exchange rate.
std::optional<Valuation> assetValuation(const Asset& asset, const QuoteMap& quotes, const OwnRates& own, QStringView today,
                                        const QString& target);

// The symbols a full refresh asks for, in the order the assets first need them.
QStringList refreshSymbols(const QList<Asset>& assets, const QString& target);
// The "fx:" keys the cached quotes' own currencies need and the cache lacks, sorted.
QStringList missingFxSymbols(const QuoteMap& quotes, const QString& target);

// A value rounded for `target`: whole units for IDR, hundredths otherwise; halves away from zero.
double roundedForCurrency(double value, const QString& target);

}  // namespace pennrook::model::assets
