// Parsing: the JSON text into the tape of nodes, handing the lists asked for to threads that decode
// them while the rest of the text is still being read.

#include "platform/JsonTapeStore.h"

#include "platform/JsonListInParallel.h"

#include <boost/json/basic_parser_impl.hpp>

#include <algorithm>
#include <atomic>
#include <bit>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace pennrook::platform {

namespace bj = boost::json;

json_detail::Tape::Tape(QByteArray json) : interned(size_t(json.size())), input(std::move(json)) {}
json_detail::Tape::~Tape() = default;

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
        : m_tape(tape), m_maxWorkers(std::clamp(json_detail::decodingThreads(), 2u, 5u) - 1)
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

// Whether a number literal of JSON's grammar has exactly the value `d`, a whole number within the
// signed 64-bit range: "1e3" and "-9223372036854775808.0" have, "-9223372036854775809" (which reads
// as -2^63) and "3.0000000000000001" (which reads as 3) have not. Decimal digits against digits,
// without arithmetic that could round.
bool literalIsExactlyWhole(std::string_view literal, double d)
{
    constexpr double kBound = 9223372036854775808.0;  // 2^63
    if (!(d >= -kBound && d < kBound) || d != std::trunc(d)) return false;
    const bool negative = !literal.empty() && literal.front() == '-';
    if (negative) literal.remove_prefix(1);
    // The significant digits and the power of ten they are scaled by.
    std::string digits;
    digits.reserve(literal.size());
    qint64 exponent = 0;
    size_t i = 0;
    for (; i < literal.size() && literal[i] >= '0' && literal[i] <= '9'; ++i) digits += literal[i];
    if (i < literal.size() && literal[i] == '.')
        for (++i; i < literal.size() && literal[i] >= '0' && literal[i] <= '9'; ++i) {
            digits += literal[i];
            --exponent;
        }
    if (i < literal.size() && (literal[i] == 'e' || literal[i] == 'E')) {
        ++i;
        const bool down = i < literal.size() && literal[i] == '-';
        if (i < literal.size() && (literal[i] == '-' || literal[i] == '+')) ++i;
        qint64 e = 0;
        for (; i < literal.size() && literal[i] >= '0' && literal[i] <= '9'; ++i)
            e = std::min<qint64>(e * 10 + (literal[i] - '0'), 1'000'000);  // far beyond any that matters
        exponent += down ? -e : e;
    }
    if (i != literal.size()) return false;
    const size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) return d == 0;
    digits.erase(0, first);
    while (digits.back() == '0') {
        digits.pop_back();
        ++exponent;
    }
    // A fraction left over, or more than 19 digits (at least 10^19, beyond 2^63): not this double.
    if (exponent < 0 || qint64(digits.size()) + exponent > 19) return false;
    digits.append(size_t(exponent), '0');
    unsigned __int128 value = 0;
    for (const char c : digits) value = value * 10 + unsigned(c - '0');
    if (negative) return d < 0 && value == static_cast<unsigned __int128>(-static_cast<__int128>(qint64(d)));
    return d >= 0 && value == static_cast<unsigned __int128>(qint64(d));
}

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
        // Out of range ("1e400") keeps Boost's reading (infinity), which every typed read refuses.
        if (r.ec == std::errc() && r.ptr == end) d = exact;
        const bool exactWhole = literalIsExactlyWhole(std::string_view(begin, size_t(end - begin)), d);
        m_number.clear();
        const quint32 index = push(Node::number);
        m_tape->nodes[index].v.number = d;
        m_tape->nodes[index].exactWhole = exactWhole;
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

}  // namespace pennrook::platform
