/*
 * Builds, changes and compares a card's transactions, held as blocks of shared record handles, and
 * reads and writes them as JSON. Appends keep the two place tables, m_starts and m_runs, right as
 * they go. Inserts and removals change the blocks first and then call settle, which evens out
 * block sizes and has index work the tables out again; until then the tables describe the list as
 * it was before the write. Comparisons take shared storage as equal, and slices pass blocks and
 * handles on without copying a transaction.
 */
#include "model/document/TransactionList.h"

#include "model/document/RecordFields.h"
#include "platform/JsonReader.h"
#include "platform/JsonWriter.h"

#include <vector>

namespace pennrook::model {

namespace {

// Copying a QString raises the count in its heap header, which lies apart from the string object,
// so the header is what a coming copy waits for. A string without a heap header is passed over.
[[gnu::always_inline]] inline void fetchCount(const QString& text)
{
    if (const auto* header = const_cast<QString::DataPointer&>(text.data_ptr()).d_ptr()) __builtin_prefetch(header);
}

}  // namespace

void TransactionList::fetchRecord(const Pointer& p)
{
    const char* record = reinterpret_cast<const char*>(p.data());
    for (qsizetype at = 0; at < qsizetype(sizeof(Record)); at += 64) __builtin_prefetch(record + at);
    // A record need not start on a 64-byte boundary, so steps of 64 can miss its last line: 120
    // bytes starting 16 into a line are asked for at 16 and 80, yet end at 135, in a third line.
    __builtin_prefetch(record + sizeof(Record) - 1);
}

void TransactionList::release() noexcept
{
    // With the outer storage shared, another list still needs these blocks, and the non-const loop
    // below would copy that storage first.
    if (m_blocks.isEmpty() || !m_blocks.isDetached()) return;
    for (Block& block : m_blocks) {
        // A block held elsewhere keeps its records; only its own count drops, when m_blocks is
        // destroyed.
        if (!block.isDetached()) continue;
        Pointer* records = block.data();
        for (qsizetype k = 0, n = block.size(); k < n; ++k) {
            if (k + recordAhead < n) __builtin_prefetch(records[k + recordAhead].data(), 1);
            // Leaves null handles while the tables still count the records, so this may only run
            // on a list that is going away.
            records[k].reset();
        }
    }
}

// Reads the record to find its strings, so fetchRecord has to be called some places earlier or
// this call itself waits for memory.
void TransactionList::fetchTexts(const Pointer& p)
{
    const Transaction& t = p->value;
    fetchCount(t.id);
    fetchCount(t.date);
    fetchCount(t.description);
    if (t.createdAt) fetchCount(*t.createdAt);
    if (t.subcategory) __builtin_prefetch(t.subcategory.operator->());
}

TransactionList::TransactionList(std::initializer_list<Transaction> transactions)
{
    reserve(qsizetype(transactions.size()));
    for (const Transaction& t : transactions) append(t);
}

TransactionList::TransactionList(const QList<Transaction>& transactions)
{
    reserve(transactions.size());
    for (const Transaction& t : transactions) append(t);
}

TransactionList::TransactionList(QList<Transaction>&& transactions)
{
    reserve(transactions.size());
    // Elements are moved out only when no other QList shares the storage. Looping over shared
    // storage without const would first copy all of it.
    if (transactions.isDetached()) {
        for (Transaction& t : transactions) append(std::move(t));
    } else {
        for (const Transaction& t : std::as_const(transactions)) append(t);
    }
    transactions.clear();
}

void TransactionList::appendRecord(Pointer p)
{
    const qsizetype place = size();
    if (m_blocks.isEmpty() || m_blocks.constLast().size() >= blockSize) {
        Block block;
        block.reserve(blockSize);
        block.append(std::move(p));
        m_blocks.append(std::move(block));
        if (m_starts.isEmpty()) m_starts.append(0);
        // The old closing entry already equals the new block's first place, so only the new size
        // is added: the 257th record of a list with one full block turns [0, 256] into [0, 256,
        // 257].
        m_starts.append(place + 1);
    } else {
        m_blocks.last().append(std::move(p));
        ++m_starts.last();
    }
    // A run is entered when its first place is filled: place 256 is a multiple of 64, so run 4
    // gets the new last block, while place 257 adds nothing.
    if ((place & ((qsizetype(1) << runShift) - 1)) == 0) m_runs.append(qint32(m_blocks.size() - 1));
}

void TransactionList::appendBlock(const Block& block)
{
    if (block.isEmpty()) return;
    // A last block of 200 takes in 50 handles to make 250; with 100 to come the two would pass
    // 256, so the incoming block is added whole and stays shared.
    if (!m_blocks.isEmpty() && m_blocks.constLast().size() + block.size() <= blockSize) {
        for (const Pointer& p : block) appendRecord(p);
        return;
    }
    const qsizetype from = m_blocks.size();
    m_blocks.append(block);
    if (m_starts.isEmpty()) m_starts.append(0);
    // Only makes room for the closing entry. The entry at `from` still holds the old size, which
    // index takes as the new block's first place.
    m_starts.append(0);
    index(from);
}

void TransactionList::append(const TransactionList& other)
{
    // Taking the whole storage makes the two lists shared, so comparing them later ends at once.
    if (isEmpty()) {
        *this = other;
        return;
    }
    for (const Block& block : other.m_blocks) appendBlock(block);
}

void TransactionList::insertRecord(qsizetype i, Pointer p)
{
    Q_ASSERT_X(i >= 0 && i <= size(), "TransactionList::insert", "index out of range");
    // blockOf needs a place that holds a record: a list of 128 has runs 0 and 1 only, and place
    // 128 would look up run 2.
    if (i == size()) {
        appendRecord(std::move(p));
        return;
    }
    const qsizetype b = blockOf(i);
    ownBlock(b).insert(i - m_starts.at(b), std::move(p));
    settle(b);
}

void TransactionList::replaceRecord(qsizetype i, Pointer p)
{
    Q_ASSERT_X(i >= 0 && i < size(), "TransactionList::replace", "index out of range");
    // No block changes length here, so the tables stay right and settle is not needed.
    const qsizetype b = blockOf(i);
    ownBlock(b)[i - m_starts.at(b)] = std::move(p);
}

void TransactionList::remove(qsizetype i, qsizetype n)
{
    Q_ASSERT_X(i >= 0 && n >= 0 && i + n <= size(), "TransactionList::remove", "index out of range");
    if (n == 0) return;
    const qsizetype first = blockOf(i);
    qsizetype b = first;
    while (n > 0) {
        const qsizetype from = i - m_starts.at(b);
        const qsizetype here = std::min(n, m_blocks.at(b).size() - from);
        // An emptied block stays where it is until settle, so `b` and the old m_starts still
        // match. Removing 400 from place 200 in three blocks of 256 takes 56, 256 and 88, leaving
        // 200, 0 and 168; settle then drops the middle one.
        ownBlock(b).remove(from, here);
        n -= here;
        ++b;
        // Places of later blocks are found again below; the next block's part starts at its first.
        if (n > 0) i = m_starts.at(b);
    }
    settle(first);
}

void TransactionList::settle(qsizetype b)
{
    // Never start past the block before `b`: it may join the first one changed.
    qsizetype k = std::max<qsizetype>(b - 1, 0);
    while (k < m_blocks.size()) {
        const qsizetype n = m_blocks.at(k).size();
        if (n == 0) {
            m_blocks.removeAt(k);
            continue;
        }
        // A block of 513 becomes 256 and 257. The same place is then looked at again, as after a
        // drop or a join.
        if (n > largestBlock) {
            Block& block = ownBlock(k);
            Block tail(block.begin() + n / 2, block.end());
            block.remove(n / 2, n - n / 2);
            m_blocks.insert(k + 1, std::move(tail));
            continue;
        }
        // Only a block under 128 takes in its follower: 100 and 150 become one of 250, while 200
        // and 40 stay apart although they would fit.
        if (k + 1 < m_blocks.size() && n + m_blocks.at(k + 1).size() <= blockSize && n < blockSize / 2) {
            // Held by value, because ownBlock may give m_blocks new storage and a reference into
            // the old one could dangle.
            const Block next = m_blocks.at(k + 1);
            ownBlock(k).append(next);
            m_blocks.removeAt(k + 1);
            continue;
        }
        ++k;
    }
    if (m_blocks.isEmpty()) {
        m_starts.clear();
        m_runs.clear();
        return;
    }
    m_starts.resize(m_blocks.size() + 1);
    // Blocks before `b - 1` are untouched, so that block's first place is still right and index
    // can count on from it.
    index(std::max<qsizetype>(b - 1, 0));
}

// Needs m_starts to have one entry more than there are blocks, and the entry at `b` to be right
// already unless `b` is 0.
void TransactionList::index(qsizetype b)
{
    const qsizetype blocks = m_blocks.size();
    qsizetype* starts = m_starts.data();
    qsizetype place = b == 0 ? 0 : starts[b];
    for (qsizetype k = b; k < blocks; ++k) {
        starts[k] = place;
        place += m_blocks.at(k).size();
    }
    starts[blocks] = place;
    // Runs whose first place lies before block `b` are held where they were.
    const qsizetype runs = (place + (qsizetype(1) << runShift) - 1) >> runShift;
    // Rounds up to the first run starting at or after block `b`: with a first place of 300 that is
    // run 5, at 320. Run 4, at 256, belongs to an earlier block and keeps its entry.
    const qsizetype firstRun = (starts[b] + (qsizetype(1) << runShift) - 1) >> runShift;
    m_runs.resize(runs);
    qint32* run = m_runs.data();
    qsizetype at = b;
    for (qsizetype r = firstRun; r < runs; ++r) {
        const qsizetype p = r << runShift;
        while (starts[at + 1] <= p) ++at;
        run[r] = qint32(at);
    }
}

std::pair<qsizetype, qsizetype> TransactionList::sharedEnds(const TransactionList& other) const
{
    if (isSharedWith(other)) return {size(), 0};
    const qsizetype blocks = std::min(m_blocks.size(), other.m_blocks.size());
    qsizetype front = 0;
    while (front < blocks && m_blocks.at(front).isSharedWith(other.m_blocks.at(front))) ++front;
    const qsizetype prefix = front == 0 ? 0 : m_starts.at(front);
    qsizetype back = 0;
    // Stopping at the blocks left over by the front walk keeps a block from being counted at both
    // ends.
    while (back < blocks - front &&
           m_blocks.at(m_blocks.size() - 1 - back).isSharedWith(other.m_blocks.at(other.m_blocks.size() - 1 - back)))
        ++back;
    const qsizetype suffix = back == 0 ? 0 : size() - m_starts.at(m_blocks.size() - back);
    return {prefix, suffix};
}

qsizetype TransactionList::indexOf(const Transaction& t, qsizetype from) const
{
    qsizetype i = std::max<qsizetype>(from, 0);
    for (auto it = begin() + i, stop = end(); it != stop; ++it, ++i)
        if (&*it == &t || *it == t) return i;
    return -1;
}

bool TransactionList::operator==(const TransactionList& other) const
{
    if (isSharedWith(other)) return true;
    if (size() != other.size()) return false;
    // Blocks in the same places held by both are equal without a look; the rest by transaction.
    qsizetype a = 0;
    qsizetype b = 0;
    qsizetype i = 0;
    const qsizetype n = size();
    while (i < n) {
        const Block& x = m_blocks.at(a);
        const Block& y = other.m_blocks.at(b);
        const qsizetype xAt = i - m_starts.at(a);
        const qsizetype yAt = i - other.m_starts.at(b);
        // The two lists may be cut into blocks differently, so each step ends at the nearer block
        // end: 256 and 44 against a single 300 are compared as 256 places, then 44.
        const qsizetype run = std::min(x.size() - xAt, y.size() - yAt);
        if (!(xAt == 0 && yAt == 0 && x.isSharedWith(y))) {
            const Pointer* p = x.constData() + xAt;
            const Pointer* q = y.constData() + yAt;
            for (qsizetype k = 0; k < run; ++k)
                if (p[k].data() != q[k].data() && !(p[k]->value == q[k]->value)) return false;
        }
        i += run;
        if (xAt + run == x.size()) ++a;
        if (yAt + run == y.size()) ++b;
    }
    return true;
}

Transaction TransactionList::takeAt(qsizetype i)
{
    Transaction t = at(i);
    removeAt(i);
    return t;
}

void TransactionList::swapItemsAt(qsizetype i, qsizetype j)
{
    if (i == j) return;
    // Held as a handle of its own, since the next line overwrites place `i`. Only handles change
    // places; no transaction is copied.
    const Pointer was = recordAt(i);
    replaceRecord(i, recordAt(j));
    replaceRecord(j, was);
}

void TransactionList::move(qsizetype from, qsizetype to)
{
    if (from == to) return;
    const Pointer p = recordAt(from);
    removeAt(from);
    // `to` counts places after the removal, so it is where the record ends up: moving 0 to 2 in A,
    // B, C, D gives B, C, A, D.
    insertRecord(to, p);
}

std::pair<qsizetype, qsizetype> TransactionList::equalEnds(const TransactionList& other) const
{
    if (isSharedWith(other)) return {size(), 0};
    const auto handles = [](const TransactionList& list) {
        std::vector<const Pointer*> out;
        out.reserve(size_t(list.size()));
        for (const Block& block : list.m_blocks)
            for (const Pointer& p : block) out.push_back(&p);
        return out;
    };
    const std::vector<const Pointer*> a = handles(*this);
    const std::vector<const Pointer*> b = handles(other);
    const qsizetype shorter = qsizetype(std::min(a.size(), b.size()));
    // The records at `i` of this list and `j` of the other, asked for `k` places ahead in the walk's
    // direction: first their lines, and once those are in, their texts.
    const auto equalAt = [&](qsizetype i, qsizetype j, qsizetype step, qsizetype left) {
        // `left` includes the current place, so these tests keep the look-ahead inside the part
        // still to be walked, in either direction.
        if (2 * copyAhead < left) {
            fetchRecord(*a[size_t(i + 2 * copyAhead * step)]);
            fetchRecord(*b[size_t(j + 2 * copyAhead * step)]);
        }
        if (copyAhead < left) {
            fetchTexts(*a[size_t(i + copyAhead * step)]);
            fetchTexts(*b[size_t(j + copyAhead * step)]);
        }
        const Pointer& x = *a[size_t(i)];
        const Pointer& y = *b[size_t(j)];
        return x.data() == y.data() || x->value == y->value;
    };
    qsizetype prefix = 0;
    while (prefix < shorter && equalAt(prefix, prefix, 1, shorter - prefix)) ++prefix;
    // The suffix may only use places the prefix left over. Two equal transactions against three of
    // the same give a prefix of 2 and a suffix of 0.
    qsizetype suffix = 0;
    const qsizetype lastA = qsizetype(a.size()) - 1;
    const qsizetype lastB = qsizetype(b.size()) - 1;
    while (suffix < shorter - prefix && equalAt(lastA - suffix, lastB - suffix, -1, shorter - prefix - suffix)) ++suffix;
    return {prefix, suffix};
}

TransactionList TransactionList::mid(qsizetype pos, qsizetype n) const
{
    const qsizetype total = size();
    pos = std::clamp<qsizetype>(pos, 0, total);
    const qsizetype stop = n < 0 ? total : std::min(total, pos + n);
    TransactionList out;
    if (pos == 0 && stop == total) return *this;
    qsizetype i = pos;
    while (i < stop) {
        const qsizetype b = blockOf(i);
        const Block& block = m_blocks.at(b);
        const qsizetype from = i - m_starts.at(b);
        const qsizetype here = std::min(block.size() - from, stop - i);
        // From two blocks of 256, mid(100, 412) takes 156 handles singly and then shares the
        // second block whole, as 156 and 256 do not fit in one.
        if (from == 0 && here == block.size()) out.appendBlock(block);
        else
            for (qsizetype k = from; k < from + here; ++k) out.appendRecord(block.at(k));
        i += here;
    }
    return out;
}

TransactionList prepending(const TransactionList& list, Transaction item)
{
    // The copy shares every block, so prepending gives the new list its own first block and leaves
    // `list` as it was.
    TransactionList out = list;
    out.prepend(std::move(item));
    return out;
}

QList<Transaction> TransactionList::toList() const
{
    QList<Transaction> out;
    out.reserve(size());
    for (const Block& block : m_blocks)
        for (const Pointer& p : block) out.append(p->value);
    return out;
}

}  // namespace pennrook::model

