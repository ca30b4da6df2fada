// The balance figures of card lines: every transaction of a line with its own currency is valued
// at today's rate of that currency, so a foreign card's debt follows the exchange rate. The
// conversions themselves belong to the currency layer; these functions hand it the line's fields.

#include "model/document/CreditLineOperations.h"
#include "model/document/ListEdits.h"

#include "currency/CardCurrency.h"
#include "currency/FxRates.h"
#include "model/calendar/DueDates.h"

#include <cmath>
#include <string_view>

namespace pennrook::model {

namespace {

// Made afresh for each use from the line's currency alone; a line without one passes an empty
// optional on, so callers need no branch of their own.
pennrook::currency::CardCurrency cardCurrency(const CreditLine& line)
{
    return pennrook::currency::CardCurrency{line.currency};
}

// Lines other than credit cards never owe less than nothing.
double signClamped(const CreditLine& line, double balance)
{
    if (line.type == CreditLineType::creditCard) return balance;
    return balance < 0 ? 0 : balance;
}

// What is still owed on the plans paid through this line. A plan without a paying line compares
// unequal to every id and so counts for none.
double installmentsOf(const QString& lineId, const QList<Installment>& installments)
{
    double sum = 0;
    for (const Installment& i : installments)
        if (i.paymentCreditLineId == lineId) sum += i.remainingBalance;
    return sum;
}

}  // namespace

double amountInCardCurrency(const CreditLine& line, const Transaction& transaction, const pennrook::currency::FxRates& rates)
{
    return cardCurrency(line).amountInCardCurrency(transaction.amount, transaction.currencyAmount, transaction.date,
                                                   rates);
}

double limitInCardCurrency(const CreditLine& line, const pennrook::currency::FxRates& rates)
{
    return cardCurrency(line).limitInCardCurrency(line.totalLimit, line.currencyLimit, line.createdAt, rates);
}

// Returns the transaction unchanged when the line has no currency of its own or the amount in that
// currency is already there, so a recorded amount is never replaced by a computed one.
Transaction fillCurrencyAmount(const CreditLine& line, const Transaction& transaction, const pennrook::currency::FxRates& rates)
{
    if (!line.currency || transaction.currencyAmount) return transaction;
    Transaction out = transaction;
    out.currencyAmount =
        cardCurrency(line).filledCurrencyAmount(transaction.amount, transaction.currencyAmount, transaction.date, rates);
    return out;
}

double totalAtCurrentRate(const CreditLine& line, const TransactionList& transactions, const pennrook::currency::FxRates& rates)
{
    // One valuer serves the whole list, so the line's currency and the rates are taken up once and
    // not per transaction.
    const auto valuer = cardCurrency(line).currentRateValuer(rates);
    double sum = 0;
    for (const Transaction& t : transactions) sum += valuer.value(t.amount, t.currencyAmount, t.date);
    return sum;
}

// Sums only the transactions that `include` accepts. The test sees the stored record, so it
// compares `amount` as recorded, before any valuing at today's rate.
double totalAtCurrentRate(const CreditLine& line, const pennrook::currency::FxRates& rates,
                          const std::function<bool(const Transaction&)>& include)
{
    const auto valuer = cardCurrency(line).currentRateValuer(rates);
    double sum = 0;
    for (const Transaction& t : line.transactions)
        if (include(t)) sum += valuer.value(t.amount, t.currencyAmount, t.date);
    return sum;
}

double totalAtCurrentRate(const CreditLine& line, const pennrook::currency::FxRates& rates)
{
    return totalAtCurrentRate(line, line.transactions, rates);
}

// Works on a copy and leaves `line` as it was. The currency amount is filled in before the
// transaction joins the list, so the stored record already carries it.
CreditLine addingTransaction(const CreditLine& line, const Transaction& transaction, const pennrook::currency::FxRates& rates)
{
    CreditLine out = line;
    out.transactions = prepending(line.transactions, fillCurrencyAmount(line, transaction, rates));
    return out;
}

// Adds up the line's whole group up to and including the closing day. That day comes from the
// asked line's own statement and due days and is applied to every member, whatever statement day
// the member has. Without a statement day there is no cut-off, and the full group balance is
// returned.
double statementBalance(const CreditLine& line, const QList<CreditLine>& lines, const pennrook::currency::FxRates& rates,
                        const calendar::Clock& clock)
{
    if (!line.statementDay) return groupBalance(line, lines, rates);
    const QString closing = calendar::dayKey(calendar::statementDate(*line.statementDay, line.dueDay, clock));
    // The dates are compared as UTF-16 units, as QString orders them, without a call per
    // transaction into the string library.
    const std::u16string_view until(reinterpret_cast<const char16_t*>(closing.constData()), size_t(closing.size()));
    double sum = 0;
    // Summed in place, member by member: a card's history is long, and copying it to add it up
    // costs more than the sum.
    for (const CreditLine* member : groupMembers(line, lines)) {
        const auto valuer = cardCurrency(*member).currentRateValuer(rates);
        double memberSum = 0;
        for (const Transaction& t : member->transactions) {
            const std::u16string_view date(reinterpret_cast<const char16_t*>(t.date.constData()), size_t(t.date.size()));
            if (date <= until) memberSum += valuer.value(t.amount, t.currencyAmount, t.date);
        }
        sum += memberSum;
    }
    // The clamp falls on the group's sum, not on each member, so one member's credit offsets
    // another's debt: -50 and 120 give 70. Only a sum below zero becomes 0, and only when the
    // asked line is not a credit card.
    return signClamped(line, sum);
}

double groupBalance(const CreditLine& line, const QList<CreditLine>& lines, const pennrook::currency::FxRates& rates)
{
    double sum = 0;
    for (const CreditLine* member : groupMembers(line, lines)) sum += totalAtCurrentRate(*member, rates);
    return signClamped(line, sum);
}

// Plans are added after the balance has been clamped, so a refund on a line that is not a credit
// card does not reduce them: a balance of -50 with plans of 200 gives 200, while a credit card
// gives 150.
double usedLimit(const CreditLine& line, const QList<CreditLine>& lines, const QList<Installment>& installments,
                 const pennrook::currency::FxRates& rates)
{
    double plans = 0;
    for (const CreditLine* member : groupMembers(line, lines)) plans += installmentsOf(member->id, installments);
    return plans + groupBalance(line, lines, rates);
}

// Unlike `usedLimit`, this looks at the one line without its group and does not clamp, so a line
// in credit lowers the result.
double usedWithInstallments(const CreditLine& line, const QList<Installment>& installments,
                            const pennrook::currency::FxRates& rates)
{
    return totalAtCurrentRate(line, rates) + installmentsOf(line.id, installments);
}

// The threshold must be above zero because the progress divides by it.
bool hasAnnualFeeWaiver(const CreditLine& line)
{
    return line.annualFeeWaiverThreshold && *line.annualFeeWaiverThreshold > 0 && line.annualFeeWaiverPeriodStart;
}

std::optional<WaiverProgress> annualFeeWaiverProgress(const CreditLine& line, const pennrook::currency::FxRates& rates)
{
    if (!hasAnnualFeeWaiver(line)) return std::nullopt;
    const QString& start = *line.annualFeeWaiverPeriodStart;
    WaiverProgress p;
    // Refunds and payments, being negative, do not lower the spending counted. Dates are compared
    // as texts, and the start day itself counts.
    p.spent = totalAtCurrentRate(line, rates, [&](const Transaction& t) { return t.amount > 0 && t.date >= start; });
    p.threshold = *line.annualFeeWaiverThreshold;
    // Capped at 1: spending 3,000 of 4,000 gives 0.75, and 5,000 gives 1.0, while `spent` keeps
    // the full 5,000.
    p.percent = std::min(p.spent / p.threshold, 1.0);
    return p;
}

}  // namespace pennrook::model

namespace pennrook::model {

// The limit in the base currency: a card limit of 1,000 at a current rate of 15 gives 15,000. With
// no current rate for the currency, the recorded `totalLimit` stands in.
double baseLimit(const CreditLine& line, const pennrook::currency::FxRates& rates)
{
    if (!line.currency) return line.totalLimit;
    const auto now = rates.currentRate(*line.currency);
    return now ? *now * limitInCardCurrency(line, rates) : line.totalLimit;
}

}  // namespace pennrook::model
