#pragma once

#include "model/document/AppData.h"

#include <optional>

namespace pennrook::model::spending {

// Settles who recorded each card transaction and spending entry, and carries forward the facts an
// edit form may not bring back (capture source, billed state, a line's own currency and limit in
// it, a charge's amount in that currency). `previous` is the document before a change, `changed`
// the change's result, `accountId` the signed-in account; returns `changed` with those fields
// settled. Records new to the document get `accountId`; every other record keeps the recorder it
// had. Pure.
AppData stampRecorder(const AppData& previous, const AppData& changed, std::optional<qint64> accountId);

}  // namespace pennrook::model::spending
