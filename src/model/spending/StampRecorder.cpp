#include "model/document/AppData.h"
#include "model/document/KeptResultsOwner.h"
#include "model/spending/StampRecorder.h"

#include "model/document/KeptResults.h"
#include "model/document/ListChanges.h"

#include <QtCore/QHash>

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>
#include <vector>

namespace pennrook::model::spending {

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
quint64 idSummary(QStringView id)
{
    const qsizetype n = id.size();
    const qsizetype k = std::min<qsizetype>(n, 4);
    quint64 head = 0;
    quint64 tail = 0;
    if (k > 0) {
        std::memcpy(&head, id.utf16(), size_t(k) * sizeof(char16_t));
        std::memcpy(&tail, id.utf16() + (n - k), size_t(k) * sizeof(char16_t));
    }
    // The head is multiplied first: for a short id head and tail overlap, and plain xor would make
    // ids such as "a-5" and "d-0" one.
    quint64 x = (head * 0xff51afd7ed558ccdull) ^ std::rotl(tail, 32) ^ (quint64(n) * 0x9E3779B97F4A7C15ull);
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdull;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ull;
    x ^= x >> 33;
    return x;
}

}  // namespace

// Named rather than anonymous: the memo's record below holds them.
namespace stampKeeping {

// The ids a list may hold, two bits of a filter per id taken from its summary (bits the ids asked
// about do not use): it never says no to an id the list holds.
class IdFilter {
public:
    explicit IdFilter(qsizetype records = 0)
        : m_bits(std::clamp<size_t>(std::bit_ceil(size_t(records) * 16), 64, size_t(1) << 20) / 64, 0)
    {
    }
    void add(quint64 summary)
    {
        set(summary >> 24);
        set(summary >> 44);
    }
    bool mayHold(quint64 summary) const { return test(summary >> 24) && test(summary >> 44); }

private:
    size_t mask() const { return m_bits.size() * 64 - 1; }
    void set(quint64 bit)
    {
        bit &= mask();
        m_bits[bit / 64] |= quint64(1) << (bit % 64);
    }
    bool test(quint64 bit) const
    {
        bit &= mask();
        return m_bits[bit / 64] & (quint64(1) << (bit % 64));
    }
    std::vector<quint64> m_bits;
};

}  // namespace stampKeeping

using stampKeeping::IdFilter;

// The ids each list searched before may hold, kept while the list stands (its key holds the list,
// so its storage stays alive and a list found later with the same storage is this one, unchanged).
struct StampMemo::Kept {
    KeptPerItem<const void*, SameList<TransactionList>, IdFilter> lines;  // the cards' lists, by storage
    KeptResults<SameList<QList<SpendingEntry>>, IdFilter> entries;
    qsizetype read = 0;
    // Lists given up, let go of by `releaseRetired`: a list the memo alone still holds would
    // otherwise be freed record by record while a commit waits.
    QList<TransactionList> retiredLines;
    QList<QList<SpendingEntry>> retiredEntries;
};

StampMemo::StampMemo() : m_kept(std::make_unique<Kept>()) {}
StampMemo::~StampMemo() = default;
qsizetype StampMemo::recordsRead() const { return m_kept->read; }

void StampMemo::releaseRetired()
{
    m_kept->retiredLines.clear();
    m_kept->retiredEntries.clear();
}

namespace {

// A record of a changed list that the change touched, and its previous version when that stands
// in its place (with the same id).
template <class Record>
struct Touched {
    qsizetype index = 0;
    const Record* previous = nullptr;
};

// The records of `now` that are not unchanged from `before`, found by walking both lists side by
// side over the stretch where they differ (`ends`): a record is unchanged when it equals the one in
// its place, or the one after it (a record was removed before it). An edit touches one record, an
// addition or a deletion one place; after a larger reordering every later record of the stretch
// counts as touched, which settles them as if they were new to the list and is only slower.
template <class List, class Record = typename List::value_type>
std::vector<Touched<Record>> touchedRecords(const List& before, const List& now, CommonEnds ends)
{
    std::vector<Touched<Record>> touched;
    if (before.isSharedWith(now)) return touched;
    const qsizetype beforeEnd = before.size() - ends.suffix;
    const qsizetype nowEnd = now.size() - ends.suffix;
    qsizetype next = ends.prefix;
    for (qsizetype i = ends.prefix; i < nowEnd; ++i) {
        const Record& r = now.at(i);
        if (next < beforeEnd && r == before.at(next)) {
            ++next;
            continue;
        }
        if (next + 1 < beforeEnd && r == before.at(next + 1)) {
            next += 2;
            continue;
        }
        const Record* same = nullptr;
        // `r` was added here when the next record is the one in its place; else it is that one changed.
        const bool added = next < beforeEnd && i + 1 < nowEnd && now.at(i + 1) == before.at(next);
        if (!added && next < beforeEnd) {
            if (before.at(next).id == r.id) same = &before.at(next);
            ++next;
        }
        touched.push_back({i, same});
    }
    return touched;
}

std::vector<Touched<Transaction>> touchedRecords(const TransactionList& before, const TransactionList& now)
{
    return touchedRecords(before, now, transactionEnds(before, now));
}

std::vector<Touched<SpendingEntry>> touchedRecords(const QList<SpendingEntry>& before, const QList<SpendingEntry>& now)
{
    return touchedRecords(before, now, commonEnds(before, now));
}

// The ids asked about, with a summary of one bit per id from a few of its characters: a pass over
// a long list turns most of its records away without hashing their whole ids.
template <class Found>
class AskedIds {
public:
    void ask(const QString& id) { m_found[QStringView(id)]; }
    bool any() const { return !m_found.isEmpty(); }

