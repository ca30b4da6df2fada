/*
 * Turns currency codes into colour places counted modulo the palette's size, and holds the
 * palette's eight colours.
 */
#include "currency/CurrencyPalette.h"

namespace pennrook::currency {

QList<std::optional<int>> currencyColorSlots(const QStringList& codes, const QStringList& pool, const QString& main)
{
    QStringList order;
    for (const QString& c : pool)
        if (c != main) order.append(c);
    for (const QString& c : codes)
        if (c != main && !pool.contains(c) && !order.contains(c)) order.append(c);

    QList<std::optional<int>> slots;
    slots.reserve(codes.size());
    for (const QString& c : codes) {
        if (c == main) {
            slots.append(std::nullopt);
            continue;
        }
        // The index is never -1, since every code but `main` was put in `order` above. With pool
        // USD, EUR, main USD and codes EUR, SGD, USD, `order` is EUR, SGD and the slots are 0, 1
        // and none. A ninth entry (index 8) wraps to 0.
        slots.append(int(order.indexOf(c) % kCurrencyPaletteSize));
    }
    return slots;
}

const QStringList& currencyPalette()
{
    static const QStringList palette{QStringLiteral("#2C69B3"), QStringLiteral("#A9451E"), QStringLiteral("#137654"),
                                     QStringLiteral("#895A00"), QStringLiteral("#A63F65"), QStringLiteral("#007600"),
                                     QStringLiteral("#655DA3"), QStringLiteral("#AC4D4D")};
    return palette;
}

}  // namespace pennrook::currency
