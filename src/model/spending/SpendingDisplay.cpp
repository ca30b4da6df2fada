#include "model/spending/SpendingDisplay.h"

#include "currency/CardCurrency.h"
#include "currency/FxContext.h"
#include "model/CreditLineOperations.h"

#include <QtCore/QHash>
#include <QtCore/QSet>

#include <algorithm>
#include <cmath>
#include <vector>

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

// What valuing a line's transactions needs of the line, worked out once per line.
struct LineCurrency {
    explicit LineCurrency(const CreditLine& line)
        : card{line.currency}, code(line.currency ? std::optional(line.currency->toUpper()) : std::nullopt)
    {
    }
    currency::CardCurrency card;
    std::optional<QString> code;  // upper case
};

Valuation cardValuation(const Transaction& t, const LineCurrency& line, const FxRates& rates)
{
    if (!line.code) return {rateFactor(t.createdAt.value_or(t.date), rates, t.amount), {}, {}};
    const double own = line.card.amountInCardCurrency(t.amount, t.currencyAmount, t.date, rates);
    if (*line.code != rates.main) return {rateFactor(t.date, rates, t.amount), std::abs(own), *line.code};
    return {rateFactor(t.date, rates, t.amount, own), {}, {}};
}

SpendingDisplayEntry cardRow(const Transaction& t, const CreditLine& line, const LineCurrency& currency,
                             const QString& lineName, const FxRates& rates)
{
    const Valuation v = cardValuation(t, currency, rates);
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

// yyyyMMdd of a text that is exactly "yyyy-MM-dd" in ASCII digits (whether or not that day exists):
// among such texts the numbers order as the texts do.
std::optional<quint32> packedDay(QStringView date)
{
    if (date.size() != 10 || date[4] != u'-' || date[7] != u'-') return std::nullopt;
    quint32 value = 0;
    for (qsizetype i = 0; i < 10; ++i) {
        if (i == 4 || i == 7) continue;
        const char16_t c = date[i].unicode();
        if (c < u'0' || c > u'9') return std::nullopt;
        value = value * 10 + quint32(c - u'0');
    }
    return value;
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
    return cardValuation(t, LineCurrency(line), rates);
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
    // The records are put in order first, by small keys, and each row is then made once in its
    // place: sorting the rows themselves would move twenty fields per swap. Days of the stored
    // "yyyy-MM-dd" form compare as numbers in the order of their texts; when any day has another
    // form, every day is compared as text, as `newestFirst` does.
    struct Key {
        quint32 day;
        QStringView date;
        QStringView createdAt;
        const SpendingEntry* entry;  // or
        const Transaction* transaction;
        qsizetype line;
    };
    qsizetype count = data.spendingEntries.size();
    for (const CreditLine& line : data.creditLines) count += line.transactions.size();
    std::vector<Key> keys;
    keys.reserve(size_t(count));
    bool numericDays = true;
    const auto add = [&](const QString& date, const std::optional<QString>& createdAt, const SpendingEntry* e,
                         const Transaction* t, qsizetype line) {
        const auto day = packedDay(date);
        numericDays = numericDays && day.has_value();
        keys.push_back({day.value_or(0), date, createdAt ? QStringView(*createdAt) : QStringView(), e, t, line});
    };
    for (const SpendingEntry& e : data.spendingEntries) add(e.date, e.createdAt, &e, nullptr, -1);
    for (qsizetype l = 0; l < data.creditLines.size(); ++l)
        for (const Transaction& t : data.creditLines.at(l).transactions)
            if (qualifies(t)) add(t.date, t.createdAt, nullptr, &t, l);

    const auto later = [numericDays](const Key& a, const Key& b) {
        if (numericDays) {
            if (a.day != b.day) return a.day > b.day;
        } else if (a.date != b.date) {
            return a.date > b.date;
        }
        return a.createdAt > b.createdAt;
    };
    std::stable_sort(keys.begin(), keys.end(), later);

    std::vector<std::optional<std::pair<LineCurrency, QString>>> lines(size_t(data.creditLines.size()));
    QList<SpendingDisplayEntry> rows;
    rows.reserve(qsizetype(keys.size()));
    for (const Key& k : keys) {
        if (k.entry) {
            rows.append(manualRow(*k.entry, rates));
            continue;
        }
        const CreditLine& line = data.creditLines.at(k.line);
        auto& facts = lines[size_t(k.line)];
        if (!facts) facts.emplace(LineCurrency(line), displayName(line));
        rows.append(cardRow(*k.transaction, line, facts->first, facts->second, rates));
    }
    return rows;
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
