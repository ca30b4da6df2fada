#include "platform/JsonReader.h"

#include "platform/JsonListInParallel.h"

#include <QtCore/QHashFunctions>

#include <boost/json/basic_parser_impl.hpp>

#include <algorithm>
#include <atomic>
#include <bit>
#include <charconv>
#include <condition_variable>
#include <deque>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace pennrook::platform {

namespace bj = boost::json;

QString DecodeError::message() const
{
    if (path.isEmpty()) return description;
    return path + QStringLiteral(": ") + description;
}

// ---- Parsing -------------------------------------------------------------------------------------

namespace {

// Whether two runs of bytes are equal. Keys and shared texts are a few bytes long, compared hundreds
// of thousands of times in a large document: compared in place, eight bytes at a time, rather than
// through a call.
inline bool sameBytes(const char* a, const char* b, size_t n)
{
    if (n > 64) return std::memcmp(a, b, n) == 0;
    for (; n >= 8; a += 8, b += 8, n -= 8) {
        quint64 x;
        quint64 y;
        std::memcpy(&x, a, 8);
        std::memcpy(&y, b, 8);
        if (x != y) return false;
    }
    for (; n > 0; ++a, ++b, --n)
        if (*a != *b) return false;
    return true;
}

}  // namespace

namespace json_detail {

// Equal short texts (dates, categories, merchants, currency codes) recur thousands of times in a
// document; decoding them into one shared QString each saves most of the allocations of a decode
// and much of the memory of the records. Only the first thread that decodes from a document uses
// the table, so a document may still be read from several threads at once.
//
// Record ids and time stamps are as good as unique: they would only fill the table (and take the
// place of the texts that do recur), so they are not looked up at all.
class InternTable {
public:
    static constexpr quint32 maxLength = 48;

    // `inputBytes`: the size of the text the table serves. A small document (a settings file, one
    // server answer) cannot hold thousands of distinct short texts, so its table stays small: the
    // slots cost 32 bytes each and are cleared on every parse.
    explicit InternTable(size_t inputBytes = 0) : m_capacity(capacityFor(inputBytes)) {}

    static size_t capacityFor(size_t inputBytes)
    {
        // About one slot per 16 bytes of text (a short text with its key and quotes is rarely less),
        // as a power of two between 64 and 8192.
        return std::bit_ceil(std::clamp<size_t>(inputBytes / 16, 64, maxCapacity));
    }

    static bool worthSharing(const char* key, quint32 keyLength)
    {
        if (keyLength == 2 && key[0] == 'i' && key[1] == 'd') return false;
        if (keyLength > 2 && key[keyLength - 2] == 'A' && key[keyLength - 1] == 't') return false;  // createdAt, …
        return true;
    }

    QString text(const char* p, quint32 length)
    {
        if (length > maxLength || !ownedByThisThread()) return QString::fromUtf8(p, qsizetype(length));
        if (m_slots.empty()) m_slots.resize(m_capacity);
        const size_t mask = m_capacity - 1;
        const size_t hash = qHashBits(p, length, 0);
        for (size_t i = hash & mask, probes = 0; probes < 16; i = (i + 1) & mask, ++probes) {
            Slot& slot = m_slots[i];
            if (!slot.p) {
                if (m_used >= m_capacity / 2) break;  // full enough: stop adding
                ++m_used;
                slot.p = p;
                slot.length = length;
                slot.hash = hash;
                slot.value = QString::fromUtf8(p, qsizetype(length));
                return slot.value;
            }
            if (slot.hash == hash && slot.length == length && sameBytes(slot.p, p, length)) return slot.value;
        }
        return QString::fromUtf8(p, qsizetype(length));
    }

private:
    static constexpr size_t maxCapacity = 8192;
    struct Slot {
        const char* p = nullptr;
        quint32 length = 0;
        size_t hash = 0;
        QString value;
    };
    bool ownedByThisThread()
    {
        const std::thread::id self = std::this_thread::get_id();
        std::thread::id owner = m_owner.load(std::memory_order_relaxed);
        if (owner == self) return true;
        if (owner != std::thread::id()) return false;
        return m_owner.compare_exchange_strong(owner, self) || owner == self;
    }

