#pragma once

#include "model/document/AppDataFwd.h"
#include "model/document/CreditLine.h"
#include "model/assets/PriceRecords.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <optional>

namespace pennrook::currency {
struct FxRates;
}

// The figures of the currency holdings: what the user holds in each currency, each currency's
// card (colour, items, rate line, whether an own rate can be set), the change through rate moves
// since the start of the month or year, and one currency's detail. Pure; computed afresh from the
// document and one copy of the shared rates each time a view draws.
namespace pennrook::model::currency {

enum class HoldingsHistoryPeriod { monthly, yearly };

// The document's debit lines (cash wallets included), in document order.
QList<CreditLine> debitLines(const std::optional<AppData>& document);
// Those of them kept in `code` (a line without a currency never matches).
QList<CreditLine> debitLinesIn(const std::optional<AppData>& document, const QString& code);

// The document's debit lines and the totals of those kept in another currency than the rates'
// main one, worked out once for a view that asks both how many currencies are held and their
// totals (each line's balance sums its whole history).
struct WalletHoldings {
    QList<CreditLine> lines;
    QList<assets::CurrencyTotal> foreign;
};
WalletHoldings walletHoldings(const std::optional<AppData>& document, const pennrook::currency::FxRates& rates);

// One total per currency held: the main currency first (always there), then by value.
QList<assets::CurrencyTotal> holdingTotals(const std::optional<AppData>& document,
                                                 const pennrook::currency::FxRates& rates, const QString& mainCode);
// The same from wallets already worked out with the same document and rates.
QList<assets::CurrencyTotal> holdingTotals(const std::optional<AppData>& document, const WalletHoldings& wallets,
                                           const pennrook::currency::FxRates& rates, const QString& mainCode);
// How many totals `holdingTotals` lists, without working out the main currency's wallet balance
// (its total is listed whatever it comes to).
qsizetype heldCurrencyCount(const std::optional<AppData>& document, const pennrook::currency::FxRates& rates,
                            const QString& mainCode);
// The same from wallets already worked out with the same document and rates.
qsizetype heldCurrencyCount(const std::optional<AppData>& document, const WalletHoldings& wallets, const QString& mainCode);
// The sum of the totals' values, a value not above zero counting as 0.
double grandTotal(const QList<assets::CurrencyTotal>& totals);
// "0%" for a total that is not positive; "12%" from 1% on; "0.4%" below it.
QString holdingSharePercentText(double part, double total);

// One "#RRGGBB" per code: the main currency's own green; the others the palette colour of their
// place among the offered currencies (without the main one), then among the held ones.
QStringList cardColorHexes(const QStringList& codes, const QString& mainCode, const QStringList& available);
inline const QString kMainCardHex = QStringLiteral("#2B5B4A");

// An item of the main currency's card: a name and a base value.
struct HoldingItem {
    QString name;
    double value = 0;
    bool operator==(const HoldingItem&) const = default;
};
// The three largest items held in `code` (assets first, then wallet lines, stable by value).
QList<HoldingItem> mainCardItems(const std::optional<AppData>& document, const pennrook::currency::FxRates& rates,
                                 const QString& code, const QString& displayCode, int count = 3);

// The current rate of `code` against the main currency of the rates, the more valuable currency
// first ("$1 = Rp16,000", "$1 = ¥152.38"). Nothing without a rate for either; empty when a rate is
// not above zero.
std::optional<QString> cardRateText(const QString& code, const pennrook::currency::FxRates& rates);
// Whether the document holds an own rate for `code`.
bool hasOwnRate(const std::optional<AppData>& document, const QString& code);
// Whether the user may set an own rate for `code`: not for IDR, and only for a currency held in a
// wallet or as a currency holding.
bool canChangeRate(const std::optional<AppData>& document, const QString& code, const QString& displayCode);

// The first day of the current month or year for a day key ("2026-03-15" → "2026-03-01" or
// "2026-01-01").
QString periodStartDay(HoldingsHistoryPeriod period, const QString& today);

// How a rate change is shown.
enum class ChangeTone { positive, negative, flat };
struct RateChange {
    double change = 0;  // in units of the rates' main currency
    QString pillText;   // "+" and the money text for a gain
    ChangeTone tone = ChangeTone::flat;
    bool arrow = false;  // up for positive, down for negative
    bool operator==(const RateChange&) const = default;
};
// What the holdings in other currencies gained or lost through rate moves since `startDay`, or
// nothing when it cannot be worked out. `format` writes an amount of the main currency.
std::optional<RateChange> rateChange(const QList<assets::CurrencyTotal>& totals,
                                     const pennrook::currency::FxRates& rates, const QString& startDay,
                                     const std::function<QString(double)>& format);
// The pill of a change already known (the sign rules alone).
RateChange rateChangePill(double change, const QString& moneyText);

// ---- One currency's detail ---------------------------------------------------------------------

struct DetailLine {
    CreditLine line;
    double balanceBase = 0;
    double balanceNative = 0;
};
struct DetailAsset {
    Asset asset;
    std::optional<double> native;
};
struct CurrencyDetail {
    bool isMain = false;
    QList<DetailLine> lines;
    QList<DetailAsset> assets;  // largest value first, stable
    double baseTotal = 0;
    double nativeTotal = 0;
};
CurrencyDetail currencyDetail(const std::optional<AppData>& document, const pennrook::currency::FxRates& rates,
                              const QString& code, const QString& displayCode);

}  // namespace pennrook::model::currency
