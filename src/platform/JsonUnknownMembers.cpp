#include "platform/JsonUnknownMembers.h"

#include "platform/JsonReader.h"
#include "platform/JsonWriter.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace pennrook::platform {

namespace {
std::string_view viewOf(const QByteArray& bytes) { return {bytes.constData(), size_t(bytes.size())}; }
}  // namespace

// The block a thread places its texts in, one after the other. Each text holds a reference to its
// block, and the block is freed with the last. While its thread fills it, the block holds `filling`
// references more than it has texts, so that placing a text changes no shared count (a locked
// instruction there would wait for every store before it): the thread counts what it placed and
// settles the difference once, when it takes another block.
struct UnknownMembers::Blocks {
    // Blocks start small, for a thread that reads a record now and then, and grow to this for one
    // that reads a whole document.
    static constexpr qsizetype firstCapacity = 1024;
    static constexpr qsizetype largestCapacity = 64 * 1024;
    static constexpr qsizetype alignment = alignof(Data);
    static_assert(sizeof(Block) % alignment == 0 && sizeof(Data) % alignment == 0);
    // More than a block can hold texts.
    static constexpr int filling = 1 << 30;
    static_assert(largestCapacity / qsizetype(sizeof(Data)) < filling);

    Block* current = nullptr;
    int placed = 0;  // texts placed in `current`
    qsizetype nextCapacity = firstCapacity;

    Blocks() = default;
    Blocks(const Blocks&) = delete;
    Blocks& operator=(const Blocks&) = delete;
    ~Blocks() { settle(); }

    static Block* newBlock(qsizetype capacity, int references)
    {
        Block* block = new (::operator new(sizeof(Block) + size_t(capacity))) Block;
        block->capacity = capacity;
        block->ref.storeRelaxed(references);
        return block;
    }
    static Data* placeIn(Block* block, QByteArrayView text)
    {
        char* at = reinterpret_cast<char*>(block + 1) + block->used;
        Data* d = new (at) Data{block, text.size()};
        std::memcpy(at + sizeof(Data), text.data(), size_t(text.size()));
        block->used += (qsizetype(sizeof(Data)) + text.size() + alignment - 1) / alignment * alignment;
        return d;
    }
    // The block filled no more: its count becomes that of its texts.
    void settle()
    {
        if (!current) return;
        if (current->ref.fetchAndAddOrdered(placed - filling) == filling - placed) free(current);
        current = nullptr;
        placed = 0;
    }

    Data* place(QByteArrayView text)
    {
        const qsizetype needed = qsizetype(sizeof(Data)) + text.size();
        // A text larger than a quarter of a block has one of its own, and leaves the current one be.
        if (needed > largestCapacity / 4) return placeIn(newBlock(needed, 1), text);
        if (!current || current->capacity - current->used < needed) {
            settle();
            // A block still small while the thread's first texts are placed may be smaller than
            // this text: the block takes the larger of the two.
            current = newBlock(std::max(nextCapacity, needed), filling);
            nextCapacity = std::min(nextCapacity * 2, largestCapacity);
        }
        ++placed;
        return placeIn(current, text);
    }
    static void free(Block* block)
    {
        block->~Block();
        ::operator delete(block);
    }
    static void drop(Block* block)
    {
        if (!block->ref.deref()) free(block);
    }
};

void UnknownMembers::release(const Data* d) { Blocks::drop(d->block); }

std::vector<UnknownMembers::Member> UnknownMembers::members() const
{
    std::vector<Member> out;
    if (!m_d) return out;
    const auto object = JsonDocument::parse(QByteArray('{' + m_d->written().toByteArray() + '}'));
    if (!object) return out;
    object->root().forEachMember([&](std::string_view key, const JsonReader& value) {
        JsonWriter w(64);
        w.copy(value);
        if (auto text = w.finish()) out.push_back(Member{QByteArray(key.data(), qsizetype(key.size())), std::move(*text)});
    });
    return out;
}

std::optional<QByteArray> UnknownMembers::find(std::string_view key) const
{
    for (Member& m : members())
        if (viewOf(m.key) == key) return std::move(m.json);
    return std::nullopt;
}