    size_t m_capacity;
    std::atomic<std::thread::id> m_owner{};
    std::vector<Slot> m_slots;
    size_t m_used = 0;
};

struct Tape {
    explicit Tape(QByteArray json) : interned(size_t(json.size())), input(std::move(json)) {}

    mutable InternTable interned;
    QByteArray input;
    std::vector<Node> nodes;
    std::vector<std::unique_ptr<char[]>> blocks;  // texts that had escapes, unescaped
    // Lists decoded while the text was parsed, by the index of their node.
    std::vector<std::pair<quint32, std::unique_ptr<EarlyListBase>>> early;
    char* free = nullptr;
    size_t freeSize = 0;

    const char* keep(std::string_view text)
    {
        if (text.size() > freeSize) {
            const size_t size = std::max<size_t>(text.size(), 64 * 1024);
            blocks.push_back(std::make_unique<char[]>(size));
            free = blocks.back().get();
            freeSize = size;
        }
        char* out = free;
        std::memcpy(out, text.data(), text.size());
        free += text.size();
        freeSize -= text.size();
        return out;
    }
};

namespace {
// The table of this thread's ThreadTexts, and the document it serves.
thread_local const Tape* t_threadTape = nullptr;
thread_local InternTable* t_threadTable = nullptr;
// Set on the threads that decode lists while their text is still being parsed: the containers
// around the list are not complete yet, so no key path can be worked out there (and none is needed:
// a list with a failure is decoded again once the parse has ended).
thread_local bool t_decodingWhileParsing = false;
}  // namespace

EarlyListBase* claimEarlyList(const JsonReader& list, const std::type_info& type)
{
    if (!list.m_node) return nullptr;
    const Tape* tape = list.m_base->v.tape;
    const auto index = quint32(list.m_node - list.m_base);
    for (const auto& [node, early] : tape->early)
        if (node == index && early->type() == type && early->claim()) return early.get();
    return nullptr;
}

QString textOf(const Node* base, const Node* node)
{
    if (node->key && !InternTable::worthSharing(node->key, node->keyLength))
        return QString::fromUtf8(node->v.text, qsizetype(node->length));
    const Tape* tape = base->v.tape;
    if (t_threadTable && t_threadTape == tape) return t_threadTable->text(node->v.text, node->length);
    return tape->interned.text(node->v.text, node->length);
}

ThreadTexts::ThreadTexts(const JsonReader& value)
    : m_table(std::make_unique<InternTable>(value.m_base ? size_t(value.m_base->v.tape->input.size()) : 0)),
      m_outerTape(t_threadTape), m_outerTable(t_threadTable)
{
    t_threadTape = value.m_base ? value.m_base->v.tape : nullptr;
    t_threadTable = m_table.get();
}

ThreadTexts::ThreadTexts(const Tape* tape)
    : m_table(std::make_unique<InternTable>(tape ? size_t(tape->input.size()) : 0)), m_outerTape(t_threadTape), m_outerTable(t_threadTable)
{
    t_threadTape = tape;
    t_threadTable = m_table.get();
}

ThreadTexts::~ThreadTexts()
{
    t_threadTape = m_outerTape;
    t_threadTable = m_outerTable;
}

}  // namespace json_detail

namespace {

using json_detail::EarlyListBase;
using json_detail::Node;
using json_detail::Tape;

// The threads that decode batches of list elements while the parse goes on (see
// `JsonDocument::parse`). Threads are started as batches come, up to a few; a batch that finds no
// thread to be had is decoded on the parsing thread.
class EarlyDecoding {
public:
    explicit EarlyDecoding(const Tape* tape)
        : m_tape(tape), m_maxWorkers(std::clamp(std::thread::hardware_concurrency(), 2u, 5u) - 1)
    {
    }
    ~EarlyDecoding() { finish(); }
    EarlyDecoding(const EarlyDecoding&) = delete;
    EarlyDecoding& operator=(const EarlyDecoding&) = delete;

