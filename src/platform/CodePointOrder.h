#pragma once

#include <QtCore/QStringView>

#include <algorithm>

namespace pennrook::platform {

// Texts in the order of their Unicode code points: the order of their UTF-8 bytes, which is how a
// JSON object's keys, SQLite and the server sort text. QString's own comparison orders UTF-16 code
// units instead, and puts a character past U+FFFF (a surrogate pair, from U+D800) before those of
// U+E000 to U+FFFF: the two differ there, so a list kept in one and checked or merged in the other
// is out of order. Where text is ordered for its own sake (keys, identifiers), it is ordered here.
inline int compareCodePoints(QStringView a, QStringView b)
{
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        const char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x == y) continue;
        // The first units that differ decide, once the surrogates are moved above the rest of the
        // first plane, where the code points they stand for lie.
        const auto lifted = [](char16_t u) { return u < 0xD800 ? int(u) : u < 0xE000 ? int(u) + 0x2000 : int(u) - 0x800; };
        return lifted(x) < lifted(y) ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

inline bool codePointLess(QStringView a, QStringView b) { return compareCodePoints(a, b) < 0; }

struct CodePointLess {
    bool operator()(QStringView a, QStringView b) const { return codePointLess(a, b); }
};

}  // namespace pennrook::platform