UnknownMembers UnknownMembers::fromWritten(QByteArrayView written)
{
    UnknownMembers out;
    if (written.isEmpty()) return out;
    thread_local Blocks blocks;
    out.m_d = blocks.place(written);
    return out;
}

void UnknownMembers::append(QByteArray key, QByteArray json)
{
    QByteArray written = m_d ? m_d->written().toByteArray() : QByteArray();
    appendMember(written, key, json);
    *this = fromWritten(written);
}

void UnknownMembers::appendMember(QByteArray& written, QByteArrayView key, QByteArrayView json)
{
    written.reserve(written.size() + key.size() + json.size() + 4);
    if (!written.isEmpty()) written.append(',');
    const bool plainKey = std::ranges::none_of(key, [](char c) { return c == '"' || c == '\\' || quint8(c) < 0x20; });
    if (plainKey) {
        written.append('"').append(key).append("\":");
    } else {
        // Escaped as the writer escapes any key.
        JsonWriter w(key.size() * 6 + 8);
        w.beginObject();
        w.key(std::string_view(key.data(), size_t(key.size())));
        w.null();
        w.endObject();
        const QByteArray member = w.finish().value_or(QByteArray("{\"\":null}"));
        written.append(QByteArrayView(member).sliced(1, member.size() - 6));
    }
    written.append(json);
}

UnknownMembers UnknownMembers::with(std::string_view key, const QByteArray* json) const
{
    QByteArray written;
    bool placed = false;
    for (const Member& m : members()) {
        if (viewOf(m.key) != key) {
            appendMember(written, m.key, m.json);
        } else if (json) {
            appendMember(written, m.key, *json);
            placed = true;
        } else {
            placed = true;
        }
    }
    if (!placed && json) appendMember(written, QByteArrayView(key.data(), qsizetype(key.size())), *json);
    return fromWritten(written);
}

void UnknownMembers::writeMembers(JsonWriter& writer) const
{
    if (writer.writesMembersAsText()) {
        writer.writtenMembers(m_d->written());
        return;
    }
    for (const Member& m : members()) {
        writer.key(viewOf(m.key));
        writer.raw(m.json);
    }
}

QByteArray UnknownMembers::toObjectText() const
{
    JsonWriter w(256);
    w.beginObject();
    write(w);
    w.endObject();
    auto text = w.finish();
    return text ? *text : QByteArrayLiteral("{}");
}

UnknownMembers UnknownMembers::fromObject(const JsonReader& object)
{
    QByteArray written;
    object.forEachMember([&](std::string_view key, const JsonReader& value) {
        JsonWriter w(64);
        w.copy(value);
        if (auto text = w.finish()) appendMember(written, QByteArrayView(key.data(), qsizetype(key.size())), *text);
    });
    return fromWritten(written);
}

UnknownMembers UnknownMembers::merged(const UnknownMembers& base, const UnknownMembers& mine, const UnknownMembers& theirs)
{
    if (mine == base) return theirs;
    if (theirs == base || theirs == mine) return mine;
    UnknownMembers out = theirs;
    // What this side changed against the base, laid over the other side's where that left it alone.
    const auto sameIn = [](const std::optional<QByteArray>& a, const std::optional<QByteArray>& b) { return a == b; };
    std::vector<QByteArray> keys;
    for (const Member& m : base.members()) keys.push_back(m.key);
    for (const Member& m : mine.members())
        if (std::find(keys.cbegin(), keys.cend(), m.key) == keys.cend()) keys.push_back(m.key);
    for (const QByteArray& key : keys) {
        const std::string_view k = viewOf(key);
        const std::optional<QByteArray> b = base.find(k);
        const std::optional<QByteArray> m = mine.find(k);
        const std::optional<QByteArray> t = theirs.find(k);
        if (sameIn(m, b) || !sameIn(t, b)) continue;
        out = out.with(k, m ? &*m : nullptr);
    }
    return out;
}

}  // namespace pennrook::platform