    // Queues `count` elements from node `first` on for `batch` of `list` (the parsing thread).
    void post(EarlyListBase* list, void* batch, const Node* base, quint32 first, quint32 count)
    {
        {
            std::lock_guard lock(m_mutex);
            m_jobs.push_back({list, batch, base, first, count});
            // A thread more only while the batches waiting outnumber the threads waiting for one.
            if (m_jobs.size() <= size_t(m_idle) || m_workers.size() >= m_maxWorkers) {
                m_wake.notify_one();
                return;
            }
            try {
                m_workers.emplace_back([this] { work(); });
                return;
            } catch (const std::system_error&) {
                if (!m_workers.empty()) return;  // the ones there are take it
                m_jobs.pop_back();
            }
        }
        run({list, batch, base, first, count});
    }
    // Waits until every batch queued so far is decoded: the nodes may then move.
    void drain()
    {
        std::unique_lock lock(m_mutex);
        m_done.wait(lock, [this] { return m_jobs.empty() && m_busy == 0; });
    }
    // Drops the batches not yet started (the parse failed).
    void cancel()
    {
        std::lock_guard lock(m_mutex);
        m_jobs.clear();
    }
    // Decodes what is queued, then ends the threads. The parse is over, so the parsing thread takes
    // its share of the batches still waiting rather than wait for the threads to get to them.
    void finish()
    {
        for (;;) {
            std::unique_lock lock(m_mutex);
            if (m_jobs.empty()) {
                m_stopping = true;
                break;
            }
            const Job job = m_jobs.front();
            m_jobs.pop_front();
            lock.unlock();
            run(job);
        }
        m_wake.notify_all();
        for (std::thread& worker : m_workers) worker.join();
        m_workers.clear();
    }

private:
    struct Job {
        EarlyListBase* list;
        void* batch;
        const Node* base;
        quint32 first;
        quint32 count;
    };

    static void run(const Job& job)
    {
        const bool outer = json_detail::t_decodingWhileParsing;
        json_detail::t_decodingWhileParsing = true;
        try {
            job.list->decodeBatch(job.batch, job.base, job.first, job.count);
        } catch (...) {
            job.list->fail(job.batch);
        }
        json_detail::t_decodingWhileParsing = outer;
    }

    void work()
    {
        // Each thread fills megabytes of fresh records: fewer, larger pages cost far fewer faults.
        preferLargePagesForThisThreadsHeap();
        const json_detail::ThreadTexts texts(m_tape);
        std::unique_lock lock(m_mutex);
        for (;;) {
            ++m_idle;
            m_wake.wait(lock, [this] { return !m_jobs.empty() || m_stopping; });
            --m_idle;
            if (m_jobs.empty()) break;
            const Job job = m_jobs.front();
            m_jobs.pop_front();
            ++m_busy;
            lock.unlock();
            run(job);
            lock.lock();
            --m_busy;
            if (m_jobs.empty() && m_busy == 0) m_done.notify_all();
        }
    }

    const Tape* m_tape;
    const size_t m_maxWorkers;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::deque<Job> m_jobs;
    std::vector<std::thread> m_workers;
    int m_idle = 0;
    int m_busy = 0;
    bool m_stopping = false;
};

// Builds the tape from Boost.JSON's event parser. Numbers with a fraction or an exponent are read
// again from their text with `std::from_chars`: Boost 1.81's own reading is off by one unit in the
// last place for about one double in ten, so a document read and written again would drift.
class TapeBuilder {
public:
    static constexpr std::size_t max_array_size = std::size_t(-1);
    static constexpr std::size_t max_object_size = std::size_t(-1);
    static constexpr std::size_t max_string_size = std::size_t(-1);
    static constexpr std::size_t max_key_size = std::size_t(-1);

    TapeBuilder(Tape* tape, std::span<const JsonEarlyList> earlyLists, EarlyDecoding* early)
        : m_tape(tape), m_earlyLists(earlyLists), m_early(early)
    {
        m_begin = tape->input.constData();
        m_end = m_begin + tape->input.size();
        tape->nodes.reserve(size_t(tape->input.size() / 16 + 16));
        m_open.reserve(64);
        // The node before the top level leads back to the document (for its text table).
        tape->nodes.emplace_back().v.tape = tape;
    }

