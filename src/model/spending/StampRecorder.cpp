#include "model/spending/StampRecorder.h"

#include <QtCore/QHash>

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

namespace pennrook::model {

namespace {

// The first entry for a key wins.
template <class K, class V>
void insertFirst(QHash<K, V>& hash, const K& key, V value)
{
    if (!hash.contains(key)) hash.insert(key, value);
}

template <class Optional>
Optional firstOf(const Optional& a, const Optional& b, const Optional& c)
{
    if (a) return a;
    if (b) return b;
    return c;
}

// A few characters of an id at either end, and its length, mixed: ids that differ almost always
// differ there (record ids are random or counted at their ends).
size_t idSummaryBit(QStringView id)
{
    const qsizetype n = id.size();
    const qsizetype k = std::min<qsizetype>(n, 4);
    quint64 head = 0;
    quint64 tail = 0;
    if (k > 0) {
        std::memcpy(&head, id.utf16(), size_t(k) * sizeof(char16_t));
        std::memcpy(&tail, id.utf16() + (n - k), size_t(k) * sizeof(char16_t));
    }
    quint64 x = head ^ std::rotl(tail, 32) ^ (quint64(n) * 0x9E3779B97F4A7C15ull);
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdull;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ull;
    x ^= x >> 33;
    return size_t(x);
}

}  // namespace

AppData stampRecorder(const AppData& previous, const AppData& changed, std::optional<qint64> accountId)
{
    // Changes that touch neither card lines nor entries (budgets, bills, settings) cost nothing here.
    if (changed.creditLines == previous.creditLines && changed.spendingEntries == previous.spendingEntries)
        return changed;

    // Each line's previous version, and whether its transactions need settling at all: a line whose
    // transactions the change left as they were has nothing to settle (each transaction's previous
    // version is itself).
    QHash<QStringView, const CreditLine*> lines;
    lines.reserve(previous.creditLines.size());
    for (const auto& line : previous.creditLines) insertFirst(lines, QStringView(line.id), &line);
    struct LineSettling {
        const CreditLine* previous = nullptr;
        std::optional<QString> currency;
        std::optional<double> currencyLimit;
        bool transactions = false;
    };
    QList<LineSettling> settling(changed.creditLines.size());
    qsizetype asked = changed.spendingEntries.size();
    for (qsizetype li = 0; li < changed.creditLines.size(); ++li) {
        const CreditLine& changedLine = changed.creditLines.at(li);
        LineSettling& plan = settling[li];
        plan.previous = lines.value(QStringView(changedLine.id), nullptr);
        plan.currency = changedLine.currency;
        plan.currencyLimit = changedLine.currencyLimit;
        if (!plan.currency && plan.previous && plan.previous->currency) {
            plan.currency = plan.previous->currency;
            if (!plan.currencyLimit && changedLine.totalLimit == plan.previous->totalLimit)
                plan.currencyLimit = plan.previous->currencyLimit;
        }
        plan.transactions = !(plan.previous && plan.previous->transactions == changedLine.transactions &&
                              plan.previous->currency == plan.currency);
        if (plan.transactions) asked += changedLine.transactions.size();
    }

    // The previous document is indexed only for the ids asked about (every entry's, and the
    // transactions' of the lines to settle): one pass over its transactions finds, per id asked, how
    // many transactions hold it and the only one when there is one. Where entry ids repeat, the first
    // in stored order wins.
    QHash<QStringView, const SpendingEntry*> entries;
    entries.reserve(previous.spendingEntries.size());
    for (const auto& e : previous.spendingEntries) insertFirst(entries, QStringView(e.id), &e);
    struct Group {
        const Transaction* only = nullptr;
        int count = 0;
    };
    QHash<QStringView, Group> groups;
    groups.reserve(asked);
    for (const auto& e : changed.spendingEntries) groups[QStringView(e.id)];
    for (qsizetype li = 0; li < changed.creditLines.size(); ++li) {
        if (!settling.at(li).transactions) continue;
        for (const auto& t : changed.creditLines.at(li).transactions) groups[QStringView(t.id)];
    }
    if (!groups.isEmpty()) {
        // Most of the previous document's transactions are not asked about: a summary of the ids
        // asked, one bit per id from a few of its characters, turns those away without hashing
        // their whole ids.
        const size_t bits = std::max<size_t>(64, std::bit_ceil(size_t(groups.size()) * 16));
        std::vector<quint64> summary(bits / 64);
        for (auto it = groups.cbegin(); it != groups.cend(); ++it) {
            const size_t bit = idSummaryBit(it.key()) & (bits - 1);
            summary[bit / 64] |= quint64(1) << (bit % 64);
        }
        for (const auto& line : previous.creditLines) {
            for (const auto& t : line.transactions) {
                const size_t bit = idSummaryBit(QStringView(t.id)) & (bits - 1);
                if (!(summary[bit / 64] & (quint64(1) << (bit % 64)))) continue;
                const auto it = groups.find(QStringView(t.id));
                if (it == groups.end()) continue;
                if (it->count++ == 0) it->only = &t;
            }
        }
    }
    auto groupOf = [&](const QString& id) -> Group {
        const auto it = groups.constFind(QStringView(id));
        return it == groups.cend() ? Group{} : *it;
    };
    auto entryOf = [&](const QString& id) -> const SpendingEntry* { return entries.value(QStringView(id), nullptr); };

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
        const OptionalText noSource;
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
        const LineSettling& plan = settling.at(li);
        const CreditLine* o = plan.previous;
        const std::optional<QString>& currency = plan.currency;
        if (currency != changedLine.currency || plan.currencyLimit != changedLine.currencyLimit) {
            newLines[li].currency = currency;
            newLines[li].currencyLimit = plan.currencyLimit;
        }
        if (!plan.transactions) continue;
        QHash<QStringView, const Transaction*> own;
        if (o) {
            own.reserve(o->transactions.size());
            for (const auto& t : o->transactions) insertFirst(own, QStringView(t.id), &t);
        }
        const QList<Transaction>& source = changedLine.transactions;
        QList<Transaction> settled;
        bool any = false;
        for (qsizetype i = 0; i < source.size(); ++i) {
            const Transaction& t = source.at(i);
            const Group g = groupOf(t.id);
            const Transaction* fromLine = own.value(QStringView(t.id), nullptr);
            const Transaction* q = fromLine ? fromLine : (g.count == 1 ? g.only : nullptr);
            const SpendingEntry* p = entryOf(t.id);
            const std::optional<qint64> none;
            auto recorder = firstOf(q ? q->recordedByAccountId : none, p ? p->recordedByAccountId : none,
                                    t.recordedByAccountId);
            if (!recorder && g.count == 0 && !p) recorder = accountId;
            const OptionalText noSource;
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
