#include "model/spending/SpendingDisplay.h"

#include "currency/CardCurrency.h"
#include "currency/FxContext.h"
#include "model/CreditLineOperations.h"

#include <QtCore/QHash>
#include <QtCore/QSet>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace pennrook::model::SpendingDisplay {

namespace {

using currency::FxRates;

std::optional<double> times(double factor, const std::optional<double>& value)
{
    if (!value) return std::nullopt;
    return factor * *value;
}

SpendingDisplayEntry manualRow(const SpendingEntry& e, const FxRates& rates)
{
    const Valuation v = entryValuation(e, rates);
    SpendingDisplayEntry row;
    row.id = e.id;
    row.type = e.type;
    row.category = e.category;
    row.subcategory = e.subcategory;
    row.amount = v.factor * e.amount;
    row.date = e.date;
    row.createdAt = e.createdAt;
    row.description = e.description;
    row.adminFee = times(v.factor, e.adminFee);
    row.reimbursedAmount = times(v.factor, e.reimbursedAmount);
    row.ownerAccountId = e.ownerAccountId;
    row.reimbursedPending = e.type == SpendingType::expense && e.reimbursedAmount && *e.reimbursedAmount > 0 &&
                            e.reimbursedPending.value_or(false);
    row.recordedByAccountId = e.recordedByAccountId;
    row.captureSource = e.captureSource;
    row.nativeAmount = v.nativeAmount;
    row.nativeCurrency = v.nativeCurrency;
    return row;
}

bool qualifies(const Transaction& t)
{
    if (!t.category) return false;
    if (*t.category == u"credit_card_payment" || *t.category == u"reward_redemption") return false;
    return t.amount > 0;  // NaN fails too
}

SpendingDisplayEntry cardRow(const Transaction& t, const CreditLine& line, const QString& lineName,
                             const FxRates& rates)
{
    const Valuation v = cardValuation(t, line, rates);
    double net = t.amount;
    if (t.reimbursedAmount && *t.reimbursedAmount >= 0) net = std::max(0.0, t.amount - *t.reimbursedAmount);
    const double share = net / t.amount;

    SpendingDisplayEntry row;
    row.id = QStringLiteral("card-") + line.id + u'-' + t.id;
    row.type = SpendingType::expense;
    row.category = *t.category;
    row.subcategory = t.subcategory;
    row.amount = v.factor * net;
    row.date = t.date;
    row.createdAt = t.createdAt;
    row.description = t.description;
    row.source = SpendingDisplayEntry::Source::card(lineName, line.id, t.id);
    row.adminFee = times(v.factor, t.adminFee);
    if (t.reimbursedAmount && *t.reimbursedAmount > 0) {
        row.reimbursedAmount = v.factor * *t.reimbursedAmount;
        row.reimbursedPending = t.reimbursedPending.value_or(false);
    }
    row.ownerAccountId = line.ownerAccountId;
    row.recordedByAccountId = t.recordedByAccountId;
    row.captureSource = t.captureSource;
    if (v.nativeAmount) row.nativeAmount = *v.nativeAmount * share;
    row.nativeCurrency = v.nativeCurrency;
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
    const double factor = converted / amount;
    // A stored amount of a few thousandths against a huge own amount can still overflow here.
    return std::isfinite(factor) ? factor : 1;
}

Valuation entryValuation(const SpendingEntry& e, const FxRates& rates)
{
    if (!e.foreignCurrency || !e.foreignAmount)
        return {rateFactor(e.foreignCurrency ? e.date : e.createdAt.value_or(e.date), rates, e.amount), {}, {}};
    const QString code = e.foreignCurrency->toUpper();
    if (code != rates.main) return {rateFactor(e.date, rates, e.amount), std::abs(*e.foreignAmount), code};
    return {rateFactor(e.date, rates, e.amount, e.foreignAmount), {}, {}};
}

Valuation cardValuation(const Transaction& t, const CreditLine& line, const FxRates& rates)
{
    if (!line.currency) return {rateFactor(t.createdAt.value_or(t.date), rates, t.amount), {}, {}};
    const QString code = line.currency->toUpper();
    const double own =
        currency::CardCurrency{line.currency}.amountInCardCurrency(t.amount, t.currencyAmount, t.date, rates);
    if (code != rates.main) return {rateFactor(t.date, rates, t.amount), std::abs(own), code};
    return {rateFactor(t.date, rates, t.amount, own), {}, {}};
}

bool newestFirst(const SpendingDisplayEntry& a, const SpendingDisplayEntry& b)
{
    if (a.date != b.date) return a.date > b.date;
    const QStringView ac = a.createdAt ? QStringView(*a.createdAt) : QStringView();
    const QStringView bc = b.createdAt ? QStringView(*b.createdAt) : QStringView();
    return ac > bc;
}

QList<SpendingDisplayEntry> entries(const AppData& data, const FxRates& rates)
{
    qsizetype count = data.spendingEntries.size();
    for (const CreditLine& line : data.creditLines) count += line.transactions.size();

    QList<SpendingDisplayEntry> rows;
    rows.reserve(count);
    for (const SpendingEntry& e : data.spendingEntries) rows.append(manualRow(e, rates));
    for (const CreditLine& line : data.creditLines) {
        const QString name = displayName(line);
        for (const Transaction& t : line.transactions)
            if (qualifies(t)) rows.append(cardRow(t, line, name, rates));
    }

    // Sorting positions rather than the rows themselves keeps the sort from moving twenty fields
    // per swap; the rows then move once, into their place.
    QList<qsizetype> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&rows](qsizetype a, qsizetype b) { return newestFirst(rows.at(a), rows.at(b)); });
    QList<SpendingDisplayEntry> sorted;
    sorted.reserve(rows.size());
    for (const qsizetype i : order) sorted.append(std::move(rows[i]));
    return sorted;
}

QList<SpendingDisplayEntry> entries(const AppData& data)
{
    const auto rates = currency::FxContext::shared().snapshot();
    return entries(data, *rates);
}

QList<CategoryTotal> categoryTotals(const QList<SpendingDisplayEntry>& rows, SpendingType type)
{
    QList<CategoryTotal> totals;
    QHash<QString, qsizetype> at;
    for (const SpendingDisplayEntry& row : rows) {
        if (row.type != type) continue;
        const auto it = at.constFind(row.category);
        if (it == at.cend()) {
            at.insert(row.category, totals.size());
            totals.append({row.category, row.amount});
        } else {
            totals[*it].value += row.amount;
        }
    }
    totals.removeIf([](const CategoryTotal& t) { return !(t.value > 0); });
    std::stable_sort(totals.begin(), totals.end(),
                     [](const CategoryTotal& a, const CategoryTotal& b) { return a.value > b.value; });
    return totals;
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
