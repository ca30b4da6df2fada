/*
 * Sums a document's assets and debts into net worth, records the result as dated history entries
 * and reads them back by date prefix. Debit card lines are wallets: their balances are assets, and
 * they stay out of card debt. Recording sets the partner's records aside, works out today's
 * figures, replaces today's own entries and then thins the earlier months. Readers and thinning
 * share one rule, that each owner's latest date in a period counts and the later list entry wins a
 * tie, so the two must change together. Entries without an owner form a group of their own.
 */
#include "model/assets/NetWorth.h"

#include "currency/FxRates.h"
#include "model/document/AppData.h"
#include "model/document/CreditLineOperations.h"
#include "model/document/ListChanges.h"

#include <QtCore/QHash>

#include <algorithm>
#include <cmath>

namespace pennrook::model::assets {

namespace {

bool isWallet(const CreditLine& line)
{
    return line.type == CreditLineType::debitCard;
}

// The test for a partner comes first because two empty optionals compare equal: without it, every
// record without an owner would count as the partner's when there is no partner.
bool isPartnerOwned(const std::optional<qint64>& owner, const std::optional<qint64>& partner)
{
    return partner && owner == partner;
}

// Owner key of a history entry: its owner, or -1 for an entry without one.
qint64 ownerKey(const std::optional<qint64>& owner)
{
    return owner.value_or(-1);
}

// Drops only the partner's records; those without an owner stay and count as the user's own.
// Without a partner the whole list is returned.
template <class Record>
QList<Record> ownRecords(const QList<Record>& list, const std::optional<qint64>& partner)
{
    if (!partner) return list;
    QList<Record> out = list;
    out.removeIf([&](const Record& r) { return isPartnerOwned(r.ownerAccountId, partner); });
    return out;
}

// Keeps the first owner found. Since a filled `found` ends the search at once, calls made one
// after another rank the lists by the order of the calls.
template <class Record>
void collectOwner(std::optional<qint64>& found, const QList<Record>& list)
{
    for (const Record& r : list) {
        if (found) return;
        if (r.ownerAccountId) found = r.ownerAccountId;
    }
}

}  // namespace

const QSet<QString>& liquidAssetCategories()
{
    // Categories are matched by exact key, so one that is not listed here counts as non-liquid.
    static const QSet<QString> keys{QStringLiteral("cash"), QStringLiteral("savings"), QStringLiteral("investment"),
                                    QStringLiteral("stock"), QStringLiteral("bonds")};
    return keys;
}

double walletBalance(const CreditLine& line, const pennrook::currency::FxRates& rates)
{
    return baseLimit(line, rates) - totalAtCurrentRate(line, rates);
}

double walletBalanceTotal(const AppData& data, const pennrook::currency::FxRates& rates)
{
    double sum = 0;
    for (const CreditLine& line : data.creditLines)
        if (isWallet(line)) sum += walletBalance(line, rates);
    return sum;
}

double assetTotal(const AppData& data, const pennrook::currency::FxRates& rates)
{
    double sum = 0;
    for (const Asset& a : data.assets) sum += a.value;
    return sum + walletBalanceTotal(data, rates);
}

double liquidTotal(const AppData& data, const pennrook::currency::FxRates& rates)
{
    double sum = 0;
    for (const Asset& a : data.assets)
        if (liquidAssetCategories().contains(a.category)) sum += a.value;
    return sum + walletBalanceTotal(data, rates);
}

double nonLiquidAssetTotal(const AppData& data)
{
    double sum = 0;
    for (const Asset& a : data.assets)
        if (!liquidAssetCategories().contains(a.category)) sum += a.value;
    return sum;
}

double cardDebt(const AppData& data, const pennrook::currency::FxRates& rates)
{
    QSet<QString> seenGroups;
    double sum = 0;
    for (const CreditLine& line : data.creditLines) {
        if (isWallet(line)) continue;
        // The first line of a group brings in the whole group's used limit and later ones are
        // skipped: three lines sharing a used limit of 500 add 500, not 1500. Lines without a
        // group are each counted.
        if (line.sharedLimitGroupId) {
            if (seenGroups.contains(*line.sharedLimitGroupId)) continue;
            seenGroups.insert(*line.sharedLimitGroupId);
        }
        sum += usedLimit(line, data.creditLines, data.installments, rates);
    }
    return sum;
}

double mortgageDebt(const AppData& data)
{
    double sum = 0;
    for (const Mortgage& m : data.mortgages) sum += m.remainingBalance;
    return sum;
}

double installmentDebt(const AppData& data)
{
    // Plans charged to a credit line are already in that line's used limit; plans paid from a wallet
    // or from nowhere are debts of their own.
    QSet<QString> lineIds;
    for (const CreditLine& line : data.creditLines)
        if (!isWallet(line)) lineIds.insert(line.id);
    double sum = 0;
    // A plan whose line id matches no line in the document is counted here too, since no used
    // limit covers it.
    for (const Installment& i : data.installments)
        if (!lineIds.contains(i.paymentCreditLineId.value_or(QString()))) sum += i.remainingBalance;
    return sum;
}

double netWorth(const AppData& data, const pennrook::currency::FxRates& rates)
{
    // Goes through the parts, so the single figure and a page built from the parts cannot drift
    // apart.
    return netWorthParts(data, rates).netWorth();
}

NetWorthParts netWorthParts(const AppData& data, const pennrook::currency::FxRates& rates)
{
    // Each sum in the order of the functions it stands for, so that every figure is theirs to the bit.
    NetWorthParts parts;
    // `holdings` is summed on its own instead of as liquid plus other, since floating-point sums
    // depend on order. With 0.1 liquid and 0.2 and 0.3 other, adding in list order gives
    // 0.6000000000000001, while 0.1 + 0.5 gives 0.6.
    for (const Asset& a : data.assets) {
        parts.holdings += a.value;
        if (liquidAssetCategories().contains(a.category)) parts.liquidHoldings += a.value;
        else parts.otherHoldings += a.value;
    }
    // `walletBalanceTotal`, keeping each wallet's balance.
    for (const CreditLine& line : data.creditLines) {
        if (!isWallet(line)) continue;
        const double balance = walletBalance(line, rates);
        parts.walletBalances.insert(line.id, balance);
        parts.wallets += balance;
    }
    parts.cards = cardDebt(data, rates);
    parts.mortgages = mortgageDebt(data);
    parts.installments = installmentDebt(data);
    return parts;
}

AppData recordingNetWorthSnapshot(const AppData& data, const QString& todayKey, std::optional<qint64> partner,
                                  const pennrook::currency::FxRates& rates)
{
    // A working copy for the sums alone. The returned document is built from `data`, so the
    // partner's records remain in it.
    const AppData own = data.withAssets(ownRecords(data.assets, partner))
                            .withCreditLines(ownRecords(data.creditLines, partner))
                            .withMortgages(ownRecords(data.mortgages, partner))
                            .withInstallments(ownRecords(data.installments, partner));

    // The owner written on today's entries. It is looked for only when there is a partner to tell
    // apart; otherwise, or when no own record names an owner, the entries are written without one.
    // The history comes last, for a user whose current records carry no owner.
    std::optional<qint64> ownAccount;
    if (partner) {
        collectOwner(ownAccount, own.assets);
        collectOwner(ownAccount, own.creditLines);
        collectOwner(ownAccount, own.mortgages);
        collectOwner(ownAccount, own.installments);
        collectOwner(ownAccount, ownRecords(data.netWorthHistory, partner));
    }
    // Matches every entry of today that is not the partner's, whatever its owner, so recording
    // again on the same day replaces the figures instead of adding a second set. It is generic
    // because both histories use it.
    const auto replacedToday = [&](const auto& entry) {
        return entry.date == todayKey && !isPartnerOwned(entry.ownerAccountId, partner);
    };

    // Today's figures are sums of values each within the document's bound, so they are finite but
    // for rates past all reason; such a day keeps what it had rather than a figure no file holds.
    QList<NetWorthSnapshot> history = data.netWorthHistory;
    if (const double worth = netWorth(own, rates); std::isfinite(worth)) {
        history.removeIf(replacedToday);
        history.append({todayKey, worth, ownAccount});
    }
    // Year-first date keys sort by time as plain strings. The sort must be stable: readers let the
    // later entry win among equal dates, so their order in the list carries meaning.
    std::stable_sort(history.begin(), history.end(),
                     [](const NetWorthSnapshot& a, const NetWorthSnapshot& b) { return a.date < b.date; });

    QMap<QString, double> totals;  // ordered by key, the order in which today's rows are written
    // Every category the user has recorded before starts at 0, so one that is no longer held gets
    // a row of 0 today. If nothing at all is held any more, these rows are what makes today the
    // latest day; without them a reader would go back to an earlier day's totals.
    for (const AssetCategorySnapshot& s : data.assetCategoryHistory)
        if (!isPartnerOwned(s.ownerAccountId, partner)) totals.insert(s.category, 0);
    for (const Asset& a : own.assets) totals[a.category] += a.value;
    // Wallets have no asset category of their own, so their balances join "cash". The entry is
    // created if no holding or earlier row has brought it in.
    for (const CreditLine& line : own.creditLines)
        if (isWallet(line)) totals[QStringLiteral("cash")] += walletBalance(line, rates);

    QList<AssetCategorySnapshot> categories = data.assetCategoryHistory;
    categories.removeIf(replacedToday);
    for (auto it = totals.cbegin(); it != totals.cend(); ++it)
        if (std::isfinite(it.value())) categories.append({todayKey, it.key(), it.value(), ownAccount});

    // Runs on every recording, so the days of a month are thinned by the first recording made in a
    // later month.
    return compactingHistories(data.withNetWorthHistory(history).withAssetCategoryHistory(categories), todayKey, partner);
}

bool sameNetWorthInputs(const AppData& a, const AppData& b)
{
    if (!(a.assets == b.assets && a.mortgages == b.mortgages && a.installments == b.installments)) return false;
    if (a.creditLines.size() != b.creditLines.size()) return false;
    // Lines are compared by position, so the same lines in another order count as a difference.
    for (qsizetype i = 0; i < a.creditLines.size(); ++i) {
        const CreditLine& x = a.creditLines.at(i);
        const CreditLine& y = b.creditLines.at(i);
        const TransactionList& xs = x.transactions;
        const TransactionList& ys = y.transactions;
        if (xs.size() != ys.size()) return false;
        // The line's own fields, its transactions apart.
        CreditLine xLine = x;
        CreditLine yLine = y;
        xLine.transactions = {};
        yLine.transactions = {};
        if (!(xLine == yLine)) return false;
        // Lists that share storage hold the same transactions, which spares the walk for every
        // line an edit did not touch.
        if (xs.isSharedWith(ys)) continue;
        // Records equal in place outside the stretch where the two differ (asked as the commit's other
        // checks ask, the earlier list first).
        const CommonEnds ends = transactionEnds(ys, xs);
        // Only the stretch between the equal ends is compared: with a prefix of 400 and a suffix
        // of 599 among 1000 transactions, that is index 400 alone. A change there to any field
        // other than these three still counts as the same input. Added or removed transactions
        // have already failed the size check.
        for (qsizetype k = ends.prefix; k < xs.size() - ends.suffix; ++k) {
            const Transaction& s = xs.at(k);
            const Transaction& t = ys.at(k);
            if (s.amount != t.amount || s.currencyAmount != t.currencyAmount || s.date != t.date) return false;
        }
    }
    return true;
}

namespace {

// An owner with a month or a day.
struct OwnerPeriod {
    qint64 owner;
    QString period;
    bool operator==(const OwnerPeriod&) const = default;
};

// Lets QHash and QSet take this key. It must hash no field that the comparison leaves out, or
// equal keys could land in different places.
size_t qHash(const OwnerPeriod& k, size_t seed = 0)
{
    return qHashMulti(seed, k.owner, k.period);
}

}  // namespace

AppData compactingHistories(const AppData& data, const QString& todayKey, std::optional<qint64> partner)
{
    // The first seven characters of a date key are its month, "2025-12" for "2025-12-05", and
    // months compare correctly as strings.
    const QString currentMonth = todayKey.left(7);
    // True for entries that thinning may drop, not for those it will drop. Entries for which it is
    // false are copied through unchanged.
    const auto thinned = [&](const auto& entry) {
        return !isPartnerOwned(entry.ownerAccountId, partner) && entry.date.left(7) < currentMonth;
    };

    // Net worth: in each earlier month, the entry a reader takes for each owner (the latest date,
    // the later one in the list on equal dates).
    QHash<OwnerPeriod, qsizetype> keepNetWorth;
    const QList<NetWorthSnapshot>& history = data.netWorthHistory;
    for (qsizetype i = 0; i < history.size(); ++i) {
        const NetWorthSnapshot& s = history[i];
        if (!thinned(s)) continue;
        const OwnerPeriod key{ownerKey(s.ownerAccountId), s.date.left(7)};
        const auto it = keepNetWorth.find(key);
        // The value is an index into the history. With today at 2025-12-05, entries of 2025-11-03
        // and 2025-11-28 leave the index of the second. The `<=` gives ties to the later entry, as
        // in `netWorthForPeriod`; with `<`, thinning could keep a different figure from the one
        // read before.
        if (it == keepNetWorth.end() || history[*it].date <= s.date) keepNetWorth.insert(key, i);
    }
    QList<NetWorthSnapshot> keptHistory;
    keptHistory.reserve(history.size());
    for (qsizetype i = 0; i < history.size(); ++i) {
        const NetWorthSnapshot& s = history[i];
        // Each thinned entry had its key filled by the loop above, so value() does not fall back
        // to index 0 here.
        if (!thinned(s) || keepNetWorth.value({ownerKey(s.ownerAccountId), s.date.left(7)}) == i) keptHistory.append(s);
    }

    // Categories: in each earlier month, each owner's latest day, without its rows of 0 unless
    // nothing else is left of that day.
    QHash<OwnerPeriod, QString> latestDay;
    const QList<AssetCategorySnapshot>& rows = data.assetCategoryHistory;
    for (const AssetCategorySnapshot& s : rows) {
        if (!thinned(s)) continue;
        // A new key starts with an empty string, which sorts before any written date, so the first
        // dated row sets the day.
        QString& day = latestDay[{ownerKey(s.ownerAccountId), s.date.left(7)}];
        if (s.date > day) day = s.date;
    }
    QSet<OwnerPeriod> dayHasValue;  // (owner, day) with a row other than 0
    for (const AssetCategorySnapshot& s : rows)
        if (thinned(s) && s.value != 0) dayHasValue.insert({ownerKey(s.ownerAccountId), s.date});
    QSet<OwnerPeriod> zeroKept;
    QList<AssetCategorySnapshot> keptRows;
    keptRows.reserve(rows.size());
    for (const AssetCategorySnapshot& s : rows) {
        if (!thinned(s)) {
            keptRows.append(s);
            continue;
        }
        const qint64 owner = ownerKey(s.ownerAccountId);
        if (latestDay.value({owner, s.date.left(7)}) != s.date) continue;
        // If the latest day has cash 500 and stock 0, only the cash row stays. If all its rows are
        // 0, the first one stays, so that the month reads back as 0 and not as absent.
        if (s.value == 0) {
            if (dayHasValue.contains({owner, s.date}) || zeroKept.contains({owner, s.date})) continue;
            zeroKept.insert({owner, s.date});
        }
        keptRows.append(s);
    }

    AppData out = data;
    // The passes above only leave entries out and never change or reorder them, so an equal size
    // means an equal list, and the document keeps the one it has.
    if (keptHistory.size() != history.size()) out = out.withNetWorthHistory(keptHistory);
    if (keptRows.size() != rows.size()) out = out.withAssetCategoryHistory(keptRows);
    return out;
}

std::optional<double> netWorthForPeriod(const AppData& data, const QString& prefix)
{
    QHash<qint64, const NetWorthSnapshot*> latest;
    for (const NetWorthSnapshot& s : data.netWorthHistory) {
        if (!s.date.startsWith(prefix)) continue;
        // A new owner starts with a null pointer. The pointers refer to entries of `data`, which
        // outlives this map. For "2025", owner 1 with 80 in June and 90 in December and owner 2
        // with 10 in March give 90 + 10 = 100.
        const NetWorthSnapshot*& kept = latest[ownerKey(s.ownerAccountId)];
        if (!kept || kept->date <= s.date) kept = &s;
    }
    if (latest.isEmpty()) return std::nullopt;
    double sum = 0;
    for (const NetWorthSnapshot* s : latest) sum += s->value;
    return sum;
}

QList<std::optional<double>> netWorthForPeriods(const AppData& data, const QStringList& prefixes)
{
    // The entries are sorted out once by their first characters, as long as the longest prefix
    // asked; a shorter prefix (a period key of a shorter, odd date) is read the slow way.
    if (prefixes.isEmpty()) return {};
    qsizetype length = 0;
    for (const QString& prefix : prefixes) length = std::max(length, prefix.size());
    QHash<QString, QHash<qint64, const NetWorthSnapshot*>> latest;
    for (const NetWorthSnapshot& s : data.netWorthHistory) {
        // Too short to begin with the longest prefix. A shorter prefix that such an entry could
        // match is answered by `netWorthForPeriod`, which reads the whole history itself.
        if (s.date.size() < length) continue;
        const NetWorthSnapshot*& kept = latest[s.date.left(length)][ownerKey(s.ownerAccountId)];
        if (!kept || kept->date <= s.date) kept = &s;
    }
    QList<std::optional<double>> values;
    values.reserve(prefixes.size());
    for (const QString& prefix : prefixes) {
        // Asked for "2025" and "2025-12" together, the table is keyed by seven characters, so
        // "2025" cannot be looked up in it and takes this path.
        if (prefix.size() < length) {
            values.append(netWorthForPeriod(data, prefix));
            continue;
        }
        const auto it = latest.constFind(prefix);
        if (it == latest.cend()) {
            values.append(std::nullopt);
            continue;
        }
        // Summed over the owners in the order `netWorthForPeriod` meets them.
        double sum = 0;
        for (const NetWorthSnapshot* s : *it) sum += s->value;
        values.append(sum);
    }
    return values;
}

std::optional<QList<std::pair<QString, double>>> assetCategoryBreakdown(const AppData& data, const QString& prefix)
{
    QHash<qint64, QString> latestDay;
    bool any = false;
    for (const AssetCategorySnapshot& s : data.assetCategoryHistory) {
        if (!s.date.startsWith(prefix)) continue;
        any = true;
        QString& day = latestDay[ownerKey(s.ownerAccountId)];
        if (s.date > day) day = s.date;
    }
    if (!any) return std::nullopt;
    QList<std::pair<QString, double>> totals;
    // Index of each category in `totals`, which keeps the categories in the order they are first
    // met; the stable sort below leaves equal sums in that order.
    QHash<QString, qsizetype> at;
    for (const AssetCategorySnapshot& s : data.assetCategoryHistory) {
        // The latest day is known only after a full pass, hence the second loop. A category that
        // an owner has only on an earlier day of the period is not carried forward.
        if (!s.date.startsWith(prefix) || latestDay.value(ownerKey(s.ownerAccountId)) != s.date) continue;
        const auto it = at.constFind(s.category);
        if (it == at.cend()) {
            at.insert(s.category, totals.size());
            totals.append({s.category, s.value});
        } else {
            totals[*it].second += s.value;
        }
    }
    std::stable_sort(totals.begin(), totals.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    return totals;
}

}  // namespace pennrook::model::assets
