#pragma once

#include <QtCore/QtGlobal>

#include <algorithm>
#include <utility>
#include <vector>

namespace pennrook::model::spending {

// Sorts `items` stably by `offset(item)`, a number up to `range`, in passes of 16 bits: one pass
// for a range below 65,536, two below 2^32. Linear in the items, however they were ordered.
template <typename T, typename Offset>
void radixSort(std::vector<T>& items, quint64 range, Offset offset)
{
    constexpr int bits = 16;
    constexpr quint64 mask = (quint64(1) << bits) - 1;
    std::vector<quint32> start(size_t(std::min(range, mask)) + 1);
    std::vector<T> spare(items.size());
    for (int shift = 0; shift == 0 || (range >> shift) != 0; shift += bits) {
        const auto bucket = [&](const T& item) { return size_t((offset(item) >> shift) & mask); };
        std::fill(start.begin(), start.end(), 0);
        for (const T& item : items) ++start[bucket(item)];
        quint32 at = 0;
        for (quint32& s : start) at += std::exchange(s, at);
        for (const T& item : items) spare[start[bucket(item)]++] = item;
        items.swap(spare);
    }
}

}  // namespace pennrook::model::spending
