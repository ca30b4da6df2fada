#pragma once

#include "currency/FxRates.h"
#include "model/document/CreditLine.h"
#include "model/cards/WalletOrder.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace pennrook::model::cards {

// One currency's share of a debit page's balance.
struct WalletCurrencyPart {
    QString code;
    QString shown;               // in its own currency (in the main one when no rate is known)
    std::optional<QString> main;  // in the main currency; none for the main currency's own part
    double value = 0;            // base currency
    bool operator==(const WalletCurrencyPart&) const = default;
};

// What the stats tile and the grid statistics show for a page's lines: a combined limit with its
// used part (credit, and other cards that are not all cash), or a combined balance with this
// month's use and, over several currencies, the split per currency. Base-currency amounts.
struct WalletSummaryFigures {
    QString totalLabel;
    double total = 0;
    double used = 0;
    double remaining = 0;
    std::optional<double> cash;
    QList<WalletCurrencyPart> parts;
    bool operator==(const WalletSummaryFigures&) const = default;

    // Lines of one shared limit group count once, through the first of them in `lines`.
    static WalletSummaryFigures compute(WalletKind kind, const QList<CreditLine>& lines, const FigureMap& byID,
                                        const pennrook::currency::FxRates& rates, const QString& displayCode);
    static double cashTotal(const QList<CreditLine>& cashWallets, const pennrook::currency::FxRates& rates);
    // The main currency's part first, then by base amount, larger first, then by code. Empty for a
    // single currency.
    static QList<WalletCurrencyPart> currencyParts(const QList<CreditLine>& lines, const FigureMap& byID,
                                                   const pennrook::currency::FxRates& rates, const QString& displayCode);
};

// A line's balance valued at today's rates: its limit less its transactions.
double balanceToday(const CreditLine& line, const pennrook::currency::FxRates& rates);

// The whole percentage of `used` against `total` (0 without a positive total or use), capped at
// 100, halves away from zero; and the tone of the pill that shows it.
enum class UsageTone { green, accent, red };
int walletPercentUsed(double total, double used);
UsageTone usageTone(double total, double used);

}  // namespace pennrook::model::cards
