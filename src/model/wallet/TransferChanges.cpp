/*
 * Turns a transfer request into two transactions of opposite sign, then puts them on a copy of the
 * document. prepareTransfer checks the request, converts both sides to the base currency and
 * writes the descriptions; applyingTransfer takes that result and changes both lines or neither.
 * Each step looks the lines up for itself, so a line removed between the two calls is noticed. The
 * document passed in stays as it was.
 */
#include "model/wallet/TransferChanges.h"

#include "model/document/CreditLineOperations.h"
#include "model/document/AppData.h"
#include "locale/Localize.h"

#include <cmath>

namespace pennrook::model::wallet {

namespace {

const CreditLine* findTransferLine(const AppData& data, const QString& lineId)
{
    for (const CreditLine& l : data.creditLines)
        if (l.id == lineId) return &l;
    return nullptr;
}

// A side's amount in the base currency: at the rate of the day, else (for the display currency) at
// the display rate, as typed display money is read; nothing when no rate is known or beyond 1e15.
std::optional<double> toBase(double x, const QString& code, const QString& day, const pennrook::currency::FxRates& rates,
                             const pennrook::currency::MoneyDisplay& display)
{
    // The two rates run in opposite directions: this one is base units per unit of the currency,
    // display.rate is display units per base unit. With a day rate of 16000, 100 becomes 1600000;
    // with a display rate of 0.0000625, 100 / 0.0000625 gives the same.
    if (const auto rate = rates.rate(code, day); rate && *rate > 0) return x * *rate;
    if (code != display.code.toUpper()) return std::nullopt;
    const double base = x / display.rate;
    if (std::isnan(base) || std::fabs(base) > 1e15) return std::nullopt;
    return base;
}

}  // namespace

std::expected<PreparedTransfer, TransferRefusal> prepareTransfer(const AppData& data, const TransferRequest& request,
                                                                 const pennrook::currency::FxRates& rates,
                                                                 const pennrook::currency::MoneyDisplay& display)
{
    // Negated comparisons refuse NaN as well, since NaN > 0 is false.
    if (!(request.amount > 0) || !(request.received > 0)) return std::unexpected(TransferRefusal::notPositive);
    if (request.fromId == request.toId) return std::unexpected(TransferRefusal::sameLine);
    const CreditLine* from = findTransferLine(data, request.fromId);
    const CreditLine* to = findTransferLine(data, request.toId);
    if (!from || !to) return std::unexpected(TransferRefusal::unknownLine);

    // Codes are brought to upper case so that toBase and the sameCurrency test treat "usd" and
    // "USD" as one currency.
    const QString displayCode = display.code.toUpper();
    const QString fromCode = from->currency ? from->currency->toUpper() : displayCode;
    const QString toCode = to->currency ? to->currency->toUpper() : displayCode;

    // The source line pays the fee on top: amount 100 and fee 2 give 102 here, and adminFee below
    // records the 2 as a part of that 102, not as an addition to it.
    const double sent = request.amount + request.fee;
    const auto outgoingBase = toBase(sent, fromCode, request.day, rates, display);
    const auto incomingBase = toBase(request.received, toCode, request.day, rates, display);
    std::optional<double> feeBase;
    if (request.fee > 0) feeBase = toBase(request.fee, fromCode, request.day, rates, display);
    if (!outgoingBase || !incomingBase || (request.fee > 0 && !feeBase))
        return std::unexpected(TransferRefusal::noRate);

    const QString fromName = displayName(*from);
    const QString toName = displayName(*to);
    const bool sameCurrency = fromCode == toCode;

    PreparedTransfer out{request.fromId, request.toId, {}, {}};
    Transaction& o = out.outgoing;
    o.id = request.outgoingId;
    o.date = request.day;
    o.createdAt = request.createdAt;
    o.amount = *outgoingBase;
    if (request.fee > 0) o.adminFee = *feeBase;
    if (from->currency) o.currencyAmount = sent;
    // The same-currency texts are written in English in every language, as they always were.
    o.description = sameCurrency ? QStringLiteral("Transfer to ") + toName
                                 : locale::localize(u"cards.exchangeToDescription", {{u"name", toName}});

    Transaction& i = out.incoming;
    i.id = request.incomingId;
    i.date = request.day;
    i.createdAt = request.createdAt;
    // Negative, against the positive outgoing side: 90 received at a rate of 2 is stored as -180,
    // with -90 as currencyAmount when the line has its own currency.
    i.amount = -*incomingBase;
    if (to->currency) i.currencyAmount = -request.received;
    // Tested before the currencies, so a cash wallet gets the top-up text even when both lines
    // share one.
    if (isCashWallet(*to))
        i.description = locale::localize(u"cards.topUpFromDescription", {{u"name", fromName}});
    else if (sameCurrency)
        i.description = QStringLiteral("Transfer from ") + fromName;
    else
        i.description = locale::localize(u"cards.exchangeFromDescription", {{u"name", fromName}});
    return out;
}

std::optional<AppData> applyingTransfer(const AppData& data, const PreparedTransfer& transfer,
                                        const pennrook::currency::FxRates& rates)
{
    if (!findTransferLine(data, transfer.fromId) || !findTransferLine(data, transfer.toId)) return std::nullopt;
    QList<CreditLine> lines = data.creditLines;
    // Both branches are reached only because the ids differ, which prepareTransfer ensures; with
    // equal ids the incoming transaction would be skipped.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const CreditLine& line = data.creditLines[i];
        if (line.id == transfer.fromId)
            lines[i] = addingTransaction(line, transfer.outgoing, rates);
        else if (line.id == transfer.toId)
            lines[i] = addingTransaction(line, transfer.incoming, rates);
    }
    return data.withCreditLines(std::move(lines));
}

}  // namespace pennrook::model::wallet
