#pragma once

#include <QtCore/QList>

#include <algorithm>
#include <optional>

namespace pennrook::ui {

// Where the part of a long payment schedule a detail view shows begins, until the user asks for
// every row: six consecutive rows beginning two before the current one, never running past the
// end; without a current row, the last six. Where `kept` (the beginning of the part the user sees)
// still leaves six rows, the part stays there: ticking or unticking a month moves the current row,
// and the rows would otherwise slide under the pointer, the next click landing on another month.
template <typename Row>
qsizetype scheduleWindowStart(const QList<Row>& rows, std::optional<qsizetype> current, std::optional<qsizetype> kept = std::nullopt)
{
    const qsizetype n = rows.size();
    if (n <= 6) return 0;
    if (kept && *kept >= 0 && *kept <= n - 6) return *kept;
    const qsizetype c = current.value_or(n);
    const qsizetype s = c - 2;
    return s <= 0 ? 0 : std::min(n - 6, s);
}

// The six rows from scheduleWindowStart; a schedule of six rows or fewer whole.
template <typename Row>
QList<Row> scheduleWindow(const QList<Row>& rows, std::optional<qsizetype> current, std::optional<qsizetype> kept = std::nullopt)
{
    if (rows.size() <= 6) return rows;
    return rows.mid(scheduleWindowStart(rows, current, kept), 6);
}

}  // namespace pennrook::ui
