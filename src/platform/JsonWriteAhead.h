#pragma once

#include <QtCore/QString>

namespace pennrook::platform {

// What writing a record reads beyond its own bytes (its texts, elsewhere on the heap), asked for
// ahead of its turn while the records before it in a list are written. Records made in turns with
// others (a card's transactions entered among those of other cards) have their texts far apart, and
// a large list written one record after another then waits on memory for each text in turn: a
// record that holds texts says which to fetch early. Only a hint: it changes no value.
template <class T>
struct JsonWriteAhead {
    static void fetch(const T&) {}
};

// For `JsonWriteAhead` specialisations: asks for the memory of `text`'s characters. A function
// whose only effect is a prefetch counts as having none once it is analysed on its own, and its
// calls are dropped: this one, and every `fetch`, is inlined before that happens.
// A text whose characters cross into a second cache line (an id of 36 characters fills 72 bytes)
// has that line asked for too.
[[gnu::always_inline]] inline void fetchAhead(const QString& text)
{
    const char* first = reinterpret_cast<const char*>(text.constData());
    __builtin_prefetch(first);
    __builtin_prefetch(first + text.size() * qsizetype(sizeof(QChar)) - 1);
}

}  // namespace pennrook::platform