    // Whether an id asked about may be in the list `filter` describes.
    bool mayBeIn(const IdFilter& filter) const
    {
        for (auto it = m_found.cbegin(); it != m_found.cend(); ++it)
            if (filter.mayHold(idSummary(it.key()))) return true;
        return false;
    }

    // Calls `visit(found, record)` for each record of `list` whose id was asked, and adds every id of
    // the list to `learn` when given.
    template <class List, class Visit>
    void scan(const List& list, Visit visit, IdFilter* learn = nullptr)
    {
        using Record = typename List::value_type;
        if (m_found.isEmpty()) return;
        if (m_summary.empty()) summarise();
        const size_t mask = m_summary.size() * 64 - 1;
        for (const Record& r : list) {
            const quint64 summary = idSummary(QStringView(r.id));
            if (learn) learn->add(summary);
            const size_t bit = summary & mask;
            if (!(m_summary[bit / 64] & (quint64(1) << (bit % 64)))) continue;
            const auto it = m_found.find(QStringView(r.id));
            if (it != m_found.end()) visit(*it, r);
        }
    }

    Found value(const QString& id) const { return m_found.value(QStringView(id)); }

private:
    void summarise()
    {
        const size_t bits = std::max<size_t>(64, std::bit_ceil(size_t(m_found.size()) * 16));
        m_summary.assign(bits / 64, 0);
        for (auto it = m_found.cbegin(); it != m_found.cend(); ++it) {
            const size_t bit = idSummary(it.key()) & (bits - 1);
            m_summary[bit / 64] |= quint64(1) << (bit % 64);
        }
    }

    QHash<QStringView, Found> m_found;
    std::vector<quint64> m_summary;
};

// `asked.scan(list, visit)` through what was kept of the list: a list kept before (`known`, the ids
// it may hold) is read only when an id asked about may be in it; any other is read whole, and what
// it holds is learnt for the next search (none: the list was not kept). `read` counts the records
// read.
template <class Found, class List, class Visit>
std::optional<IdFilter> scanKept(AskedIds<Found>& asked, const List& list, Visit visit, const IdFilter* known,
                                 qsizetype& read)
{
    if (known) {
        if (asked.mayBeIn(*known)) {
            asked.scan(list, visit);
            read += list.size();
        }
        return std::nullopt;
    }
    IdFilter learnt(list.size());
    asked.scan(list, visit, &learnt);
    read += list.size();
    return learnt;
}

}  // namespace

AppData stampRecorder(const AppData& previous, const AppData& changed, std::optional<qint64> accountId)
{
    StampMemo memo;
    return stampRecorder(previous, changed, accountId, memo);
}