    bool on_document_begin(bj::error_code&) { return true; }
    bool on_document_end(bj::error_code&) { return true; }
    bool on_object_begin(bj::error_code&)
    {
        m_open.push_back(push(Node::object));
        return true;
    }
    bool on_object_end(std::size_t n, bj::error_code&)
    {
        markShadowedKeys(m_open.back(), n);
        return close(n);
    }
    bool on_array_begin(bj::error_code&)
    {
        const JsonEarlyList* early = earlyListHere();
        m_open.push_back(push(Node::array));
        if (early) {
            m_watched = m_open.back();
            m_watchedKind = early;
        }
        return true;
    }
    bool on_array_end(std::size_t n, bj::error_code&) { return close(n); }
    bool on_key_part(bj::string_view s, std::size_t, bj::error_code&)
    {
        m_text.append(s.data(), s.size());
        return true;
    }
    bool on_key(bj::string_view s, std::size_t, bj::error_code&)
    {
        const std::string_view key = text(s);
        m_key = key.data();
        m_keyLength = quint32(key.size());
        return true;
    }
    bool on_string_part(bj::string_view s, std::size_t, bj::error_code&)
    {
        m_text.append(s.data(), s.size());
        return true;
    }
    bool on_string(bj::string_view s, std::size_t, bj::error_code&)
    {
        const std::string_view value = text(s);
        const quint32 index = push(Node::string);
        Node& n = m_tape->nodes[index];
        n.v.text = value.data();
        n.length = quint32(value.size());
        elementDone(index);
        return true;
    }
    bool on_number_part(bj::string_view s, bj::error_code&)
    {
        m_number.append(s.data(), s.size());
        return true;
    }
    bool on_int64(std::int64_t i, bj::string_view, bj::error_code&)
    {
        m_number.clear();
        const quint32 index = push(Node::int64);
        m_tape->nodes[index].v.int64 = i;
        elementDone(index);
        return true;
    }
    bool on_uint64(std::uint64_t u, bj::string_view, bj::error_code&)
    {
        m_number.clear();
        const quint32 index = push(Node::uint64);
        m_tape->nodes[index].v.uint64 = u;
        elementDone(index);
        return true;
    }
    bool on_double(double d, bj::string_view s, bj::error_code&)
    {
        const char* begin = s.data();
        const char* end = s.data() + s.size();
        if (!m_number.empty()) {
            m_number.append(s.data(), s.size());
            begin = m_number.data();
            end = m_number.data() + m_number.size();
        }
        double exact = 0;
        const auto r = std::from_chars(begin, end, exact);
        // Out of range ("1e400") keeps Boost's reading (infinity), which validation then refuses.
        if (r.ec == std::errc() && r.ptr == end) d = exact;
        m_number.clear();
        const quint32 index = push(Node::number);
        m_tape->nodes[index].v.number = d;
        elementDone(index);
        return true;
    }
    bool on_bool(bool b, bj::error_code&)
    {
        const quint32 index = push(Node::boolean);
        m_tape->nodes[index].v.boolean = b;
        elementDone(index);
        return true;
    }
    bool on_null(bj::error_code&)
    {
        elementDone(push(Node::null));
        return true;
    }
    bool on_comment_part(bj::string_view, bj::error_code&) { return true; }
    bool on_comment(bj::string_view, bj::error_code&) { return true; }

private:
    // Elements of a list decoded while parsing are handed over in batches of at least this many values.
    static constexpr quint32 earlyBatchSpan = 4096;

