#pragma once

#include <QtCore/QList>

#include <algorithm>
#include <optional>

namespace pennrook::ui {

// The part of a long payment schedule a detail view shows until the user asks for every row: six
// consecutive rows beginning two before the current one, never running past the end; without a
// current row, the last six.
template <typename Row>
QList<Row> scheduleWindow(const QList<Row>& rows, std::optional<qsizetype> current)
{
    const qsizetype n = rows.size();
    if (n <= 6) return rows;
    const qsizetype c = current.value_or(n);
    const qsizetype s = c - 2;
    const qsizetype start = s <= 0 ? 0 : std::min(n - 6, s);
    return rows.mid(start, 6);
}

}  // namespace pennrook::ui
