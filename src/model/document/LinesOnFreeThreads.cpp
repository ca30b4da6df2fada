/*
 * Runs `change` over every line, in place or shared among threads, and builds a new list only if
 * some line changed. Results are gathered by line index, so the order of work never shows in the
 * answer.
 */
#include "model/document/LinesOnFreeThreads.h"

#include "platform/FreeThreads.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace pennrook::model {

std::optional<QList<CreditLine>> changingEachLine(
    const QList<CreditLine>& lines, const std::function<std::optional<CreditLine>(const CreditLine&)>& change)
{
    // Sized up front, so each part writes its own element and the vector never reallocates under
    // another thread.
    std::vector<std::optional<CreditLine>> changed(size_t(lines.size()));
    qsizetype records = 0;
    for (const CreditLine& line : lines) records += line.transactions.size();
    // Below this a walk of every record takes less than waking a thread does.
    constexpr qsizetype kRecordsToShare = 8'192;
    // Lines of 5000, 100 and 4000 records make 9100 and are shared out in the order 0, 2, 1; a
    // single line of 9100 is worked on here.
    if (records < kRecordsToShare || lines.size() < 2) {
        for (qsizetype i = 0; i < lines.size(); ++i) changed[size_t(i)] = change(lines[i]);
    } else {
        std::vector<qsizetype> order(size_t(lines.size()));
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&lines](qsizetype a, qsizetype b) {
            return lines[a].transactions.size() > lines[b].transactions.size();
        });
        std::vector<std::function<void()>> parts;
        parts.reserve(order.size());
        for (const qsizetype i : order) parts.emplace_back([&, i] { changed[size_t(i)] = change(lines[i]); });
        platform::runParts(*QThreadPool::globalInstance(), parts);
    }
    // An empty `lines` ends here too, as none_of holds for an empty range.
    if (std::none_of(changed.cbegin(), changed.cend(), [](const auto& line) { return line.has_value(); }))
        return std::nullopt;
    QList<CreditLine> out = lines;
    // The first write through `out[i]` detaches the list from `lines`; unchanged lines are then
    // copies of the originals.
    for (qsizetype i = 0; i < out.size(); ++i)
        if (changed[size_t(i)]) out[i] = std::move(*changed[size_t(i)]);
    return out;
}

}  // namespace pennrook::model
