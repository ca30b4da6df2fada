#include "model/rewards/Rewards.h"

#include "model/cards/CreditLineOperations.h"

#include <QtCore/QHash>
#include <QtCore/QSet>

#include <cmath>

namespace pennrook::model::Rewards {

namespace {

QString monthOf(const Transaction& t)
{
    return t.date.left(7);
}

// Cents, halves away from zero, in the order of operations the bank statements use.
double toCents(double v)
{
    return std::round(v * 100) / 100;
}

// The eligibility tests of a purchase except the per-transaction opt-out.
bool qualifiesForProgram(const Transaction& t, const CashbackProgram& p)
{
    if (!(t.amount > 0)) return false;
    if (!p.enabled) return false;
    if (p.minTransactionAmount && t.amount < *p.minTransactionAmount) return false;
    if (p.categories && !p.categories->isEmpty() && (!t.category || !p.categories->contains(*t.category))) return false;
    if (p.onlineOnly.value_or(false) && t.channel != QLatin1String("online")) return false;
    return true;
}

struct Split {
    QList<Transaction> earned;
    QList<Transaction> pending;
};

Split split(const CreditLine& line, QDate asOf)
{
    const auto cutoff = statementCutoff(line, asOf);
    Split s;
    for (const Transaction& t : line.transactions) (isPending(t, line, cutoff) ? s.pending : s.earned).append(t);
    return s;
}

double sumMonths(const QList<Transaction>& transactions, const CashbackProgram& program)
{
    QMap<QString, QList<Transaction>> byMonth;
    for (const Transaction& t : transactions) byMonth[monthOf(t)].append(t);
    double sum = 0;
    for (const auto& group : byMonth) sum += monthCashback(group, program);
    return sum;
}

}  // namespace

bool isPending(const Transaction& transaction, const CreditLine& line, const std::optional<QString>& cutoff)
{
    // The bank's billing decides, exactly as for the unbilled marks of the card inspector.
    return isUnbilled(transaction, line, cutoff);
}

Points transactionPoints(const Transaction& t, const std::optional<PointsProgram>& program)
{
    if (!program || !program->enabled) return {};
    if (t.pointsOverride) {
        const double o = *t.pointsOverride;
        return {o >= 0 ? o : 0, true, false};  // a negative or NaN override counts 0
    }
    const PointsProgram& p = *program;
    if (!(p.pointsPerAmount > 0)) return {};
    if (t.amount < p.pointsPerAmount) return {};
    if (!t.earnsPoints.value_or(true)) return {};
    const double base = std::floor(t.amount / p.pointsPerAmount) * p.pointsAwarded.value_or(1);
    const bool doubled = t.foreignCurrency.has_value()
                         || (t.category && p.doubleCategories && p.doubleCategories->contains(*t.category))
                         || t.doubledOverride.value_or(false);
    return {doubled ? 2 * base : base, false, doubled};
}

bool earnsCashback(const Transaction& t, const CashbackProgram& p)
{
    if (!(t.amount > 0)) return false;
    if (!t.earnsCashback.value_or(true)) return false;
    return qualifiesForProgram(t, p);
}

double monthCashback(const QList<Transaction>& transactions, const CashbackProgram& p)
{
    double spend = 0;
    double overrides = 0;
    for (const Transaction& t : transactions) {
        if (qualifiesForProgram(t, p)) spend += t.amount;
        if (t.cashbackOverride) overrides += *t.cashbackOverride > 0 ? *t.cashbackOverride : 0;
    }
    const bool qualifies = !p.minMonthlySpend || spend >= *p.minMonthlySpend;
    double computed = 0;
    if (qualifies) {
        for (const Transaction& t : transactions)
            if (!t.cashbackOverride && earnsCashback(t, p)) computed += std::round(t.amount * p.ratePercent / 100 * 100) / 100;
    }
    const double total = toCents(overrides + computed);
    if (p.monthlyCap && *p.monthlyCap < total) return *p.monthlyCap;
    return total;
}

double earnedPoints(const CreditLine& line, QDate asOf)
{
    if (!line.pointsProgram) return 0;
    double sum = line.pointsProgram->adjustment.value_or(0);
    if (!line.pointsProgram->enabled) return sum;
    for (const Transaction& t : split(line, asOf).earned) sum += transactionPoints(t, line.pointsProgram).points;
    return sum;
}

double pendingPoints(const CreditLine& line, QDate asOf)
{
    if (!line.pointsProgram || !line.pointsProgram->enabled) return 0;
    double sum = 0;
    for (const Transaction& t : split(line, asOf).pending) sum += transactionPoints(t, line.pointsProgram).points;
    return sum;
}

double earnedCashback(const CreditLine& line, QDate asOf)
{
    if (!line.cashbackProgram || !line.cashbackProgram->enabled) return 0;
    return sumMonths(split(line, asOf).earned, *line.cashbackProgram) + line.cashbackProgram->adjustment.value_or(0);
}

double pendingCashback(const CreditLine& line, QDate asOf)
{
    if (!line.cashbackProgram || !line.cashbackProgram->enabled) return 0;
    const QList<Transaction> pending = split(line, asOf).pending;
    if (pending.isEmpty()) return 0;
    QSet<QString> months, pendingIds;
    for (const Transaction& t : pending) {
        months.insert(monthOf(t));
        pendingIds.insert(t.id);
    }
    // Each month that holds a pending purchase, with and without its pending purchases.
    QMap<QString, QList<Transaction>> with, without;
    for (const Transaction& t : line.transactions) {
        const QString m = monthOf(t);
        if (!months.contains(m)) continue;
        with[m].append(t);
        if (!pendingIds.contains(t.id)) without[m].append(t);
    }
    double difference = 0;
    for (const auto& g : with) difference += monthCashback(g, *line.cashbackProgram);
    for (const auto& g : without) difference -= monthCashback(g, *line.cashbackProgram);
    const double result = toCents(difference);
    return result < 0 ? 0 : result;
}

Figures figures(const CreditLine& line, QDate asOf)
{
    Figures f;
    f.totalPoints = earnedPoints(line, asOf);
    f.totalCashback = earnedCashback(line, asOf);
    f.pendingPoints = pendingPoints(line, asOf);
    f.pendingCashback = pendingCashback(line, asOf);
    const auto& p = line.cashbackProgram;
    if (p && p->enabled && p->minMonthlySpend) {
        f.threshold = *p->minMonthlySpend;
        for (const Transaction& t : line.transactions)
            if (qualifiesForProgram(t, *p)) f.monthlySpend[monthOf(t)] += t.amount;
    }
    return f;
}

}  // namespace pennrook::model::Rewards
