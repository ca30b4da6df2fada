#include "model/spending/StampRecorder.h"

#include <QtCore/QHash>

namespace pennrook::model {

namespace {

// The first entry for a key wins.
template <class K, class V>
void insertFirst(QHash<K, V>& hash, const K& key, V value)
{
    if (!hash.contains(key)) hash.insert(key, value);
}

template <class T>
std::optional<T> firstOf(const std::optional<T>& a, const std::optional<T>& b, const std::optional<T>& c)
{
    if (a) return a;
    if (b) return b;
    return c;
}

}  // namespace

AppData stampRecorder(const AppData& previous, const AppData& changed, std::optional<qint64> accountId)
{
    // Changes that touch neither card lines nor entries (budgets, bills, settings) cost nothing here.
    if (changed.creditLines == previous.creditLines && changed.spendingEntries == previous.spendingEntries)
        return changed;

    // The previous document indexed once; where ids repeat, the first in stored order wins, and a
    // transaction id held more than once gives no single previous transaction.
    QHash<QString, const SpendingEntry*> entries;
    entries.reserve(previous.spendingEntries.size());
    for (const auto& e : previous.spendingEntries) insertFirst(entries, e.id, &e);
    struct Group {
        const Transaction* only = nullptr;
        int count = 0;
    };
    QHash<QString, Group> groups;
    QHash<QString, const CreditLine*> lines;
    for (const auto& line : previous.creditLines) {
        insertFirst(lines, line.id, &line);
        for (const auto& t : line.transactions) {
            Group& g = groups[t.id];
            if (g.count++ == 0) g.only = &t;
        }
    }
    auto groupOf = [&](const QString& id) -> Group {
        const auto it = groups.constFind(id);
        return it == groups.cend() ? Group{} : *it;
    };
    auto entryOf = [&](const QString& id) -> const SpendingEntry* { return entries.value(id, nullptr); };

    // Lists are changed only where a record needs settling, so untouched ones keep sharing storage
    // with `changed` (and compare equal at once later).
    QList<SpendingEntry> newEntries = changed.spendingEntries;
    for (qsizetype i = 0; i < changed.spendingEntries.size(); ++i) {
        const SpendingEntry& e = changed.spendingEntries.at(i);
        const SpendingEntry* p = entryOf(e.id);
        const Group g = groupOf(e.id);
        const Transaction* q = g.count == 1 ? g.only : nullptr;
        const std::optional<qint64> none;
        auto recorder = firstOf(p ? p->recordedByAccountId : none, q ? q->recordedByAccountId : none,
                                e.recordedByAccountId);
        if (!recorder && !p && g.count == 0) recorder = accountId;
        const std::optional<QString> noSource;
        auto source = firstOf(p ? p->captureSource : noSource, q ? q->captureSource : noSource, e.captureSource);
        if (e.recordedByAccountId != recorder || e.captureSource != source) {
            SpendingEntry& settled = newEntries[i];
            settled.recordedByAccountId = recorder;
            settled.captureSource = source;
        }
    }

    QList<CreditLine> newLines = changed.creditLines;
    for (qsizetype li = 0; li < changed.creditLines.size(); ++li) {
        const CreditLine& changedLine = changed.creditLines.at(li);
        const CreditLine* o = lines.value(changedLine.id, nullptr);
        std::optional<QString> currency = changedLine.currency;
        std::optional<double> currencyLimit = changedLine.currencyLimit;
        if (!currency && o && o->currency) {
            currency = o->currency;
            if (!currencyLimit && changedLine.totalLimit == o->totalLimit) currencyLimit = o->currencyLimit;
        }
        if (currency != changedLine.currency || currencyLimit != changedLine.currencyLimit) {
            newLines[li].currency = currency;
            newLines[li].currencyLimit = currencyLimit;
        }
        // A line whose transactions the change left as they were has nothing to settle (each
        // transaction's previous version is itself).
        if (o && o->transactions == changedLine.transactions && o->currency == currency) continue;
        QHash<QString, const Transaction*> own;
        if (o) {
            own.reserve(o->transactions.size());
            for (const auto& t : o->transactions) insertFirst(own, t.id, &t);
        }
        const QList<Transaction>& source = changedLine.transactions;
        QList<Transaction> settled;
        bool any = false;
        for (qsizetype i = 0; i < source.size(); ++i) {
            const Transaction& t = source.at(i);
            const Group g = groupOf(t.id);
            const Transaction* fromLine = own.value(t.id, nullptr);
            const Transaction* q = fromLine ? fromLine : (g.count == 1 ? g.only : nullptr);
            const SpendingEntry* p = entryOf(t.id);
            const std::optional<qint64> none;
            auto recorder = firstOf(q ? q->recordedByAccountId : none, p ? p->recordedByAccountId : none,
                                    t.recordedByAccountId);
            if (!recorder && g.count == 0 && !p) recorder = accountId;
            const std::optional<QString> noSource;
            auto captured = firstOf(q ? q->captureSource : noSource, p ? p->captureSource : noSource, t.captureSource);
            auto billed = t.billed ? t.billed : (q ? q->billed : std::nullopt);
            auto currencyAmount = t.currencyAmount;
            if (!currencyAmount && currency && fromLine && fromLine->amount == t.amount)
                currencyAmount = fromLine->currencyAmount;
            if (t.recordedByAccountId != recorder || t.captureSource != captured || t.billed != billed ||
                t.currencyAmount != currencyAmount) {
                if (!any) {
                    settled = source;
                    any = true;
                }
                Transaction& s = settled[i];
                s.recordedByAccountId = recorder;
                s.captureSource = captured;
                s.billed = billed;
                s.currencyAmount = currencyAmount;
            }
        }
        if (any) newLines[li].transactions = std::move(settled);
    }
    return changed.withCreditLines(std::move(newLines)).withSpendingEntries(std::move(newEntries));
}

}  // namespace pennrook::model
