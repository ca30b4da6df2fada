#pragma once

#include "model/document/CreditLine.h"

#include <functional>
#include <optional>

namespace pennrook::model {

// The lines after `change`: each line it gives anew takes its place, and a line it gives nothing
// for (std::nullopt) stays shared. std::nullopt when it changes none, so the caller keeps the list
// it had.
//
// The lines are changed one after another on the calling thread. A change that walks every record
// is bound by memory, not by the processor: sharing the lines with pool threads was measured to
// cost more than it saves, since waking them costs the caller as much as a card's walk and they
// contend for the same memory.
std::optional<QList<CreditLine>> changingEachLine(
    const QList<CreditLine>& lines, const std::function<std::optional<CreditLine>(const CreditLine&)>& change);

}  // namespace pennrook::model
