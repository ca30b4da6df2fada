/*
 * Works out what the edit sheet shows and saves for a plain transfer. Field text is read back
 * against the stored figure and the text it opened with; the readings feed both the typed values
 * and the messages that explain a refusal. editedTransfer then builds the replacement, keeping the
 * direction of the opened transaction whatever was typed. The sheet works with unsigned amounts,
 * and the sign returns only in that last step.
 */
#include "model/assets/PlainTransferEdit.h"

#include "currency/FxRates.h"
#include "currency/MoneyText.h"
#include "currency/TypedMoney.h"
#include "locale/Localize.h"
#include "locale/NumberText.h"
#include "model/document/CreditLineOperations.h"

#include <algorithm>
#include <cmath>

namespace pennrook::model::assets {

bool movesIntoAsset(const Transaction& opened) { return opened.amount > 0; }

double storedTransferFee(const Transaction& opened) { return opened.adminFee && *opened.adminFee >= 0 ? *opened.adminFee : 0; }

double movedTransferAmount(const Transaction& opened) { return std::abs(opened.amount - storedTransferFee(opened)); }

// Takes the transfer's effect back out of the present value: a holding at 60 after a transfer of
// -40 had 60 - (-40) = 100, so up to 100 may be typed.
double assetRoom(const Transaction& opened, const Asset& asset) { return asset.value - (opened.amount - storedTransferFee(opened)); }

bool canSavePlainTransfer(const Transaction& opened, const Asset& asset, std::optional<double> typedAmount)
{
    // Written as a negated comparison so that NaN is refused along with zero and negative amounts.
    if (!typedAmount || !(*typedAmount > 0)) return false;
    return opened.amount >= 0 || *typedAmount <= assetRoom(opened, asset);
}

namespace {

using Reading = std::expected<double, locale::AmountIssue>;

locale::AmountRule amountRule(const pennrook::currency::MoneyDisplay& display) { return locale::AmountRule::positive(pennrook::currency::moneyRule(display.code).decimals); }

locale::AmountRule feeRule(const pennrook::currency::MoneyDisplay& display) { return pennrook::currency::moneyRule(display.code); }

Reading amountReading(const Transaction& opened, const QString& text, const pennrook::currency::MoneyDisplay& display)
{
    const double stored = movedTransferAmount(opened);
    // The opening text is rebuilt with the same function that filled the field, so an untouched
    // field can be recognised and give the stored amount rather than one re-read from formatted
    // text. Changing how the field is filled without changing this would break that match.
    return pennrook::currency::readSeededMoney(text, stored, transferFieldText(stored, display), display, amountRule(display));
}

Reading feeReading(const Transaction& opened, const QString& text, const pennrook::currency::MoneyDisplay& display)
{
    const double stored = storedTransferFee(opened);
    return pennrook::currency::readSeededMoney(text, stored, transferFieldText(stored, display), display, feeRule(display));
}

}  // namespace

QString transferFieldText(double base, const pennrook::currency::MoneyDisplay& display)
{
    return locale::groupAmountInput(pennrook::currency::moneyInputText(base, std::nullopt, display));
}

std::optional<double> typedTransferAmount(const Transaction& opened, const QString& text, const pennrook::currency::MoneyDisplay& display)
{
    const Reading r = amountReading(opened, text, display);
    return r ? std::optional(*r) : std::nullopt;
}

double typedTransferFee(const Transaction& opened, const QString& text, const pennrook::currency::MoneyDisplay& display)
{
    // A fee that does not read and a fee of 0 look the same here; transferFeeIssue tells them
    // apart.
    return feeReading(opened, text, display).value_or(0);
}

std::optional<QString> transferAmountIssue(const Transaction& opened, const Asset& asset, const QString& text,
                                   const pennrook::currency::MoneyDisplay& display)
{
    const Reading r = amountReading(opened, text, display);
    // Reading problems come first, since the comparison with the holding's room needs a number.
    if (auto issue = locale::amountIssueMessage(r, amountRule(display))) return issue;
    // The room named in the message is floored at 0, so a negative room is never shown.
    if (r && !canSavePlainTransfer(opened, asset, *r))
        return locale::localize(u"assetTransfer.moreThanHeld",
                                {{u"amount", pennrook::currency::formatMoney(std::max(assetRoom(opened, asset), 0.0), display)}});
    return std::nullopt;
}

std::optional<QString> transferFeeIssue(const Transaction& opened, const QString& text, const pennrook::currency::MoneyDisplay& display)
{
    return locale::fieldIssueMessage(u"spending.adminFeeLabel",
                                     locale::amountIssueMessage(feeReading(opened, text, display), feeRule(display)));
}

// Typing 150 with a fee of 3 for money going in gives an amount of 153, so the net stays 150. For
// money coming out, 40 becomes -40 and the fee is dropped. Keeping the opened id is what lets
// editingAssetTransfer find and replace the stored transaction.
Transaction editedTransfer(const Transaction& opened, const Asset& asset, double typedAmount, double fee, const QString& note,
                   const QString& day)
{
    const bool into = movesIntoAsset(opened);
    const double keptFee = into && fee > 0 ? fee : 0;
    Transaction t;
    t.id = opened.id;
    t.date = day;
    t.createdAt = opened.createdAt;
    t.description = note;
    t.amount = into ? typedAmount + keptFee : -typedAmount;
    if (keptFee > 0) t.adminFee = keptFee;
    t.recordedByAccountId = opened.recordedByAccountId;
    t.captureSource = opened.captureSource;
    t.assetId = asset.id;
    return t;
}

double transferLineBalance(const CreditLine& line, const pennrook::currency::FxRates& rates)
{
    double limit = line.totalLimit;
    // A limit of 100 in the line's currency at a rate of 15,000 counts as 1,500,000. Without a
    // current rate for that currency, the stored total limit is used as it is.
    if (line.currency)
        if (const auto rate = rates.currentRate(line.currency->toUpper()))
            limit = limitInCardCurrency(line, rates) * *rate;
    return limit - totalAtCurrentRate(line, rates);
}

}  // namespace pennrook::model::assets