AppData stampRecorder(const AppData& previous, const AppData& changed, std::optional<qint64> accountId,
                      StampMemo& memo)
{
    StampMemo::Kept& kept = memo.kept();
    kept.read = 0;
    // Where the walks are remembered, the cards' lists are walked once, for this test and the
    // settling below (a card keeps its place unless cards were added, removed or moved).
    if (ListComparisons::isOpen()) {
        for (qsizetype li = 0; li < std::min(previous.creditLines.size(), changed.creditLines.size()); ++li)
            transactionEnds(previous.creditLines.at(li).transactions, changed.creditLines.at(li).transactions);
    }
    // Changes that touch neither card lines nor entries (budgets, bills, settings) cost nothing here.
    if (sameCards(previous.creditLines, changed.creditLines) && changed.spendingEntries == previous.spendingEntries)
        return changed;

    // Each line's previous version, and which of its transactions need settling: those the change
    // touched (a transaction the change left as it was is its own previous version), or all of
    // them when the line's currency is settled anew.
    QHash<QStringView, const CreditLine*> lines;
    lines.reserve(previous.creditLines.size());
    for (const auto& line : previous.creditLines) insertFirst(lines, QStringView(line.id), &line);
    struct LineSettling {
        const CreditLine* previous = nullptr;
        std::optional<QString> currency;
        std::optional<double> currencyLimit;
        std::vector<Touched<Transaction>> touched;
    };
    QList<LineSettling> settling(changed.creditLines.size());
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
        const TransactionList& now = changedLine.transactions;
        if (plan.previous && plan.previous->currency == plan.currency) {
            plan.touched = touchedRecords(plan.previous->transactions, now);
        } else {
            plan.touched.reserve(size_t(now.size()));
            for (qsizetype i = 0; i < now.size(); ++i) plan.touched.push_back({i, nullptr});
        }
        // A touched transaction not found in its place may still be elsewhere on its own line.
        if (!plan.previous) continue;
        AskedIds<const Transaction*> own;
        bool asked = false;
        for (const auto& touched : plan.touched) {
            if (touched.previous) continue;
            own.ask(now.at(touched.index).id);
            asked = true;
        }
        if (!asked) continue;
        own.scan(plan.previous->transactions, [](const Transaction*& found, const Transaction& t) {
            if (!found) found = &t;
        });
        for (auto& touched : plan.touched)
            if (!touched.previous) touched.previous = own.value(now.at(touched.index).id);
    }
    const std::vector<Touched<SpendingEntry>> touchedEntries =
        touchedRecords(previous.spendingEntries, changed.spendingEntries);

    // The previous document is searched only for the ids asked about: its entries for the touched
    // transactions' ids and for the touched entries not found in their place (where entry ids
    // repeat, the first in stored order wins); its transactions, for how many hold each id of a
    // touched entry or of a touched transaction not found on its own line, and the only one when
    // there is one.
    struct Group {
        const Transaction* only = nullptr;
        int count = 0;
    };
    AskedIds<const SpendingEntry*> entries;
    AskedIds<Group> groups;
    for (const auto& touched : touchedEntries) {
        const QString& id = changed.spendingEntries.at(touched.index).id;
        groups.ask(id);
        if (!touched.previous) entries.ask(id);
    }
    for (qsizetype li = 0; li < changed.creditLines.size(); ++li) {
        for (const auto& touched : settling.at(li).touched) {
            const QString& id = changed.creditLines.at(li).transactions.at(touched.index).id;
            entries.ask(id);
            if (!touched.previous) groups.ask(id);
        }
    }
    if (entries.any()) {
        const auto firstEntry = [](const SpendingEntry*& found, const SpendingEntry& e) {
            if (!found) found = &e;
        };
        const QList<SpendingEntry>& list = previous.spendingEntries;
        const auto same = [&](const SameList<QList<SpendingEntry>>& k) { return k.list.isSharedWith(list); };
        if (auto learnt = scanKept(entries, list, firstEntry, kept.entries.findMatching(same), kept.read)) {
            // The list given up is let go of later, off the commit's way.
            kept.entries.keepIf([&](SameList<QList<SpendingEntry>>& gone) {
                kept.retiredEntries.append(std::move(gone.list));
                return false;
            });
            kept.entries.keep({list}, std::move(*learnt));
        }
    }
    if (groups.any()) {
        const auto count = [](Group& group, const Transaction& t) {
            if (group.count++ == 0) group.only = &t;
        };
        // What is kept of the cards' lists follows the previous document's cards.
        for (const auto& line : previous.creditLines) {
            const TransactionList& list = line.transactions;
            if (list.isEmpty()) continue;
            const auto same = [&](const SameList<TransactionList>& k) { return k.list.isSharedWith(list); };
            if (auto learnt = scanKept(groups, list, count, kept.lines.findMatching(list.storage(), same), kept.read))
                kept.lines.keep(list.storage(), {list}, std::move(*learnt));
        }
        // The lists of cards gone are let go of later, off the commit's way.
        kept.lines.settle([&](SameList<TransactionList>&& gone, IdFilter&&) { kept.retiredLines.append(std::move(gone.list)); });
    }
    auto groupOf = [&](const QString& id) { return groups.value(id); };
    auto entryOf = [&](const QString& id) { return entries.value(id); };

    // Lists are changed only where a record needs settling, so untouched ones keep sharing storage
    // with `changed` (and compare equal at once later).
    QList<SpendingEntry> newEntries = changed.spendingEntries;
    for (const auto& touched : touchedEntries) {
        const qsizetype i = touched.index;
        const SpendingEntry& e = changed.spendingEntries.at(i);
        const SpendingEntry* p = touched.previous ? touched.previous : entryOf(e.id);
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
        const std::optional<QString>& currency = plan.currency;
        if (currency != changedLine.currency || plan.currencyLimit != changedLine.currencyLimit) {
            newLines[li].currency = currency;
            newLines[li].currencyLimit = plan.currencyLimit;
        }
        const TransactionList& source = changedLine.transactions;
        TransactionList settled;
        bool any = false;
        for (const auto& touched : plan.touched) {
            const qsizetype i = touched.index;
            const Transaction& t = source.at(i);
            const Transaction* fromLine = touched.previous;
            // A transaction found on its own line was held by the previous document.
            const Group g = fromLine ? Group{fromLine, 1} : groupOf(t.id);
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
                settled.edit(i, [&](Transaction& s) {
                    s.recordedByAccountId = recorder;
                    s.captureSource = captured;
                    s.billed = billed;
                    s.currencyAmount = currencyAmount;
                });
            }
        }
        if (any) newLines[li].transactions = std::move(settled);
    }
    return changed.withCreditLines(std::move(newLines)).withSpendingEntries(std::move(newEntries));
}

}  // namespace pennrook::model::spending