    quint32 push(Node::Kind kind)
    {
        // Threads may be reading the nodes of finished elements: they must be done before the nodes move.
        if (m_early && m_tape->nodes.size() == m_tape->nodes.capacity()) m_early->drain();
        const auto index = quint32(m_tape->nodes.size());
        Node& n = m_tape->nodes.emplace_back();
        n.kind = kind;
        n.next = index + 1;
        n.key = m_key;
        n.keyLength = m_keyLength;
        m_key = nullptr;
        m_keyLength = 0;
        return index;
    }
    bool close(std::size_t children)
    {
        const quint32 index = m_open.back();
        Node& n = m_tape->nodes[index];
        n.length = quint32(children);
        n.next = quint32(m_tape->nodes.size());
        m_open.pop_back();
        if (index == m_watched) {
            // A list shorter than one batch is left to the usual decoding.
            if (m_watchedList) handOver();
            m_batchCount = 0;
            m_watched = 0;
            m_watchedKind = nullptr;
            m_watchedList = nullptr;
        } else {
            elementDone(index);
        }
        return true;
    }
    // The list about to begin, when it is one to decode while parsing: a member of the top-level
    // object under one of the keys asked for.
    const JsonEarlyList* earlyListHere() const
    {
        if (!m_early || m_open.size() != 1 || m_tape->nodes[m_open.front()].kind != Node::object || !m_key) return nullptr;
        for (const JsonEarlyList& list : m_earlyLists)
            if (list.key.size() == m_keyLength && std::memcmp(list.key.data(), m_key, m_keyLength) == 0) return &list;
        return nullptr;
    }
    // A value has been parsed whole: when it is an element of the list being decoded while parsing,
    // it joins the batch, and a batch large enough goes to the decoding threads.
    void elementDone(quint32 index)
    {
        if (m_watched == 0 || m_open.empty() || m_open.back() != m_watched) return;
        if (m_batchCount++ == 0) m_batchFirst = index;
        if (quint32(m_tape->nodes.size()) - m_batchFirst >= earlyBatchSpan) handOver();
    }
    void handOver()
    {
        if (m_batchCount == 0) return;
        if (!m_watchedList) {
            auto list = m_watchedKind->make();
            m_watchedList = list.get();
            m_tape->early.emplace_back(m_watched, std::move(list));
        }
        m_early->post(m_watchedList, m_watchedList->addBatch(), m_tape->nodes.data(), m_batchFirst, m_batchCount);
        m_batchCount = 0;
    }
    // Finds keys that occur twice in one object (rare: no writer of ours does it). A small object
    // compares only keys whose one-in-64 summary bit was already taken. A larger one goes through a
    // table of whole-key hashes, seeded per process: any summary of a key (its length and first
    // byte, say) is shared by many keys of an object like {"a000000":…, "a000001":…}, and the
    // pairwise comparisons would then grow with the square of the object's size.
    void markShadowedKeys(quint32 objectIndex, std::size_t members)
    {
        auto& nodes = m_tape->nodes;
        quint64 shadowedCount = 0;
        const auto shadow = [&](Node& earlier) {
            earlier.shadowed = true;
            ++shadowedCount;
        };
        const auto sameKey = [](const Node& a, const Node& b) {
            return a.keyLength == b.keyLength && std::memcmp(a.key, b.key, a.keyLength) == 0;
        };
        if (members <= smallObjectMembers) {
            quint64 seen = 0;
            for (quint32 i = objectIndex + 1; i < quint32(nodes.size()); i = nodes[i].next) {
                const Node& n = nodes[i];
                const quint64 bit = n.keyLength ? quint64(1) << ((n.keyLength * 7 + quint8(n.key[0])) & 63) : 1;
                if (seen & bit) {
                    for (quint32 j = objectIndex + 1; j < i; j = nodes[j].next)
                        if (!nodes[j].shadowed && sameKey(nodes[j], n)) shadow(nodes[j]);
                }
                seen |= bit;
            }
        } else {
            // Each slot holds the latest member of one key (0: free); open addressing, at most half full.
            size_t capacity = 64;
            while (capacity < members * 2) capacity *= 2;
            m_keySlots.assign(capacity, KeySlot{});
            const size_t mask = capacity - 1;
            const size_t seed = QHashSeed::globalSeed();
            for (quint32 i = objectIndex + 1; i < quint32(nodes.size()); i = nodes[i].next) {
                const Node& n = nodes[i];
                const size_t hash = qHashBits(n.key, n.keyLength, seed);
                for (size_t s = hash & mask;; s = (s + 1) & mask) {
                    KeySlot& slot = m_keySlots[s];
                    if (slot.node == 0) {
                        slot = {i, quint32(hash)};
                        break;
                    }
                    if (slot.hash == quint32(hash) && sameKey(nodes[slot.node], n)) {
                        shadow(nodes[slot.node]);
                        slot.node = i;
                        break;
                    }
                }
            }
        }
        nodes[objectIndex].v.uint64 = shadowedCount;
    }
    // A text without escapes points into the input; any other is kept in the tape's blocks.
    std::string_view text(bj::string_view last)
    {
        if (m_text.empty() && last.data() >= m_begin && last.data() + last.size() <= m_end)
            return {last.data(), last.size()};
        m_text.append(last.data(), last.size());
        const std::string_view kept(m_tape->keep(m_text), m_text.size());
        m_text.clear();
        return kept;
    }

