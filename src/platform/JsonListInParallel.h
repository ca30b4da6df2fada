#pragma once

// Decoding large lists on several threads: while their text is parsed (`JsonEarlyList`) or once it
// is (`JsonListInParallel`). The only JSON header with threads in it: a record header includes
// JsonReader.h, and only the few places that decode a whole document's lists include this one.

#include "platform/FreeThreads.h"
#include "platform/HeapTuning.h"
#include "platform/JsonReader.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <system_error>
#include <thread>
#include <typeinfo>
#include <vector>

namespace pennrook::platform {

namespace json_detail {

// How many threads a decode keeps busy at once at most: the cores this process may run on (which
// may be fewer than the machine has), less one left to the GUI thread. A start decodes its document
// while the window waits to draw; with every core taken, the GUI thread's wake-ups wait behind the
// decoding threads for a whole time slice each.
inline unsigned decodingThreads()
{
    return std::max(1u, coresAllowed() - 1);
}

class InternTable;
// While one lives, the texts its thread reads from the document of the value it was made with share
// strings through a table of its own: the document's table serves only the first thread that reads
// from it, and records decoded on several threads at once should still share their repeated texts.
class ThreadTexts {
public:
    explicit ThreadTexts(const JsonReader& value);
    explicit ThreadTexts(const Tape* tape);
    ~ThreadTexts();
    ThreadTexts(const ThreadTexts&) = delete;
    ThreadTexts& operator=(const ThreadTexts&) = delete;

private:
    std::unique_ptr<InternTable> m_table;
    const Tape* m_outerTape = nullptr;
    InternTable* m_outerTable = nullptr;
};

// The elements of one list decoded while its text is parsed, in batches of consecutive elements
// (see `JsonDocument::parse`). The parsing thread adds the batches in order; each is then filled on
// a thread of its own, and the whole is taken once the parse has ended.
class EarlyListBase {
public:
    explicit EarlyListBase(const std::type_info& type) : m_type(type) {}
    virtual ~EarlyListBase() = default;
    EarlyListBase(const EarlyListBase&) = delete;
    EarlyListBase& operator=(const EarlyListBase&) = delete;

    const std::type_info& type() const { return m_type; }
    // A new, empty batch after the ones before (on the parsing thread).
    virtual void* addBatch() = 0;
    // Decodes `count` elements, the first at node `first` of the document whose first node is
    // `base`, into `batch`, stopping at the first that fails.
    virtual void decodeBatch(void* batch, const Node* base, quint32 first, quint32 count) = 0;
    // Marks a batch as failed (its decoding threw).
    virtual void fail(void* batch) = 0;
    // Whether this call is the first to claim the list; it can be taken only once.
    bool claim() { return !m_claimed.exchange(true); }

private:
    const std::type_info& m_type;
    std::atomic<bool> m_claimed{false};
};

template <class T>
class EarlyList final : public EarlyListBase {
public:
    EarlyList() : EarlyListBase(typeid(T)) {}

    void* addBatch() override
    {
        m_batches.push_back(std::make_unique<Batch>());
        return m_batches.back().get();
    }
    void decodeBatch(void* batch, const Node* base, quint32 first, quint32 count) override
    {
        Batch& b = *static_cast<Batch*>(batch);
        b.values.reserve(qsizetype(count));
        JsonReader element(base, base + first);
        for (quint32 i = 0; i < count; ++i) {
            if (i > 0) element = element.following();
            auto v = JsonCodec<T>::decode(element);
            if (!v) {
                b.failed = true;
                return;
            }
            b.values.append(std::move(*v));
        }
    }
    void fail(void* batch) override { static_cast<Batch*>(batch)->failed = true; }

