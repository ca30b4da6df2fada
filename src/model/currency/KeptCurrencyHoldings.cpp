#include "model/currency/KeptCurrencyHoldings.h"

#include "model/currency/CurrencyHoldings.h"
#include "model/document/AppData.h"

namespace pennrook::model::currency {

const HeldCurrencies& KeptCurrencyHoldings::of(const std::optional<AppData>& document, const Rates& rates,
                                               const QString& displayCode)
{
    Sources sources{rates, displayCode, document.has_value(), {}, {}};
    if (document) {
        sources.lines.list = document->creditLines;
        sources.assets.list = document->assets;
    }
    return m_kept.get(std::move(sources), [&](const Sources&) {
        // The wallets' balances in the main currency only count toward the totals, listed with two
        // currencies or more.
        const WalletHoldings wallets = walletHoldings(document, *rates);
        HeldCurrencies holdings;
        holdings.heldCount = heldCurrencyCount(document, wallets, displayCode);
        if (holdings.heldCount >= 2) holdings.totals = holdingTotals(document, wallets, *rates, displayCode);
        return holdings;
    });
}

}  // namespace pennrook::model::currency
