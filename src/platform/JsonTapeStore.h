#pragma once

// The parsed document as the JSON reader's own files share it: the tape of nodes, the table of
// shared short texts and the byte comparison both use. Private to the platform layer's JSON files.

#include "platform/ByteHash.h"
#include "platform/HeapTuning.h"
#include "platform/JsonReader.h"

#include <QtCore/QByteArray>
#include <QtCore/QHashFunctions>
#include <QtCore/QString>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace pennrook::platform::json_detail {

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
    // slots cost 8 bytes each and are cleared on every parse.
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
        if (m_slots.empty()) {
            m_slots.resize(m_capacity);
            m_entries.reserve(m_capacity / 2);
            m_bytes = std::make_unique<char[]>(m_capacity / 2 * maxLength);
        }
        const size_t mask = m_capacity - 1;
        const quint64 hash = byteHash(p, length);
        const auto check = quint32(hash >> 32);
        for (size_t i = hash & mask, probes = 0; probes < 16; i = (i + 1) & mask, ++probes) {
            Slot& slot = m_slots[i];
            if (slot.entry == 0) {
                if (m_entries.size() >= m_capacity / 2) break;  // full enough: stop adding
                // The table's own copy of the text is what later ones are compared with: in a large
                // document the first occurrence lies megabytes back in the input, long out of the
                // cache, while the copies of the few thousand shared texts stay close together.
                char* copy = m_bytes.get() + m_bytesUsed;
                std::memcpy(copy, p, length);
                m_bytesUsed += length;
                m_entries.push_back({copy, QString::fromUtf8(p, qsizetype(length))});
                slot = {check, quint16(length), quint16(m_entries.size())};
                return m_entries.back().value;
            }
            if (slot.check == check && slot.length == length) {
                const Entry& entry = m_entries[size_t(slot.entry) - 1];
                if (sameBytes(entry.p, p, length)) return entry.value;
            }
        }
        return QString::fromUtf8(p, qsizetype(length));
    }

private:
    static constexpr size_t maxCapacity = 8192;
    // A probe reads only the slots, eight bytes each: the slots of a large document's table then
    // stay in the cache beside the records being filled, and only a slot whose hash and length
    // match leads on to its text and string.
    struct Slot {
        quint32 check = 0;  // the high half of the text's hash
        quint16 length = 0;
        quint16 entry = 0;  // 1 + the entry's place in `m_entries`; 0: a free slot
    };
    static_assert(maxLength <= 0xffff && maxCapacity / 2 <= 0xffff, "a slot's fields hold a length and an entry");
    struct Entry {
        const char* p;  // the table's copy of the text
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
    std::vector<Entry> m_entries;  // at most half as many as the slots, never moved once reserved
    // The texts of the entries, one after another (each at most `maxLength` bytes).
    std::unique_ptr<char[]> m_bytes;
    size_t m_bytesUsed = 0;
};

struct Tape {
    // Made and destroyed where the early lists' type is complete (JsonParse.cpp): both destroy the
    // lists, and a standard library may not destroy a type it knows only by name.
    explicit Tape(QByteArray json);
    ~Tape();
    Tape(const Tape&) = delete;
    Tape& operator=(const Tape&) = delete;

    mutable InternTable interned;
    QByteArray input;
    // Its storage handed back the moment the document goes: see `allocateTransientBlock`.
    std::vector<Node, TransientBlockAllocator<Node>> nodes;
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

// Set on the threads that decode lists while their text is still being parsed: the containers
// around the list are not complete yet, so no key path can be worked out there (and none is needed:
// a list with a failure is decoded again once the parse has ended).
extern constinit thread_local bool t_decodingWhileParsing;

}  // namespace pennrook::platform::json_detail