    // All `count` elements in order, when every one of them decoded. A list with a failure is
    // decoded again the usual way, on the whole parsed text: that gives the error of the first
    // element that fails, with its path, as it always was.
    std::optional<QList<T>> take(qsizetype count)
    {
        qsizetype total = 0;
        for (const auto& b : m_batches) {
            if (b->failed) return std::nullopt;
            total += b->values.size();
        }
        if (total != count) return std::nullopt;
        if (m_batches.size() == 1) return std::move(m_batches.front()->values);
        QList<T> out;
        out.reserve(total);
        for (const auto& b : m_batches)
            for (T& value : b->values) out.append(std::move(value));
        return out;
    }

private:
    struct Batch {
        QList<T> values;
        bool failed = false;
    };
    std::vector<std::unique_ptr<Batch>> m_batches;
};

}  // namespace json_detail

// A large list decoded on several threads at once (a document's cards with their thousands of
// transactions): the elements are split in order into runs of about equal size, each run decoded on
// a thread of its own, and the runs joined in order. The answer is the one of decoding in order: the
// same values, and on a failure the error (or the exception) of the first element that fails.
template <class T>
struct JsonListInParallel {
    // Below this many values per thread, a thread costs more than it saves.
    static constexpr quint32 minSpanPerThread = 16384;
    static constexpr unsigned maxThreads = 4;

    // The list that decodes this one's elements while the text is parsed (see `JsonEarlyList`).
    static std::unique_ptr<json_detail::EarlyListBase> earlyList() { return std::make_unique<json_detail::EarlyList<T>>(); }

    static std::expected<QList<T>, DecodeError> decode(const JsonReader& r)
    {
        if (!r.isArray()) return JsonCodec<QList<T>>::decode(r);
        if (auto* early = json_detail::claimEarlyList(r, typeid(T))) {
            if (auto values = static_cast<json_detail::EarlyList<T>*>(early)->take(r.size())) return std::move(*values);
        }
        const quint32 total = r.span();
        const unsigned threads = std::min({maxThreads, json_detail::decodingThreads(),
                                           unsigned(total / minSpanPerThread), unsigned(r.size())});
        if (threads < 2) return JsonCodec<QList<T>>::decode(r);

        std::vector<JsonReader> elements;
        elements.reserve(size_t(r.size()));
        r.forEachElement([&](const JsonReader& e) { elements.push_back(e); });
        // Run k ends after the element where the values decoded so far pass k/threads of the whole.
        std::vector<size_t> bounds{0};
        quint64 seen = 0;
        for (size_t i = 0; i + 1 < elements.size() && bounds.size() < threads; ++i) {
            seen += elements[i].span();
            if (seen * threads >= quint64(total) * bounds.size()) bounds.push_back(i + 1);
        }
        bounds.push_back(elements.size());

        struct Run {
            QList<T> values;
            std::optional<DecodeError> error;
            std::exception_ptr fault;
        };
        std::vector<Run> runs(bounds.size() - 1);
        auto decodeRun = [&](size_t k, bool ownTexts) {
            Run& run = runs[k];
            // Each run fills megabytes of fresh records: fewer, larger pages cost far fewer faults.
            preferLargePagesForThisThreadsHeap();
            try {
                std::optional<json_detail::ThreadTexts> texts;
                if (ownTexts) texts.emplace(r);
                run.values.reserve(qsizetype(bounds[k + 1] - bounds[k]));
                for (size_t i = bounds[k]; i < bounds[k + 1]; ++i) {
                    auto v = JsonCodec<T>::decode(elements[i]);
                    if (!v) {
                        run.error = std::move(v.error());
                        return;
                    }
                    run.values.append(std::move(*v));
                }
            } catch (...) {
                run.fault = std::current_exception();
            }
        };
        std::vector<std::thread> helpers;
        helpers.reserve(runs.size() - 1);
        for (size_t k = 1; k < runs.size(); ++k) {
            try {
                helpers.emplace_back(decodeRun, k, true);
            } catch (const std::system_error&) {
                decodeRun(k, true);  // no thread to be had: this one decodes the run
            }
        }
        decodeRun(0, false);
        for (std::thread& helper : helpers) helper.join();

        QList<T> out;
        out.reserve(qsizetype(elements.size()));
        for (Run& run : runs) {
            if (run.fault) std::rethrow_exception(run.fault);
            if (run.error) return std::unexpected(std::move(*run.error));
            for (T& value : run.values) out.append(std::move(value));
        }
        return out;
    }
    static void encode(JsonWriter& w, const QList<T>& list) { JsonCodec<QList<T>>::encode(w, list); }
};

}  // namespace pennrook::platform
