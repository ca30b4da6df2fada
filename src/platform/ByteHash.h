#pragma once

#include <QtCore/QtGlobal>

#include <cstddef>
#include <cstring>

namespace pennrook::platform {

// A fast 64-bit hash of a run of bytes, eight at a time, for the tables that a decode fills with
// tens of thousands of short texts (ids, dates, names): the library's hash of bytes is a keyed one,
// made to withstand chosen keys, and costs several times as much on texts this short. Not keyed:
// only for tables whose work stays bounded whatever the keys (a capped number of probes, or a
// collision that only sends the caller down a slower exact path).
inline quint64 byteHash(const void* data, size_t n)
{
    const auto* p = static_cast<const unsigned char*>(data);
    quint64 h = 0x9E3779B97F4A7C15ull ^ (quint64(n) * 0xff51afd7ed558ccdull);
    const auto mix = [&h](quint64 word) {
        h = (h ^ word) * 0xbf58476d1ce4e5b9ull;
        h ^= h >> 31;
    };
    for (; n >= 8; p += 8, n -= 8) {
        quint64 word;
        std::memcpy(&word, p, 8);
        mix(word);
    }
    if (n > 0) {
        quint64 word = 0;
        for (size_t i = 0; i < n; ++i) word |= quint64(p[i]) << (8 * i);
        mix(word);
    }
    h ^= h >> 30;
    h *= 0x94d049bb133111ebull;
    h ^= h >> 31;
    return h;
}

}  // namespace pennrook::platform
