#pragma once

// A refused push merged while an earlier push of this device's stands unanswered: that push may
// have been stored, and another device may have undone or deleted what it carried since. Merged
// through the older baseline, the undone edit would come back as one of this device's; so each
// change of this device's that the server's copy does not hold, and that the unanswered push may
// have carried, is asked about instead of being merged in.

#include "model/document/AppDataFwd.h"
#include "model/sync/DocumentMerge.h"

#include <QtCore/QSet>
#include <QtCore/QString>

#include <optional>
#include <utility>

namespace pennrook::model::calendar {
class Clock;
}

namespace pennrook::store {

// `into`'s record `id` of `list` (or its setting `list` when `id` is empty) becomes `from`'s: the
// same record in its place, added at the end, or removed when `from` has none.
void takeEntry(model::AppData& into, const model::AppData& from, const QString& list, const QString& id);

// Each (list, record id), or (setting, empty), in which `document` differs from `base`.
QSet<std::pair<QString, QString>> changesBetween(const model::AppData& base, const model::AppData& document);

// What an unanswered push leaves in doubt: none (nothing unanswered on this base), the changes it
// carried, or every change (what it carried is not known: its mark did not read).
using PushDoubt = std::optional<std::optional<QSet<std::pair<QString, QString>>>>;

struct InDoubtMerge {
    // The merge's own collisions first (`ownCollisions` of them), then those in doubt.
    model::sync::MergedDocument merged;
    qsizetype ownCollisions = 0;
    // The baseline a discard merges through: the merge's, but for what the unanswered push may
    // have stored, where it holds this device's side, so that the discard takes the server's.
    model::AppData discardBase;
};

// `mine` and `server` merged through `base`, this device's side taken where they collide, and
// every change in doubt that the server's copy lacks told as a collision. A record of this
// device's that the server's copy lacks is asked about as not on the server (it may have been
// deleted elsewhere, or never have arrived); when it is not known to have been sent at all (every
// change in doubt), discarding keeps it: what a device cannot place is never deleted by the answer
// that keeps the server's side.
InDoubtMerge mergedInDoubt(const model::AppData& base, const model::AppData& mine, const model::AppData& server,
                           const PushDoubt& doubt, const model::calendar::Clock& clock);

}  // namespace pennrook::store
