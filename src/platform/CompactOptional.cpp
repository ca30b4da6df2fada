#include "platform/CompactOptional.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace pennrook::platform {

OptionalText OptionalText::sharedFrom(std::optional<QString>&& text)
{
    if (!text) return {};
    // Only a string whose store is already shared can be a repeated text (the reader gives equal
    // short texts one store); any other is the only one of its kind, and gets a value of its own.
    QString::DataPointer& data = text->data_ptr();
    if (!data.d_ptr() || !data->isShared()) return OptionalText(std::move(*text));

    // The values last made from recent stores, each kept by its slot until another store takes the
    // slot (or the thread ends). While a slot keeps a value, the value's string keeps its store, so
    // no other store can take its address: a string with the same store and the same extent is the
    // same text. A store may take any of the slots of its set: a document repeats a few dozen texts,
    // which would take each other's slot in turn if each had one place only (and every record would
    // then get a value of its own). A set's texts are told apart by their addresses alone, which lie
    // together, without reading the values.
    constexpr std::size_t ways = 8;
    constexpr std::size_t setBits = 6;
    struct Set {
        std::array<const QChar*, ways> texts{};
        std::array<qsizetype, ways> sizes{};
        std::array<Node*, ways> nodes{};
        std::size_t nextWay = 0;  // the slot a new store takes when none is free, in turn
    };
    struct Recent {
        std::array<Set, std::size_t(1) << setBits> sets{};
        ~Recent()
        {
            for (Set& set : sets)
                for (Node* node : set.nodes) release(node);
        }
    };
    thread_local Recent recent;
    // Stores are aligned, so the address's low bits say nothing: spread the rest over the sets.
    const auto address = std::uint64_t(reinterpret_cast<std::uintptr_t>(data.d_ptr()));
    Set& set = recent.sets[std::size_t(((address >> 4) * 0x9E37'79B9'7F4A'7C15ull) >> (64 - setBits))];
    const QChar* chars = text->constData();
    const qsizetype size = text->size();
    std::size_t way = ways;
    for (std::size_t w = 0; w < ways; ++w) {
        if (set.texts[w] == chars && set.sizes[w] == size && set.nodes[w]) {
            Node* kept = set.nodes[w];
            kept->refs.fetch_add(1, std::memory_order_relaxed);
            OptionalText shared;
            shared.m_node = kept;
            return shared;
        }
        if (way == ways && !set.nodes[w]) way = w;
    }
    if (way == ways) way = set.nextWay++ % ways;
    Node* node = new Node(std::move(*text));
    node->refs.store(2, std::memory_order_relaxed);  // the slot's and the answer's
    release(std::exchange(set.nodes[way], node));
    set.texts[way] = node->text.constData();
    set.sizes[way] = node->text.size();
    OptionalText made;
    made.m_node = node;
    return made;
}

}  // namespace pennrook::platform
