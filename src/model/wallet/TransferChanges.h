#pragma once

#include "model/document/AppDataFwd.h"
#include "model/document/Transaction.h"

#include "currency/FxRates.h"
#include "currency/MoneyText.h"

#include <QtCore/QString>

#include <expected>
#include <optional>

namespace pennrook::model::wallet {

// Money moved from one card line to another in one change: a transfer between debit cards, a top-up
// of a cash wallet, or an exchange between lines in different currencies. The source line gets the
// outgoing transaction (amount sent plus fee), the destination the incoming one (minus the amount
// received); neither carries a category, so the move counts neither as spending nor as income.

// What the transfer sheet gives, with the values fixed when the operation starts.
struct TransferRequest {
    QString fromId;
    QString toId;
    QString day;        // "yyyy-MM-dd" of the chosen date
    QString createdAt;  // creation stamp of both transactions
    QString outgoingId;
    QString incomingId;
    double amount = 0;    // sent, in the source line's currency
    double fee = 0;       // in the source line's currency
    double received = 0;  // in the destination line's currency
};

struct PreparedTransfer {
    QString fromId;
    QString toId;
    Transaction outgoing;
    Transaction incoming;
};

enum class TransferRefusal {
    notPositive,  // amount or received not above 0
    sameLine,
    unknownLine,
    // A side's currency has no known rate: storing the typed number as rupiah would be wrong by the
    // whole rate (100 USD is not IDR 100), so nothing is stored.
    noRate,
};

// Builds both transactions from the document as it is now, the exchange rates and the display
// currency (a line without a currency of its own counts in the display currency).
std::expected<PreparedTransfer, TransferRefusal> prepareTransfer(const AppData& data, const TransferRequest& request,
                                                                 const pennrook::currency::FxRates& rates,
                                                                 const pennrook::currency::MoneyDisplay& display);

// Puts both transactions first on their lines, each with its amount in the line's own currency.
// Nothing (refused) when either line is no longer in the document: half a transfer would create or
// destroy money.
std::optional<AppData> applyingTransfer(const AppData& data, const PreparedTransfer& transfer,
                                        const pennrook::currency::FxRates& rates);

}  // namespace pennrook::model::wallet