namespace pennrook::platform {

std::expected<model::TransactionList, DecodeError> JsonCodec<model::TransactionList>::decode(const JsonReader& r)
{
    if (!r.isArray()) return std::unexpected(r.typeError("a list"));
    model::TransactionList out;
    out.reserve(r.size());
    // Each record is read where the list keeps it; the first that fails ends the list.
    std::optional<DecodeError> failure;
    r.forEachElement([&](const JsonReader& element) {
        // The visitor has no result to stop the walk with, so later elements are passed over and
        // the first error is the one returned.
        if (failure) return;
        out.appendFilled([&](model::Transaction& t) {
            failure = decodeRecordInto(element, t);
            return !failure;
        });
    });
    if (failure) return std::unexpected(std::move(*failure));
    return out;
}

void JsonCodec<model::TransactionList>::encode(JsonWriter& w, const model::TransactionList& list)
{
    // A few records ahead covers the wait for memory at the pace records are written; each record
    // sits apart on the heap, so the record itself is asked for further ahead than its texts.
    constexpr std::ptrdiff_t ahead = 4;
    w.beginArray();
    const std::ptrdiff_t n = list.size();
    // Both look-ahead iterators are held to the end: one started past it would never equal `stop`
    // and would be read there. With three records both start at the end and nothing is fetched
    // early.
    auto near = list.begin() + std::min(ahead, n);
    auto far = list.begin() + std::min(2 * ahead, n);
    const auto stop = list.end();
    for (auto it = list.begin(); it != stop; ++it) {
        if (far != stop) {
            const char* record = reinterpret_cast<const char*>(&*far);
            for (std::size_t line = 0; line < sizeof(model::Transaction); line += 64) __builtin_prefetch(record + line);
            ++far;
        }
        if (near != stop) {
            JsonWriteAhead<model::Transaction>::fetch(*near);
            ++near;
        }
        it->encode(w);
    }
    w.endArray();
}

}  // namespace pennrook::platform
