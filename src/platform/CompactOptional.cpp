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

    // The last values made from a few recent stores, each kept by its slot until another store
    // takes the slot (or the thread ends). While a slot keeps a value, the value's string keeps its
    // store, so no other store can take its address: a string with the same store and the same
    // extent is the same text.
    struct Recent {
        std::array<Node*, 64> nodes{};
        ~Recent()
        {
            for (Node* node : nodes) release(node);
        }
    };
    thread_local Recent recent;
    // Stores are aligned, so the address's low bits say nothing: spread the rest over the slots.
    const auto address = std::uint64_t(reinterpret_cast<std::uintptr_t>(data.d_ptr()));
    const std::size_t slot = std::size_t(((address >> 4) * 0x9E37'79B9'7F4A'7C15ull) >> 58);
    Node*& kept = recent.nodes[slot];
    if (kept && kept->text.constData() == text->constData() && kept->text.size() == text->size()) {
        kept->refs.fetch_add(1, std::memory_order_relaxed);
        OptionalText shared;
        shared.m_node = kept;
        return shared;
    }
    Node* node = new Node(std::move(*text));
    node->refs.store(2, std::memory_order_relaxed);  // the slot's and the answer's
    release(std::exchange(kept, node));
    OptionalText made;
    made.m_node = node;
    return made;
}

}  // namespace pennrook::platform
