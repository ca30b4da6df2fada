#include "model/spending/SpendingRecordWalk.h"

#include "model/spending/RadixSort.h"

#include <algorithm>
#include <bit>

namespace pennrook::model::spending {

std::vector<RecordPlace> inMemoryOrder(const QList<CreditLine>& lines, quint32 firstSlot, const std::vector<bool>* takes)
{
    const auto taken = [takes](qsizetype i) { return !takes || (*takes)[size_t(i)]; };
    std::vector<RecordPlace> places;
    qsizetype count = 0;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (taken(i)) count += lines[i].transactions.size();
    places.reserve(size_t(count));
    quint32 slot = firstSlot;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (taken(i))
            lines[i].transactions.forEachPlace([&](const Transaction& t) { places.push_back({&t, quint32(i), slot++}); });
    if (places.size() < 2) return places;
    const auto address = [](const RecordPlace& p) { return quintptr(p.record); };
    // Records close enough to share a page of memory with the one before them.
    constexpr quintptr near = 4096;
    size_t far = 0;
    quintptr lowest = address(places.front());
    quintptr highest = lowest;
    for (size_t p = 1; p < places.size(); ++p) {
        const quintptr at = address(places[p]);
        const quintptr before = address(places[p - 1]);
        far += (at > before ? at - before : before - at) >= near;
        lowest = std::min(lowest, at);
        highest = std::max(highest, at);
    }
    if (far * 8 <= places.size()) return places;
    // Sorted by address in one pass of the sort: on at least 16 bytes (records are allocated on
    // that) and on as many more as keep the numbers below 65,536. Records that still share a number
    // lie within a few hundred bytes of each other, so their order among them brings the same memory.
    const quint64 span = highest - lowest;
    const int shift = std::max(4, int(std::bit_width(span)) - 16);
    radixSort(places, span >> shift, [lowest, shift](const RecordPlace& p) { return quint64(quintptr(p.record) - lowest) >> shift; });
    return places;
}

}  // namespace pennrook::model::spending
