#pragma once

#include "model/document/AppDataFwd.h"
#include "model/document/CreditLine.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <optional>
#include <utility>

namespace pennrook::currency {
struct FxRates;
}

namespace pennrook::model::assets {

// Net worth over the whole document, and its two histories of dated figures.
//
// Net worth = assets (holdings plus wallet balances) - (card debt + mortgage debt + installment
// debt), all in the base currency. The data store records today's own figures into the histories
// on every changed document; the net-worth page, the assets page and the widget export read a
// month's or a year's figure back by date prefix.

// The fixed asset categories that count as liquid.
const QSet<QString>& liquidAssetCategories();

// A wallet line's balance: its opening amount at today's rate minus its transactions at today's
// rate; may be negative.
double walletBalance(const CreditLine& line, const pennrook::currency::FxRates& rates);
double walletBalanceTotal(const AppData& data, const pennrook::currency::FxRates& rates);
double assetTotal(const AppData& data, const pennrook::currency::FxRates& rates);
double liquidTotal(const AppData& data, const pennrook::currency::FxRates& rates);
double nonLiquidAssetTotal(const AppData& data);
// The used limit of every credit line, one line per shared limit group (its used limit covers the
// group).
double cardDebt(const AppData& data, const pennrook::currency::FxRates& rates);
double mortgageDebt(const AppData& data);
// Installment plans not charged to a credit line (those are in the line's used limit).
double installmentDebt(const AppData& data);
double netWorth(const AppData& data, const pennrook::currency::FxRates& rates);

// The sums net worth is made of, each worked out once: the wallets and the cards go through all of
// their transactions, so a page that shows both the figure and its class totals reads them once.
// The figures are the very ones the functions above give.
struct NetWorthParts {
    double holdings = 0;         // every holding
    double liquidHoldings = 0;   // holdings of the liquid categories
    double otherHoldings = 0;    // every other holding
    double wallets = 0;          // `walletBalanceTotal`
    double cards = 0;            // `cardDebt`
    double mortgages = 0;        // `mortgageDebt`
    double installments = 0;     // `installmentDebt`
    // Each wallet's `walletBalance`, by the line's id: the liquid class lists them.
    QHash<QString, double> walletBalances;

    double liquid() const { return liquidHoldings + wallets; }  // `liquidTotal`
    double debt() const { return cards + mortgages + installments; }
    double netWorth() const { return (holdings + wallets) - debt(); }  // `netWorth`
};
NetWorthParts netWorthParts(const AppData& data, const pennrook::currency::FxRates& rates);

// Records today's own net worth and asset-category totals (replacing today's earlier own entries)
// and keeps both histories compact: see `compactingHistories`.
AppData recordingNetWorthSnapshot(const AppData& data, const QString& todayKey, std::optional<qint64> partnerAccountId,
                                  const pennrook::currency::FxRates& rates);

// Whether `a` and `b` hold the same of everything `recordingNetWorthSnapshot` reads from a document
// (its histories aside): the assets, mortgages and installments, and the card lines, of whose
// transactions only the amounts, the amounts in the card's currency and the dates count. Cheap
// where the two share storage, as a document and its edit do.
bool sameNetWorthInputs(const AppData& a, const AppData& b);

// The histories get one entry (or one row per category) a day, forever; a list may hold at most
// 20,000 elements before the document fails validation. This keeps them compact without changing
// any figure read back from them (readers only ask for whole months and years, and take each
// owner's latest day in the period):
// - days of the month of `todayKey` (and later) stay as they are;
// - in each earlier month, each owner keeps only its latest day (net worth: the entry that a
//   reader would take; categories: every row of that day except rows of 0, of which one stays
//   when the day has nothing else, so the day and its totals still read back);
// - entries owned by the household partner are the partner's to keep and stay untouched.
// A user recording daily keeps about 12 entries a year in each history (times the categories
// held, for the category history): decades stay far below the limit.
AppData compactingHistories(const AppData& data, const QString& todayKey, std::optional<qint64> partnerAccountId);

// The net worth of a period ("yyyy-MM" or "yyyy"): each owner's latest entry in it, summed; absent
// without entries.
std::optional<double> netWorthForPeriod(const AppData& data, const QString& prefix);
// The same for many periods at once, in the order asked, reading the history once (a history of
// daily entries over years has thousands).
QList<std::optional<double>> netWorthForPeriods(const AppData& data, const QStringList& prefixes);
// The asset-category totals of a period, largest first; absent without entries.
std::optional<QList<std::pair<QString, double>>> assetCategoryBreakdown(const AppData& data, const QString& prefix);

}  // namespace pennrook::model::assets
