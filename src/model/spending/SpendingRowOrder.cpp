#include "model/spending/SpendingRowOrder.h"

#include "model/spending/RadixSort.h"

#include <algorithm>

namespace pennrook::model::spending {

namespace {

// Keys whose days are all plain, later day first, equal days in the order they came. A long list
// is sorted by a radix sort on how many day numbers each lies before the latest: one pass when the
// days span less than 65,536 numbers (180 years of yyyyMMdd), two for any others.
void sortByDayDescending(std::vector<RowKey>& keys)
{
    const auto later = [](const RowKey& a, const RowKey& b) { return a.day > b.day; };
    if (keys.size() < 2048) {
        std::stable_sort(keys.begin(), keys.end(), later);
        return;
    }
    const auto [earliest, latest] =
        std::minmax_element(keys.begin(), keys.end(), [](const RowKey& a, const RowKey& b) { return a.day < b.day; });
    const quint32 first = latest->day;
    radixSort(keys, first - earliest->day, [first](const RowKey& k) { return first - k.day; });  // later first
}

// Keys in the order of `later`, stable: insertion for a short run, a merge sort for a long one.
template <typename Later>
void sortStably(std::vector<RowKey>::iterator first, std::vector<RowKey>::iterator last, Later later)
{
    if (last - first > 32) {
        std::stable_sort(first, last, later);
        return;
    }
    for (auto it = first + 1; it < last; ++it) {
        const RowKey k = *it;
        auto to = it;
        for (; to != first && later(k, *(to - 1)); --to) *to = *(to - 1);
        *to = k;
    }
}

// A run of keys of one day, later stamp first, stable: most days hold a few rows. The unstamped
// keys go last in the order they came, so they are set aside first and only the stamped ones are
// sorted (`spare` is room the caller lends for the ones set aside). Without a stamp of another
// form, those are sorted on the stamps' numbers alone and only stamps equal in their numbers are
// then put in the order of their texts.
void sortRunByStamp(std::vector<RowKey>::iterator first, std::vector<RowKey>::iterator last, const RowOrder& order,
                    std::vector<RowKey>& spare)
{
    spare.clear();
    bool anyText = false;
    auto stamped = first;
    for (auto it = first; it != last; ++it) {
        const quint64 kind = it->stampKind();
        if (kind == 0) {
            spare.push_back(*it);
        } else {
            anyText |= kind == RowKey::textStamp;
            *stamped++ = *it;
        }
    }
    std::copy(spare.begin(), spare.end(), stamped);
    if (stamped - first < 2) return;
    const auto later = [&](const RowKey& a, const RowKey& b) { return order.stampIsLater(a, b); };
    if (anyText) {
        sortStably(first, stamped, later);
        return;
    }
    sortStably(first, stamped, [](const RowKey& a, const RowKey& b) { return a.stamp > b.stamp; });
    for (auto at = first; at != stamped;) {
        auto end = at + 1;
        while (end != stamped && end->stamp == at->stamp) ++end;
        if (end - at > 1) sortStably(at, end, later);
        at = end;
    }
}

}  // namespace

void sortNewestFirst(std::vector<RowKey>& keys, const RowOrder& order, bool allPlain)
{
    if (!allPlain) {
        std::stable_sort(keys.begin(), keys.end(), [&](const RowKey& a, const RowKey& b) { return order.rowIsLater(a, b); });
        return;
    }
    sortByDayDescending(keys);
    std::vector<RowKey> spare;
    for (auto run = keys.begin(); run != keys.end();) {
        const auto end = std::find_if(run + 1, keys.end(), [&](const RowKey& k) { return k.day != run->day; });
        sortRunByStamp(run, end, order, spare);
        run = end;
    }
}

}  // namespace pennrook::model::spending