    // Objects up to this size check their keys pairwise (at most a few hundred comparisons).
    static constexpr std::size_t smallObjectMembers = 32;
    struct KeySlot {
        quint32 node = 0;
        quint32 hash = 0;  // the low half of the key's hash, to skip most comparisons
    };

    Tape* m_tape;
    std::span<const JsonEarlyList> m_earlyLists;
    EarlyDecoding* m_early;
    quint32 m_watched = 0;  // the list being decoded while parsing (0: none)
    const JsonEarlyList* m_watchedKind = nullptr;
    EarlyListBase* m_watchedList = nullptr;  // once its first batch is handed over
    quint32 m_batchFirst = 0;
    quint32 m_batchCount = 0;
    std::vector<KeySlot> m_keySlots;  // kept between objects
    const char* m_begin;
    const char* m_end;
    std::vector<quint32> m_open;
    const char* m_key = nullptr;
    quint32 m_keyLength = 0;
    std::string m_text;
    std::string m_number;
};

}  // namespace

std::expected<JsonDocument, DecodeError> JsonDocument::parse(const QByteArray& json, int depthLimit,
                                                           std::span<const JsonEarlyList> earlyLists)
{
    auto tape = std::make_shared<Tape>(json);
    bj::parse_options options;
    options.max_depth = std::size_t(std::max(depthLimit, 1));
    // Declared between the two: its threads read the tape, and the parser hands them work.
    std::optional<EarlyDecoding> early;
    if (!earlyLists.empty()) early.emplace(tape.get());
    bj::basic_parser<TapeBuilder> parser(options, tape.get(), earlyLists, early ? &*early : nullptr);
    bj::error_code ec;
    const std::size_t used = parser.write_some(false, json.constData(), std::size_t(json.size()), ec);
    if (!ec && used != std::size_t(json.size())) ec = bj::error::extra_data;
    if (early) {
        if (ec) early->cancel();
        early->finish();
    }
    if (ec) {
        return std::unexpected(DecodeError{
            DecodeError::Kind::syntax, {},
            QStringLiteral("The data is not valid JSON (%1 at byte %2).")
                .arg(QString::fromStdString(ec.message()))
                .arg(used)});
    }
    JsonDocument doc;
    doc.m_tape = std::move(tape);
    return doc;
}

JsonReader JsonDocument::root() const
{
    if (!m_tape || m_tape->nodes.size() < 2) return {};
    const Node* base = m_tape->nodes.data();
    return JsonReader(base, base + 1);
}

// ---- Typed reads ---------------------------------------------------------------------------------

JsonReader::Type JsonReader::type() const
{
    if (!m_node) return Type::missing;
    switch (m_node->kind) {
    case Node::null: return Type::null;
    case Node::boolean: return Type::boolean;
    case Node::int64:
    case Node::uint64: return Type::integer;
    case Node::number: return Type::number;
    case Node::string: return Type::string;
    case Node::array: return Type::array;
    case Node::object: return Type::object;
    }
    return Type::null;
}

std::optional<qint64> JsonReader::exactInteger() const
{
    if (!m_node) return std::nullopt;
    switch (m_node->kind) {
    case Node::int64: return m_node->v.int64;
    case Node::uint64: {
        const auto u = m_node->v.uint64;
        if (u > std::uint64_t(std::numeric_limits<qint64>::max())) return std::nullopt;
        return qint64(u);
    }
    case Node::number: {
        const double d = m_node->v.number;
        // 2^63 itself does not fit; every smaller whole double does.
        if (!std::isfinite(d) || d != std::trunc(d) || d < -9223372036854775808.0 || d >= 9223372036854775808.0)
            return std::nullopt;
        return qint64(d);
    }
    default: return std::nullopt;
    }
}

