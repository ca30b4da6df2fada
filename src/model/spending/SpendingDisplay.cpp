#include "model/spending/SpendingDisplay.h"

#include "currency/CardCurrency.h"
#include "currency/FxContext.h"
#include "model/CreditLineOperations.h"

#include <QtCore/QSet>

#include <algorithm>
#include <cmath>

namespace pennrook::model::SpendingDisplay {

namespace {

using currency::FxRates;

// The rate factor of a record and, for a record kept in a currency other than the main one, its
// amount in that currency.
struct Native {
    double factor = 1;
    std::optional<double> amount;
    std::optional<QString> currency;
};

std::optional<double> times(double factor, const std::optional<double>& value)
{
    if (!value) return std::nullopt;
    return factor * *value;
}

Native entryNative(const SpendingEntry& entry, const FxRates& rates)
{
    const QString code = entry.foreignCurrency->toUpper();
    if (!entry.foreignAmount) return {rateFactor(entry.date, rates, entry.amount), std::nullopt, std::nullopt};
    if (code != rates.main)
        return {rateFactor(entry.date, rates, entry.amount), std::abs(*entry.foreignAmount), code};
    return {rateFactor(entry.date, rates, entry.amount, entry.foreignAmount), std::nullopt, std::nullopt};
}

Native cardNative(const Transaction& t, const CreditLine& line, const FxRates& rates)
{
    const QString code = line.currency->toUpper();
    const double own = currency::CardCurrency{line.currency}.amountInCardCurrency(t.amount, t.currencyAmount, t.date, rates);
    if (code != rates.main) return {rateFactor(t.date, rates, t.amount), std::abs(own), code};
    return {rateFactor(t.date, rates, t.amount, own), std::nullopt, std::nullopt};
}

SpendingDisplayEntry manualRow(const SpendingEntry& e, const FxRates& rates)
{
    const Native n = e.foreignCurrency
                         ? entryNative(e, rates)
                         : Native{rateFactor(e.createdAt.value_or(e.date), rates, e.amount), std::nullopt, std::nullopt};
    SpendingDisplayEntry row;
    row.id = e.id;
    row.type = e.type;
    row.category = e.category;
    row.subcategory = e.subcategory;
    row.amount = n.factor * e.amount;
    row.date = e.date;
    row.createdAt = e.createdAt;
    row.description = e.description;
    row.adminFee = times(n.factor, e.adminFee);
    row.reimbursedAmount = times(n.factor, e.reimbursedAmount);
    row.ownerAccountId = e.ownerAccountId;
    row.reimbursedPending = e.type == SpendingType::expense && e.reimbursedAmount && *e.reimbursedAmount > 0 &&
                            e.reimbursedPending.value_or(false);
    row.recordedByAccountId = e.recordedByAccountId;
    row.captureSource = e.captureSource;
    row.nativeAmount = n.amount;
    row.nativeCurrency = n.currency;
    return row;
}

bool qualifies(const Transaction& t)
{
    if (!t.category) return false;
    if (*t.category == u"credit_card_payment" || *t.category == u"reward_redemption") return false;
    return t.amount > 0;
}

SpendingDisplayEntry cardRow(const Transaction& t, const CreditLine& line, const FxRates& rates)
{
    const Native n = line.currency
                         ? cardNative(t, line, rates)
                         : Native{rateFactor(t.createdAt.value_or(t.date), rates, t.amount), std::nullopt, std::nullopt};
    double net = t.amount;
    if (t.reimbursedAmount && *t.reimbursedAmount >= 0) net = std::max(0.0, t.amount - *t.reimbursedAmount);
    const double share = net / t.amount;

    SpendingDisplayEntry row;
    row.id = QStringLiteral("card-") + line.id + QLatin1Char('-') + t.id;
    row.type = SpendingType::expense;
    row.category = *t.category;
    row.subcategory = t.subcategory;
    row.amount = n.factor * net;
    row.date = t.date;
    row.createdAt = t.createdAt;
    row.description = t.description;
    row.source = {true, displayName(line), line.id, t.id};
    row.adminFee = times(n.factor, t.adminFee);
    if (t.reimbursedAmount && *t.reimbursedAmount > 0) {
        row.reimbursedAmount = n.factor * *t.reimbursedAmount;
        row.reimbursedPending = t.reimbursedPending.value_or(false);
    }
    row.ownerAccountId = line.ownerAccountId;
    row.recordedByAccountId = t.recordedByAccountId;
    row.captureSource = t.captureSource;
    if (n.amount) row.nativeAmount = *n.amount * share;
    row.nativeCurrency = n.currency;
    return row;
}

}  // namespace

double rateFactor(QStringView day, const FxRates& rates, double amount, std::optional<double> ownMainAmount)
{
    if (rates.main == u"IDR") return 1;
    const auto current = rates.currentRate(rates.main);
    if (!current || !(*current > 0)) return 1;
    double converted = 0;
    if (ownMainAmount) {
        converted = *ownMainAmount * *current;
    } else {
        const auto r = rates.rate(rates.main, day);
        const double base = r && *r > 0 ? amount / *r : amount;
        converted = base * *current;
    }
    if (amount == 0 || !std::isfinite(converted)) return 1;
    return converted / amount;
}

bool newestFirst(const SpendingDisplayEntry& a, const SpendingDisplayEntry& b)
{
    if (a.date != b.date) return a.date > b.date;
    return a.createdAt.value_or(QString()) > b.createdAt.value_or(QString());
}

QList<SpendingDisplayEntry> entries(const AppData& data, const FxRates& rates)
{
    QList<SpendingDisplayEntry> rows;
    rows.reserve(data.spendingEntries.size());
    for (const SpendingEntry& e : data.spendingEntries) rows.append(manualRow(e, rates));
    for (const CreditLine& line : data.creditLines)
        for (const Transaction& t : line.transactions)
            if (qualifies(t)) rows.append(cardRow(t, line, rates));
    std::stable_sort(rows.begin(), rows.end(), newestFirst);
    return rows;
}

QList<SpendingDisplayEntry> entries(const AppData& data)
{
    const auto rates = currency::FxContext::shared().snapshot();
    return entries(data, *rates);
}

QList<SpendingDisplayEntry> counted(const QList<SpendingDisplayEntry>& rows,
                                    const std::optional<ExcludedCategories>& excluded)
{
    if (!excluded || (excluded->expense.isEmpty() && excluded->income.isEmpty())) return rows;
    const QSet<QString> expense(excluded->expense.begin(), excluded->expense.end());
    const QSet<QString> income(excluded->income.begin(), excluded->income.end());
    QList<SpendingDisplayEntry> kept;
    kept.reserve(rows.size());
    for (const SpendingDisplayEntry& row : rows) {
        const QSet<QString>& skip = row.type == SpendingType::expense ? expense : income;
        if (!skip.contains(row.category)) kept.append(row);
    }
    return kept;
}

}  // namespace pennrook::model::SpendingDisplay
