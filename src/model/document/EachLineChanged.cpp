/*
 * Applies a change to each card in turn and copies the list only once one differs.
 */
#include "model/document/EachLineChanged.h"

#include <vector>

namespace pennrook::model {

std::optional<QList<CreditLine>> changingEachLine(
    const QList<CreditLine>& lines, const std::function<std::optional<CreditLine>(const CreditLine&)>& change)
{
    std::optional<QList<CreditLine>> out;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        std::optional<CreditLine> changed = change(lines[i]);
        if (!changed) continue;
        // Taken at the first change, so index `i` fits and earlier lines stay.
        if (!out) out = lines;
        (*out)[i] = std::move(*changed);
    }
    return out;
}

}  // namespace pennrook::model