bool JsonReader::sameValue(const JsonReader& other) const
{
    if (!m_node || !other.m_node) return !m_node && !other.m_node;
    const Node* a = m_node;
    const Node* b = other.m_node;
    // A value and its children are one run of nodes; runs of different lengths differ somewhere.
    const quint32 count = quint32(a->next - quint32(a - m_base));
    if (quint32(b->next - quint32(b - other.m_base)) != count) return false;
    for (quint32 i = 0; i < count; ++i, ++a, ++b) {
        if (a->kind != b->kind || a->length != b->length || a->shadowed != b->shadowed) return false;
        // The next sibling at the same distance keeps the two trees in the same shape.
        if (a->next - quint32(a - m_base) != b->next - quint32(b - other.m_base)) return false;
        // The top value's own key is not part of it.
        if (i > 0 && (a->keyLength != b->keyLength || std::memcmp(a->key, b->key, a->keyLength) != 0)) return false;
        switch (a->kind) {
        case Node::null: break;
        case Node::boolean:
            if (a->v.boolean != b->v.boolean) return false;
            break;
        case Node::int64:
        case Node::uint64:
        case Node::number:
        case Node::object:  // the number of shadowed members
            if (std::memcmp(&a->v, &b->v, sizeof(quint64)) != 0) return false;
            break;
        case Node::string:
            if (std::memcmp(a->v.text, b->v.text, a->length) != 0) return false;
            break;
        case Node::array: break;
        }
    }
    return true;
}

std::optional<quint64> JsonReader::largeUnsigned() const
{
    if (m_node && m_node->kind == Node::uint64 && m_node->v.uint64 > std::uint64_t(std::numeric_limits<qint64>::max()))
        return m_node->v.uint64;
    return std::nullopt;
}

std::expected<bool, DecodeError> JsonReader::toBool() const
{
    if (isBool()) return m_node->v.boolean;
    return std::unexpected(typeError("a Boolean"));
}

std::expected<qint64, DecodeError> JsonReader::toInt64() const
{
    if (!isNumber()) return std::unexpected(typeError("an integer"));
    if (auto i = exactInteger()) return *i;
    return std::unexpected(error(DecodeError::Kind::dataCorrupted,
                                 QStringLiteral("The number does not fit in a 64-bit integer.")));
}

std::expected<int, DecodeError> JsonReader::toInt() const
{
    auto i = toInt64();
    if (!i) return std::unexpected(std::move(i.error()));
    if (*i < std::numeric_limits<int>::min() || *i > std::numeric_limits<int>::max())
        return std::unexpected(error(DecodeError::Kind::dataCorrupted,
                                     QStringLiteral("The number does not fit in a 32-bit integer.")));
    return int(*i);
}

std::expected<double, DecodeError> JsonReader::toDouble() const
{
    if (isNumber()) return numberValue();
    return std::unexpected(typeError("a number"));
}

std::expected<QString, DecodeError> JsonReader::toString() const
{
    if (isString()) return json_detail::textOf(m_base, m_node);
    return std::unexpected(typeError("text"));
}

namespace json_detail {
std::optional<bool> quietBool(const JsonReader& r)
{
    if (r.isBool()) return r.boolValue();
    return std::nullopt;
}
std::optional<qint64> quietInt64(const JsonReader& r) { return r.exactInteger(); }
std::optional<double> quietDouble(const JsonReader& r)
{
    if (r.isNumber()) return r.numberValue();
    return std::nullopt;
}
std::optional<QString> quietString(const JsonReader& r)
{
    if (!r.isString()) return std::nullopt;
    return r.toString().value();
}
}  // namespace json_detail

// ---- Errors and their paths ----------------------------------------------------------------------

