#pragma once

#include "model/document/CreditLine.h"

#include <functional>
#include <optional>

namespace pennrook::model {

// The lines after `change`: each line it gives anew takes its place, and a line it gives nothing
// for (std::nullopt) stays shared. std::nullopt when it changes none, so the caller keeps the list
// it had.
//
// Each line is worked on whole by one thread. On a document large enough for it to pay, the
// calling thread and free threads of the global pool share the lines, the longest first;
// `change` must then read nothing but its line and what it was given, and write nothing shared.
std::optional<QList<CreditLine>> changingEachLine(
    const QList<CreditLine>& lines, const std::function<std::optional<CreditLine>(const CreditLine&)>& change);

}  // namespace pennrook::model