namespace {

// The steps from the top level down to `target`, found by descending into the one child whose
// subtree holds it.
QString pathOf(const Node* base, const Node* target)
{
    QString path;
    if (!base || !target || json_detail::t_decodingWhileParsing) return path;
    const Node* node = base + 1;  // the top level
    while (node != target) {
        if (node->kind != Node::object && node->kind != Node::array) break;
        const Node* child = node + 1;
        quint32 i = 0;
        for (; i < node->length; ++i, child = base + child->next)
            if (child <= target && target < base + child->next) break;
        if (i == node->length) break;
        if (node->kind == Node::object) {
            if (!path.isEmpty()) path += u'.';
            path += QString::fromUtf8(child->key, qsizetype(child->keyLength));
        } else {
            path += u'[' + QString::number(i) + u']';
        }
        node = child;
    }
    return path;
}

}  // namespace

QString JsonReader::path() const
{
    if (m_node) return pathOf(m_base, m_node);
    QString parent = pathOf(m_base, m_parent);
    if (m_key.empty()) return parent;
    const QString key = QString::fromUtf8(m_key.data(), qsizetype(m_key.size()));
    return parent.isEmpty() ? key : parent + u'.' + key;
}

DecodeError JsonReader::error(DecodeError::Kind kind, QString description) const
{
    return DecodeError{kind, path(), std::move(description)};
}

DecodeError JsonReader::typeError(const char* expected) const
{
    const QString wanted = QString::fromLatin1(expected);
    if (isMissing())
        return error(DecodeError::Kind::keyNotFound, QStringLiteral("Missing value; expected %1.").arg(wanted));
    if (isNull())
        return error(DecodeError::Kind::valueNotFound, QStringLiteral("Found null; expected %1.").arg(wanted));
    const char* found = "";
    switch (type()) {
    case Type::boolean: found = "a Boolean"; break;
    case Type::integer:
    case Type::number: found = "a number"; break;
    case Type::string: found = "text"; break;
    case Type::array: found = "a list"; break;
    case Type::object: found = "an object"; break;
    default: break;
    }
    return error(DecodeError::Kind::typeMismatch,
                 QStringLiteral("Expected %1 but found %2.").arg(wanted, QString::fromLatin1(found)));
}

// ---- Object reader -------------------------------------------------------------------------------

JsonObjectReader::JsonObjectReader(const JsonReader& reader) : m_reader(reader)
{
    if (!reader.isObject()) {
        m_error = reader.typeError("an object");
        return;
    }
    const Node* node = reader.m_node;
    const Node* base = reader.m_base;
    m_cursor = node + 1;
    const Node* child = node + 1;
    for (quint32 i = 0; i < node->length; ++i, child = base + child->next)
        if (!child->shadowed) m_keys |= keyBit(child->key, child->keyLength);
}

JsonObjectReader::JsonObjectReader(const JsonReader& reader, InReadOrder) : m_reader(reader)
{
    if (!reader.isObject()) {
        m_error = reader.typeError("an object");
        return;
    }
    m_cursor = reader.m_node + 1;
    // An object with a repeated key is read the general way, where the later one wins.
    m_ordered = reader.m_node->v.uint64 == 0;
}

JsonReader JsonObjectReader::lookup(std::string_view key)
{
    const Node* node = m_reader.m_node;
    if (m_ordered) {
        if (m_cursorIndex < node->length && m_cursor->keyLength == key.size()
            && sameBytes(m_cursor->key, key.data(), key.size())) {
            const Node* found = m_cursor;
            m_cursor = m_reader.m_base + found->next;
            ++m_cursorIndex;
            return JsonReader(m_reader.m_base, found);
        }
        return m_reader.missing(key);
    }
    if (!node || node->kind != Node::object || !(m_keys & keyBit(key.data(), key.size()))) return m_reader.missing(key);
    const Node* base = m_reader.m_base;
    const quint32 count = node->length;
    const Node* child = m_cursor;
    quint32 index = m_cursorIndex;
    for (quint32 seen = 0; seen < count; ++seen) {
        if (index == count) {  // wrap around to the first member
            index = 0;
            child = node + 1;
        }
        if (child->keyLength == key.size() && !child->shadowed && (key.empty() || child->key[0] == key[0])
            && sameBytes(child->key, key.data(), key.size())) {
            m_cursor = base + child->next;
            m_cursorIndex = index + 1;
            return JsonReader(base, child);
        }
        child = base + child->next;
        ++index;
    }
    return m_reader.missing(key);
}

}  // namespace pennrook::platform
